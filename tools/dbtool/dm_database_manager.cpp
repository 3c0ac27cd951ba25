/*
 * Adds an existing database's missing table columns. LayoutUpdateList gives, per table, a
 * comma-separated text of column names and types. Once ConnectToServer has opened m_connection,
 * UpdateDB30To40 reads each listed table's actual columns and builds one ADD clause of the absent
 * ones with MissingColumnsText. It runs that clause in a transaction that also raises user_version
 * to kSchemaVersion. Each step is traced on the DMDatabaseManager debug channel.
 */
#include "tools/dbtool/dm_database_manager.h"

#include "datastore/connection_string.h"
#include "datastore/database_schema.h"
#include "foundation/debug_agent.h"
#include "platform/exception.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMDatabaseManager");
constexpr int kTraceLevel = 0;

void log(const QString& text)
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

} // namespace

// Built on the first call and shared after; the padding blanks inside each columns text are
// trimmed away by MissingColumnsText.
const QList<LayoutUpdate>& LayoutUpdateList()
{
    static const QList<LayoutUpdate> list{
        {QStringLiteral("ITask"),
         QStringLiteral("Anniversary                datetime      ,Birthday                   datetime       ")},
    };
    return list;
}

// Each comma-separated entry splits at its first blank into a name and a type; entries that are
// empty after trimming are skipped.
QString MissingColumnsText(const QString& columns, const QStringList& existing)
{
    QString collected;
    for (const QString& entry : columns.split(QLatin1Char(','))) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const int blank = trimmed.indexOf(QLatin1Char(' '));
        const QString name = (blank < 0 ? trimmed : trimmed.left(blank)).trimmed();
        const QString type = (blank < 0 ? QString() : trimmed.mid(blank)).trimmed();
        // Names compare without case, so an existing birthday column counts as Birthday.
        if (!existing.contains(name, Qt::CaseInsensitive))
            collected += QStringLiteral(", [") + name + QStringLiteral("]  ") + type;
    }
    collected = collected.trimmed();
    // mid(1) drops the leading comma only, so one missing column gives " [Anniversary]  datetime",
    // leading blank included; nothing missing gives an empty string.
    return collected.isEmpty() ? QString() : collected.mid(1);
}

TDMDatabaseManager::TDMDatabaseManager(const QString& databasePath) : m_databasePath(databasePath) {}

TDMDatabaseManager::~TDMDatabaseManager() = default;

// Must run before UpdateDB30To40, which throws while m_connection is empty; the connection string
// also goes to the trace.
void TDMDatabaseManager::ConnectToServer()
{
    const QString connectionString = BuildConnectionString(m_databasePath);
    log(QStringLiteral("TDMDatabaseManager.ConnectToServer: ") + connectionString);
    m_connection = DbConnection::openConnectionString(connectionString);
}

void TDMDatabaseManager::Disconnect()
{
    // After this, UpdateDB30To40 throws until ConnectToServer runs again.
    m_connection.reset();
}

// queryName and sql only go to the trace; the result is the table's column list, read from the
// connection.
QStringList TDMDatabaseManager::OpenQueryWithSQL(const QString& queryName, const QString& sql, const QString& table)
{
    log(QStringLiteral("OpenQueryWithSQL: ") + queryName + QStringLiteral(", SQL: ") + sql);
    // The fields of "SELECT * FROM table" are the table's columns, whatever rows it holds.
    return m_connection->columnNames(table);
}

QStringList TDMDatabaseManager::UpdateDB30To40()
{
    if (!m_connection)
        throw Exception(QStringLiteral("The database is not connected."));
    StartTiming(QStringLiteral("UpdateDB30To40"));
    QStringList statements;
    for (const LayoutUpdate& update : LayoutUpdateList()) {
        log(QStringLiteral("UpdateDB30To40 Start to Process Table: ") + update.table);
        QString sql = QStringLiteral("SELECT * FROM ") + update.table;
        const QStringList fields = OpenQueryWithSQL(QStringLiteral("qryUpdate"), sql, update.table);
        // An empty column list is taken to mean the table is absent.
        if (fields.isEmpty())
            throw Exception(QStringLiteral("The database has no table %1.").arg(update.table));
        const QString collected = MissingColumnsText(update.columns, fields);
        if (!collected.isEmpty()) {
            log(QStringLiteral("UpdateDB30To40 Table: ") + update.table + QStringLiteral("\r\nOriginal Fields: ")
                + update.columns + QStringLiteral("\r\nActual Fields:   ") + collected);
            // e.g. with only Birthday missing this reads "ALTER table ITask ADD  [Birthday]
            // datetime".
            sql = QStringLiteral("ALTER table ") + update.table + QStringLiteral(" ADD ") + collected;
            // Every column of the statement is added, or none.
            m_connection->beginTransaction();
            try {
                m_connection->execute(sql);
                // user_version is only raised here, so a database already at a higher number keeps
                // it.
                if (m_connection->scalar(QStringLiteral("PRAGMA user_version")).toInt() < kSchemaVersion)
                    m_connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
                m_connection->commit();
            } catch (...) {
                m_connection->rollback();
                throw;
            }
            // Only committed statements are collected; an empty result means every listed table
            // already had its columns.
            statements.append(sql);
        }
        // When nothing was missing, sql still holds the SELECT text, and that is what this line
        // traces.
        log(QStringLiteral("UpdateDB30To40 Table: ") + update.table + QStringLiteral(": ") + sql);
        log(QStringLiteral("UpdateDB30To40 Finish Processing Table: ") + update.table);
    }
    LogElapsed(QStringLiteral("UpdateDB30To40 finish updating"));
    return statements;
}

} // namespace velmora
