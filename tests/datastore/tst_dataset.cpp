// The dataset layer: the cursor, the editing states and their events, posts
// that write through to the base table, bookmarks, clones and details.
#include "datastore/abort_error.h"
#include "datastore/dataset.h"
#include "platform/exception.h"
#include "tests/support/scratch_database.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace velmora;

namespace {

// Walks the set from the first record and returns to the saved bookmark only while it still points
// at a record, so a test can list names without losing its place.
QStringList names(DataSet& items)
{
    QStringList result;
    const Bookmark here = items.bookmark();
    for (items.first(); !items.eof(); items.next())
        result << items.fieldByName(QStringLiteral("Name")).asString();
    if (items.bookmarkValid(here))
        items.gotoBookmark(here);
    return result;
}

// Records the order in which a dataset's events fire.
void recordEvents(DataSet& set, QStringList& log)
{
    auto& e = set.events();
    // add builds a handler that appends the given event name to the log, giving each event its own
    // entry.
    auto add = [&log](const char* name) { return [&log, name](DataSet&) { log << QString::fromLatin1(name); }; };
    e.beforeInsert = add("beforeInsert");
    e.onNewRecord = add("onNewRecord");
    e.afterInsert = add("afterInsert");
    e.beforeEdit = add("beforeEdit");
    e.afterEdit = add("afterEdit");
    e.beforePost = add("beforePost");
    e.afterPost = add("afterPost");
    e.beforeCancel = add("beforeCancel");
    e.afterCancel = add("afterCancel");
    e.beforeDelete = add("beforeDelete");
    e.afterDelete = add("afterDelete");
    e.afterScroll = add("afterScroll");
}

} // namespace

class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void cursorMovesOverTheRecords();
    void eventsFireInOrder_data();
    void eventsFireInOrder();
    void insertReadsTheNewKeyBack();
    void newRecordStandsWhereItWasInserted();
    void postWritesOnlyTheBaseTable();
    void abortInBeforePostKeepsTheEdit();
    void failedPostIsRolledBack_data();
    void failedPostIsRolledBack();
    void untouchedNewRecordIsDroppedOnScroll();
    void deleteMovesToTheFollowingRecord();
    void locateByOneOrMoreFields_data();
    void locateByOneOrMoreFields();
    void filterShowsOnlyMatchingRecords();
    void bookmarksSurviveOtherChanges();
    void clonesShareTheRecords();
    void detailFollowsItsMaster();
    void observersWaitWhileControlsAreDisabled();
    void recordsReadByPlaceLeaveTheCursor();
    void onlyAnEditSaysWhichRecordItPosted();
    void storedValuesReadAsTheFileHoldsThem_data();
    void storedValuesReadAsTheFileHoldsThem();
    void fieldValuesAreConverted_data();
    void fieldValuesAreConverted();
    void badFieldValuesAreRefused_data();
    void badFieldValuesAreRefused();
    void resyncReadsAnotherProgramsChange();
    void postRefusesARowChangedElsewhere_data();
    void postRefusesARowChangedElsewhere();
    void failedCommitLeavesTheNextPostClean_data();
    void failedCommitLeavesTheNextPostClean();
    void newRecordWritesWhatWasAssigned_data();
    void newRecordWritesWhatWasAssigned();
    void queriesWithoutOneTableAreReadOnly();
    void misuseGetsClearErrors();
};

void TestDataSet::cursorMovesOverTheRecords()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b", "c"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items ORDER BY Name"));
    QVERIFY(!items.isActive());
    items.open();
    // Opening enters Browse state on the first record, where bof is true.
    QCOMPARE(items.state(), DataSetState::Browse);
    QCOMPARE(items.recordCount(), 3);
    QVERIFY(items.bof());
    QVERIFY(!items.eof());
    QCOMPARE(items.recNo(), 1);
    items.next();
    items.next();
    QCOMPARE(items.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("c"));
    QVERIFY(!items.eof());
    items.next(); // past the last record: eof, still on "c"
    QVERIFY(items.eof());
    QCOMPARE(items.recNo(), 3);
    items.first();
    // prior on the first record sets bof without moving, so recNo stays 1.
    items.prior();
    QVERIFY(items.bof());
    QCOMPARE(items.recNo(), 1);
    // last also sets eof here, as the cursor stands on the last record.
    items.last();
    QVERIFY(items.eof());
    // names leaves the cursor where it was.
    QCOMPARE(names(items), (QStringList{"a", "b", "c"}));

    DataSet none(&db.connection());
    none.setSql(QStringLiteral("SELECT * FROM Items WHERE Name = 'zzz'"));
    none.open();
    // An empty result is both bof and eof with recNo 0; its fields still exist, all nine Items
    // columns, and read as null.
    QVERIFY(none.isEmpty() && none.bof() && none.eof());
    QCOMPARE(none.recNo(), 0);
    QVERIFY(none.fieldByName(QStringLiteral("Name")).isNull());
    QCOMPARE(none.fields().size(), 9);
}

void TestDataSet::eventsFireInOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("events");
    // Insert then post runs the new-record handler between beforeInsert and afterInsert.
    QTest::addRow("insert and post") << "insert-post"
                                     << QStringList{"beforeInsert", "onNewRecord", "afterInsert", "beforePost",
                                                    "afterPost"};
    QTest::addRow("edit and post") << "edit-post" << QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost"};
    QTest::addRow("edit and cancel") << "edit-cancel"
                                     << QStringList{"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"};
    // Deleting moves the cursor, so afterScroll follows afterDelete.
    QTest::addRow("delete") << "delete" << QStringList{"beforeDelete", "afterDelete", "afterScroll"};
}

void TestDataSet::eventsFireInOrder()
{
    QFETCH(QString, action);
    QFETCH(QStringList, events);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    QStringList log;
    // Handlers are set only after open, so the log holds nothing from opening itself.
    recordEvents(items, log);
    if (action == QLatin1String("insert-post")) {
        items.insert();
        items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
        items.post();
    } else if (action.startsWith(QLatin1String("edit"))) {
        items.edit();
        items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
        // The action's suffix chooses post or cancel.
        action.endsWith(QLatin1String("post")) ? items.post() : items.cancel();
    } else {
        items.deleteRecord();
    }
    QCOMPARE(log, events);
}

void TestDataSet::insertReadsTheNewKeyBack()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("first"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // The key field comes from the table behind the query.
    QCOMPARE(items.keyFieldName(), QStringLiteral("ItemID"));
    // The handler runs on each new record, setting Amount to 7 before anything is typed.
    items.events().onNewRecord = [](DataSet& set) { set.fieldByName(QStringLiteral("Amount")).setValue(7); };
    items.append();
    QCOMPARE(items.state(), DataSetState::Insert);
    QVERIFY(!items.isModified()); // defaults set by the new-record handler are not changes
    QCOMPARE(items.fieldByName(QStringLiteral("Amount")).asInteger(), 7);
    // The key stays null until the post assigns one.
    QVERIFY(items.fieldByName(QStringLiteral("ItemID")).isNull());
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("second"));
    QVERIFY(items.isModified());
    items.post();
    QCOMPARE(items.state(), DataSetState::Browse);
    const qint64 key = items.fieldByName(QStringLiteral("ItemID")).asInteger();
    // The post reads the database-assigned key back into the field.
    QVERIFY(key > 1);
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("second"));
    // The table's own default came back with the row.
    QCOMPARE(items.fieldByName(QStringLiteral("Done")).value(), QVariant::fromValue<qint64>(0));
    QCOMPARE(db.count(QStringLiteral("Items")), 2);
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT Amount FROM Items WHERE ItemID = ?1"), {key}).toInt(), 7);
    // The post left no transaction open.
    QCOMPARE(db.connection().transactionDepth(), 0);
}

void TestDataSet::newRecordStandsWhereItWasInserted()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "c"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.next(); // on "c"
    items.insert();
    // insert places the new record before the current one, so it takes place 2 and c moves to 3.
    QCOMPARE(items.recNo(), 2);
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
    items.post();
    // After the post the record keeps its inserted place, giving a, b, c although the query has no
    // ORDER BY.
    QCOMPARE(items.recNo(), 2);
    QCOMPARE(names(items), (QStringList{"a", "b", "c"}));
    // append adds at the end, making the new record the fourth.
    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("d"));
    items.post();
    QCOMPARE(items.recNo(), 4);
}

void TestDataSet::postWritesOnlyTheBaseTable()
{
    test::ScratchDatabase db;
    const qint64 item = db.addItem(QStringLiteral("boiler"));
    db.addLine(item, QStringLiteral("check pressure"));
    DataSet lines(&db.connection());
    // Both tables have an ItemID column, so the joined one's field is renamed.
    lines.setSql(QStringLiteral("SELECT Lines.*, Items.ItemID, Items.Name FROM Lines INNER JOIN Items ON Lines.ItemID = Items.ItemID"));
    lines.open();
    // The base table is Lines, the table the joined query selects from first.
    QCOMPARE(lines.baseTable(), QStringLiteral("Lines"));
    QVERIFY(lines.fieldByName(QStringLiteral("Text")).inBaseTable());
    QVERIFY(!lines.fieldByName(QStringLiteral("Name")).inBaseTable());
    QVERIFY(!lines.fieldByName(QStringLiteral("ItemID_1")).inBaseTable()); // the joined table's key, renamed
    lines.edit();
    lines.fieldByName(QStringLiteral("Text")).setValue(QStringLiteral("bleed radiators"));
    // A joined field can be changed in the buffer but is not written by the post.
    lines.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("changed too?"));
    lines.post();
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT Text FROM Lines")).toString(),
             QStringLiteral("bleed radiators"));
    // The Items row keeps its name.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("boiler"));
}

void TestDataSet::abortInBeforePostKeepsTheEdit()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // Abort throws AbortError from the handler, and post passes it on.
    items.events().beforePost = [](DataSet&) { Abort(); };
    items.edit();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
    QVERIFY_THROWS_EXCEPTION(AbortError, items.post());
    // The record stays in Edit with the typed value, and nothing reaches the file.
    QCOMPARE(items.state(), DataSetState::Edit);
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("b"));
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("a"));
}

void TestDataSet::failedPostIsRolledBack_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("action");
    // Fail lets the error reach the caller as an Exception; Abort turns it into an AbortError.
    QTest::addRow("insert, error reaches the caller") << true << int(PostErrorAction::Fail);
    QTest::addRow("update, handler aborts") << false << int(PostErrorAction::Abort);
}

void TestDataSet::failedPostIsRolledBack()
{
    QFETCH(bool, insert);
    QFETCH(int, action);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    QString reported;
    // An outer transaction, as the record rules begin one before each post.
    items.events().beforePost = [&db](DataSet&) { db.connection().beginTransaction(); };
    // The handler records the message, rolls the outer transaction back and picks the action from
    // the test row.
    items.events().onPostError = [&](DataSet&, const std::exception& error, PostErrorAction& chosen) {
        reported = Exception::messageOf(error);
        db.connection().rollback();
        chosen = PostErrorAction(action);
    };
    insert ? items.append() : items.edit();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
    // "TOOLONG" breaks the table's CHECK on Code, failing the write.
    items.fieldByName(QStringLiteral("Code")).setValue(QStringLiteral("TOOLONG")); // fails the table's check
    if (PostErrorAction(action) == PostErrorAction::Abort)
        QVERIFY_THROWS_EXCEPTION(AbortError, items.post());
    else
        QVERIFY_THROWS_EXCEPTION(Exception, items.post());
    QVERIFY2(reported.contains(QStringLiteral("CHECK constraint failed")), qPrintable(reported));
    // After the failure no transaction is left open, the table still holds only "a", and the
    // record is still being edited.
    QCOMPARE(db.connection().transactionDepth(), 0);
    QCOMPARE(db.count(QStringLiteral("Items")), 1);
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("a"));
    QVERIFY(items.isEditing()); // the caller decides what becomes of the edit
}

void TestDataSet::untouchedNewRecordIsDroppedOnScroll()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.append();
    items.first(); // nothing typed: the new record is dropped
    QCOMPARE(items.recordCount(), 1);
    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("b"));
    items.first(); // typed: the new record is posted
    QCOMPARE(items.recordCount(), 2);
    QCOMPARE(db.count(QStringLiteral("Items")), 2);
    items.insert();
    // Cancel drops a new record too.
    items.cancel();
    QCOMPARE(items.recordCount(), 2);
}

void TestDataSet::deleteMovesToTheFollowingRecord()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b", "c"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.next();
    // With a, b, c and the cursor on b, deleting b makes c current.
    items.deleteRecord();
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("c"));
    items.deleteRecord(); // the last one: the new last becomes current
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("a"));
    // Deleting a, the only one left, empties the set at eof; a further delete throws.
    items.deleteRecord();
    QVERIFY(items.isEmpty() && items.eof());
    QVERIFY_THROWS_EXCEPTION(Exception, items.deleteRecord());
    QCOMPARE(db.count(QStringLiteral("Items")), 0);
}

void TestDataSet::locateByOneOrMoreFields_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("found"); // empty: not found
    QTest::addRow("by key") << "ItemID" << QVariantList{3} << 0 << "Gamma";
    QTest::addRow("by text") << "Name" << QVariantList{"Beta"} << 0 << "Beta";
    // Without options the comparison keeps case.
    QTest::addRow("case matters") << "Name" << QVariantList{"beta"} << 0 << "";
    QTest::addRow("without case") << "Name" << QVariantList{"beta"} << int(LocateCaseInsensitive) << "Beta";
    QTest::addRow("partial") << "Name" << QVariantList{"Gam"} << int(LocatePartialKey) << "Gamma";
    // Two fields are joined by ";" and take one value each; Gamma is the only item with Amount 5
    // and Done true.
    QTest::addRow("two fields") << "Amount;Done" << QVariantList{5, true} << 0 << "Gamma";
    QTest::addRow("boolean as text") << "Done" << QVariantList{"True"} << 0 << "Gamma";
    QTest::addRow("null") << "Due" << QVariantList{QVariant()} << 0 << "Alpha";
    QTest::addRow("missing") << "Name" << QVariantList{"Delta"} << 0 << "";
}

void TestDataSet::locateByOneOrMoreFields()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, options);
    QFETCH(QString, found);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("Alpha"), 5);
    db.addItem(QStringLiteral("Beta"), 5);
    db.addItem(QStringLiteral("Gamma"), 5, true);
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // The cursor starts on Beta, the middle record, so a failed search can be seen to leave it
    // there.
    items.last();
    items.prior(); // on Beta
    QCOMPARE(items.locate(fields, values, options), !found.isEmpty());
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), found.isEmpty() ? QStringLiteral("Beta") : found);
}

void TestDataSet::filterShowsOnlyMatchingRecords()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"), 1, true);
    db.addItem(QStringLiteral("b"), 5, false);
    db.addItem(QStringLiteral("c"), 7, true);
    db.addItem(QStringLiteral("d"), 9, true);
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // Only c (Amount 7) and d (Amount 9) are done with Amount above 3; a has Amount 1 and b is not
    // done.
    items.setFilter(QStringLiteral("(Done = True) and (Amount > 3)"));
    QCOMPARE(items.recordCount(), 4); // not yet switched on
    items.setFiltered(true);
    QCOMPARE(names(items), (QStringList{"c", "d"}));
    // locate searches only the records the filter shows.
    QVERIFY(!items.locate(QStringLiteral("Name"), QStringLiteral("b")));

    // A record changed so that it no longer matches leaves the view.
    items.first();
    // c's Done set false makes it leave the view after the post.
    items.edit();
    items.fieldByName(QStringLiteral("Done")).setValue(false);
    items.post();
    QCOMPARE(names(items), QStringList{"d"});
    // A new record that does not match is written but not shown.
    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("e"));
    // e takes the table's default Done of 0, so it does not match Done = True.
    items.post();
    QCOMPARE(items.recordCount(), 1);
    QCOMPARE(db.count(QStringLiteral("Items")), 5);

    // Changing the filter while filtered applies it at once; 'E' matches "e", so the comparison
    // here ignores case.
    items.setFilter(QStringLiteral("Name = 'E'"));
    QCOMPARE(names(items), QStringList{"e"});
    items.setFiltered(false);
    QCOMPARE(items.recordCount(), 5);
    // An invalid filter throws, and the previous filter stays.
    QVERIFY_THROWS_EXCEPTION(Exception, items.setFilter(QStringLiteral("(Name = ")));
    QCOMPARE(items.filter(), QStringLiteral("Name = 'E'"));
}

void TestDataSet::bookmarksSurviveOtherChanges()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b", "c", "d"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // The bookmark is taken on c.
    items.locate(QStringLiteral("Name"), QStringLiteral("c"));
    const Bookmark onC = items.bookmark();
    items.first();
    items.deleteRecord(); // "a" goes
    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("e"));
    items.post();
    // Deleting another record and appending one leave the bookmark valid: with b, c, d, e
    // remaining, c is record 2.
    QVERIFY(items.bookmarkValid(onC));
    items.gotoBookmark(onC);
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("c"));
    QCOMPARE(items.recNo(), 2);
    items.deleteRecord();
    // Deleting its record invalidates the bookmark, going to it then throws, and a default
    // Bookmark is never valid.
    QVERIFY(!items.bookmarkValid(onC));
    QVERIFY_THROWS_EXCEPTION(Exception, items.gotoBookmark(onC));
    QVERIFY(!items.bookmarkValid(Bookmark{}));
}

void TestDataSet::clonesShareTheRecords()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setObjectName(QStringLiteral("qryItems"));
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.last();
    // The clone copies the set's name but starts its own cursor on the first record, though the
    // original stands on the last.
    auto copy = items.clone();
    QCOMPARE(copy->name(), QStringLiteral("qryItems"));
    QCOMPARE(copy->recNo(), 1); // its own cursor
    const Bookmark onB = items.bookmark();
    // A bookmark from the original works in the clone.
    copy->gotoBookmark(onB); // bookmarks are interchangeable
    QCOMPARE(copy->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("b"));

    copy->edit();
    copy->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("B"));
    // Posts through the clone show in the original, and the original's delete shows in the clone.
    copy->post();
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("B"));
    copy->append();
    copy->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("c"));
    copy->post();
    QCOMPARE(items.recordCount(), 3);
    items.first();
    items.deleteRecord();
    QCOMPARE(copy->recordCount(), 2);
    QCOMPARE(names(*copy), (QStringList{"B", "c"}));
}

void TestDataSet::detailFollowsItsMaster()
{
    test::ScratchDatabase db;
    const qint64 boiler = db.addItem(QStringLiteral("boiler"));
    const qint64 roof = db.addItem(QStringLiteral("roof"));
    db.addLine(boiler, QStringLiteral("pressure"));
    db.addLine(boiler, QStringLiteral("radiators"));
    db.addLine(roof, QStringLiteral("gutters"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items ORDER BY ItemID"));
    DataSet lines(&db.connection());
    // :ItemID takes the master's current ItemID, so the detail shows only that item's lines.
    lines.setSql(QStringLiteral("SELECT * FROM Lines WHERE (ItemID = :ItemID) ORDER BY LineID"));
    lines.setMasterSource(&items);
    items.open();
    lines.open();
    QCOMPARE(lines.recordCount(), 2);
    items.next();
    QCOMPARE(lines.recordCount(), 1);
    QCOMPARE(lines.fieldByName(QStringLiteral("Text")).asString(), QStringLiteral("gutters"));
    items.append(); // a new master has no key yet: no details
    QCOMPARE(lines.recordCount(), 0);
    // Cancel returns the master to roof, whose one line shows again.
    items.cancel();
    QCOMPARE(lines.recordCount(), 1);
}

void TestDataSet::observersWaitWhileControlsAreDisabled()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b", "c"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    QSignalSpy moved(&items, &DataSet::currentChanged);
    QSignalSpy data(&items, &DataSet::dataChanged);
    // Disabling twice needs two enables; only the last one tells observers.
    items.disableControls();
    items.disableControls();
    for (items.first(); !items.eof(); items.next()) {
    }
    items.first();
    items.deleteRecord();
    items.enableControls();
    // After the first enable nothing has been emitted yet.
    QCOMPARE(moved.count() + data.count(), 0);
    items.enableControls();
    // The last enable sends one dataChanged and one currentChanged for all the moves and the
    // delete together.
    QCOMPARE(data.count(), 1);
    QCOMPARE(moved.count(), 1);
    // Once enabled, each move emits currentChanged again.
    items.next();
    QCOMPARE(moved.count(), 2);
}

void TestDataSet::recordsReadByPlaceLeaveTheCursor()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b", "c"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    // On a closed set valueAt returns null.
    QVERIFY(items.valueAt(0, 1).isNull()); // closed
    items.open();
    const int name = items.fieldByName(QStringLiteral("Name")).index();
    items.setFilter(QStringLiteral("Name <> 'b'"));
    items.setFiltered(true);
    // The filter hides b, so visible place 1 is c and place 2 lies past the end.
    QCOMPARE(items.valueAt(1, name).toString(), QStringLiteral("c")); // places count the visible records
    QVERIFY(items.valueAt(2, name).isNull());
    // A field index equal to fieldCount is out of range and reads null, as does a negative place
    // for bookmarkAt.
    QVERIFY(items.valueAt(0, items.fieldCount()).isNull());
    QVERIFY(items.bookmarkAt(-1).isNull());

    items.last();
    const Bookmark c = items.bookmark();
    items.first();
    // bookmarkAt reads by place without moving the cursor.
    QCOMPARE(items.bookmarkAt(1), c);
    items.edit();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("typed"));
    QCOMPARE(items.valueAt(0, name).toString(), QStringLiteral("typed")); // the edit shows before its post
    // Reading by place left the cursor on record 1.
    QCOMPARE(items.recNo(), 1);
    items.cancel();
    // After cancel the stored value shows again.
    QCOMPARE(items.valueAt(0, name).toString(), QStringLiteral("a"));
}

void TestDataSet::onlyAnEditSaysWhichRecordItPosted()
{
    test::ScratchDatabase db;
    for (const char* name : {"a", "b"})
        db.addItem(QString::fromLatin1(name));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    QSignalSpy posted(&items, &DataSet::recordPosted);
    QSignalSpy data(&items, &DataSet::dataChanged);

    items.last();
    const Bookmark b = items.bookmark();
    items.edit();
    items.fieldByName(QStringLiteral("Amount")).setValue(7);
    // An edit's post emits recordPosted with the bookmark of the posted record, here b.
    items.post();
    QCOMPARE(posted.count(), 1);
    QCOMPARE(posted.first().first().value<Bookmark>(), b);
    QCOMPARE(data.count(), 1); // observers of every change still hear of it

    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("c"));
    items.post();
    QCOMPARE(posted.count(), 1); // a new record changes the rows, not one record

    // With controls disabled the edit's recordPosted is held back, and re-enabling sends only the
    // general change.
    items.disableControls();
    items.edit();
    items.fieldByName(QStringLiteral("Amount")).setValue(8);
    items.post();
    items.enableControls();
    QCOMPARE(posted.count(), 1); // after a batch only the whole-change word comes
}

void TestDataSet::storedValuesReadAsTheFileHoldsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("literal"); // written by another tool
    QTest::addColumn<QVariant>("read");
    const auto integer = [](qint64 n) { return QVariant::fromValue<qint64>(n); };
    // Amounts cross the one-, two- and four-byte integer ranges down to the smallest qint64, each
    // read back as qint64.
    QTest::addRow("zero") << "Amount" << "0" << integer(0);
    QTest::addRow("small negative") << "Amount" << "-128" << integer(-128);
    QTest::addRow("past one byte") << "Amount" << "128" << integer(128);
    QTest::addRow("past two bytes") << "Amount" << "-32769" << integer(-32769);
    QTest::addRow("past four bytes") << "Amount" << "1099511627776" << integer(1099511627776LL);
    QTest::addRow("smallest") << "Amount" << "-9223372036854775808" << integer(std::numeric_limits<qint64>::min());
    QTest::addRow("fraction") << "Price" << "0.1" << QVariant(0.1);
    // A whole number written to Price still reads as the floating value 3.0.
    QTest::addRow("whole float kept as integer") << "Price" << "3" << QVariant(3.0);
    QTest::addRow("empty text") << "Name" << "''" << QVariant(QString(""));
    // SQLite's printf repeats 'x' 300 times.
    QTest::addRow("text beyond 255 bytes") << "Name" << "printf('%.300c', 'x')" << QVariant(QString(300, QLatin1Char('x')));
    QTest::addRow("non-ASCII text") << "Name" << QString::fromUtf8("'Grüße ✓ 日本'")
                                    << QVariant(QString::fromUtf8("Grüße ✓ 日本"));
    QTest::addRow("blob with zero bytes") << "Picture" << "x'00ff0000'"
                                          << QVariant(QByteArray("\x00\xff\x00\x00", 4));
    // Text in date form reads as a day count, while text that is not a date reads as the text
    // itself.
    QTest::addRow("date as text") << "Due" << "'2026-03-29 12:00:00'"
                                  << QVariant(DateTime::fromParts(2026, 3, 29, 12).toDays());
    QTest::addRow("text that is no date") << "Due" << "'soon'" << QVariant("soon");
    QTest::addRow("null") << "Notes" << "NULL" << QVariant();
}

void TestDataSet::storedValuesReadAsTheFileHoldsThem()
{
    QFETCH(QString, field);
    QFETCH(QString, literal);
    QFETCH(QVariant, read);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("before"), 5);
    const qint64 key = db.addItem(QStringLiteral("x"), 7);
    db.addItem(QStringLiteral("after"), 9);
    // The literal goes into the SQL as written, so the file holds the value in the form another
    // tool would leave, not as the dataset would convert it.
    db.connection().execute(QStringLiteral("UPDATE Items SET %1 = %2 WHERE ItemID = ?1").arg(field, literal), {key});
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items ORDER BY ItemID"));
    items.open();
    // The record sits between two others, so a misread neighbour would show.
    items.next();
    QCOMPARE(items.fieldByName(field).value(), read);
    QCOMPARE(items.fieldByName(QStringLiteral("ItemID")).asInteger(), key);
    if (!read.isNull()) {
        items.first();
        // locate finds the record by the very value read, landing on record 2.
        QVERIFY(items.locate(field, read));
        QCOMPARE(items.recNo(), 2);
    }
    // Another field of the record changes: this one reads the same, and so
    // do the neighbours, through this cursor and a clone's.
    items.edit();
    items.fieldByName(QStringLiteral("Code")).setValue(QStringLiteral("abc"));
    items.post();
    // The clone is made after the post and moved to the same record.
    auto copy = items.clone();
    copy->next();
    for (DataSet* set : {&items, copy.get()}) {
        QCOMPARE(set->fieldByName(field).value(), read);
        QCOMPARE(set->fieldByName(QStringLiteral("Code")).asString(), QStringLiteral("abc"));
    }
    // The neighbours keep their own values.
    copy->first();
    QCOMPARE(copy->fieldByName(QStringLiteral("Amount")).asInteger(), 5);
    copy->last();
    QCOMPARE(copy->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("after"));
    // Editing this field posts against the value as the file holds it.
    items.edit();
    // The field gets 1, or "y" for Name.
    items.fieldByName(field).setValue(field == QLatin1String("Name") ? QVariant("y") : QVariant(1));
    items.post();
    // A count of 2 means only the edited row holds the new value; IS NOT counts a neighbour's null
    // as different.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT count(*) FROM Items WHERE %1 IS NOT ?1").arg(field),
                                    {items.fieldByName(field).value()}).toInt(), 2);
}

void TestDataSet::fieldValuesAreConverted_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");
    // noon is the day count the three date inputs below must all produce.
    const QVariant noon = DateTime::fromParts(2026, 3, 29, 12).toDays();
    QTest::addRow("integer from text") << "Amount" << QVariant("42") << QVariant::fromValue<qint64>(42);
    QTest::addRow("integer from bool") << "Amount" << QVariant(true) << QVariant::fromValue<qint64>(1);
    // Empty text in an integer field becomes null.
    QTest::addRow("integer from empty text") << "Amount" << QVariant("") << QVariant();
    QTest::addRow("boolean true") << "Done" << QVariant(true) << QVariant::fromValue<qint64>(1);
    // -1, as a true value, is stored as 1.
    QTest::addRow("boolean from -1") << "Done" << QVariant(-1) << QVariant::fromValue<qint64>(1);
    QTest::addRow("boolean from text") << "Done" << QVariant("False") << QVariant::fromValue<qint64>(0);
    QTest::addRow("date from DateTime") << "Due" << QVariant::fromValue(DateTime::fromParts(2026, 3, 29, 12)) << noon;
    QTest::addRow("date from QDateTime") << "Due" << QVariant(QDateTime(QDate(2026, 3, 29), QTime(12, 0))) << noon;
    QTest::addRow("date from ISO text") << "Due" << QVariant("2026-03-29T12:00:00") << noon;
    // A whole day is kept as an integer by the file; it still reads as days.
    QTest::addRow("midnight") << "Due" << QVariant(QDate(2026, 3, 29)) << QVariant(46110.0);
    // Eight hours is 8/24 of a day, about 0.333, with no whole days.
    QTest::addRow("time of day from text") << "Due" << QVariant("8:00") << QVariant(8.0 / 24);
    QTest::addRow("text from bool") << "Name" << QVariant(false) << QVariant("False");
    // Memo text keeps its leading and trailing blanks and its line break.
    QTest::addRow("memo keeps blanks") << "Notes" << QVariant("  two\r\nlines ") << QVariant("  two\r\nlines ");
    QTest::addRow("float from text") << "Price" << QVariant("2.5") << QVariant(2.5);
    QTest::addRow("blob") << "Picture" << QVariant(QByteArray("\x89PNG", 4)) << QVariant(QByteArray("\x89PNG", 4));
    QTest::addRow("null") << "Name" << QVariant() << QVariant();
}

void TestDataSet::fieldValuesAreConverted()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    test::ScratchDatabase db;
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.append();
    // Code is set so the append always has a change to post, whatever field is tested.
    items.fieldByName(QStringLiteral("Code")).setValue(QStringLiteral("x")); // something to post
    items.fieldByName(field).setValue(input);
    QCOMPARE(items.fieldByName(field).value(), stored);
    items.post();
    // What the file gives back is what was set.
    DataSet again(&db.connection());
    again.setSql(QStringLiteral("SELECT * FROM Items"));
    again.open();
    QCOMPARE(again.fieldByName(field).value(), stored);
}

void TestDataSet::badFieldValuesAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    // Each input is text that cannot be read as the field's type.
    QTest::addRow("integer") << "Amount" << QVariant("12abc");
    QTest::addRow("boolean") << "Done" << QVariant("perhaps");
    QTest::addRow("date") << "Due" << QVariant("next Tuesday");
    QTest::addRow("float") << "Price" << QVariant("two");
}

void TestDataSet::badFieldValuesAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"), 3);
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    items.edit();
    const QVariant before = items.fieldByName(field).value();
    // The refused value throws, and the field keeps its earlier value.
    QVERIFY_THROWS_EXCEPTION(Exception, items.fieldByName(field).setValue(input));
    QCOMPARE(items.fieldByName(field).value(), before);
}

void TestDataSet::resyncReadsAnotherProgramsChange()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    // A second connection to the same file changes the row behind the dataset.
    auto other = DbConnection::open(db.path());
    other->execute(QStringLiteral("UPDATE Items SET Name = 'changed elsewhere'"));
    // The set shows its cached value until resync.
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("a"));
    items.resync();
    QCOMPARE(items.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("changed elsewhere"));

    other->execute(QStringLiteral("DELETE FROM Items"));
    items.edit();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("mine"));
    QVERIFY_THROWS_EXCEPTION(Exception, items.post()); // the row is gone: nothing silently lost
    items.cancel();
    // resync on a row deleted elsewhere throws as well.
    QVERIFY_THROWS_EXCEPTION(Exception, items.resync());
}

void TestDataSet::postRefusesARowChangedElsewhere_data()
{
    QTest::addColumn<QString>("before");    // the row as the dataset reads it
    QTest::addColumn<QString>("elsewhere"); // what another program does after the read
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("afterwards"); // holds on the file after the post
    // An empty string means no statement for that step.
    const QString none;
    QTest::addRow("same column changed elsewhere")
        << none << "UPDATE Items SET Name = 'theirs'" << "Name" << QVariant("mine") << true
        << "SELECT Name = 'theirs' FROM Items";
    // Judging by these rows, only the edited column is compared: another column's change does not
    // block the post and is kept.
    QTest::addRow("another column changed elsewhere")
        << none << "UPDATE Items SET Amount = 9" << "Name" << QVariant("mine") << false
        << "SELECT Name = 'mine' AND Amount = 9 FROM Items";
    // The row elsewhere already holds the new value, and the post goes through.
    QTest::addRow("same change made elsewhere")
        << none << "UPDATE Items SET Name = 'mine'" << "Name" << QVariant("mine") << false
        << "SELECT Name = 'mine' FROM Items";
    QTest::addRow("row deleted elsewhere")
        << none << "DELETE FROM Items" << "Name" << QVariant("mine") << true << "SELECT count(*) = 0 FROM Items";
    // A null as read no longer matches once another program sets the column.
    QTest::addRow("null read, set elsewhere")
        << none << "UPDATE Items SET Due = 46000.5" << "Due" << QVariant(46001.25) << true
        << "SELECT Due = 46000.5 FROM Items";
    QTest::addRow("null read, unchanged")
        << none << none << "Due" << QVariant(46001.25) << false << "SELECT Due = 46001.25 FROM Items";
    // A whole-day date stored as an integer still matches as read when posting.
    QTest::addRow("whole-day date kept as an integer")
        << "UPDATE Items SET Due = 46000" << none << "Due" << QVariant(46001.5) << false
        << "SELECT Due = 46001.5 FROM Items";
    QTest::addRow("date another tool wrote as text")
        << "UPDATE Items SET Due = '2025-12-09 08:30:00'" << none << "Due" << QVariant(46001.5) << false
        << "SELECT Due = 46001.5 FROM Items";
    // A text date changed elsewhere no longer matches the text as read.
    QTest::addRow("text date changed elsewhere")
        << "UPDATE Items SET Due = '2025-12-09 08:30:00'" << "UPDATE Items SET Due = '2025-12-10 08:30:00'" << "Due"
        << QVariant(46001.5) << true << "SELECT Due = '2025-12-10 08:30:00' FROM Items";
    // A Price read as 0.1 is matched against the stored value and the post goes through.
    QTest::addRow("floating-point value")
        << "UPDATE Items SET Price = 0.1" << none << "Price" << QVariant(0.7) << false
        << "SELECT Price = 0.7 FROM Items";
}

void TestDataSet::postRefusesARowChangedElsewhere()
{
    QFETCH(QString, before);
    QFETCH(QString, elsewhere);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, refused);
    QFETCH(QString, afterwards);
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"), 1);
    if (!before.isEmpty())
        db.connection().execute(before);
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    auto other = DbConnection::open(db.path());
    if (!elsewhere.isEmpty())
        other->execute(elsewhere);
    QString reported;
    // The handler only records the message, leaving the chosen action as it came.
    items.events().onPostError = [&](DataSet&, const std::exception& error, PostErrorAction&) {
        reported = Exception::messageOf(error);
    };
    items.edit();
    items.fieldByName(field).setValue(value);
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(Exception, items.post());
        // A refusal reports this fixed message and keeps the record in edit.
        QCOMPARE(reported, QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                                          "since it was last read."));
        QVERIFY(items.isEditing());
    } else {
        items.post();
        QVERIFY2(reported.isEmpty(), qPrintable(reported));
    }
    QCOMPARE(db.connection().transactionDepth(), 0);
    // afterwards is checked through the other connection.
    QVERIFY2(other->scalar(afterwards).toBool(), qPrintable(afterwards));
}

void TestDataSet::failedCommitLeavesTheNextPostClean_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("badField");
    QTest::addColumn<QVariant>("badValue");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("mend"); // what lets the next post succeed
    // The deferred foreign key is checked at commit, not when the row is written, so the failure
    // comes from the commit.
    QTest::addRow("deferred foreign key fails the commit")
        << QStringList{"CREATE TABLE Refs (RefID INTEGER PRIMARY KEY, ItemID INTEGER REFERENCES Items (ItemID) "
                       "DEFERRABLE INITIALLY DEFERRED, Text TEXT)",
                       "PRAGMA foreign_keys = ON"}
        << "Refs" << "ItemID" << QVariant(999) << "FOREIGN KEY constraint failed" << QStringList{};
    // max_page_count 1 leaves no room for a 300 000-character note; the mend restores a large
    // limit.
    QTest::addRow("full database")
        << QStringList{"PRAGMA max_page_count = 1"} << "Items" << "Notes" << QVariant(QString(300000, QLatin1Char('x')))
        << "database or disk is full" << QStringList{"PRAGMA max_page_count = 1073741823"};
}

void TestDataSet::failedCommitLeavesTheNextPostClean()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, table);
    QFETCH(QString, badField);
    QFETCH(QVariant, badValue);
    QFETCH(QString, reason);
    QFETCH(QStringList, mend);
    test::ScratchDatabase db;
    const qint64 item = db.addItem(QStringLiteral("a"));
    auto mine = DbConnection::open(db.path());
    for (const QString& sql : setup)
        mine->execute(sql);
    {
        DataSet set(mine.get());
        set.setSql(QStringLiteral("SELECT * FROM ") + table);
        set.open();
        QString reported;
        set.events().onPostError = [&](DataSet&, const std::exception& error, PostErrorAction&) {
            reported = Exception::messageOf(error);
        };
        set.append();
        set.fieldByName(badField).setValue(badValue);
        QVERIFY_THROWS_EXCEPTION(Exception, set.post());
        QVERIFY2(reported.contains(reason), qPrintable(reported));
        QCOMPARE(mine->transactionDepth(), 0);
        set.cancel();
        // Cancel leaves only the rows the table had before: the original item in Items, nothing in
        // Refs.
        QCOMPARE(set.recordCount(), table == QLatin1String("Items") ? 1 : 0); // nothing kept of the failed post
        for (const QString& sql : mend)
            mine->execute(sql);

        set.append();
        if (table == QLatin1String("Refs"))
            set.fieldByName(QStringLiteral("ItemID")).setValue(item);
        set.fieldByName(badField == QLatin1String("Notes") ? QStringLiteral("Notes") : QStringLiteral("Text"))
            .setValue(QStringLiteral("kept"));
        set.post();
        QCOMPARE(mine->transactionDepth(), 0);
    }
    const QString kept = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'kept'")
                             .arg(table, table == QLatin1String("Refs") ? QStringLiteral("Text") : QStringLiteral("Notes"));
    // Another connection sees the kept row, so its commit went through.
    QCOMPARE(db.connection().scalar(kept).toInt(), 1); // seen by another connection
    mine.reset();                                       // closing rolls back anything still open
    QCOMPARE(db.connection().scalar(kept).toInt(), 1);
    // Items ends with the original row and the kept one, Refs with the kept one only.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(),
             table == QLatin1String("Items") ? 2 : 1);
}

void TestDataSet::newRecordWritesWhatWasAssigned_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("byHandler"); // set by the new-record handler; invalid for none
    QTest::addColumn<bool>("cleared");        // then cleared by the user
    QTest::addColumn<QString>("stored");      // holds for the new row
    // A field never assigned is left out of the insert so the column default applies, while one
    // set to null, even over a handler's default, is written as null.
    QTest::addRow("text never touched takes the column default") << "Category" << QVariant() << false
                                                                 << "Category = 'Holiday'";
    QTest::addRow("text cleared is written as null") << "Category" << QVariant() << true << "Category IS NULL";
    QTest::addRow("handler's default cleared by the user") << "Category" << QVariant("Work") << true
                                                           << "Category IS NULL";
    QTest::addRow("handler's default kept") << "Category" << QVariant("Work") << false << "Category = 'Work'";
    QTest::addRow("boolean never touched takes the column default") << "Done" << QVariant() << false << "Done = 0";
    QTest::addRow("boolean cleared is written as null") << "Done" << QVariant(true) << true << "Done IS NULL";
}

void TestDataSet::newRecordWritesWhatWasAssigned()
{
    QFETCH(QString, field);
    QFETCH(QVariant, byHandler);
    QFETCH(bool, cleared);
    QFETCH(QString, stored);
    test::ScratchDatabase db;
    // Category gets its column default here, since Items lacks it.
    db.connection().execute(QStringLiteral("ALTER TABLE Items ADD COLUMN Category TEXT DEFAULT 'Holiday'"));
    DataSet items(&db.connection());
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    items.open();
    if (byHandler.isValid())
        items.events().onNewRecord = [&](DataSet& set) { set.fieldByName(field).setValue(byHandler); };
    items.append();
    items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("new"));
    if (cleared)
        items.fieldByName(field).setNull();
    items.post();
    QVERIFY2(db.connection().scalar(QStringLiteral("SELECT count(*) FROM Items WHERE Name = 'new' AND ") + stored)
                     .toInt()
                 == 1,
             qPrintable(stored));
    // The dataset shows what the file holds.
    QCOMPARE(items.fieldByName(field).isNull(), stored.endsWith(QLatin1String("IS NULL")));
}

void TestDataSet::queriesWithoutOneTableAreReadOnly()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"), 2);
    DataSet totals(&db.connection());
    // The outer SELECT reads from a subquery, leaving no single base table.
    totals.setSql(QStringLiteral("SELECT * FROM (SELECT count(*) AS Items, sum(Amount) AS Total FROM Items)"));
    totals.open();
    QCOMPARE(totals.fieldByName(QStringLiteral("Total")).asInteger(), 2);
    // count(*) is typed as an Integer field.
    QCOMPARE(totals.fieldByName(QStringLiteral("Items")).type(), FieldType::Integer);
    totals.edit();
    totals.fieldByName(QStringLiteral("Total")).setValue(3);
    // Posting the edit throws and leaves no transaction open.
    QVERIFY_THROWS_EXCEPTION(Exception, totals.post());
    QCOMPARE(db.connection().transactionDepth(), 0);
}

void TestDataSet::misuseGetsClearErrors()
{
    test::ScratchDatabase db;
    db.addItem(QStringLiteral("a"));
    DataSet items(&db.connection());
    items.setObjectName(QStringLiteral("qryItems"));
    items.setSql(QStringLiteral("SELECT * FROM Items"));
    QVERIFY_THROWS_EXCEPTION(Exception, items.edit()); // closed
    items.open();
    try {
        // The message names the set by its object name.
        items.fieldByName(QStringLiteral("NoSuchField"));
        QFAIL("no error");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("qryItems: Field 'NoSuchField' not found"));
    }
    // setValue outside an editing state throws.
    QVERIFY_THROWS_EXCEPTION(Exception, items.fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("x")));
    DataSet broken(&db.connection());
    broken.setSql(QStringLiteral("SELECT * FROM NoSuchTable"));
    try {
        broken.open();
        QFAIL("no error");
    } catch (const Exception& error) {
        QVERIFY2(error.message().contains(QStringLiteral("no such table: NoSuchTable")), qPrintable(error.message()));
    }
    // A failed open leaves the set inactive.
    QVERIFY(!broken.isActive());
}

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
