/*
 * Builds a benchmark database with a given number of ITask rows and returns its file path. Each
 * row count is built once per process and cached, so later calls with the same count return the
 * same path. All files go in one temporary folder that lasts as long as the process.
 */
#include "bench/task_rows_database.h"

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"

#include <QTemporaryDir>

#include <map>

namespace velmora::bench {

const QString& databaseWith(int rows)
{
    static QTemporaryDir folder;
    // Keyed by row count. The returned reference points into this map, whose entries never move,
    // so it stays valid across later calls.
    static std::map<int, QString> made;
    if (auto found = made.find(rows); found != made.end())
        return found->second;
    const QString path = folder.filePath(QStringLiteral("bench-%1.db").arg(rows));
    createDatabase(path);
    auto connection = DbConnection::open(path);
    connection->beginTransaction();
    // Item i starts i/20 after this value, so neighbouring items are 1/20 apart, and each is due
    // 1/48 after its start; item 40 starts 2 above it.
    const double start = 46000.375;
    for (int i = 0; i < rows; ++i) {
        QVariant reminder;
        // Every tenth item (i = 0, 10, 20, ...) gets a reminder row. Other items keep a null
        // reminder, which stores a null ReminderID and a false HasReminder.
        if (i % 10 == 0) {
            connection->execute(QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderNewTime, ReminderMethod, "
                                               "ReminderMinutesBeforeStart) VALUES (?1, ?1, 1, 15)"),
                                {start + i / 20.0});
            reminder = QVariant::fromValue<qint64>(connection->lastInsertRowId());
        }
        connection->execute(
            QStringLiteral("INSERT INTO ITask (IsTask, Subject, Body, StartDate, DueDate, Duration, Importance, Status, "
                           "UserID, RecurrenceState, HasReminder, ReminderID, Categories, TimeCreated, TimeModified) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, 30, 1, 0, 1, 0, ?6, ?7, 'Business', ?4, ?4)"),
            {i % 2, QStringLiteral("Item %1").arg(i), QStringLiteral("Notes for item %1 with a few words").arg(i),
             start + i / 20.0, start + i / 20.0 + 1.0 / 48, !reminder.isNull(), reminder});
        // Read right after the ITask insert, before the to-do inserts change the last row id.
        const qint64 item = connection->lastInsertRowId();
        // Every fifth item gets two to-do rows. LinkType is T for odd i, the rows stored with
        // IsTask 1, and A for even i.
        if (i % 5 == 0)
            for (int todo = 0; todo < 2; ++todo)
                connection->execute(QStringLiteral("INSERT INTO ToDoList (LinkID, LinkType, Name, IsFinished, IsActive) "
                                                   "VALUES (?1, ?2, ?3, 0, 1)"),
                                    {item, i % 2 ? QStringLiteral("T") : QStringLiteral("A"),
                                     QStringLiteral("Step %1").arg(todo)});
    }
    // One transaction wraps every insert, and the path is cached only after the commit.
    connection->commit();
    return made[rows] = path;
}

} // namespace velmora::bench
