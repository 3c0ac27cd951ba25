#pragma once
// The rows a view of the task or appointment list shows: chosen and ordered
// by code (a row per category in the By Category views), then read as one
// dataset over the items, so the grid, its printout and the selection work as
// for any other list. The choice lives in a temporary table of the
// connection; the items themselves are never copied.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class DataSet;
class DbConnection;

struct ItemViewRow {
    qint64 taskId = 0;
    QString category; // By Category: the one category of this row
};

class ItemViewRows {
public:
    // table: the temporary table's name, one per list ("AppointmentViewRows").
    // extraColumns: more columns of the dataset's select list, e.g.
    // "IRecurrencePattern.RecurrenceType AS PatternType", read with a join of
    // the item's pattern.
    ItemViewRows(DbConnection* connection, const QString& table, const QString& extraColumns = QString());
    ~ItemViewRows();

    // Shows exactly these rows, in this order; the dataset is reopened.
    void fill(const QList<ItemViewRow>& rows);
    // The ITask columns of each row and "ViewCategory".
    DataSet* dataSet() const { return m_rows.get(); }

private:
    DbConnection* m_connection;
    QString m_table;
    std::unique_ptr<DataSet> m_rows;
};

// Walks the items in their order, their and the patterns' controls off, and
// gives a row for each item that passes the test (standing on it), a row per
// category with byCategory. The cursors are left where the walk ends.
QList<ItemViewRow> CollectItemViewRows(DataSet* items, DataSet* patterns, bool byCategory,
                                       const std::function<bool()>& shows);

// The categories of an item's text, each once, blank ones skipped; one empty
// name when it names none, so every item has a row in a By Category view.
QStringList ItemCategoryRows(const QString& categories);

} // namespace velmora
