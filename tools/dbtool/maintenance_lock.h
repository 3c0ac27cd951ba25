#pragma once
// One restore or compaction at a time per database file: an flock on a file
// beside the database, which the kernel releases when the holder dies. The
// holder alone makes scratch files beside the database, so on taking the
// lock it removes what a run that was killed left behind.

#include "platform/file_lock.h"

#include <QString>

namespace velmora {

class MaintenanceLock {
public:
    // Raises velmora::Exception, telling the user to wait, while another
    // run holds the lock.
    explicit MaintenanceLock(const QString& databasePath);

    // The lock file: the database's path + ".lock".
    static QString lockPathFor(const QString& databasePath);
    // A new, empty file beside the database whose name no other run uses:
    // the database's name + "." + purpose + "-" + random letters.
    QString reserveScratch(const QString& purpose) const;

private:
    void removeLeftScratch() const;
    QString m_databasePath;
    platform::FileLock m_lock;
};

} // namespace velmora
