// The reminder window's actions without the window: dismiss, snooze, play,
// and the texts the window shows for an entry.

#include "alert/reminder_actions.h"
#include "alert/reminder_module.h"
#include "alert/reminder_ways.h"
#include "datastore/dataset.h"
#include "foundation/durations.h"
#include "foundation/locale_snapshot.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Midnight of that day. Every time in this file is an offset from it in seconds or minutes.
const DateTime kToday = DateTime::fromParts(2026, 3, 10); // a Tuesday

// A sandboxed database with reminders due at 8:00 and 8:01, searched at 8:30.
struct QueueFixture {
    // The clock is set to 8:30, i.e. 8 * 3600 + 30 * 60 seconds after midnight, so both reminders
    // are already due when the search runs.
    QueueFixture() : clock(kToday.addSecs(8 * 3600 + 30 * 60)), rows(databasePath())
    {
        // The 8:00 reminder starts with a snooze time of 10, so the snooze test can see SnoozeTime
        // replaced by the chosen minutes.
        first = rows.addSingle({.reminderTime = kToday.addSecs(8 * 3600), .snoozeTime = 10});
        second = rows.addSingle({.subject = QStringLiteral("Lunch"), .reminderTime = kToday.addSecs(8 * 3600 + 60)});
        // Listens under the window names the reminder code sends to, so messages to the bar and to
        // the main program arrive as Qt signals.
        bar.listen(QStringLiteral("Velmora TopBar"));
        center.listen(QStringLiteral("Velmora Center"));
    }
    // ReminderRows and every TDMReminder open this same file. sandbox must stay declared before
    // rows, because the member initialiser of rows calls this and members initialise in
    // declaration order.
    QString databasePath() const { return sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb"); }
    // Constructing TDMReminder runs a search. The queue query is then reset to every
    // TempNotification row and reopened, so the actions see the whole queue.
    std::unique_ptr<TDMReminder> search()
    {
        auto module = std::make_unique<TDMReminder>(databasePath(), ReminderWaySettings{});
        module->qryTempNotification()->setSql(QStringLiteral("SELECT * FROM TempNotification"));
        module->qryTempNotification()->open();
        return module;
    }
    // Reads HasNotified from the Reminders table, where 1 marks a dismissed reminder.
    int hasNotified(const AddedReminder& added)
    {
        return rows.reminderValue(added.reminderID, QStringLiteral("HasNotified")).toInt();
    }

    Sandbox sandbox;
    FakeClock clock;
    ReminderRows rows;
    AddedReminder first;
    AddedReminder second;
    platform::WindowBusListener bar;
    platform::WindowBusListener center;
};

} // namespace

// Drives ReminderActions against a real queue without showing the reminder window, and checks the
// database rows and the window messages each action leaves.
class TestReminderActions : public QObject {
    Q_OBJECT

private slots:
    void snoozeListRoundTrips();
    void snoozeIndexForStoredMinutes_data();
    void snoozeIndexForStoredMinutes();
    void dueTextNamesTheWeekdayInEnglish();
    void dismissLeavesTheRestQueued();
    void dismissAllMarksEverythingAndTellsTheMainProgram();
    void snoozeMovesTheReminder_data();
    void snoozeMovesTheReminder();
    void snoozeOfAVanishedReminderDismisses();
    void playRunsTheWaysAgain();
};

// SnoozeChoices, TextToMinutes and MinutesToText are checked together: 26 texts from "5 minutes"
// to "2 weeks".
void TestReminderActions::snoozeListRoundTrips()
{
    // Every listed text reads back to minutes that give the same text, except
    // "0.5 day", which is written "12 hours".
    QCOMPARE(SnoozeChoices().size(), 26);
    QCOMPARE(SnoozeChoices().first(), QStringLiteral("5 minutes"));
    QCOMPARE(SnoozeChoices().last(), QStringLiteral("2 weeks"));
    for (const QString& text : SnoozeChoices()) {
        // "0.5 day" reads as 720 minutes, but 720 minutes is written back as "12 hours", so this
        // text alone cannot round-trip.
        if (text == QLatin1String("0.5 day"))
            QCOMPARE(TextToMinutes(text), 720);
        else
            QCOMPARE(MinutesToText(TextToMinutes(text)), text);
    }
}

// Maps stored snooze minutes to a position in SnoozeChoices. For example, 60 minutes maps to 7,
// 1440 to 19 and 20160 (14 * 1440) to 25.
void TestReminderActions::snoozeIndexForStoredMinutes_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("index");
    QTest::addRow("5 minutes") << 5 << 0;
    QTest::addRow("1 hour") << 60 << 7;
    QTest::addRow("18 hours") << 1080 << 18;
    QTest::addRow("1 day") << 1440 << 19;
    QTest::addRow("2 weeks") << 20160 << 25;
    // Values with no listed text fall back to index 0, the same as 5 minutes. This applies to 720,
    // to 0 (never snoozed) and to 17.
    QTest::addRow("0.5 day is written 12 hours, not listed") << 720 << 0;
    QTest::addRow("never snoozed") << 0 << 0;
    QTest::addRow("an odd value") << 17 << 0;
}

void TestReminderActions::snoozeIndexForStoredMinutes()
{
    QFETCH(int, minutes);
    QFETCH(int, index);
    QCOMPARE(ReminderActions::SnoozeIndexFor(minutes), index);
}

// Even under a German locale the weekday stays English. The time uses the 24-hour form 14:45.
void TestReminderActions::dueTextNamesTheWeekdayInEnglish()
{
    LocaleSnapshot::Override german(QLocale(QLocale::German, QLocale::Germany));
    const QString text = ReminderActions::DueText(kToday.addSecs(14 * 3600 + 45 * 60));
    QVERIFY2(text.startsWith(QStringLiteral("Tuesday, ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("14:45")), qPrintable(text));
}

// Dismiss acts on the current row of the queue query and returns true only when it removed the
// last entry.
void TestReminderActions::dismissLeavesTheRestQueued()
{
    QueueFixture fixture;
    auto module = fixture.search();
    QCOMPARE(module->notificationNum(), 2);
    QSignalSpy changed(&fixture.center, &platform::WindowBusListener::posted);
    ReminderActions actions(*module);

    // Moves the cursor to the 8:00 entry, so the first Dismiss removes that one.
    module->qryTempNotification()->first();
    QVERIFY(!actions.Dismiss());
    QCOMPARE(fixture.rows.queuedCount(), 1);
    QCOMPARE(fixture.hasNotified(fixture.first), 1);
    QCOMPARE(fixture.hasNotified(fixture.second), 0);
    // Posted messages reach the listener through the event loop, so the count is polled rather
    // than read at once.
    QTRY_COMPARE(changed.count(), 1);
    // The first signal argument is the message number, and the main program must be sent
    // WM_ReminderChanged.
    QCOMPARE(changed.at(0).at(0).toInt(), WM_ReminderChanged);

    QVERIFY(actions.Dismiss()); // the last one: the window closes
    QCOMPARE(fixture.rows.queuedCount(), 0);
    QCOMPARE(fixture.hasNotified(fixture.second), 1);
}

// DismissAll empties the queue and marks both reminders in one call.
void TestReminderActions::dismissAllMarksEverythingAndTellsTheMainProgram()
{
    QueueFixture fixture;
    auto module = fixture.search();
    QSignalSpy changed(&fixture.center, &platform::WindowBusListener::posted);
    ReminderActions(*module).DismissAll();
    QCOMPARE(fixture.rows.queuedCount(), 0);
    QCOMPARE(fixture.hasNotified(fixture.first), 1);
    QCOMPARE(fixture.hasNotified(fixture.second), 1);
    // The whole batch posts a single WM_ReminderChanged, not one per entry.
    QTRY_COMPARE(changed.count(), 1);
    // Closing the window afterwards finds nothing left to do.
    ReminderActions(*module).CloseQueue();
}

// 5 and 600 minutes from 8:30 end at 8:35 and 18:30, both today. 1440 minutes lands tomorrow, so
// the reminder is no longer today's and the bar is not told.
void TestReminderActions::snoozeMovesTheReminder_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("reported");
    QTest::addRow("5 minutes: today, and the bar learns it") << 5 << true << true;
    QTest::addRow("10 hours: still today") << 600 << true << true;
    QTest::addRow("1 day: tomorrow's marking brings it back") << 1440 << false << false;
}

// Snoozes the first queued entry and checks the stored reminder, the messages sent, and when the
// reminder is due again.
void TestReminderActions::snoozeMovesTheReminder()
{
    QFETCH(int, minutes);
    QFETCH(bool, today);
    QFETCH(bool, reported);
    QueueFixture fixture;
    auto module = fixture.search();
    QSignalSpy reports(&fixture.bar, &platform::WindowBusListener::copyData);
    QSignalSpy changed(&fixture.center, &platform::WindowBusListener::posted);

    module->qryTempNotification()->first();
    // Taken before the snooze, because the snooze removes this row from the queue.
    const qint64 snoozed = module->qryTempNotification()->fieldByName(QStringLiteral("ReminderID")).asInteger();
    const DateTime until = fixture.clock.now().addMinutes(minutes);
    // Returns false because the Lunch entry is still queued.
    QVERIFY(!ReminderActions(*module).Snooze(minutes));

    QCOMPARE(fixture.rows.queuedCount(), 1);
    // ReminderNewTime is kept as a number of days. Converted back, it must equal now plus the
    // chosen minutes.
    QCOMPARE(DateTime::fromDays(fixture.rows.reminderValue(snoozed, QStringLiteral("ReminderNewTime")).toDouble()),
             until);
    // The chosen minutes replace the stored snooze time of 10.
    QCOMPARE(fixture.rows.reminderValue(snoozed, QStringLiteral("SnoozeTime")).toInt(), minutes);
    QCOMPARE(fixture.rows.reminderValue(snoozed, QStringLiteral("IsTodayReminder")).toInt(), today ? 1 : 0);
    // HasNotified stays 0, so a later search can queue the reminder again.
    QCOMPARE(fixture.rows.reminderValue(snoozed, QStringLiteral("HasNotified")).toInt(), 0);
    QTRY_COMPARE(changed.count(), 1);
    if (reported) {
        QTRY_COMPARE(reports.count(), 1);
        // The bar receives the ReminderID plus 999999 as its number.
        QCOMPARE(reports.at(0).at(0).toLongLong(), snoozed + 999999);
        QCOMPARE(module->nextReminder().dtNextNotifyTime, until);
    } else {
        // Gives a wrongly sent message 100 ms to arrive before the test asserts that none did.
        QTest::qWait(100);
        QCOMPARE(reports.count(), 0);
    }

    // Not due again before its time, due again after it.
    QCOMPARE(module->notificationNum(), 2);
    // Searching again at 8:30 queues nothing new. The snoozed reminder is not yet due, and Lunch
    // is already queued.
    module->GetReminders();
    QCOMPARE(module->notificationNum(), 0);
    if (today) {
        // One second past the snooze end, the reminder is due again and joins Lunch, giving 2
        // rows.
        fixture.clock.set(until.addSecs(1));
        module->GetReminders();
        QCOMPARE(module->notificationNum(), 1);
        QCOMPARE(fixture.rows.queuedCount(), 2);
    }
}

// Snoozing an entry whose Reminders row is gone removes it from the queue, as a dismiss would.
void TestReminderActions::snoozeOfAVanishedReminderDismisses()
{
    QueueFixture fixture;
    auto module = fixture.search();
    module->qryTempNotification()->first();
    const qint64 gone = module->qryTempNotification()->fieldByName(QStringLiteral("ReminderID")).asInteger();
    // Deletes the reminder row while its queue entry stays, so the snooze finds nothing to move.
    fixture.rows.connection().execute(QStringLiteral("DELETE FROM Reminders WHERE ReminderID = ?1"), {gone});

    // Returns false because the second entry remains. The vanished entry is gone from the queue.
    QVERIFY(!ReminderActions(*module).Snooze(5));
    QCOMPARE(fixture.rows.queuedCount(), 1);
}

// Play reruns the reminder ways for the current entry and PlayAll for every entry. Each run logs
// one "iReminderWays: " line.
void TestReminderActions::playRunsTheWaysAgain()
{
    QueueFixture fixture;
    auto module = fixture.search();
    DebugCapture debug;
    ReminderActions actions(*module);

    actions.Play();
    QTRY_COMPARE(debug.messages().filter(QStringLiteral("iReminderWays: ")).size(), 1);
    // Cleared so that the PlayAll count covers only its own two runs.
    debug.clear();
    actions.PlayAll();
    QTRY_COMPARE(debug.messages().filter(QStringLiteral("iReminderWays: ")).size(), 2);
    // Playing leaves the queue as it was.
    QCOMPARE(fixture.rows.queuedCount(), 2);
}

// Creates the Qt application object and runs each private slot above.
QTEST_MAIN(TestReminderActions)
#include "tst_reminder_actions.moc"
