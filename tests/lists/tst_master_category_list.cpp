// The master category list over a real database: its names, Add, Delete and
// Reset, which buttons are on, and what OK writes to the Categories table
// (and never to the items that name categories).

#include "datastore/dataset.h"
#include "datastore/default_categories.h"
#include "platform/dialogs.h"
#include "tests/lists/reference_database.h"
#include "tests/support/debug_capture.h"
#include "velmora/lists/category_picker.h"
#include "velmora/lists/category_text.h"
#include "velmora/lists/master_category_list.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace velmora;
using platform::DialogButton;

// Each test gets a new reference database from init and loses it in cleanup, so rows, queued
// dialog answers and shown boxes never carry over from one test to the next.
class TestMasterCategoryList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsSortedWithAddAndDeleteOff();
    void buttonsFollowTheBoxAndTheSelection();
    void addSplitsAtCommasAndSemicolons_data();
    void addSplitsAtCommasAndSemicolons();
    void deleteSelectsTheFirstNameLeft();
    void resetAsksFirst();
    void resetThenCancelLeavesTheTable();
    void resetThenOkKeepsOnlyTheDefaults();
    void okAddsAndDeletesRowsWithoutCase();
    void okErrorIsLoggedAndStillConfirms();

private:
    // The list is built from the names read off the categories query. Tests that insert rows
    // reopen that query first, so the inserted names reach the list.
    MasterCategoryList openList()
    {
        return MasterCategoryList(CategoryNamesOf(m_db->dm().qryCategories()));
    }
    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestMasterCategoryList::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>();
}

void TestMasterCategoryList::cleanup()
{
    m_db.reset();
}

void TestMasterCategoryList::startsSortedWithAddAndDeleteOff()
{
    m_db->insert(QStringLiteral("INSERT INTO Categories (Name) VALUES ('alpha'), ('Zulu')"));
    m_db->dm().OpenQuery(m_db->dm().qryCategories());
    const MasterCategoryList list = openList();
    // The defaults plus 'alpha' and 'Zulu'. Having 'alpha' first and 'Zulu' last shows the order
    // ignores case: a plain code-point comparison would put 'Zulu' first, since 'Z' sorts below
    // 'a'.
    QCOMPARE(list.names().size(), defaultCategoryNames().size() + 2);
    QCOMPARE(list.names().first(), QStringLiteral("alpha"));
    QCOMPARE(list.names().last(), QStringLiteral("Zulu"));
    QVERIFY(std::is_sorted(list.names().cbegin(), list.names().cend(), CategoryNameLess));
    // With no text typed and nothing selected, neither Add nor Delete is on at the start.
    QVERIFY(!list.addEnabled());
    QVERIFY(!list.deleteEnabled());
}

void TestMasterCategoryList::buttonsFollowTheBoxAndTheSelection()
{
    MasterCategoryList list = openList();
    list.setNewCategoryText(QStringLiteral("Golf"));
    // The states are checked only after updateActions, which reads the box text and the selection
    // as they stand at that moment.
    list.updateActions();
    QVERIFY(list.addEnabled());
    QVERIFY(!list.deleteEnabled());

    // There is still text in the box, but the selection wins: Add goes off and Delete comes on.
    list.setSelected(2, true);
    list.updateActions();
    QVERIFY(!list.addEnabled());
    QVERIFY(list.deleteEnabled());

    // Back in the box, the selection goes and Add comes back.
    list.enterNewCategoryBox();
    QVERIFY(list.selection().isEmpty());
    list.updateActions();
    QVERIFY(list.addEnabled());
    QVERIFY(!list.deleteEnabled());

    // An empty box with nothing selected leaves both as they were.
    list.setNewCategoryText(QString());
    list.updateActions();
    QVERIFY(list.addEnabled());
    QVERIFY(!list.deleteEnabled());
}

void TestMasterCategoryList::addSplitsAtCommasAndSemicolons_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("added");

    // Expected names are in plain sorted order, because the test sorts what was added with
    // std::sort before comparing. The two rows about names already there rely on those names being
    // among the defaults, in the second row in another case.
    QTest::addRow("two names by a semicolon") << QStringLiteral("Golf;Chess") << QStringList{"Chess", "Golf"};
    QTest::addRow("trimmed, empty pieces skipped") << QStringLiteral(" Golf ,, ; Chess Club ")
                                                   << QStringList{"Chess Club", "Golf"};
    QTest::addRow("a name already there") << QStringLiteral("VIP") << QStringList{};
    QTest::addRow("a name already there but for case") << QStringLiteral("vip, holiday cards") << QStringList{};
    // Repeats within the typed text are also matched without case, so only the first spelling,
    // 'Golf', is added.
    QTest::addRow("the same new name twice") << QStringLiteral("Golf, golf") << QStringList{"Golf"};
}

void TestMasterCategoryList::addSplitsAtCommasAndSemicolons()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, added);
    MasterCategoryList list = openList();
    // What was added is found by taking each earlier name out of the new list once, which leaves
    // only the new names.
    const QStringList before = list.names();
    list.setNewCategoryText(typed);
    list.add();

    // The box is emptied after Add even when nothing is added, as for a name already there.
    QCOMPARE(list.newCategoryText(), QString());
    QStringList now = list.names();
    for (const QString& name : before)
        now.removeOne(name);
    std::sort(now.begin(), now.end());
    QCOMPARE(now, added);
    QVERIFY(std::is_sorted(list.names().cbegin(), list.names().cend(), CategoryNameLess));
}

void TestMasterCategoryList::deleteSelectsTheFirstNameLeft()
{
    MasterCategoryList list = openList();
    const QString first = list.names().at(0);
    const QString fifth = list.names().at(4);
    // The list holds only the defaults, so selecting rows 0 and 4 needs at least five of them.
    // After both are deleted, the selection falls on row 0.
    list.setSelected(0, true);
    list.setSelected(4, true);
    list.deleteSelected();

    QCOMPARE(list.names().size(), defaultCategoryNames().size() - 2);
    QVERIFY(!list.names().contains(first));
    QVERIFY(!list.names().contains(fifth));
    QCOMPARE(list.selection(), QList<int>{0});
}

void TestMasterCategoryList::resetAsksFirst()
{
    MasterCategoryList list = openList();
    list.setSelected(1, true);
    list.deleteSelected();
    const QStringList shortened = list.names();

    // The queued No answers the warning, so reset returns false and the shortened list stays as it
    // was.
    m_db->dialogs().queueAnswers({DialogButton::No});
    QVERIFY(!list.reset());
    QCOMPARE(list.names(), shortened);

    QCOMPARE(m_db->dialogs().shown().size(), 1);
    const platform::MessageBoxRequest& box = m_db->dialogs().shown().first();
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    QCOMPARE(box.text, QStringLiteral("The Master Category List will be reset to contain only the categories "
                                      "provided with Velmora. \r\nItems assigned to categories that are deleted "
                                      "will keep their assignments."));
    QCOMPARE(box.icon, platform::DialogIcon::Warning);
    QCOMPARE(box.buttons, platform::DialogButtons::YesNo);
    QVERIFY(box.topmost);
}

void TestMasterCategoryList::resetThenCancelLeavesTheTable()
{
    m_db->insert(QStringLiteral("INSERT INTO Categories (Name) VALUES ('Golf')"));
    m_db->dm().OpenQuery(m_db->dm().qryCategories());
    const QStringList before = m_db->names(QStringLiteral("Categories"));

    MasterCategoryList list = openList();
    m_db->dialogs().queueAnswers({DialogButton::Yes});
    // Yes resets only the list held in memory. 'Golf' leaves the list at once, but the table is
    // untouched until accept.
    QVERIFY(list.reset());
    QVERIFY(!list.names().contains(QStringLiteral("Golf")));
    // Cancel: the dialog closes without accept().
    QVERIFY(!list.confirmed());
    QCOMPARE(m_db->names(QStringLiteral("Categories")), before);
}

void TestMasterCategoryList::resetThenOkKeepsOnlyTheDefaults()
{
    m_db->insert(QStringLiteral("INSERT INTO Categories (Name) VALUES ('Golf'), ('Chess')"));
    // The table starts with two extra names and without two defaults. A task also names 'Golf' and
    // 'VIP' in its own text.
    m_db->db().execute(QStringLiteral("DELETE FROM Categories WHERE Name IN ('VIP', 'Waiting')"));
    const qint64 item = m_db->insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, Categories) "
                                                    "VALUES (1, 'Round', 'Golf, VIP')"));
    m_db->dm().OpenQuery(m_db->dm().qryCategories());

    MasterCategoryList list = openList();
    m_db->dialogs().queueAnswers({DialogButton::Yes});
    QVERIFY(list.reset());
    // accept makes the table match the reset list: 'Golf' and 'Chess' go, 'VIP' and 'Waiting' come
    // back, and the reserved '[None]' row stays single. The task's text is left as it was typed.
    list.accept(m_db->dm().qryCategories());

    QVERIFY(list.confirmed());
    QStringList defaults = defaultCategoryNames();
    std::sort(defaults.begin(), defaults.end(), CategoryNameLess);
    QCOMPARE(m_db->names(QStringLiteral("Categories")), defaults);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Categories WHERE Name = '[None]'")).toInt(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Categories FROM ITask WHERE ITaskID = ?"), {item}).toString(),
             QStringLiteral("Golf, VIP"));
}

void TestMasterCategoryList::okAddsAndDeletesRowsWithoutCase()
{
    // VIP's key is kept so the test can show that accept leaves a kept row in place instead of
    // deleting and re-inserting it.
    const qint64 vip = m_db->value(QStringLiteral("SELECT CategoryID FROM Categories WHERE Name = 'VIP'")).toLongLong();
    MasterCategoryList list = openList();
    list.setSelected(list.names().indexOf(QStringLiteral("Waiting")), true);
    list.deleteSelected();
    list.setNewCategoryText(QStringLiteral("Golf"));
    list.add();
    list.accept(m_db->dm().qryCategories());

    const QStringList names = m_db->names(QStringLiteral("Categories"));
    QVERIFY(names.contains(QStringLiteral("Golf")));
    QVERIFY(!names.contains(QStringLiteral("Waiting")));
    // One name was deleted and one added, so the count is back to the number of defaults.
    QCOMPARE(names.size(), defaultCategoryNames().size());
    // A kept category keeps its row.
    QCOMPARE(m_db->value(QStringLiteral("SELECT CategoryID FROM Categories WHERE Name = 'VIP'")).toLongLong(), vip);

    // A name that differs from a row only in case finds that row.
    m_db->dm().OpenQuery(m_db->dm().qryCategories());
    // This list is built straight from two lower-case names. accept matches them to 'Golf' and
    // 'VIP' without case, keeps the stored spelling and deletes every other row.
    MasterCategoryList second(QStringList{QStringLiteral("golf"), QStringLiteral("vip")});
    second.accept(m_db->dm().qryCategories());
    QCOMPARE(m_db->names(QStringLiteral("Categories")), (QStringList{"Golf", "VIP"}));
}

void TestMasterCategoryList::okErrorIsLoggedAndStillConfirms()
{
    test::DebugCapture log;
    MasterCategoryList list(QStringList{QStringLiteral("Golf")});
    // Closing the query makes accept fail. The failure is only logged: the list still counts as
    // confirmed and keeps its names, nothing is written and no box is shown.
    m_db->dm().qryCategories()->close();
    list.accept(m_db->dm().qryCategories());

    QVERIFY(list.confirmed());
    QCOMPARE(list.names(), QStringList{QStringLiteral("Golf")}); // what the picker takes
    // QTRY_VERIFY retries while processing events, in case the log line arrives after accept has
    // returned.
    QTRY_VERIFY(log.contains(QStringLiteral("ActionOKExecute: ==== E X C E P T I O N====")));
    QCOMPARE(m_db->names(QStringLiteral("Categories")).size(), defaultCategoryNames().size());
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

QTEST_MAIN(TestMasterCategoryList)
#include "tst_master_category_list.moc"
