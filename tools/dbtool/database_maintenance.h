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
    void backupTo(const QString& destination) const;
    // The backup must be a sound database holding the suite's tables.
    void restoreFrom(const QString& backup) const;
    void compact() const;
    // The integrity check's findings ("ok" alone when sound).
    QStringList check() const;

private:
    // Puts the contents of the complete file in place of the database's.
    void replaceWith(const QString& complete) const;
    QString m_databasePath;
    int m_busyTimeoutMs = DbConnection::kBusyTimeoutMs;
};

} // namespace velmora
