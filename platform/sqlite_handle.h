#pragma once
// An SQLite database handle that is closed when it goes, with the engine's
// last message for error texts.

#include <QString>

struct sqlite3;

namespace velmora::platform {

struct SqliteHandle {
    sqlite3* db = nullptr;

    SqliteHandle() = default;
    ~SqliteHandle();
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;

    QString error() const;
};

} // namespace velmora::platform
