/*
 * Every set overload funnels into put, which appends the column name and its value together, so
 * the two lists stay the same length and insert can pair them by index. Integers and bools are
 * widened to qint64, a bool as 1 or 0, and a DateTime is stored as its toDays value; setting a
 * field twice appends it twice.
 */
#pragma once
// One row of the sample to insert: its columns and values in the order
// they were set.

#include "foundation/date_time.h"

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace velmora {

class DemoRow {
public:
    explicit DemoRow(const char* table) : m_table(QString::fromLatin1(table)) {}

    DemoRow& set(const char* field, const QString& value) { return put(field, value); }
    DemoRow& set(const char* field, const char* value) { return put(field, QString::fromUtf8(value)); }
    DemoRow& set(const char* field, int value) { return put(field, QVariant(qint64(value))); }
    DemoRow& set(const char* field, qint64 value) { return put(field, QVariant(value)); }
    DemoRow& set(const char* field, double value) { return put(field, QVariant(value)); }
    DemoRow& set(const char* field, bool value) { return put(field, QVariant(qint64(value ? 1 : 0))); }
    DemoRow& set(const char* field, DateTime value) { return put(field, QVariant(value.toDays())); }

    // The new row's rowid.
    qint64 insert(sqlite3* db) const;

private:
    DemoRow& put(const char* field, const QVariant& value)
    {
        m_fields.append(QString::fromLatin1(field));
        m_values.append(value);
        return *this;
    }

    QString m_table;
    QStringList m_fields;
    QVariantList m_values;
};

} // namespace velmora
