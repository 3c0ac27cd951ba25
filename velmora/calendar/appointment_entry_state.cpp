/*
 * Holds the data side of the appointment editor over the appointments dataset. Load inserts or
 * keeps the current row, and readRow copies it into m_loaded, the snapshot that IsChanged and the
 * reminder checks compare against. Save validates the edited values, writeRow writes them back
 * together with the place and user lookups, the completion helpers and the reminder, and then
 * re-reads the row. The recurrence dialog, deletion of occurrences and navigation all work on this
 * same row, and beginEditing is called again after each call into other datasets or helpers,
 * before fields are set.
 */
#include "velmora/calendar/appointment_entry_state.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_info.h"
#include "datastore/reminder_sync.h"
#include "datastore/reminder_timing.h"
#include "datastore/series_links.h"
#include "datastore/task_completion.h"
#include "foundation/clock.h"
#include "foundation/color_ref.h"
#include "foundation/debug_agent.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/calendar/appointment_entry_lists.h"
#include "velmora/calendar/remind_before_list.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// RecurrenceState codes tested by deleteCurrent and skipsCurrent.
constexpr int kDeletedOccurrence = 3;
constexpr int kChangedOccurrence = 4;

// Topmost warning box that Save uses for validation problems.
void warn(const QString& text)
{
    platform::MessageBoxRequest request;
    request.caption = QStringLiteral("Warning");
    request.text = text;
    request.icon = platform::DialogIcon::Warning;
    request.topmost = true; // system modal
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

} // namespace

AppointmentEntryState::AppointmentEntryState(TDMVelmora& dm)
    : ItemEntryState(dm, dm.qryAppointments(), dm.qryToDoListAppointments(), QStringLiteral("item"),
                     QStringLiteral("FrmAppointmentEntry"))
{
}

// Each load resets the result to 1 (cancelled) and clears the flags, so a run reports a cancel
// unless a Save succeeds.
bool AppointmentEntryState::Load(const AppointmentEditorRequest& request)
{
    m_mode = request.mode;
    m_kind = request.kind;
    m_result = 1;
    m_saved = false;
    m_patternChanged = false;
    if (!IsDataSetActive(m_items))
        return false;
    // Mode 2 inserts a new row; other modes need an existing current row and return false on an
    // empty dataset.
    if (m_mode == 2)
        insertNew(request);
    else if (m_items->isEmpty())
        return false;
    readRow();
    return true;
}

void AppointmentEntryState::insertNew(const AppointmentEditorRequest& request)
{
    m_items->append();
    DateTime start = request.start;
    DateTime finish = request.finish;
    // Kinds 2 and 4 are the all-day kinds.
    if (m_kind == 2 || m_kind == 4) {
        field(m_items, "IsAllDayEvent").setValue(true);
        if (start.hasDatePart()) {
            start = start.datePart();
            // A selection of whole days keeps its days; anything shorter is its one day.
            const DateTime lastDay = finish.hasTimePart() ? finish.datePart().addDays(1) : finish.datePart();
            // Example: start on the 10th at 14:00 and finish on the 10th at 15:00 becomes the 10th
            // to the 11th; a finish on the 12th with no time keeps the 12th.
            finish = std::max(start.addDays(1), lastDay);
        }
    } else {
        // Timed kinds get BusyStatus 2, the "Busy" entry of BusyStatusTexts.
        field(m_items, "BusyStatus").setValue(2);
    }
    if (start.hasDatePart())
        field(m_items, "StartDate").setDateTime(start);
    if (finish.hasDatePart())
        field(m_items, "DueDate").setDateTime(finish);
    field(m_items, "Subject").setValue(request.subject);
    field(m_items, "Body").setValue(request.body);
    field(m_items, "DescriptionRich").setValue(request.body);
    // A userId of 0 leaves UserID as the append set it.
    if (request.userId != 0)
        field(m_items, "UserID").setValue(request.userId);
    // The new item is in the database from the moment the editor opens.
    PostEdition(m_items);
}

void AppointmentEntryState::locateDetails()
{
    LocateITaskSubTables(QStringLiteral("ITaskID"), m_taskId, m_items, m_dm.qryReminders(), m_dm.qryRecurrences());
}

void AppointmentEntryState::readRow()
{
    // The id and recurrence state are read first, so locateDetails can position the reminder and
    // recurrence rows before the values are taken.
    m_taskId = integerField(*m_items, QStringLiteral("ITaskID"));
    m_recurrenceState = int(integerField(*m_items, QStringLiteral("RecurrenceState")));
    locateDetails();
    beginEditing(*m_items);

    AppointmentEntryValues values;
    values.subject = text(m_items, "Subject");
    values.location = text(m_items, "PlaceName");
    values.importance = int(integerField(*m_items, QStringLiteral("Importance"), 1));
    values.allDay = booleanField(*m_items, QStringLiteral("IsAllDayEvent"));

    const DateTime todayStart = today();
    const DateTime stored = dateTimeField(*m_items, QStringLiteral("StartDate"));
    // A missing start or due date falls back to the start of today, and the end is never earlier
    // than the start.
    const DateTime start = stored.hasDatePart() ? stored : todayStart;
    const DateTime storedEnd = dateTimeField(*m_items, QStringLiteral("DueDate"));
    DateTime end = std::max(storedEnd.hasDatePart() ? storedEnd : todayStart, start);
    // Example: an all-day item starting and ending on the 10th is shown as the 10th to the 11th at
    // midnight.
    if (values.allDay && end.datePart() == start.datePart())
        end = start.datePart().addDays(1);
    values.times.startDate = start.date();
    values.times.startTime = start.time();
    values.times.endDate = end.date();
    values.times.endTime = end.time();
    values.times.rememberSpans();

    AppointmentCompletion& completion = values.completion;
    completion.status = int(integerField(*m_items, QStringLiteral("Status")));
    completion.percent = int(integerField(*m_items, QStringLiteral("PercentComplete")));
    const DateTime completed = dateTimeField(*m_items, QStringLiteral("DateCompleted"));
    // The box counts as checked only when the field is not null and has a date part.
    completion.completedChecked = !field(m_items, "DateCompleted").isNull() && completed.hasDatePart();
    completion.completed = completion.completedChecked ? completed.date() : QDate();

    values.hasReminder = booleanField(*m_items, QStringLiteral("HasReminder"));
    // The default text stays unless the reminder row is found; an empty minutes field reads as 15.
    values.remindBefore = QString::fromLatin1(kDefaultRemindBeforeText);
    DataSet* reminders = m_dm.qryReminders();
    const qint64 reminderId = integerField(*m_items, QStringLiteral("ReminderID"));
    if (reminderId > 0 && IsDataSetActive(reminders) && moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId))
        values.remindBefore =
            RemindBeforeText(int(integerField(*reminders, QStringLiteral("ReminderMinutesBeforeStart"), 15)));

    values.busyStatus = int(integerField(*m_items, QStringLiteral("BusyStatus"), 2));
    // -1 when the stored colour matches no label.
    values.labelIndex = LabelIndexOfColor(EventLabels(m_dm), integerField(*m_items, QStringLiteral("Label")));
    values.resource = GetUserFullName(m_dm.qryUsers(), int(integerField(*m_items, QStringLiteral("UserID"))));
    values.contacts = text(m_items, "ContactNames");
    values.categories = text(m_items, "Categories");
    values.isPrivate = booleanField(*m_items, QStringLiteral("IsPrivate"));
    values.bodyRich = text(m_items, "DescriptionRich");
    values.bodyPlain = text(m_items, "Body");
    // The rich body falls back to the plain text.
    if (values.bodyRich.isEmpty())
        values.bodyRich = values.bodyPlain;
    // Snapshot used by IsChanged, by writeRow's reminder check and by reminderReloaded.
    m_loaded = values;
    log(QStringLiteral("Load: ITaskID ") + QString::number(m_taskId));
}

QString AppointmentEntryState::caption() const
{
    // Mode 1 is an edit; any other mode picks a kind by m_kind 1 to 4, and an out-of-range kind
    // reads "New Appointment Entry".
    if (m_mode == 1)
        return QStringLiteral("Edit ") + (m_loaded.allDay ? QStringLiteral("Event") : QStringLiteral("Appointment"))
            + QStringLiteral(" Entry");
    static const QStringList kinds{QStringLiteral("Appointment"), QStringLiteral("All Day Event"),
                                   QStringLiteral("Recurring Appointment"), QStringLiteral("Recurring Event")};
    return QStringLiteral("New ") + kinds.value(m_kind - 1, kinds.first()) + QStringLiteral(" Entry");
}

QString AppointmentEntryState::seriesDescription() const
{
    return GetReminderInfo(m_items, m_dm.qryRecurrences(), m_dm.qryReminders());
}

QString AppointmentEntryState::Validate(const AppointmentEntryValues& values)
{
    const AppointmentTimes& t = values.times;
    // All four parts are required even for all-day items; the text of the first problem found is
    // returned, or an empty string when there is none.
    if (!t.startTime.isValid() || !t.endTime.isValid() || !t.startDate.isValid() || !t.endDate.isValid())
        return QStringLiteral("You must enter a valid date time.");
    // The full date-times are compared, so the same day with an earlier end time fails.
    if (QDateTime(t.endDate, t.endTime) < QDateTime(t.startDate, t.startTime))
        return QStringLiteral("The end time cannot be less than the start time.");
    if (values.completion.percent < 0 || values.completion.percent > 100)
        return QStringLiteral("Percent complete must be a number between 0 and 100.");
    return {};
}

DateTime AppointmentEntryState::startOf(const AppointmentEntryValues& values) const
{
    const DateTime day = DateTime::fromDate(values.times.startDate);
    // For all-day items the time is ignored and both ends fall at midnight.
    return values.allDay ? day : day + DateTime::fromTime(values.times.startTime);
}

DateTime AppointmentEntryState::endOf(const AppointmentEntryValues& values) const
{
    const DateTime day = DateTime::fromDate(values.times.endDate);
    return values.allDay ? day : day + DateTime::fromTime(values.times.endTime);
}

// On failure the result stays as it was and the warning or log explains why; on success the row is
// re-read so m_loaded matches what was stored.
bool AppointmentEntryState::Save(const AppointmentEntryValues& values)
{
    const QString problem = Validate(values);
    if (!problem.isEmpty()) {
        warn(problem);
        return false;
    }
    try {
        if (!writeRow(values))
            return false;
    } catch (const std::exception& error) {
        log(QStringLiteral("ActionSaveAndExitExecute: ==== E X C E P T I O N====") + Exception::messageOf(error));
        return false;
    }
    m_result = 0;
    m_saved = true;
    readRow();
    return true;
}

bool AppointmentEntryState::writeRow(const AppointmentEntryValues& values)
{
    // Read before moving to the row, from the row that is current now, so a moved start can be
    // detected for the reminder.
    const DateTime startBefore = dateTimeField(*m_items, QStringLiteral("StartDate"));
    // If the item's own row cannot be found, nothing is written and Save returns false.
    if (!moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    beginEditing(*m_items);
    field(m_items, "Subject").setValue(values.subject.left(255));
    field(m_items, "DescriptionRich").setValue(values.bodyRich);
    field(m_items, "Body").setValue(values.bodyPlain);
    field(m_items, "PlaceName").setValue(values.location);
    const QStringList places = locationNames();
    // The place is found or added by trimmed name; a result of 0 leaves PlaceID unchanged.
    const int placeId = FindOrAddLookupRecord(m_dm.qryPlaces(), QStringLiteral("PlaceID"), QStringLiteral("Name"), 0,
                                              QStringLiteral("0"), values.location.trimmed(), &places);
    beginEditing(*m_items);
    if (placeId != 0)
        field(m_items, "PlaceID").setValue(placeId);
    // A blank resource leaves UserID as it is.
    if (!values.resource.trimmed().isEmpty()) {
        const QStringList users = resourceNames();
        const int userId = FindOrAddLookupRecord(m_dm.qryUsers(), QStringLiteral("UserID"), QStringLiteral("FullName"),
                                                 0, QStringLiteral("0"), values.resource.trimmed(), &users);
        beginEditing(*m_items);
        if (userId != 0)
            field(m_items, "UserID").setValue(userId);
    }
    field(m_items, "Importance").setValue(values.importance);
    field(m_items, "IsAllDayEvent").setValue(values.allDay);

    const DateTime start = startOf(values);
    const DateTime end = endOf(values);
    // A series master keeps its stored dates. Example of Duration: 09:00 to 10:30 stores 90.
    if (!isSeriesMaster()) {
        field(m_items, "StartDate").setDateTime(start);
        field(m_items, "DueDate").setDateTime(end);
        setFieldIfPresent(*m_items, QStringLiteral("Duration"), qint64((end.msecs() - start.msecs()) / 60000));
    }

    const AppointmentCompletion& completion = values.completion;
    // The date is stored only when the box is checked and the date is valid; otherwise the field
    // is cleared.
    if (completion.completedChecked && completion.completed.isValid())
        field(m_items, "DateCompleted").setDateTime(DateTime::fromDate(completion.completed));
    else
        field(m_items, "DateCompleted").setNull();
    field(m_items, "Status").setValue(completion.status);
    field(m_items, "HasReminder").setValue(values.hasReminder);
    field(m_items, "PercentComplete").setValue(completion.percent);
    field(m_items, "BusyStatus").setValue(values.busyStatus);

    // Waiting and Deferred go through no completion helper.
    switch (completion.status) {
    case kNotStarted: ResetTaskComplete(m_items, false); break;
    case kInProgress: SetTaskInProgress(m_items, completion.percent, false); break;
    case kCompleted:
        SetTaskComplete(m_items, false,
                        completion.completed.isValid() ? DateTime::fromDate(completion.completed) : today());
        break;
    default: break;
    }
    beginEditing(*m_items);

    const QList<EventLabel> labels = EventLabels(m_dm);
    // An index outside the label list stores kNoLabelColor.
    field(m_items, "Label").setValue(values.labelIndex >= 0 && values.labelIndex < labels.size()
                                         ? ColorRefOf(labels.at(values.labelIndex).color)
                                         : kNoLabelColor);
    field(m_items, "ContactNames").setValue(values.contacts);
    field(m_items, "Categories").setValue(values.categories);
    field(m_items, "IsPrivate").setValue(values.isPrivate);
    // The reminder row first, so that the post stores its description.
    const bool reminderChanged = values.hasReminder != m_loaded.hasReminder
        || values.remindBefore != m_loaded.remindBefore || start != startBefore;
    if (reminderChanged)
        writeReminder(values);
    beginEditing(*m_items);
    // A failed post returns false; the to-do dataset is posted too when it was left in edit.
    if (!PostEdition(m_items))
        return false;
    if (DataSet* toDos = m_dm.qryToDoListAppointments(); toDos && toDos->isEditing() && !PostEdition(toDos))
        return false;
    return true;
}

void AppointmentEntryState::writeReminder(const AppointmentEntryValues& values)
{
    // When linkReminderRow returns false, no timing is done.
    if (!linkReminderRow(values.hasReminder, values.completion.isCompleted()))
        return;
    DataSet* reminders = m_dm.qryReminders();
    // A negative parse result is clamped to 0 minutes.
    const int minutes = std::max(0, RemindBeforeMinutes(values.remindBefore));
    // The start is read back from the row, so the value just written is used.
    const DateTime start = dateTimeField(*m_items, QStringLiteral("StartDate"));
    TimeAppointmentReminder(m_items, m_dm.qryRecurrences(), reminders, start, minutes, true);
    reminders->checkBrowseMode();
}

bool AppointmentEntryState::IsChanged(const AppointmentEntryValues& values) const
{
    const AppointmentEntryValues& row = m_loaded;
    const AppointmentTimes& a = values.times;
    const AppointmentTimes& b = row.times;
    const AppointmentCompletion& c = values.completion;
    const AppointmentCompletion& d = row.completion;
    // Reminder, resource, privacy and body are not compared; the completion date counts only while
    // checked.
    return values.subject != row.subject || values.location != row.location || values.importance != row.importance
        || a.startDate != b.startDate || a.endDate != b.endDate || a.startTime != b.startTime
        || a.endTime != b.endTime || values.allDay != row.allDay || c.completedChecked != d.completedChecked
        || (c.completedChecked && c.completed != d.completed) || c.status != d.status || c.percent != d.percent
        || values.busyStatus != row.busyStatus || values.labelIndex != row.labelIndex
        || values.contacts != row.contacts || values.categories != row.categories;
}

void AppointmentEntryState::deleteCurrent()
{
    // A changed occurrence is given the deleted occurrence state instead of being removed; every
    // other row goes through the base deletion.
    if (m_recurrenceState == kChangedOccurrence) {
        SetOccurrenceState(m_items, m_dm.qryExceptions(), kDeletedOccurrence);
        m_items->checkBrowseMode();
    } else {
        ItemEntryState::deleteCurrent();
    }
}

bool AppointmentEntryState::skipsCurrent() const
{
    return integerField(*m_items, QStringLiteral("RecurrenceState")) == kDeletedOccurrence;
}

void AppointmentEntryState::reminderReloaded()
{
    // The reminder is re-timed only when the loaded row had one.
    if (m_loaded.hasReminder)
        writeReminder(m_loaded);
}

bool AppointmentEntryState::MarkComplete(AppointmentEntryValues values)
{
    // Completes with today's date unless a checked date exists, drops the reminder, and saves like
    // any edit.
    values.completion.statusChosen(kCompleted, today().date());
    values.hasReminder = false;
    return Save(values);
}

bool AppointmentEntryState::Navigate(EntryStep step, const AppointmentEntryValues& values)
{
    // New items (mode 2) cannot navigate, and a failed save stops the step.
    return m_mode != 2 && Save(values) && stepTo(step);
}

bool AppointmentEntryState::RunRecurrence(const AppointmentEntryValues& values, QWidget* parent)
{
    // Needs a stored id and the item's own row to be found.
    if (m_taskId <= 0 || !moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId))
        return false;
    // The row leaves edit state before the dialog works on the dataset.
    m_items->checkBrowseMode();
    RecurrenceDialogRequest request;
    request.items = m_items;
    request.startDay = values.times.startDate;
    request.endDay = values.times.endDate;
    // Times go only to timed items. Example: 09:00 to 10:30 gives a duration of 90; otherwise the
    // request keeps its default of 30.
    if (values.times.startTime.isValid() && values.times.endTime.isValid() && !values.allDay) {
        request.startTime = values.times.startTime;
        request.endTime = values.times.endTime;
        request.durationMinutes =
            int(QDateTime(values.times.startDate, values.times.startTime)
                    .secsTo(QDateTime(values.times.endDate, values.times.endTime))
                / 60);
    }
    // New items keep the kind they were opened with; stored items count as 2 when all-day, else 1.
    request.kind = m_mode == 2 ? m_kind : (values.allDay ? 2 : 1);
    const RecurrenceDialogResult answer = RunRecurrenceDialog(m_dm, request, parent);
    // On cancel the row is found again and returned to edit state, and nothing is re-read.
    if (answer.result == 1) {
        moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId);
        beginEditing(*m_items);
        return false;
    }
    // Once set, the flag stays set for the rest of the editing session.
    m_patternChanged = m_patternChanged || answer.patternChanged;
    // The dialog may have left another row current (a new series master).
    if (integerField(*m_items, QStringLiteral("ITaskID")) != m_taskId)
        m_mode = 1;
    // Re-read after the dialog, then the reminder is re-timed to the current pattern.
    readRow();
    if (m_loaded.hasReminder)
        writeReminder(m_loaded);
    beginEditing(*m_items);
    return true;
}

} // namespace velmora
