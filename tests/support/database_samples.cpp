#include "tests/support/database_samples.h"

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "datastore/demo_data.h"
#include "foundation/date_time.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace velmora::test {

void makeDemoDatabase(const QString& path)
{
    createDatabase(path, [](sqlite3* db) { addDemoData(db, DateTime::fromParts(2026, 3, 2, 0, 0, 0)); });
}

void makeOlderLayoutDatabase(const QString& path)
{
    auto connection = DbConnection::open(path, true);
    for (TableSchema table : databaseTables()) {
        if (table.name == QLatin1String("ITask"))
            table.columns.removeIf([](const ColumnSchema& column) {
                return column.name == QLatin1String("Anniversary") || column.name == QLatin1String("Birthday");
            });
        connection->execute(createTableSql(table));
    }
    connection->execute(QStringLiteral("INSERT INTO ITask (Subject) VALUES ('Older task one')"));
    connection->execute(QStringLiteral("INSERT INTO ITask (Subject) VALUES ('Older task two')"));
    connection->execute(QStringLiteral("PRAGMA user_version = 3"));
}

namespace {

// A copy of source at path, opened for writing damage into it.
void openCopyToDamage(const QString& source, const QString& path, QFile& file)
{
    QFile::remove(path);
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy");
    file.setFileName(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 8 * 4096)
        throw std::runtime_error("database too small to damage");
}

} // namespace

void makeDamagedCopy(const QString& source, const QString& path)
{
    QFile file;
    openCopyToDamage(source, path, file);
    // Garbage over whole b-tree pages, the header page left alone, so the
    // file still opens and the damage is found by reading it.
    for (qint64 page = 2; page < file.size() / 4096; page += 3) {
        file.seek(page * 4096);
        file.write(QByteArray(4096, '\xA5'));
    }
}

void makeCopyWithOnePageZeroed(const QString& source, const QString& path)
{
    // A leaf page of the items in the middle of them: rows are lost, the
    // file's structure above them still reads. Chosen by what the page
    // holds, so a change of the schema's layout does not move the damage
    // onto an index or the schema itself.
    qint64 page = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const char* sql = "SELECT pageno FROM dbstat WHERE name = 'ITask' AND pagetype = 'leaf' ORDER BY pageno";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            std::vector<qint64> leaves;
            while (sqlite3_step(statement) == SQLITE_ROW)
                leaves.push_back(sqlite3_column_int64(statement, 0));
            if (!leaves.empty())
                page = leaves[leaves.size() / 2] - 1;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    if (page <= 0)
        throw std::runtime_error("no leaf page of the items to damage");
    QFile file;
    openCopyToDamage(source, path, file);
    file.seek(page * 4096);
    file.write(QByteArray(4096, '\0'));
}

void blockLogIndex(const QString& database)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK || QFile::exists(database + QStringLiteral("-wal")))
        throw std::runtime_error("cannot put the database in WAL mode");
    if (!QFile::link(QStringLiteral("/nonexistent/velmora/index"), database + QStringLiteral("-shm")))
        throw std::runtime_error("cannot take the index's name");
}

void makeNonDatabaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write");
    file.write("These are the minutes of the last meeting, not a database.\n");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velmora::test
