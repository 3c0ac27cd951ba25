/*
 * Takes the per-file lock for one maintenance run and manages the scratch files that the run
 * creates beside the database. The constructor takes the lock first and only then clears leftover
 * scratch files, so the files of a live run are not removed.
 */
#include "tools/dbtool/maintenance_lock.h"

#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace velmora {

namespace {

// Each purpose given to reserveScratch must appear here, or its leftovers are not cleared by
// removeLeftScratch.
const char* const kScratchPurposes[] = {"compact", "restore"};

} // namespace

MaintenanceLock::MaintenanceLock(const QString& databasePath)
    : m_databasePath(QFileInfo(databasePath).absoluteFilePath())
{
    if (!m_lock.tryLock(lockPathFor(m_databasePath)))
        throw Exception(QStringLiteral("Another restore or compaction of '%1' is running. "
                                       "Wait until it has finished, then try again.")
                            .arg(databasePath));
    removeLeftScratch();
}

QString MaintenanceLock::lockPathFor(const QString& databasePath)
{
    // Through a link, both names lead to one lock.
    const QFileInfo info(databasePath);
    // For "/data/v.mdb" this gives "/data/v.mdb.lock".
    return (info.exists() ? info.canonicalFilePath() : info.absoluteFilePath()) + QStringLiteral(".lock");
}

QString MaintenanceLock::reserveScratch(const QString& purpose) const
{
    QTemporaryFile file(m_databasePath + QLatin1Char('.') + purpose + QStringLiteral("-XXXXXX"));
    // The file stays on disk after the QTemporaryFile object is destroyed, because the caller uses
    // it by its returned name.
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception(QStringLiteral("Could not make a scratch file beside '%1': %2")
                            .arg(m_databasePath, file.errorString()));
    return file.fileName();
}

void MaintenanceLock::removeLeftScratch() const
{
    const QFileInfo database(m_databasePath);
    QDir folder = database.absoluteDir();
    QStringList patterns;
    for (const char* purpose : kScratchPurposes)
        patterns.append(database.fileName() + QLatin1Char('.') + QLatin1String(purpose) + QLatin1Char('*'));
    for (const QString& name : folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace velmora
