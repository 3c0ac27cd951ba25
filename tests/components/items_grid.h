#pragma once
// A data grid over the scratch database's Items, for the grid tests.

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "tests/support/scratch_database.h"

namespace velmora::test {

enum Column { IdColumn, NameColumn, AmountColumn, CodeColumn, DoneColumn };

inline QList<GridColumn> itemColumns()
{
    return {{QStringLiteral("ItemID"), QStringLiteral("ID"), 50, true, true},
            {QStringLiteral("Name"), QString(), 120},
            {QStringLiteral("Amount"), QString(), 80, true, false, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Code"), QString(), 60},
            {QStringLiteral("Done"), QString(), 40}};
}

// Items "c" 3, "a" 1, "d" 4, "b" 2 in the file's order, on a grid; with
// codes, c and d are "N", a and b "S".
struct GridFixture {
    ScratchDatabase db;
    DataSet items{&db.connection()};
    DataSetGridModel model;
    DataGrid view;

    explicit GridFixture(bool codes = false, QList<GridColumn> columns = itemColumns())
    {
        for (auto [name, amount] : {std::pair{"c", 3}, {"a", 1}, {"d", 4}, {"b", 2}})
            db.addItem(QString::fromLatin1(name), amount);
        if (codes)
            db.connection().execute(QStringLiteral("UPDATE Items SET Code = CASE WHEN Name IN ('c', 'd') "
                                                   "THEN 'N' ELSE 'S' END"));
        items.setSql(QStringLiteral("SELECT * FROM Items"));
        items.open();
        model.setColumns(columns);
        model.setDataSet(&items);
        view.setGridModel(&model);
    }

    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    // A column's texts top to bottom, through all groups.
    QStringList column(int column) const
    {
        QStringList result;
        for (int row = 0; model.indexOfRow(row).isValid(); ++row)
            result << model.indexOfRow(row, column).data().toString();
        return result;
    }
    QStringList groupCaptions() const
    {
        QStringList result;
        for (int group = 0; group < model.groupCount(); ++group)
            result << model.index(group, 0).data().toString();
        return result;
    }
    // The record the grid's current row shows.
    Bookmark currentRowRecord() const { return items.bookmarkAt(model.positionOfIndex(view.currentIndex())); }
};

} // namespace velmora::test
