// The calendar's time zones: the stored table whose indexes the settings
// keep, the reading of a moment of one zone in another across daylight-saving
// changes, and the day view's second ruler built on it.

#include "components/scheduler/compact_time_text.h"
#include "components/scheduler/day_view.h"
#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_time_zones.h"
#include "foundation/clock.h"
#include "tests/support/screenshots.h"

#include <QScrollBar>
#include <QSet>
#include <QtTest>

using namespace velmora;

namespace {

// Checks the scheduler's time-zone table, the reading of a wall-clock minute of one zone in
// another, and the day view's second time ruler. SchedulerTimeZoneList supplies the table, and
// SchedulerTimeZoneAt and SchedulerTimeZoneIndexOf map between its positions, zones and display
// names. A position outside the table gives an invalid zone, which SchedulerZoneOrSystem turns
// into the system zone. SchedulerZoneTime takes a date and a minute of the day in one zone and
// returns that instant in another; a DayView built by SchedulerControl shows the result on its
// Additional ruler beside the Current one.
const QTimeZone kBerlin("Europe/Berlin");
const QTimeZone kNewYork("America/New_York");

// Every case falls in 2027. The QDateTime carries no zone of its own, so most cases read only its
// date() and time(); the offset probes use it as an instant.
QDateTime wall(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestSchedulerTimeZones : public QObject {
    Q_OBJECT

private slots:
    void tableEntriesAreUsableAndUnique();
    void storedIndexesStayPut_data();
    void storedIndexesStayPut();
    void indexesOutsideTheTableMeanTheSystemZone();
    void timeInOtherZone_data();
    void timeInOtherZone();
    void secondRulerFollowsTheDayShown_data();
    void secondRulerFollowsTheDayShown();
};

// Each display name and Windows id must appear only once, whether the entry is available or not.
// An available entry must also name a valid QTimeZone and map back to its own position through
// both lookups.
void TestSchedulerTimeZones::tableEntriesAreUsableAndUnique()
{
    const QList<SchedulerTimeZone>& zones = SchedulerTimeZoneList();
    QSet<QString> names;
    QSet<QByteArray> ids;
    int available = 0;
    for (int i = 0; i < zones.size(); ++i) {
        const SchedulerTimeZone& zone = zones.at(i);
        QVERIFY2(!names.contains(zone.displayName), qPrintable(zone.displayName));
        QVERIFY2(!ids.contains(zone.windowsId), zone.windowsId.constData());
        names.insert(zone.displayName);
        ids.insert(zone.windowsId);
        // An unavailable entry still counts toward uniqueness but skips the zone checks, since the
        // local zone database cannot resolve it.
        if (!zone.available)
            continue;
        ++available;
        QVERIFY2(QTimeZone(zone.ianaId).isValid(), zone.ianaId.constData());
        QCOMPARE(SchedulerTimeZoneAt(i).id(), zone.ianaId);
        QCOMPARE(SchedulerTimeZoneIndexOf(zone.displayName), i);
    }
    // A zone database that lacks a handful of the newer zones is fine; one
    // that maps almost none means the ids no longer reach it.
    QVERIFY2(available >= zones.size() - 10, qPrintable(QString::number(available)));
}

// The settings store positions in this table, so these rows pin the first and last entries and
// some common zones to fixed positions. Inserting or reordering entries would make a stored index
// select a different zone.
void TestSchedulerTimeZones::storedIndexesStayPut_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("windowsId");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QByteArray>("ianaId");

    QTest::addRow("first") << 0 << QByteArray("Dateline Standard Time")
                           << "(UTC-12:00) International Date Line West" << QByteArray("Etc/GMT+12");
    QTest::addRow("New York") << 21 << QByteArray("Eastern Standard Time")
                              << "(UTC-05:00) Eastern Time (US & Canada)" << QByteArray("America/New_York");
    QTest::addRow("London") << 46 << QByteArray("GMT Standard Time")
                            << "(UTC+00:00) Dublin, Edinburgh, Lisbon, London" << QByteArray("Europe/London");
    QTest::addRow("Berlin") << 50 << QByteArray("W. Europe Standard Time")
                            << "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"
                            << QByteArray("Europe/Berlin");
    QTest::addRow("Kolkata") << 91 << QByteArray("India Standard Time")
                             << "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi" << QByteArray("Asia/Calcutta");
    QTest::addRow("last") << 139 << QByteArray("Line Islands Standard Time") << "(UTC+14:00) Kiritimati Island"
                          << QByteArray("Pacific/Kiritimati");
}

void TestSchedulerTimeZones::storedIndexesStayPut()
{
    QFETCH(int, index);
    QFETCH(QByteArray, windowsId);
    QFETCH(QString, displayName);
    QFETCH(QByteArray, ianaId);
    const QList<SchedulerTimeZone>& zones = SchedulerTimeZoneList();
    // The bound check comes first, so at() is never reached with an index past the end of the
    // table.
    QVERIFY(index < zones.size());
    QCOMPARE(zones.at(index).windowsId, windowsId);
    QCOMPARE(zones.at(index).displayName, displayName);
    QVERIFY(zones.at(index).available);
    // Compared as zones: the database may name a zone by one of its aliases.
    QCOMPARE(SchedulerTimeZoneAt(index).offsetFromUtc(wall(7, 1, 12)), QTimeZone(ianaId).offsetFromUtc(wall(7, 1, 12)));
    // The July probe compares summer offsets and this January probe compares winter ones. A zone
    // without daylight saving passes both with a single offset.
    QCOMPARE(SchedulerTimeZoneAt(index).offsetFromUtc(wall(1, 1, 12)), QTimeZone(ianaId).offsetFromUtc(wall(1, 1, 12)));
}

// Both -1 and size() sit just outside the table and give an invalid zone. A name that is not in
// the table gives -1 rather than a position.
void TestSchedulerTimeZones::indexesOutsideTheTableMeanTheSystemZone()
{
    QVERIFY(!SchedulerTimeZoneAt(-1).isValid());
    QVERIFY(!SchedulerTimeZoneAt(int(SchedulerTimeZoneList().size())).isValid());
    QCOMPARE(SchedulerZoneOrSystem(QTimeZone()), QTimeZone::systemTimeZone());
    QCOMPARE(SchedulerTimeZoneIndexOf(QStringLiteral("System")), -1);
}

void TestSchedulerTimeZones::timeInOtherZone_data()
{
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QTimeZone>("from");
    QTest::addColumn<QTimeZone>("to");
    QTest::addColumn<QDateTime>("expected");

    // Before the US change on 14 March, Berlin is UTC+1 and New York UTC-5, so 12:00 in Berlin is
    // 11:00 UTC and 06:00 in New York.
    QTest::addRow("winter: 6 h") << wall(3, 10, 12) << kBerlin << kNewYork << wall(3, 10, 6);
    // On 20 March New York is already on UTC-4 while Berlin is still on UTC+1, so 12:00 becomes
    // 11:00 UTC and then 07:00.
    QTest::addRow("US summer, EU winter: 5 h") << wall(3, 20, 12) << kBerlin << kNewYork << wall(3, 20, 7);
    QTest::addRow("the other way round") << wall(3, 20, 7) << kNewYork << kBerlin << wall(3, 20, 12);
    // Both zones are on summer time here, UTC+2 and UTC-4, so the gap is six hours again.
    QTest::addRow("both summer: 6 h") << wall(3, 30, 12) << kBerlin << kNewYork << wall(3, 30, 6);
    // New York moves on at 02:00 its time, 08:00 in Berlin.
    QTest::addRow("US change, before") << wall(3, 14, 7, 30) << kBerlin << kNewYork << wall(3, 14, 1, 30);
    QTest::addRow("US change, after") << wall(3, 14, 8, 30) << kBerlin << kNewYork << wall(3, 14, 3, 30);
    // Berlin skips 02:00-03:00; a skipped time reads as the time after the gap.
    QTest::addRow("EU change, before") << wall(3, 28, 1, 30) << kBerlin << kNewYork << wall(3, 27, 20, 30);
    QTest::addRow("EU change, skipped") << wall(3, 28, 2, 30) << kBerlin << kNewYork << wall(3, 27, 21, 30);
    QTest::addRow("EU change, after") << wall(3, 28, 3, 30) << kBerlin << kNewYork << wall(3, 27, 21, 30);
    QTest::addRow("EU change, noon") << wall(3, 28, 12) << kBerlin << kNewYork << wall(3, 28, 6);
    // Berlin shows 02:00-03:00 twice in autumn; the ruler takes the first.
    QTest::addRow("autumn, repeated hour") << wall(10, 31, 2, 30) << kBerlin << kNewYork << wall(10, 30, 20, 30);
    QTest::addRow("autumn, after") << wall(10, 31, 3, 30) << kBerlin << kNewYork << wall(10, 30, 22, 30);
    // Kolkata is UTC+5:30 without daylight saving, so 11:00 UTC becomes 16:30 and half-hour
    // offsets survive the minute arithmetic.
    QTest::addRow("half-hour zone") << wall(3, 20, 12) << kBerlin << QTimeZone("Asia/Kolkata") << wall(3, 20, 16, 30);
}

void TestSchedulerTimeZones::timeInOtherZone()
{
    QFETCH(QDateTime, shown);
    QFETCH(QTimeZone, from);
    QFETCH(QTimeZone, to);
    QFETCH(QDateTime, expected);
    // The shown time becomes a minute of the day, for example 07:30 gives 450. The result must
    // carry the target zone as well as the expected date and time.
    const QDateTime result = SchedulerZoneTime(shown.date(), shown.time().msecsSinceStartOfDay() / 60000, from, to);
    QCOMPARE(result.date(), expected.date());
    QCOMPARE(result.time(), expected.time());
    QCOMPARE(result.timeZone(), to);
}

// Each row names a Berlin ruler time and the New York time expected beside it on that day. The two
// 14 March rows straddle the US change: 07:30 gives 01:30 and 09:00 gives 04:00.
void TestSchedulerTimeZones::secondRulerFollowsTheDayShown_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("berlin");
    QTest::addColumn<QTime>("newYork");

    QTest::addRow("6 h apart") << QDate(2027, 3, 10) << QTime(12, 0) << QTime(6, 0);
    QTest::addRow("5 h apart") << QDate(2027, 3, 20) << QTime(12, 0) << QTime(7, 0);
    QTest::addRow("US change, before") << QDate(2027, 3, 14) << QTime(7, 30) << QTime(1, 30);
    QTest::addRow("US change, after") << QDate(2027, 3, 14) << QTime(9, 0) << QTime(4, 0);
}

void TestSchedulerTimeZones::secondRulerFollowsTheDayShown()
{
    QFETCH(QDate, day);
    QFETCH(QTime, berlin);
    QFETCH(QTime, newYork);
    // The manual clock is installed before the control is built, so the control's notion of now is
    // fixed. The inner block destroys the control before the clock is uninstalled.
    ManualClock clock(DateTime::fromParts(2027, 3, 20, 10, 15));
    Clock::install(&clock);
    {
        SchedulerControl control;
        control.setTimeScale(30);
        // The checks below expect the first label and zone to feed the Current ruler and the
        // second pair to feed the Additional one.
        control.setTimeZones({QStringLiteral("Berlin"), kBerlin, QStringLiteral("New York"), kNewYork, true});
        control.resize(900, 700);
        control.show();
        control.setView(SchedulerViewKind::Day);
        control.goToDate(day);
        auto* view = qobject_cast<DayView*>(control.activeView());
        QVERIFY(view);
        // Laying out explicitly makes the rulers reflect the day just chosen, without waiting for
        // a paint.
        view->layoutItems();
        // The minute of the day comes from the Berlin time; for example 09:00 gives 540, and both
        // rulers are read at that minute.
        const int minute = berlin.msecsSinceStartOfDay() / 60000;
        QCOMPARE(view->rulerText(SchedulerRuler::Current, minute), CompactTimeText(berlin));
        QCOMPARE(view->rulerText(SchedulerRuler::Additional, minute), CompactTimeText(newYork));
        // Only the 20 March row also saves a screenshot. It adds a noon call and scrolls down
        // fourteen slot heights, so the call sits in view.
        if (day == QDate(2027, 3, 20)) {
            SchedulerEvent call;
            call.start = DateTime::fromParts(2027, 3, 20, 12, 0);
            call.finish = DateTime::fromParts(2027, 3, 20, 13, 0);
            call.caption = QStringLiteral("Call with the New York office");
            control.store().add(call);
            view->verticalScrollBar()->setValue(view->slotHeight() * 14);
            test::SaveScreenshot(control, QStringLiteral("scheduler_two_rulers"));
        }
    }
    Clock::install(nullptr);
}

QTEST_MAIN(TestSchedulerTimeZones)
#include "tst_scheduler_time_zones.moc"
