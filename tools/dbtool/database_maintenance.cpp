#include "tools/dbtool/database_maintenance.h"

#include "datastore/connection_string.h"
#include "datastore/database_backup.h"
#include "foundation/program_paths.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"
#include "tools/dbtool/database_file_check.h"
#include "tools/dbtool/maintenance_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

namespace velmora {

namespace {

using Handle = platform::SqliteHandle;

// How often a compaction takes a new snapshot when another program wrote
// between the snapshot and the swap.
constexpr int kSnapshotTries = 3;

void openHandle(Handle& handle, const QString& path, int flags, int busyTimeoutMs)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle.db, flags, nullptr) != SQLITE_OK)
        throw Exception(QStringLiteral("Could not open '%1': %2").arg(path, handle.error()));
    sqlite3_busy_timeout(handle.db, busyTimeoutMs);
}

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Removes a scratch file however the work that made it ends.
struct ScratchFile {
    QString path;
    explicit ScratchFile(QString p) : path(std::move(p)) {}
    ~ScratchFile() { removeWithCompanions(path); }
};

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

QString busyText(const QString& path, int busyTimeoutMs)
{
    return QStringLiteral("'%1' is in use: another program kept writing to it for more than %2 seconds. "
                          "Close the other Velmora programs and try again.")
        .arg(path)
        .arg(busyTimeoutMs / 1000.0);
}

void ensureFolder(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Could not create the folder '%1'.").arg(folder));
}

void requireDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Database file [%1] does not exist!").arg(path));
}

// Takes the write lock: no other program commits until it is let go.
void beginImmediate(Handle& handle, const QString& path, int busyTimeoutMs)
{
    const int rc = sqlite3_exec(handle.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw Exception(busyText(path, busyTimeoutMs));
    if (rc != SQLITE_OK)
        throw Exception(QStringLiteral("Could not lock '%1': %2").arg(path, handle.error()));
}

void rollback(Handle& handle)
{
    sqlite3_exec(handle.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 pragmaValue(Handle& handle, const char* sql, const QString& path)
{
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(handle.db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (value < 0)
        throw Exception(QStringLiteral("Could not read '%1': %2").arg(path, handle.error()));
    return value;
}

// Changes whenever another connection commits to the file.
qint64 dataVersion(Handle& handle, const QString& path)
{
    return pragmaValue(handle, "PRAGMA data_version", path);
}

void vacuumInto(Handle& source, const QString& sourcePath, const QString& target, int busyTimeoutMs)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(source.db, "VACUUM INTO ?1", -1, &statement, nullptr) != SQLITE_OK)
        throw Exception(QStringLiteral("Could not compact '%1': %2").arg(sourcePath, source.error()));
    const QByteArray name = QFile::encodeName(target);
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if ((rc & 0xff) == SQLITE_BUSY)
        throw Exception(busyText(sourcePath, busyTimeoutMs));
    if (rc != SQLITE_DONE)
        throw Exception(QStringLiteral("Could not compact '%1': %2").arg(sourcePath, source.error()));
}

// A database in WAL mode takes pages of its own size only, so a backup made
// with another page size is rebuilt with the database's before the swap.
void takePageSize(const QString& copy, const QString& database, int busyTimeoutMs)
{
    Handle live;
    openHandle(live, database, SQLITE_OPEN_READWRITE, busyTimeoutMs);
    const qint64 wanted = pragmaValue(live, "PRAGMA page_size", database);
    Handle scratch;
    openHandle(scratch, copy, SQLITE_OPEN_READWRITE, busyTimeoutMs);
    if (pragmaValue(scratch, "PRAGMA page_size", copy) == wanted)
        return;
    const QByteArray sql = "PRAGMA page_size = " + QByteArray::number(wanted) + "; VACUUM;";
    if (sqlite3_exec(scratch.db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Exception(QStringLiteral("Could not give the copy of the backup the database's page size: %1")
                            .arg(scratch.error()));
}

// Puts the pages of complete in place of the live database's, in one
// transaction under the write lock. With unchangedSince, gives up (false,
// nothing written) when another program committed after that data version.
//
// Renaming over a file that other programs hold open would leave them on
// the old file, and its write-ahead log could be replayed onto the new one.
// The engine's backup instead writes every page into the database: readers
// keep their snapshot, and a failure part way leaves the old contents. The
// backup writes in the transaction begun here once it is set up, so the
// check and the swap happen under one lock.
bool swapIn(Handle& live, const QString& livePath, const QString& complete, std::optional<qint64> unchangedSince,
            int busyTimeoutMs)
{
    Handle source;
    openHandle(source, complete, SQLITE_OPEN_READONLY, busyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(live.db, "main", source.db, "main");
    if (!backup)
        throw Exception(QStringLiteral("Could not write '%1': %2").arg(livePath, live.error()));
    try {
        beginImmediate(live, livePath, busyTimeoutMs);
    } catch (...) {
        sqlite3_backup_finish(backup);
        throw;
    }
    if (unchangedSince && dataVersion(live, livePath) != *unchangedSince) {
        rollback(live);
        sqlite3_backup_finish(backup);
        return false;
    }
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        rollback(live);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw Exception(busyText(livePath, busyTimeoutMs));
        throw Exception(QStringLiteral("Could not write '%1': %2").arg(livePath, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // The backup has committed its pages; this closes the transaction begun above.
    sqlite3_exec(live.db, "COMMIT", nullptr, nullptr, nullptr);
    // Moves the new pages from the log into the file (and shrinks it) as far
    // as readers allow, without waiting for them.
    sqlite3_wal_checkpoint_v2(live.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
}

// Where a backup is written: through a link to the file it names. Refuses
// what is not a regular file and a database that programs have open.
QString backupTarget(const QString& destination)
{
    const QFileInfo given(destination);
    QString target = given.absoluteFilePath();
    if (given.isSymLink())
        target = given.exists() ? given.canonicalFilePath() : given.symLinkTarget();
    const QFileInfo real(target);
    if (real.exists() && !real.isFile())
        throw Exception(QStringLiteral("'%1' is not a regular file but a folder, device or pipe; "
                                       "choose a file name for the backup.")
                            .arg(destination));
    for (const char* log : {"-wal", "-journal"}) {
        if (QFileInfo::exists(target + QLatin1String(log)))
            throw Exception(QStringLiteral("'%1' is a database in use: its log '%2' lies beside it. "
                                           "Choose another backup file; to put a backup into a database, use Restore.")
                                .arg(destination, target + QLatin1String(log)));
    }
    if (sameFile(target, DatabaseMaintenance::InstalledDatabasePath()))
        throw Exception(QStringLiteral("'%1' is the installed Velmora database. "
                                       "Choose another backup file; to put a backup into it, use Restore.")
                            .arg(destination));
    return target;
}

} // namespace

DatabaseMaintenance::DatabaseMaintenance(const QString& databasePath)
    : m_databasePath(databasePath.isEmpty() ? InstalledDatabasePath() : databasePath)
{
}

QString DatabaseMaintenance::InstalledDatabasePath()
{
    return GetDefaultDatabasePath(QLatin1String(kDatabaseFileName));
}

QString DatabaseMaintenance::DefaultBackupPath(const QDate& day)
{
    return InstallRoot() + QStringLiteral("Backup/") + BackupFileNameFor(day);
}

QString DatabaseMaintenance::backupTo(const QString& destination) const
{
    requireDatabase(m_databasePath);
    if (sameFile(destination, m_databasePath))
        throw Exception(QStringLiteral("'%1' is the database file itself; choose another backup file.").arg(destination));
    const QString target = backupTarget(destination);
    if (sameFile(target, m_databasePath))
        throw Exception(QStringLiteral("'%1' is the database file itself; choose another backup file.").arg(destination));
    ensureFolder(target);
    BackupDatabaseFile(m_databasePath, target);
    // The engine copies pages as they are, damaged ones too.
    return DatabaseFileProblem(target);
}

void DatabaseMaintenance::restoreFrom(const QString& backup) const
{
    if (!QFileInfo(backup).isFile())
        throw Exception(QStringLiteral("Backup database file [%1] does not exist!").arg(backup));
    if (sameFile(backup, m_databasePath))
        throw Exception(QStringLiteral("'%1' is the database file itself, not a backup of it.").arg(backup));
    const QString problem = DatabaseFileProblem(backup);
    if (!problem.isEmpty())
        throw Exception(QStringLiteral("Refused to restore from a bad backup: ") + problem);
    ensureFolder(m_databasePath);
    const MaintenanceLock lock(m_databasePath);
    const ScratchFile copy(lock.reserveScratch(QStringLiteral("restore")));
    BackupDatabaseFile(backup, copy.path);
    const bool replacing = QFileInfo::exists(m_databasePath);
    if (replacing)
        takePageSize(copy.path, m_databasePath, m_busyTimeoutMs);
    const QString copyProblem = DatabaseFileProblem(copy.path);
    if (!copyProblem.isEmpty())
        throw Exception(QStringLiteral("The copy of the backup is not sound: ") + copyProblem);
    if (!replacing) {
        removeWithCompanions(m_databasePath);
        if (std::rename(QFile::encodeName(copy.path).constData(), QFile::encodeName(m_databasePath).constData()) != 0)
            throw Exception(QStringLiteral("Could not write '%1'.").arg(m_databasePath));
        return;
    }
    // A deliberate replacement: rows written since the user chose to restore
    // go with the rest, all at once.
    Handle live;
    openHandle(live, m_databasePath, SQLITE_OPEN_READWRITE, m_busyTimeoutMs);
    swapIn(live, m_databasePath, copy.path, std::nullopt, m_busyTimeoutMs);
}

void DatabaseMaintenance::compact() const
{
    requireDatabase(m_databasePath);
    const MaintenanceLock lock(m_databasePath);
    for (int attempt = 0; attempt < kSnapshotTries; ++attempt) {
        const ScratchFile compacted(lock.reserveScratch(QStringLiteral("compact")));
        Handle live;
        openHandle(live, m_databasePath, SQLITE_OPEN_READWRITE, m_busyTimeoutMs);
        qint64 version = 0;
        {
            // VACUUM cannot run inside a transaction, so a second connection
            // holds other writers off while the snapshot is taken and
            // checked; the swap below then only has to find the file as the
            // snapshot saw it.
            Handle guard;
            openHandle(guard, m_databasePath, SQLITE_OPEN_READWRITE, m_busyTimeoutMs);
            beginImmediate(guard, m_databasePath, m_busyTimeoutMs);
            version = dataVersion(live, m_databasePath);
            vacuumInto(live, m_databasePath, compacted.path, m_busyTimeoutMs);
            const QString problem = DatabaseFileProblem(compacted.path);
            rollback(guard);
            if (!problem.isEmpty())
                throw Exception(QStringLiteral("The compacted copy is not sound: ") + problem);
        }
        if (swapIn(live, m_databasePath, compacted.path, version, m_busyTimeoutMs))
            return;
    }
    throw Exception(QStringLiteral("'%1' was left as it was: other programs kept writing to it while it was being "
                                   "compacted. Close the other Velmora programs and try again.")
                        .arg(m_databasePath));
}

QStringList DatabaseMaintenance::check() const
{
    return DatabaseFindings(m_databasePath);
}

} // namespace velmora
