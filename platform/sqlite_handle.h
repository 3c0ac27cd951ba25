#pragma once
// An SQLite database handle that is closed when it goes, with the engine's
// last message for error texts; and opening a file for reading only.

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

// Opens an existing database file for reading only, with the busy time-out.
// A reader of a WAL file needs the log's index (-shm) beside it; where the
// folder cannot hold one and no log waits to be read (read-only media, a
// copy in a folder the user cannot write), the file is read as it stands.
// A file that is no database still opens: the first statement says so.
// Raises velmora::Exception when the file cannot be opened at all.
sqlite3* openSqliteForReading(const QString& path, int busyTimeoutMs);

} // namespace velmora::platform
