/*
 * Keeps the rows of an item view in a temporary table of the connection (order, task id, category)
 * and reads them back through one dataset joined with ITask and its recurrence pattern.
 * CollectItemViewRows walks an items dataset to choose the rows, ItemCategoryRows turns a category
 * text into one row per distinct category, and fill rewrites the table in a transaction and
 * reopens the dataset. The constructor creates the table and sets the SQL but does not open the
 * dataset; fill does.
 */
#include "velmora/lists/item_view_rows.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "velmora/lists/category_text.h"

namespace velmora {

ItemViewRows::ItemViewRows(DbConnection* connection, const QString& table, const QString& extraColumns)
    : m_connection(connection), m_table(table), m_rows(std::make_unique<DataSet>(connection))
{
    m_rows->setObjectName(table);
    // A temporary table is the connection's own: nothing reaches the file,
    // and a connection that may only read can hold one too.
    m_connection->execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (ViewOrder INTEGER PRIMARY KEY, "
                                         "ITaskID INTEGER NOT NULL, ViewCategory TEXT)")
                              .arg(m_table));
    // ViewCategory comes from the temporary table, so an item with three categories gives three
    // rows that share the same ITask columns.
    QString columns = QStringLiteral("ITask.*, %1.ViewCategory AS ViewCategory").arg(m_table);
    if (!extraColumns.isEmpty())
        columns += QStringLiteral(", ") + extraColumns;
    // The LEFT JOIN keeps items that have no recurrence pattern; ORDER BY ViewOrder returns the
    // rows in the order of the list given to fill.
    m_rows->setSql(QStringLiteral("SELECT %1 FROM ITask INNER JOIN %2 ON %2.ITaskID = ITask.ITaskID "
                                  "LEFT JOIN IRecurrencePattern ON IRecurrencePattern.IRecurrencePatternID = "
                                  "ITask.IRecurrencePatternID ORDER BY %2.ViewOrder")
                       .arg(columns, m_table));
}

ItemViewRows::~ItemViewRows() = default;

void ItemViewRows::fill(const QList<ItemViewRow>& rows)
{
    // The dataset is closed before its table changes and reopened only after the commit; if the
    // transaction fails it stays closed.
    m_rows->close();
    m_connection->beginTransaction();
    try {
        m_connection->execute(QStringLiteral("DELETE FROM %1").arg(m_table));
        // ViewOrder counts from 1 in list order: rows A, B, C get 1, 2, 3, and the same task may
        // appear under several orders.
        int order = 0;
        for (const ItemViewRow& row : rows)
            m_connection->execute(QStringLiteral("INSERT INTO %1 (ViewOrder, ITaskID, ViewCategory) VALUES (?1, ?2, ?3)")
                                      .arg(m_table),
                                  {++order, row.taskId, row.category});
        m_connection->commit();
    } catch (...) {
        // The delete and any partial inserts are undone, so the table keeps its earlier rows, and
        // the error goes on to the caller.
        m_connection->rollback();
        throw;
    }
    m_rows->open();
}

QList<ItemViewRow> CollectItemViewRows(DataSet* items, DataSet* patterns, bool byCategory,
                                       const std::function<bool()>& shows)
{
    QList<ItemViewRow> rows;
    if (!items || !items->isActive())
        return rows;
    // Controls are turned off for the walk and turned back on both after it and before a caught
    // exception is rethrown.
    items->disableControls();
    if (patterns)
        patterns->disableControls();
    try {
        for (items->first(); !items->eof(); items->next()) {
            // shows() is asked while items stands on the row being tested, so it reads that row's
            // fields.
            if (!shows())
                continue;
            const qint64 id = items->fieldByName(QStringLiteral("ITaskID")).asInteger();
            if (byCategory) {
                for (const QString& category :
                     ItemCategoryRows(items->fieldByName(QStringLiteral("Categories")).asString()))
                    rows.append({id, category});
            } else {
                rows.append({id, QString()});
            }
        }
    } catch (...) {
        items->enableControls();
        if (patterns)
            patterns->enableControls();
        throw;
    }
    items->enableControls();
    if (patterns)
        patterns->enableControls();
    return rows;
}

QStringList ItemCategoryRows(const QString& categories)
{
    QStringList names;
    // Names are compared with SameCategoryName against those already kept; the first spelling seen
    // wins.
    for (const QString& name : SplitCategoryText(categories)) {
        if (name.isEmpty())
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(),
                                       [&](const QString& other) { return SameCategoryName(name, other); });
        if (!known)
            names << name;
    }
    // An item with no categories still gets a single row with an empty category.
    if (names.isEmpty())
        names << QString();
    return names;
}

} // namespace velmora
