// The locations, regions and resources lists' commands over a real database:
// what Delete asks and removes, what it leaves pointing at a deleted row, the
// reserved rows it never removes, and Add, Clone and the check on closing.

#include "datastore/dataset.h"
#include "datastore/foreign_key_defaults.h"
#include "platform/dialogs.h"
#include "tests/lists/reference_database.h"
#include "velmora/lists/reference_list_commands.h"
#include "velmora/shell/grid_selection.h"

#include <QTest>

#include <memory>

using namespace velmora;
using platform::DialogButton;

// Each test gets a new reference database from init, which cleanup drops, so queued answers and
// shown boxes start empty every time.
class TestReferenceListCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deletingARegionLeavesItsLocations_data();
    void deletingARegionLeavesItsLocations();
    void deletingALocationLeavesItsItems();
    void reservedRowsAreNeverInTheLists();
    void reservedResourceIsRefused();
    void resourceIsDeletedWithoutAskingAndItsItemsKeepIt();
    void addPostsANewRowWithoutARegion();
    void resourcesAreNotAddedHere();
    void cloneNamesTheCopy_data();
    void cloneNamesTheCopy();
    void closingNeedsAName();

private:
    // Reopens the list's query and selects the row whose key is given.
    void select(ReferenceList list, qint64 key, ListGridSelection& selection);
    std::unique_ptr<test::ReferenceDatabase> m_db;
};

void TestReferenceListCommands::init()
{
    m_db = std::make_unique<test::ReferenceDatabase>();
}

void TestReferenceListCommands::cleanup()
{
    m_db.reset();
}

void TestReferenceListCommands::select(ReferenceList list, qint64 key, ListGridSelection& selection)
{
    DataSet* query = referenceListQuery(m_db->dm(), list);
    m_db->dm().OpenQuery(query);
    // A failed QVERIFY here returns only from this helper; the calling test is still marked
    // failed.
    QVERIFY(query->locate(referenceListInfo(list).keyField, key));
    // recNo counts from 1 while grid rows count from 0, hence the minus one.
    selection.addRow(query->recNo() - 1);
}

void TestReferenceListCommands::deletingARegionLeavesItsLocations_data()
{
    QTest::addColumn<DialogButton>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addRow("confirmed") << DialogButton::Yes << true;
    QTest::addRow("declined") << DialogButton::No << false;
}

void TestReferenceListCommands::deletingARegionLeavesItsLocations()
{
    QFETCH(DialogButton, answer);
    QFETCH(bool, deleted);
    // South is added first and has to survive, which shows that only the selected region is
    // deleted.
    m_db->insert(QStringLiteral("INSERT INTO Regions (Name) VALUES ('South')"));
    const qint64 north = m_db->insert(QStringLiteral("INSERT INTO Regions (Name) VALUES ('North')"));
    const qint64 depot = m_db->insert(QStringLiteral("INSERT INTO Places (Name, RegionID) VALUES ('Depot', ?)"),
                                      {north});

    ListGridSelection selection;
    select(ReferenceList::Regions, north, selection);
    m_db->dialogs().queueAnswers({answer});
    DeleteReferenceEntries(m_db->dm(), ReferenceList::Regions, &selection);

    // One box is shown for the whole selection, and the queued answer decides whether the row
    // goes.
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().text,
             QStringLiteral("Do you want to delete all selected region entry(ies)?"));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Regions WHERE RegionID = ?"), {north}).toInt(),
             deleted ? 0 : 1);
    QCOMPARE(m_db->names(QStringLiteral("Regions")).contains(QStringLiteral("South")), true);
    // Nothing follows the reference: the location keeps the key of its
    // region, which now names no row.
    QCOMPARE(m_db->value(QStringLiteral("SELECT RegionID FROM Places WHERE PlaceID = ?"), {depot}).toLongLong(),
             north);
    QCOMPARE(m_db->count(QStringLiteral("Places")), 2); // with "[None]"
}

void TestReferenceListCommands::deletingALocationLeavesItsItems()
{
    const qint64 depot = m_db->insert(QStringLiteral("INSERT INTO Places (Name) VALUES ('Depot')"));
    // The task names the place both by key and by text, and the delete leaves both as they were.
    const qint64 item = m_db->insert(
        QStringLiteral("INSERT INTO ITask (IsTask, Subject, PlaceID, PlaceName) VALUES (0, 'Pick-up', ?, 'Depot')"),
        {depot});

    ListGridSelection selection;
    select(ReferenceList::Locations, depot, selection);
    m_db->dialogs().queueAnswers({DialogButton::Yes});
    DeleteReferenceEntries(m_db->dm(), ReferenceList::Locations, &selection);

    QCOMPARE(m_db->dialogs().shown().first().text,
             QStringLiteral("Do you want to delete all selected place(location) entry(ies)?"));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Places WHERE PlaceID = ?"), {depot}).toInt(), 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT PlaceID FROM ITask WHERE ITaskID = ?"), {item}).toLongLong(), depot);
    QCOMPARE(m_db->value(QStringLiteral("SELECT PlaceName FROM ITask WHERE ITaskID = ?"), {item}).toString(),
             QStringLiteral("Depot"));
}

void TestReferenceListCommands::reservedRowsAreNeverInTheLists()
{
    m_db->insert(QStringLiteral("INSERT INTO Regions (Name) VALUES ('North'), ('South')"));
    m_db->insert(QStringLiteral("INSERT INTO Places (Name) VALUES ('Depot')"));
    // Every row each query shows is selected and deleted with a Yes answer. group_concat then
    // yields just '[None]': every other row went and the reserved one stayed.
    for (ReferenceList list : {ReferenceList::Regions, ReferenceList::Locations}) {
        DataSet* query = referenceListQuery(m_db->dm(), list);
        m_db->dm().OpenQuery(query);
        ListGridSelection all;
        for (int i = 0; i < query->recordCount(); ++i)
            all.addRow(i);
        m_db->dialogs().queueAnswers({DialogButton::Yes});
        DeleteReferenceEntries(m_db->dm(), list, &all);
    }
    QCOMPARE(m_db->value(QStringLiteral("SELECT group_concat(Name) FROM Regions")).toString(),
             QStringLiteral("[None]"));
    QCOMPARE(m_db->value(QStringLiteral("SELECT group_concat(Name) FROM Places")).toString(),
             QStringLiteral("[None]"));
}

void TestReferenceListCommands::reservedResourceIsRefused()
{
    // Resources delete the query's current row rather than a grid selection. The selection is
    // therefore nullptr, and locate makes the reserved user current.
    DataSet* users = m_db->dm().qryUsers();
    m_db->dm().OpenQuery(users);
    QVERIFY(users->locate(QStringLiteral("UserID"), defaultForeignKeys().userID));
    const qint64 before = m_db->count(QStringLiteral("Users"));

    DeleteReferenceEntries(m_db->dm(), ReferenceList::Resources, nullptr);

    // The reserved user is refused with one Information box, and no row is removed.
    QCOMPARE(m_db->count(QStringLiteral("Users")), before);
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().text, QStringLiteral("Reserved entry can not be deleted!"));
    QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Information"));
}

void TestReferenceListCommands::resourceIsDeletedWithoutAskingAndItsItemsKeepIt()
{
    // Ann has a task and a note. Deleting her asks nothing and leaves both of them holding her
    // key.
    const qint64 ann = m_db->insert(QStringLiteral("INSERT INTO Users (FullName) VALUES ('Ann')"));
    const qint64 item = m_db->insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, UserID) VALUES (1, 'Call', ?)"),
                                     {ann});
    const qint64 note = m_db->insert(QStringLiteral("INSERT INTO Notes (Subject, UserID) VALUES ('Idea', ?)"), {ann});
    DataSet* users = m_db->dm().qryUsers();
    m_db->dm().OpenQuery(users);
    QVERIFY(users->locate(QStringLiteral("UserID"), ann));

    DeleteReferenceEntries(m_db->dm(), ReferenceList::Resources, nullptr);

    QVERIFY(m_db->dialogs().shown().isEmpty());
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = ?"), {ann}).toInt(), 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT UserID FROM ITask WHERE ITaskID = ?"), {item}).toLongLong(), ann);
    QCOMPARE(m_db->value(QStringLiteral("SELECT UserID FROM Notes WHERE NoteID = ?"), {note}).toLongLong(), ann);
}

void TestReferenceListCommands::addPostsANewRowWithoutARegion()
{
    DataSet* places = m_db->dm().qryPlaces();
    m_db->dm().OpenQuery(places);
    // The new row is posted at once: its key is read off the current row and is already in the
    // table, while the query stays in Edit.
    QVERIFY(AddReferenceEntry(m_db->dm(), ReferenceList::Locations));

    const qint64 key = places->fieldByName(QStringLiteral("PlaceID")).asInteger();
    QVERIFY(key > 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Places WHERE PlaceID = ?"), {key}).toInt(), 1);
    // No default region is given: only categories, places and users have
    // default keys.
    QVERIFY(m_db->value(QStringLiteral("SELECT RegionID FROM Places WHERE PlaceID = ?"), {key}).isNull());
    QCOMPARE(places->state(), DataSetState::Edit); // the user goes on to type its name
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

void TestReferenceListCommands::resourcesAreNotAddedHere()
{
    const qint64 before = m_db->count(QStringLiteral("Users"));
    // Add returns false for resources and writes no row.
    QVERIFY(!AddReferenceEntry(m_db->dm(), ReferenceList::Resources)); // the resource editor adds them
    QCOMPARE(m_db->count(QStringLiteral("Users")), before);
}

void TestReferenceListCommands::cloneNamesTheCopy_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("insertSql");
    QTest::addColumn<QString>("copiedField"); // keeps its value in the copy
    QTest::addColumn<QString>("expectedName");

    // Each row pairs a list with an insert for its source row and a field the copy must share with
    // that source.
    QTest::addRow("region") << int(ReferenceList::Regions)
                            << QStringLiteral("INSERT INTO Regions (Name, LaborTax) VALUES ('North', 7.5)")
                            << QStringLiteral("LaborTax") << QStringLiteral("Copy Of North");
    QTest::addRow("location keeps its region")
        << int(ReferenceList::Locations) << QStringLiteral("INSERT INTO Places (Name, RegionID) VALUES ('Depot', 42)")
        << QStringLiteral("RegionID") << QStringLiteral("Copy Of Depot");
    QTest::addRow("resource") << int(ReferenceList::Resources)
                              << QStringLiteral("INSERT INTO Users (FullName, EMail) VALUES ('Ann', 'ann@example.org')")
                              << QStringLiteral("EMail") << QStringLiteral("Copy Of Ann");
}

void TestReferenceListCommands::cloneNamesTheCopy()
{
    QFETCH(int, list);
    QFETCH(QString, insertSql);
    QFETCH(QString, copiedField);
    QFETCH(QString, expectedName);
    // The list comes through the data column as an int and is cast back here.
    const auto which = ReferenceList(list);
    const ReferenceListInfo& info = referenceListInfo(which);
    const qint64 source = m_db->insert(insertSql);
    DataSet* query = referenceListQuery(m_db->dm(), which);
    m_db->dm().OpenQuery(query);
    QVERIFY(query->locate(info.keyField, source));

    // The clone returns the new row's key, which differs from the source's. The copy's name gets
    // the 'Copy Of ' prefix, the chosen field is copied, and the query is left on the copy.
    const qint64 copy = CloneReferenceEntry(m_db->dm(), which);
    QVERIFY(copy > 0 && copy != source);
    const QString table = query->baseTable();
    // Reads one field of one row through the list's base table and key field, so the same checks
    // serve regions, places and users.
    auto field = [&](const QString& name, qint64 key) {
        return m_db->value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(name, table, info.keyField), {key});
    };
    QCOMPARE(field(info.nameField, copy).toString(), expectedName);
    QCOMPARE(field(copiedField, copy), field(copiedField, source));
    QCOMPARE(query->fieldByName(info.keyField).asInteger(), copy);
}

void TestReferenceListCommands::closingNeedsAName()
{
    DataSet* regions = m_db->dm().qryRegions();
    m_db->dm().OpenQuery(regions);
    // A new region has no name yet, so closing is refused with one Warning that names the Name
    // field.
    QVERIFY(AddReferenceEntry(m_db->dm(), ReferenceList::Regions));
    QVERIFY(!CanCloseReferenceList(m_db->dm(), ReferenceList::Regions));
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Warning"));
    QVERIFY(m_db->dialogs().shown().first().text.contains(QStringLiteral("Please input the following field(s): Name")));

    regions->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("West"));
    // Once the name is set, closing is allowed, and so it is for resources with nothing pending.
    // The box count stays at one, so neither of these calls warned.
    QVERIFY(CanCloseReferenceList(m_db->dm(), ReferenceList::Regions));
    QVERIFY(CanCloseReferenceList(m_db->dm(), ReferenceList::Resources));
    QCOMPARE(m_db->dialogs().shown().size(), 1);
}

QTEST_MAIN(TestReferenceListCommands)
#include "tst_reference_list_commands.moc"
