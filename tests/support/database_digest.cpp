/*
 * Turns a database file into a map from table name to row count and hex SHA-1, so that two files
 * can be compared for equal contents. Tables are listed from sqlite_master by name, and each one's
 * rows are hashed in rowid order, value by value. A failure to open the file or to prepare a
 * table's query is thrown as std::runtime_error, with the handle closed first.
 */
#include "tests/support/database_digest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace velmora::test {

namespace {

QStringList tableNames(sqlite3* db)
{
    QStringList names;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return names;
}

TableDigest digestTable(sqlite3* db, const QString& table)
{
    const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    TableDigest digest;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++digest.rows;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const int type = sqlite3_column_type(statement, column);
            // The storage type comes before each value, so the integer 1 and the text "1", which
            // read back as the same bytes, still hash differently.
            hash.addData(QByteArray::number(type) + ':');
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            hash.addData(QByteArrayView(bytes, sqlite3_column_bytes(statement, column)));
            // A unit separator after each value and a record separator after each row keep
            // "ab","c" apart from "a","bc".
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    sqlite3_finalize(statement);
    digest.sha1 = hash.result().toHex();
    return digest;
}

} // namespace

QMap<QString, TableDigest> databaseDigest(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The handle is closed even on failure, since SQLite may have allocated one.
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open database");
    }
    // Waits up to ten seconds for locks held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    QMap<QString, TableDigest> digests;
    try {
        for (const QString& table : tableNames(db))
            digests.insert(table, digestTable(db, table));
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
    return digests;
}

} // namespace velmora::test
