#pragma once
// Whether a file can stand in for the suite's database: it opens as SQLite,
// passes the engine's integrity check and holds every table of the suite.

#include <QString>
#include <QStringList>

namespace velmora {

// "ok" alone when the file is sound and holds the suite's tables; otherwise
// the integrity check's findings, or one line naming the missing tables.
// Raises velmora::Exception when the file is missing or does not open as a
// database (a damaged header or a file of another kind).
QStringList DatabaseFindings(const QString& path);

// Empty when the file is a sound database with the suite's tables;
// otherwise one line saying what is wrong with it.
QString DatabaseFileProblem(const QString& path);

} // namespace velmora
