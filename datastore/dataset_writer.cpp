// What a post or delete writes to the query's base table: each in its own
// transaction (a savepoint inside a caller's), and kept in the records only
// once the file has it. An update is optimistic: it changes the row only
// where it still holds what was read.
#include "datastore/dataset.h"

#include "datastore/db_connection.h"
#include "datastore/record_store.h"
#include "platform/exception.h"
#include "platform/sqlite_statement.h"

#include <algorithm>

namespace velmora {

using platform::SqliteStatement;

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void bindAll(SqliteStatement& statement, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i + 1, values[i]);
}

} // namespace

void DataSet::inTransaction(const std::function<void()>& write)
{
    const int depth = m_connection->transactionDepth();
    m_connection->beginTransaction();
    try {
        write();
        m_connection->commit();
    } catch (...) {
        // A failed commit has already ended the transaction; the error to
        // report is the one that stopped the write.
        if (m_connection->transactionDepth() > depth)
            m_connection->rollback();
        throw;
    }
}

void DataSet::writeRecord()
{
    if (m_baseTable.isEmpty())
        throw Exception(QStringLiteral("%1: the query reads no single table and cannot be changed").arg(name()));
    const bool inserting = m_state == DataSetState::Insert;
    if (!inserting && m_keyIndex < 0)
        throw Exception(QStringLiteral("%1: the query has no key field to update by").arg(name()));
    std::vector<QVariant> written;
    inTransaction([&] { written = inserting ? writeInsert() : writeUpdate(); });

    if (inserting) {
        const qint64 id = m_store->add(written);
        // The new record stands where it was inserted, for every cursor on the store.
        auto place = m_store->order.end();
        if (m_insertPosition >= 0 && m_insertPosition < int(m_view.size()))
            place = std::find(m_store->order.begin(), m_store->order.end(), m_view[size_t(m_insertPosition)]);
        m_store->order.insert(place, id);
        ++m_store->version;
        rebuildView(id);
        if (currentRow() != id) // filtered out: stay near where it was inserted
            m_position = std::clamp(m_insertPosition, 0, int(m_view.size()) - 1);
    } else {
        const qint64 row = currentRow();
        m_store->replace(row, written);
        ++m_store->version;
        m_viewVersion = 0; // the filter may judge the changed record differently
        rebuildView(row);
    }
}

std::vector<QVariant> DataSet::writeInsert()
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (size_t i = 0; i < m_store->fields.size(); ++i) {
        const auto& definition = m_store->fields[i];
        // A field never assigned takes the column's default; one assigned,
        // even to null, is written as the user left it.
        if (definition.origin.isEmpty() || !m_assigned[i])
            continue;
        columns << quoted(definition.origin);
        values << m_buffer[i];
        marks << QStringLiteral("?%1").arg(values.size());
    }
    QString sql = QStringLiteral("INSERT INTO %1 ").arg(quoted(m_baseTable));
    if (columns.isEmpty())
        sql += QStringLiteral("DEFAULT VALUES");
    else
        sql += QStringLiteral("(%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    SqliteStatement statement(m_connection->handle(), sql.toUtf8().constData());
    bindAll(statement, values);
    statement.exec();

    std::vector<QVariant> row = m_buffer;
    if (m_keyIndex >= 0) {
        const QVariant& key = m_buffer[size_t(m_keyIndex)];
        readBack(key.isNull() ? m_connection->lastInsertRowId() : key.toLongLong(), row);
    }
    return row;
}

std::vector<QVariant> DataSet::writeUpdate()
{
    const qint64 row = currentRow();
    QStringList assignments;
    QStringList conditions;
    QVariantList changed;
    QVariantList originals;
    for (size_t i = 0; i < m_store->fields.size(); ++i) {
        const auto& definition = m_store->fields[i];
        if (definition.origin.isEmpty())
            continue;
        const QVariant stored = m_store->value(row, int(i));
        if (m_buffer[i].isNull() == stored.isNull() && m_buffer[i] == stored)
            continue;
        changed << m_buffer[i];
        assignments << QStringLiteral("%1 = ?%2").arg(quoted(definition.origin)).arg(changed.size());
        conditions << quoted(definition.origin);
        originals << m_store->original(row, int(i));
    }
    const QVariant key = m_store->original(row, m_keyIndex);
    if (!assignments.isEmpty()) {
        // The row must still hold what was read in every column this post
        // changes: otherwise another program changed it meanwhile, and its
        // change is not to be overwritten. A column that already holds the
        // new value loses nothing (two records of a join sharing one row
        // post the same mark). The values are bound as the file gave them
        // (a date as its text, a whole day as an integer); IS lets a null
        // match a null.
        QVariantList values = changed;
        values << key;
        QString where = QStringLiteral("%1 = ?%2")
                            .arg(quoted(m_store->fields[size_t(m_keyIndex)].origin))
                            .arg(values.size());
        for (int i = 0; i < originals.size(); ++i) {
            values << originals[i];
            where += QStringLiteral(" AND (%1 IS ?%2 OR %1 IS ?%3)").arg(conditions[i]).arg(values.size()).arg(i + 1);
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(quoted(m_baseTable), assignments.join(QStringLiteral(", ")), where);
        SqliteStatement statement(m_connection->handle(), sql.toUtf8().constData());
        bindAll(statement, values);
        statement.exec();
        if (m_connection->scalar(QStringLiteral("SELECT changes()")).toLongLong() == 0)
            throw Exception(QStringLiteral(
                "Row cannot be located for updating. Some values may have been changed since it was last read."));
    }
    std::vector<QVariant> updated = m_buffer;
    readBack(key.toLongLong(), updated);
    return updated;
}

void DataSet::readBack(qint64 key, std::vector<QVariant>& row)
{
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1")
                            .arg(quoted(m_baseTable), quoted(m_store->fields[size_t(m_keyIndex)].origin));
    SqliteStatement statement(m_connection->handle(), sql.toUtf8().constData());
    statement.bind(1, std::int64_t(key));
    if (!statement.step())
        throw Exception(QStringLiteral(
            "Key value for this row was changed or deleted at the data store. The local row is now deleted."));
    // As the file holds them: the store shows them the way fields read.
    for (int column = 0; column < statement.columnCount(); ++column) {
        const QString origin = statement.columnName(column);
        for (size_t i = 0; i < m_store->fields.size(); ++i)
            if (m_store->fields[i].origin.compare(origin, Qt::CaseInsensitive) == 0)
                row[i] = statement.value(column);
    }
}

void DataSet::writeDelete(qint64 row)
{
    inTransaction([&] {
        m_connection->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
                                  .arg(quoted(m_baseTable), quoted(m_store->fields[size_t(m_keyIndex)].origin)),
                              {m_store->original(row, m_keyIndex)});
    });
}

} // namespace velmora
