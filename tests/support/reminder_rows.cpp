/*
 * Writes reminder fixtures straight into a datastore database and reads values back. addSingle()
 * and addSeries() both go through addTask(), which writes a Reminders row and then an ITask row
 * that points at it and at the user found or created by userFor(). addSeries() first writes an
 * IRecurrencePattern row, whose id the task carries. Each id is read from lastInsertRowId() right
 * after its INSERT, so the inserts must keep this order on the one connection.
 */
#include "tests/support/reminder_rows.h"

#include "datastore/database_schema.h"

#include <QFileInfo>

namespace velmora::test {

ReminderRows::ReminderRows(const QString& databasePath)
{
    // A missing file gets the schema first; an existing one is opened as it is.
    if (!QFileInfo::exists(databasePath))
        createDatabase(databasePath);
    m_connection = DbConnection::open(databasePath);
}

ReminderRows::~ReminderRows() = default;

qint64 ReminderRows::userFor(const QString& fullName)
{
    const QVariant existing = m_connection->scalar(QStringLiteral("SELECT UserID FROM Users WHERE FullName = ?1"),
                                                   {fullName});
    // An unknown name gives an invalid or null value, and a new Users row is inserted for it.
    if (existing.isValid() && !existing.isNull())
        return existing.toLongLong();
    m_connection->execute(QStringLiteral("INSERT INTO Users (FullName) VALUES (?1)"), {fullName});
    return m_connection->lastInsertRowId();
}

AddedReminder ReminderRows::addTask(const ReminderItem& reminder, bool recurring, qint64 patternID,
                                    int recurrenceState)
{
    AddedReminder added;
    added.userID = userFor(reminder.userName);
    // ReminderTime and ReminderNewTime both take ?1; AgentChar is 0 and ReminderSet is 1 for every
    // row.
    m_connection->execute(
        QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderNewTime, ReminderMinutesBeforeStart, "
                       "ReminderMethod, Behavior, AgentChar, ReminderMedia, ApplicationPath, RecipientsTo, "
                       "IsTodayReminder, HasNotified, ReminderSet, SnoozeTime) "
                       "VALUES (?1, ?1, ?2, ?3, ?4, 0, ?5, ?6, ?7, ?8, ?9, 1, ?10)"),
        {reminder.reminderTime.toDays(), reminder.minutesBefore, reminder.method, reminder.behavior, reminder.media,
         reminder.applicationPath, reminder.recipients, reminder.isTodayReminder ? 1 : 0,
         reminder.hasNotified ? 1 : 0, reminder.snoozeTime});
    added.reminderID = m_connection->lastInsertRowId();
    // The task starts minutesBefore after the reminder time: a reminder at 9:00 with 15 gives
    // StartDate 9:15 and DueDate 9:45, matching the fixed Duration of 30.
    const DateTime start = reminder.reminderTime.addMinutes(reminder.minutesBefore);
    // An empty rich body and a patternID of 0 are stored as NULL; IsTask is 0 and HasReminder is
    // 1.
    m_connection->execute(
        QStringLiteral("INSERT INTO ITask (IsTask, Subject, Body, DescriptionRich, StartDate, DueDate, Duration, "
                       "Categories, PlaceName, UserID, HasReminder, ReminderID, IsRecurring, IRecurrencePatternID, "
                       "RecurrenceState, IsComplete) "
                       "VALUES (0, ?1, ?2, ?3, ?4, ?5, 30, ?6, ?7, ?8, 1, ?9, ?10, ?11, ?12, ?13)"),
        {reminder.subject, reminder.body, reminder.richBody.isEmpty() ? QVariant() : QVariant(reminder.richBody),
         start.toDays(), start.addMinutes(30).toDays(), reminder.categories, reminder.placeName, added.userID,
         added.reminderID, recurring ? 1 : 0, patternID ? QVariant(patternID) : QVariant(), recurrenceState,
         reminder.isComplete ? 1 : 0});
    added.taskID = m_connection->lastInsertRowId();
    return added;
}

AddedReminder ReminderRows::addSingle(const ReminderItem& reminder)
{
    // Not recurring, no pattern, RecurrenceState 0.
    return addTask(reminder, false, 0, 0);
}

AddedReminder ReminderRows::addSeries(const ReminderItem& reminder, const SeriesPattern& series)
{
    // The pattern has no end: PatternEndDate is NULL and NoEndDate is 1, with Instance and
    // MonthOfYear at 0. Only the date part of patternStart and the time part of startTime are
    // kept, and EndTime is that time plus durationMinutes.
    m_connection->execute(
        QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, DayOfMonth, "
                       "Instance, MonthOfYear, PatternStartDate, PatternEndDate, NoEndDate, StartTime, EndTime, "
                       "Duration) VALUES (?1, ?2, ?3, ?4, 0, 0, ?5, NULL, 1, ?6, ?7, ?8)"),
        {series.recurrenceType, series.interval, series.dayOfWeekMask, series.dayOfMonth,
         series.patternStart.datePart().toDays(), series.startTime.timePart().toDays(),
         series.startTime.timePart().addMinutes(series.durationMinutes).toDays(), series.durationMinutes});
    const qint64 patternID = m_connection->lastInsertRowId();
    // The task of a series carries the pattern id and RecurrenceState 1.
    return addTask(reminder, true, patternID, 1);
}

qint64 ReminderRows::addException(qint64 parentTaskID, DateTime originalDate, bool deleted, qint64 occurrenceTaskID)
{
    // ITaskID is the occurrence's own task when one is given, else the parent task itself.
    m_connection->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) "
                                         "VALUES (?1, ?2, ?3, ?4)"),
                          {occurrenceTaskID ? QVariant(occurrenceTaskID) : QVariant(parentTaskID), parentTaskID,
                           originalDate.toDays(), deleted ? 1 : 0});
    return m_connection->lastInsertRowId();
}

QVariant ReminderRows::reminderValue(qint64 reminderID, const QString& column)
{
    // column is put into the SQL text rather than bound, so it must be a column name of Reminders.
    return m_connection->scalar(QStringLiteral("SELECT %1 FROM Reminders WHERE ReminderID = ?1").arg(column),
                                {reminderID});
}

qint64 ReminderRows::queuedCount()
{
    // 0 while the table has not been created.
    if (!m_connection->tableExists(QStringLiteral("TempNotification")))
        return 0;
    return m_connection->scalar(QStringLiteral("SELECT COUNT(*) FROM TempNotification")).toLongLong();
}

} // namespace velmora::test
