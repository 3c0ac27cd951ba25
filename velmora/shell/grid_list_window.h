#pragma once
// The base of the list windows that show their items in a grid under a find
// panel (tasks, appointments, notes): it makes the tool bar, the find panel
// and the grid, prints the grid, follows the grid background option, keeps
// the column layout and the find history, and tells the main window the
// list's status text. A window derives from it, fills the grid and answers
// a changed search.

#include "velmora/shell/list_window.h"

#include <QStringList>

#include <functional>

class QDialog;
class QVBoxLayout;

namespace velmora {

class DataGrid;
class DataSetGridModel;
class FindPanel;

struct GridListParts {
    QString formKey;          // below "Velmora Center": the settings and find history
    QString findLabel;        // the find panel's caption
    QString gridName;         // the name the column layout is kept under
    QString backgroundOption; // the option that holds the grid background
};

class GridListWindow : public ListWindow {
    Q_OBJECT
public:
    GridListWindow(const QString& caption, const GridListParts& parts, QWidget* parent, BusPresence presence);
    ~GridListWindow() override;

    DataGrid* grid() const { return m_grid; }
    DataSetGridModel* gridModel() const { return m_model; }
    FindPanel* findPanel() const { return m_findPanel; }

    // "&Find Now": the text goes to the top of the find list and the list
    // shows only what matches it.
    void findNow(const QString& text);
    void clearFind();    // "&Clear"
    void clearAllFind(); // "Clear &All": the find list too
    QStringList findItems() const;

    void print(bool preview);

    // How the window's modal dialogs are shown; tests answer them themselves.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    BusPresence presence() const { return m_presence; }
    const DialogRunner& dialogRunner() const { return m_runDialog; }
    int runDialog(QDialog& dialog);
    // The column layout the user left, once the columns are set.
    void restoreGridLayout();
    // A widget between the find panel and the grid.
    void insertAboveGrid(QWidget* widget);
    // The main window shows it in its message panel while the list is seen.
    void sendStatusText(const QString& text);
    // The search text changed: read the list again.
    virtual void onSearchChanged() = 0;

    void onPrint() override { print(false); }
    void onPrintPreview() override { print(true); }
    void onGridBackground() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GridListParts m_parts;
    BusPresence m_presence;
    QVBoxLayout* m_layout = nullptr;
    FindPanel* m_findPanel = nullptr;
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    DialogRunner m_runDialog;
};

} // namespace velmora
