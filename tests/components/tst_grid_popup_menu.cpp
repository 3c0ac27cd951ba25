// The grid pop-up menu: each command does to the grid what it says, on the
// column it was opened over; only the attached grid opens it.

#include "components/grid_popup_menu.h"
#include "tests/components/items_grid.h"

#include <QHeaderView>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// What the commands change, in one line: the names top to bottom, the
// groups (expanded ones marked +), the hidden columns, whether Name is narrow.
QString gridState(const GridFixture& grid)
{
    // Only the model's top-level rows are visited, one per group, so an ungrouped grid adds
    // nothing and the groups part of the line is empty.
    QStringList groups;
    for (int group = 0; group < grid.model.groupCount(); ++group)
        groups << (grid.view.isExpanded(grid.model.index(group, 0)) ? QStringLiteral("+") : QStringLiteral("-"));
    // Hidden columns are listed by field name, in model order, not header order.
    QStringList hidden;
    for (int column = 0; column < grid.model.columnCount(); ++column)
        if (grid.view.header()->isSectionHidden(column))
            hidden << grid.model.columns()[column].fieldName;
    // Name counts as narrow below 20 pixels. The narrow setup shrinks it to 8, so the best-fit
    // commands must widen it past that mark.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(grid.column(NameColumn).join(QLatin1Char(',')), groups.join(QString()), hidden.join(QLatin1Char(',')),
             grid.view.header()->sectionSize(NameColumn) < 20 ? QStringLiteral("narrow") : QStringLiteral("wide"));
}

} // namespace

class TestGridPopupMenu : public QObject {
    Q_OBJECT
private slots:
    void commandDoesWhatItSays_data();
    void commandDoesWhatItSays();
    void onlyTheAttachedGridOpensIt();
};

void TestGridPopupMenu::commandDoesWhatItSays_data()
{
    // Each "before" value sets up the state the command works on; an empty one leaves the grid as
    // the fixture opens it.
    QTest::addColumn<QString>("before"); // sorted, grouped, collapsed, narrow
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("state");
    // The file's order is c, a, d, b; c and d are "N", a and b "S".
    QTest::addRow("sort ascending") << "" << "Sort Ascending" << int(NameColumn) << "a,b,c,d |  |  | wide";
    QTest::addRow("sort descending") << "" << "Sort Descending" << int(AmountColumn) << "d,c,b,a |  |  | wide";
    QTest::addRow("clear sorting") << "sorted" << "Clear Sorting" << int(AmountColumn) << "c,a,d,b |  |  | wide";
    // Grouping keeps the descending Name sort inside each group, and both new groups start
    // expanded, "++".
    QTest::addRow("group") << "sorted" << "Group By This Column" << int(CodeColumn) << "d,c,b,a | ++ |  | wide";
    // A column of -1 opens the menu over no column; removing the grouping needs none.
    QTest::addRow("remove grouping") << "grouped" << "Remove Grouping" << -1 << "c,a,d,b |  |  | wide";
    // Grouped by Code, c and d (N) come before a and b (S), each pair in file order.
    QTest::addRow("collapse all") << "grouped" << "Collapse All" << int(NameColumn) << "c,d,a,b | -- |  | wide";
    QTest::addRow("expand all") << "collapsed" << "Expand All" << int(NameColumn) << "c,d,a,b | ++ |  | wide";
    // The show/hide commands are named after the column captions, so triggering "Code" hides the
    // Code column while the menu is open over Name.
    QTest::addRow("hide a column") << "" << "Code" << int(NameColumn) << "c,a,d,b |  | Code | wide";
    QTest::addRow("best fit") << "narrow" << "Best Fit" << int(NameColumn) << "c,a,d,b |  |  | wide";
    QTest::addRow("best fit, all") << "narrow" << "Best Fit (all columns)" << -1 << "c,a,d,b |  |  | wide";
}

void TestGridPopupMenu::commandDoesWhatItSays()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(int, column);
    QFETCH(QString, state);
    GridFixture grid(true);
    grid.view.resize(600, 300);
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    if (before == QLatin1String("sorted"))
        grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);
    if (before == QLatin1String("grouped") || before == QLatin1String("collapsed"))
        grid.view.groupByColumn(CodeColumn);
    if (before == QLatin1String("collapsed"))
        grid.view.collapseAll();
    if (before == QLatin1String("narrow"))
    {
        // The minimum section size is lowered first; resizeSection clamps to it, so without this
        // Name would not get down to 8 pixels.
        grid.view.header()->setMinimumSectionSize(4);
        grid.view.header()->resizeSection(NameColumn, 8);
    }

    // The menu is built for the column it is opened over; every command acts on that column.
    GridPopupMenu menu(&grid.view, column);
    QAction* action = menu.command(command);
    QVERIFY(action);
    // A command must be enabled in the state set up before, or triggering it would prove nothing.
    QVERIFY(action->isEnabled());
    action->trigger();

    QCOMPARE(gridState(grid), state);
}

void TestGridPopupMenu::onlyTheAttachedGridOpensIt()
{
    GridFixture first;
    GridFixture second;
    for (DataGrid* view : {&first.view, &second.view}) {
        view->resize(600, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    // Commands that have nothing to work on are there, but disabled.
    {
        // Over no column, on an unsorted and ungrouped grid, the column, sort and group commands
        // are disabled, while best fit for all columns still applies.
        GridPopupMenu menu(&first.view, -1);
        for (const char* text : {"Sort Ascending", "Clear Sorting", "Remove Grouping", "Expand All", "Best Fit"})
            QVERIFY2(!menu.command(QString::fromLatin1(text))->isEnabled(), text);
        QVERIFY(menu.command(QStringLiteral("Best Fit (all columns)"))->isEnabled());
    }

    // The point lies 5 pixels inside the Name column, in viewport coordinates, as the context-menu
    // signal reports.
    const QPoint onName(first.view.columnViewportPosition(NameColumn) + 5, 5);
    // Attaching a grid gives it the custom context-menu policy, checked for the second grid below,
    // so the signal reaches the menu code.
    SetGridPopupMenuGrid(&first.view);
    QCOMPARE(GridPopupMenuGrid(), &first.view);
    // Emitting the signal opens the menu as a right click would, without a real mouse event.
    emit first.view.customContextMenuRequested(onName);
    // The menu is created as a child of the grid it was opened on, which is how findChild locates
    // it.
    auto* menu = first.view.findChild<GridPopupMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    menu->command(QStringLiteral("Sort Descending"))->trigger(); // over Name
    QCOMPARE(first.column(NameColumn), (QStringList{"d", "c", "b", "a"}));
    menu->close();
    // Closing deletes the menu, so after the event loop runs no menu child is left on the grid.
    QTRY_VERIFY(!first.view.findChild<GridPopupMenu*>()); // it goes when it closes

    // Attaching the second grid detaches the first and puts its policy back to the default, so
    // only one grid at a time opens the menu.
    SetGridPopupMenuGrid(&second.view);
    QCOMPARE(first.view.contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(second.view.contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(second.view.header()->contextMenuPolicy(), Qt::CustomContextMenu);
    // The header has its own custom policy, so a right click on a header section opens the menu
    // over that section's column, here Code.
    emit second.view.header()->customContextMenuRequested(QPoint(second.view.header()->sectionViewportPosition(CodeColumn) + 3, 3));
    menu = second.view.findChild<GridPopupMenu*>();
    QVERIFY(menu);
    menu->command(QStringLiteral("Group By This Column"))->trigger();
    QCOMPARE(second.model.groupColumn(), int(CodeColumn));
    menu->close();
    // Attaching nullptr detaches the current grid and restores its default policy.
    SetGridPopupMenuGrid(nullptr);
    QCOMPARE(second.view.contextMenuPolicy(), Qt::DefaultContextMenu);
}

QTEST_MAIN(TestGridPopupMenu)
#include "tst_grid_popup_menu.moc"
