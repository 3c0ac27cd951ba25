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
// A text file.
void makeNonDatabaseFile(const QString& path);
// The file's bytes (empty when missing).
QByteArray fileBytes(const QString& path);

} // namespace velmora::test
