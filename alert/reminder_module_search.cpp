// TDMReminder: the search for due reminders, the due rule and what the
// launcher bar is told of the next one.

#include "alert/queue_entry.h"
#include "alert/reminder_module.h"
#include "alert/reminder_module_log.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "datastore/recurrence_engine.h"
#include "foundation/clock.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora {

using namespace reminder_log;

namespace {

// Both halves of the due rule hang on this. A row whose time of day has passed, or lies at most
// three whole minutes ahead, is due; only a row further ahead can be named next. With now
// 10:00:00, a row at 10:03:59 is 239 seconds away, which truncates to 3 minutes, so it is due. A
// row at 10:04:00 is 4 minutes away, so it can become the next reminder.
constexpr int kDueMinutesAhead = 3;
// Added to the next reminder's ID in the message to the launcher bar. With no next reminder the ID
// is 0, so the bar receives exactly this offset.
constexpr qint64 kNextReminderDataOffset = 999999;
// Narrows the loaded reminders to today's rows not yet notified, for one search only; both returns
// of the search clear it again.
const QString kTodayFilter = QStringLiteral("(IsTodayReminder = True) and (HasNotified = False)");

// The end of today: what the bar is told when no reminder is coming.
DateTime endOfToday()
{
    // Today's start plus one day less a millisecond gives 23:59:59.999, so any reminder time later
    // today compares earlier and can replace it.
    return today().addMsecs(DateTime::kMsecsPerDay - 1);
}

} // namespace

// Judges the current row of m_qryReminders. States 0, 2 and 4 pass and 3 never does. Any other
// value passes unless m_exceptions holds an entry for the row's task dated today. A query without
// the RecurrenceState column lets every row pass.
bool TDMReminder::IsRecurrenceValidToday()
{
    const Field* state = m_qryReminders->findField(QStringLiteral("RecurrenceState"));
    if (!state)
        return true;
    switch (state->asInteger()) {
    case 0:
    case 2:
    case 4: return true;
    case 3: return false;
    default: break;
    }
    // A master does not remind on a day one of its occurrences was deleted
    // or changed: the changed occurrence reminds for itself.
    const qint64 taskID = integerField(*m_qryReminders, QStringLiteral("ITaskID"));
    const qint64 day = today().dayNumber();
    return std::none_of(m_exceptions.begin(), m_exceptions.end(), [&](const ExceptionEntry& entry) {
        return entry.ParentID == taskID && entry.OriginalDate.dayNumber() == day;
    });
}

// Needs m_qryReminders on the reminder row and m_qryTasks on its task, and gives a null DateTime
// when either is not open. An ordinary item gives ReminderTime plus the lead: 9:45 with 15 minutes
// gives 10:00. A series master is checked on the day that today's start plus the lead falls on, so
// a 1500-minute lead checks tomorrow. On an occurrence day it gets the pattern's start time on
// that day; otherwise it falls back to the sum.
DateTime TDMReminder::GetOccurrenceStartTime()
{
    if (!IsDataSetActive(m_qryTasks) || !IsDataSetActive(m_qryReminders))
        return DateTime();
    const qint64 lead = integerField(*m_qryReminders, QStringLiteral("ReminderMinutesBeforeStart"));
    if (IsSeriesMaster(*m_qryTasks)) {
        const DateTime announced = today().addMinutes(lead);
        const RecurrencePattern* pattern =
            loadedPattern(integerField(*m_qryTasks, QStringLiteral("IRecurrencePatternID")));
        // The engine's answer, as IsOccurrenceDate gives it, from the loaded patterns.
        if (pattern && IsOccurrenceOn(*pattern, announced, m_firstDayOfWeek))
            return announced.datePart() + pattern->startTime;
    }
    return dateTimeField(*m_qryReminders, QStringLiteral("ReminderTime")).addMinutes(lead);
}

// The nothing-coming state. It is set before the walk so that the first later reminder wins the
// comparison, and set again after a walk that found none.
void TDMReminder::ResetNextReminder()
{
    m_next.dtNextNotifyTime = endOfToday();
    m_next.iNextReminderID = 0;
    m_next.strSubject.clear();
}

void TDMReminder::NotifyTopBarOfNextReminder()
{
    // The time goes out unpadded: 09:05:00 is sent as 9:5:0, then a space and the subject.
    const DateTime at = m_next.dtNextNotifyTime;
    const QString text = QString::asprintf("%d:%d:%d", at.hour(), at.minute(), at.second()) + QStringLiteral(" ")
        + m_next.strSubject;
    SendStringMessageToWindow(TopBarTitle(), text, m_next.iNextReminderID + kNextReminderDataOffset);
}

// Returns true only when at least one new row went into the queue. The queued IDs are read before
// the walk and the new rows are appended in one call after it. The queue is reopened before the
// bar is told and the reminder list is processed.
bool TDMReminder::SearchNextReminder()
{
    m_notificationNum = 0;
    ResetNextReminder();
    DataSet& reminders = *m_qryReminders;
    reminders.setFilter(kTodayFilter);
    reminders.setFiltered(true);
    // With no candidate today the filter is dropped and the bar is not told; m_next is already
    // reset.
    if (reminders.isEmpty()) {
        reminders.setFiltered(false);
        reminders.setFilter(QString());
        return false;
    }

    // What is in the queue already, read once: the queue grows only here.
    QSet<qint64> queued;
    if (IsDataSetActive(m_qryTempNotification)) {
        // A clone is walked, so the queue query's own current row stays where it was.
        auto walker = m_qryTempNotification->clone();
        for (walker->first(); !walker->eof(); walker->next())
            queued.insert(integerField(*walker, QStringLiteral("ReminderID")));
    }
    // Holds the ID last queued in this walk. It starts at the largest value so the first row is
    // not taken for a repeat.
    qint64 last = std::numeric_limits<qint64>::max();
    bool found = false;
    std::vector<QueueEntry> entries;
    const DateTime day = today();
    // Only the time of day takes part in the due rule, since the filter already keeps the rows to
    // today's.
    const DateTime timeOfDay = now().timePart();
    // A trace line costs a look for the viewer; thousands of rows are
    // traced only when one is there.
    m_rowTracing = IsDebugServerPresent();
    for (reminders.first(); !reminders.eof(); reminders.next()) {
        const qint64 reminderID = integerField(reminders, QStringLiteral("ReminderID"));
        const DateTime newTime = dateTimeField(reminders, QStringLiteral("ReminderNewTime"));
        if (m_rowTracing)
            trace(QStringLiteral("SearchNextReminder(), Time, ReminderID, iReminderIDSelected, HasNotified:")
              + newTime.toIsoText() + QStringLiteral(", ") + QString::number(reminderID) + QStringLiteral(", ")
              + QString::number(last) + QStringLiteral(", ")
              + boolText(booleanField(reminders, QStringLiteral("HasNotified"))));
        // A row repeating the ID just queued is logged and skipped before any other test.
        if (reminderID == last) {
            trace(QStringLiteral("SearchNextReminder(): Attention: ==========================ERROR!!!"
                                 "========================== ReminderID is duplicated!"));
            continue;
        }
        if (!IsRecurrenceValidToday())
            continue;

        const DateTime reminderTimeOfDay = newTime.timePart();
        // Absolute distance in whole minutes, truncated: 3 minutes 59 seconds either way counts as
        // 3.
        const qint64 minutesApart =
            std::llabs(timeOfDay.msecs() - reminderTimeOfDay.msecs()) / DateTime::kMsecsPerMinute;
        // Picks the next reminder: more than three minutes ahead, later today and earlier than the
        // best so far. With now 10:00, rows at 10:10 and then 10:20 leave 10:10 as next. Such a
        // row never passes the due test below.
        if (minutesApart > kDueMinutesAhead && reminderTimeOfDay > timeOfDay && newTime < m_next.dtNextNotifyTime) {
            m_next.dtNextNotifyTime = day + reminderTimeOfDay;
            m_next.iNextReminderID = reminderID;
            m_next.strSubject = textField(reminders, QStringLiteral("TaskName"));
            found = true;
            if (m_rowTracing)
                trace(QStringLiteral("SearchNextReminder(), Next: ") + m_next.dtNextNotifyTime.toIsoText()
                  + QStringLiteral(", ") + QString::number(reminderID));
        }
        // Due from three whole minutes before its time on.
        if (!(timeOfDay >= reminderTimeOfDay || minutesApart <= kDueMinutesAhead))
            continue;
        // Moves m_qryTasks to the reminder's task, which the queue entry reads. A reminder whose
        // task is not found stays unqueued for the next search.
        if (!locateTask(reminderID)) {
            trace(QStringLiteral("Attention: SearchNextReminder Locates ReminderID: ") + QString::number(reminderID)
                  + QStringLiteral(" Failed!"));
            continue;
        }
        const bool inList = queued.contains(reminderID);
        if (m_rowTracing)
            trace(QStringLiteral("HasReminderInList: Result: ") + boolText(inList));
        if (inList)
            continue;

        try {
            entries.push_back(queueEntryOfCurrentRows());
        } catch (const std::exception& error) {
            // The reminder stays a candidate and the next search tries it again.
            LogException(kChannel, QStringLiteral("SearchNextReminder"), error);
            continue;
        }
        // Recorded at once, so a later row with this ID in the same walk is not queued twice.
        queued.insert(reminderID);
        last = reminderID;
        // The list is fed during the walk but processed only after a successful append; a failed
        // append empties it.
        addReminderToList(entries.back().StartTime);
    }
    reminders.setFiltered(false);
    reminders.setFilter(QString());
    // Restored after the walk, so the flag only limits tracing inside a walk.
    m_rowTracing = true;
    bool result = false;
    try {
        // One append for the whole walk, made even with no entries. The count and the result are
        // set only when it succeeds.
        AppendQueueEntries(*m_connection, entries);
        m_notificationNum = int(entries.size());
        result = !entries.empty();
    } catch (const std::exception& error) {
        // Nothing was queued: every reminder stays a candidate and the next
        // search tries again.
        LogException(kChannel, QStringLiteral("SearchNextReminder"), error);
        m_reminderList.clear();
    }
    // Reopened so the queue query shows the new rows, keeping its focused reminder where that
    // still exists.
    if (result)
        reopenQueue();

    if (found) {
        NotifyTopBarOfNextReminder();
        trace(QStringLiteral("TDMReminder.SearchNextReminder: aRecNextReminder.dtNextNotifyTime, "
                             "aRecNextReminder.iNextReminderID:  ")
              + m_next.dtNextNotifyTime.toIsoText() + QStringLiteral(", ") + QString::number(m_next.iNextReminderID));
    } else {
        ResetNextReminder();
    }
    if (result)
        ProcessReminderList();
    trace(QStringLiteral("TDMReminder.SearchNextReminder: g_iNotificationNum: ") + QString::number(m_notificationNum));
    return result;
}

// The queue row of the current reminder row and its located task.
QueueEntry TDMReminder::queueEntryOfCurrentRows()
{
    // Reads the current rows of both queries, so m_qryReminders must stand on the reminder and
    // m_qryTasks on its located task. UserName and Subject are trimmed, and RichDescription stays
    // unset when the task query lacks DescriptionRich.
    const DataSet& reminders = *m_qryReminders;
    const DataSet& task = *m_qryTasks;
    QueueEntry entry;
    entry.StartTime = GetOccurrenceStartTime();
    entry.ReminderID = integerField(reminders, QStringLiteral("ReminderID"));
    entry.UserID = integerField(task, QStringLiteral("UserID"));
    entry.UserName = textField(reminders, QStringLiteral("UserName")).trimmed();
    entry.SnoozeTime = reminders.fieldByName(QStringLiteral("SnoozeTime")).value();
    entry.TaskID = integerField(task, QStringLiteral("ITaskID"));
    entry.Description = textField(task, QStringLiteral("Body"));
    if (const Field* rich = task.findField(QStringLiteral("DescriptionRich")))
        entry.RichDescription = rich->value();
    entry.Subject = textField(task, QStringLiteral("Subject")).trimmed();
    entry.PlaceName = textField(task, QStringLiteral("PlaceName"));
    return entry;
}

} // namespace velmora
