#pragma once
// The -wal and -shm files SQLite keeps beside a database in WAL mode.

#include <QString>

namespace velmora {

// After an open that failed part-way: a full disk lets SQLite create the
// -shm and -wal files but not size them, and the stub left behind would
// stand in the way of the next program. Removes the -shm, and the -wal when
// it is empty, only when no connection of any program (this one included)
// holds them; anything in use or holding data stays.
void RemoveUnusedWalSideFiles(const QString& databasePath);

} // namespace velmora
