/*
 * Holds the SQL the alert service loads: tasks with reminders, their recurrence patterns,
 * reminders joined with their task and user, exceptions and the queue table. It also holds the
 * statement that creates that table and its column names. OnlyCandidates narrows any of these
 * queries by inserting a key condition ahead of its ordering.
 */
#include "alert/reminder_queries.h"

namespace velmora::reminder_sql {

const QString kTasks = QStringLiteral("SELECT ITask.* FROM ITask WHERE (ITask.HasReminder <> 0)");
const QString kRecurrences = QStringLiteral(
    "SELECT IRecurrencePattern.* FROM IRecurrencePattern, ITask AS A WHERE (A.IsRecurring <> 0) AND (A.HasReminder "
    "<> 0) AND (A.IRecurrencePatternID = IRecurrencePattern.IRecurrencePatternID)");
const QString kReminders = QStringLiteral(
    "SELECT Reminders.*, A.Subject As TaskName, Users.FullName As UserName, A.Categories As CategoryName, "
    "A.PlaceName As PlaceName, A.Body As TaskDescription,  A.RecurrenceState AS RecurrenceState, A.ITaskID AS ITaskID "
    "FROM Reminders, ITask AS A, Users  WHERE (A.HasReminder <> 0) AND (A.UserID = Users.UserID) AND (A.ReminderID = "
    "Reminders.ReminderID) ORDER By Reminders.ReminderNewTime");
const QString kExceptions = QStringLiteral("SELECT * FROM Exceptions");
const QString kTempNotification = QStringLiteral("SELECT * FROM TempNotification");

// The rich-text column takes the type our provider has always been given
// for long texts.
const QString kCreateTempNotification =
    QStringLiteral(" CREATE TABLE TempNotification (TaskID Integer Not Null,  UserID Integer Not Null, V2 Char(10),  "
                   "SnoozeTime Integer,  ReminderID Integer Not Null,  StartTime Datetime ,  Subject Char(255) ,  "
                   "UserName Char(255) ,  Description Char(255), ")
    + QStringLiteral(" RichDescription Memo, ") + QStringLiteral(" PlaceName Char(255)) ");

// Names the same eleven columns as the CREATE statement, in a different order.
const QStringList kTempNotificationColumns = {
    QStringLiteral("TaskID"),     QStringLiteral("UserID"),    QStringLiteral("UserName"),
    QStringLiteral("V2"),         QStringLiteral("SnoozeTime"), QStringLiteral("StartTime"),
    QStringLiteral("ReminderID"), QStringLiteral("Subject"),   QStringLiteral("Description"),
    QStringLiteral("RichDescription"), QStringLiteral("PlaceName"),
};

QString OnlyCandidates(const QString& sql, const QString& reminderIdColumn)
{
    // One IN over a union, so the engine looks the few candidates up by
    // their key instead of reading every item.
    const QString condition = QStringLiteral(
        " AND (%1 IN (SELECT ReminderID FROM Reminders WHERE (IsTodayReminder <> 0) AND (HasNotified = 0) UNION "
        "SELECT ReminderID FROM TempNotification))").arg(reminderIdColumn);
    // The first ORDER By is found in any case. For kReminders the condition goes in just before "
    // ORDER By Reminders.ReminderNewTime"; a query without one gets it at its end.
    const qsizetype order = sql.indexOf(QStringLiteral(" ORDER By "), 0, Qt::CaseInsensitive);
    if (order < 0)
        return sql + condition;
    return sql.left(order) + condition + sql.mid(order);
}

} // namespace velmora::reminder_sql
