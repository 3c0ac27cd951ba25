#pragma once
// TFrmCalendar: the "Calendar" page. Its control's store is filled from the
// appointment rows; what the user changes in the control is written back
// into them. The task grid beside it lists the open tasks.

#include "components/scheduler/scheduler_control.h"
#include "velmora/calendar/calendar_event_rows.h"
#include "velmora/calendar/calendar_options.h"
#include "velmora/shell/list_window.h"

#include <QHash>

#include <functional>

class QAction;
class QDialog;
class QMenu;

namespace velmora {

class CalendarTaskGrid;
class Printable;
class TDMVelmora;

class TFrmCalendar : public ListWindow {
    Q_OBJECT
public:
    // 1 "Time Log Calendar", 2 "My Assignment Calendar", else "Calendar".
    explicit TFrmCalendar(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen,
                          int mode = 3);
    ~TFrmCalendar() override;

    SchedulerControl* scheduler() const { return m_scheduler; }
    SchedulerEventStore& store() const { return m_scheduler->store(); }
    CalendarTaskGrid* taskGrid() const { return m_taskGrid; }
    QAction* action(const QString& name) const;
    const CalendarOptions& options() const { return m_options; }
    bool isLoading() const { return m_loading; }
    bool clipboardFilled() const { return m_clipboard; }

    // What a modal dialog of the window returns; tests answer it themselves.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // What "Change Time Zone" opens; the time-zone dialog unless replaced.
    void setTimeZoneDialog(std::function<void(QWidget*)> open) { m_changeTimeZone = std::move(open); }

    // Loads the resources, the events and the task grid unless the store
    // holds events already (the first show does it).
    void FormShow();
    void ApplyOptions();
    void LoadResources();
    // Every row of qryAppointments, or its current row alone.
    void SyncQueryToEvents(bool singleRow = false);
    // The event the current appointment row stands for, not yet in the
    // store: a plain event or a series, or an occurrence of a series the
    // store holds; none when it cannot be made.
    std::optional<SchedulerEvent> CreateEventByType() const;
    void SyncEventToRecord(qint64 eventId);
    // mode 1 or 2 reloads the row into its event, 5 removes the event.
    void RefreshEvent(qint64 taskId, bool dropExceptions, int mode);
    bool OpenAppointmentEditor(int mode, int kind, const QString& subject = {}, const QString& body = {});
    void FillTaskGrid();
    void Refresh();
    // View codes 1..7.
    void SwitchView(int code);
    // Formats 1 Excel, 2 Text, 3 HTML, 4 XML.
    void ExportCalendar(int format);
    // The calendar of the period shown, for the print module.
    std::unique_ptr<Printable> makePrintable() const;

    void openSelectedEvent();
    void deleteSelectedEvents();
    void toggleComplete();
    void togglePrivate();
    void chooseCategories();

    void runMessage(int message, qint64 wParam, qint64 lParam) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void onNew() override;
    void onDelete() override;
    void onEdit() override;
    void onRefresh() override;
    void onPrint() override;
    void onPrintPreview() override;
    void onStyle(int style) override;
    void onView(int message) override;

private:
    void createActions();
    void buildLayout();
    void wireScheduler();
    QMenu* buildContextMenu(SchedulerHitKind where);
    void showTaskGridMenu(const QPoint& global);
    void updateTaskActions();
    void printWindow();

    // Loading.
    qint64 loadCurrentRow(const SchedulerEvent* existing);
    void dropStoredExceptions(qint64 masterEventId);

    // Writing back.
    bool passesFilter(DataSet* appointments) const;
    const SchedulerEvent* eventOfTask(qint64 taskId) const;
    qint64 masterTaskIdOf(const SchedulerEvent& event) const;
    bool locateEventRow(const SchedulerEvent& event);
    bool acceptDrop(const SchedulerEvent& before, const std::vector<SchedulerEvent>& dropped);
    void moveFollowing(const SchedulerEvent& before, const SchedulerEvent& after);
    void copyRowStateToEvent(qint64 eventId, DataSet* appointments);
    bool deleteEvent(const SchedulerEvent& event, bool occurrenceOnly);
    qint64 splitSeriesAt(const SchedulerEvent& occurrence);
    QString eventHint(const SchedulerEvent& event) const;

    // The task grid's commands.
    void openTask(bool newTask);
    void markTaskComplete();
    void taskCategories();
    void deleteTasks();
    void taskDroppedOnCalendar(qint64 taskId, const SchedulerSelection& at);
    void appointmentDroppedOnTasks(qint64 taskId, DateTime start, DateTime finish);

    int runDialog(QDialog& dialog);

    TDMVelmora& m_dm;
    int m_mode;
    // A window made only to print or export leaves the user's settings alone.
    bool m_silent;
    SchedulerControl* m_scheduler = nullptr;
    CalendarTaskGrid* m_taskGrid = nullptr;
    QHash<QString, QAction*> m_actions;
    CalendarOptions m_options;
    CalendarViewSettings m_viewSettings;
    bool m_loading = false;
    // The first show fills the store; a message may reach it before that.
    bool m_loaded = false;
    bool m_clipboard = false;
    // While a full load runs: the patterns and the exceptions' original
    // dates, read once instead of located row by row.
    const PatternIndex* m_patternIndex = nullptr;
    const QHash<qint64, DateTime>* m_originalDates = nullptr;
    QString m_exportFileName = QStringLiteral("Calendar");
    DialogRunner m_runDialog;
    std::function<void(QWidget*)> m_changeTimeZone;
};

} // namespace velmora
