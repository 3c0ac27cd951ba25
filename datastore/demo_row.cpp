/*
 * Turns the collected fields into one INSERT with double-quoted column names and numbered
 * placeholders, binds each value by position, runs it and returns the connection's last inserted
 * rowid.
 */
#include "datastore/demo_row.h"

#include "platform/sqlite_statement.h"

#include <sqlite3.h>

namespace velmora {

qint64 DemoRow::insert(sqlite3* db) const
{
    QStringList names;
    QStringList places;
    for (int i = 0; i < m_fields.size(); ++i) {
        names.append(QLatin1Char('"') + m_fields[i] + QLatin1Char('"'));
        // Parameters count from 1: three fields give ?1, ?2, ?3.
        places.append(QLatin1Char('?') + QString::number(i + 1));
    }
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(m_table, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")));
    platform::SqliteStatement statement(db, sql.toUtf8().constData());
    for (int i = 0; i < m_values.size(); ++i)
        statement.bindValue(i + 1, m_values[i]);
    statement.exec();
    return sqlite3_last_insert_rowid(db);
}

} // namespace velmora
