/*
 * Keeps query results as packed byte records and decodes fields only when they are read. Each
 * record is a run of fields, and each field is a kind byte followed by bytes that depend on that
 * kind. Integers take the smallest width that holds them, and text shorter than 256 bytes takes a
 * one-byte length. Records are appended and never move: replace writes a new copy and repoints the
 * row, and markDeleted only sets a flag. A field is reached by skipping the fields before it, and
 * value() converts integers and text in date and float fields to days.
 */
#include "datastore/record_store.h"

#include "foundation/date_time.h"
#include "platform/sqlite_statement.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace velmora {

using platform::SqliteStatement;

namespace {

// A packed field starts with its kind; the bytes that follow depend on it.
enum Kind : unsigned char { Null, Int8, Int16, Int32, Int64, Real, ShortText, Text, Blob };

// The bytes are copied in the machine's byte order, and get reads them back the same way.
template<typename T>
void put(std::vector<unsigned char>& out, T number)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &number, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// memcpy is used because fields start at any byte offset, with no alignment.
template<typename T>
T get(const unsigned char* at)
{
    T number;
    std::memcpy(&number, at, sizeof(T));
    return number;
}

void putInteger(std::vector<unsigned char>& out, qint64 number)
{
    // The smallest width that holds the number is chosen. For example, -5 fits Int8 (2 bytes with
    // its kind), while 200 needs Int16 (3 bytes).
    if (number >= INT8_MIN && number <= INT8_MAX) {
        out.push_back(Int8);
        put(out, qint8(number));
    } else if (number >= INT16_MIN && number <= INT16_MAX) {
        out.push_back(Int16);
        put(out, qint16(number));
    } else if (number >= INT32_MIN && number <= INT32_MAX) {
        out.push_back(Int32);
        put(out, qint32(number));
    } else {
        out.push_back(Int64);
        put(out, number);
    }
}

void putBytes(std::vector<unsigned char>& out, Kind kind, QByteArrayView bytes)
{
    // Text shorter than 256 bytes gets a one-byte length, so 10 bytes take 12 in all. Longer text
    // and every blob take 5 bytes before the data.
    if (kind == Text && bytes.size() < 256) {
        out.push_back(ShortText);
        out.push_back(static_cast<unsigned char>(bytes.size()));
    } else {
        out.push_back(kind);
        put(out, quint32(bytes.size()));
    }
    out.insert(out.end(), reinterpret_cast<const unsigned char*>(bytes.data()),
               reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
}

void putValue(std::vector<unsigned char>& out, const QVariant& value)
{
    if (value.isNull()) {
        out.push_back(Null);
        return;
    }
    switch (value.typeId()) {
    // A bool is stored as the integer 0 or 1 and reads back as an integer.
    case QMetaType::Bool: putInteger(out, value.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: putInteger(out, value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float:
        out.push_back(Real);
        put(out, value.toDouble());
        return;
    case QMetaType::QByteArray: putBytes(out, Blob, value.toByteArray()); return;
    default: break;
    }
    // DateTime is a custom type, so it is checked after the switch and stored as its days, as a
    // Real.
    if (value.metaType() == QMetaType::fromType<DateTime>()) {
        out.push_back(Real);
        put(out, value.value<DateTime>().toDays());
        return;
    }
    // Every other type is stored as its UTF-8 text.
    putBytes(out, Text, value.toString().toUtf8());
}

const unsigned char* skip(const unsigned char* at)
{
    // These sizes must match what putInteger, putBytes and putValue write. Null and any unknown
    // kind take one byte.
    switch (*at) {
    case Int8: return at + 2;
    case Int16: return at + 3;
    case Int32: return at + 5;
    case Int64:
    case Real: return at + 9;
    case ShortText: return at + 2 + at[1];
    case Text:
    case Blob: return at + 5 + get<quint32>(at + 1);
    default: return at + 1;
    }
}

QVariant decode(const unsigned char* at)
{
    // Integers of every width decode as qint64, and Null or an unknown kind gives a null QVariant.
    switch (*at) {
    case Int8: return QVariant::fromValue<qint64>(get<qint8>(at + 1));
    case Int16: return QVariant::fromValue<qint64>(get<qint16>(at + 1));
    case Int32: return QVariant::fromValue<qint64>(get<qint32>(at + 1));
    case Int64: return QVariant::fromValue<qint64>(get<qint64>(at + 1));
    case Real: return get<double>(at + 1);
    case ShortText: return QString::fromUtf8(reinterpret_cast<const char*>(at + 2), at[1]);
    case Text: return QString::fromUtf8(reinterpret_cast<const char*>(at + 5), qsizetype(get<quint32>(at + 1)));
    case Blob: return QByteArray(reinterpret_cast<const char*>(at + 5), qsizetype(get<quint32>(at + 1)));
    default: return {};
    }
}

// Stored dates are days. SQLite keeps a whole number of days in a DATETIME
// column as an integer, and a date written as text by another tool is read
// as one, so both are shown as the days a date field always holds.
QVariant shown(FieldType type, const unsigned char* at)
{
    // Only date and float fields convert. For example, the integer 7 in either kind of column
    // reads as 7.0.
    if (type == FieldType::DateTime || type == FieldType::Float) {
        switch (*at) {
        case Int8:
        case Int16:
        case Int32:
        case Int64: return double(decode(at).toLongLong());
        case ShortText:
        case Text:
            if (type == FieldType::DateTime) {
                const QVariant text = decode(at);
                // Text that does not parse is returned as text. Text in a Float field falls
                // through to a plain decode.
                if (auto parsed = DateTime::fromIsoText(text.toString()))
                    return parsed->toDays();
                return text;
            }
            break;
        default: break;
        }
    }
    return decode(at);
}

FieldType typeOfKind(SqliteStatement::Storage storage)
{
    // Null maps to Unknown, so a column with no declared type stays open until its first non-null
    // value sets it.
    switch (storage) {
    case SqliteStatement::Storage::Integer: return FieldType::Integer;
    case SqliteStatement::Storage::Float: return FieldType::Float;
    case SqliteStatement::Storage::Text: return FieldType::Text;
    case SqliteStatement::Storage::Blob: return FieldType::Blob;
    case SqliteStatement::Storage::Null: break;
    }
    return FieldType::Unknown;
}

} // namespace

// Packed records one after another in blocks, so neither a record nor the
// growing whole is ever copied to a new place. Blocks start small (most
// queries read a few records) and double up to a megabyte.
class RecordStore::Arena {
public:
    static constexpr size_t kFirstBlock = 4096;
    static constexpr size_t kLargestBlock = size_t(1) << 20;

    quint64 keep(const std::vector<unsigned char>& record)
    {
        // A new block is started when the record does not fit. It takes double the last size,
        // capped at 1 MB, or the record's size if larger, so a record never spans two blocks.
        if (m_blocks.empty() || m_used + record.size() > m_blockSize) {
            const size_t next = m_blocks.empty() ? kFirstBlock : std::min(m_blockSize * 2, kLargestBlock);
            m_blockSize = std::max(next, record.size());
            // Not zeroed: only the bytes written are ever read.
            m_blocks.emplace_back(new unsigned char[m_blockSize]);
            m_used = 0;
        }
        std::memcpy(m_blocks.back().get() + m_used, record.data(), record.size());
        // The place holds the block index in the high 32 bits and the offset in the low 32. For
        // example, block 2 at offset 100 is (2<<32)|100.
        const quint64 at = (quint64(m_blocks.size() - 1) << 32) | quint64(m_used);
        m_used += record.size();
        return at;
    }

    const unsigned char* at(quint64 place) const { return m_blocks[size_t(place >> 32)].get() + (place & 0xffffffffu); }

private:
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    size_t m_blockSize = 0;
    size_t m_used = 0;
};

RecordStore::RecordStore() : m_arena(std::make_unique<Arena>()) {}

RecordStore::~RecordStore() = default;

qint64 RecordStore::keep(const std::vector<unsigned char>& record)
{
    // A row id is a position in m_rowAt, counted from 0, with a deleted flag kept at the same
    // index.
    m_rowAt.push_back(m_arena->keep(record));
    m_deleted.push_back(0);
    return qint64(m_rowAt.size()) - 1;
}

void RecordStore::defineFields(const SqliteStatement& statement, const QString& keyColumn)
{
    const int columns = statement.columnCount();
    for (int column = 0; column < columns; ++column) {
        FieldDefinition definition;
        QString fieldName = statement.columnName(column);
        // Repeated names get _1, _2 and so on, compared without case. For example, two ID columns
        // become ID and ID_1.
        for (int suffix = 1;; ++suffix) {
            const bool taken = std::any_of(fields.begin(), fields.end(), [&](const FieldDefinition& f) {
                return f.name.compare(fieldName, Qt::CaseInsensitive) == 0;
            });
            if (!taken)
                break;
            fieldName = statement.columnName(column) + QLatin1Char('_') + QString::number(suffix);
        }
        definition.name = fieldName;
        definition.type = fieldTypeFromDeclared(statement.columnDeclaredType(column));
        // Only columns that come from baseTable keep an origin, so no other column can become the
        // key.
        if (!baseTable.isEmpty() && statement.columnTable(column).compare(baseTable, Qt::CaseInsensitive) == 0)
            definition.origin = statement.columnOrigin(column);
        // Once keyIndex is set, a later column with the same origin is not taken as the key.
        definition.isKey = !definition.origin.isEmpty() && definition.origin.compare(keyColumn, Qt::CaseInsensitive) == 0
            && keyIndex < 0;
        if (definition.isKey)
            keyIndex = column;
        fields.push_back(definition);
    }
}

qint64 RecordStore::addRead(const SqliteStatement& statement)
{
    // m_scratch is reused for every record, and only the arena keeps the bytes.
    m_scratch.clear();
    // The fields are expected to be defined from this statement, one per column in the same order.
    for (int column = 0; column < int(fields.size()); ++column) {
        const auto storage = statement.storage(column);
        auto& definition = fields[size_t(column)];
        if (definition.type == FieldType::Unknown)
            definition.type = typeOfKind(storage);
        switch (storage) {
        case SqliteStatement::Storage::Null: m_scratch.push_back(Null); break;
        case SqliteStatement::Storage::Integer: putInteger(m_scratch, statement.int64(column)); break;
        case SqliteStatement::Storage::Float:
            m_scratch.push_back(Real);
            put(m_scratch, statement.real(column));
            break;
        case SqliteStatement::Storage::Text: putBytes(m_scratch, Text, statement.bytes(column)); break;
        case SqliteStatement::Storage::Blob: putBytes(m_scratch, Blob, statement.bytes(column)); break;
        }
    }
    return keep(m_scratch);
}

qint64 RecordStore::add(const std::vector<QVariant>& values)
{
    m_scratch.clear();
    for (const QVariant& value : values)
        putValue(m_scratch, value);
    return keep(m_scratch);
}

void RecordStore::replace(qint64 id, const std::vector<QVariant>& values)
{
    // The old bytes stay behind unused: a record replaced is rare next to
    // the records read, and nothing is moved.
    m_scratch.clear();
    for (const QVariant& value : values)
        putValue(m_scratch, value);
    // The id keeps its position and its deleted flag; only its place in the arena changes.
    m_rowAt[size_t(id)] = m_arena->keep(m_scratch);
}

void RecordStore::markDeleted(qint64 id)
{
    // The bytes stay readable, and only the flag changes.
    m_deleted[size_t(id)] = 1;
}

const unsigned char* RecordStore::cell(qint64 id, int column) const
{
    const unsigned char* at = m_arena->at(m_rowAt[size_t(id)]);
    // Reaching a column walks every field before it, so the cost grows with the column index.
    // values() walks a row once for all fields.
    for (int i = 0; i < column; ++i)
        at = skip(at);
    return at;
}

QVariant RecordStore::value(qint64 id, int column) const
{
    return shown(fields[size_t(column)].type, cell(id, column));
}

std::vector<QVariant> RecordStore::values(qint64 id) const
{
    std::vector<QVariant> result;
    result.reserve(fields.size());
    const unsigned char* at = m_arena->at(m_rowAt[size_t(id)]);
    for (const auto& definition : fields) {
        result.push_back(shown(definition.type, at));
        at = skip(at);
    }
    return result;
}

QVariant RecordStore::original(qint64 id, int column) const
{
    // Returns the stored value without the day conversion that value() applies.
    return decode(cell(id, column));
}

} // namespace velmora
