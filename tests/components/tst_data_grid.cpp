// The data grid over a real dataset on a real file: edits post at once,
// rows follow the dataset, sorting keeps the cursor, layouts are kept, and
// the selection hands out the right records.
#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch_database.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;

namespace {

enum Column { IdColumn, NameColumn, AmountColumn, CodeColumn, DoneColumn };

QList<GridColumn> itemColumns()
{
    return {{QStringLiteral("ItemID"), QStringLiteral("ID"), 50, true, true},
            {QStringLiteral("Name"), QString(), 120},
            {QStringLiteral("Amount"), QString(), 80, true, false, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Code"), QString(), 60},
            {QStringLiteral("Done"), QString(), 40}};
}

// Items "c" 3, "a" 1, "d" 4, "b" 2 in the file's order, on a grid.
struct GridFixture {
    test::ScratchDatabase db;
    DataSet items{&db.connection()};
    DataSetGridModel model;
    DataGrid view;

    GridFixture()
    {
        for (auto [name, amount] : {std::pair{"c", 3}, {"a", 1}, {"d", 4}, {"b", 2}})
            db.addItem(QString::fromLatin1(name), amount);
        items.setSql(QStringLiteral("SELECT * FROM Items"));
        items.open();
        model.setColumns(itemColumns());
        model.setDataSet(&items);
        view.setGridModel(&model);
    }

    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    QStringList column(int column) const
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << cell(row, column);
        return result;
    }
    // The record the grid's current row shows.
    Bookmark currentRowRecord() const
    {
        return items.bookmarkAt(model.positionOfRow(view.currentIndex().row()));
    }
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void editPostsToTheFile_data();
    void editPostsToTheFile();
    void rowsFollowTheDataSet_data();
    void rowsFollowTheDataSet();
    void oneEditedRecordUpdatesOnlyItsRow_data();
    void oneEditedRecordUpdatesOnlyItsRow();
    void sortingKeepsTheCursorOnItsRecord_data();
    void sortingKeepsTheCursorOnItsRecord();
    void textsSortWithoutCase_data();
    void textsSortWithoutCase();
    void currentRowAndCursorMoveTogether();
    void columnLayoutSurvivesANewGrid();
    void selectionGivesTheSelectedRecords_data();
    void selectionGivesTheSelectedRecords();
    void rowStyleComesFromTheWindow();
};

void TestDataGrid::editPostsToTheFile_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("inFile");
    QTest::addRow("text") << int(NameColumn) << QVariant(QStringLiteral("renamed")) << true
                          << QVariant(QStringLiteral("renamed"));
    QTest::addRow("number") << int(AmountColumn) << QVariant(42) << true << QVariant(42);
    // The file's CHECK refuses a code longer than three letters.
    QTest::addRow("refused by the file") << int(CodeColumn) << QVariant(QStringLiteral("ABCD")) << false << QVariant();
    QTest::addRow("read-only column") << int(IdColumn) << QVariant(99) << false << QVariant();
}

void TestDataGrid::editPostsToTheFile()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariant, inFile);
    GridFixture grid;
    int postErrors = 0;
    grid.items.events().onPostError = [&](DataSet&, const std::exception&, PostErrorAction&) { ++postErrors; };
    const QString fieldName = grid.model.columns()[column].fieldName;

    QCOMPARE(grid.model.setData(grid.model.index(2, column), value), accepted);

    QCOMPARE(grid.items.state(), DataSetState::Browse);
    if (accepted)
        QCOMPARE(grid.items.recNo(), 3); // the edit moved the cursor to its record
    const QVariant stored = grid.db.connection().scalar(
        QStringLiteral("SELECT %1 FROM Items WHERE Name = 'd' OR Name = 'renamed'").arg(fieldName));
    if (accepted)
        QCOMPARE(stored.toString(), inFile.toString());
    else if (column == CodeColumn)
        QVERIFY(stored.isNull());
    QCOMPARE(postErrors, column == CodeColumn ? 1 : 0);
}

void TestDataGrid::rowsFollowTheDataSet_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addRow("in the dataset's order") << false;
    QTest::addRow("sorted by name") << true;
}

void TestDataGrid::rowsFollowTheDataSet()
{
    QFETCH(bool, sorted);
    GridFixture grid;
    if (sorted)
        grid.view.sortByColumn(NameColumn, Qt::AscendingOrder);

    grid.items.append();
    grid.items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("aa"));
    grid.items.post();
    QCOMPARE(grid.model.rowCount(), 5);
    QCOMPARE(grid.column(NameColumn), sorted ? QStringList({"a", "aa", "b", "c", "d"})
                                             : QStringList({"c", "a", "d", "b", "aa"}));
    QCOMPARE(grid.currentRowRecord(), grid.items.bookmark());

    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("c")));
    grid.items.deleteRecord();
    QCOMPARE(grid.model.rowCount(), 4);
    QVERIFY(!grid.column(NameColumn).contains(QStringLiteral("c")));
    QCOMPARE(grid.currentRowRecord(), grid.items.bookmark());

    grid.items.close();
    QCOMPARE(grid.model.rowCount(), 0);
}

void TestDataGrid::oneEditedRecordUpdatesOnlyItsRow_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("editedRow");
    QTest::addRow("in the dataset's order") << false << QStringList{"c", "a", "zz", "b"} << 2;
    QTest::addRow("sorted: moves to its place") << true << QStringList{"a", "b", "c", "zz"} << 3;
}

void TestDataGrid::oneEditedRecordUpdatesOnlyItsRow()
{
    QFETCH(bool, sorted);
    QFETCH(QStringList, names);
    QFETCH(int, editedRow);
    GridFixture grid;
    if (sorted)
        grid.view.sortByColumn(NameColumn, Qt::AscendingOrder);
    QSignalSpy resets(&grid.model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&grid.model, &QAbstractItemModel::dataChanged);

    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("d")));
    const Bookmark edited = grid.items.bookmark();
    grid.items.edit();
    grid.items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("zz"));
    grid.items.post();

    QCOMPARE(resets.count(), 0);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toModelIndex().row(), editedRow);
    QCOMPARE(grid.column(NameColumn), names);
    QCOMPARE(grid.view.currentIndex().row(), editedRow);
    QCOMPARE(grid.currentRowRecord(), edited);
}

void TestDataGrid::sortingKeepsTheCursorOnItsRecord_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("name ascending") << int(NameColumn) << int(Qt::AscendingOrder) << QStringList{"a", "b", "c", "d"};
    QTest::addRow("name descending") << int(NameColumn) << int(Qt::DescendingOrder)
                                     << QStringList{"d", "c", "b", "a"};
    QTest::addRow("amount descending") << int(AmountColumn) << int(Qt::DescendingOrder)
                                       << QStringList{"d", "c", "b", "a"};
    QTest::addRow("back to the dataset's order") << -1 << int(Qt::AscendingOrder) << QStringList{"c", "a", "d", "b"};
}

void TestDataGrid::sortingKeepsTheCursorOnItsRecord()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, names);
    GridFixture grid;
    grid.view.sortByColumn(AmountColumn, Qt::AscendingOrder);
    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("a")));
    const Bookmark here = grid.items.bookmark();
    QCOMPARE(grid.currentRowRecord(), here);

    grid.view.sortByColumn(column, Qt::SortOrder(order));

    QCOMPARE(grid.column(NameColumn), names);
    QCOMPARE(grid.items.bookmark(), here);
    QCOMPARE(grid.currentRowRecord(), here);
    QCOMPARE(grid.cell(grid.view.currentIndex().row(), NameColumn), QStringLiteral("a"));
}

void TestDataGrid::textsSortWithoutCase_data()
{
    QTest::addColumn<QStringList>("names");  // in the file's order
    QTest::addColumn<QStringList>("sorted"); // equal texts keep the file's order
    QTest::addRow("ASCII") << QStringList{"b", "A", "C", "a"} << QStringList{"A", "a", "b", "C"};
    QTest::addRow("beyond ASCII") << QStringList{"\u00e9b", "\u00c9a", "E", "e"}
                                  << QStringList{"E", "e", "\u00c9a", "\u00e9b"};
    QTest::addRow("nulls first") << QStringList{"b", QString(), "a"} << QStringList{QString(), "a", "b"};
}

void TestDataGrid::textsSortWithoutCase()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    test::ScratchDatabase db;
    for (const QString& name : names)
        db.addItem(name);
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    DataSetGridModel model;
    model.setColumns(itemColumns());
    model.setDataSet(&items);

    model.sort(NameColumn, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, NameColumn).data().toString();
    QCOMPARE(shown, sorted);
}

void TestDataGrid::currentRowAndCursorMoveTogether()
{
    GridFixture grid;
    grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);

    grid.view.setCurrentIndex(grid.model.index(1, NameColumn)); // "c"
    QCOMPARE(grid.items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("c"));

    grid.items.last(); // "b", third row when sorted
    QCOMPARE(grid.view.currentIndex().row(), 2);

    // A grid whose model is given its dataset later follows that one.
    DataSetGridModel model;
    model.setColumns(itemColumns());
    DataGrid late;
    late.setGridModel(&model);
    model.setDataSet(&grid.items);
    grid.items.first();
    QCOMPARE(late.currentIndex().row(), 0);
    late.setCurrentIndex(model.index(1, NameColumn)); // "a"
    QCOMPARE(grid.items.recNo(), 2);
    QCOMPARE(grid.view.currentIndex().row(), 3); // and on the first grid, sorted the other way
}

void TestDataGrid::columnLayoutSurvivesANewGrid()
{
    test::Sandbox sandbox;
    GridLayout kept;
    {
        GridFixture grid;
        grid.view.header()->moveSection(grid.view.header()->visualIndex(AmountColumn), 0);
        grid.view.header()->resizeSection(NameColumn, 211);
        grid.view.header()->setSectionHidden(CodeColumn, true);
        grid.view.sortByColumn(AmountColumn, Qt::DescendingOrder);
        kept = grid.view.columnLayout();
        QVERIFY(grid.view.saveColumnLayout(QStringLiteral("Items")));
    }
    QCOMPARE(kept.columns.first().fieldName, QStringLiteral("Amount"));
    QCOMPARE(kept.sortField, QStringLiteral("Amount"));

    GridFixture again;
    again.view.restoreColumnLayout(QStringLiteral("Other grid")); // none kept: nothing changes
    QCOMPARE(again.view.columnLayout().columns.first().fieldName, QStringLiteral("ItemID"));
    again.view.restoreColumnLayout(QStringLiteral("Items"));
    QCOMPARE(again.view.columnLayout(), kept);
    QCOMPARE(again.view.header()->sectionSize(NameColumn), 211);
    QVERIFY(again.view.header()->isSectionHidden(CodeColumn));
    QCOMPARE(again.model.sortColumn(), int(AmountColumn));
    QCOMPARE(again.column(NameColumn), (QStringList{"d", "c", "b", "a"}));
}

void TestDataGrid::selectionGivesTheSelectedRecords_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("selectedNames");
    QTest::addColumn<QList<int>>("positions");
    // Rows 0 and 2 are selected; the file's order is c, a, d, b.
    QTest::addRow("dataset order") << -1 << QStringList{"c", "d"} << QList<int>{0, 2};
    QTest::addRow("sorted by name") << int(NameColumn) << QStringList{"a", "c"} << QList<int>{1, 0};
}

void TestDataGrid::selectionGivesTheSelectedRecords()
{
    QFETCH(int, sortColumn);
    QFETCH(QStringList, selectedNames);
    QFETCH(QList<int>, positions);
    GridFixture grid;
    grid.view.sortByColumn(sortColumn, Qt::AscendingOrder);
    auto* selection = grid.view.selectionModel();
    selection->select(grid.model.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(grid.model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    GridSelection& selected = grid.view;
    QCOMPARE(selected.selectedRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(selected.selectedRecordIndex(i), positions[i]);
        QVERIFY(grid.items.locate(QStringLiteral("Name"), selectedNames[i]));
        QCOMPARE(selected.selectedRowValue(i, IdColumn),
                 grid.items.fieldByName(QStringLiteral("ItemID")).value());
    }
    // Walking the cursor over the selection leaves it alone.
    QCOMPARE(selected.selectedRowCount(), 2);

    selected.beginUpdate();
    selected.beginUpdate();
    selected.endUpdate();
    QVERIFY(!grid.view.updatesEnabled());
    selected.endUpdate();
    QVERIFY(grid.view.updatesEnabled());

    selected.clearSelection();
    QCOMPARE(selected.selectedRowCount(), 0);
}

void TestDataGrid::rowStyleComesFromTheWindow()
{
    GridFixture grid;
    const int amountField = grid.items.fieldByName(QStringLiteral("Amount")).index();
    grid.model.setRowStyler([amountField](const DataSet& set, int position) {
        const qint64 amount = set.valueAt(position, amountField).toLongLong();
        return amount == 1 ? GridRowStyle::StrikeOut : amount == 4 ? GridRowStyle::Red : GridRowStyle::Normal;
    });
    grid.view.sortByColumn(AmountColumn, Qt::AscendingOrder); // a 1, b 2, c 3, d 4

    QCOMPARE(grid.model.index(0, NameColumn).data(GridRowStyleRole).toInt(), int(GridRowStyle::StrikeOut));
    QVERIFY(grid.model.index(0, NameColumn).data(Qt::FontRole).value<QFont>().strikeOut());
    QCOMPARE(grid.model.index(3, NameColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!grid.model.index(1, NameColumn).data(Qt::ForegroundRole).isValid());
    QVERIFY(!grid.model.index(1, NameColumn).data(Qt::FontRole).isValid());
}

QTEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
