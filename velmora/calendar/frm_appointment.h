#pragma once
// TFrmAppointment: the "Appointments" page, every appointment in a grid with
// six views, a find box and the commands that open, make, clone and delete
// appointments. Edits happen in the appointment editor.

#include "velmora/calendar/appointment_list_views.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/shell/grid_list_window.h"

#include <memory>

class QLabel;

namespace velmora {

class ItemViewRows;
class TDMVelmora;

class TFrmAppointment : public GridListWindow {
    Q_OBJECT
public:
    explicit TFrmAppointment(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmAppointment() override;

    AppointmentView view() const { return m_view; }
    void setView(AppointmentView view);
    // Reads the appointments again and shows the current view.
    void refill();

    // The appointment of the focused row; 0 with none.
    qint64 currentTaskId() const;
    bool selectTaskId(qint64 taskId);
    // The recurrence and reminder description above the grid.
    QString memoText() const;

    // New (kinds 1 to 4 of the editor), "&Open", "Clone", "Categor&ies...".
    void newAppointment(int kind);
    void openCurrent();
    void cloneCurrent();
    void editCategories();

protected:
    void onNew() override { newAppointment(1); }
    void onEdit() override { openCurrent(); }
    void onDelete() override;
    void onRefresh() override;
    void onReloadItems() override { refill(); }
    void onProperties() override;
    void onView(int message) override;
    // Only appointments whose subject holds the find text (taken as it is,
    // never as a pattern).
    void onSearchChanged() override { refill(); }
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

    TDMVelmora& m_dm;
    AppointmentView m_view = AppointmentView::Active;
    std::unique_ptr<ItemViewRows> m_rows;
    QLabel* m_memo = nullptr;
};

} // namespace velmora
