#pragma once
// Copies a database file that other programs may be writing, through
// SQLite's online backup: the copy is one consistent state of the file, never
// a torn mix of pages from before and after another program's commit.

#include <QDate>
#include <QString>

namespace velmora {

// Writes the copy beside the destination first and moves it into place only
// once it is whole, so an existing destination is replaced only by a good
// copy. The copy is a plain rollback-journal file that opens on its own.
// Raises velmora::Exception (the source is missing or not a database, the
// destination cannot be written, the source stayed locked too long).
void BackupDatabaseFile(const QString& source, const QString& destination);

// The name a day's backup goes by: "VelmoraV2 YYYY_MM_DD.bak".
QString BackupFileNameFor(const QDate& day);

} // namespace velmora
