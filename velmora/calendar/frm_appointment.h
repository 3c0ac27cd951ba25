#pragma once
// TFrmAppointment: the "Appointments" page, every appointment in a grid with
// six views, a find box and the commands that open, make, clone and delete
// appointments. Edits happen in the appointment editor.

#include "velmora/calendar/appointment_list_views.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/shell/list_window.h"

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QToolBar;
class QWidget;

namespace velmora {

class DataGrid;
class FindPanel;
class DataSetGridModel;
class ItemViewRows;
class TDMVelmora;

class TFrmAppointment : public ListWindow {
    Q_OBJECT
public:
    explicit TFrmAppointment(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmAppointment() override;

    AppointmentView view() const { return m_view; }
    void setView(AppointmentView view);
    // Reads the appointments again and shows the current view.
    void refill();

    DataGrid* grid() const { return m_grid; }
    DataSetGridModel* gridModel() const { return m_model; }
    // The appointment of the focused row; 0 with none.
    qint64 currentTaskId() const;
    bool selectTaskId(qint64 taskId);
    // The recurrence and reminder description above the grid.
    QString memoText() const;
    QAction* action(const QString& name) const;

    // "&Find Now": only appointments whose subject holds the text (taken as
    // it is, never as a pattern); the text goes to the top of the find list.
    void findNow(const QString& text);
    void clearFind();    // "&Clear"
    void clearAllFind(); // "Clear &All": the find list too
    QStringList findItems() const;

    // New (kinds 1 to 4 of the editor), "&Open", "Clone", "Categor&ies...".
    void newAppointment(int kind);
    void openCurrent();
    void cloneCurrent();
    void editCategories();

    // How the category picker is shown (modally); tests answer it themselves.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void onNew() override { newAppointment(1); }
    void onEdit() override { openCurrent(); }
    void onDelete() override;
    void onRefresh() override;
    void onReloadItems() override { refill(); }
    void onPrint() override { print(false); }
    void onPrintPreview() override { print(true); }
    void onProperties() override;
    void onGridBackground() override;
    void onStyle(int style) override;
    void onView(int message) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildToolBar();
    void buildGrid();
    // Moves the data module's appointment rows to the focused row's item.
    bool locateCurrent();
    void afterEditor(int mode, const AppointmentEditorResult& result);
    void reopenAppointments();
    void focusedChanged();
    void updateActions();
    void print(bool preview);

    TDMVelmora& m_dm;
    AppointmentView m_view = AppointmentView::Active;
    std::unique_ptr<ItemViewRows> m_rows;
    QToolBar* m_toolBar = nullptr;
    FindPanel* m_findPanel = nullptr;
    QLabel* m_memo = nullptr;
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    DialogRunner m_runDialog;
};

} // namespace velmora
