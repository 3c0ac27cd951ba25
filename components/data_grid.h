#pragma once
// The grid a list window shows its dataset in: rows follow the dataset and
// the current row is its cursor, both ways; header clicks sort; several rows
// can be selected and are handed to the data module as a GridSelection.
// Grouped by a column, its group rows expand and collapse; the style sheet
// colours the rows.

#include "components/data_set_grid_model.h"
#include "components/grid_layout.h"
#include "components/grid_selection.h"
#include "components/grid_styles.h"

#include <QPointer>
#include <QTreeView>

#include <vector>

namespace velmora {

class DataGrid : public QTreeView, public GridSelection {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The grid does not own the model; columns take the model's widths.
    void setGridModel(DataSetGridModel* model);
    DataSetGridModel* gridModel() const { return m_model; }

    // -1 ungroups. The groups open expanded; the current record stays.
    void groupByColumn(int column);
    int groupColumn() const { return m_model ? m_model->groupColumn() : -1; }

    void setGridStyleSheet(const GridStyleSheet& sheet);
    const GridStyleSheet& gridStyleSheet() const { return m_styleSheet; }

    GridLayout columnLayout() const;
    void applyColumnLayout(const GridLayout& layout);
    bool saveColumnLayout(const QString& gridName) const;
    // Leaves the columns as they are when none was kept under the name.
    void restoreColumnLayout(const QString& gridName);

    int selectedRowCount() const override;
    QVariant selectedRowValue(int index, int column) const override;
    int selectedRecordIndex(int index) const override;
    void clearSelection() override;
    void beginUpdate() override;
    void endUpdate() override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void followDataSet();
    void followCursor();
    void showGroups(); // after the model's rows were made anew
    void drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                      const QRect& row) const;
    const std::vector<int>& selectedRows() const;

    DataSetGridModel* m_model = nullptr;
    QPointer<DataSet> m_dataSet; // the one whose cursor the grid follows
    bool m_following = false; // the current row is being set from the cursor
    int m_updateDepth = 0;
    GridStyleSheet m_styleSheet;
    mutable std::vector<int> m_selectedRows; // ascending
    mutable bool m_selectionStale = true;
};

} // namespace velmora
