// velmora_bar as a real process in a sandbox, with the real velmora_alert
// beside it and one fake clock that both read (and the test moves): the bar
// starts the alert program, keeps its next-reminder report, wakes it when
// that time comes, and starts it again at the change of day.

#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/date_time.h"
#include "foundation/window_messages.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kBar = QStringLiteral("velmora_bar");
const QString kBarCaption = QStringLiteral("Velmora TopBar");
const QString kAlertCaption = QStringLiteral("Velmora Message");
const QString kAlertStarts = QStringLiteral(" is starting!");
const QString kAlertSearchEnds = QStringLiteral("TDMReminder.GetReminders: Stop running!");
const QString kReceived = QStringLiteral("ShowTrackingStatus: Receive dtTemp: ");
const QString kHeld = QStringLiteral("ShowTrackingStatus: dtNextNotifyTime: ");
const QString kFired = QStringLiteral("TimerTopBarTimer: iNextReminderID, dtNextNotifyTime: ");
const DateTime kToday = DateTime::fromParts(2026, 3, 10);
constexpr int kWait = 15000;

DateTime at(int hour, int minute, int second, int dayOffset = 0)
{
    return kToday.addDays(dayOffset).addSecs(hour * 3600 + minute * 60 + second);
}

// A sandbox with a database, the bar's settings (no main program, no backup),
// a clock file every program of the sandbox reads, and the debug channel.
class BarWorld {
public:
    explicit BarWorld(DateTime start)
        : rows(sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb")),
          m_clockFile(sandbox.path() + QStringLiteral("/clock"))
    {
        QFile config(sandbox.installRoot() + QStringLiteral("Config/Config.INI"));
        if (config.open(QIODevice::WriteOnly))
            config.write("[StartUp]\nAutoLoadVelmora=0\n\n[AutoBackupDB]\nIsAutoBackupDB=0\n");
        setNow(start);
        sandbox.setEnv("VELMORA_FAKE_CLOCK_FILE", m_clockFile);
    }
    ~BarWorld()
    {
        // The alert program runs detached from the bar; it must not outlive the sandbox.
        if (WindowExists(kAlertCaption))
            SendMessageToWindow(kAlertCaption, WM_CloseFormSilently, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!WindowExists(kAlertCaption), kWait);
    }

    void setNow(DateTime moment) { QVERIFY(FileClock::write(m_clockFile, moment)); }
    int count(const QString& text) const
    {
        int found = 0;
        for (const QString& message : capture.messages())
            found += message.contains(text) ? 1 : 0;
        return found;
    }

    Sandbox sandbox;
    DebugCapture capture;
    ReminderRows rows;

private:
    QString m_clockFile;
};

} // namespace

class TestVelmoraBar : public QObject {
    Q_OBJECT

private slots:
    void wakesTheAlertWhenTheReportedTimeComes();
    void reportsMoveTheTimeOnlyEarlier();
    void changeOfDayStartsTheAlertOnce();
    void secondStartBringsTheFirstBack();
    void snoozeSurvivesARestartOfBoth();
};

void TestVelmoraBar::wakesTheAlertWhenTheReportedTimeComes()
{
    BarWorld world(at(9, 50, 0));
    const AddedReminder board =
        world.rows.addSingle({.subject = QStringLiteral("Board meeting"), .reminderTime = at(10, 0, 0)});

    ProgramProcess bar(world.sandbox, kBar);
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(kBarCaption));
    // The start-up search finds nothing due and tells the bar the next time.
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kReceived + DateTimeText(at(10, 0, 0))) == 1, kWait);
    QCOMPARE(world.count(kAlertStarts), 1);
    QCOMPARE(world.rows.queuedCount(), 0);
    QVERIFY(!WindowExists(kAlertCaption));

    world.setNow(at(9, 59, 58));
    QVERIFY(bar.waitForCaption(kAlertCaption, kWait));
    QCOMPARE(world.count(kFired), 1);
    QVERIFY(world.capture.contains(kFired + QString::number(board.reminderID)));
    QCOMPARE(world.count(kAlertStarts), 2);
    QTRY_COMPARE(world.rows.queuedCount(), 1);
    QCOMPARE(world.rows.reminderValue(board.reminderID, QStringLiteral("HasNotified")).toInt(), 0);

    // While the reminder window is open, 2148 wakes it instead of starting a
    // second alert program.
    QVERIFY(SendMessageToWindow(kBarCaption, 2148, 0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(
        world.capture.contains(QStringLiteral("TFrmReminder.ShowNextReminder gets WM_ShowNextReminder MSG.")), kWait);
    QCOMPARE(world.count(kAlertStarts), 2);
    QCOMPARE(world.rows.queuedCount(), 1);
    QVERIFY(bar.running());
}

void TestVelmoraBar::reportsMoveTheTimeOnlyEarlier()
{
    BarWorld world(at(9, 0, 0));
    world.rows.addSingle({.subject = QStringLiteral("Review"), .reminderTime = at(11, 0, 0)});

    ProgramProcess bar(world.sandbox, kBar);
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(kBarCaption));
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kReceived + DateTimeText(at(11, 0, 0))) == 1, kWait);

    // A later time, and a data number below the reports' range, change nothing.
    QVERIFY(SendStringMessageToWindow(kBarCaption, QStringLiteral("12:0:0 Later"), 999999 + 500));
    QVERIFY(SendStringMessageToWindow(kBarCaption, QStringLiteral("9:0:1 Not a report"), 999998));
    QVERIFY(SendStringMessageToWindow(kBarCaption, QStringLiteral("11:30:0 Also later"), 999999 + 501));
    QCOMPARE(world.count(kHeld + DateTimeText(at(11, 0, 0))), 2);
    QCOMPARE(world.count(kReceived + DateTimeText(at(9, 0, 1))), 0);

    // An earlier time replaces it, and the bar wakes the alert program then.
    QVERIFY(SendStringMessageToWindow(kBarCaption, QStringLiteral("9:0:3 Earlier"), 999999 + 502));
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kFired) == 1, kWait);
    QVERIFY(world.capture.contains(kFired + QStringLiteral("502")));
    QTRY_COMPARE_WITH_TIMEOUT(world.count(kAlertStarts), 2, kWait);
    // That search reports the real next reminder again.
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kReceived + DateTimeText(at(11, 0, 0))) == 2, kWait);
    QCOMPARE(world.rows.queuedCount(), 0);
}

void TestVelmoraBar::changeOfDayStartsTheAlertOnce()
{
    BarWorld world(at(23, 59, 50));
    // Tomorrow's reminder: the new day's marking makes it today's.
    const AddedReminder early = world.rows.addSingle(
        {.subject = QStringLiteral("Early call"), .reminderTime = at(0, 1, 0, 1), .isTodayReminder = false});

    ProgramProcess bar(world.sandbox, kBar);
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(kBarCaption));
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kAlertSearchEnds) == 1, kWait);
    QCOMPARE(world.rows.reminderValue(early.reminderID, QStringLiteral("IsTodayReminder")).toInt(), 0);
    QTest::qWait(500); // the first alert program ends

    world.setNow(at(23, 59, 58));
    QVERIFY(bar.waitForCaption(kAlertCaption, kWait));
    QCOMPARE(world.count(kAlertStarts), 2);
    QCOMPARE(world.count(kFired), 1);
    QTRY_COMPARE(world.rows.queuedCount(), 1);
    QCOMPARE(world.rows.reminderValue(early.reminderID, QStringLiteral("IsTodayReminder")).toInt(), 1);

    // The bar rests at the end of the new day: no further start.
    QTest::qWait(1500);
    QCOMPARE(world.count(kFired), 1);
    QCOMPARE(world.count(kAlertStarts), 2);
}

void TestVelmoraBar::secondStartBringsTheFirstBack()
{
    BarWorld world(at(9, 0, 0));
    ProgramProcess first(world.sandbox, kBar);
    QVERIFY(first.start());
    QVERIFY(first.waitForCaption(kBarCaption));
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kAlertSearchEnds) == 1, kWait);

    const ProgramResult second = runProgram(world.sandbox, kBar, {});
    QCOMPARE(second.exitCode, 0);
    QVERIFY(first.running());
    QVERIFY(WindowExists(kBarCaption));
    // The second copy started nothing.
    QTest::qWait(300);
    QCOMPARE(world.count(kAlertStarts), 1);
}

// Snoozed for 10 minutes, then the alert program and the bar both end (a
// log-out): the bar's next start brings the reminder back at 09:10:30, not
// at once and not before; the one dismissed beside it never comes back.
void TestVelmoraBar::snoozeSurvivesARestartOfBoth()
{
    BarWorld world(at(9, 0, 30));
    const AddedReminder gym =
        world.rows.addSingle({.subject = QStringLiteral("Gym"), .reminderTime = at(8, 55, 0)});
    const AddedReminder call = world.rows.addSingle(
        {.subject = QStringLiteral("Call Bob"), .reminderTime = at(9, 0, 0), .snoozeTime = 10});
    {
        ProgramProcess bar(world.sandbox, kBar);
        QVERIFY(bar.start());
        QVERIFY(bar.waitForCaption(kAlertCaption, kWait));
        QTRY_COMPARE(world.rows.queuedCount(), 2);
        // The window stands on the earlier entry first.
        QVERIFY(SendStringMessageToWindow(kAlertCaption, QStringLiteral("Dismiss"), 0));
        QTRY_COMPARE(world.rows.queuedCount(), 1);
        QVERIFY(SendStringMessageToWindow(kAlertCaption, QStringLiteral("Snooze"), 0));
        QTRY_VERIFY_WITH_TIMEOUT(!WindowExists(kAlertCaption), kWait);
        bar.terminate();
    }
    QCOMPARE(world.rows.reminderValue(gym.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    const DateTime snoozedTo =
        DateTime::fromDays(world.rows.reminderValue(call.reminderID, QStringLiteral("ReminderNewTime")).toDouble());
    QVERIFY2(snoozedTo >= at(9, 10, 30) && snoozedTo < at(9, 10, 32), qPrintable(snoozedTo.toIsoText()));

    world.setNow(at(9, 1, 0));
    world.capture.clear();
    ProgramProcess bar(world.sandbox, kBar);
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(kBarCaption));
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kAlertSearchEnds) == 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(world.count(kReceived + DateTimeText(snoozedTo.addMsecs(-snoozedTo.msecs() % 1000))) == 1,
                             kWait);
    QCOMPARE(world.rows.queuedCount(), 0);
    QVERIFY(!WindowExists(kAlertCaption));

    world.setNow(at(9, 6, 0));
    QTest::qWait(1500);
    QVERIFY(!WindowExists(kAlertCaption));
    QCOMPARE(world.count(kFired), 0);

    world.setNow(at(9, 10, 29));
    QVERIFY(bar.waitForCaption(kAlertCaption, kWait));
    QCOMPARE(world.count(kFired), 1);
    QTRY_COMPARE(world.rows.queuedCount(), 1);
    QCOMPARE(world.rows.reminderValue(gym.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(world.rows.reminderValue(call.reminderID, QStringLiteral("HasNotified")).toInt(), 0);
}

QTEST_MAIN(TestVelmoraBar)
#include "tst_velmora_bar.moc"
