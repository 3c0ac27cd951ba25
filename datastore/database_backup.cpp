/*
 * Copies a SQLite file into a ".part" file beside the destination through the online backup API,
 * switches that copy to a rollback journal, and only then renames it onto the destination.
 * copyPages and useRollbackJournal each open their own handle on the partial file in a local
 * SqliteHandle, one after the other. A failure at any step removes the partial file with its
 * journal and WAL companions before the exception goes on, so a bad copy never reaches the
 * destination name.
 */
#include "datastore/database_backup.h"

#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace velmora {

namespace {

constexpr int kRetryPauseMs = 50;

using Database = platform::SqliteHandle;

void openDatabase(Database& database, const QString& path, int flags)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database.db, flags, nullptr) != SQLITE_OK)
        throw Exception(QStringLiteral("Could not open database '%1': %2").arg(path, database.error()));
    // With the busy timeout set, later calls on this handle wait for a lock held by another
    // program instead of failing at once.
    sqlite3_busy_timeout(database.db, DbConnection::kBusyTimeoutMs);
}

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

void copyPages(const QString& source, const QString& partial)
{
    Database from;
    // Reading only, so a file on read-only media is backed up as well.
    from.db = platform::openSqliteForReading(source, DbConnection::kBusyTimeoutMs);
    Database to;
    openDatabase(to, partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup)
        throw Exception(QStringLiteral("Could not back up '%1': %2").arg(source, to.error()));
    // All pages in one step: one read transaction, so one consistent state.
    int rc = SQLITE_OK;
    // The count is chosen so the 50 ms pauses add up to about the connection's busy timeout before
    // the loop gives up on a file that stays busy or locked.
    int retries = DbConnection::kBusyTimeoutMs / kRetryPauseMs;
    do {
        // A step of -1 copies every remaining page at once; SQLITE_DONE ends the loop, and busy or
        // locked sleeps and tries the whole step again.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(kRetryPauseMs);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && retries-- > 0);
    sqlite3_backup_finish(backup);
    // Any result but SQLITE_DONE is reported with SQLite's own text for that code, including a
    // busy code left when the retries ran out.
    if (rc != SQLITE_DONE)
        throw Exception(QStringLiteral("Could not back up '%1': %2").arg(source, QString::fromUtf8(sqlite3_errstr(rc))));
}

// The copied header still says WAL when the source is a WAL file; a backup
// file is better off without companion files.
void useRollbackJournal(const QString& path)
{
    Database copy;
    openDatabase(copy, path, SQLITE_OPEN_READWRITE);
    char* message = nullptr;
    if (sqlite3_exec(copy.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &message) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        throw Exception(QStringLiteral("Could not finish the backup '%1': %2").arg(path, reason));
    }
}

} // namespace

void BackupDatabaseFile(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isFile())
        throw Exception(QStringLiteral("Could not find file '%1'.").arg(source));
    // The copy is built under the destination name plus ".part"; a leftover from an earlier run,
    // with its companions, is removed first so it is never opened as the target.
    const QString partial = destination + QStringLiteral(".part");
    removeWithCompanions(partial);
    try {
        copyPages(source, partial);
        useRollbackJournal(partial);
    } catch (...) {
        removeWithCompanions(partial);
        throw;
    }
    // Only a whole copy in rollback-journal mode reaches this rename; when the rename fails, the
    // partial file is removed and the error names the destination.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        removeWithCompanions(partial);
        throw Exception(QStringLiteral("Could not write '%1'.").arg(destination));
    }
}

QString BackupFileNameFor(const QDate& day)
{
    // The date format puts a space before the year and zero-pads the month and day, with
    // underscores between them.
    return QStringLiteral("VelmoraV2") + day.toString(QStringLiteral(" yyyy_MM_dd")) + QStringLiteral(".bak");
}

} // namespace velmora
