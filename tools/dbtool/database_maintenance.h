#pragma once
// The database manager's work on one database file: backup, restore, compact
// and check. The file is replaced only by a complete, checked copy, and
// only through the engine, so programs that have it open keep a sound file.

#include "datastore/db_connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

class DatabaseMaintenance {
public:
    // The installed database file when path is empty.
    explicit DatabaseMaintenance(const QString& databasePath = QString());

    // Install root + "Data/VelmoraV2.mdb".
    static QString InstalledDatabasePath();
    // Install root + "Backup/VelmoraV2 YYYY_MM_DD.bak", the automatic backup's name.
    static QString DefaultBackupPath(const QDate& day);

    QString databasePath() const { return m_databasePath; }
    // How long to wait for another program's write before giving up.
    void setBusyTimeoutMs(int milliseconds) { m_busyTimeoutMs = milliseconds; }

    // Each raises velmora::Exception with a one-line reason; the database
    // file is then as it was.
    //
    // Writes through a link to the file it names; refuses a folder, device
    // or pipe, and a database in use (the installed one, or one with its
    // log beside it). Returns what is wrong with the copy (empty when it is
    // sound): a damaged database gives a damaged backup.
    QString backupTo(const QString& destination) const;
    // The backup must be a sound database holding the suite's tables.
    // Restore and compact run one at a time per database.
    void restoreFrom(const QString& backup) const;
    // Gives up, leaving the file as it was, when other programs keep
    // writing to it while the compacted copy is made.
    void compact() const;
    // "ok" alone when sound; otherwise the integrity check's findings or
    // the missing tables of the suite.
    QStringList check() const;

private:
    QString m_databasePath;
    int m_busyTimeoutMs = DbConnection::kBusyTimeoutMs;
};

} // namespace velmora
