/*
 * Finds reminders whose time falls in a day range, were never notified and are not already queued,
 * and returns them as queue entries flagged missed. One SQL query joins ITask, Reminders and Users
 * and adapts to optional ITask columns. The two day bounds are bound to it, and the rows are
 * filtered again in C++ before entries are built.
 */
#include "alert/missed_reminders.h"

#include "datastore/db_connection.h"
#include "datastore/series_rows.h"
#include "platform/sqlite_statement.h"

#include <QSet>

namespace velmora {

std::vector<QueueEntry> FindMissedReminders(DbConnection& connection, DateTime fromDay, DateTime today)
{
    // The column names are read first so that a database without DescriptionRich, IsComplete or
    // RecurrenceState still runs the query. Each absent column becomes a constant (NULL or 0) in
    // the select list, so the column positions read below stay fixed.
    const QStringList columns = connection.columnNames(QStringLiteral("ITask"));
    const auto column = [&](const char* name, const char* missing) {
        const QString text = QString::fromLatin1(name);
        return columns.contains(text, Qt::CaseInsensitive) ? QStringLiteral("t.\"%1\"").arg(text)
                                                           : QString::fromLatin1(missing);
    };
    const QByteArray sql =
        QStringLiteral("SELECT r.\"ReminderID\", r.\"ReminderTime\", r.\"ReminderMinutesBeforeStart\", r.\"SnoozeTime\", "
                       "t.\"ITaskID\", t.\"UserID\", u.\"FullName\", t.\"Subject\", t.\"Body\", %1, t.\"PlaceName\", "
                       "%2, t.\"IsRecurring\", %3 "
                       "FROM \"ITask\" t JOIN \"Reminders\" r ON r.\"ReminderID\" = t.\"ReminderID\" "
                       "JOIN \"Users\" u ON u.\"UserID\" = t.\"UserID\" "
                       "WHERE t.\"HasReminder\" <> 0 AND r.\"HasNotified\" = 0 AND r.\"ReminderNewTime\" >= ?1 "
                       "AND r.\"ReminderNewTime\" < ?2 "
                       "AND r.\"ReminderID\" NOT IN (SELECT \"ReminderID\" FROM \"TempNotification\") "
                       "ORDER BY r.\"ReminderNewTime\", t.\"ITaskID\"")
            .arg(column("DescriptionRich", "NULL"), column("IsComplete", "0"), column("RecurrenceState", "0"))
            .toUtf8();
    platform::SqliteStatement select(connection.handle(), sql.constData());
    // Both bounds are cut to their date part, so the range runs from the start of fromDay's date
    // up to, but not including, the start of today's date.
    select.bind(1, fromDay.datePart().toDays()).bind(2, today.datePart().toDays());

    std::vector<QueueEntry> entries;
    QSet<qint64> seen;
    while (select.step()) {
        const qint64 reminderID = select.int64(0);
        // The join can return one reminder more than once when several tasks share it. The set
        // keeps only the first row, which by the query's ordering is the one with the lowest task
        // ID.
        if (seen.contains(reminderID))
            continue;
        seen.insert(reminderID);
        const bool complete = select.int64(11) != 0;
        const int state = int(select.int64(13));
        const bool seriesMaster = select.int64(12) != 0 && state == 1;
        // A series moves on to its next occurrence by itself, and a deleted
        // occurrence has nothing left to remind of.
        if (complete || seriesMaster || state == 3)
            continue;
        QueueEntry entry;
        entry.ReminderID = reminderID;
        // The start time is the reminder time moved on by the minutes-before-start column, read as
        // minutes.
        entry.StartTime = DateColumn(select, 1).addMinutes(select.int64(2));
        entry.SnoozeTime = select.value(3);
        entry.TaskID = select.int64(4);
        entry.UserID = select.int64(5);
        entry.UserName = select.text(6).trimmed();
        entry.Subject = select.text(7).trimmed();
        entry.Description = select.text(8);
        entry.RichDescription = select.value(9);
        entry.PlaceName = select.text(10);
        entry.missed = true;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace velmora
