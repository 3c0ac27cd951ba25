// TFrmCalendar: opening, deleting, completing and marking events, the
// editors it calls, and the task grid's commands.

#include "velmora/calendar/frm_calendar.h"

#include "components/grid_selection.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/item_text.h"
#include "datastore/mark_task_complete.h"
#include "datastore/occurrence_rows.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/series_split.h"
#include "datastore/task_completion.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "platform/dialogs.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/calendar/calendar_schedule_event.h"
#include "velmora/calendar/calendar_task_grid.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// Sends a trace-level debug message tagged with the form's name.
void log(const QString& text)
{
    SendDebugMessage(QStringLiteral("FrmCalendar"), kTraceLevel, text);
}

// Shown by OpenAppointmentEditor when no resource is visible, or when a new item would have no
// resource.
const QString kNoResourceText = QStringLiteral(
    "No resource selected, you can not add appointment/event. \r\n\r\nTo fix this problem: \r\n"
    "1. add/edit resource in Resources view, and make sure to check the option Display In Calendar, \r\n"
    "   then use Refresh to refresh display in Calendar view.\r\n"
    "2. or right-click schedule area in Calendar view, select Resources layout entry in popup menu, \r\n"
    "   and select at least one resource to display.");

// Raises a topmost warning when an event's appointment row cannot be found, so the user knows the
// calendar and the data have drifted apart.
void warnNotLocated(const QString& caption)
{
    platform::MessageBoxRequest request;
    request.caption = QStringLiteral("Warning");
    request.text = QStringLiteral("Fail to locate the specified event: ") + caption
        + QStringLiteral("\r\nPlease refresh calendar or restart this program to resolve this problem.");
    request.icon = platform::DialogIcon::Warning;
    request.topmost = true;
    platform::showMessageBox(request);
}

// No is the default button, so only an explicit Yes deletes the whole series; any other answer
// returns false.
bool confirmSeriesDelete(const QString& caption)
{
    platform::MessageBoxRequest request;
    request.caption = QStringLiteral("Confirm");
    request.text = QStringLiteral("Delete every occurrence of \"") + caption
        + QStringLiteral("\"?\r\nChoose No to keep the series.");
    request.icon = platform::DialogIcon::Question;
    request.buttons = platform::DialogButtons::YesNo;
    request.defaultButton = platform::DialogButton::No;
    return platform::showMessageBox(request) == platform::DialogButton::Yes;
}

} // namespace

// Builds the "start-finish caption" line, then adds the location in parentheses and the message on
// its own line, each only when it has non-blank text. For example, caption "Standup" with location
// "Room 2" and a blank message gives "<start>-<finish> Standup (Room 2)".
QString TFrmCalendar::eventHint(const SchedulerEvent& event) const
{
    QString hint = ShortTimeText(event.start) + QLatin1Char('-') + ShortTimeText(event.finish) + QLatin1Char(' ')
        + event.caption;
    if (!event.location.trimmed().isEmpty())
        hint += QStringLiteral(" (") + event.location + QLatin1Char(')');
    if (!event.message.trimmed().isEmpty())
        hint += QStringLiteral("\r\n") + event.message;
    return hint;
}

// Returns true when the editor saved or deleted the item. Mode 1 edits the current appointment
// row, so it fails at once on an empty data set; mode 2 makes a new item from the scheduler's
// selection.
bool TFrmCalendar::OpenAppointmentEditor(int mode, int kind, const QString& subject, const QString& body)
{
    DataSet* appointments = m_dm.qryAppointments();
    if (!appointments || !appointments->isActive() || (mode == 1 && appointments->isEmpty()))
        return false;
    const std::vector<SchedulerResource> visible = m_scheduler->visibleResources();
    SchedulerSelection selection = m_scheduler->selection();
    // A selection with no resource falls to the only visible resource; with two or more visible
    // resources it stays 0.
    if (selection.resourceId == 0 && visible.size() == 1)
        selection.resourceId = visible.front().id;
    // A new item needs a resource, but opening an existing one needs only that some resource is
    // shown.
    if (visible.empty() || (selection.resourceId == 0 && mode == 2)) {
        ShowInformation(kNoResourceText);
        return false;
    }
    if (mode == 2 && !CalendarEditorsInstalled()) {
        // Without the editor the new item is made where it was asked for,
        // exactly as if its caption had been typed there.
        SchedulerEvent event;
        event.caption = subject.isEmpty() ? QStringLiteral("New Appointment") : subject;
        event.message = body;
        event.start = selection.start;
        // An empty or reversed selection gives a 30-minute item starting at the selection's start.
        event.finish = selection.finish > selection.start ? selection.finish : selection.start.addMinutes(30);
        event.allDay = kind == 2 || kind == 4 || selection.allDay;
        // A selection from 10:00 to 10:30 with kind 2 becomes midnight of that day to midnight of
        // the next; a longer multi-day span keeps its later finish.
        if (event.allDay) {
            event.start = event.start.datePart();
            event.finish = std::max(event.finish, event.start.addDays(1));
        }
        event.resourceId = selection.resourceId;
        event.labelColor = kDefaultEventLabel;
        // The store hands back 0 when the add fails, and that is what the return value reports.
        const qint64 id = store().add(event);
        if (const SchedulerEvent* added = store().find(id))
            m_scheduler->selectEvents({*added});
        return id != 0;
    }
    AppointmentEditorRequest request;
    request.mode = mode;
    request.kind = kind;
    // Only a new item carries the selection's times, resource and text; mode 1 leaves the editor
    // to read the current row.
    if (mode == 2) {
        request.start = selection.start;
        request.finish = selection.finish;
        request.userId = selection.resourceId;
        request.subject = subject;
        request.body = body;
    }
    const AppointmentEditorResult result = CurrentCalendarEditors().openAppointment(m_dm, request, this);
    // Result 0 (saved) passes on whether the pattern changed; result 3 (deleted) is refreshed with
    // mode 5 and no pattern change.
    if (result.result == 0)
        RefreshEvent(result.taskId, result.patternChanged, mode);
    else if (result.result == 3)
        RefreshEvent(result.taskId, false, 5);
    return result.result == 0 || result.result == 3;
}

void TFrmCalendar::openSelectedEvent()
{
    const std::optional<SchedulerEvent> focused = m_scheduler->focusedEvent();
    if (!focused)
        return;
    const SchedulerEvent event = *focused;
    // The editors work on the current appointment row, so that row must be located before anything
    // opens.
    if (!locateEventRow(event)) {
        warnNotLocated(event.caption);
        return;
    }
    // A plain item has no series question to ask.
    if (event.type == etNone) {
        OpenAppointmentEditor(1, 5);
        return;
    }
    const std::optional<RecurrenceChoice> choice =
        ChooseRecurrence(m_scheduler->hooks(), event, RecurrenceSelectionMode::Open, this);
    // A cancelled recurrence choice opens nothing.
    if (!choice)
        return;
    DataSet* appointments = m_dm.qryAppointments();
    // A pattern carries its own ITaskID; any other recurring kind takes its master's.
    const qint64 masterKey = event.type == etPattern ? EventTaskId(event) : masterTaskIdOf(event);
    if (*choice == RecurrenceChoice::Series) {
        // For a pattern or an occurrence, the row found above is opened as it is; for an exception
        // or a custom item, the master's appointment, reminder and recurrence rows are located
        // first, and nothing opens if that fails.
        if (event.type != etPattern && event.type != etOccurrence
            && !LocateITaskSubTables(QStringLiteral("ITaskID"), masterKey, appointments, m_dm.qryReminders(),
                                     m_dm.qryRecurrences()))
            return;
        OpenAppointmentEditor(1, 5);
        return;
    }
    if (*choice == RecurrenceChoice::ThisAndFollowing) {
        // The series is split at this occurrence and the editor opens on the new master, so edits
        // reach only this and later dates; a failed split or locate opens nothing.
        const qint64 newMaster = splitSeriesAt(event);
        if (newMaster != 0
            && LocateITaskSubTables(QStringLiteral("ITaskID"), newMaster, appointments, m_dm.qryReminders(),
                                    m_dm.qryRecurrences()))
            OpenAppointmentEditor(1, 5);
        return;
    }
    // Exceptions and custom items already have rows of their own, so they open directly.
    if (event.type == etCustom || event.type == etException) {
        OpenAppointmentEditor(1, 5);
        return;
    }
    if (!CalendarEditorsInstalled()) {
        // The summary changes nothing, so no occurrence row is made for it.
        OpenAppointmentEditor(1, 5);
        return;
    }
    // A plain occurrence gets its own row, made from its original start, so that editing it
    // touches only that date; 0 means no row could be made.
    const qint64 occurrenceId = CreateOccurrence(appointments, m_dm.qryExceptions(), m_dm.qryRecurrences(),
                                                 m_dm.qryReminders(), store().originalStart(event), 4);
    if (occurrenceId == 0)
        return;
    AppointmentEditorRequest request;
    request.mode = 1;
    request.kind = 5;
    const AppointmentEditorResult result = CurrentCalendarEditors().openAppointment(m_dm, request, this);
    // On save, the occurrence row is read back into the store. The loading flag and the store's
    // update bracket are raised and then lowered in reverse order around the reload.
    if (result.result == 0) {
        if (appointments->locate(QStringLiteral("ITaskID"), occurrenceId)) {
            m_loading = true;
            store().beginUpdate();
            loadCurrentRow(nullptr);
            store().endUpdate();
            m_loading = false;
        }
    } else if (appointments->locate(QStringLiteral("ITaskID"), occurrenceId)) {
        // An edit that is not saved deletes the occurrence row made for it, so merely opening the
        // occurrence leaves no extra row behind.
        m_dm.DeleteCurrentEntry(appointments, false);
    }
}

void TFrmCalendar::deleteSelectedEvents()
{
    const std::vector<SchedulerEvent> selected = m_scheduler->selectedEvents();
    const CalendarDataSets data{m_dm.qryAppointments(), m_dm.qryExceptions(), m_dm.qryRecurrences(),
                                m_dm.qryReminders()};
    // Works on a snapshot of the selection, so events removed along the way stay in the list and
    // are filtered by the lookup below.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // An earlier delete may have taken this one with its series.
        const SchedulerEvent& event = *it;
        // An occurrence is never skipped here, because its id is not looked up in the store.
        if (event.id != 0 && !store().find(event.id) && event.type != etOccurrence)
            continue;
        if (event.type == etNone) {
            // The last argument is true only when a single occurrence of a series is removed.
            DeleteEvent(store(), data, event, false);
            continue;
        }
        const std::optional<RecurrenceChoice> choice =
            ChooseRecurrence(m_scheduler->hooks(), event, RecurrenceSelectionMode::Delete, this);
        if (!choice)
            continue;
        switch (*choice) {
        case RecurrenceChoice::Occurrence: DeleteEvent(store(), data, event, true); break;
        case RecurrenceChoice::Series:
            // Deleting a whole series needs a second, explicit confirmation.
            if (confirmSeriesDelete(event.caption))
                DeleteEvent(store(), data, event, false);
            break;
        case RecurrenceChoice::ThisAndFollowing:
            // The series is split at this occurrence and the new series is deleted whole, which
            // leaves the dates before it intact.
            if (const qint64 newMaster = splitSeriesAt(event); newMaster != 0) {
                if (const SchedulerEvent* master = eventOfTask(newMaster))
                    DeleteEvent(store(), data, *master, false);
            }
            break;
        }
    }
    // Deleted events may still be listed in the selection, so it is cleared.
    m_scheduler->clearEventSelection();
}

// Returns the new master's ITaskID, or 0 when the master cannot be found or the split fails. The
// split happens on the date of the occurrence's original start, so a moved occurrence splits where
// it first belonged.
qint64 TFrmCalendar::splitSeriesAt(const SchedulerEvent& occurrence)
{
    DataSet* appointments = m_dm.qryAppointments();
    const qint64 masterKey = occurrence.type == etPattern ? EventTaskId(occurrence) : masterTaskIdOf(occurrence);
    if (masterKey == 0
        || !LocateITaskSubTables(QStringLiteral("ITaskID"), masterKey, appointments, m_dm.qryReminders(),
                                 m_dm.qryRecurrences()))
        return 0;
    const qint64 newMaster = SplitSeries(appointments, m_dm.qryExceptions(), m_dm.qryRecurrences(),
                                         m_dm.qryReminders(), store().originalStart(occurrence).datePart());
    if (newMaster == 0)
        return 0;
    // Both series and the occurrences that changed sides are read afresh.
    m_dm.OpenQuery(m_dm.qryRecurrences());
    // The three queries are reopened before SyncQueryToEvents so that the store is rebuilt from
    // rows that already hold both series.
    m_dm.OpenQuery(m_dm.qryExceptions());
    m_dm.OpenQuery(appointments);
    SyncQueryToEvents();
    return newMaster;
}

// Splits the series at the occurrence that was dragged, then moves the new series by the same
// offset. For example, a one-hour occurrence dragged from 09:00 to 11:00 shifts the new master two
// hours later; its finish becomes its new start plus one hour, and it takes the drop's resource.
void TFrmCalendar::moveFollowing(const SchedulerEvent& before, const SchedulerEvent& after)
{
    const qint64 newMaster = splitSeriesAt(before);
    const SchedulerEvent* master = eventOfTask(newMaster);
    // When the split yields no new master, nothing moves.
    if (!master)
        return;
    // The new series moves as its first occurrence did.
    const qint64 shift = after.start.msecs() - before.start.msecs();
    const qint64 length = after.finish.msecs() - after.start.msecs();
    SchedulerEvent moved = *master;
    moved.start = master->start.addMsecs(shift);
    moved.finish = moved.start.addMsecs(length);
    // The series start is moved too, so the new series' occurrences begin from the moved time.
    moved.recurrenceInfo.start = moved.start;
    moved.resourceId = after.resourceId;
    store().update(moved);
}

void TFrmCalendar::toggleComplete()
{
    const std::optional<SchedulerEvent> focused = m_scheduler->focusedEvent();
    if (!focused)
        return;
    // The focused event decides the direction, and every selected event is set to it. A row
    // already in that state is not rewritten; only its store event is refreshed.
    const bool completeNow = !EventFlag(*focused, kEventIsComplete);
    const std::vector<SchedulerEvent> selected = m_scheduler->selectedEvents();
    DataSet* appointments = m_dm.qryAppointments();
    // Store updates are batched and the loading flag is raised for the whole loop; both are
    // lowered in reverse order, then the scheduler repaints.
    store().beginUpdate();
    m_loading = true;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!locateEventRow(*it))
            continue;
        const bool completeBefore = appointments->fieldByName(QStringLiteral("IsComplete")).asBoolean();
        if (completeBefore && !completeNow)
            ResetTaskComplete(appointments, false);
        else if (!completeBefore && completeNow)
            SetTaskComplete(appointments, false, today());
        appointments->checkBrowseMode();
        log(QStringLiteral("TFrmCalendar.ActionSetCompleteFlagExecute: bIsCompleteNow, bIsCompletePre: ")
            + QVariant(completeNow).toString() + QStringLiteral(", ") + QVariant(completeBefore).toString());
        const qint64 key = appointments->fieldByName(QStringLiteral("ITaskID")).asInteger();
        // Updates both the store event that belongs to the row's ITaskID and the selected event,
        // or its parent for an occurrence; when these are the same event, it is simply updated
        // twice.
        for (qint64 id : {eventOfTask(key) ? eventOfTask(key)->id : 0,
                          it->type == etOccurrence ? it->parentId : it->id}) {
            const SchedulerEvent* found = id != 0 ? store().find(id) : nullptr;
            if (!found)
                continue;
            SchedulerEvent changed = *found;
            changed.setCustomField(kEventIsComplete, completeNow);
            changed.reminder = completeBefore;
            store().update(changed);
        }
    }
    m_loading = false;
    store().endUpdate();
    m_scheduler->update();
}

void TFrmCalendar::togglePrivate()
{
    const std::optional<SchedulerEvent> focused = m_scheduler->focusedEvent();
    if (!focused || !locateEventRow(*focused))
        return;
    DataSet* appointments = m_dm.qryAppointments();
    // The new value is the opposite of the focused event's row, and it is applied to every
    // selected event.
    const bool privateNow = !appointments->fieldByName(QStringLiteral("IsPrivate")).asBoolean();
    store().beginUpdate();
    m_loading = true;
    for (const SchedulerEvent& event : m_scheduler->selectedEvents()) {
        if (!locateEventRow(event))
            continue;
        appointments->edit();
        appointments->fieldByName(QStringLiteral("IsPrivate")).setValue(privateNow);
        // A row that fails to post leaves its store event unchanged, so the calendar keeps showing
        // what is stored.
        if (!PostEdition(appointments))
            continue;
        appointments->checkBrowseMode();
        // An occurrence shares its parent's row, so the flag is set on the parent event.
        if (const SchedulerEvent* found = store().find(event.type == etOccurrence ? event.parentId : event.id)) {
            SchedulerEvent changed = *found;
            changed.setCustomField(kEventIsPrivate, privateNow);
            store().update(changed);
        }
    }
    m_loading = false;
    store().endUpdate();
}

void TFrmCalendar::chooseCategories()
{
    DataSet* appointments = m_dm.qryAppointments();
    // Opens one dialog for each selected event, filled with that row's categories; cancelling
    // skips only that event.
    for (const SchedulerEvent& event : m_scheduler->selectedEvents()) {
        if (!locateEventRow(event))
            continue;
        TFrmCategories dialog(m_dm.qryCategories(), this);
        dialog.setCategoryText(appointments->fieldByName(QStringLiteral("Categories")).asString().trimmed());
        runDialog(dialog);
        if (dialog.cancelled())
            continue;
        appointments->edit();
        appointments->fieldByName(QStringLiteral("Categories")).setValue(dialog.categoryText());
        if (PostEdition(appointments))
            appointments->checkBrowseMode();
    }
}

// --- the task grid -----------------------------------------------------------

void TFrmCalendar::openTask(bool newTask)
{
    // A new task starts and is due today. An existing task needs the grid's current task located
    // in the tasks, reminders and recurrences, or nothing opens. The grid is refilled whatever the
    // editor returns.
    DataSet* tasks = m_dm.qryTasks();
    TaskEditorRequest request;
    request.mode = newTask ? 2 : 1;
    if (newTask) {
        request.start = today();
        request.due = today();
    } else if (!LocateITaskSubTables(QStringLiteral("ITaskID"), m_taskGrid->currentTaskId(), tasks,
                                     m_dm.qryReminders(), m_dm.qryRecurrences())) {
        return;
    }
    CurrentCalendarEditors().openTask(m_dm, request, this);
    FillTaskGrid();
}

void TFrmCalendar::markTaskComplete()
{
    DataSet* tasks = m_dm.qryTasks();
    if (!LocateITaskSubTables(QStringLiteral("ITaskID"), m_taskGrid->currentTaskId(), tasks, m_dm.qryReminders(),
                              m_dm.qryRecurrences()))
        return;
    // Marked complete as of today, once the task's reminder and recurrence rows are current.
    MarkTaskComplete(tasks, m_dm.qryRecurrences(), m_dm.qryReminders(), today());
    FillTaskGrid();
}

namespace {

// Puts each id as one row in column 0, the key column that SetFieldOfSelectedRows and
// DeleteSelectedEntries are given below.
ListGridSelection selectionOfTasks(const QList<qint64>& ids)
{
    ListGridSelection selection;
    for (qint64 id : ids)
        selection.addRow(0, {id});
    return selection;
}

} // namespace

void TFrmCalendar::taskCategories()
{
    DataSet* tasks = m_dm.qryTasks();
    // The dialog starts from the current task's categories, and its text is then written to every
    // selected task.
    if (!tasks->locate(QStringLiteral("ITaskID"), m_taskGrid->currentTaskId()))
        return;
    TFrmCategories dialog(m_dm.qryCategories(), this);
    dialog.setCategoryText(tasks->fieldByName(QStringLiteral("Categories")).asString().trimmed());
    runDialog(dialog);
    if (dialog.cancelled())
        return;
    ListGridSelection selection = selectionOfTasks(m_taskGrid->selectedTaskIds());
    m_dm.SetFieldOfSelectedRows(tasks, &selection, QStringLiteral("ITaskID"), 0, QStringLiteral("Categories"),
                                dialog.categoryText());
    FillTaskGrid();
}

void TFrmCalendar::deleteTasks()
{
    DataSet* tasks = m_dm.qryTasks();
    // The grid is refilled only when the number of records changed, so a delete that removes
    // nothing leaves it as it is.
    const int before = tasks->recordCount();
    ListGridSelection selection = selectionOfTasks(m_taskGrid->selectedTaskIds());
    if (selection.selectedRowCount() == 0)
        return;
    m_dm.DeleteSelectedEntries(tasks, &selection, QStringLiteral("ITaskID"), 0, true);
    if (tasks->recordCount() != before)
        FillTaskGrid();
}

void TFrmCalendar::taskDroppedOnCalendar(qint64 taskId, const SchedulerSelection& at)
{
    DataSet* tasks = m_dm.qryTasks();
    if (!tasks || !tasks->locate(QStringLiteral("ITaskID"), taskId))
        return;
    // Making the drop target the scheduler's selection is what gives the new appointment (mode 2,
    // kind 1) its time and resource.
    m_scheduler->setSelection(at);
    OpenAppointmentEditor(2, 1, tasks->fieldByName(QStringLiteral("Subject")).asString(), FormatTaskAsText(tasks));
}

void TFrmCalendar::appointmentDroppedOnTasks(qint64 taskId, DateTime start, DateTime finish)
{
    DataSet* appointments = m_dm.qryAppointments();
    if (!appointments || appointments->isEmpty())
        return;
    // A taskId of 0 keeps whatever appointment row is current.
    if (taskId != 0)
        appointments->locate(QStringLiteral("ITaskID"), taskId);
    // A drop with no date falls back to the row's own StartDate and DueDate.
    if (!start.hasDatePart()) {
        start = appointments->fieldByName(QStringLiteral("StartDate")).asDateTime();
        finish = appointments->fieldByName(QStringLiteral("DueDate")).asDateTime();
    }
    TaskEditorRequest request;
    request.mode = 2;
    request.subject = appointments->fieldByName(QStringLiteral("Subject")).asString();
    request.body = FormatAppointmentAsText(appointments, start, finish);
    request.start = start;
    request.due = finish;
    CurrentCalendarEditors().openTask(m_dm, request, this);
    FillTaskGrid();
}

} // namespace velmora
