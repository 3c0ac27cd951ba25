/*
 * Carries out the reminder window's actions through the data module, always starting from the
 * current row of the qryTempNotification queue. Dismiss deletes that row through
 * DeleteNotification. Snooze rewrites the reminder row's time, may pull the module's next-reminder
 * record earlier and tell the bar, then deletes the queue row. Play and PlayAll position the
 * reminder and task rows for each entry, add RecReminders to the module's list and have
 * ProcessReminderList perform them. Each bool result is holdsRows on the queue after the step, so
 * the window closes once the queue is empty or closed.
 */
#include "alert/reminder_actions.h"

#include "alert/reminder_module.h"
#include "datastore/dataset.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/durations.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmReminder");

// Every Snooze failure is logged under the same fixed prefix, so only the step text tells which
// part failed; the exception's help context follows its message.
void logStepFailure(const QString& step, const std::exception& error)
{
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("SpbtnSnoozeClick: %1 ==== E X C E P T I O N====\r\n").arg(step)
                         + Exception::messageOf(error) + QStringLiteral("\r\n")
                         + QString::number(Exception::helpContextOf(error)));
}

// True only for a non-null, open query with at least one row; a closed or empty queue counts as
// nothing to act on.
bool holdsRows(const DataSet* query)
{
    return query && query->isActive() && !query->isEmpty();
}

// Puts qryReminders (and qryTasks, which the start time of an occurrence is
// read from) on the reminder of the focused queue entry.
bool locateReminder(TDMReminder& module, qint64 reminderID)
{
    // qryTasks is moved only when it is active, and its locate result is ignored, so a reminder
    // with no matching task row is still played.
    if (!module.qryReminders()->locate(QStringLiteral("ReminderID"), reminderID))
        return false;
    if (module.qryTasks() && module.qryTasks()->isActive())
        module.qryTasks()->locate(QStringLiteral("ReminderID"), reminderID);
    return true;
}

} // namespace

// Built once, on the first call. SnoozeIndexFor finds an entry only when MinutesToText returns
// exactly one of these texts.
const QStringList& SnoozeChoices()
{
    static const QStringList choices{
        QStringLiteral("5 minutes"), QStringLiteral("10 minutes"), QStringLiteral("15 minutes"),
        QStringLiteral("20 minutes"), QStringLiteral("25 minutes"), QStringLiteral("30 minutes"),
        QStringLiteral("45 minutes"), QStringLiteral("1 hour"),     QStringLiteral("2 hours"),
        QStringLiteral("3 hours"),    QStringLiteral("4 hours"),    QStringLiteral("5 hours"),
        QStringLiteral("6 hours"),    QStringLiteral("7 hours"),    QStringLiteral("8 hours"),
        QStringLiteral("9 hours"),    QStringLiteral("10 hours"),   QStringLiteral("0.5 day"),
        QStringLiteral("18 hours"),   QStringLiteral("1 day"),      QStringLiteral("2 days"),
        QStringLiteral("3 days"),     QStringLiteral("4 days"),     QStringLiteral("5 days"),
        QStringLiteral("1 week"),     QStringLiteral("2 weeks"),
    };
    return choices;
}

// The match is by exact string. A value whose text is not in the list gives -1 from indexOf and
// falls back to index 0, the first choice.
int ReminderActions::SnoozeIndexFor(int snoozeMinutes)
{
    const QString text = MinutesToText(snoozeMinutes);
    const int index = int(SnoozeChoices().indexOf(text));
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("TFrmReminder.DisplayData: strSnoozeTime, iIndex: %1, %2").arg(text).arg(index));
    return index < 0 ? 0 : index;
}

QString ReminderActions::DueText(DateTime startTime)
{
    // The weekday is always English, whatever the locale of the date.
    static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    // The table expects dayOfWeek values 1 for Monday to 7 for Sunday, hence the -1; for example,
    // 3 gives "Wednesday".
    return QString::fromLatin1(kDays[startTime.date().dayOfWeek() - 1]) + QStringLiteral(", ")
        + DateTimeText(startTime);
}

// holdsRows is asked again after the deletion, so true comes back only when no row is left to
// show.
bool ReminderActions::Dismiss()
{
    DataSet* queue = m_module.qryTempNotification();
    if (holdsRows(queue))
        m_module.DeleteNotification(queue, true);
    return !holdsRows(queue);
}

// The queue is emptied only when it holds rows, but the data sets are closed and
// WM_ReminderChanged is sent in every case. CloseAllDataSets also drops the module's connection,
// so the queries cannot be used after this.
void ReminderActions::DismissAll()
{
    if (holdsRows(m_module.qryTempNotification()))
        m_module.RemoveNofifications();
    m_module.CloseAllDataSets();
    SendMessageToWindow(CenterTitle(), WM_ReminderChanged, 0, 0);
}

void ReminderActions::CloseQueue()
{
    if (holdsRows(m_module.qryTempNotification()))
        m_module.RemoveNofifications();
}

// The ID and subject are read first because the queue row is deleted further down. An empty or
// closed queue returns true at once, since there is nothing to snooze.
bool ReminderActions::Snooze(int minutes)
{
    DataSet* queue = m_module.qryTempNotification();
    if (!holdsRows(queue))
        return true;
    const qint64 reminderID = queue->fieldByName(QStringLiteral("ReminderID")).asInteger();
    const QString subject = queue->fieldByName(QStringLiteral("Subject")).asString().trimmed();
    const DateTime current = now();
    const DateTime until = current.addMinutes(minutes);

    RecNextReminder& next = m_module.nextReminder();
    // This only ever moves the next-reminder record earlier. The new time must come before the
    // known next one and after now, so zero or negative minutes leave it alone. For example, at
    // 10:00 with the next reminder at 12:00, a 30-minute snooze makes 10:30 the next and the bar
    // is told; a 3-hour snooze leaves 12:00.
    if (until < next.dtNextNotifyTime && until > current) {
        next.dtNextNotifyTime = until;
        next.iNextReminderID = reminderID;
        next.strSubject = subject;
        m_module.NotifyTopBarOfNextReminder();
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("ActionSnoozeExecute: dtNextNotifyTime, iNextReminderID: %1, %2")
                             .arg(DateTimeText(until))
                             .arg(reminderID));
    }

    // The reminders query is reopened so the edit works on the row as it now stands, not on what
    // the last search loaded. If the reminder is gone, the entry is just dismissed.
    DataSet* reminders = m_module.qryReminders();
    reminders->close();
    reminders->open();
    if (!reminders->locate(QStringLiteral("ReminderID"), reminderID))
        return Dismiss();

    try {
        reminders->edit();
        reminders->fieldByName(QStringLiteral("SnoozeTime")).setValue(minutes);
        reminders->fieldByName(QStringLiteral("ReminderNewTime")).setDateTime(until);
        // True only when the snoozed time falls on today's date, so a snooze that crosses midnight
        // sets it false.
        reminders->fieldByName(QStringLiteral("IsTodayReminder")).setValue(until.datePart() == today());
        reminders->fieldByName(QStringLiteral("HasNotified")).setValue(false);
        reminders->post();
    } catch (const std::exception& error) {
        logStepFailure(QStringLiteral("Step 1"), error);
        // A failed field write or post leaves the row in edit state. Cancelling it keeps the
        // dataset usable for the queue step below.
        if (reminders->isEditing())
            reminders->cancel();
    }
    // The entry leaves the queue even when the reminder row could not be
    // moved: it would otherwise stay on screen with nothing behind it.
    try {
        // Passes false where Dismiss passes true.
        m_module.DeleteNotification(queue, false);
    } catch (const std::exception& error) {
        logStepFailure(QStringLiteral("Step 2"), error);
    }
    return !holdsRows(queue);
}

void ReminderActions::Play()
{
    DataSet* queue = m_module.qryTempNotification();
    if (!holdsRows(queue))
        return;
    // Only the focused entry is performed. If its reminder row is not found, nothing is added and
    // ProcessReminderList is not called.
    if (locateReminder(m_module, queue->fieldByName(QStringLiteral("ReminderID")).asInteger())) {
        m_module.AddReminderToList();
        m_module.ProcessReminderList();
    }
}

void ReminderActions::PlayAll()
{
    DataSet* queue = m_module.qryTempNotification();
    if (!holdsRows(queue))
        return;
    // The bookmark and the disabled controls keep the window on the entry being viewed while every
    // row is walked. If the bookmark is no longer valid, the cursor stays where the walk ended.
    // The list is performed once, after the walk.
    const Bookmark kept = queue->bookmark();
    queue->disableControls();
    for (queue->first(); !queue->eof(); queue->next()) {
        if (locateReminder(m_module, queue->fieldByName(QStringLiteral("ReminderID")).asInteger()))
            m_module.AddReminderToList();
    }
    if (queue->bookmarkValid(kept))
        queue->gotoBookmark(kept);
    queue->enableControls();
    m_module.ProcessReminderList();
}

} // namespace velmora
