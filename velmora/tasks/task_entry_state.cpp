/*
 * Moves one task between the tasks dataset and the plain TaskEntryValues the task editor shows.
 * Load positions on or appends the row, and readRow copies its fields into m_loaded, which
 * IsChanged later compares against. Save validates, writeRow writes and posts the task and any
 * to-do row in edit, and a task whose stored IsComplete is set then goes through MarkTaskComplete
 * before the row is read back. Each method that writes or runs a dialog first moves the items back
 * to the row of m_taskId.
 */
#include "velmora/tasks/task_entry_state.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/item_fields.h"
#include "datastore/mark_task_complete.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_info.h"
#include "datastore/reminder_timing.h"
#include "datastore/task_completion.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// Every message is topmost; Save uses this for its validation warnings.
void tell(const QString& caption, const QString& text, platform::DialogIcon icon)
{
    platform::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.topmost = true;
    platform::showMessageBox(request);
}

Field& field(DataSet* items, const char* name)
{
    return items->fieldByName(QLatin1String(name));
}

QString text(DataSet* items, const char* name)
{
    return textField(*items, QLatin1String(name));
}

// A null number reads as 0, so an empty TotalWork loads as 0.
double number(DataSet* items, const char* name)
{
    const Field& value = field(items, name);
    return value.isNull() ? 0.0 : value.asFloat();
}

// The day stored in a date field; invalid when the field is empty.
QDate storedDay(DataSet* items, const char* name)
{
    // Only the date part is kept; a null field or a value without a date gives an invalid day.
    if (field(items, name).isNull())
        return {};
    const DateTime value = dateTimeField(*items, QLatin1String(name));
    return value.hasDatePart() ? value.date() : QDate();
}

// An unchecked box or an invalid day stores null, so the today date an unchecked control shows is
// never written.
void setDay(DataSet* items, const char* name, bool checked, const QDate& day)
{
    if (checked && day.isValid())
        field(items, name).setDateTime(DateTime::fromDate(day));
    else
        field(items, name).setNull();
}

// The completed day the user set, or today when its box is unchecked or the day is invalid.
QDate completionDay(const AppointmentCompletion& completion)
{
    return completion.completedChecked && completion.completed.isValid() ? completion.completed : today().date();
}

} // namespace

TaskEntryState::TaskEntryState(TDMVelmora& dm)
    : ItemEntryState(dm, dm.qryTasks(), dm.qryToDoListTasks(), QStringLiteral("task"), QStringLiteral("FrmTaskEntry"))
{
}

// m_result stays 1 until a Save succeeds and sets it to 0; the reminder flag is reset so an
// earlier task's touch does not carry over.
bool TaskEntryState::Load(const TaskEditorRequest& request)
{
    m_mode = request.mode;
    m_result = 1;
    m_saved = false;
    m_reminderTouched = false;
    // An inactive dataset gives false; mode 2 appends a row even to an empty dataset, while other
    // modes need a current row.
    if (!IsDataSetActive(m_items))
        return false;
    if (m_mode == 2)
        insertNew(request);
    else if (m_items->isEmpty())
        return false;
    readRow();
    return true;
}

void TaskEntryState::insertNew(const TaskEditorRequest& request)
{
    m_items->append();
    // Start keeps the request's full date and time, while due is cut to its date; a value without
    // a date part leaves the field as appended.
    if (request.start.hasDatePart())
        field(m_items, "StartDate").setDateTime(request.start);
    if (request.due.hasDatePart())
        field(m_items, "DueDate").setDateTime(request.due.datePart());
    field(m_items, "Subject").setValue(request.subject);
    field(m_items, "Body").setValue(request.body);
    field(m_items, "DescriptionRich").setValue(request.body);
    // The new task is in the database from the moment the editor opens.
    PostEdition(m_items);
}

void TaskEntryState::readRow()
{
    m_taskId = integerField(*m_items, QStringLiteral("ITaskID"));
    LocateITaskSubTables(QStringLiteral("ITaskID"), m_taskId, m_items, m_dm.qryReminders(), m_dm.qryRecurrences());
    beginEditing(*m_items);

    TaskEntryValues values;
    values.subject = text(m_items, "Subject");
    values.location = text(m_items, "PlaceName");
    values.importance = int(integerField(*m_items, QStringLiteral("Importance"), 1));

    const QDate todayDate = today().date();
    TaskEntryDates& dates = values.dates;
    const QDate start = storedDay(m_items, "StartDate");
    const QDate due = storedDay(m_items, "DueDate");
    // An unset date still shows today so its control has a day; the unchecked box keeps it from
    // being saved.
    dates.startChecked = start.isValid();
    dates.start = dates.startChecked ? start : todayDate;
    dates.dueChecked = due.isValid();
    dates.due = dates.dueChecked ? due : todayDate;
    // A due date before the start shows as the start.
    if (dates.startChecked && dates.dueChecked && dates.due < dates.start)
        dates.due = dates.start;
    // The span is known only when both dates are set; otherwise it stays -1 and a later start
    // change leaves the due day alone.
    dates.rememberSpan();

    AppointmentCompletion& completion = values.completion;
    completion.status = int(integerField(*m_items, QStringLiteral("Status")));
    completion.percent = int(integerField(*m_items, QStringLiteral("PercentComplete")));
    completion.completed = storedDay(m_items, "DateCompleted");
    // The completed box is checked exactly when a completed day is stored.
    completion.completedChecked = completion.completed.isValid();

    values.hasReminder = booleanField(*m_items, QStringLiteral("HasReminder"));
    readReminder(values);

    values.resource = GetUserFullName(m_dm.qryUsers(), int(integerField(*m_items, QStringLiteral("UserID"))));
    values.contacts = text(m_items, "ContactNames");
    values.categories = text(m_items, "Categories");
    values.isPrivate = booleanField(*m_items, QStringLiteral("IsPrivate"));
    values.bodyRich = text(m_items, "DescriptionRich");
    values.bodyPlain = text(m_items, "Body");
    // A row with only a plain body shows that text in the rich editor.
    if (values.bodyRich.isEmpty())
        values.bodyRich = values.bodyPlain;
    values.totalWork = number(m_items, "TotalWork");
    values.actualWork = number(m_items, "ActualWork");
    values.mileage = text(m_items, "Mileage");
    values.billing = text(m_items, "BillingInformation");
    values.companies = text(m_items, "Companies");
    m_loaded = values;
    log(QStringLiteral("Load: ITaskID ") + QString::number(m_taskId));
}

// Defaults to today at 8:00 AM; the stored ReminderTime replaces both only when ReminderID is
// positive, the reminders are active, that row is found and its time has a date.
void TaskEntryState::readReminder(TaskEntryValues& values) const
{
    values.dates.reminder = today().date();
    values.reminderTime = TimeOfText(QString::fromLatin1(kDefaultTaskReminderTimeText)).time();
    DataSet* reminders = m_dm.qryReminders();
    const qint64 reminderId = integerField(*m_items, QStringLiteral("ReminderID"));
    // Any failed step leaves the defaults in place rather than failing the load.
    if (reminderId <= 0 || !IsDataSetActive(reminders) || !moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId))
        return;
    const DateTime moment = dateTimeField(*reminders, QStringLiteral("ReminderTime"));
    if (!moment.hasDatePart())
        return;
    values.dates.reminder = moment.date();
    values.reminderTime = moment.time();
}

QString TaskEntryState::caption() const
{
    // Mode 2 gives "New Task Entry", any other mode "Edit Task Entry".
    return (m_mode == 2 ? QStringLiteral("New ") : QStringLiteral("Edit ")) + QStringLiteral("Task Entry");
}

QString TaskEntryState::information() const
{
    return GetReminderInfo(m_items, m_dm.qryRecurrences(), m_dm.qryReminders());
}

// Checks run in order and the first failure wins; e.g. percent 150 with a start after the due day
// reports only the percent message. A percent of -1, from a text that is no number, fails the
// range check.
QString TaskEntryState::Validate(const TaskEntryValues& values)
{
    // The time matters only while a reminder is on and the completion state allows one.
    if (values.hasReminder && values.completion.reminderAllowed() && !values.reminderTime.isValid())
        return QStringLiteral("You must enter a valid time.");
    if (values.completion.percent < 0 || values.completion.percent > 100)
        return QStringLiteral("Percent complete must be a number between 0 and 100.");
    const TaskEntryDates& dates = values.dates;
    if (dates.startChecked && dates.dueChecked && dates.start > dates.due)
        return QStringLiteral("The due date cannot be less than the start date.");
    if (values.totalWork < 0)
        return QStringLiteral("The total work cannot be less than 0.");
    if (values.actualWork < 0)
        return QStringLiteral("The actual work cannot be less than 0.");
    return {};
}

// After a good write the task is found again and reread, so m_loaded holds the stored row,
// including what completion changed.
bool TaskEntryState::Save(const TaskEntryValues& values)
{
    const QString problem = Validate(values);
    if (!problem.isEmpty()) {
        tell(QStringLiteral("Warning"), problem, platform::DialogIcon::Warning);
        return false;
    }
    // An exception while writing is logged and gives false; the result and saved flags then keep
    // their values.
    try {
        if (!writeRow(values) || !completeThroughRecurrence(values))
            return false;
    } catch (const std::exception& error) {
        log(QStringLiteral("ActionSaveAndExitExecute: ==== E X C E P T I O N====") + Exception::messageOf(error));
        return false;
    }
    m_result = 0;
    m_saved = true;
    m_reminderTouched = false;
    moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId);
    readRow();
    return true;
}

// Fails when the task can no longer be found.
bool TaskEntryState::writeRow(const TaskEntryValues& values)
{
    if (!moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    beginEditing(*m_items);
    // The subject is cut to 255 characters.
    field(m_items, "Subject").setValue(values.subject.left(255));
    field(m_items, "DescriptionRich").setValue(values.bodyRich);
    field(m_items, "Body").setValue(values.bodyPlain);
    field(m_items, "PlaceName").setValue(values.location);
    const QStringList places = locationNames();
    // The place and user lookups may add a record to their tables; beginEditing follows each so
    // the task row is in edit before the next field is set.
    const int placeId = FindOrAddLookupRecord(m_dm.qryPlaces(), QStringLiteral("PlaceID"), QStringLiteral("Name"), 0,
                                              QStringLiteral("0"), values.location.trimmed(), &places);
    beginEditing(*m_items);
    // A zero ID leaves the stored PlaceID as it was; an empty resource leaves UserID untouched.
    if (placeId != 0)
        field(m_items, "PlaceID").setValue(placeId);
    if (!values.resource.trimmed().isEmpty()) {
        const QStringList users = resourceNames();
        const int userId = FindOrAddLookupRecord(m_dm.qryUsers(), QStringLiteral("UserID"), QStringLiteral("FullName"),
                                                 0, QStringLiteral("0"), values.resource.trimmed(), &users);
        beginEditing(*m_items);
        if (userId != 0)
            field(m_items, "UserID").setValue(userId);
    }
    field(m_items, "Importance").setValue(values.importance);

    const TaskEntryDates& dates = values.dates;
    setDay(m_items, "StartDate", dates.startChecked, dates.start);
    setDay(m_items, "DueDate", dates.dueChecked, dates.due);
    const AppointmentCompletion& completion = values.completion;
    setDay(m_items, "DateCompleted", completion.completedChecked, completion.completed);
    // RecurrenceState mirrors the row's IsRecurring flag as 1 or 0.
    field(m_items, "RecurrenceState").setValue(booleanField(*m_items, QStringLiteral("IsRecurring")) ? 1 : 0);

    field(m_items, "Status").setValue(completion.status);
    field(m_items, "PercentComplete").setValue(completion.percent);
    field(m_items, "HasReminder").setValue(values.hasReminder);
    field(m_items, "ContactNames").setValue(values.contacts);
    field(m_items, "Categories").setValue(values.categories);
    field(m_items, "IsPrivate").setValue(values.isPrivate);
    field(m_items, "TotalWork").setValue(values.totalWork);
    field(m_items, "ActualWork").setValue(values.actualWork);
    field(m_items, "Mileage").setValue(values.mileage);
    field(m_items, "BillingInformation").setValue(values.billing);
    field(m_items, "Companies").setValue(values.companies);

    // These helpers run after Status and PercentComplete are set; a status other than the three
    // leaves the row as written. Completed with an unchecked day completes it today.
    switch (completion.status) {
    case kNotStarted: ResetTaskComplete(m_items, false); break;
    case kInProgress: SetTaskInProgress(m_items, completion.percent, false); break;
    case kCompleted: SetTaskComplete(m_items, false, DateTime::fromDate(completionDay(completion))); break;
    default: break;
    }
    beginEditing(*m_items);
    // The reminder row first, so that the post stores its description.
    if (m_reminderTouched || values.hasReminder != m_loaded.hasReminder)
        writeReminder(values);
    beginEditing(*m_items);
    // Either post failing makes the save fail; the to-do list is posted only while it is in edit.
    if (!PostEdition(m_items))
        return false;
    if (DataSet* toDos = m_dm.qryToDoListTasks(); toDos && toDos->isEditing() && !PostEdition(toDos))
        return false;
    return true;
}

// Nothing is timed when linkReminderRow returns false.
void TaskEntryState::writeReminder(const TaskEntryValues& values)
{
    if (!linkReminderRow(values.hasReminder, values.completion.isCompleted()))
        return;
    DataSet* reminders = m_dm.qryReminders();
    // The moment is the reminder day plus the reminder time, e.g. any day at 8:00 AM gives that
    // day at 8:00.
    const DateTime moment = DateTime::fromDate(values.dates.reminder) + DateTime::fromTime(values.reminderTime);
    TimeTaskReminder(m_items, m_dm.qryRecurrences(), reminders, moment);
    reminders->checkBrowseMode();
    log(QStringLiteral("FrmTaskEntry.SaveToReminderRecord: ") + moment.toIsoText());
}

// Runs after the post: the task is found again and any edit ended; only a row whose stored
// IsComplete is set goes through MarkTaskComplete with the completion day, any other row succeeds
// untouched.
bool TaskEntryState::completeThroughRecurrence(const TaskEntryValues& values)
{
    if (!moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    m_items->checkBrowseMode();
    if (!booleanField(*m_items, QStringLiteral("IsComplete")))
        return true;
    const bool done = MarkTaskComplete(m_items, m_dm.qryRecurrences(), m_dm.qryReminders(),
                                       DateTime::fromDate(completionDay(values.completion)));
    m_items->checkBrowseMode();
    return done;
}

// Compares with m_loaded field by field; an unchecked date equals any other unchecked date
// whatever day it shows.
bool TaskEntryState::IsChanged(const TaskEntryValues& values) const
{
    const TaskEntryValues& row = m_loaded;
    const TaskEntryDates& a = values.dates;
    const TaskEntryDates& b = row.dates;
    auto dayChanged = [](bool checkedA, const QDate& dayA, bool checkedB, const QDate& dayB) {
        return checkedA != checkedB || (checkedA && dayA != dayB);
    };
    const AppointmentCompletion& c = values.completion;
    const AppointmentCompletion& d = row.completion;
    // The rich body, resource, reminder day and reminder time are not compared here; reminder
    // changes are tracked through reminderTouched.
    return values.subject != row.subject || values.bodyPlain != row.bodyPlain || values.location != row.location
        || values.importance != row.importance || dayChanged(a.startChecked, a.start, b.startChecked, b.start)
        || dayChanged(a.dueChecked, a.due, b.dueChecked, b.due)
        || dayChanged(c.completedChecked, c.completed, d.completedChecked, d.completed) || c.status != d.status
        || c.percent != d.percent || values.hasReminder != row.hasReminder || values.contacts != row.contacts
        || values.categories != row.categories || values.isPrivate != row.isPrivate
        || values.totalWork != row.totalWork || values.actualWork != row.actualWork || values.mileage != row.mileage
        || values.billing != row.billing || values.companies != row.companies;
}

// The completion is written to the row first; the copied values then get status Completed, the
// completion day and no reminder before Save, and the caller's values stay as they were.
bool TaskEntryState::MarkComplete(TaskEntryValues values)
{
    const QDate day = completionDay(values.completion);
    if (!moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    SetTaskComplete(m_items, false, DateTime::fromDate(day));
    values.completion.completed = day;
    values.completion.statusChosen(kCompleted, day);
    values.hasReminder = false;
    return Save(values);
}

bool TaskEntryState::Navigate(EntryStep step, const TaskEntryValues& values)
{
    // A new task (mode 2) never navigates, and a failed save stops before the step.
    return m_mode != 2 && Save(values) && stepTo(step);
}

// Needs a stored task. The dialog opens on the due day, or today when it is unset, as a one-day
// span; with a valid reminder it also gets a 30-minute slot from the reminder time, e.g. 8:00 to
// 8:30.
bool TaskEntryState::RunRecurrence(const TaskEntryValues& values, QWidget* parent)
{
    if (m_taskId <= 0 || !moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    m_items->checkBrowseMode();
    RecurrenceDialogRequest request;
    request.items = m_items;
    request.taskMode = true;
    request.startDay = values.dates.dueChecked ? values.dates.due : today().date();
    request.endDay = request.startDay;
    if (values.hasReminder && values.reminderTime.isValid()) {
        request.startTime = values.reminderTime;
        request.endTime = values.reminderTime.addSecs(30 * 60);
        request.durationMinutes = 30;
    }
    const RecurrenceDialogResult answer = RunRecurrenceDialog(m_dm, request, parent);
    // The dialog may leave the items elsewhere, so the task is found again before either outcome.
    moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId);
    // Result 1 puts the row back in edit and returns false.
    if (answer.result == 1) {
        beginEditing(*m_items);
        return false;
    }
    // Any other result resyncs and rereads the row, then sets the loaded reminder day to the due
    // day.
    m_items->resync();
    readRow();
    m_loaded.dates.reminder = m_loaded.dates.due;
    return true;
}

} // namespace velmora
