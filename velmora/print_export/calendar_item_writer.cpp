/*
 * Writes CalendarItems into the data module's datasets. write fills an appointment or task row, or
 * a note through writeNote, then its pattern through writePattern, its reminder, and one
 * deleted-occurrence row for each EXDATE. writeChangedOccurrence makes a changed-occurrence row of
 * a series and overwrites its fields. On an update, removeOccurrenceRows first clears the old
 * deleted and changed rows, so the file's lists replace them. A failed post throws, and the
 * caller's transaction rolls everything back. The datasets are shared with the data module, so
 * each step returns them to browse mode before the next touches them.
 */
#include "velmora/print_export/calendar_item_writer.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/field.h"
#include "datastore/link_segments.h"
#include "datastore/occurrence_rows.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_timing.h"
#include "platform/exception.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// These RecurrenceState values mark occurrence rows; removeOccurrenceRows deletes exactly these
// two.
constexpr int kDeletedState = 3;
constexpr int kChangedState = 4;

void set(DataSet* data, const char* field, const QVariant& value)
{
    data->fieldByName(QLatin1String(field)).setValue(value);
}

// An absent value stores NULL, not a zero date.
void setDate(DataSet* data, const char* field, const std::optional<DateTime>& value)
{
    if (value)
        data->fieldByName(QLatin1String(field)).setDateTime(*value);
    else
        data->fieldByName(QLatin1String(field)).setNull();
}

void post(DataSet* data, const CalendarItem& item)
{
    // Throwing, rather than returning false, makes the import roll the whole transaction back.
    if (!PostEdition(data))
        throw Exception(QStringLiteral("%1 could not be written").arg(DescribeCalendarItem(item)));
}

} // namespace

// Dereferences the connection, which ImportCalendarFile checks for null before it builds the
// writer.
CalendarItemWriter::CalendarItemWriter(TDMVelmora& dm) : m_dm(dm), m_db(*dm.ADOConnectionVelmora()) {}

qint64 CalendarItemWriter::write(const CalendarItem& item, qint64 existing)
{
    if (item.kind == CalendarItemKind::Journal)
        return writeNote(item, existing);
    DataSet* items = itemsOf(item.kind);
    DataSet* patterns = m_dm.qryRecurrences();
    DataSet* reminders = m_dm.qryReminders();
    items->checkBrowseMode();
    patterns->checkBrowseMode();
    reminders->checkBrowseMode();
    // The old occurrence rows go first, and items is reopened so that locate sees the current
    // rows.
    if (existing != 0) {
        removeOccurrenceRows(existing);
        m_dm.OpenQuery(items);
        if (!items->locate(QStringLiteral("ITaskID"), existing))
            throw Exception(QStringLiteral("%1 vanished while it was updated").arg(DescribeCalendarItem(item)));
        // When the stored row has a reminder but the file item has no alarm, SetReminderLink is
        // called with false.
        if (items->fieldByName(QStringLiteral("HasReminder")).asBoolean()
            && !item.alarmMinutes && !item.alarmAt)
            m_dm.SetReminderLink(items, reminders, false);
        items->checkBrowseMode();
        items->edit();
    } else {
        items->append();
    }
    const bool isTask = item.kind == CalendarItemKind::Todo;
    set(items, "IsTask", isTask);
    set(items, "Subject", item.subject.left(255));
    set(items, "Body", item.body);
    set(items, "Categories", item.categories);
    set(items, "PlaceName", item.location.isEmpty() ? QVariant() : QVariant(item.location.left(255)));
    set(items, "Importance", item.importance);
    set(items, "IsPrivate", item.isPrivate);
    set(items, "IsAllDayEvent", item.allDay);
    setDate(items, "StartDate", item.start);
    setDate(items, "DueDate", item.finish);
    // Minutes between start and end: 09:00 to 10:30 gives 90, and 0 when either end is missing.
    const qint64 minutes = item.start && item.finish
        ? (item.finish->msecs() - item.start->msecs()) / DateTime::kMsecsPerMinute
        : 0;
    set(items, "Duration", minutes);
    if (isTask) {
        set(items, "PercentComplete", item.percent);
        set(items, "Status", item.status);
        set(items, "IsComplete", item.status == 2);
        setDate(items, "DateCompleted", item.completed);
    } else {
        set(items, "BusyStatus", item.free ? 0 : 2);
    }
    // The UID and SEQUENCE segments go into the existing LinkInfo text, which
    // FindStoredCalendarItem searches on the next import.
    QString linkInfo = items->fieldByName(QStringLiteral("LinkInfo")).asString();
    linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeUidTag), item.uid);
    linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeSequenceTag), QString::number(item.sequence));
    set(items, "LinkInfo", linkInfo);
    // Must run before items is posted, because it sets IRecurrencePatternID, IsRecurring and
    // RecurrenceState on the row being edited.
    writePattern(items, patterns, item);

    const bool remind = item.alarmMinutes || item.alarmAt;
    std::optional<DateTime> remindAt;
    // A to-do uses its alarm moment. An event turns its minutes into a moment from its start.
    if (item.alarmAt)
        remindAt = *item.alarmAt;
    else if (item.alarmMinutes && item.start)
        remindAt = AppointmentReminderMoment(*item.start, *item.alarmMinutes);
    if (remind && remindAt) {
        const qint64 reminderId = items->fieldByName(QStringLiteral("ReminderID")).asInteger();
        // An existing reminder row is edited in place, and a new one is linked only when none can
        // be found.
        if (!items->fieldByName(QStringLiteral("HasReminder")).asBoolean() || reminderId == 0
            || !reminders->locate(QStringLiteral("ReminderID"), reminderId))
            m_dm.SetReminderLink(items, reminders, true);
        else
            reminders->edit();
        // To-dos keep 0 minutes, since their reminder is a moment.
        reminders->fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).setValue(item.alarmMinutes.value_or(0));
        reminders->fieldByName(QStringLiteral("ReminderTime")).setDateTime(*remindAt);
        reminders->fieldByName(QStringLiteral("ReminderNewTime")).setDateTime(*remindAt);
        post(reminders, item);
        reminders->checkBrowseMode();
    }
    // Posted after the reminder, so any link fields set by SetReminderLink are saved with the row.
    post(items, item);
    const qint64 id = items->fieldByName(QStringLiteral("ITaskID")).asInteger();
    // The reminder is timed only after the row and its pattern are posted.
    if (remind && remindAt) {
        if (isTask)
            TimeTaskReminder(items, patterns, reminders, *remindAt);
        else
            TimeAppointmentReminder(items, patterns, reminders, *item.start, *item.alarmMinutes, true);
    }
    items->checkBrowseMode();
    reminders->checkBrowseMode();
    // Deleted occurrences come last, because occurrence locates the posted master by its id.
    for (const DateTime& original : item.deletedOccurrences)
        occurrence(id, original, kDeletedState, item);
    return id;
}

void CalendarItemWriter::writeChangedOccurrence(qint64 master, const CalendarItem& item)
{
    // Needs recurrenceId set; the import only passes components sorted into changedOccurrences.
    // Categories, importance, privacy and busy status are not set here.
    const qint64 id = occurrence(master, *item.recurrenceId, kChangedState, item);
    DataSet* items = itemsOf(item.kind);
    if (!items->locate(QStringLiteral("ITaskID"), id))
        throw Exception(QStringLiteral("%1 could not be written").arg(DescribeCalendarItem(item)));
    items->edit();
    set(items, "Subject", item.subject.left(255));
    set(items, "Body", item.body);
    set(items, "PlaceName", item.location.isEmpty() ? QVariant() : QVariant(item.location.left(255)));
    setDate(items, "StartDate", item.start);
    setDate(items, "DueDate", item.finish);
    // Without both ends, the occurrence keeps the duration it already had.
    if (item.start && item.finish)
        set(items, "Duration", qint64((item.finish->msecs() - item.start->msecs()) / DateTime::kMsecsPerMinute));
    set(items, "IsAllDayEvent", item.allDay);
    const bool isTask = item.kind == CalendarItemKind::Todo;
    if (isTask) {
        set(items, "PercentComplete", item.percent);
        set(items, "Status", item.status);
        set(items, "IsComplete", item.status == 2);
        setDate(items, "DateCompleted", item.completed);
    }
    post(items, item);
    // A task's occurrence keeps the reminder copied from its series.
    if (!isTask && items->fieldByName(QStringLiteral("HasReminder")).asBoolean()) {
        DataSet* reminders = m_dm.qryReminders();
        const qint64 minutes = item.alarmMinutes.value_or(
            reminders->locate(QStringLiteral("ReminderID"), items->fieldByName(QStringLiteral("ReminderID")).value())
                ? reminders->fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).asInteger()
                : 0);
        TimeAppointmentReminder(items, m_dm.qryRecurrences(), reminders, *item.start, minutes, false);
    }
    items->checkBrowseMode();
}

bool CalendarItemWriter::isSeries(qint64 id)
{
    // A missing row gives a null value, which reads as 0 and so not a series.
    return m_db.scalar(QStringLiteral("SELECT RecurrenceState FROM ITask WHERE ITaskID = ?1"), {id}).toInt() == 1;
}

DataSet* CalendarItemWriter::itemsOf(CalendarItemKind kind) const
{
    // Everything but a to-do lands in the appointments query; journal entries never reach here.
    return kind == CalendarItemKind::Todo ? m_dm.qryTasks() : m_dm.qryAppointments();
}

// The deleted and changed occurrences of a series go before it is
// written again: the file says afresh which there are.
void CalendarItemWriter::removeOccurrenceRows(qint64 master)
{
    const QVariantList key{master};
    // Reminders go first, because their IDs are found through the ITask rows deleted next.
    m_db.execute(QStringLiteral("DELETE FROM Reminders WHERE ReminderID IN (SELECT ReminderID FROM ITask "
                                "WHERE ParentID = ?1 AND RecurrenceState IN (3, 4))"),
                 key);
    m_db.execute(QStringLiteral("DELETE FROM ITask WHERE ParentID = ?1 AND RecurrenceState IN (3, 4)"), key);
    m_db.execute(QStringLiteral("DELETE FROM Exceptions WHERE ParentID = ?1"), key);
    // Both queries are reopened so they no longer hold the deleted rows.
    m_dm.OpenQuery(m_dm.qryExceptions());
    m_dm.OpenQuery(m_dm.qryReminders());
}

void CalendarItemWriter::writePattern(DataSet* items, DataSet* patterns, const CalendarItem& item)
{
    const qint64 patternId = items->fieldByName(QStringLiteral("IRecurrencePatternID")).asInteger();
    // A row is reused only when the item points at one and it can be found.
    const bool hasRow = patternId != 0 && patterns->locate(QStringLiteral("IRecurrencePatternID"), patternId);
    if (!item.pattern) {
        if (hasRow) {
            // With no rule, the old pattern row is removed and the item is made a plain item
            // (state 0).
            patterns->deleteRecord();
        }
        items->fieldByName(QStringLiteral("IRecurrencePatternID")).setNull();
        set(items, "IsRecurring", false);
        set(items, "RecurrenceState", 0);
        return;
    }
    const RecurrencePattern& pattern = *item.pattern;
    if (hasRow)
        patterns->edit();
    else
        patterns->append();
    set(patterns, "RecurrenceType", pattern.recurrenceType);
    set(patterns, "Interval", pattern.interval);
    set(patterns, "DayOfWeekMask", pattern.dayOfWeekMask);
    set(patterns, "DayOfMonth", pattern.dayOfMonth);
    set(patterns, "Instance", pattern.instance);
    set(patterns, "MonthOfYear", pattern.monthOfYear);
    patterns->fieldByName(QStringLiteral("PatternStartDate")).setDateTime(pattern.patternStartDate);
    if (pattern.noEndDate)
        patterns->fieldByName(QStringLiteral("PatternEndDate")).setNull();
    else
        patterns->fieldByName(QStringLiteral("PatternEndDate")).setDateTime(pattern.patternEndDate);
    set(patterns, "NoEndDate", pattern.noEndDate);
    set(patterns, "EndType", pattern.endType);
    set(patterns, "Occurrences", pattern.occurrences);
    patterns->fieldByName(QStringLiteral("StartTime")).setDateTime(pattern.startTime);
    patterns->fieldByName(QStringLiteral("EndTime")).setDateTime(pattern.endTime);
    set(patterns, "Duration", pattern.duration);
    set(patterns, "Regenerate", false);
    post(patterns, item);
    // The pattern's id is copied onto the item only after the post.
    patterns->checkBrowseMode();
    set(items, "IRecurrencePatternID", patterns->fieldByName(QStringLiteral("IRecurrencePatternID")).value());
    set(items, "IsRecurring", true);
    set(items, "RecurrenceState", 1);
}

// The occurrence row of the series for the original start, as the
// calendar makes it when one occurrence is deleted or moved.
qint64 CalendarItemWriter::occurrence(qint64 master, DateTime original, int state, const CalendarItem& item)
{
    DataSet* items = itemsOf(item.kind);
    DataSet* patterns = m_dm.qryRecurrences();
    // Positions items on the master and patterns on its pattern row, and throws when either is
    // missing.
    if (!items->locate(QStringLiteral("ITaskID"), master)
        || !patterns->locate(QStringLiteral("IRecurrencePatternID"),
                             items->fieldByName(QStringLiteral("IRecurrencePatternID")).value()))
        throw Exception(QStringLiteral("%1 could not be written: its series is missing").arg(DescribeCalendarItem(item)));
    const qint64 id = CreateOccurrence(items, m_dm.qryExceptions(), patterns, m_dm.qryReminders(), original, state);
    // An id of 0 is taken as a failure of CreateOccurrence.
    if (id == 0)
        throw Exception(QStringLiteral("%1 could not be written").arg(DescribeCalendarItem(item)));
    items->checkBrowseMode();
    m_dm.qryExceptions()->checkBrowseMode();
    return id;
}

qint64 CalendarItemWriter::writeNote(const CalendarItem& item, qint64 existing)
{
    DataSet* notes = m_dm.qryNotes();
    notes->checkBrowseMode();
    // An id that can no longer be found is appended as a new note.
    if (existing != 0 && notes->locate(QStringLiteral("NoteID"), existing))
        notes->edit();
    else
        notes->append();
    set(notes, "Subject", item.subject.left(255));
    set(notes, "Body", item.body);
    set(notes, "Categories", item.categories);
    set(notes, "Importance", item.importance);
    QString linkInfo = notes->fieldByName(QStringLiteral("LinkInfo")).asString();
    // The same UID and SEQUENCE segments as events and to-dos, so FindStoredCalendarItem finds
    // notes the same way.
    linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeUidTag), item.uid);
    linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeSequenceTag), QString::number(item.sequence));
    set(notes, "LinkInfo", linkInfo);
    post(notes, item);
    const qint64 id = notes->fieldByName(QStringLiteral("NoteID")).asInteger();
    notes->checkBrowseMode();
    return id;
}

} // namespace velmora
