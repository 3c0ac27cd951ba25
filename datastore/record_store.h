#pragma once
// The records a dataset read, shared by the dataset and its clones: every
// record ever read or inserted keeps its index (a deleted one is only
// marked), so bookmarks stay valid; the order lists them as shown.
//
// A record is kept as the file gave it, packed into bytes: a null field
// takes one byte, a number two to nine, a text its UTF-8 length and two (or
// five past 255 bytes). The main queries at 100,000 tasks take a ninth of
// the memory a QVariant per field took (bench_datastore); the value a
// caller reads is built when it is read, and a field is found by stepping
// over the ones before it.

#include "datastore/field_type.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace velmora {

namespace platform {
class SqliteStatement;
}

struct FieldDefinition {
    QString name;   // as the dataset shows it (a repeated name gets "_1", "_2")
    QString origin; // the base table's column it is written to; empty when none
    FieldType type = FieldType::Unknown;
    bool isKey = false;
};

class RecordStore {
public:
    std::vector<FieldDefinition> fields;
    QString baseTable;
    int keyIndex = -1;
    std::vector<qint64> order;
    quint64 version = 1;

    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // The fields of a query's columns: named as the query names them (a
    // repeated name gets "_1", "_2"), typed as declared, and tied to the
    // base table's columns; keyColumn is that table's one-column key.
    void defineFields(const platform::SqliteStatement& statement, const QString& keyColumn);
    // Keeps the statement's current row as read; a field of no declared
    // type takes the type of its first value. Returns the record's index.
    qint64 addRead(const platform::SqliteStatement& statement);
    // Keeps a record of one value per field; returns its index.
    qint64 add(const std::vector<QVariant>& values);
    void replace(qint64 id, const std::vector<QVariant>& values);
    void markDeleted(qint64 id);
    bool isLive(qint64 id) const { return id >= 0 && id < qint64(m_rowAt.size()) && !m_deleted[size_t(id)]; }

    // As the dataset shows it: dates are days (a whole number of days kept
    // as an integer, or a date another tool wrote as text, too).
    QVariant value(qint64 id, int column) const;
    std::vector<QVariant> values(qint64 id) const;
    // As the file holds it, so a post can find the row again.
    QVariant original(qint64 id, int column) const;

private:
    class Arena;
    const unsigned char* cell(qint64 id, int column) const;
    qint64 keep(const std::vector<unsigned char>& record);

    std::unique_ptr<Arena> m_arena;
    std::vector<quint64> m_rowAt; // where each record's bytes start in the arena
    std::vector<char> m_deleted;
    std::vector<unsigned char> m_scratch; // a record being packed
};

} // namespace velmora
