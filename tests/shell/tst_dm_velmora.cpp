// The main data module over a real database file: opening it (and what the
// user is asked when that fails), the SQL each query gets, and the list
// operations on selected rows, copies, reminders and holidays.

#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/database_schema.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/demo_data.h"
#include "datastore/foreign_key_defaults.h"
#include "foundation/date_texts.h"
#include "foundation/locale_snapshot.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "velmora/shell/dm_velmora.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace velmora;
using platform::DialogButton;

namespace {

// Box texts are compared piece by piece with this line break.
const QString kCrLf = QStringLiteral("\r\n");

// Opens a store of its own on the path in VELMORA_HKCU on every call and reads one value under the
// Connection String subkey of the product root, where the tests below find what the module
// publishes.
QString settingsText(const QString& name)
{
    platform::SettingsStore store(qEnvironmentVariable("VELMORA_HKCU"));
    return store.readText(QLatin1String(kProductRootKey) + QStringLiteral("\\Connection String"), name);
}

// Runs sql on the given connection and collects the first column of each row as an integer; a
// query that returns nothing gives an empty list, which the callers' size checks catch.
QList<qint64> keysOf(DbConnection& db, const QString& sql)
{
    QList<qint64> keys;
    DataSet rows(&db);
    rows.setSql(sql);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        keys.append(rows.fields().at(0)->asInteger());
    return keys;
}

// Answers each box through a step the test gives, e.g. to put the database
// back while the box is up.
class SteppedDialogs final : public platform::DialogHandler {
public:
    // Installs itself as the dialog handler for as long as it lives, so it is declared before the
    // module whose constructor may show boxes, and is destroyed after it.
    explicit SteppedDialogs(QList<std::function<DialogButton()>> steps) : m_steps(std::move(steps))
    {
        platform::installDialogHandler(this);
    }
    ~SteppedDialogs() override { platform::installDialogHandler(nullptr); }
    DialogButton answer(const platform::MessageBoxRequest& request) override
    {
        // Recorded before the step runs, so a box counts even when its step changes state, as the
        // step that writes the database does.
        shown.append(request);
        // Steps are used once each, in order; after the last one every box gets No, which ends any
        // retry loop the module runs.
        return m_steps.isEmpty() ? DialogButton::No : m_steps.takeFirst()();
    }
    QList<platform::MessageBoxRequest> shown;

private:
    QList<std::function<DialogButton()>> m_steps;
};

} // namespace

class TestDMVelmora : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openQuerySqlByTag_data();
    void openQuerySqlByTag();
    void openQueryRunsTheFilteredText();
    void failedOpenQueryAsksToRetry();

    void creationOpensEveryTableAndPublishesTheConnection();
    void failedOpenAsksToContinue_data();
    void failedOpenAsksToContinue();
    void yesAfterThePathIsBackContinues();

    void deleteSelectedAppointments_data();
    void deleteSelectedAppointments();
    void deletingSelectedTasksTakesEachTasksOwnToDos();
    void declinedDeleteKeepsEverything();
    void setFieldOfSelectedRows();

    void pasteOfAToDoKeepsItsLinks();
    void pasteIntoAnotherKindOfQueryIsRefused();
    void pastedTaskGetsAKeyOfItsOwn();
    void pastedSeriesHasRowsOfItsOwn();
    void pastedOccurrenceStandsAlone();

    void postedItemsStoreTheirReminderInfo();

    void reminderLinkAddedAndRemoved();
    void holidayRuleText_data();
    void holidayRuleText();
    void reloadItemsSeesRowsOfAnotherConnection();
    void calendarLabelsReadAtStartAndReloaded();

private:
    QString databasePath() const { return m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb"); }
    void makeDatabase() const;
    std::unique_ptr<TDMVelmora> openModule();

    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<test::FakeClock> m_clock;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<test::DebugCapture> m_log;
};

// Each test starts from a new sandbox and a clock fixed at one moment. The startup-aborted flag
// and the database-used number are set through free functions, not on a module, so they keep their
// values between tests unless reset here.
void TestDMVelmora::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_clock = std::make_unique<test::FakeClock>(DateTime::fromParts(2024, 3, 14, 9, 30));
    m_log = std::make_unique<test::DebugCapture>();
    setStartupAborted(false);
    SetDatabaseUsed(0);
}

void TestDMVelmora::cleanup()
{
    // Released in reverse order of creation; the aborted flag is cleared again, so a test that
    // ends with an aborted startup leaves nothing behind.
    m_dialogs.reset();
    m_log.reset();
    m_clock.reset();
    m_sandbox.reset();
    setStartupAborted(false);
}

void TestDMVelmora::makeDatabase() const
{
    // The demo rows are laid out from the fake clock's date with the time dropped, so their dates
    // line up with the clock the tests use.
    const DateTime today = m_clock->now().datePart();
    createDatabase(databasePath(), [today](sqlite3* db) { addDemoData(db, today); });
}

std::unique_ptr<TDMVelmora> TestDMVelmora::openModule()
{
    // The database is made before the scripted dialogs and the module, so the constructor finds a
    // file; the dialogs answer any box it still shows.
    makeDatabase();
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    auto module = std::make_unique<TDMVelmora>();
    // An unopened database only gives a warning here, leaving each test's own checks to fail with
    // their own message.
    if (!module->isDatabaseOpen())
        qWarning("database not open");
    return module;
}

void TestDMVelmora::openQuerySqlByTag_data()
{
    // Each row gives a query tag, the text to append, a filter and the SQL expected back. The
    // second argument of OpenQuerySql, the query's current text, is kept only by the scratch query
    // at tag 20.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sql");

    const QString order = QStringLiteral("ORDER BY DueDate");
    const QString filter = QStringLiteral("UserID = 3");
    // Tag 1 returns its fixed text whatever the filter.
    QTest::addRow("patterns ignore a filter") << 1 << QString() << filter
                                              << QStringLiteral("SELECT * FROM IRecurrencePattern ");
    QTest::addRow("reminders") << 2 << QString() << QString() << QStringLiteral("SELECT * FROM Reminders ");
    QTest::addRow("reminders filtered") << 2 << QString() << filter
                                        << QStringLiteral("SELECT * FROM Reminders WHERE UserID = 3");
    QTest::addRow("tasks") << 3 << QString() << QString() << QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0");
    // A filter on a table that already has a condition puts both in parentheses and joins them
    // with AND; without a suffix the text still ends in a space.
    QTest::addRow("tasks filtered with order")
        << 3 << order << filter
        << QStringLiteral("SELECT * FROM ITask WHERE (IsTask <> 0) AND (UserID = 3) ORDER BY DueDate");
    QTest::addRow("tasks filtered without order")
        << 3 << QString() << filter << QStringLiteral("SELECT * FROM ITask WHERE (IsTask <> 0) AND (UserID = 3) ");
    QTest::addRow("tasks keep their order without a filter")
        << 3 << order << QString() << QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0 ORDER BY DueDate");
    // Tag 4 always orders by RecurrenceState and drops the given suffix.
    QTest::addRow("appointments ignore an order")
        << 4 << order << QString() << QStringLiteral("SELECT * FROM ITask WHERE IsTask = 0 ORDER BY RecurrenceState ");
    QTest::addRow("appointments filtered")
        << 4 << order << filter
        << QStringLiteral("SELECT * FROM ITask WHERE (IsTask = 0) AND (UserID = 3) ORDER BY RecurrenceState ");
    // The to-do queries are bound by :ITaskID to their master's row and take neither filter nor
    // suffix; tag 5 reads LinkType T and tag 12 reads A.
    QTest::addRow("task to-dos ignore a filter")
        << 5 << QString() << filter
        << QStringLiteral("SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = 'T')");
    QTest::addRow("appointment to-dos")
        << 12 << QString() << QString()
        << QStringLiteral("SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = 'A')");
    // Categories, holidays, places and regions leave out the [None] row.
    QTest::addRow("categories") << 6 << QString() << filter
                                << QStringLiteral("SELECT * FROM Categories WHERE (Name <> '[None]')  ORDER By Name");
    QTest::addRow("holidays") << 7 << QString() << QString()
                              << QStringLiteral("SELECT * FROM Holidays WHERE (Name <> '[None]')  ORDER By PlaceName");
    QTest::addRow("users") << 8 << QString() << QString() << QStringLiteral("SELECT * FROM Users ");
    QTest::addRow("places") << 9 << QString() << QString()
                            << QStringLiteral("SELECT * FROM Places WHERE (Name <> '[None]')  ORDER By Name ");
    QTest::addRow("regions") << 10 << QString() << QString()
                             << QStringLiteral("SELECT * FROM Regions WHERE (Name <> '[None]') ");
    QTest::addRow("notes") << 11 << QString() << QString() << QStringLiteral("SELECT * FROM Notes");
    // For notes a filter ends the text: the suffix is dropped and no space follows.
    QTest::addRow("notes filtered: nothing after the filter")
        << 11 << order << filter << QStringLiteral("SELECT * FROM Notes WHERE UserID = 3");
    QTest::addRow("exceptions") << 13 << QString() << QString() << QStringLiteral("SELECT * FROM Exceptions ");
    QTest::addRow("contacts") << 14 << QString() << QString() << QStringLiteral("SELECT * FROM Contacts ");
    // A filter of spaces only counts as none.
    QTest::addRow("blank filter is none") << 11 << QString() << QStringLiteral("  ")
                                          << QStringLiteral("SELECT * FROM Notes");
    QTest::addRow("scratch query keeps its text")
        << 20 << QString() << filter << QStringLiteral("SELECT 1 AS Current");
}

void TestDMVelmora::openQuerySqlByTag()
{
    QFETCH(int, tag);
    QFETCH(QString, suffix);
    QFETCH(QString, filter);
    QFETCH(QString, sql);
    // OpenQuerySql is static and only builds text, so these rows need no database.
    QCOMPARE(TDMVelmora::OpenQuerySql(tag, QStringLiteral("SELECT 1 AS Current"), suffix, filter), sql);
}

void TestDMVelmora::openQueryRunsTheFilteredText()
{
    auto dm = openModule();
    DbConnection& db = *dm->ADOConnectionVelmora();
    const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0")).toLongLong();
    const qint64 done = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND IsComplete <> 0"))
                            .toLongLong();
    // The filter has to leave out some tasks but not all, or the filtered and unfiltered counts
    // would agree and prove nothing.
    QVERIFY(done > 0 && done < total);

    // Ordered by Subject descending, so the first row must hold the largest subject among
    // completed tasks.
    dm->OpenQuery(dm->qryTasks(), QStringLiteral("ORDER BY Subject DESC"), QStringLiteral("IsComplete <> 0"));
    QCOMPARE(dm->qryTasks()->recordCount(), int(done));
    const QString last = db.scalar(QStringLiteral("SELECT MAX(Subject) FROM ITask WHERE IsTask <> 0 AND "
                                                  "IsComplete <> 0"))
                             .toString();
    dm->qryTasks()->first();
    QCOMPARE(dm->qryTasks()->fieldByName(QStringLiteral("Subject")).asString(), last);
    QVERIFY(m_log->contains(QStringLiteral("OpenQuery: qryTasks: SELECT * FROM ITask WHERE (IsTask <> 0) AND "
                                           "(IsComplete <> 0) ORDER BY Subject DESC")));

    // Called with no suffix or filter, the query opens on all tasks again: the last filter is not
    // kept.
    dm->OpenQuery(dm->qryTasks());
    QCOMPARE(dm->qryTasks()->recordCount(), int(total));
    // No box may appear when every open succeeds.
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestDMVelmora::failedOpenQueryAsksToRetry()
{
    auto dm = openModule();
    // The filter names a column that does not exist, so every try fails: Yes retries and shows a
    // second box, No ends the loop.
    m_dialogs->queueAnswers({DialogButton::Yes, DialogButton::No});
    dm->OpenQuery(dm->qryNotes(), QString(), QStringLiteral("NoSuchColumn = 1"));

    QCOMPARE(m_dialogs->shown().size(), 2); // asked again after Yes, not after No
    const platform::MessageBoxRequest& box = m_dialogs->shown().first();
    QCOMPARE(box.caption, QStringLiteral("Confirm"));
    QCOMPARE(box.buttons, platform::DialogButtons::YesNo);
    QCOMPARE(box.icon, platform::DialogIcon::Question);
    QVERIFY(box.topmost);
    // The box holds the engine's reason, then the advice from DatabaseAdvice(), then the question,
    // each part set off by CRLF.
    QVERIFY2(box.text.startsWith(QStringLiteral("Fail to open the table.") + kCrLf + QStringLiteral("Reason: ")),
             qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("NoSuchColumn")));
    QVERIFY(box.text.endsWith(kCrLf + kCrLf + QStringLiteral("To success opening the table:") + kCrLf
                              + DatabaseAdvice() + kCrLf + kCrLf + QStringLiteral("Try to reopen the table?")));
    // After No the query stays closed and the failure is logged.
    QVERIFY(!dm->qryNotes()->isActive());
    QVERIFY(m_log->contains(QStringLiteral("TDMVelmora.OpenQuery(): ==== E X C E P T I O N====")));
}

void TestDMVelmora::creationOpensEveryTableAndPublishesTheConnection()
{
    {
        // A number left by an earlier run of another program.
        platform::SettingsStore store(qEnvironmentVariable("VELMORA_HKCU"));
        store.writeText(QLatin1String(kProductRootKey) + QStringLiteral("\\Connection String"),
                        QStringLiteral("Velmora Center DatabaseUsed"), QStringLiteral("3"));
    }
    auto dm = openModule();
    QVERIFY(dm->isDatabaseOpen());
    QVERIFY(!startupAborted());
    QVERIFY(m_dialogs->shown().isEmpty());

    // Fifteen queries; the log lists them by name and tag, from qryRecurrences at 1 to
    // qryTransaction at 20.
    QCOMPARE(dm->queries().size(), 15);
    for (DataSet* query : dm->queries()) {
        if (query->tag() != kTagTransaction) // the scratch query is the foreign-key look-up's
            QVERIFY(query->isActive());
        // Only the reminders query is not client-side.
        QCOMPARE(query->isClientSide(), query->tag() != kTagReminders);
    }
    // Each to-do query follows its master, so moving in tasks or appointments changes the to-dos
    // shown.
    QCOMPARE(dm->qryToDoListTasks()->masterSource(), dm->qryTasks());
    QCOMPARE(dm->qryToDoListAppointments()->masterSource(), dm->qryAppointments());
    // The foreign-key defaults are filled by the look-up during creation.
    QVERIFY(defaultForeignKeys().categoryID > 0);

    const QString expected = BuildConnectionString(databasePath());
    QCOMPARE(dm->connectionString(), expected);
    // The 3 written before creation is replaced by 0 when the module publishes its connection.
    QCOMPARE(settingsText(QStringLiteral("Velmora Center DatabaseUsed")), QStringLiteral("0"));
    QVERIFY(settingsText(QStringLiteral("Velmora Center")) != expected); // stored enciphered
    // Read back through ReadConnectionString, the value matches the plain text built from the
    // database path.
    QCOMPARE(ReadConnectionString(QStringLiteral("Velmora Center")), expected);

    // The tag log names each query with its tag, joined by CRLF and a tab.
    QVERIFY(m_log->contains(QStringLiteral("GetQueryTags: \r\nqryRecurrences\t1\r\nqryReminders\t2\r\nqryTasks\t3")));
    QVERIFY(m_log->contains(QStringLiteral("qryContacts\t14\r\nqryTransaction\t20")));
    QVERIFY(m_log->contains(QStringLiteral("DataModuleCreate ConnectionString: ") + expected));
    QVERIFY(m_log->contains(QStringLiteral(" is starting!~~~~~~~~~~~~~~")));

    // Destroying the module logs its closing line.
    dm.reset();
    QVERIFY(m_log->contains(QStringLiteral(" is closed!~~~~~~~~~~~~~~")));
}

void TestDMVelmora::failedOpenAsksToContinue_data()
{
    // Three ways the open can fail: no file, a file of 8192 bytes of text that is no database, and
    // the empty file described below.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("missing file") << false << QByteArray();
    QTest::addRow("not a database") << true << QByteArray(8192, 'x');
    // Opens as a database, but one without any of the tables.
    QTest::addRow("zero-byte file") << true << QByteArray();
}

void TestDMVelmora::failedOpenAsksToContinue()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    // Only the rows that need a file write one; the missing-file row leaves no file at the path.
    if (exists) {
        QFile file(databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    // Two Yes answers retry and fail again; the third box gets No and the startup is given up.
    m_dialogs->queueAnswers({DialogButton::Yes, DialogButton::Yes, DialogButton::No});
    TDMVelmora dm;

    QCOMPARE(m_dialogs->shown().size(), 3); // each Yes tries again
    for (const platform::MessageBoxRequest& box : m_dialogs->shown()) {
        QCOMPARE(box.caption, QStringLiteral("Confirm"));
        QCOMPARE(box.buttons, platform::DialogButtons::YesNo);
        QVERIFY(box.topmost);
        QVERIFY(!box.text.startsWith(kCrLf)); // the engine's message comes first
        QVERIFY(box.text.endsWith(kCrLf + QStringLiteral("Before proceed, ") + kCrLf + DatabaseAdvice() + kCrLf
                                  + kCrLf + QStringLiteral("To Continue?")));
    }
    // After No the startup is marked aborted and the module holds no open database and no active
    // query.
    QVERIFY(startupAborted());
    QVERIFY(!dm.isDatabaseOpen());
    for (DataSet* query : dm.queries())
        QVERIFY(!query->isActive());
    // Published before the open, so the other programs know the path even now.
    QCOMPARE(settingsText(QStringLiteral("Velmora Center DatabaseUsed")), QStringLiteral("0"));
    QCOMPARE(ReadConnectionString(QStringLiteral("Velmora Center")), BuildConnectionString(databasePath()));
}

void TestDMVelmora::yesAfterThePathIsBackContinues()
{
    // The only step writes the database while the first box is up, then answers Yes; the retry
    // finds the file and succeeds, so one box is all. No file exists before, since this test does
    // not call openModule.
    SteppedDialogs dialogs({[this] {
        makeDatabase();
        return DialogButton::Yes;
    }});
    TDMVelmora dm;
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dm.isDatabaseOpen());
    QVERIFY(!startupAborted());
    // The appointments query is open and holds the demo rows.
    QVERIFY(dm.qryAppointments()->recordCount() > 0);
}

void TestDMVelmora::deleteSelectedAppointments_data()
{
    QTest::addColumn<bool>("byPosition");
    // Rows are found by the key held in the selection, or by their position in the query.
    QTest::addRow("by key") << false;
    QTest::addRow("by position") << true;
}

void TestDMVelmora::deleteSelectedAppointments()
{
    QFETCH(bool, byPosition);
    auto dm = openModule();
    DataSet* appointments = dm->qryAppointments();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // Plain appointments, no series and no reminder, so the deletes touch only ITask.
    const QList<qint64> keys = keysOf(db, QStringLiteral("SELECT ITaskID FROM ITask WHERE IsTask = 0 AND "
                                                         "RecurrenceState = 0 AND HasReminder = 0 LIMIT 3"));
    QCOMPARE(keys.size(), 3);
    const int before = appointments->recordCount();

    // Selected in an order of the user's own: middle, first, last.
    ListGridSelection selection;
    // Each row is found in the query, and recNo() - 1 is stored as its row, with the key and a
    // subject as its values.
    for (qint64 key : {keys[1], keys[0], keys[2]}) {
        QVERIFY(appointments->locate(QStringLiteral("ITaskID"), key));
        selection.addRow(appointments->recNo() - 1, {key, QStringLiteral("subject")});
    }

    // Stands in for the calendar window: each message posted to Calendar is recorded as message
    // number, wParam and lParam.
    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QList<QList<qint64>> posts;
    connect(&calendar, &platform::WindowBusListener::posted, this,
            [&](int message, qint64 wParam, qint64 lParam) { posts.append({message, wParam, lParam}); });

    // Counts the logged posts of message 2187, to learn how many were sent before the first
    // delete.
    auto calendarPostsLogged = [this] {
        return m_log->messages().filter(QStringLiteral("SendMessageToWindow: posted message 2187")).size();
    };
    QList<qint64> deleted;
    qsizetype postsBeforeFirstDelete = -1;
    auto beforeDelete = appointments->events().beforeDelete;
    // Records each deleted key in order, and the number of posts logged when the first delete
    // starts, then runs the hook it replaced so that work is not skipped.
    appointments->events().beforeDelete = [&](DataSet& ds) {
        if (deleted.isEmpty())
            postsBeforeFirstDelete = calendarPostsLogged();
        deleted.append(ds.fieldByName(QStringLiteral("ITaskID")).asInteger());
        beforeDelete(ds);
    };

    m_dialogs->queueAnswers({DialogButton::Yes});
    // kRecordPositionColumn makes the module go by row position; column 0 makes it read the key
    // from the selection's first value.
    dm->DeleteSelectedEntries(appointments, &selection, QStringLiteral("ITaskID"),
                              byPosition ? kRecordPositionColumn : 0, true);

    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown().first().text,
             QStringLiteral("Do you want to delete all selected appointment entry(ies)?"));
    // The confirmation box defaults to No.
    QCOMPARE(m_dialogs->shown().first().defaultButton, DialogButton::No);
    QCOMPARE(deleted.size(), 3);
    // From the last to the first: keys and positions rise together here.
    QCOMPARE(deleted, (QList<qint64>{keys[2], keys[1], keys[0]}));
    // Exactly the three rows are gone, from the query and from the table.
    QCOMPARE(appointments->recordCount(), before - 3);
    for (qint64 key : keys)
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {key}).toInt(), 0);
    // The selection is emptied, its update calls are balanced, and the query's controls are
    // enabled again.
    QCOMPARE(selection.selectedRowCount(), 0);
    QCOMPARE(selection.updateDepth(), 0);
    QVERIFY(!appointments->controlsDisabled());

    if (byPosition) {
        // A position is no key the calendar knows: nothing is sent.
        QTest::qWait(100);
        QVERIFY(posts.isEmpty());
    } else {
        // Each selected row from the last to the first, sent before any delete.
        QTRY_COMPARE(posts.size(), 3);
        // The posts follow the selection's own order reversed: it was filled as keys[1], keys[0],
        // keys[2], so the posts go keys[2], keys[0], keys[1], while the deletes go by position.
        QCOMPARE(posts[0], (QList<qint64>{2187, keys[2], 5001}));
        QCOMPARE(posts[1], (QList<qint64>{2187, keys[0], 5001}));
        QCOMPARE(posts[2], (QList<qint64>{2187, keys[1], 5001}));
        // All three posts were logged before the first delete began.
        QCOMPARE(postsBeforeFirstDelete, 3);
    }
}

void TestDMVelmora::deletingSelectedTasksTakesEachTasksOwnToDos()
{
    auto dm = openModule();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // Tasks that own to-dos, lowest key first; the first stays, the next two are deleted.
    const QList<qint64> withToDos = keysOf(db, QStringLiteral("SELECT DISTINCT LinkID FROM ToDoList WHERE "
                                                              "LinkType = 'T' ORDER BY LinkID"));
    QVERIFY(withToDos.size() >= 3);
    const qint64 kept = withToDos[0];
    const int keptToDos = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE LinkType = 'T' AND "
                                                   "LinkID = ?1"),
                                    {kept})
                              .toInt();

    DataSet* tasks = dm->qryTasks();
    ListGridSelection selection;
    for (qint64 key : {withToDos[1], withToDos[2]}) {
        QVERIFY(tasks->locate(QStringLiteral("ITaskID"), key));
        // Only the key is given, since this delete goes by key column 0.
        selection.addRow(tasks->recNo() - 1, {key});
    }
    // The cursor stands on the task that stays, with its to-dos shown.
    QVERIFY(tasks->locate(QStringLiteral("ITaskID"), kept));
    // The detail query shows only the to-dos of the task under the cursor.
    QCOMPARE(dm->qryToDoListTasks()->recordCount(), keptToDos);

    // With the last argument false no box is shown; each deleted task takes its own to-dos, while
    // the task under the cursor keeps all of its.
    dm->DeleteSelectedEntries(tasks, &selection, QStringLiteral("ITaskID"), 0, false);

    QVERIFY(m_dialogs->shown().isEmpty());
    for (qint64 gone : {withToDos[1], withToDos[2]}) {
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {gone}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE LinkType = 'T' AND LinkID = ?1"),
                           {gone})
                     .toInt(),
                 0);
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE LinkType = 'T' AND LinkID = ?1"), {kept})
                 .toInt(),
             keptToDos);
}

void TestDMVelmora::declinedDeleteKeepsEverything()
{
    auto dm = openModule();
    DataSet* notes = dm->qryNotes();
    const int before = notes->recordCount();
    QVERIFY(before >= 2);
    ListGridSelection selection;
    // Rows 0 and 1, by position.
    selection.addRow(0);
    selection.addRow(1);
    // No leaves the rows in the query and the selection as it was.
    m_dialogs->queueAnswers({DialogButton::No});
    dm->DeleteSelectedEntries(notes, &selection, QStringLiteral("NoteID"), kRecordPositionColumn, true);
    QCOMPARE(m_dialogs->shown().first().text, QStringLiteral("Do you want to delete all selected note entry(ies)?"));
    QCOMPARE(notes->recordCount(), before);
    QCOMPARE(selection.selectedRowCount(), 2);

    m_dialogs->queueAnswers({DialogButton::No});
    // Declining the single delete keeps the row too.
    dm->DeleteCurrentEntry(notes, true);
    QCOMPARE(notes->recordCount(), before);
}

void TestDMVelmora::setFieldOfSelectedRows()
{
    auto dm = openModule();
    DataSet* tasks = dm->qryTasks();
    DbConnection& db = *dm->ADOConnectionVelmora();
    const QList<qint64> keys = keysOf(db, QStringLiteral("SELECT ITaskID FROM ITask WHERE IsTask <> 0 AND "
                                                         "RecurrenceState = 0 LIMIT 3"));
    QCOMPARE(keys.size(), 3);
    ListGridSelection selection;
    // All three rows claim position 0, so only the key values choose the rows; the middle one
    // holds text, not a key, and is passed over while the other two still change.
    selection.addRow(0, {keys[0]});
    selection.addRow(0, {QStringLiteral("not a key")});
    selection.addRow(0, {keys[2]});
    // The field name is given with spaces around it and still names Categories.
    dm->SetFieldOfSelectedRows(tasks, &selection, QStringLiteral("ITaskID"), 0, QStringLiteral(" Categories "),
                               QStringLiteral("Travel"));

    auto categoriesOf = [&](qint64 key) {
        return db.scalar(QStringLiteral("SELECT Categories FROM ITask WHERE ITaskID = ?1"), {key}).toString();
    };
    QCOMPARE(categoriesOf(keys[0]), QStringLiteral("Travel"));
    // keys[1] was never selected and keeps its category.
    QVERIFY(categoriesOf(keys[1]) != QStringLiteral("Travel"));
    QCOMPARE(categoriesOf(keys[2]), QStringLiteral("Travel"));
    // Rows that were set are taken out of the selection.
    QCOMPARE(selection.selectedRowCount(), 0);

    // A blank field name changes nothing.
    selection.addRow(0, {keys[1]});
    dm->SetFieldOfSelectedRows(tasks, &selection, QStringLiteral("ITaskID"), 0, QStringLiteral("  "),
                               QStringLiteral("Travel"));
    QVERIFY(categoriesOf(keys[1]) != QStringLiteral("Travel"));
}

void TestDMVelmora::pasteOfAToDoKeepsItsLinks()
{
    auto dm = openModule();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // The lowest task that owns to-dos; moving to it makes the detail query show its to-dos.
    const qint64 task = db.scalar(QStringLiteral("SELECT MIN(LinkID) FROM ToDoList WHERE LinkType = 'T'")).toLongLong();
    QVERIFY(dm->qryTasks()->locate(QStringLiteral("ITaskID"), task));
    DataSet* toDos = dm->qryToDoListTasks();
    QVERIFY(toDos->recordCount() > 0);
    toDos->last();
    // Every field of the last to-do, by name, kept to compare with the pasted copy.
    const QVariantMap original = [&] {
        QVariantMap values;
        for (const Field* field : toDos->fields())
            values.insert(field->name(), field->value());
        return values;
    }();
    const int before = toDos->recordCount();

    dm->CopyDBRecord(toDos);
    // After a copy, pasting into the same query is allowed.
    QVERIFY(dm->CanPasteDBRecord(toDos));
    QVERIFY(dm->PasteDBRecord(toDos, QStringLiteral("ToDoListID")));
    QVERIFY(m_log->contains(QStringLiteral("PasteDBRecord: Result: True")));

    QCOMPARE(toDos->recordCount(), before + 1);
    // The new row's key is the last one inserted on this connection.
    const qint64 newKey = db.lastInsertRowId();
    QVERIFY(newKey != original.value(QStringLiteral("ToDoListID")).toLongLong());
    DataSet pasted(&db);
    pasted.setSql(QStringLiteral("SELECT * FROM ToDoList WHERE ToDoListID = ") + QString::number(newKey));
    pasted.open();
    QCOMPARE(pasted.recordCount(), 1);
    // The copy matches the original field by field, except for its new key and a Name with "Copy
    // Of " put in front.
    for (auto it = original.cbegin(); it != original.cend(); ++it) {
        const QVariant value = pasted.fieldByName(it.key()).value();
        if (it.key() == QLatin1String("ToDoListID"))
            QCOMPARE(value.toLongLong(), newKey);
        else if (it.key() == QLatin1String("Name"))
            QCOMPARE(value.toString(), QStringLiteral("Copy Of ") + it.value().toString());
        else
            QCOMPARE(value, it.value());
    }
    // The copy stays linked to the same task.
    QCOMPARE(pasted.fieldByName(QStringLiteral("LinkID")).asInteger(), task);
    QCOMPARE(pasted.fieldByName(QStringLiteral("LinkType")).asString(), QStringLiteral("T"));
}

void TestDMVelmora::pasteIntoAnotherKindOfQueryIsRefused()
{
    auto dm = openModule();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // Before any copy nothing can be pasted anywhere.
    QVERIFY(!dm->CanPasteDBRecord(dm->qryNotes())); // nothing copied yet
    QVERIFY(!dm->PasteDBRecord(dm->qryNotes()));

    const qint64 task = db.scalar(QStringLiteral("SELECT MIN(LinkID) FROM ToDoList WHERE LinkType = 'T'")).toLongLong();
    QVERIFY(dm->qryTasks()->locate(QStringLiteral("ITaskID"), task));
    dm->CopyDBRecord(dm->qryToDoListTasks());
    const qint64 toDos = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ToDoList")).toLongLong();
    const qint64 notes = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Notes")).toLongLong();

    QVERIFY(!dm->PasteDBRecord(dm->qryToDoListAppointments(), QStringLiteral("ToDoListID")));
    QVERIFY(!dm->PasteDBRecord(dm->qryNotes()));
    QVERIFY(m_log->contains(QStringLiteral("CanPasteDBRecord: Result: False")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ToDoList")).toLongLong(), toDos);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Notes")).toLongLong(), notes);
}

void TestDMVelmora::pastedTaskGetsAKeyOfItsOwn()
{
    auto dm = openModule();
    DataSet* tasks = dm->qryTasks();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // A plain task, no series and no reminder, so the copy is one ITask row.
    const qint64 key = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask <> 0 AND "
                                                "RecurrenceState = 0 AND HasReminder = 0"))
                           .toLongLong();
    QVERIFY(tasks->locate(QStringLiteral("ITaskID"), key));
    const QString subject = tasks->fieldByName(QStringLiteral("Subject")).asString();
    const qint64 before = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong();

    dm->CopyDBRecord(tasks);
    QVERIFY(dm->PasteDBRecord(tasks));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask")).toLongLong(), before + 1);
    // The copy is taken as the highest key, the row just added.
    const qint64 newKey = db.scalar(QStringLiteral("SELECT MAX(ITaskID) FROM ITask")).toLongLong();
    QVERIFY(newKey != key);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {newKey}).toString(), subject);
    // TimeCreated is set from the fake clock, in days, not copied from the source.
    QCOMPARE(db.scalar(QStringLiteral("SELECT TimeCreated FROM ITask WHERE ITaskID = ?1"), {newKey}).toDouble(),
             m_clock->now().toDays());
}

namespace {

// Every column of one row but its key, by name, to compare a copy with its
// source.
QVariantMap rowWithoutKey(DbConnection& db, const QString& table, const QString& keyField, qint64 key)
{
    DataSet row(&db);
    row.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyField).arg(key));
    row.open();
    QVariantMap values;
    // Anything but exactly one row gives an empty map, which holdsEveryValueOf counts as a
    // failure.
    if (row.recordCount() != 1)
        return values;
    for (const Field* field : row.fields()) {
        if (field->name() != keyField)
            values.insert(field->name(), field->value());
    }
    return values;
}

// A copy holds every value of its source; where the source has none the
// copy keeps the new-record default, as the lists' Clone does.
bool holdsEveryValueOf(const QVariantMap& copy, const QVariantMap& source)
{
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        // Null source values are skipped, so the copy may hold its default there; the first field
        // that differs is written to the warning log.
        if (!it.value().isNull() && copy.value(it.key()) != it.value()) {
            qWarning() << it.key() << copy.value(it.key()) << it.value();
            return false;
        }
    }
    // An empty source returns false, so a row that was not found cannot pass.
    return !source.isEmpty();
}

} // namespace

// A pasted series master gets reminder and pattern rows of its own and no
// sync link: deleting the copy leaves the original's rows as they were.
void TestDMVelmora::pastedSeriesHasRowsOfItsOwn()
{
    auto dm = openModule();
    DataSet* appointments = dm->qryAppointments();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // A series master that has a reminder row.
    const qint64 original = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask = 0 AND "
                                                     "RecurrenceState = 1 AND HasReminder <> 0 AND ReminderID > 0"))
                                .toLongLong();
    QVERIFY(original > 0);
    // A sync link on the original, so the copy can be seen to lack it; ReloadItems makes the query
    // see a change made through SQL.
    db.execute(QStringLiteral("UPDATE ITask SET LinkInfo = '<eolEntryID>00A1</eolEntryID>' WHERE ITaskID = ?1"),
               {original});
    dm->ReloadItems();
    auto itemValue = [&](qint64 key, const char* field) {
        return db.scalar(QStringLiteral("SELECT %1 FROM ITask WHERE ITaskID = ?1").arg(QLatin1String(field)), {key});
    };
    // The original's reminder and pattern rows, without their keys, kept to compare with the
    // copy's and with what remains after the copy is deleted.
    const qint64 reminder = itemValue(original, "ReminderID").toLongLong();
    const qint64 pattern = itemValue(original, "IRecurrencePatternID").toLongLong();
    const QVariantMap reminderRow = rowWithoutKey(db, QStringLiteral("Reminders"), QStringLiteral("ReminderID"), reminder);
    const QVariantMap patternRow = rowWithoutKey(db, QStringLiteral("IRecurrencePattern"),
                                                  QStringLiteral("IRecurrencePatternID"), pattern);
    QVERIFY(!reminderRow.isEmpty() && !patternRow.isEmpty());

    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), original));
    dm->CopyDBRecord(appointments);
    QVERIFY(dm->PasteDBRecord(appointments));
    const qint64 copy = db.scalar(QStringLiteral("SELECT MAX(ITaskID) FROM ITask")).toLongLong();
    QVERIFY(copy != original);

    const qint64 copyReminder = itemValue(copy, "ReminderID").toLongLong();
    const qint64 copyPattern = itemValue(copy, "IRecurrencePatternID").toLongLong();
    // The copy has reminder and pattern rows of its own: new keys, same values.
    QVERIFY(copyReminder > 0 && copyReminder != reminder);
    QVERIFY(copyPattern > 0 && copyPattern != pattern);
    QVERIFY(holdsEveryValueOf(rowWithoutKey(db, QStringLiteral("Reminders"), QStringLiteral("ReminderID"), copyReminder),
                              reminderRow));
    QVERIFY(holdsEveryValueOf(rowWithoutKey(db, QStringLiteral("IRecurrencePattern"),
                                            QStringLiteral("IRecurrencePatternID"), copyPattern),
                              patternRow));
    QVERIFY(itemValue(copy, "LinkInfo").toString().isEmpty());
    // The copy is a master of its own: no parent, state 1 kept.
    QCOMPARE(itemValue(copy, "ParentID").toLongLong(), 0);
    QCOMPARE(itemValue(copy, "RecurrenceState").toInt(), 1);
    QCOMPARE(itemValue(copy, "Subject"), itemValue(original, "Subject"));

    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), copy));
    // Deleting the copy, without a box, removes its reminder row; the original's rows, keys and
    // link stay as they were.
    dm->DeleteCurrentEntry(appointments, false);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {copy}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reminders WHERE ReminderID = ?1"), {copyReminder}).toInt(),
             0);
    QCOMPARE(rowWithoutKey(db, QStringLiteral("Reminders"), QStringLiteral("ReminderID"), reminder), reminderRow);
    QCOMPARE(rowWithoutKey(db, QStringLiteral("IRecurrencePattern"), QStringLiteral("IRecurrencePatternID"), pattern),
             patternRow);
    QCOMPARE(itemValue(original, "ReminderID").toLongLong(), reminder);
    QCOMPARE(itemValue(original, "IRecurrencePatternID").toLongLong(), pattern);
    QCOMPARE(itemValue(original, "LinkInfo").toString(), QStringLiteral("<eolEntryID>00A1</eolEntryID>"));
    QVERIFY(m_dialogs->shown().isEmpty());
}

// The copy of one occurrence of a series is a plain appointment: deleting
// the series later must not take it along, nor its reminder.
void TestDMVelmora::pastedOccurrenceStandsAlone()
{
    auto dm = openModule();
    DataSet* appointments = dm->qryAppointments();
    DbConnection& db = *dm->ADOConnectionVelmora();
    // An occurrence in state 4 with a reminder, and its master read from ParentID.
    const qint64 occurrence = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask = 0 AND "
                                                       "RecurrenceState = 4 AND ReminderID > 0"))
                                  .toLongLong();
    QVERIFY(occurrence > 0);
    const qint64 master = db.scalar(QStringLiteral("SELECT ParentID FROM ITask WHERE ITaskID = ?1"), {occurrence})
                              .toLongLong();
    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), occurrence));
    dm->CopyDBRecord(appointments);
    QVERIFY(dm->PasteDBRecord(appointments));
    const qint64 copy = db.scalar(QStringLiteral("SELECT MAX(ITaskID) FROM ITask")).toLongLong();
    const qint64 copyReminder = db.scalar(QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ?1"), {copy})
                                    .toLongLong();
    // The copy loses its parent, its state and its recurring flag.
    QCOMPARE(db.scalar(QStringLiteral("SELECT ParentID FROM ITask WHERE ITaskID = ?1"), {copy}).toLongLong(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT RecurrenceState FROM ITask WHERE ITaskID = ?1"), {copy}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT IsRecurring FROM ITask WHERE ITaskID = ?1"), {copy}).toInt(), 0);

    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), master));
    // Deleting the master takes the occurrence along but leaves the copy and the copy's reminder.
    dm->DeleteCurrentEntry(appointments, false);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {occurrence}).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {copy}).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reminders WHERE ReminderID = ?1"), {copyReminder}).toInt(),
             1);
}

// The text lists and prints show of an item's series and reminder is
// written on every post of the main program's item queries.
void TestDMVelmora::postedItemsStoreTheirReminderInfo()
{
    auto dm = openModule();
    DataSet* appointments = dm->qryAppointments();
    DataSet* reminders = dm->qryReminders();
    DbConnection& db = *dm->ADOConnectionVelmora();
    auto infoOf = [&](qint64 key) {
        return db.scalar(QStringLiteral("SELECT ReminderInfo FROM ITask WHERE ITaskID = ?1"), {key}).toString();
    };

    // A series with a reminder: its rule, then the reminder's time of day.
    const qint64 series = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask = 0 AND "
                                                   "RecurrenceState = 1 AND HasReminder <> 0 AND ReminderID > 0"))
                              .toLongLong();
    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), series));
    // An edit of the series' subject is enough for the post to rewrite its reminder info: the rule
    // text first, then the reminder's time on a new line.
    appointments->edit();
    appointments->fieldByName(QStringLiteral("Subject")).setValue(QStringLiteral("Renamed series"));
    appointments->post();
    const QString seriesInfo = infoOf(series);
    QVERIFY2(seriesInfo.startsWith(QStringLiteral("Occurs ")), qPrintable(seriesInfo));
    QVERIFY2(seriesInfo.contains(QStringLiteral("\r\nReminder At ")), qPrintable(seriesInfo));

    // A plain appointment given a reminder: the reminder's date and time.
    const qint64 plain = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask = 0 AND "
                                                  "RecurrenceState = 0 AND HasReminder = 0"))
                             .toLongLong();
    QVERIFY(appointments->locate(QStringLiteral("ITaskID"), plain));
    const DateTime at = DateTime::fromParts(2024, 3, 20, 8, 45);
    appointments->edit();
    // Called while the appointment is in edit: it adds a reminder row and leaves it in edit for
    // the values set below.
    dm->SetReminderLink(appointments, reminders, true);
    reminders->fieldByName(QStringLiteral("ReminderNewTime")).setDateTime(at);
    reminders->fieldByName(QStringLiteral("ReminderMethod")).setValue(1);
    reminders->fieldByName(QStringLiteral("Behavior")).setValue(0);
    // The reminder is posted before the appointment, so the appointment's post finds its time.
    reminders->post();
    appointments->post();
    // For a plain appointment the info is "Reminder At ", the short date in the current locale, a
    // space, the short time and "; ".
    QCOMPARE(infoOf(plain), QStringLiteral("Reminder At ")
                                + LocaleSnapshot::current().toString(at.date(), QLocale::ShortFormat)
                                + QLatin1Char(' ') + ShortTimeText(at) + QStringLiteral("; "));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestDMVelmora::reminderLinkAddedAndRemoved()
{
    auto dm = openModule();
    DataSet* tasks = dm->qryTasks();
    DataSet* reminders = dm->qryReminders();
    DbConnection& db = *dm->ADOConnectionVelmora();
    const qint64 key = db.scalar(QStringLiteral("SELECT MIN(ITaskID) FROM ITask WHERE IsTask <> 0 AND "
                                                "HasReminder = 0 AND RecurrenceState = 0"))
                           .toLongLong();
    QVERIFY(tasks->locate(QStringLiteral("ITaskID"), key));
    const qint64 remindersBefore = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reminders")).toLongLong();

    // The task has to be in edit before the link is set, since the link writes its ReminderID and
    // HasReminder.
    tasks->edit();
    // true adds a reminder row with a new key and leaves it in edit; the task gets that key and
    // HasReminder set.
    dm->SetReminderLink(tasks, reminders, true);
    const qint64 reminderID = reminders->fieldByName(QStringLiteral("ReminderID")).asInteger();
    QVERIFY(reminderID > 0);
    QVERIFY(reminders->isEditing());
    QCOMPARE(tasks->fieldByName(QStringLiteral("ReminderID")).asInteger(), reminderID);
    QVERIFY(tasks->fieldByName(QStringLiteral("HasReminder")).asBoolean());
    reminders->post();
    // Both posts are needed for the new row and the task's key to be stored.
    tasks->post();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reminders")).toLongLong(), remindersBefore + 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ?1"), {key}).toLongLong(),
             reminderID);

    // false keeps the task in edit; its post removes the reminder row, nulls ReminderID and clears
    // HasReminder.
    dm->SetReminderLink(tasks, reminders, false);
    QVERIFY(tasks->isEditing());
    tasks->post();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Reminders WHERE ReminderID = ?1"), {reminderID}).toInt(),
             0);
    QVERIFY(db.scalar(QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ?1"), {key}).isNull());
    QCOMPARE(db.scalar(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {key}).toInt(), 0);
}

void TestDMVelmora::holidayRuleText_data()
{
    // Each row builds one holiday from a type, a month, a day, an instance and a week mask, and
    // gives the rule text expected; the row names say the same values in words.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("instance");
    QTest::addColumn<int>("weekMask");
    QTest::addColumn<QString>("rule");

    // Type 1 uses the month and the day.
    QTest::addRow("fixed day") << 1 << 12 << 25 << 0 << 0 << QStringLiteral("Every December 25");
    // Type 2 uses the month, the instance and the week mask.
    QTest::addRow("last Monday of May") << 2 << 5 << 0 << 5 << 2 << QStringLiteral("The last Monday of May");
    QTest::addRow("first weekday of January") << 2 << 1 << 0 << 1 << 62 << QStringLiteral("The first weekday of January");
    QTest::addRow("fourth Thursday of November") << 2 << 11 << 0 << 4 << 16
                                                 << QStringLiteral("The fourth Thursday of November");
    // Type 3 shows the holiday's own date, which every row sets to the same value.
    QTest::addRow("one date") << 3 << 0 << 0 << 0 << 0 << DateDisplayText(DateTime::fromParts(2024, 7, 4));
    // An unknown type gives empty text.
    QTest::addRow("unknown type") << 9 << 1 << 1 << 1 << 2 << QString();
}

void TestDMVelmora::holidayRuleText()
{
    QFETCH(int, type);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, instance);
    QFETCH(int, weekMask);
    QFETCH(QString, rule);

    auto dm = openModule();
    DataSet* holidays = dm->qryHolidays();
    holidays->append();
    holidays->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("Test holiday"));
    holidays->fieldByName(QStringLiteral("HolidayType")).setValue(type);
    holidays->fieldByName(QStringLiteral("MonthOfYear")).setValue(month);
    holidays->fieldByName(QStringLiteral("DayOfMonth")).setValue(day);
    holidays->fieldByName(QStringLiteral("Instance")).setValue(instance);
    holidays->fieldByName(QStringLiteral("WeekMask")).setValue(weekMask);
    holidays->fieldByName(QStringLiteral("HolidayDate")).setDateTime(DateTime::fromParts(2024, 7, 4));
    // A stale rule is stored first, so the refresh must overwrite it, or set it to null for an
    // unknown type.
    holidays->fieldByName(QStringLiteral("Rule")).setValue(QStringLiteral("stale"));
    holidays->post();
    const qint64 key = holidays->fieldByName(QStringLiteral("HolidayID")).asInteger();

    // HolidayRuleText is static and reads the current row only.
    QCOMPARE(TDMVelmora::HolidayRuleText(holidays), rule);

    // The refresh writes every holiday's rule to the table, null where the text is empty.
    dm->RefreshHolidayRules();
    DbConnection& db = *dm->ADOConnectionVelmora();
    const QVariant stored = db.scalar(QStringLiteral("SELECT Rule FROM Holidays WHERE HolidayID = ?1"), {key});
    if (rule.isEmpty())
        QVERIFY(stored.isNull());
    else
        QCOMPARE(stored.toString(), rule);
    // Every other holiday got its rule as well.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE Name <> '[None]' AND HolidayType IN "
                                      "(1, 2, 3) AND Rule IS NULL"))
                 .toInt(),
             0);
}

void TestDMVelmora::reloadItemsSeesRowsOfAnotherConnection()
{
    auto dm = openModule();
    DataSet* appointments = dm->qryAppointments();
    appointments->last();
    // The cursor is put on the last appointment, to see it kept after the reload.
    const qint64 current = appointments->fieldByName(QStringLiteral("ITaskID")).asInteger();
    const int before = appointments->recordCount();
    const int tasksBefore = dm->qryTasks()->recordCount();

    {
        // A second connection adds one appointment and one task, and is closed at the end of the
        // block, before the reload.
        auto other = DbConnection::open(databasePath());
        other->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, RecurrenceState) VALUES (0, 'Other', 0)"));
        other->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, RecurrenceState) VALUES (1, 'Other', 0)"));
    }
    // The open query does not see those rows yet.
    QCOMPARE(appointments->recordCount(), before);

    dm->ReloadItems();
    QCOMPARE(appointments->recordCount(), before + 1);
    QCOMPARE(dm->qryTasks()->recordCount(), tasksBefore + 1);
    // After ReloadItems both queries hold the new rows and the cursor is back on the same ITaskID.
    QCOMPARE(appointments->fieldByName(QStringLiteral("ITaskID")).asInteger(), current);
}

void TestDMVelmora::calendarLabelsReadAtStartAndReloaded()
{
    const QString key = QLatin1String(kProductRootKey) + QStringLiteral("\\Calendar Label");
    {
        platform::SettingsStore store(m_sandbox->settingsStorePath());
        // Only Important is stored before the module starts, so the module reads the labels while
        // it is created.
        store.writeText(key, QStringLiteral("Important"), QStringLiteral("Critical"));
    }
    auto dm = openModule();
    // The key holds one name: the nine it lacks read as empty, as every
    // missing text does, not as the scheduler's captions.
    QCOMPARE(dm->calendarLabels().size(), 10);
    QCOMPARE(dm->calendarLabels().first(), QStringLiteral("Critical"));
    QCOMPARE(dm->calendarLabels().at(8), QString());

    {
        platform::SettingsStore store(m_sandbox->settingsStorePath());
        // A value added after start shows only once loadCalendarLabels reads the key again.
        store.writeText(key, QStringLiteral("Anniversay"), QStringLiteral("Wedding day"));
    }
    dm->loadCalendarLabels();
    QCOMPARE(dm->calendarLabels().at(8), QStringLiteral("Wedding day"));
}

QTEST_MAIN(TestDMVelmora)
#include "tst_dm_velmora.moc"
