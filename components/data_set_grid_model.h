#pragma once
// A dataset's records as grid rows, read from the dataset's own records
// when asked for (never copied), optionally sorted by one column through an
// index of record places. An edit posts at once.

#include "components/grid_column.h"
#include "datastore/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

namespace velmora {

class DataSetGridModel : public QAbstractTableModel {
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
    // The column sorted by (-1 in the dataset's own order).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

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
    QVariant displayValue(int position, int field) const;
    bool lessThan(const QVariant& a, const QVariant& b) const;
    void reload();
    void refill(); // inside a reset: the columns' fields, the rows, their order
    void rebuildOrder();
    void rebuildRowOf();
    void onRecordPosted(const Bookmark& record);
    void onDataChanged();

    QPointer<DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldOfColumn; // dataset field index per column; -1 when missing
    RowStyler m_styler;
    int m_rowCount = 0;
    std::vector<int> m_order; // record place per row; empty in the dataset's order
    std::vector<int> m_rowOf; // row per record place; empty with it
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_postedHandled = false; // the dataChanged after a recordPosted we took
};

} // namespace velmora
