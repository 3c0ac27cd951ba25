// The data grid over a real dataset on a real file: edits post at once,
// rows follow the dataset, sorting keeps the cursor, layouts are kept, and
// the selection hands out the right records.
#include "tests/components/items_grid.h"
#include "tests/support/sandbox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

// Checks a DataSetGridModel and DataGrid over a DataSet opened on a scratch database file. The
// tests cover cell edits posting to the file, rows, sorting, grouping and the current row staying
// bound to the dataset's cursor, and kept column layouts, selection, row styling and style sheets.
// Most slots build a GridFixture, whose file holds records c, a, d, b in that order with amounts a
// 1, b 2, c 3, d 4, and compare what the model, the view and the file then show. Each _data slot
// feeds rows to the slot of the same name, which reads them back with QFETCH.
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
    void groupingAndSortingKeepTheCursorOnItsRecord_data();
    void groupingAndSortingKeepTheCursorOnItsRecord();
    void postedEditFindsItsGroup_data();
    void postedEditFindsItsGroup();
    void groupRowsExpandAndCollapse();
    void groupedLayoutSurvivesANewGrid();
    void styleSheetColoursTheRows_data();
    void styleSheetColoursTheRows();
    void readOnlyStyleSheetKeepsCellsAsTheyAre();
};

// Each row names a column, the value written into row 2 (record "d" in the file's order), whether
// setData should accept it, and what the file should then hold.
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
    // The id column is refused by the model itself, before anything is posted, so this row expects
    // no post error.
    QTest::addRow("read-only column") << int(IdColumn) << QVariant(99) << false << QVariant();
}

// Writes through the model as a view would, then reads the file straight back with SQL, so an
// accepted edit must already be posted rather than left in Edit state.
void TestDataGrid::editPostsToTheFile()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariant, inFile);
    GridFixture grid;
    int postErrors = 0;
    // Counts post errors instead of letting them escape; only the code row reaches the file and
    // trips its CHECK, so only that row expects a count of one.
    grid.items.events().onPostError = [&](DataSet&, const std::exception&, PostErrorAction&) { ++postErrors; };
    const QString fieldName = grid.model.columns()[column].fieldName;

    // Row 2 is "d"; setData returns false for both a refused post and a read-only column.
    QCOMPARE(grid.model.setData(grid.model.index(2, column), value), accepted);

    // Whether accepted or refused, the dataset must not stay in Insert or Edit state after setData
    // returns.
    QCOMPARE(grid.items.state(), DataSetState::Browse);
    if (accepted)
        QCOMPARE(grid.items.recNo(), 3); // the edit moved the cursor to its record
    // The WHERE clause finds the edited record under its old name or, after the text edit, under
    // "renamed".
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

// Appends, deletes and closes through the dataset alone and checks that the model's rows and the
// view's current row keep up, once unsorted and once sorted by name.
void TestDataGrid::rowsFollowTheDataSet()
{
    QFETCH(bool, sorted);
    GridFixture grid;
    if (sorted)
        grid.view.sortByColumn(NameColumn, Qt::AscendingOrder);

    // In the file's order the new "aa" lands last (c, a, d, b, aa); sorted by name it slots in
    // after "a".
    grid.items.append();
    grid.items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("aa"));
    grid.items.post();
    QCOMPARE(grid.model.rowCount(), 5);
    QCOMPARE(grid.column(NameColumn), sorted ? QStringList({"a", "aa", "b", "c", "d"})
                                             : QStringList({"c", "a", "d", "b", "aa"}));
    // After the post the cursor sits on the new record, and the view's current row must point at
    // that same record.
    QCOMPARE(grid.currentRowRecord(), grid.items.bookmark());

    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("c")));
    // Deleting "c" moves the cursor to another record, and the current row has to follow it there.
    grid.items.deleteRecord();
    QCOMPARE(grid.model.rowCount(), 4);
    QVERIFY(!grid.column(NameColumn).contains(QStringLiteral("c")));
    QCOMPARE(grid.currentRowRecord(), grid.items.bookmark());

    // Closing the dataset leaves the model with no rows at all.
    grid.items.close();
    QCOMPARE(grid.model.rowCount(), 0);
}

// Renaming "d" to "zz": unsorted it stays at row 2, sorted by name it moves from row 3 to row 3,
// the last place.
void TestDataGrid::oneEditedRecordUpdatesOnlyItsRow_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("editedRow");
    QTest::addRow("in the dataset's order") << false << QStringList{"c", "a", "zz", "b"} << 2;
    QTest::addRow("sorted: moves to its place") << true << QStringList{"a", "b", "c", "zz"} << 3;
}

// The spies show that an edit of one record is reported as dataChanged for its row, not as a model
// reset that would lose the view's state.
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
    // The last dataChanged must point at the row where the edited record now sits, so a sorted
    // grid reports the row after the move.
    QCOMPARE(changes.last().at(0).toModelIndex().row(), editedRow);
    QCOMPARE(grid.column(NameColumn), names);
    // The view's current row follows the record to its new place as well.
    QCOMPARE(grid.view.currentIndex().row(), editedRow);
    QCOMPARE(grid.currentRowRecord(), edited);
}

// Every case starts from amount ascending (a, b, c, d) with the cursor on "a"; amount descending
// gives the same names as name descending because amounts rise with the names.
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
    // Column -1 drops the sort and brings back the file's order c, a, d, b.
    QTest::addRow("back to the dataset's order") << -1 << int(Qt::AscendingOrder) << QStringList{"c", "a", "d", "b"};
}

// Re-sorting must neither move the dataset's cursor nor lose the view's current row; "a" has to be
// at whatever row the current index now names.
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

// The sort ignores case and is stable: "A" and "a" compare equal, so they stay in the order the
// file gave them.
void TestDataGrid::textsSortWithoutCase_data()
{
    QTest::addColumn<QStringList>("names");  // in the file's order
    QTest::addColumn<QStringList>("sorted"); // equal texts keep the file's order
    QTest::addRow("ASCII") << QStringList{"b", "A", "C", "a"} << QStringList{"A", "a", "b", "C"};
    QTest::addRow("beyond ASCII") << QStringList{"\u00e9b", "\u00c9a", "E", "e"}
                                  << QStringList{"E", "e", "\u00c9a", "\u00e9b"};
    // A null name sorts ahead of every text.
    QTest::addRow("nulls first") << QStringList{"b", QString(), "a"} << QStringList{QString(), "a", "b"};
}

// Builds its own scratch database rather than a GridFixture so each case controls the exact order
// the records are written in.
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

    // Sorts through the model directly, with no view attached, and reads the displayed texts row
    // by row.
    model.sort(NameColumn, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, NameColumn).data().toString();
    QCOMPARE(shown, sorted);
}

// Checks both directions of the binding: choosing a row moves the cursor, and moving the cursor
// moves the current row.
void TestDataGrid::currentRowAndCursorMoveTogether()
{
    GridFixture grid;
    // Name descending shows d, c, b, a, so row 1 is "c".
    grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);

    grid.view.setCurrentIndex(grid.model.index(1, NameColumn)); // "c"
    QCOMPARE(grid.items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("c"));

    // The last record in the file's order is "b", which sits at row 2 when sorted descending.
    grid.items.last(); // "b", third row when sorted
    QCOMPARE(grid.view.currentIndex().row(), 2);

    // A grid whose model is given its dataset later follows that one.
    DataSetGridModel model;
    model.setColumns(itemColumns());
    DataGrid late;
    late.setGridModel(&model);
    // The dataset is set after the grid got its model, so the grid must pick up cursor changes
    // from a dataset given to it later.
    model.setDataSet(&grid.items);
    grid.items.first();
    // The late model is unsorted, so the first record "c" is row 0 there.
    QCOMPARE(late.currentIndex().row(), 0);
    late.setCurrentIndex(model.index(1, NameColumn)); // "a"
    // Row 1 of the unsorted model is "a", the second record, so recNo becomes 2 (recNo counts from
    // 1).
    QCOMPARE(grid.items.recNo(), 2);
    // The first grid sees the same cursor move: "a" is row 3 in its descending order.
    QCOMPARE(grid.view.currentIndex().row(), 3); // and on the first grid, sorted the other way
}

// Saves a layout with a moved, resized and hidden column plus a sort, then checks that a fresh
// grid restores every part of it under the same name.
void TestDataGrid::columnLayoutSurvivesANewGrid()
{
    // The sandbox lives for the whole test, around both fixtures, so the layout saved by the first
    // grid is there when the second restores it.
    test::Sandbox sandbox;
    GridLayout kept;
    {
        GridFixture grid;
        // Moves the Amount section to the first visual place, so the kept layout lists Amount
        // first.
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
    // No layout is kept under this name, so the default order with ItemID first must be untouched.
    again.view.restoreColumnLayout(QStringLiteral("Other grid")); // none kept: nothing changes
    QCOMPARE(again.view.columnLayout().columns.first().fieldName, QStringLiteral("ItemID"));
    again.view.restoreColumnLayout(QStringLiteral("Items"));
    QCOMPARE(again.view.columnLayout(), kept);
    QCOMPARE(again.view.header()->sectionSize(NameColumn), 211);
    QVERIFY(again.view.header()->isSectionHidden(CodeColumn));
    QCOMPARE(again.model.sortColumn(), int(AmountColumn));
    // The restored sort is amount descending, which shows d, c, b, a.
    QCOMPARE(again.column(NameColumn), (QStringList{"d", "c", "b", "a"}));
}

// Rows 2 and 0 are selected; positions are the records' 0-based places in the file, listed in the
// order the selection hands them out.
void TestDataGrid::selectionGivesTheSelectedRecords_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("selectedNames");
    QTest::addColumn<QList<int>>("positions");
    // Rows 0 and 2 are selected; the file's order is c, a, d, b.
    QTest::addRow("dataset order") << -1 << QStringList{"c", "d"} << QList<int>{0, 2};
    // Sorted by name (a, b, c, d), row 0 is "a" at file position 1 and row 2 is "c" at position 0,
    // so the result follows view row order, not selection order.
    QTest::addRow("sorted by name") << int(NameColumn) << QStringList{"a", "c"} << QList<int>{1, 0};
}

void TestDataGrid::selectionGivesTheSelectedRecords()
{
    QFETCH(int, sortColumn);
    QFETCH(QStringList, selectedNames);
    QFETCH(QList<int>, positions);
    GridFixture grid;
    // Column -1 leaves the grid in the file's order for the first case.
    grid.view.sortByColumn(sortColumn, Qt::AscendingOrder);
    auto* selection = grid.view.selectionModel();
    selection->select(grid.model.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(grid.model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // The grid is used through its GridSelection interface, the way other code reads a selection.
    GridSelection& selected = grid.view;
    QCOMPARE(selected.selectedRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(selected.selectedRecordIndex(i), positions[i]);
        // Moves the cursor to the expected record so its ItemID can be compared with what the
        // selection reports for that row.
        QVERIFY(grid.items.locate(QStringLiteral("Name"), selectedNames[i]));
        QCOMPARE(selected.selectedRowValue(i, IdColumn),
                 grid.items.fieldByName(QStringLiteral("ItemID")).value());
    }
    // Walking the cursor over the selection leaves it alone.
    QCOMPARE(selected.selectedRowCount(), 2);

    // Update blocks nest: updates stay off until the outermost endUpdate, so one inner pair must
    // not re-enable them.
    selected.beginUpdate();
    selected.beginUpdate();
    selected.endUpdate();
    QVERIFY(!grid.view.updatesEnabled());
    selected.endUpdate();
    QVERIFY(grid.view.updatesEnabled());

    selected.clearSelection();
    QCOMPARE(selected.selectedRowCount(), 0);
}

// The row styler gets the dataset and a record position and returns a style the model turns into
// font and colour roles.
void TestDataGrid::rowStyleComesFromTheWindow()
{
    GridFixture grid;
    // Looks up the field index once so the styler reads the value by index for each row it is
    // asked about.
    const int amountField = grid.items.fieldByName(QStringLiteral("Amount")).index();
    grid.model.setRowStyler([amountField](const DataSet& set, int position) {
        const qint64 amount = set.valueAt(position, amountField).toLongLong();
        return amount == 1 ? GridRowStyle::StrikeOut : amount == 4 ? GridRowStyle::Red : GridRowStyle::Normal;
    });
    // Amount ascending puts "a" (amount 1) at row 0 and "d" (amount 4) at row 3.
    grid.view.sortByColumn(AmountColumn, Qt::AscendingOrder); // a 1, b 2, c 3, d 4

    QCOMPARE(grid.model.index(0, NameColumn).data(GridRowStyleRole).toInt(), int(GridRowStyle::StrikeOut));
    QVERIFY(grid.model.index(0, NameColumn).data(Qt::FontRole).value<QFont>().strikeOut());
    QCOMPARE(grid.model.index(3, NameColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A Normal row sets neither role, leaving the view's default colour and font in place.
    QVERIFY(!grid.model.index(1, NameColumn).data(Qt::ForegroundRole).isValid());
    QVERIFY(!grid.model.index(1, NameColumn).data(Qt::FontRole).isValid());
}

// Each case sorts and groups in both orders and expects the same captions, the names read through
// every group and the cursor still on "d".
void TestDataGrid::groupingAndSortingKeepTheCursorOnItsRecord_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("groupColumn");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("names"); // through all groups
    // The file's order is c, a, d, b; c and d are "N", a and b "S".
    QTest::addRow("grouped, unsorted") << -1 << int(Qt::AscendingOrder) << int(CodeColumn)
                                       << QStringList{"Code : N (2)", "Code : S (2)"}
                                       << QStringList{"c", "d", "a", "b"};
    QTest::addRow("grouped, sorted within") << int(NameColumn) << int(Qt::DescendingOrder) << int(CodeColumn)
                                            << QStringList{"Code : N (2)", "Code : S (2)"}
                                            << QStringList{"d", "c", "b", "a"};
    QTest::addRow("sorted by the grouped column") << int(CodeColumn) << int(Qt::DescendingOrder) << int(CodeColumn)
                                                  << QStringList{"Code : S (2)", "Code : N (2)"}
                                                  << QStringList{"a", "b", "c", "d"};
    // Grouping by name gives one group per record, and each group's caption counts 1.
    QTest::addRow("one group per value") << int(AmountColumn) << int(Qt::AscendingOrder) << int(NameColumn)
                                         << QStringList{"Name : a (1)", "Name : b (1)", "Name : c (1)",
                                                        "Name : d (1)"}
                                         << QStringList{"a", "b", "c", "d"};
    // Group column -1 removes grouping, leaving the amount order a, b, c, d.
    QTest::addRow("ungrouped again") << int(AmountColumn) << int(Qt::AscendingOrder) << -1 << QStringList{}
                                     << QStringList{"a", "b", "c", "d"};
}

void TestDataGrid::groupingAndSortingKeepTheCursorOnItsRecord()
{
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(int, groupColumn);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, names);
    // Every case first groups by Done, where all four records read No, so the later grouping
    // replaces an existing one rather than starting from none.
    GridFixture grid(true);
    grid.view.groupByColumn(DoneColumn); // one group, "Done : No (4)", before the one asked for
    QCOMPARE(grid.groupCaptions(), QStringList{"Done : No (4)"});
    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("d")));
    const Bookmark here = grid.items.bookmark();

    // Both ways round: grouping a sorted grid, sorting a grouped one.
    grid.view.sortByColumn(sortColumn, Qt::SortOrder(order));
    QCOMPARE(grid.currentRowRecord(), here);
    grid.view.groupByColumn(groupColumn);
    QCOMPARE(grid.currentRowRecord(), here);
    grid.view.sortByColumn(sortColumn, Qt::SortOrder(order));

    QCOMPARE(grid.groupCaptions(), captions);
    QCOMPARE(grid.column(NameColumn), names);
    QCOMPARE(grid.items.bookmark(), here);
    QCOMPARE(grid.currentRowRecord(), here);
    QCOMPARE(grid.view.currentIndex().data().toString().isEmpty(), false);
    // positionOfIndex gives the 0-based file position of the current row, one less than the
    // 1-based recNo.
    QCOMPARE(grid.model.positionOfIndex(grid.view.currentIndex()), grid.items.recNo() - 1);
    // The view shows the rows so: records under their group, groups on top.
    QCOMPARE(grid.view.model()->rowCount(), captions.isEmpty() ? 4 : int(captions.size()));
    if (!captions.isEmpty())
        QVERIFY(grid.view.isExpanded(grid.view.currentIndex().parent()));

    // And a row chosen in the grid moves the cursor to its record.
    const QModelIndex last = grid.model.indexOfRow(3, NameColumn);
    grid.view.setCurrentIndex(last);
    QCOMPARE(grid.items.fieldByName(QStringLiteral("Name")).asString(), names.last());
}

// Starting grouped by code and sorted by name (N: c, d; S: a, b), record "c" has its code changed
// to each value in turn.
void TestDataGrid::postedEditFindsItsGroup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("names");
    // Moving "c" to S leaves N with "d" alone and sorts "c" in after "a" and "b".
    QTest::addRow("to another group") << "S" << QStringList{"Code : N (1)", "Code : S (3)"}
                                      << QStringList{"d", "a", "b", "c"};
    // A code no record had before creates a new group, placed after S.
    QTest::addRow("a group of its own") << "X" << QStringList{"Code : N (1)", "Code : S (2)", "Code : X (1)"}
                                        << QStringList{"d", "a", "b", "c"};
    QTest::addRow("in its group still") << "N" << QStringList{"Code : N (2)", "Code : S (2)"}
                                        << QStringList{"c", "d", "a", "b"};
}

// After the edit posts, the grid must regroup: captions and counts change and the current row
// stays on "c" wherever it went.
void TestDataGrid::postedEditFindsItsGroup()
{
    QFETCH(QString, code);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, names);
    GridFixture grid(true);
    grid.view.sortByColumn(NameColumn, Qt::AscendingOrder);
    grid.view.groupByColumn(CodeColumn);
    // indexOfRow(0) is the first record row, "c", the first of the N group.
    const QModelIndex c = grid.model.indexOfRow(0, CodeColumn);
    QCOMPARE(grid.model.indexOfRow(0, NameColumn).data().toString(), QStringLiteral("c"));

    QVERIFY(grid.model.setData(c, code));

    QCOMPARE(grid.groupCaptions(), captions);
    QCOMPARE(grid.column(NameColumn), names);
    QCOMPARE(grid.view.currentIndex().siblingAtColumn(NameColumn).data().toString(), QStringLiteral("c"));
    QCOMPARE(grid.items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("c"));
}

// Group rows carry no record: they are not editable, map to position -1 and hand no record to the
// selection.
void TestDataGrid::groupRowsExpandAndCollapse()
{
    GridFixture grid(true);
    grid.view.groupByColumn(CodeColumn);
    const QModelIndex north = grid.model.index(0, 0);
    const QModelIndex south = grid.model.index(1, 0);
    QVERIFY(grid.model.isGroupRow(north));
    QCOMPARE(grid.model.rowCount(north), 2);
    // Groups start expanded.
    QVERIFY(grid.view.isExpanded(north) && grid.view.isExpanded(south));
    QVERIFY(!(grid.model.flags(north) & Qt::ItemIsEditable));
    QCOMPARE(grid.model.positionOfIndex(north), -1);

    grid.view.collapseAll();
    QVERIFY(!grid.view.isExpanded(north));
    // A group row is no record: choosing it leaves the cursor where it was.
    QVERIFY(grid.items.locate(QStringLiteral("Name"), QStringLiteral("b")));
    // Moving the cursor to "b" expands the S group that holds it, while N stays collapsed.
    QVERIFY(grid.view.isExpanded(south)); // the cursor's record is shown
    QVERIFY(!grid.view.isExpanded(north));
    // Choosing the N group row leaves the cursor on "b", since a group row has no record to move
    // to.
    grid.view.setCurrentIndex(north);
    QCOMPARE(grid.items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("b"));
    grid.view.expand(north);
    QVERIFY(grid.view.isExpanded(north));

    // Sorting keeps a collapsed group collapsed, wherever it goes.
    grid.view.collapse(north);
    // Code descending moves S to the top and N to row 1; N keeps its collapsed state at its new
    // place.
    grid.view.sortByColumn(CodeColumn, Qt::DescendingOrder);
    QCOMPARE(grid.groupCaptions(), (QStringList{"Code : S (2)", "Code : N (2)"}));
    QVERIFY(!grid.view.isExpanded(grid.model.index(1, 0)));
    QVERIFY(grid.view.isExpanded(grid.model.index(0, 0)));

    // A selected group row hands no record out.
    grid.view.selectionModel()->select(grid.model.index(1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(static_cast<GridSelection&>(grid.view).selectedRowCount(), 0);
}

// Checks that the group field is kept with the layout and restored with its groups and sort.
void TestDataGrid::groupedLayoutSurvivesANewGrid()
{
    test::Sandbox sandbox;
    {
        GridFixture grid(true);
        grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);
        grid.view.groupByColumn(CodeColumn);
        QCOMPARE(grid.view.columnLayout().groupField, QStringLiteral("Code"));
        QVERIFY(grid.view.saveColumnLayout(QStringLiteral("Items")));
    }
    GridFixture again(true);
    again.view.restoreColumnLayout(QStringLiteral("Items"));
    QCOMPARE(again.model.groupColumn(), int(CodeColumn));
    QCOMPARE(again.groupCaptions(), (QStringList{"Code : N (2)", "Code : S (2)"}));
    // Name descending within groups gives N: d, c then S: b, a.
    QCOMPARE(again.column(NameColumn), (QStringList{"d", "c", "b", "a"}));

    // A layout kept before grouping existed restores ungrouped.
    GridLayout older = again.view.columnLayout();
    older.groupField.clear();
    again.view.applyColumnLayout(older);
    QCOMPARE(again.model.groupColumn(), -1);
    QCOMPARE(again.column(NameColumn), (QStringList{"d", "c", "b", "a"}));
}

void TestDataGrid::styleSheetColoursTheRows_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addRow("Classic") << "Classic";
    QTest::addRow("Alternative") << "Alternative";
}

// Renders a grouped grid under each style sheet and samples pixel colours row by row to check the
// group, odd and even backgrounds.
void TestDataGrid::styleSheetColoursTheRows()
{
    QFETCH(QString, sheet);
    // Picks Classic when the row's name matches its name, and Alternative for any other row.
    const GridStyleSheet& style = sheet == ClassicStyleSheet().name ? ClassicStyleSheet() : AlternativeStyleSheet();
    GridFixture grid(true);
    grid.view.setGridStyleSheet(style);
    grid.view.groupByColumn(CodeColumn);
    grid.view.resize(500, 300);
    // Clearing the current index and selection keeps highlight colours off the sampled rows.
    grid.view.setCurrentIndex({});
    grid.view.clearSelection();
    const QImage shot = grid.view.viewport()->grab().toImage();
    // Top to bottom: group N, c, d, group S, a, b; sampled right of the text.
    const auto colourOf = [&](const QModelIndex& index) {
        const QRect row = grid.view.visualRect(index);
        // Samples three pixels inside the right end of the header, past the cell texts, at the
        // row's vertical centre.
        return shot.pixelColor(grid.view.header()->length() - 3, row.center().y());
    };
    QCOMPARE(colourOf(grid.model.index(0, 0)), style.groupRows.background);
    // Stripes count every shown row from 0, group rows included: "c" is at 1 (odd), "d" at 2
    // (even), and "a" after the S group row at 4 (even).
    QCOMPARE(colourOf(grid.model.indexOfRow(0, NameColumn)), style.oddRows.background); // the second row shown
    QCOMPARE(colourOf(grid.model.indexOfRow(1, NameColumn)), style.evenRows.background);
    QCOMPARE(colourOf(grid.model.index(1, 0)), style.groupRows.background);
    QCOMPARE(colourOf(grid.model.indexOfRow(2, NameColumn)), style.evenRows.background);
}

// The read-only sheet must block every way of editing; switching back to Classic shows the same
// click does change the file.
void TestDataGrid::readOnlyStyleSheetKeepsCellsAsTheyAre()
{
    GridFixture grid;
    grid.view.setGridStyleSheet(ReadOnlyStyleSheet());
    grid.view.resize(500, 300);
    // Key and mouse events go through a shown window, so the test waits until it is exposed before
    // sending them.
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    const QModelIndex name = grid.model.index(1, NameColumn);
    grid.view.setCurrentIndex(name);
    // Neither F2 nor a double-click may open a line editor on the cell.
    QTest::keyClick(grid.view.viewport(), Qt::Key_F2);
    QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, {}, grid.view.visualRect(name).center());
    QVERIFY(!grid.view.viewport()->findChild<QLineEdit*>()); // no editor opened
    // A click on a check box leaves it as it is.
    const QModelIndex done = grid.model.index(1, DoneColumn);
    const QRect box = grid.view.visualRect(done);
    // Clicks 10 pixels into the Done cell, where its check box is drawn.
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    QCOMPARE(grid.db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Items WHERE Done <> 0")).toInt(), 0);

    grid.view.setGridStyleSheet(ClassicStyleSheet());
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
    // QTRY_COMPARE retries until the file shows one record with Done set, giving the click's edit
    // time to post.
    QTRY_COMPARE(grid.db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Items WHERE Done <> 0")).toInt(), 1);
}

QTEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
