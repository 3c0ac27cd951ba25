#include "tools/dbtool/database_maintenance.h"

#include "datastore/connection_string.h"
#include "datastore/database_backup.h"
#include "foundation/program_paths.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"
#include "tools/dbtool/database_file_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace velmora {

namespace {

using Handle = platform::SqliteHandle;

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
    explicit ScratchFile(QString p) : path(std::move(p)) { removeWithCompanions(path); }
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

void DatabaseMaintenance::backupTo(const QString& destination) const
{
    if (!QFileInfo(m_databasePath).isFile())
        throw Exception(QStringLiteral("Database file [%1] does not exist!").arg(m_databasePath));
    if (sameFile(destination, m_databasePath))
        throw Exception(QStringLiteral("'%1' is the database file itself; choose another backup file.").arg(destination));
    ensureFolder(destination);
    BackupDatabaseFile(m_databasePath, destination);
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
    const ScratchFile copy(m_databasePath + QStringLiteral(".restore"));
    BackupDatabaseFile(backup, copy.path);
    const QString copyProblem = DatabaseFileProblem(copy.path);
    if (!copyProblem.isEmpty())
        throw Exception(QStringLiteral("The copy of the backup is not sound: ") + copyProblem);
    replaceWith(copy.path);
}

void DatabaseMaintenance::compact() const
{
    if (!QFileInfo(m_databasePath).isFile())
        throw Exception(QStringLiteral("Database file [%1] does not exist!").arg(m_databasePath));
    const ScratchFile compacted(m_databasePath + QStringLiteral(".compact"));
    {
        Handle source;
        openHandle(source, m_databasePath, SQLITE_OPEN_READWRITE, m_busyTimeoutMs);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(source.db, "VACUUM INTO ?1", -1, &statement, nullptr) != SQLITE_OK)
            throw Exception(QStringLiteral("Could not compact '%1': %2").arg(m_databasePath, source.error()));
        const QByteArray target = QFile::encodeName(compacted.path);
        sqlite3_bind_text(statement, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc == SQLITE_BUSY)
            throw Exception(busyText(m_databasePath, m_busyTimeoutMs));
        if (rc != SQLITE_DONE)
            throw Exception(QStringLiteral("Could not compact '%1': %2").arg(m_databasePath, source.error()));
    }
    const QString problem = DatabaseFileProblem(compacted.path);
    if (!problem.isEmpty())
        throw Exception(QStringLiteral("The compacted copy is not sound: ") + problem);
    replaceWith(compacted.path);
}

QStringList DatabaseMaintenance::check() const
{
    return IntegrityReport(m_databasePath);
}

void DatabaseMaintenance::replaceWith(const QString& complete) const
{
    if (!QFileInfo::exists(m_databasePath)) {
        removeWithCompanions(m_databasePath);
        if (std::rename(QFile::encodeName(complete).constData(), QFile::encodeName(m_databasePath).constData()) != 0)
            throw Exception(QStringLiteral("Could not write '%1'.").arg(m_databasePath));
        return;
    }
    // Renaming over a file that other programs hold open would leave them
    // on the old file, and its write-ahead log could be replayed onto the new
    // one. The engine's backup instead writes every page into the database
    // in one transaction under its write lock: readers keep their snapshot,
    // and a failure part way leaves the old contents.
    Handle target;
    openHandle(target, m_databasePath, SQLITE_OPEN_READWRITE, m_busyTimeoutMs);
    Handle source;
    openHandle(source, complete, SQLITE_OPEN_READONLY, m_busyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!backup)
        throw Exception(QStringLiteral("Could not write '%1': %2").arg(m_databasePath, target.error()));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw Exception(busyText(m_databasePath, m_busyTimeoutMs));
    if (rc != SQLITE_DONE)
        throw Exception(QStringLiteral("Could not write '%1': %2").arg(m_databasePath, QString::fromUtf8(sqlite3_errstr(rc))));
    // Moves the new pages from the log into the file (and shrinks it) as far
    // as readers allow, without waiting for them.
    sqlite3_wal_checkpoint_v2(target.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

} // namespace velmora
