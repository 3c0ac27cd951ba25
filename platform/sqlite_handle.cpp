#include "platform/sqlite_handle.h"

#include <sqlite3.h>

namespace velmora::platform {

SqliteHandle::~SqliteHandle()
{
    sqlite3_close_v2(db);
}

QString SqliteHandle::error() const
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace velmora::platform
