#pragma once
// A dataset's records as grid rows, read from the dataset's own records
// when asked for (never copied), optionally sorted by one column through an
// index of record places. An edit posts at once.
//
// Grouped by a column, the top rows are the groups and the records are
// their children. A "row" below is a record's place in the grid's order,
// counted through all groups; the records of one group are together in it.

#include "components/grid_column.h"
#include "datastore/dataset.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

namespace velmora {

class DataSetGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Given the dataset and a record's 0-based place in it.
    using RowStyler = std::function<GridRowStyle(const DataSet&, int position)>;

    explicit DataSetGridModel(QObject* parent = nullptr);

    // The rows follow the dataset's records from now on; nullptr shows none.
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOfField(const QString& fieldName) const; // -1 when not shown
    void setRowStyler(RowStyler styler);

    // A grid row's record place in the dataset (0-based) and back; -1 outside.
    int positionOfRow(int row) const;
    int rowOfPosition(int position) const;
    // A record's index (or -1, an invalid index) and back; group rows have none.
    int positionOfIndex(const QModelIndex& index) const { return positionOfRow(rowOfIndex(index)); }
    QModelIndex indexOfPosition(int position, int column = 0) const { return indexOfRow(rowOfPosition(position), column); }
    int rowOfIndex(const QModelIndex& index) const;
    QModelIndex indexOfRow(int row, int column = 0) const;
    // The column sorted by (-1 in the dataset's own order).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // -1 ungroups. The groups follow the column's values in ascending order
    // (in the sort order when it is also the sorted column).
    void setGroupColumn(int column);
    int groupColumn() const { return m_groupColumn; }
    bool isGroupRow(const QModelIndex& index) const;
    int groupCount() const { return int(m_groups.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Edits, sets and posts the record; false when the dataset refused it
    // (its post-error handler has had its say, the edit is cancelled).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void dataSetReplaced(); // setDataSet gave the rows another dataset (or none)

private:
    int fieldIndex(int column) const;
    QVariant displayValue(int column, int position, int field) const;
    QVariant groupData(int group, int column, int role) const;
    QModelIndex groupIndex(int group, int column = 0) const;
    void emitRowChanged(int row);
    void relayout(); // the order again, persistent indexes kept on their records
    void reload();
    void refill(); // inside a reset: the columns' fields, the rows, their order
    void rebuildOrder();
    void rebuildRowOf();
    void onRecordPosted(const Bookmark& record);
    bool groupsStayAfterPost(int position) const; // no group comes or goes
    void onDataChanged();

    QPointer<DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldOfColumn; // dataset field index per column; -1 when missing
    RowStyler m_styler;
    int m_rowCount = 0;
    std::vector<int> m_order; // record place per row; empty in the dataset's order
    std::vector<int> m_rowOf; // row per record place; empty with it
    struct Group {
        int start = 0; // its first row
        int count = 0;
        QVariant value; // its records' value in the grouped column
    };
    std::vector<Group> m_groups; // in row order; empty when not grouped
    std::vector<int> m_groupRank; // per record place; empty until needed
    int m_groupColumn = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_postedHandled = false; // the dataChanged after a recordPosted we took
};

} // namespace velmora
