#include "components/data_set_grid_model.h"

#include "components/column_sort_keys.h"

#include "foundation/date_time.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace velmora {

namespace {

bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Unknown;
}

} // namespace

DataSetGridModel::DataSetGridModel(QObject* parent) : QAbstractTableModel(parent) {}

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
            if (!m_dataSet || m_dataSet->state() != DataSetState::Edit || m_columns.isEmpty())
                return;
            const int row = rowOfPosition(m_dataSet->recNo() - 1);
            if (row >= 0)
                emit QAbstractTableModel::dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    reload();
    emit dataSetReplaced();
}

void DataSetGridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_sortColumn = -1;
    refill();
    endResetModel();
}

int DataSetGridModel::columnOfField(const QString& fieldName) const
{
    for (int column = 0; column < m_columns.size(); ++column)
        if (m_columns[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

void DataSetGridModel::setRowStyler(RowStyler styler)
{
    m_styler = std::move(styler);
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit QAbstractTableModel::dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

int DataSetGridModel::positionOfRow(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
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
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetGridModel::displayValue(int position, int field) const
{
    const QVariant value = m_dataSet->valueAt(position, field);
    if (value.isNull())
        return {};
    switch (m_dataSet->fields()[field]->type()) {
    case FieldType::DateTime: return DateTime::fromDays(value.toDouble()).toQDateTime();
    case FieldType::Boolean: return {}; // shown as a check box
    case FieldType::Blob: return {};
    default: return value;
    }
}

QVariant DataSetGridModel::data(const QModelIndex& index, int role) const
{
    const int field = fieldIndex(index.column());
    const int position = positionOfRow(index.row());
    if (!m_dataSet || field < 0 || position < 0)
        return {};
    const bool boolean = m_dataSet->fields()[field]->type() == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole: return displayValue(position, field);
    case Qt::EditRole: return m_dataSet->valueAt(position, field);
    case Qt::CheckStateRole:
        if (!boolean)
            return {};
        return m_dataSet->valueAt(position, field).toDouble() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return QVariant::fromValue(m_columns[index.column()].alignment);
    case GridRowStyleRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        const GridRowStyle style = m_styler ? m_styler(*m_dataSet, position) : GridRowStyle::Normal;
        if (role == GridRowStyleRole)
            return int(style);
        if (role == Qt::ForegroundRole) {
            if (style == GridRowStyle::Red)
                return QColor(Qt::red);
            if (style == GridRowStyle::Grey || style == GridRowStyle::StrikeOut)
                return QColor(Qt::gray);
            return {};
        }
        if (style != GridRowStyle::StrikeOut)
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
    const int position = positionOfRow(index.row());
    if (!m_dataSet || field < 0 || position < 0 || m_columns[index.column()].readOnly)
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    try {
        m_dataSet->setRecNo(position + 1);
        m_dataSet->edit();
        m_dataSet->fields()[field]->setValue(stored);
        m_dataSet->post();
    } catch (const std::exception&) {
        // The dataset's post-error handler has already dealt with the
        // error; the edit must not stay half done in the buffer.
        try {
            m_dataSet->cancel();
        } catch (const std::exception&) {
        }
        return false;
    }
    return true;
}

Qt::ItemFlags DataSetGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const int field = fieldIndex(index.column());
    if (!m_dataSet || field < 0 || m_columns[index.column()].readOnly || !m_dataSet->fields()[field]->inBaseTable())
        return result;
    if (m_dataSet->fields()[field]->type() == FieldType::Boolean)
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

QVariant DataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = m_columns[section];
    if (role == Qt::DisplayRole)
        return column.caption.isEmpty() ? column.fieldName : column.caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    return {};
}

void DataSetGridModel::sort(int column, Qt::SortOrder order)
{
    if (column >= int(m_columns.size()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> positions;
    positions.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        positions.push_back(positionOfRow(index.row()));

    m_sortColumn = column;
    m_sortOrder = order;
    rebuildOrder();

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after.append(index(rowOfPosition(positions[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetGridModel::rebuildOrder()
{
    m_order.clear();
    m_rowOf.clear();
    const int field = fieldIndex(m_sortColumn);
    if (!m_dataSet || field < 0 || m_rowCount == 0)
        return;
    // Each cell is read once; the sort moves only record places.
    ColumnSortKeys keys(isText(m_dataSet->fields()[field]->type()));
    keys.reserve(size_t(m_rowCount));
    for (int position = 0; position < m_rowCount; ++position)
        keys.add(m_dataSet->valueAt(position, field));
    m_order.resize(size_t(m_rowCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return descending ? keys.less(size_t(b), size_t(a)) : keys.less(size_t(a), size_t(b));
    });
    rebuildRowOf();
}

void DataSetGridModel::rebuildRowOf()
{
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
    m_fieldOfColumn.clear();
    for (const GridColumn& column : std::as_const(m_columns)) {
        const Field* field = m_dataSet ? m_dataSet->findField(column.fieldName) : nullptr;
        m_fieldOfColumn.push_back(field ? field->index() : -1);
    }
    m_rowCount = m_dataSet ? m_dataSet->recordCount() : 0;
    rebuildOrder();
}

void DataSetGridModel::onRecordPosted(const Bookmark& record)
{
    m_postedHandled = false;
    if (!m_dataSet || m_dataSet->recordCount() != m_rowCount || m_columns.isEmpty())
        return;
    const int position = m_dataSet->recNo() - 1;
    if (m_dataSet->bookmarkAt(position) != record)
        return;
    m_postedHandled = true;
    const int row = rowOfPosition(position);
    const int field = fieldIndex(m_sortColumn);
    if (field >= 0) {
        // The record may now sort elsewhere: find its new row among the others.
        const bool text = isText(m_dataSet->fields()[field]->type());
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        const QVariant value = m_dataSet->valueAt(position, field);
        std::vector<int> others = m_order;
        others.erase(others.begin() + row);
        const auto place = std::upper_bound(others.begin(), others.end(), value, [&](const QVariant& v, int other) {
            const QVariant otherValue = m_dataSet->valueAt(other, field);
            return descending ? ColumnSortKeys::lessValues(otherValue, v, text)
                              : ColumnSortKeys::lessValues(v, otherValue, text);
        });
        const int newRow = int(place - others.begin());
        if (newRow != row) {
            beginMoveRows({}, row, row, {}, newRow > row ? newRow + 1 : newRow);
            others.insert(others.begin() + newRow, position);
            m_order = std::move(others);
            rebuildRowOf();
            endMoveRows();
        }
    }
    const int shown = rowOfPosition(position);
    emit QAbstractTableModel::dataChanged(index(shown, 0), index(shown, columnCount() - 1));
}

void DataSetGridModel::onDataChanged()
{
    const bool handled = m_postedHandled;
    m_postedHandled = false;
    if (handled && m_dataSet && m_dataSet->recordCount() == m_rowCount)
        return;
    reload();
}

} // namespace velmora
