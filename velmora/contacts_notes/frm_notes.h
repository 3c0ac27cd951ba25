#pragma once
// TFrmNotes: the "Notes" page, every note in a grid with a find box, the
// colour, category, clone and copy commands. A note is edited in its own
// window on the desktop (TFrmNotesEntry), which this list opens.

#include "velmora/shell/list_window.h"

#include <functional>

class QDialog;
class QToolBar;

namespace velmora {

class DataGrid;
class DataSet;
class DataSetGridModel;
class FindPanel;
class TDMVelmora;
class TFrmNotesEntry;

// The list's key below "Velmora Center": its recent find texts.
inline const QString kNoteFormKey = QStringLiteral("NoteForm");

class TFrmNotes : public ListWindow {
    Q_OBJECT
public:
    explicit TFrmNotes(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmNotes() override;

    DataGrid* grid() const { return m_grid; }
    DataSetGridModel* gridModel() const { return m_model; }
    FindPanel* findPanel() const { return m_findPanel; }
    QAction* action(const QString& name) const;
    // The note of the focused row; 0 with none.
    qint64 currentNoteId() const;
    bool selectNoteId(qint64 noteId);
    // What the list tells the main window: selected/rows:focused.
    QString statusText() const;

    // mode 1 opens the current note (only brings its window forward when it
    // is open already), mode 2 makes a new one; the window shown, or null.
    TFrmNotesEntry* OpenNoteWindow(int mode);
    void findNow(const QString& text);
    void cloneCurrent();
    void editCategories();
    // One of the colour actions: the current note takes it.
    void setCurrentColor(int colorRef);
    void copyToClipboard();
    void print(bool preview);

    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void onNew() override { OpenNoteWindow(2); }
    void onEdit() override { OpenNoteWindow(1); }
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onPrint() override { print(false); }
    void onPrintPreview() override { print(true); }
    void onGridBackground() override;
    void onStyle(int style) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildGrid();
    void buildToolBar();
    void reopen();
    void selectionChanged();
    void updateActions();
    int runDialog(QDialog& dialog);

    TDMVelmora& m_dm;
    BusPresence m_presence;
    QToolBar* m_toolBar = nullptr;
    FindPanel* m_findPanel = nullptr;
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    DialogRunner m_runDialog;
};

} // namespace velmora
