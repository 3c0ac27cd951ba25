/*
 * Shows a DataSetGridModel in a tree view and keeps its current row and the dataset's cursor in
 * step: followCursor moves the row to the cursor, currentChanged moves the cursor to the row, and
 * m_following stops either from feeding the other. Group rows are painted whole by drawGroupRow.
 * Selected rows are cached as ascending model rows, marked stale by any selection or row-order
 * change and rebuilt on the next GridSelection call.
 */
#include "components/data_grid.h"

#include "components/grid_editor_delegate.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace velmora {

DataGrid::DataGrid(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Rows under a group keep their first column whole (it often holds a
    // 24-pixel picture); the group's sign is painted by drawGroupRow.
    setIndentation(0);
    setUniformRowHeights(true); // lets the view skip measuring 100,000 rows
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    // Starting with no sort column (-1) shows the dataset's own order; the clearable indicator
    // lets header clicks return to it.
    header()->setSortIndicatorClearable(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    setItemDelegate(new GridEditorDelegate(this));
    setGridStyleSheet(ClassicStyleSheet());
}

void DataGrid::setGridStyleSheet(const GridStyleSheet& sheet)
{
    m_styleSheet = sheet;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, sheet.background.background);
    colours.setColor(QPalette::AlternateBase, sheet.oddRows.background);
    setPalette(colours);
    setAlternatingRowColors(true);
    setEditTriggers(sheet.readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::SelectedClicked);
    viewport()->update();
}

void DataGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row spans the header's whole length, moved left by the horizontal scroll, so fills cover
    // every column even when scrolled.
    const QRect row(-header()->offset(), option.rect.top(), header()->length(), option.rect.height());
    if (m_model && m_model->isGroupRow(index)) {
        drawGroupRow(painter, option, index, row);
        return;
    }
    // The view fills only the odd rows itself (with AlternateBase); even
    // rows are filled here first.
    if (m_styleSheet.evenRows.background.isValid())
        painter->fillRect(row, m_styleSheet.evenRows.background);
    QStyleOptionViewItem shown = option;
    if (m_styleSheet.oddRows.background.isValid())
        shown.palette.setColor(QPalette::AlternateBase, m_styleSheet.oddRows.background);
    QTreeView::drawRow(painter, shown, index);
}

// A group row is its caption across the whole row after the expand sign;
// painted here rather than spanned by the view, which would keep a
// persistent index per group.
void DataGrid::drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QRect& row) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    const GridCellStyle& style = m_styleSheet.groupRows;
    painter->fillRect(row, selected ? option.palette.highlight().color()
                                    : style.background.isValid() ? style.background : option.palette.base().color());
    // The sign sits at the viewport position of whichever column is shown first, even after
    // columns are moved.
    const int treeColumn = header()->logicalIndex(0);
    constexpr int kGroupSignWidth = 20;
    const QRect branch(columnViewportPosition(treeColumn), row.top(), kGroupSignWidth, row.height());
    QStyleOptionViewItem sign = option;
    sign.rect = branch;
    sign.state |= QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index))
        sign.state |= QStyle::State_Open;
    QWidget::style()->drawPrimitive(QStyle::PE_IndicatorBranch, &sign, painter, this);
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : style.text.isValid() ? style.text : option.palette.text().color());
    // The caption starts 4 pixels past the sign and ends 4 short of the row's right edge; its
    // width is kept at zero or more for narrow rows.
    const QRect text(branch.right() + 4, row.top(), std::max(0, row.right() - branch.right() - 8), row.height());
    // The model gives a group row text only in column 0, so that column's display is read.
    const QString caption = index.siblingAtColumn(0).data().toString();
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(caption, Qt::ElideRight, text.width()));
    painter->setPen(QColor(0xc8, 0xd0, 0xda));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}

void DataGrid::setGridModel(DataSetGridModel* model)
{
    // Drops every connection from the old model, so its resets no longer reach this grid.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    m_selectionStale = true;
    if (!model) {
        followDataSet();
        return;
    }
    for (int column = 0; column < model->columns().size(); ++column) {
        header()->resizeSection(column, model->columns()[column].width);
        header()->setSectionHidden(column, !model->columns()[column].visible);
    }
    // After a reset the rows are new: group signs and expansion are set first, so followCursor can
    // then find and show the current record.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_selectionStale = true;
        showGroups();
        followCursor();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_selectionStale = true; });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { m_selectionStale = true; });
    connect(model, &DataSetGridModel::dataSetReplaced, this, &DataGrid::followDataSet);
    showGroups();
    followDataSet();
}

void DataGrid::groupByColumn(int column)
{
    if (!m_model || column == m_model->groupColumn())
        return;
    m_model->setGroupColumn(column); // resets the rows: showGroups follows
    followCursor();
}

void DataGrid::showGroups()
{
    // Group signs and expansion are on only while the model has groups; every group opens expanded
    // after each reset.
    const bool grouped = m_model && m_model->groupCount() > 0;
    setRootIsDecorated(grouped);
    setItemsExpandable(grouped);
    if (grouped)
        expandAll();
}

void DataGrid::followDataSet()
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    // The grid follows whatever dataset the model holds now, and is called again whenever the
    // model's dataset is replaced.
    m_dataSet = m_model ? m_model->dataSet() : nullptr;
    // After dataChanged the dataset says currentChanged as well.
    if (m_dataSet)
        connect(m_dataSet, &DataSet::currentChanged, this, &DataGrid::followCursor);
    followCursor();
}

void DataGrid::followCursor()
{
    if (!m_model || !m_model->dataSet())
        return;
    DataSet* dataSet = m_model->dataSet();
    // recNo counts from 1, rows from 0; an inactive dataset asks for place -1, and an invalid
    // target clears the current row below.
    const QModelIndex target = m_model->indexOfPosition(dataSet->isActive() ? dataSet->recNo() - 1 : -1);
    if (target == currentIndex())
        return;
    if (target.parent().isValid() && !isExpanded(target.parent()))
        expand(target.parent());
    // A multi-selection outlives the cursor walking over it.
    const QItemSelection selection = selectionModel()->selection();
    // Several ranges, or one range over more than one row, make a multi-selection; e.g. rows 2 and
    // 5 picked with Ctrl are two ranges, while a lone current row is one range of height 1.
    const bool multiple = selection.size() > 1 || (selection.size() == 1 && selection.first().height() > 1);
    // m_following tells currentChanged that this move came from the cursor, so it is not sent back
    // to the dataset.
    m_following = true;
    if (!target.isValid())
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(target, multiple ? QItemSelectionModel::NoUpdate
                                                           : QItemSelectionModel::ClearAndSelect
                                                                 | QItemSelectionModel::Rows);
    m_following = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_following || !m_model || !m_model->dataSet() || !current.isValid())
        return;
    DataSet* dataSet = m_model->dataSet();
    const int position = m_model->positionOfIndex(current);
    // Moving the cursor is skipped when the dataset is closed, the row is a group row (place -1),
    // or the cursor is already on the record.
    if (!dataSet->isActive() || position < 0 || dataSet->recNo() == position + 1)
        return;
    try {
        // setRecNo may post a pending edit first; it is 1-based, so row place 3 becomes record 4.
        dataSet->setRecNo(position + 1);
    } catch (const std::exception&) {
        // The pending edit could not be posted: the cursor stays, and so
        // must the grid's current row.
        followCursor();
    }
}

void DataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    m_selectionStale = true;
}

GridLayout DataGrid::columnLayout() const
{
    GridLayout layout;
    if (!m_model)
        return layout;
    const QHeaderView* top = header();
    for (int visual = 0; visual < top->count(); ++visual) {
        const int logical = top->logicalIndex(visual);
        const GridColumn& column = m_model->columns()[logical];
        const bool hidden = top->isSectionHidden(logical);
        // A hidden section reports size 0, so hidden columns keep the model's width for when they
        // are shown again.
        layout.columns.append({column.fieldName, hidden ? column.width : top->sectionSize(logical), !hidden});
    }
    // Sort and group are stored by field name, not column number, so a layout survives columns
    // being added or reordered.
    if (m_model->sortColumn() >= 0) {
        layout.sortField = m_model->columns()[m_model->sortColumn()].fieldName;
        layout.sortOrder = m_model->sortOrder();
    }
    if (m_model->groupColumn() >= 0)
        layout.groupField = m_model->columns()[m_model->groupColumn()].fieldName;
    return layout;
}

void DataGrid::applyColumnLayout(const GridLayout& layout)
{
    if (!m_model)
        return;
    QHeaderView* top = header();
    int visual = 0;
    // Each listed column found is moved to the next visual slot in the layout's order; columns the
    // layout omits end up after them.
    for (const GridColumnLayout& column : layout.columns) {
        const int logical = m_model->columnOfField(column.fieldName);
        if (logical < 0)
            continue; // a column this grid no longer has
        top->moveSection(top->visualIndex(logical), visual++);
        top->resizeSection(logical, column.width);
        top->setSectionHidden(logical, !column.visible);
    }
    const int sortColumn = layout.sortField.isEmpty() ? -1 : m_model->columnOfField(layout.sortField);
    // With sorting enabled, the view hands the new indicator to the model's sort; an unknown or
    // empty sort field gives -1, the dataset's own order.
    top->setSortIndicator(sortColumn, layout.sortOrder);
    groupByColumn(layout.groupField.isEmpty() ? -1 : m_model->columnOfField(layout.groupField));
}

bool DataGrid::saveColumnLayout(const QString& gridName) const
{
    return saveGridLayout(gridName, columnLayout());
}

void DataGrid::restoreColumnLayout(const QString& gridName)
{
    const GridLayout layout = loadGridLayout(gridName);
    if (!layout.columns.isEmpty())
        applyColumnLayout(layout);
}

const std::vector<int>& DataGrid::selectedRows() const
{
    // The list is rebuilt only after a selection or row-order change marked it stale, so many
    // selectedRowValue calls in a loop share one build.
    if (m_selectionStale) {
        m_selectedRows.clear();
        // Group rows map to -1 and are left out, so only records are counted.
        if (selectionModel())
            for (const QModelIndex& index : selectionModel()->selectedRows())
                if (const int row = m_model ? m_model->rowOfIndex(index) : -1; row >= 0)
                    m_selectedRows.push_back(row); // group rows hold no record
        // Selected ranges come in selection order; sorting gives the top-to-bottom row order, so
        // index 0 is the topmost selected record.
        std::sort(m_selectedRows.begin(), m_selectedRows.end());
        m_selectionStale = false;
    }
    return m_selectedRows;
}

int DataGrid::selectedRowCount() const
{
    return int(selectedRows().size());
}

QVariant DataGrid::selectedRowValue(int index, int column) const
{
    const auto& rows = selectedRows();
    if (!m_model || index < 0 || index >= int(rows.size()))
        return {};
    // EditRole gives the stored field value, not its display form; an out-of-range index gives an
    // empty value.
    return m_model->data(m_model->indexOfRow(rows[size_t(index)], column), Qt::EditRole);
}

int DataGrid::selectedRecordIndex(int index) const
{
    const auto& rows = selectedRows();
    if (!m_model || index < 0 || index >= int(rows.size()))
        return -1;
    return m_model->positionOfRow(rows[size_t(index)]);
}

void DataGrid::clearSelection()
{
    QTreeView::clearSelection();
    m_selectionStale = true;
}

void DataGrid::beginUpdate()
{
    // Only the outermost begin turns painting off; e.g. two nested begins need two ends before it
    // turns back on.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void DataGrid::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

} // namespace velmora
