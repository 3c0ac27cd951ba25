/*
 * Writes a batch of queue entries into TempNotification inside one transaction, reusing one
 * prepared insert for every row.
 */
#include "alert/queue_entry.h"

#include "datastore/db_connection.h"
#include "platform/sqlite_statement.h"

namespace velmora {

void AppendQueueEntries(DbConnection& connection, const std::vector<QueueEntry>& entries)
{
    // An empty batch opens no transaction.
    if (entries.empty())
        return;
    // One transaction for a search's rows: thousands of reminders due at
    // once (a large file's first search) cost one commit, not one each.
    connection.beginTransaction();
    try {
        platform::SqliteStatement insert(
            connection.handle(),
            "INSERT INTO TempNotification (TaskID, UserID, V2, SnoozeTime, ReminderID, StartTime, Subject, UserName, "
            "Description, RichDescription, PlaceName) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        for (const QueueEntry& entry : entries) {
            insert.bind(1, std::int64_t(entry.TaskID));
            insert.bind(2, std::int64_t(entry.UserID));
            // V2 carries the missed mark only for missed entries; all others store NULL there.
            if (entry.missed)
                insert.bind(3, kMissedMark);
            else
                insert.bindNull(3);
            insert.bindValue(4, entry.SnoozeTime);
            insert.bind(5, std::int64_t(entry.ReminderID));
            // StartTime is stored as a day count, the same unit the missed search binds its bounds
            // in.
            insert.bind(6, entry.StartTime.toDays());
            insert.bind(7, entry.Subject);
            insert.bind(8, entry.UserName);
            insert.bind(9, entry.Description);
            insert.bindValue(10, entry.RichDescription);
            insert.bind(11, entry.PlaceName);
            insert.exec();
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

} // namespace velmora
