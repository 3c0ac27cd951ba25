// The dataset's view and cursor: which of the shared records this cursor
// shows (live ones its filter lets through, in the store's order), where it
// stands among them, moving, locating and bookmarks. A view is rebuilt when
// the store's version moved on, so a change made through a clone is seen
// here at the next look.
#include "datastore/dataset.h"

#include "datastore/filter_expression.h"
#include "datastore/record_store.h"
#include "platform/exception.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Compares one cell with a wanted value for locate, by the field's type. The options only affect
// text-like fields. Every other type compares by value and ignores case and partial-key options.
bool sameValue(FieldType type, const QVariant& cell, const QVariant& wanted, int options)
{
    // A null matches only a null. A null on one side and a value on the other never match.
    if (cell.isNull() || wanted.isNull())
        return cell.isNull() && wanted.isNull();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Unknown: {
        const QString text = cell.toString();
        const QString target = wanted.toString();
        const auto sensitivity = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Partial key: a cell holding "Smithson" matches a wanted "Smith". With
        // LocateCaseInsensitive it also matches "smith".
        if (options & LocatePartialKey)
            return text.startsWith(target, sensitivity);
        return text.compare(target, sensitivity) == 0;
    }
    case FieldType::Boolean: {
        const bool flag = cell.toDouble() != 0;
        // A wanted string counts as true only for "True" in any case, "1" or "-1" after trimming.
        // Any other word, such as "yes", counts as false and so matches a cell holding 0.
        if (wanted.typeId() == QMetaType::QString) {
            const QString word = wanted.toString().trimmed();
            return flag == (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || word == QLatin1String("1")
                            || word == QLatin1String("-1"));
        }
        return flag == (wanted.toDouble() != 0);
    }
    case FieldType::DateTime: {
        // The wanted value may be a DateTime or a day count. Both sides pass through
        // DateTime::fromDays, so the two forms compare alike.
        const double days = wanted.metaType() == QMetaType::fromType<DateTime>() ? wanted.value<DateTime>().toDays()
                                                                                 : wanted.toDouble();
        return DateTime::fromDays(cell.toDouble()) == DateTime::fromDays(days);
    }
    // The wanted value is rounded to the nearest whole number first, so 4.6 finds a cell holding
    // 5.
    case FieldType::Integer: return cell.toLongLong() == std::llround(wanted.toDouble());
    case FieldType::Float: return cell.toDouble() == wanted.toDouble();
    case FieldType::Blob: return cell.toByteArray() == wanted.toByteArray();
    }
    return false;
}

} // namespace

// Every read of m_view goes through here first. The view is rebuilt only when the store's version
// moved on since it was built, and it keeps the current row when that row is still visible.
void DataSet::syncWithStore() const
{
    if (m_store && m_viewVersion != m_store->version)
        rebuildView(currentRow());
}

qint64 DataSet::currentRow() const
{
    // Gives -1 when there is no current record or the position falls outside the view.
    return m_position >= 0 && m_position < int(m_view.size()) ? m_view[size_t(m_position)] : -1;
}

bool DataSet::matchesFilter(qint64 row) const
{
    // With filtering off, no filter set, or an empty filter, every row passes.
    if (!m_filtered || !m_filter || m_filter->isEmpty())
        return true;
    // The filter asks for values by field name. Names are matched against the store's fields
    // without case, and an unknown name reports found as false with a null value.
    return m_filter->matches([&](const QString& fieldName, bool* found) {
        for (size_t i = 0; i < m_store->fields.size(); ++i) {
            if (m_store->fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) {
                *found = true;
                return m_store->value(row, int(i));
            }
        }
        *found = false;
        return QVariant();
    });
}

// keepRow is a store row to stay on. Example: view [3,7,9] standing at position 1 (row 7). If row
// 7 is deleted, the new view is [3,9]; 7 is not found, so position 1 is clamped to 1 and now names
// row 9.
void DataSet::rebuildView(qint64 keepRow) const
{
    m_view.clear();
    for (qint64 row : m_store->order)
        if (m_store->isLive(row) && matchesFilter(row))
            m_view.push_back(row);
    // Recording the version stops syncWithStore from rebuilding again until the store changes.
    m_viewVersion = m_store->version;
    if (m_view.empty()) {
        m_position = -1;
        return;
    }
    const auto kept = std::find(m_view.begin(), m_view.end(), keepRow);
    if (kept != m_view.end())
        m_position = int(kept - m_view.begin());
    else
        m_position = std::clamp(m_position, 0, int(m_view.size()) - 1);
}

int DataSet::recordCount() const
{
    if (!isActive())
        return 0;
    syncWithStore();
    return int(m_view.size());
}

int DataSet::recNo() const
{
    if (!isActive())
        return 0;
    // An inserted record is not in the view until posted, so its number is the place it will take:
    // appending to 4 records gives 5.
    if (m_state == DataSetState::Insert)
        return m_insertPosition + 1;
    syncWithStore();
    return m_position + 1;
}

void DataSet::setRecNo(int recNo)
{
    requireActive();
    // Each move first posts or cancels a pending edit, so the buffer never belongs to a record the
    // cursor has left.
    checkBrowseMode();
    syncWithStore();
    if (m_view.empty())
        return;
    // Out-of-range numbers are clamped: 0 goes to the first record, and 99 in a view of 5 goes to
    // the fifth.
    moveTo(std::clamp(recNo, 1, int(m_view.size())) - 1);
    m_bof = m_eof = false;
}

// Fires the scroll events around the position change. Callers set bof and eof only after this
// returns, so afterScroll handlers still see the previous flags.
void DataSet::moveTo(int position)
{
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    m_position = position;
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
    notifyCurrent();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    // On an empty view the position becomes -1 and both bof and eof are true.
    moveTo(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    moveTo(int(m_view.size()) - 1);
    m_bof = m_view.empty();
    m_eof = true;
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    if (m_position + 1 < int(m_view.size())) {
        moveTo(m_position + 1);
        m_bof = m_eof = false;
    } else {
        // At the last record nothing moves and no scroll events fire; only eof is set.
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    if (m_position > 0) {
        moveTo(m_position - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::moveBy(int distance)
{
    // Steps one record at a time, so each step fires scroll events. It stops early once eof or bof
    // is set, which means moveBy(1) right after last() does nothing.
    for (; distance > 0 && !m_eof; --distance)
        next();
    for (; distance < 0 && !m_bof; ++distance)
        prior();
}

bool DataSet::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    QList<Field*> fields;
    // Field names are split on ';' with empty pieces skipped and each trimmed, so "Name; City"
    // works. An unknown name raises through fieldByName.
    for (const QString& fieldName : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.append(&fieldByName(fieldName.trimmed()));
    if (fields.size() != values.size())
        throw Exception(QStringLiteral("%1: locate needs one value per field").arg(name()));
    // Scans the visible records in view order, and the first full match wins.
    for (size_t position = 0; position < m_view.size(); ++position) {
        const qint64 row = m_view[position];
        bool all = true;
        for (int i = 0; i < fields.size() && all; ++i)
            all = sameValue(fields[i]->type(), m_store->value(row, fields[i]->index()), values[i], options);
        if (all) {
            moveTo(int(position));
            m_bof = m_eof = false;
            return true;
        }
    }
    // With no match, the position, bof and eof are left as they were.
    return false;
}

Bookmark DataSet::bookmark() const
{
    if (!isActive())
        return {};
    syncWithStore();
    // The bookmark is the store row, so with no current record it is null (id -1).
    return Bookmark{currentRow()};
}

QVariant DataSet::valueAt(int position, int fieldIndex) const
{
    if (!isActive() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    syncWithStore();
    if (position < 0 || position >= int(m_view.size()))
        return {};
    // Only Edit shows through here. An inserted record is not in the view, so while inserting
    // every position still names a stored record.
    if (m_state == DataSetState::Edit && position == m_position)
        return m_buffer[size_t(fieldIndex)];
    return m_store->value(m_view[size_t(position)], fieldIndex);
}

Bookmark DataSet::bookmarkAt(int position) const
{
    if (!isActive())
        return {};
    syncWithStore();
    if (position < 0 || position >= int(m_view.size()))
        return {};
    return Bookmark{m_view[size_t(position)]};
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    if (!isActive() || bookmark.isNull())
        return false;
    syncWithStore();
    // Valid means visible now: a record that is filtered out or deleted gives false.
    return std::find(m_view.begin(), m_view.end(), bookmark.id) != m_view.end();
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    requireActive();
    checkBrowseMode();
    syncWithStore();
    const auto found = std::find(m_view.begin(), m_view.end(), bookmark.id);
    if (bookmark.isNull() || found == m_view.end())
        throw Exception(QStringLiteral("%1: Record not found").arg(name()));
    moveTo(int(found - m_view.begin()));
    m_bof = m_eof = false;
}

void DataSet::setFilter(const QString& filter)
{
    // Parsed before any member changes, so if parsing throws, the old text and expression stay.
    auto parsed = std::make_shared<FilterExpression>(FilterExpression::parse(filter));
    m_filterText = filter;
    m_filter = std::move(parsed);
    // When the filter is not in effect, only the text is stored; it applies on setFiltered(true).
    if (isActive() && m_filtered) {
        checkBrowseMode();
        // Resetting the view version makes the sync inside first() rebuild the view under the new
        // filter, even though the store has not changed.
        m_viewVersion = 0;
        first();
        notifyData();
    }
}

void DataSet::setFiltered(bool filtered)
{
    // An unchanged flag does nothing, so the cursor does not jump to the first record.
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        checkBrowseMode();
        m_viewVersion = 0;
        first();
        notifyData();
    }
}

} // namespace velmora
