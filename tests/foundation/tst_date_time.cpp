// Dates and times as the database keeps them (days since 30 December 1899),
// and the one clock every program reads.
#include "foundation/clock.h"
#include "tests/support/fake_clock.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QtTest>

using namespace velmora;

namespace {
// Built before main() runs, as static test data and tables are.
const DateTime kBuiltBeforeMain = DateTime::fromParts(2026, 3, 29, 9, 30);
} // namespace

// Each slot is one Qt Test case, and a slot ending in _data fills the table that its namesake
// reads row by row through QFETCH.
class TestDateTime : public QObject {
    Q_OBJECT
private slots:
    void daysSinceTheEpoch_data();
    void daysSinceTheEpoch();
    void storedRealsComeBackEqual();
    void datePartAndWeekday();
    void isoTexts_data();
    void isoTexts();
    void fakeNowStartsEveryProgramsClock();
    void installedClockWinsUntilRemoved();
    void fileClockFollowsItsFile();
};

// Each row pairs a day count with the text it must print as. The fraction is a share of a day, so
// 1.5 is one whole day after the epoch plus twelve hours.
void TestDateTime::daysSinceTheEpoch_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("iso");
    QTest::addRow("epoch") << 0.0 << "1899-12-30T00:00:00.000";
    QTest::addRow("day one at noon") << 1.5 << "1899-12-31T12:00:00.000";
    // 10.0 / 24 is ten hours as a share of a day, added to 46002 whole days.
    QTest::addRow("December 2025 at 10:00") << 46002.0 + 10.0 / 24 << "2025-12-11T10:00:00.000";
    // 1439 / 1440 is 1439 of the 1440 minutes in a day, which gives 23:59.
    QTest::addRow("one minute before midnight") << 46002.0 + 1439.0 / 1440 << "2025-12-11T23:59:00.000";
    // Negative counts run back from the epoch, so -1.0 is one whole day earlier.
    QTest::addRow("before the epoch") << -1.0 << "1899-12-29T00:00:00.000";
}

void TestDateTime::daysSinceTheEpoch()
{
    QFETCH(double, days);
    QFETCH(QString, iso);
    // There are three checks per row: days to text, text back to the same millisecond count, and
    // the value back to the day count it came from.
    const DateTime value = DateTime::fromDays(days);
    QCOMPARE(value.toIsoText(), iso);
    QCOMPARE(DateTime::fromIsoText(iso)->msecs(), value.msecs());
    QCOMPARE(value.toDays(), days);
}

void TestDateTime::storedRealsComeBackEqual()
{
    // Every minute of a day, and odd milliseconds, survive the REAL round trip.
    const DateTime day = DateTime::fromParts(2026, 3, 29);
    // The loop covers all 1440 minutes of the day. Every seventh minute adds 999 ms and the others
    // add 1 ms, so both ends of a second are tried.
    for (int minute = 0; minute < 1440; ++minute) {
        const DateTime value = day.addMinutes(minute).addMsecs(minute % 7 == 0 ? 999 : 1);
        QCOMPARE(DateTime::fromDays(value.toDays()), value);
    }
    // A REAL a little off (as arithmetic in SQL leaves it) rounds to the millisecond.
    QCOMPARE(DateTime::fromDays(46110.5 + 1e-10), DateTime::fromParts(2026, 3, 29, 12));
}

void TestDateTime::datePartAndWeekday()
{
    const DateTime value = DateTime::fromParts(2026, 12, 13, 18, 30); // a Sunday
    QCOMPARE(value.datePart(), DateTime::fromParts(2026, 12, 13));
    // timePart keeps only the time of day, which reads back as that time on the epoch date.
    QCOMPARE(value.timePart(), DateTime::fromParts(1899, 12, 30, 18, 30));
    // Weekdays count from Sunday as 1, so six days later, a Saturday, is 7.
    QCOMPARE(value.dayOfWeek(), 1);
    QCOMPARE(value.addDays(6).dayOfWeek(), 7);
    // Adding a month to 31 January gives the last day of February instead of running into March.
    QCOMPARE(DateTime::fromParts(2026, 1, 31).addMonths(1), DateTime::fromParts(2026, 2, 28));
    // 0.25 days is 06:00 on the epoch date, and such a value reports no date part. A value from
    // datePart likewise reports no time part.
    QVERIFY(!DateTime::fromDays(0.25).hasDatePart());
    QVERIFY(!value.datePart().hasTimePart());
    // The namespace-scope constant was built during static initialization, and this checks it
    // still holds the parts it was given.
    QCOMPARE(kBuiltBeforeMain.toIsoText(), QStringLiteral("2026-03-29T09:30:00.000"));
}

void TestDateTime::isoTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // fromIsoText accepts either a T or a blank between date and time, lets the seconds be left
    // off, and takes a date on its own.
    QTest::addRow("date and time") << "2026-03-29T09:55:59" << true;
    QTest::addRow("date only") << "2026-03-29" << true;
    QTest::addRow("blank separator, minutes") << "2026-03-29 09:55" << true;
    // An impossible day or hour, plain words or an empty text must give an empty optional.
    QTest::addRow("no such day") << "2026-02-30T10:00:00" << false;
    QTest::addRow("no such hour") << "2026-03-29T24:00:00" << false;
    QTest::addRow("words") << "tomorrow" << false;
    QTest::addRow("empty") << "" << false;
}

void TestDateTime::isoTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(DateTime::fromIsoText(text).has_value(), valid);
}

void TestDateTime::fakeNowStartsEveryProgramsClock()
{
    // The fake start time set on the sandbox reaches programs run in it, and the helper's
    // print-now writes its current time to standard output.
    test::Sandbox sandbox;
    sandbox.setFakeNow(QStringLiteral("2026-03-29T09:55:59"));
    auto result = test::runProgram(sandbox, QStringLiteral("velmora_test_helper"), {QStringLiteral("print-now")});
    QCOMPARE(result.exitCode, 0);
    // Only the first 19 characters, up to the seconds, are parsed, so anything printed after them
    // does not matter.
    const auto printed = DateTime::fromIsoText(result.out.trimmed().left(19));
    QVERIFY2(printed, qPrintable(result.out));
    const DateTime start = *DateTime::fromIsoText(QStringLiteral("2026-03-29T09:55:59"));
    // The fake time is a starting point, not a frozen value. The child's clock keeps running, so
    // any time up to 30 seconds later is accepted.
    QVERIFY(*printed >= start && *printed < start.addSecs(30)); // it runs on from there

    // A fake time in a form fromIsoText rejects does not stop the program. It still exits 0, names
    // the variable on standard error, and does not print the date that was given.
    sandbox.setFakeNow(QStringLiteral("29/03/2026"));
    result = test::runProgram(sandbox, QStringLiteral("velmora_test_helper"), {QStringLiteral("print-now")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.contains(QStringLiteral("VELMORA_FAKE_NOW")));
    QVERIFY(!result.out.startsWith(QStringLiteral("2026-03-29")));
}

void TestDateTime::installedClockWinsUntilRemoved()
{
    {
        // The FakeClock is what now() and today() read while it is in scope.
        test::FakeClock clock(DateTime::fromParts(2026, 3, 29, 9, 55, 59));
        QCOMPARE(now(), DateTime::fromParts(2026, 3, 29, 9, 55, 59));
        // Advancing 2000 ms moves 09:55:59 to 09:56:01.
        clock.advanceMsecs(2000);
        QCOMPARE(now(), DateTime::fromParts(2026, 3, 29, 9, 56, 1));
        // today() is the fake now() with its time dropped.
        QCOMPARE(today(), DateTime::fromParts(2026, 3, 29));
    }
    // Once the FakeClock is destroyed, now() no longer returns its time.
    QVERIFY(now() != DateTime::fromParts(2026, 3, 29, 9, 56, 1));
}

void TestDateTime::fileClockFollowsItsFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clock"));
    // FileClock takes its time from the file at this path. The new temporary folder does not hold
    // that file yet.
    const FileClock clock(path);
    // No file yet: the real time.
    QVERIFY(clock.now() > DateTime::fromParts(2026, 1, 1));

    const DateTime start = DateTime::fromParts(2031, 7, 1, 23, 59, 58);
    // write() stores a start time, and now() then runs on from it. The five-second window allows
    // for the test's own running time.
    QVERIFY(FileClock::write(path, start));
    const DateTime read = clock.now();
    QVERIFY(read >= start && read < start.addSecs(5));

    // Moved by another writer: every reader follows, and runs on from there.
    const FileClock other(path);
    const DateTime later = DateTime::fromParts(2031, 7, 2, 8, 0, 0);
    // A later write from any writer is seen both by the reader made before it and by the one made
    // after it.
    QVERIFY(FileClock::write(path, later));
    QVERIFY(clock.now() >= later && clock.now() < later.addSecs(5));
    QVERIFY(other.now() >= later && other.now() < later.addSecs(5));

    // Once the file holds text that is not a stored time, now() no longer follows it, which a year
    // other than the written one shows.
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("tomorrow");
    damaged.close();
    QVERIFY(clock.now().year() != 2031);
}

QTEST_MAIN(TestDateTime)
#include "tst_date_time.moc"
