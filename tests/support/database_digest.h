#pragma once
// What a database file holds, table by table, as row counts and SHA-1 sums
// of every row in key order: equal digests mean equal contents.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace velmora::test {

struct TableDigest {
    qint64 rows = 0;
    QByteArray sha1; // hex
    bool operator==(const TableDigest& other) const { return rows == other.rows && sha1 == other.sha1; }
};

// Every table of the file (the engine's own included), by name.
QMap<QString, TableDigest> databaseDigest(const QString& path);

} // namespace velmora::test
