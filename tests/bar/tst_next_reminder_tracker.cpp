// The bar's next-reminder state: reports, firing, countdown and hints.

#include "bar/next_reminder_tracker.h"
#include "foundation/locale_snapshot.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sandbox.h"

#include <QtTest>

#include <memory>

using namespace velmora;
using velmora::test::DebugCapture;
using velmora::test::FakeClock;
using velmora::test::Sandbox;

namespace {

// Checks NextReminderTracker, which holds the time, id and subject of the next reminder that other
// programs report, and decides on each check whether that time has passed. It also renders
// countdown, hint and tray texts from the held values. A report is a data number plus the text
// "h:m:s subject", and it replaces the held values only when its time is earlier. Whenever the
// tracker starts or fires, it rests at the last millisecond of the clock's day. Each test gets a
// fresh sandbox, a UK English locale, a fake clock at 08:00 of kDay and a debug-output capture,
// all built in init and torn down in cleanup.
const DateTime kDay = DateTime::fromParts(2024, 5, 10);

DateTime at(int hour, int minute, int second = 0, int msec = 0)
{
    // Adds a time of day to kDay, so at(9, 30) is 09:30 of that day and at(23, 59, 59, 999) is its
    // last millisecond.
    return kDay + DateTime::fromTime(QTime(hour, minute, second, msec));
}

// Data numbers from kReport up are reports, and the id is the excess: kReport + 7 carries id 7 and
// kReport itself carries id 0.
constexpr qint64 kReport = kNextReminderDataOffset;

} // namespace

class TestNextReminderTracker : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        // A fixed locale pins the weekday names and time formats that the texts are compared with.
        m_locale = std::make_unique<LocaleSnapshot::Override>(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_clock = std::make_unique<FakeClock>(at(8, 0));
        m_log = std::make_unique<DebugCapture>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        m_log.reset();
        m_clock.reset();
        m_locale.reset();
        m_sandbox.reset();
    }

    void startsAtRest()
    {
        NextReminderTracker tracker;
        // At rest the time is the last millisecond of today, with id 0 and no subject, and nothing
        // fires at 08:00.
        QCOMPARE(tracker.dtNextNotifyTime(), at(23, 59, 59, 999));
        QCOMPARE(tracker.iNextReminderID(), 0);
        QVERIFY(tracker.strNextReminderInfo().isEmpty());
        QVERIFY(tracker.notificationsOn());
        QVERIFY(tracker.isResting());
        QVERIFY(!tracker.checkFiring());
    }

    void reportMovesTheTimeOnlyEarlier_data()
    {
        QTest::addColumn<bool>("holding930");
        QTest::addColumn<qint64>("dataNumber");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<DateTime>("time");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("info");

        // With 09:30 held, only an earlier time replaces it; an equal or later time leaves all
        // three values as they were.
        QTest::addRow("later than held") << true << kReport + 7 << "10:0:0 Later" << false << at(9, 30) << 5 << "First";
        QTest::addRow("earlier than held") << true << kReport + 7 << "9:0:0 Earlier" << true << at(9, 0) << 7 << "Earlier";
        QTest::addRow("same as held") << true << kReport + 7 << "9:30:0 Same" << false << at(9, 30) << 5 << "First";
        // Unreadable or out-of-range text reads as 23:59:59. That is later than a held 09:30 and
        // is ignored, but it is earlier than the rest time 23:59:59.999, so at rest it is taken,
        // with the whole text as its subject.
        QTest::addRow("unreadable, held earlier") << true << kReport + 7 << "x:y:z Bad" << false << at(9, 30) << 5 << "First";
        QTest::addRow("unreadable at rest") << false << kReport + 7 << "25:61:0 Bad" << true << at(23, 59, 59) << 7 << "Bad";
        // Text without a blank has no subject and takes the current clock time, 08:00.
        QTest::addRow("no blank is now") << false << kReport + 8 << "9:5:0" << true << at(8, 0) << 8 << "";
        // Blanks between the time and the subject, and after the subject, are dropped.
        QTest::addRow("subject trimmed") << false << kReport + 9 << "9:5:3   Call Ann  " << true << at(9, 5, 3) << 9
                                         << "Call Ann";
        QTest::addRow("id zero") << false << kReport << "12:0:0 Lunch" << true << at(12, 0) << 0 << "Lunch";
        // A number below kReport is not a report: it changes nothing and returns false, at rest
        // too.
        QTest::addRow("number below reports") << true << kReport - 1 << "9:0:0 Other" << false << at(9, 30) << 5
                                              << "First";
        QTest::addRow("number below reports at rest") << false << qint64(2) << "9:0:0 Other" << false
                                                      << at(23, 59, 59, 999) << 0 << "";
    }
    void reportMovesTheTimeOnlyEarlier()
    {
        QFETCH(bool, holding930);
        QFETCH(qint64, dataNumber);
        QFETCH(QString, text);
        QFETCH(bool, changed);
        QFETCH(DateTime, time);
        QFETCH(int, id);
        QFETCH(QString, info);

        NextReminderTracker tracker;
        if (holding930)
            QVERIFY(tracker.receiveReport(kReport + 5, QStringLiteral("9:30:0 First")));
        // The return value tells whether the held values changed.
        QCOMPARE(tracker.receiveReport(dataNumber, text), changed);
        QCOMPARE(tracker.dtNextNotifyTime(), time);
        QCOMPARE(tracker.iNextReminderID(), id);
        QCOMPARE(tracker.strNextReminderInfo(), info);
    }

    void reportIsLogged()
    {
        NextReminderTracker tracker;
        tracker.receiveReport(kReport + 1, QStringLiteral("9:30:0 First"));
        // Each report read logs a received line and the resulting time; QTRY allows the capture to
        // arrive later.
        QTRY_VERIFY(m_log->contains(QStringLiteral("ShowTrackingStatus: Receive dtTemp: ")));
        QTRY_VERIFY(m_log->contains(QStringLiteral("ShowTrackingStatus: dtNextNotifyTime: ")));
        // A number below the reports is not one: nothing is read or logged.
        m_log->clear();
        tracker.receiveReport(12, QStringLiteral("9:0:0 Other"));
        // The number 12 adds no line. The 10:00 report is read and logged even though it does not
        // replace 09:30, which gives exactly two messages.
        tracker.receiveReport(kReport + 2, QStringLiteral("10:0:0 Later"));
        QTRY_COMPARE(m_log->messages().size(), 2);
    }

    void copyDataEndsAtItsZero()
    {
        NextReminderTracker tracker;
        // The fifteen bytes end in a zero that closes the text, and id 3 comes from kReport + 3.
        QVERIFY(tracker.receiveCopyData(kReport + 3, QByteArray("9:5:0 Call Ann\0", 15)));
        QCOMPARE(tracker.dtNextNotifyTime(), at(9, 5));
        QCOMPARE(tracker.strNextReminderInfo(), QStringLiteral("Call Ann"));
        QCOMPARE(tracker.iNextReminderID(), 3);
    }

    void firesWhenTheTimePasses()
    {
        NextReminderTracker tracker;
        tracker.receiveReport(kReport + 4, QStringLiteral("9:30:0 Meeting"));
        m_clock->set(at(9, 30));
        // At exactly 09:30 nothing fires and one millisecond later it does, so the held time must
        // be strictly passed.
        QVERIFY(!tracker.checkFiring());
        m_clock->set(at(9, 30, 0, 1));
        QVERIFY(tracker.checkFiring());
        QCOMPARE(tracker.dtNextNotifyTime(), at(23, 59, 59, 999));
        QVERIFY(tracker.isResting());
        // After firing the tracker rests, so a second check at the same moment does not fire
        // again.
        QVERIFY(!tracker.checkFiring());
        QTRY_VERIFY(m_log->contains(QStringLiteral("TimerTopBarTimer: iNextReminderID, dtNextNotifyTime: 4, ")));
    }

    void firesOnceAtMidnight()
    {
        m_clock->set(at(23, 59, 59));
        NextReminderTracker tracker;
        QVERIFY(!tracker.checkFiring());
        // 300 ms into the next day the rest time 23:59:59.999 has passed, so the tracker no longer
        // counts as resting. It fires once and moves the rest time to the next day's last
        // millisecond, kDay plus two days minus 1 ms.
        m_clock->set(kDay.addDays(1).addMsecs(300));
        QVERIFY(!tracker.isResting());
        QVERIFY(tracker.checkFiring());
        QCOMPARE(tracker.dtNextNotifyTime(), kDay.addDays(2).addMsecs(-1));
        QVERIFY(!tracker.checkFiring());
    }

    void heldTimeOfAnotherDayFires()
    {
        // The clock went back a day: the held time lies on another day.
        NextReminderTracker tracker;
        tracker.receiveReport(kReport + 1, QStringLiteral("9:30:0 Meeting"));
        // At 08:00 of the day before, 09:30 of kDay still lies ahead, yet it fires because it is
        // on another day. The rest time becomes the end of the clock's day, kDay minus 1 ms.
        m_clock->set(at(8, 0).addDays(-1));
        QVERIFY(tracker.checkFiring());
        QCOMPARE(tracker.dtNextNotifyTime(), kDay.addMsecs(-1));
    }

    void noNotificationHoldsFiring()
    {
        NextReminderTracker tracker;
        tracker.receiveReport(kReport + 6, QStringLiteral("9:30:0 Meeting"));
        tracker.setNotificationsOn(false);
        // Turning notification off logs the held id and time.
        QTRY_VERIFY(m_log->contains(QStringLiteral("ActionPreventNotificationExecute: iNextReminderID, dtNextNotifyTime: 6, ")));
        m_clock->set(at(9, 45));
        QVERIFY(!tracker.checkFiring());
        QVERIFY(!tracker.checkFiring());
        // 09:45 is past 09:30, but with notification off both checks return false and the time
        // stays.
        QCOMPARE(tracker.dtNextNotifyTime(), at(9, 30));
        // The display still counts: the time is kept, not rested.
        QVERIFY(!tracker.isResting());

        tracker.setNotificationsOn(true);
        // Once notification is back on, the passed time fires at the next check.
        QVERIFY(tracker.checkFiring());
        QVERIFY(tracker.isResting());
    }

    void countdown_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("text");

        // From 09:00, whole minutes left are counted with the seconds dropped: 10:30 still shows
        // 10 and 59 seconds shows 0. At 11 minutes, or at rest, there is no countdown.
        QTest::addRow("ten minutes") << "9:10:0 A" << "10: A New Schedule Coming!";
        QTest::addRow("ten and a half") << "9:10:30 A" << "10: A New Schedule Coming!";
        QTest::addRow("eleven minutes") << "9:11:0 A" << "";
        QTest::addRow("under a minute") << "9:0:59 A" << "0: A New Schedule Coming!";
        QTest::addRow("at rest") << "" << "";
    }
    void countdown()
    {
        QFETCH(QString, report);
        QFETCH(QString, text);
        m_clock->set(at(9, 0));
        NextReminderTracker tracker;
        if (!report.isEmpty())
            QVERIFY(tracker.receiveReport(kReport + 1, report));
        QCOMPARE(tracker.countdownText(), text);
        // countdownMinutes has a value exactly when a countdown text is shown.
        QCOMPARE(tracker.countdownMinutes().has_value(), !text.isEmpty());
    }

    void hintsAndInformation()
    {
        m_clock->set(at(9, 0));
        NextReminderTracker tracker;
        // At rest the hint is a fixed first line ended by a carriage return, and it closes with
        // the weekday, Friday for kDay.
        QVERIFY(tracker.hintText().startsWith(QStringLiteral("Velmora, my work partner.\r")));
        QVERIFY(tracker.hintText().endsWith(QStringLiteral(", Friday")));

        tracker.receiveReport(kReport + 1, QStringLiteral("11:5:3 Dentist"));
        // From 09:00 to 11:05:03 is 2 h 5 min 3 s. The due time is zero-padded but the due-in
        // parts are not, and the information text uses CR LF where the hint uses CR alone.
        QCOMPARE(tracker.hintText(), QStringLiteral("Due Time: 11:05:03\rDue in 2:5:3\rDentist"));
        QCOMPARE(tracker.reminderInformationText(),
                 QStringLiteral("Next Reminder: Dentist\r\nDue Time:      11:05:03\r\nDue In:     2:5:3"));
    }

    void dueInText_data()
    {
        QTest::addColumn<DateTime>("to");
        QTest::addColumn<QString>("text");
        QTest::addRow("seconds") << at(9, 0, 7) << "0:0:7";
        // From 09:00 to 21:59:59.999 is 12:59:59, so milliseconds are dropped, not rounded.
        QTest::addRow("hours") << at(21, 59, 59, 999) << "12:59:59";
        // A time already passed gives the distance without a sign: 08:58:30 is 0:1:30 before
        // 09:00.
        QTest::addRow("passed") << at(8, 58, 30) << "0:1:30";
    }
    void dueInText()
    {
        QFETCH(DateTime, to);
        QFETCH(QString, text);
        QCOMPARE(NextReminderTracker::dueInText(at(9, 0), to), text);
    }

    void trayTip_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("tipLength");
        QTest::addColumn<bool>("cut");
        // Up to 64 characters pass unchanged; a longer hint becomes its first 61 characters plus
        // "...", which is again 64.
        QTest::addRow("short") << 10 << 10 << false;
        QTest::addRow("64 kept") << 64 << 64 << false;
        QTest::addRow("65 cut") << 65 << 64 << true;
        QTest::addRow("long cut") << 200 << 64 << true;
    }
    void trayTip()
    {
        QFETCH(int, length);
        QFETCH(int, tipLength);
        QFETCH(bool, cut);
        QString hint;
        // The letters cycle from a to z, so the position of any cut shows in the comparison.
        for (int i = 0; i < length; ++i)
            hint += QChar(u'a' + i % 26);
        const QString tip = NextReminderTracker::trayTip(hint);
        QCOMPARE(tip.size(), tipLength);
        QCOMPARE(tip, cut ? hint.left(61) + QStringLiteral("...") : hint);
    }

private:
    // Held by pointer so that each test gets fresh objects from init, destroyed in cleanup in a
    // set order.
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<LocaleSnapshot::Override> m_locale;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<DebugCapture> m_log;
};

QTEST_MAIN(TestNextReminderTracker)
#include "tst_next_reminder_tracker.moc"
