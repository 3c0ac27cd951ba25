// TDMReminder: the list of reminders whose ways are to be performed.

#include "alert/reminder_module.h"
#include "alert/reminder_module_log.h"
#include "alert/reminder_ways.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/query_reload.h"
#include "datastore/record_lookup.h"

namespace velmora {

using namespace reminder_log;

// Positions qryTasks on the task joined with the current reminder row, by ITaskID, so
// GetOccurrenceStartTime reads that task's start and not whatever task qryTasks last stood on.
// With no ITaskID, or with qryTasks inactive, the current task row is used as it is.
void TDMReminder::AddReminderToList()
{
    const DataSet& row = *m_qryReminders;
    // The task the row was joined with, so the start time is that task's.
    const qint64 taskID = integerField(row, QStringLiteral("ITaskID"));
    if (taskID != 0 && IsDataSetActive(m_qryTasks))
        locateTaskById(taskID);
    addReminderToList(GetOccurrenceStartTime());
}

void TDMReminder::addReminderToList(DateTime notifyTime)
{
    // The whole row is copied into the RecReminder at once, so later moves of qryReminders cannot
    // change what is performed.
    const DataSet& row = *m_qryReminders;
    RecReminder reminder;
    reminder.ReminderID = integerField(row, QStringLiteral("ReminderID"));
    reminder.ReminderMethod = int(integerField(row, QStringLiteral("ReminderMethod")));
    reminder.Behavior = int(integerField(row, QStringLiteral("Behavior")));
    reminder.AgentChar = int(integerField(row, QStringLiteral("AgentChar")));
    reminder.ReminderNewTime = dateTimeField(row, QStringLiteral("ReminderNewTime"));
    reminder.NotifyTime = notifyTime;
    reminder.ReminderMedia = textField(row, QStringLiteral("ReminderMedia"));
    reminder.ApplicationPath = textField(row, QStringLiteral("ApplicationPath"));
    reminder.RecipientsTo = textField(row, QStringLiteral("RecipientsTo"));
    reminder.UserName = textField(row, QStringLiteral("UserName"));
    reminder.TaskName = textField(row, QStringLiteral("TaskName"));
    reminder.CategoryName = textField(row, QStringLiteral("CategoryName"));
    reminder.PlaceName = textField(row, QStringLiteral("PlaceName"));
    reminder.TaskDescription = textField(row, QStringLiteral("TaskDescription"));
    if (m_rowTracing)
        trace(QStringLiteral("AddReminderToList: ") + reminder.TaskName);
    m_reminderList.push_back(std::move(reminder));
}

void TDMReminder::ProcessReminderList()
{
    // Entries are performed in the order they were added, each taken off the front before its ways
    // run. An entry whose ways throw is logged, and the rest still run. The loop checks for
    // emptiness each time, so it also performs any entry added while it runs.
    while (!m_reminderList.empty()) {
        const RecReminder reminder = std::move(m_reminderList.front());
        m_reminderList.pop_front();
        try {
            ways().DoReminderWays(reminder);
        } catch (const std::exception& error) {
            LogException(kChannel, QStringLiteral("TDMReminder.ProcessReminderList"), error);
        }
    }
}

} // namespace velmora
