#pragma once
// Database files for the database manager's tests: the demo set, an older
// layout, a damaged copy and a file that is no database at all.

#include <QString>

namespace velmora::test {

// A new database with the sample set of a fixed day.
void makeDemoDatabase(const QString& path);
// Every table of the suite, ITask without Anniversary and Birthday, a few
// rows, and the schema version of release 3.
void makeOlderLayoutDatabase(const QString& path);
// A copy of source with pages in the middle overwritten.
void makeDamagedCopy(const QString& source, const QString& path);
// A copy of source with one page in the middle zeroed: it opens, reads in
// part and copies, and the integrity check finds the damage.
void makeCopyWithOnePageZeroed(const QString& source, const QString& path);
// Puts the database in WAL mode, closed, in a folder where its log's index
// (-shm) cannot be made, as on read-only media: the index's name is taken by
// a link that leads nowhere, which fails even for root, to whom a read-only
// folder is writable.
void blockLogIndex(const QString& database);
// A text file.
void makeNonDatabaseFile(const QString& path);
// The file's bytes (empty when missing).
QByteArray fileBytes(const QString& path);

} // namespace velmora::test
