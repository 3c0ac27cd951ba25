#include "datastore/wal_side_files.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

// Every SQLite connection that maps the -shm holds a shared lock on this
// byte of it (the unix VFS's "dead man switch") for as long as it is open.
constexpr off_t kShmInUseByte = 128;

} // namespace

void RemoveUnusedWalSideFiles(const QString& databasePath)
{
    const QByteArray shm = QFile::encodeName(databasePath + QStringLiteral("-shm"));
    const int fd = ::open(shm.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    // An open-file-description lock conflicts with the connections' locks
    // even when they belong to this process.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShmInUseByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        const QString wal = databasePath + QStringLiteral("-wal");
        if (!QFileInfo::exists(wal) || QFileInfo(wal).size() == 0) {
            ::unlink(shm.constData());
            QFile::remove(wal);
        }
    }
    ::close(fd);
}

} // namespace velmora
