/*
 * Presents a dataset's records as an item model, flat or grouped under one level of group rows,
 * without copying values: each cell reads the dataset at its record's place. m_order maps view
 * rows to record places and m_rowOf back; both empty means rows are places. Grouped, m_groups
 * splits the ordered rows into consecutive runs, and an index's internal id is 0 for a top-level
 * row and group + 1 for a record under a group. A sort moves persistent indexes by record place; a
 * posted record moves by itself when it can, and other data changes reload everything.
 */
#include "components/data_set_grid_model.h"

#include "components/column_sort_keys.h"
#include "components/grid_styles.h"
#include "foundation/date_texts.h"

#include "foundation/date_time.h"

#include <QColor>
#include <QFont>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>

namespace velmora {

namespace {

bool isText(FieldType type)
{
    // Unknown field types sort as text, folded without case.
    return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Unknown;
}

} // namespace

DataSetGridModel::DataSetGridModel(QObject* parent) : QAbstractItemModel(parent) {}

void DataSetGridModel::setDataSet(DataSet* dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::dataChanged, this, &DataSetGridModel::onDataChanged);
        connect(dataSet, &DataSet::recordPosted, this, &DataSetGridModel::onRecordPosted);
        // The record being edited shows its edit as it is typed.
        connect(dataSet, &DataSet::currentChanged, this, [this] {
            // Only while the dataset is in Edit state is the current record's row repainted; an
            // empty column list has no cells to change.
            if (!m_dataSet || m_dataSet->state() != DataSetState::Edit || m_columns.isEmpty())
                return;
            emitRowChanged(rowOfPosition(m_dataSet->recNo() - 1));
        });
    }
    // The reset comes before dataSetReplaced, so listeners that follow the new dataset already see
    // its rows.
    reload();
    emit dataSetReplaced();
}

void DataSetGridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // Column numbers change with the columns, so the sort and grouping they pointed at are
    // dropped.
    m_sortColumn = -1;
    m_groupColumn = -1;
    refill();
    endResetModel();
}

int DataSetGridModel::columnOfField(const QString& fieldName) const
{
    // Field names match without case; the first matching column wins.
    for (int column = 0; column < m_columns.size(); ++column)
        if (m_columns[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

void DataSetGridModel::setRowStyler(RowStyler styler)
{
    m_styler = std::move(styler);
    if (m_rowCount == 0 || m_columns.isEmpty())
        return;
    // dataChanged needs both corners under one parent, so grouped rows are announced group by
    // group.
    if (m_groups.empty()) {
        emit QAbstractItemModel::dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
        return;
    }
    for (int group = 0; group < groupCount(); ++group) {
        const QModelIndex parent = groupIndex(group);
        emit QAbstractItemModel::dataChanged(index(0, 0, parent),
                                             index(m_groups[size_t(group)].count - 1, columnCount() - 1, parent));
    }
}

void DataSetGridModel::emitRowChanged(int row)
{
    if (row < 0 || m_columns.isEmpty())
        return;
    emit QAbstractItemModel::dataChanged(indexOfRow(row, 0), indexOfRow(row, columnCount() - 1));
}

int DataSetGridModel::rowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    if (m_groups.empty())
        return index.row();
    const quintptr id = index.internalId();
    if (id == 0)
        return -1; // a group row
    // Example: groups start at rows 0 and 3; a record index of row 1 under id 2 is the second
    // group's second record, view row 3 + 1 = 4.
    return m_groups[size_t(id - 1)].start + index.row();
}

QModelIndex DataSetGridModel::indexOfRow(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columnCount())
        return {};
    if (m_groups.empty())
        return createIndex(row, column, quintptr(0));
    // The first group starting after the row is found and the one before it holds the row; e.g.
    // starts 0, 3, 7 and row 5 give group 1, child row 2, id 2.
    const auto after = std::upper_bound(m_groups.begin(), m_groups.end(), row,
                                        [](int wanted, const Group& group) { return wanted < group.start; });
    const size_t group = size_t(after - m_groups.begin()) - 1;
    return createIndex(row - m_groups[group].start, column, quintptr(group + 1));
}

QModelIndex DataSetGridModel::groupIndex(int group, int column) const
{
    return createIndex(group, column, quintptr(0));
}

bool DataSetGridModel::isGroupRow(const QModelIndex& index) const
{
    // Ungrouped, id 0 marks a record, so the id alone cannot tell a group row.
    return !m_groups.empty() && index.isValid() && index.model() == this && index.internalId() == 0;
}

QModelIndex DataSetGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid()) {
        // Top-level rows are records when flat and groups when grouped.
        const int count = m_groups.empty() ? m_rowCount : groupCount();
        return row < count ? createIndex(row, column, quintptr(0)) : QModelIndex();
    }
    // Only a group row has children, and only as many as its count.
    if (!isGroupRow(parent) || row >= m_groups[size_t(parent.row())].count)
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex DataSetGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || m_groups.empty() || child.internalId() == 0)
        return {};
    return groupIndex(int(child.internalId() - 1));
}

bool DataSetGridModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

int DataSetGridModel::positionOfRow(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    // An empty m_order means the dataset's own order, where row and place are the same.
    return m_order.empty() ? row : m_order[size_t(row)];
}

int DataSetGridModel::rowOfPosition(int position) const
{
    if (position < 0 || position >= m_rowCount)
        return -1;
    return m_rowOf.empty() ? position : m_rowOf[size_t(position)];
}

int DataSetGridModel::fieldIndex(int column) const
{
    return column >= 0 && column < int(m_fieldOfColumn.size()) ? m_fieldOfColumn[size_t(column)] : -1;
}

int DataSetGridModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_groups.empty() ? m_rowCount : groupCount();
    if (isGroupRow(parent) && parent.column() == 0)
        return m_groups[size_t(parent.row())].count;
    return 0;
}

int DataSetGridModel::columnCount(const QModelIndex& parent) const
{
    return !parent.isValid() || isGroupRow(parent) ? int(m_columns.size()) : 0;
}

QVariant DataSetGridModel::displayValue(int column, int position, int field) const
{
    const QVariant value = m_dataSet->valueAt(position, field);
    if (value.isNull())
        return {};
    // A column editor formats the value itself; otherwise the field type decides.
    if (const auto& editor = m_columns[column].editor)
        return editor->displayValue(value);
    switch (m_dataSet->fields()[field]->type()) {
    // DateTime values are stored as a day count and shown as a QDateTime.
    case FieldType::DateTime: return DateTime::fromDays(value.toDouble()).toQDateTime();
    // Booleans have no text, so the check state alone shows them.
    case FieldType::Boolean: return {}; // shown as a check box
    case FieldType::Blob: return {};
    default: return value;
    }
}

QVariant DataSetGridModel::groupData(int group, int column, int role) const
{
    if (role != Qt::DisplayRole || column != 0 || group < 0 || group >= groupCount())
        return {};
    const Group& rows = m_groups[size_t(group)];
    const GridColumn& grouped = m_columns[m_groupColumn];
    const int field = fieldIndex(m_groupColumn);
    QString value;
    if (field >= 0) {
        // All records of a group share its key, so its first row's record stands for it.
        const int position = positionOfRow(rows.start);
        const QVariant shown = displayValue(m_groupColumn, position, field);
        // displayValue is empty for a Boolean, so the flag's stored number gives Yes or No here.
        if (m_dataSet->fields()[field]->type() == FieldType::Boolean)
            value = m_dataSet->valueAt(position, field).toDouble() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        else if (shown.typeId() == QMetaType::QDateTime)
            value = ShortDateTimeText(shown.toDateTime());
        else if (shown.typeId() == QMetaType::QDate)
            value = QLocale().toString(shown.toDate(), QLocale::ShortFormat);
        else
            value = shown.toString();
    }
    if (value.isEmpty())
        value = QStringLiteral("(none)");
    // E.g. a column captioned Status grouped on value Open with 12 records reads "Status : Open
    // (12)"; the field name is used when the caption is empty.
    return QStringLiteral("%1 : %2 (%3)")
        .arg(grouped.caption.isEmpty() ? grouped.fieldName : grouped.caption, value)
        .arg(rows.count);
}

QVariant DataSetGridModel::data(const QModelIndex& index, int role) const
{
    if (isGroupRow(index))
        return m_dataSet ? groupData(index.row(), index.column(), role) : QVariant();
    const int field = fieldIndex(index.column());
    // Cells with no matched field or no record place show nothing.
    const int position = positionOfIndex(index);
    if (!m_dataSet || field < 0 || position < 0)
        return {};
    const bool boolean = m_dataSet->fields()[field]->type() == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole: return displayValue(index.column(), position, field);
    case Qt::DecorationRole: {
        const auto& editor = m_columns[index.column()].editor;
        return editor ? QVariant(editor->icon(m_dataSet->valueAt(position, field))) : QVariant();
    }
    case Qt::EditRole: return m_dataSet->valueAt(position, field);
    case Qt::CheckStateRole:
        // A flag shown by its image (recurring, reminder) is no check box.
        if (!boolean || m_columns[index.column()].editor)
            return {};
        return m_dataSet->valueAt(position, field).toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return QVariant::fromValue(m_columns[index.column()].alignment);
    case GridRowStyleRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // The styler is called again for each of these roles; its result picks the cell style.
        const GridRowStyle style = m_styler ? m_styler(*m_dataSet, position) : GridRowStyle::Normal;
        if (role == GridRowStyleRole)
            return int(style);
        if (style == GridRowStyle::Normal)
            return {}; // the palette's, which the selection inverts
        const GridCellStyle& cell = CellStyleOf(style);
        if (role == Qt::ForegroundRole)
            return cell.text;
        if (!cell.strikeOut)
            return {};
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    default: return {};
    }
}

bool DataSetGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldIndex(index.column());
    const int position = positionOfIndex(index);
    if (!m_dataSet || field < 0 || position < 0 || m_columns[index.column()].readOnly)
        return false;
    QVariant stored = value;
    // A check-box click arrives as a check state and is stored as a bool; any role but these two
    // is refused.
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    try {
        // Writing goes through the dataset: move the cursor to the record (recNo is 1-based), open
        // it for edit, set the field and post.
        m_dataSet->setRecNo(position + 1);
        m_dataSet->edit();
        m_dataSet->fields()[field]->setValue(stored);
        m_dataSet->post();
    } catch (const std::exception&) {
        // The dataset's post-error handler has already dealt with the
        // error; the edit must not stay half done in the buffer.
        try {
            // A failing cancel is swallowed too, so the view only sees false.
            m_dataSet->cancel();
        } catch (const std::exception&) {
        }
        return false;
    }
    return true;
}

Qt::ItemFlags DataSetGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!isGroupRow(index))
        result |= Qt::ItemNeverHasChildren; // spares the view a look (and a kept index) per record
    const int field = fieldIndex(index.column());
    const auto& editor = index.isValid() ? m_columns[index.column()].editor : nullptr;
    // Group rows, read-only columns or editors, fields outside the base table and unmatched fields
    // stay neither editable nor checkable.
    if (!m_dataSet || field < 0 || isGroupRow(index) || m_columns[index.column()].readOnly
        || !m_dataSet->fields()[field]->inBaseTable() || (editor && editor->readOnly()))
        return result;
    // A plain Boolean toggles by its check box instead of an editor.
    if (m_dataSet->fields()[field]->type() == FieldType::Boolean && !editor)
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

QVariant DataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractItemModel::headerData(section, orientation, role);
    const GridColumn& column = m_columns[section];
    if (role == Qt::DisplayRole)
        return column.caption.isEmpty() ? column.fieldName : column.caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    if (role == Qt::ToolTipRole && !column.headerToolTip.isEmpty())
        return column.headerToolTip;
    return {};
}

void DataSetGridModel::sort(int column, Qt::SortOrder order)
{
    // A column of -1 passes, clearing the sort: fieldIndex(-1) is -1, so rebuildOrder keeps the
    // dataset's order.
    if (column >= int(m_columns.size()))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    relayout();
}

void DataSetGridModel::relayout()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // A group row keeps to the group of its first record.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<int, bool>> positions; // record place, is a group row
    positions.reserve(size_t(before.size()));
    for (const QModelIndex& index : before) {
        const bool group = isGroupRow(index);
        positions.emplace_back(positionOfRow(group ? m_groups[size_t(index.row())].start : rowOfIndex(index)), group);
    }

    rebuildOrder();

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const auto [position, group] = positions[size_t(i)];
        const QModelIndex record = indexOfPosition(position, before[i].column());
        // A group row becomes the new parent of its remembered record, in the same column.
        after.append(group && record.isValid() ? record.parent().siblingAtColumn(before[i].column()) : record);
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetGridModel::setGroupColumn(int column)
{
    // A column past the end or without a matched field means no grouping.
    if (column >= int(m_columns.size()) || fieldIndex(column) < 0)
        column = -1;
    if (column == m_groupColumn)
        return;
    beginResetModel();
    m_groupColumn = column;
    // The old ranks were by the previous group column.
    m_groupRank.clear();
    rebuildOrder();
    endResetModel();
}

void DataSetGridModel::rebuildOrder()
{
    m_order.clear();
    m_rowOf.clear();
    m_groups.clear();
    const int sortField = fieldIndex(m_sortColumn);
    const int groupField = fieldIndex(m_groupColumn);
    // With neither sort nor group, the maps stay empty and rows are record places.
    if (!m_dataSet || m_rowCount == 0 || (sortField < 0 && groupField < 0))
        return;
    // Each cell is read once; the sort moves only record places.
    const auto readKeys = [&](int field) {
        ColumnSortKeys keys(isText(m_dataSet->fields()[field]->type()));
        keys.reserve(size_t(m_rowCount));
        for (int position = 0; position < m_rowCount; ++position)
            keys.add(m_dataSet->valueAt(position, field));
        return keys;
    };
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    m_order.resize(size_t(m_rowCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    std::optional<ColumnSortKeys> sorted;
    if (sortField >= 0)
        sorted.emplace(readKeys(sortField));
    const auto sortedBefore = [&](int a, int b) {
        // Descending swaps the arguments, so nulls go last; stable_sort keeps equal keys in record
        // order either way.
        return descending ? sorted->less(size_t(b), size_t(a)) : sorted->less(size_t(a), size_t(b));
    };
    if (groupField < 0) {
        std::stable_sort(m_order.begin(), m_order.end(), sortedBefore);
        rebuildRowOf();
        return;
    }
    if (m_groupColumn == m_sortColumn) {
        // The groups are the sorted column's runs of equal values.
        std::stable_sort(m_order.begin(), m_order.end(), sortedBefore);
        for (int row = 0; row < m_rowCount; ++row) {
            // A new group starts only where the previous record sorts strictly before this one;
            // e.g. sorted values A, A, B make groups {start 0, count 2} and {start 2, count 1}.
            if (row == 0 || sortedBefore(m_order[size_t(row - 1)], m_order[size_t(row)]))
                m_groups.push_back({row, 0, m_dataSet->valueAt(m_order[size_t(row)], groupField)});
            ++m_groups.back().count;
        }
        rebuildRowOf();
        return;
    }
    // Each record's group as a rank, kept while the grouping and the rows
    // stay: sorting within the groups then compares two integers first.
    if (m_groupRank.empty()) {
        const ColumnSortKeys groups = readKeys(groupField);
        // Ranks come from a separate sort by the group key alone, ascending whatever the sort
        // order: e.g. keys B, A, B at places 0, 1, 2 sort to places 1, 0, 2 and give ranks 1, 0,
        // 1.
        std::vector<int> byGroup(m_order);
        std::stable_sort(byGroup.begin(), byGroup.end(),
                         [&](int a, int b) { return groups.less(size_t(a), size_t(b)); });
        m_groupRank.assign(size_t(m_rowCount), 0);
        int rank = 0;
        for (int row = 1; row < m_rowCount; ++row) {
            if (groups.less(size_t(byGroup[size_t(row - 1)]), size_t(byGroup[size_t(row)])))
                ++rank;
            m_groupRank[size_t(byGroup[size_t(row)])] = rank;
        }
    }
    const std::vector<int>& rankOf = m_groupRank;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int left = rankOf[size_t(a)];
        const int right = rankOf[size_t(b)];
        if (left != right)
            return left < right;
        // Without a sort column, records within a group keep record order.
        return sorted && sortedBefore(a, b);
    });
    for (int row = 0; row < m_rowCount; ++row) {
        const int position = m_order[size_t(row)];
        // Groups are the runs of equal rank in the new order.
        if (row == 0 || rankOf[size_t(m_order[size_t(row - 1)])] != rankOf[size_t(position)])
            m_groups.push_back({row, 0, m_dataSet->valueAt(position, groupField)});
        ++m_groups.back().count;
    }
    rebuildRowOf();
}

void DataSetGridModel::rebuildRowOf()
{
    // m_rowOf inverts m_order: e.g. order {2, 0, 1} gives rowOf {1, 2, 0}.
    m_rowOf.assign(m_order.size(), 0);
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOf[size_t(m_order[row])] = int(row);
}

void DataSetGridModel::reload()
{
    beginResetModel();
    refill();
    endResetModel();
}

void DataSetGridModel::refill()
{
    // Ranks and field numbers are rebuilt, since the dataset's records and fields may be new.
    m_groupRank.clear();
    m_fieldOfColumn.clear();
    for (const GridColumn& column : std::as_const(m_columns)) {
        const Field* field = m_dataSet ? m_dataSet->findField(column.fieldName) : nullptr;
        m_fieldOfColumn.push_back(field ? field->index() : -1);
    }
    // Only the count is kept; values are read from the dataset when needed.
    m_rowCount = m_dataSet ? m_dataSet->recordCount() : 0;
    rebuildOrder();
}

void DataSetGridModel::onRecordPosted(const Bookmark& record)
{
    // The flag tells onDataChanged whether this post was already reflected, so a following
    // dataChanged can skip the reload.
    m_postedHandled = false;
    // A changed record count means an insert or delete, left to the full reload.
    if (!m_dataSet || m_dataSet->recordCount() != m_rowCount || m_columns.isEmpty())
        return;
    const int position = m_dataSet->recNo() - 1;
    // Only a post of the record at the cursor is handled here.
    if (m_dataSet->bookmarkAt(position) != record)
        return;
    m_postedHandled = true;
    if (!m_groups.empty()) {
        // Moving between groups that stay is a new order; a group that
        // comes or goes changes the rows themselves.
        m_groupRank.clear(); // the record's group may have changed
        if (groupsStayAfterPost(position))
            relayout();
        else
            reload();
        emitRowChanged(rowOfPosition(position));
        return;
    }
    const int row = rowOfPosition(position);
    const int field = fieldIndex(m_sortColumn);
    if (field >= 0) {
        // The record may now sort elsewhere: find its new row among the others.
        const bool text = isText(m_dataSet->fields()[field]->type());
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        const QVariant value = m_dataSet->valueAt(position, field);
        // The record's new row is searched among the other records, which stay in order;
        // upper_bound puts it after records with an equal key.
        std::vector<int> others = m_order;
        others.erase(others.begin() + row);
        const auto place = std::upper_bound(others.begin(), others.end(), value, [&](const QVariant& v, int other) {
            const QVariant otherValue = m_dataSet->valueAt(other, field);
            return descending ? ColumnSortKeys::lessValues(otherValue, v, text)
                              : ColumnSortKeys::lessValues(v, otherValue, text);
        });
        const int newRow = int(place - others.begin());
        if (newRow != row) {
            // Qt counts the destination before the move: e.g. row 2 going to row 5 is moved to
            // before row 6.
            beginMoveRows({}, row, row, {}, newRow > row ? newRow + 1 : newRow);
            others.insert(others.begin() + newRow, position);
            m_order = std::move(others);
            rebuildRowOf();
            endMoveRows();
        }
    }
    emitRowChanged(rowOfPosition(position));
}

bool DataSetGridModel::groupsStayAfterPost(int position) const
{
    const QModelIndex record = indexOfPosition(position);
    if (!record.isValid())
        return false;
    const int own = record.parent().row();
    const int field = fieldIndex(m_groupColumn);
    // Groups exist, so the group column's field is matched.
    const bool text = isText(m_dataSet->fields()[field]->type());
    const QVariant value = m_dataSet->valueAt(position, field);
    for (int group = 0; group < groupCount(); ++group) {
        const QVariant& key = m_groups[size_t(group)].value;
        // Two values neither less than the other share a key; the groups stay if that key is the
        // record's own group's, or if its old group keeps other records, while a key matching no
        // group is a new group, so false.
        if (!ColumnSortKeys::lessValues(value, key, text) && !ColumnSortKeys::lessValues(key, value, text))
            return group == own || m_groups[size_t(own)].count > 1;
    }
    return false;
}

void DataSetGridModel::onDataChanged()
{
    const bool handled = m_postedHandled;
    m_postedHandled = false;
    // The reload is skipped only after a handled post with the record count unchanged; the flag is
    // used once.
    if (handled && m_dataSet && m_dataSet->recordCount() == m_rowCount)
        return;
    reload();
}

} // namespace velmora
