#include "platform/sqlite_handle.h"

#include "platform/exception.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace velmora::platform {

namespace {

sqlite3* openWith(const QByteArray& name, int flags, int busyTimeoutMs, const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        throw Exception(QStringLiteral("Could not open database '%1': %2").arg(path, reason));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return db;
}

// The engine opens the log and its index only when it first reads.
int firstRead(sqlite3* db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

} // namespace

SqliteHandle::~SqliteHandle()
{
    sqlite3_close_v2(db);
}

QString SqliteHandle::error() const
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

sqlite3* openSqliteForReading(const QString& path, int busyTimeoutMs)
{
    sqlite3* db = openWith(QFile::encodeName(path), SQLITE_OPEN_READONLY, busyTimeoutMs, path);
    if ((firstRead(db) & 0xff) != SQLITE_CANTOPEN || QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return db;
    sqlite3_close(db);
    // Immutable: no locks, no log, no index; right only because no log is
    // there to be read and nothing here writes.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("immutable=1"));
    return openWith(url.toEncoded(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeoutMs, path);
}

} // namespace velmora::platform
