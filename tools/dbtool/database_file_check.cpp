#include "tools/dbtool/database_file_check.h"

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace velmora {

namespace {

using Handle = platform::SqliteHandle;

// Runs a query of one text column and returns its rows; raises with the
// engine's message, which for a file of another kind is "file is not a
// database" and for a damaged one "database disk image is malformed".
QStringList textRows(Handle& handle, const char* sql, const QString& path)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle.db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw Exception(QStringLiteral("'%1' is not a usable database: %2").arg(path, handle.error()));
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw Exception(QStringLiteral("'%1' is not a usable database: %2").arg(path, handle.error()));
    return rows;
}

void openExisting(Handle& handle, const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Could not find file '%1'.").arg(path));
    // Nothing here writes, so a file on read-only media or in a folder the
    // user cannot write is checked as well.
    handle.db = platform::openSqliteForReading(path, DbConnection::kBusyTimeoutMs);
}

QStringList integrityFindings(Handle& handle, const QString& path)
{
    return textRows(handle, "PRAGMA integrity_check", path);
}

} // namespace

QStringList DatabaseFindings(const QString& path)
{
    Handle handle;
    openExisting(handle, path);
    const QStringList findings = integrityFindings(handle, path);
    if (findings != QStringList(QStringLiteral("ok")))
        return findings;
    const QString missing = missingTablesProblem(handle.db, path);
    return missing.isEmpty() ? findings : QStringList(missing);
}

QString DatabaseFileProblem(const QString& path)
{
    try {
        Handle handle;
        openExisting(handle, path);
        const QStringList findings = integrityFindings(handle, path);
        if (findings != QStringList(QStringLiteral("ok")))
            return QStringLiteral("'%1' is damaged: %2").arg(path, findings.value(0));
        return missingTablesProblem(handle.db, path);
    } catch (const Exception& error) {
        return error.message();
    }
}

} // namespace velmora
