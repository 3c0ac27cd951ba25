// velmora_alert as a real process in a sandbox: what one start queues, what
// it tells the launcher bar and the main program, and how the window's
// commands and messages change the reminder rows.

#include "datastore/database_advice.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "foundation/date_time.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/program_process.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "velmora/shell/dm_velmora.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Runs the velmora_alert program as its own process inside a sandbox with a faked current time,
// and checks the reminder rows it queues and marks through the ReminderRows helper. Small helpers
// build the database path, ISO times on one fixed test day, and a shell script that a reminder can
// run as its program way. FakeWindow registers under another program's window caption and records
// every posted and copy-data message that reaches it. A test either runs the program to its end
// with runProgram, or keeps it alive as a ProgramProcess. It then drives that process by window
// caption with numeric messages and string commands, and ends it with a close message or a kill.
const QString kAlert = QStringLiteral("velmora_alert");
const QString kWindow = QStringLiteral("Velmora Message");
const DateTime kToday = DateTime::fromParts(2026, 3, 10);

QString databasePath(const Sandbox& sandbox)
{
    // installRoot() is joined here without a separator, so it has to end in one.
    return sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
}

QString isoAt(int hour, int minute, int second)
{
    // Example: isoAt(9, 55, 59) adds 9*3600 + 55*60 + 59 = 35759 seconds to kToday and gives that
    // moment as ISO text for setFakeNow.
    return kToday.addSecs(hour * 3600 + minute * 60 + second).toQDateTime().toString(Qt::ISODate);
}

// A program for a reminder's program way that runs one shell command, so a
// test sees whether (and how often) the ways ran.
QString programWay(const Sandbox& sandbox, const QString& command)
{
    // The script always has the same name in the sandbox, so a second call within one sandbox
    // replaces the first script.
    const QString script = sandbox.path() + QStringLiteral("/remind.sh");
    QFile file(script);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(command).toUtf8());
    file.close();
    // Adds the owner execute bit to the existing permissions, so the script can be started
    // directly as a program; the #!/bin/sh line picks the shell.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    return script;
}

// Stands in for a window of another program and keeps what reaches it.
struct FakeWindow {
    // listener is declared before the two spies, so it is built before they attach to its signals.
    // The spies are attached before listen() registers the caption, so a message sent right after
    // registration is still recorded.
    explicit FakeWindow(const QString& caption)
        : posted(&listener, &platform::WindowBusListener::posted),
          copied(&listener, &platform::WindowBusListener::copyData)
    {
        listener.listen(caption);
    }
    // Counts the recorded posts whose first argument equals message. Example: two
    // WM_ReminderChanged posts and one other post give 2 for WM_ReminderChanged.
    int postedCount(int message) const
    {
        int count = 0;
        for (const QList<QVariant>& call : posted)
            count += call.at(0).toInt() == message ? 1 : 0;
        return count;
    }
    platform::WindowBusListener listener;
    QSignalSpy posted;
    QSignalSpy copied;
};

} // namespace

class TestVelmoraAlert : public QObject {
    Q_OBJECT

private slots:
    void nothingDueEndsAtOnce();
    void databaseThatCannotBeOpenedIsShownAndLogged_data();
    void databaseThatCannotBeOpenedIsShownAndLogged();
    void secondStartLeavesTheDatabaseAlone();
    void threeMinutesEarlyIsTheLimit();
    void closingMarksEveryEntryNotified();
    void agentCommandsDismissAndSnooze();
    void newSearchAppendsToTheOpenWindow();
    void snoozeSurvivesAnEditReadBefore();
    void entriesOfAKilledRunShowAgain();
};

// At 09:00 with no reminder rows added, the program exits 0 without showing a dialog and without
// queuing a row.
void TestVelmoraAlert::nothingDueEndsAtOnce()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    sandbox.setFakeNow(isoAt(9, 0, 0));

    const ProgramResult result = runProgram(sandbox, kAlert, {});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(readDialogLog(sandbox.dialogsLogPath()).isEmpty());
    QCOMPARE(rows.queuedCount(), 0);
}

// Each row gives what replaces the database file, the scripted dialog answers in order, and how
// many Confirm boxes should appear. It also gives text each box must contain; the empty reason of
// the folder row matches any text. With "yes,no" the first answer retries, the retry fails again,
// and the second answer gives up, so two boxes appear.
void TestVelmoraAlert::databaseThatCannotBeOpenedIsShownAndLogged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder in its place") << "folder" << "no" << 1 << "";
    QTest::addRow("a file that is no database") << "text" << "no" << 1 << "file is not a database";
    QTest::addRow("tried again, then given up") << "text" << "yes,no" << 2 << "file is not a database";
}

// Missed reminders must not go unexplained: the same "Confirm" box as the
// main program's, and the reason on stderr for whoever reads the output.
void TestVelmoraAlert::databaseThatCannotBeOpenedIsShownAndLogged()
{
    QFETCH(QString, damage);
    QFETCH(QString, answers);
    QFETCH(int, boxes);
    QFETCH(QString, reason);
    Sandbox sandbox;
    const QString path = databasePath(sandbox);
    // Clears the database file first, so mkpath or the write below can put the damage in its
    // place.
    QFile::remove(path);
    if (damage == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 36-byte line repeated 200 times makes a 7200-byte text file.
        file.write(QByteArray("These are my notes, not a database.\n").repeated(200));
    }
    sandbox.setDialogAnswers(answers);

    const ProgramResult result = runProgram(sandbox, kAlert, {});
    // Exit code 1 both when the user gives up at once and after a retry.
    QCOMPARE(result.exitCode, 1);
    const QList<platform::LoggedDialog> shown = readDialogLog(sandbox.dialogsLogPath());
    QCOMPARE(shown.size(), boxes);
    for (const platform::LoggedDialog& box : shown) {
        QCOMPARE(box.caption, QStringLiteral("Confirm"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Could not ")), qPrintable(box.text));
        QVERIFY2(box.text.contains(path), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QStringLiteral("\r\nBefore proceed, \r\n") + DatabaseAdvice()
                                   + QStringLiteral("\r\n\r\nTo Continue?")),
                 qPrintable(box.text));
    }
    QVERIFY2(result.err.contains(QStringLiteral("velmora_alert: the database cannot be opened")), qPrintable(result.err));
    QVERIFY2(result.err.contains(path), qPrintable(result.err));
    // No alert window is created once opening has failed.
    QVERIFY(!WindowExists(kWindow));
}

void TestVelmoraAlert::secondStartLeavesTheDatabaseAlone()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    const AddedReminder added = rows.addSingle({.reminderTime = kToday.addSecs(9 * 3600)});
    sandbox.setFakeNow(isoAt(9, 0, 0));

    // The helper holds the named mutex that a running alert window would own. Waiting for "held"
    // makes sure it is held before velmora_alert starts.
    ProgramProcess holder(sandbox, QStringLiteral("velmora_test_helper"),
                          {QStringLiteral("hold-mutex"), QStringLiteral("Velmora Message App MuTex")});
    QVERIFY(holder.start());
    QVERIFY(holder.waitForOutput(QStringLiteral("held")));

    const ProgramResult result = runProgram(sandbox, kAlert, {});
    QCOMPARE(result.exitCode, 0);
    // A start that finds the mutex taken exits 0. It does not create the TempNotification table,
    // does not mark the due reminder and opens no window.
    QVERIFY(!rows.connection().tableExists(QStringLiteral("TempNotification")));
    QCOMPARE(rows.reminderValue(added.reminderID, QStringLiteral("HasNotified")).toInt(), 0);
    QVERIFY(!WindowExists(kWindow));
}

// Reminder at 10:00:00. At 09:55:59 it is 4 min 1 s early: nothing is queued and the way does not
// run, but the bar gets one report. At 09:56:01 it is 3 min 59 s early: it is queued and its
// program way runs.
void TestVelmoraAlert::threeMinutesEarlyIsTheLimit()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    const QString marker = sandbox.path() + QStringLiteral("/program-ran");
    const QString script = programWay(sandbox, QStringLiteral("touch '%1'").arg(marker));
    const AddedReminder added = rows.addSingle(
        {.subject = QStringLiteral("Board meeting"), .reminderTime = kToday.addSecs(10 * 3600), .method = 1 | 32,
         .applicationPath = script});
    FakeWindow bar(QStringLiteral("Velmora TopBar"));

    sandbox.setFakeNow(isoAt(9, 55, 59));
    QCOMPARE(runProgram(sandbox, kAlert, {}).exitCode, 0);
    QCOMPARE(rows.queuedCount(), 0);
    // QSignalSpy::wait only returns true for a new emission, so the count check covers a message
    // that came in before the wait started.
    QVERIFY(bar.copied.wait(5000) || bar.copied.count() > 0);
    QCOMPARE(bar.copied.count(), 1);
    // The first argument is the reminder ID plus 999999. The data is the time as
    // hours:minutes:seconds without zero padding, a space, the subject and a trailing zero byte.
    QCOMPARE(bar.copied.at(0).at(0).toLongLong(), added.reminderID + 999999);
    QCOMPARE(bar.copied.at(0).at(1).toByteArray(), QByteArray("10:0:0 Board meeting") + QByteArray(1, 0));
    QVERIFY(!QFile::exists(marker));

    sandbox.setFakeNow(isoAt(9, 56, 1));
    ProgramProcess alert(sandbox, kAlert);
    QVERIFY(alert.start());
    QVERIFY(alert.waitForCaption(kWindow));
    QCOMPARE(rows.queuedCount(), 1);
    // The script is started without waiting for it, so the test polls until the marker file
    // appears.
    QTRY_VERIFY(QFile::exists(marker));
    // A silent close ends the program with exit code 0.
    QVERIFY(SendMessageToWindow(kWindow, WM_CloseFormSilently, 0, 0));
    QVERIFY(alert.waitForFinished());
    QCOMPARE(alert.exitCode(), 0);
}

void TestVelmoraAlert::closingMarksEveryEntryNotified()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    // Both reminders, at 08:00 and 08:01, are due at 08:30 and are queued by the one start.
    const AddedReminder first = rows.addSingle({.reminderTime = kToday.addSecs(8 * 3600)});
    const AddedReminder second =
        rows.addSingle({.subject = QStringLiteral("Lunch"), .reminderTime = kToday.addSecs(8 * 3600 + 60)});
    sandbox.setFakeNow(isoAt(8, 30, 0));

    ProgramProcess alert(sandbox, kAlert);
    QVERIFY(alert.start());
    QVERIFY(alert.waitForCaption(kWindow));
    QCOMPARE(rows.queuedCount(), 2);
    QVERIFY(SendMessageToWindow(kWindow, WM_CloseFormSilently, 0, 0));
    QVERIFY(alert.waitForFinished());
    // Closing empties the queue and sets HasNotified to 1 on both reminder rows.
    QCOMPARE(rows.queuedCount(), 0);
    QCOMPARE(rows.reminderValue(first.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(rows.reminderValue(second.reminderID, QStringLiteral("HasNotified")).toInt(), 1);

    // Dismissed today means not shown again today.
    QCOMPARE(runProgram(sandbox, kAlert, {}).exitCode, 0);
    QCOMPARE(rows.queuedCount(), 0);
}

void TestVelmoraAlert::agentCommandsDismissAndSnooze()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    // Same two due reminders. The fake bar and centre windows record what the alert program
    // reports about them.
    const AddedReminder first = rows.addSingle({.reminderTime = kToday.addSecs(8 * 3600)});
    const AddedReminder second =
        rows.addSingle({.subject = QStringLiteral("Lunch"), .reminderTime = kToday.addSecs(8 * 3600 + 60)});
    FakeWindow bar(QStringLiteral("Velmora TopBar"));
    FakeWindow center(QStringLiteral("Velmora Center"));
    sandbox.setFakeNow(isoAt(8, 30, 0));

    ProgramProcess alert(sandbox, kAlert);
    QVERIFY(alert.start());
    QVERIFY(alert.waitForCaption(kWindow));

    // Commands are exact: a lower-case one changes nothing.
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("dismiss"), 0));
    QCOMPARE(rows.queuedCount(), 2);

    // "Dismiss" removes one entry, the 08:00 reminder, which is marked notified. The centre gets
    // one WM_ReminderChanged, and the process stays up while one entry is left.
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Dismiss"), 0));
    QTRY_COMPARE(rows.queuedCount(), 1);
    QCOMPARE(rows.reminderValue(first.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QTRY_COMPARE(center.postedCount(WM_ReminderChanged), 1);
    QVERIFY(alert.running());

    // The last entry snoozed for its 5 minutes: the window goes, the bar
    // learns the new time, and the reminder is due again 5 minutes on.
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Snooze"), 0));
    QVERIFY(alert.waitForFinished());
    // Snoozing keeps the row unnotified, flags it as a today reminder and stores the new time.
    // With the clock at 08:30, 08:30 + 5 min = 08:35, and the upper bound allows up to one minute
    // beyond.
    QCOMPARE(rows.reminderValue(second.reminderID, QStringLiteral("HasNotified")).toInt(), 0);
    QCOMPARE(rows.reminderValue(second.reminderID, QStringLiteral("IsTodayReminder")).toInt(), 1);
    const DateTime snoozedTo =
        DateTime::fromDays(rows.reminderValue(second.reminderID, QStringLiteral("ReminderNewTime")).toDouble());
    QVERIFY(snoozedTo >= kToday.addSecs(8 * 3600 + 35 * 60));
    QVERIFY(snoozedTo < kToday.addSecs(8 * 3600 + 36 * 60));
    QTRY_COMPARE(center.postedCount(WM_ReminderChanged), 2);
    QTRY_VERIFY(!bar.copied.isEmpty());
    // The bar's latest report starts with the new unpadded time "8:35:" and carries the same ID
    // plus 999999.
    const QByteArray report = bar.copied.last().at(1).toByteArray();
    QVERIFY2(report.startsWith("8:35:"), report.constData());
    QCOMPARE(bar.copied.last().at(0).toLongLong(), second.reminderID + 999999);

    // At 08:41 the snoozed 08:35 time has passed, so a new start queues that entry again. "Dismiss
    // All" marks it notified and ends the program.
    sandbox.setFakeNow(isoAt(8, 41, 0));
    ProgramProcess again(sandbox, kAlert);
    QVERIFY(again.start());
    QVERIFY(again.waitForCaption(kWindow));
    QCOMPARE(rows.queuedCount(), 1);
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Dismiss All"), 0));
    QVERIFY(again.waitForFinished());
    QCOMPARE(rows.reminderValue(second.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
}

void TestVelmoraAlert::newSearchAppendsToTheOpenWindow()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    // One reminder at 08:00 is due at 08:30 and shows in the window.
    rows.addSingle({.reminderTime = kToday.addSecs(8 * 3600)});
    sandbox.setFakeNow(isoAt(8, 30, 0));

    ProgramProcess alert(sandbox, kAlert);
    QVERIFY(alert.start());
    QVERIFY(alert.waitForCaption(kWindow));
    QCOMPARE(rows.queuedCount(), 1);

    // Added while the window is open, as the main program would.
    rows.addSingle({.subject = QStringLiteral("Lunch"), .reminderTime = kToday.addSecs(8 * 3600 + 60)});
    // WM_ShowNextReminder makes the open window search again, and it queues the row added after it
    // started: the queue goes from 1 to 2.
    QVERIFY(SendMessageToWindow(kWindow, WM_ShowNextReminder, 0, 0));
    QTRY_COMPARE(rows.queuedCount(), 2);

    // And a second start while it runs changes nothing.
    QCOMPARE(runProgram(sandbox, kAlert, {}).exitCode, 0);
    QCOMPARE(rows.queuedCount(), 2);
    QVERIFY(SendMessageToWindow(kWindow, WM_CloseFormSilently, 0, 0));
    QVERIFY(alert.waitForFinished());
}

void TestVelmoraAlert::snoozeSurvivesAnEditReadBefore()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    const AddedReminder added = rows.addSingle({.reminderTime = kToday.addSecs(8 * 3600)});
    const QString newTime = QStringLiteral("ReminderNewTime");
    sandbox.setFakeNow(isoAt(8, 30, 0));

    // The main program has the reminder in hand (its list or editor read it)...
    ScriptedDialogs dialogs;
    // TDMVelmora opens the same database in this test process, and locate puts its reminder cursor
    // on the added row before the snooze changes that row.
    TDMVelmora center;
    QVERIFY(center.isDatabaseOpen());
    DataSet* reminders = center.qryReminders();
    QVERIFY(reminders->locate(QStringLiteral("ReminderID"), added.reminderID));

    // ...when the alert program snoozes it.
    ProgramProcess alert(sandbox, kAlert);
    QVERIFY(alert.start());
    QVERIFY(alert.waitForCaption(kWindow));
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Snooze"), 0));
    QVERIFY(alert.waitForFinished());
    const double snoozed = rows.reminderValue(added.reminderID, newTime).toDouble();
    QVERIFY(DateTime::fromDays(snoozed) >= kToday.addSecs(8 * 3600 + 35 * 60));

    // The main program's edit of the same value, from what it read before,
    // is refused and the snooze stands.
    reminders->edit();
    reminders->fieldByName(newTime).setDateTime(kToday.addSecs(12 * 3600));
    // PostEdition returns false when the row has changed under the old read. It shows one box with
    // the database's message and leaves the snoozed value in place.
    QVERIFY(!PostEdition(reminders));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY2(dialogs.shown().at(0).text.contains(QStringLiteral(
                 "Row cannot be located for updating. Some values may have been changed since it was last read.")),
             qPrintable(dialogs.shown().at(0).text));
    QCOMPARE(rows.reminderValue(added.reminderID, newTime).toDouble(), snoozed);

    // Read again, the same edit goes through.
    QCOMPARE(reminders->fieldByName(QStringLiteral("ReminderID")).asInteger(), added.reminderID);
    reminders->resync();
    QCOMPARE(reminders->fieldByName(newTime).asFloat(), snoozed);
    reminders->edit();
    reminders->fieldByName(newTime).setDateTime(kToday.addSecs(12 * 3600));
    QVERIFY(PostEdition(reminders));
    QCOMPARE(DateTime::fromDays(rows.reminderValue(added.reminderID, newTime).toDouble()), kToday.addSecs(12 * 3600));
}

// Killed while its window lists two entries (log-out, crash): the next start
// shows both again, and their ways do not run a second time.
void TestVelmoraAlert::entriesOfAKilledRunShowAgain()
{
    Sandbox sandbox;
    ReminderRows rows(databasePath(sandbox));
    const QString runs = sandbox.path() + QStringLiteral("/ways-ran");
    const QString script = programWay(sandbox, QStringLiteral("echo ran >> '%1'").arg(runs));
    // Each run of the script appends "ran\n", so the number of newlines is the number of runs; a
    // missing file counts as 0.
    const auto timesRun = [&] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    const AddedReminder first = rows.addSingle(
        {.reminderTime = kToday.addSecs(8 * 3600), .method = 1 | 32, .applicationPath = script});
    const AddedReminder second = rows.addSingle({.subject = QStringLiteral("Lunch"),
                                                 .reminderTime = kToday.addSecs(8 * 3600 + 60),
                                                 .method = 1 | 32,
                                                 .applicationPath = script});
    sandbox.setFakeNow(isoAt(8, 30, 0));

    {
        ProgramProcess alert(sandbox, kAlert);
        QVERIFY(alert.start());
        QVERIFY(alert.waitForCaption(kWindow));
        QCOMPARE(rows.queuedCount(), 2);
        // Waits until both program ways have run, then kills the process without letting it close,
        // so its two queued rows are left behind.
        QTRY_COMPARE(timesRun(), 2);
        alert.killHard();
    }
    QCOMPARE(rows.queuedCount(), 2);

    sandbox.setFakeNow(isoAt(8, 40, 0));
    // At 08:40 the new start must show the two leftover entries and must not run their ways again.
    ProgramProcess again(sandbox, kAlert);
    QVERIFY(again.start());
    QVERIFY2(again.waitForCaption(kWindow), "the entries left on screen must show again");
    QCOMPARE(rows.queuedCount(), 2);
    // Both are listed: the first dismissal leaves the window, the second ends it.
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Dismiss"), 0));
    QTRY_COMPARE(rows.queuedCount(), 1);
    QVERIFY(again.running());
    QVERIFY(SendStringMessageToWindow(kWindow, QStringLiteral("Dismiss"), 0));
    QVERIFY(again.waitForFinished());
    QCOMPARE(rows.reminderValue(first.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(rows.reminderValue(second.reminderID, QStringLiteral("HasNotified")).toInt(), 1);
    QTest::qWait(300); // a program started by a second run of the ways would have written by now
    QCOMPARE(timesRun(), 2);
}

QTEST_MAIN(TestVelmoraAlert)
#include "tst_velmora_alert.moc"
