// The scheduler's event store: series expanded over a period with their
// changed and deleted occurrences, plain events at the period's edges, the
// order and resource filter of the answer, its signals, and the side-by-side
// columns of a day's overlapping events.
#include "components/scheduler/overlap_layout.h"
#include "components/scheduler/scheduler_event_store.h"
#include "datastore/recurrence_engine.h"

#include <QPoint>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace velmora;

// Registers DateTime with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(velmora::DateTime)

namespace velmora {
// How QtTest shows a moment that differs.
char* toString(const DateTime& value)
{
    // QtTest finds this overload by argument-dependent lookup in namespace velmora and frees the
    // returned buffer with delete[], hence qstrdup of the ISO text.
    return qstrdup(qPrintable(value.toIsoText()));
}
} // namespace velmora

namespace {

// Passed to ExpandSeries as the first day of the week.
constexpr int kSunday = 1;
constexpr qint64 kSeriesId = 10;
constexpr qint64 kChangedId = 11;
constexpr qint64 kDeletedId = 12;

DateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(year, month, day, hour, minute);
}

DateTime timeOfDay(int hour, int minute = 0)
{
    return DateTime::fromTime(QTime(hour, minute));
}

// From Monday 2 March 2026 at 9:00 for an hour, without end: every day, or
// every Monday, Wednesday and Friday.
RecurrencePattern seriesPattern(bool daily)
{
    RecurrencePattern pattern;
    // Type 0 with an empty mask gives the daily series, type 1 with the mask the
    // Monday/Wednesday/Friday one. The 9:00 start plus 60 minutes gives the 10:00 end.
    pattern.recurrenceType = daily ? 0 : 1;
    pattern.interval = 1;
    pattern.dayOfWeekMask = daily ? 0 : (2 | 8 | 32);
    pattern.patternStartDate = at(2026, 3, 2);
    pattern.startTime = timeOfDay(9);
    pattern.endTime = timeOfDay(10);
    pattern.duration = 60;
    return pattern;
}

SchedulerEvent patternEvent(qint64 id, const RecurrencePattern& pattern, bool allDay = false)
{
    // MakePatternEvent supplies start, finish and recurrence info, and the other fields are set
    // here. Every computed occurrence is therefore expected to carry the caption Stand-up and
    // resource 1.
    const RecurringEvent recurring = MakePatternEvent(pattern, allDay);
    SchedulerEvent event;
    event.id = id;
    event.type = etPattern;
    event.allDay = allDay;
    event.start = recurring.start;
    event.finish = recurring.finish;
    event.recurrenceInfo = recurring.recurrenceInfo;
    event.caption = QStringLiteral("Stand-up");
    event.resourceId = 1;
    return event;
}

SchedulerEvent plainEvent(qint64 id, DateTime start, DateTime finish, qint64 resourceId = 1)
{
    SchedulerEvent event;
    event.id = id;
    event.start = start;
    event.finish = finish;
    // The caption carries the id, e.g. "Visit 7", so a failure shows which event it concerns.
    event.caption = QStringLiteral("Visit %1").arg(id);
    event.resourceId = resourceId;
    return event;
}

QList<DateTime> startsOf(const std::vector<SchedulerEvent>& events)
{
    QList<DateTime> starts;
    for (const SchedulerEvent& event : events)
        starts << event.start;
    return starts;
}

// A series whose third occurrence was moved to changedStart and whose fifth
// was deleted.
struct SeriesFixture {
    SchedulerEventStore store;
    RecurrencePattern pattern;
    std::vector<Occurrence> firstFive;
    DateTime changedStart;

    SeriesFixture(bool daily, DateTime movedTo) : pattern(seriesPattern(daily)), changedStart(movedTo)
    {
        // Expands the series' first two weeks and keeps five occurrences: 2–6 March for the daily
        // series, and 2, 4, 6, 9 and 11 March for Mon/Wed/Fri. Both spans hold at least five,
        // which resize needs.
        firstFive = ExpandSeries(pattern, false, pattern.patternStartDate, pattern.patternStartDate.addDays(14), kSunday);
        firstFive.resize(5);
        store.add(patternEvent(kSeriesId, pattern));

        std::optional<SchedulerEvent> changed = store.makeOccurrence(kSeriesId, firstFive[2].start, etCustom);
        QVERIFY(changed);
        QCOMPARE(changed->recurrenceIndex, 3);
        changed->id = kChangedId;
        changed->start = movedTo;
        changed->finish = movedTo.addMinutes(60);
        store.add(*changed);

        std::optional<SchedulerEvent> deleted = store.makeOccurrence(kSeriesId, firstFive[4].start, etException);
        QVERIFY(deleted);
        deleted->id = kDeletedId;
        store.add(*deleted);
    }

    // What the engine's own expansion gives for the period, the stand-ins applied.
    QList<DateTime> expectedStarts(DateTime from, DateTime to) const
    {
        QList<DateTime> starts;
        for (const Occurrence& occurrence : ExpandSeries(pattern, false, from.datePart(), to.addMsecs(-1).datePart(), kSunday))
            if (occurrence.index != 3 && occurrence.index != 5 && occurrence.start < to && occurrence.finish > from)
                starts << occurrence.start;
        // The changed occurrence counts only if its new start falls inside the period, wherever
        // the computed one was.
        if (changedStart >= from && changedStart < to)
            starts << changedStart;
        std::sort(starts.begin(), starts.end());
        return starts;
    }
};

} // namespace

class TestSchedulerStore : public QObject {
    Q_OBJECT
private slots:
    void seriesWithChangedAndDeletedOccurrences_data();
    void seriesWithChangedAndDeletedOccurrences();
    void occurrencesReachingIntoThePeriodAndSeriesEnd();
    void plainEventsAtPeriodEdges_data();
    void plainEventsAtPeriodEdges();
    void orderAndResourceFilter();
    void standInsFollowTheirEvents();
    void signalsWaitForTheBatch();
    void overlapLayout_data();
    void overlapLayout();
};

void TestSchedulerStore::seriesWithChangedAndDeletedOccurrences_data()
{
    QTest::addColumn<bool>("daily");
    QTest::addColumn<DateTime>("changedStart");
    QTest::addColumn<DateTime>("from");
    QTest::addColumn<DateTime>("to");
    QTest::addColumn<int>("expectedCount");

    // Daily: the third occurrence (Wed 4 March) moved to 14:00, the fifth (Fri 6 March) deleted.
    const DateTime sameDay = at(2026, 3, 4, 14);
    // Daily counts work out as follows. March 2–31 is 30 days, minus the deleted one, giving 29. 2
    // March to 31 December is 305 days, minus one, giving 304. The week 1–8 March holds 2–7 March,
    // six days, minus one, giving 5.
    QTest::addRow("daily, day of the changed one") << true << sameDay << at(2026, 3, 4) << at(2026, 3, 5) << 1;
    QTest::addRow("daily, day of the deleted one") << true << sameDay << at(2026, 3, 6) << at(2026, 3, 7) << 0;
    QTest::addRow("daily, first week") << true << sameDay << at(2026, 3, 1) << at(2026, 3, 8) << 5;
    QTest::addRow("daily, month") << true << sameDay << at(2026, 3, 1) << at(2026, 4, 1) << 29;
    QTest::addRow("daily, year") << true << sameDay << at(2026, 1, 1) << at(2027, 1, 1) << 304;
    QTest::addRow("daily, before the start") << true << sameDay << at(2026, 2, 1) << at(2026, 3, 2) << 0;
    // From 12:00 only the changed occurrence at 14:00 falls inside, since the day's computed 9:00
    // slot is both replaced and before the period.
    QTest::addRow("daily, afternoon only") << true << sameDay << at(2026, 3, 4, 12) << at(2026, 3, 5) << 1;

    // Mon/Wed/Fri: the third (Fri 6 March) moved to Saturday 10:00, the fifth (Wed 11 March) deleted.
    const DateTime nextDay = at(2026, 3, 7, 10);
    QTest::addRow("weekly, day it left") << false << nextDay << at(2026, 3, 6) << at(2026, 3, 7) << 0;
    QTest::addRow("weekly, day it moved to") << false << nextDay << at(2026, 3, 7) << at(2026, 3, 8) << 1;
    // Week 1–8 March has Mon 2, Wed 4, and Fri 6 moved to Sat 7, still inside, giving 3. Week 8–15
    // has Mon 9 and Fri 13, with Wed 11 deleted, giving 2. March from the 2nd holds 5 Mondays, 4
    // Wednesdays and 4 Fridays, 13 in all, minus the deleted one, giving 12.
    QTest::addRow("weekly, first week") << false << nextDay << at(2026, 3, 1) << at(2026, 3, 8) << 3;
    QTest::addRow("weekly, second week") << false << nextDay << at(2026, 3, 8) << at(2026, 3, 15) << 2;
    QTest::addRow("weekly, month") << false << nextDay << at(2026, 3, 1) << at(2026, 4, 1) << 12;
    QTest::addRow("weekly, year") << false << nextDay << at(2026, 1, 1) << at(2027, 1, 1) << 130;
}

void TestSchedulerStore::seriesWithChangedAndDeletedOccurrences()
{
    QFETCH(bool, daily);
    QFETCH(DateTime, changedStart);
    QFETCH(DateTime, from);
    QFETCH(DateTime, to);
    QFETCH(int, expectedCount);

    SeriesFixture fixture(daily, changedStart);
    const std::vector<SchedulerEvent> events = fixture.store.occurrencesIn(from, to);
    QCOMPARE(int(events.size()), expectedCount);
    QCOMPARE(startsOf(events), fixture.expectedStarts(from, to));
    for (const SchedulerEvent& event : events) {
        // The changed occurrence comes back as its own stored event at its moved start. Every
        // other entry is computed and must carry the series id as both id and parentId.
        if (event.id == kChangedId) {
            QCOMPARE(event.type, etCustom);
            QCOMPARE(event.start, changedStart);
            continue;
        }
        QCOMPARE(event.id, kSeriesId);
        QCOMPARE(event.type, etOccurrence);
        QCOMPARE(event.parentId, kSeriesId);
        QCOMPARE(event.caption, QStringLiteral("Stand-up"));
        QCOMPARE(event.finish, event.start.addMinutes(60));
        QVERIFY(event.recurrenceIndex != 3 && event.recurrenceIndex != 5);
    }
}

void TestSchedulerStore::occurrencesReachingIntoThePeriodAndSeriesEnd()
{
    // Nightly from 22:00 for four hours: the night before reaches into the day.
    RecurrencePattern nightly = seriesPattern(true);
    // Only the start and duration change, while the 10:00 endTime from seriesPattern stays. The
    // expected 02:00 finish shows that the duration decides the length.
    nightly.startTime = timeOfDay(22);
    nightly.duration = 240;
    // Three all-day occurrences, every other day from 2 March.
    RecurrencePattern threeDays = seriesPattern(true);
    // Interval 2 with three occurrences gives 2, 4 and 6 March, the last being the end date set
    // here.
    threeDays.interval = 2;
    threeDays.noEndDate = false;
    threeDays.occurrences = 3;
    threeDays.patternEndDate = at(2026, 3, 6);

    SchedulerEventStore store;
    store.add(patternEvent(1, nightly));
    store.add(patternEvent(2, threeDays, true));

    const std::vector<SchedulerEvent> day = store.occurrencesIn(at(2026, 3, 10), at(2026, 3, 11));
    // Querying 10 March also returns the 9 March 22:00 occurrence, which lasts until 02:00 on the
    // 10th, ahead of that day's own 22:00 one.
    QCOMPARE(startsOf(day), (QList<DateTime>{at(2026, 3, 9, 22), at(2026, 3, 10, 22)}));
    QCOMPARE(day.front().finish, at(2026, 3, 10, 2));

    QList<DateTime> allDayStarts;
    for (const SchedulerEvent& event : store.occurrencesIn(at(2026, 3, 1), at(2026, 4, 1)))
        if (event.id == 2) {
            QVERIFY(event.allDay);
            // All-day occurrences last exactly one day from their midnight start.
            QCOMPARE(event.finish, event.start.addDays(1));
            allDayStarts << event.start;
        }
    QCOMPARE(allDayStarts, (QList<DateTime>{at(2026, 3, 2), at(2026, 3, 4), at(2026, 3, 6)}));
    // makeOccurrence gives nothing for a date past the three occurrences (8 March) or between two
    // of them (3 March).
    QVERIFY(!store.makeOccurrence(2, at(2026, 3, 8), etException));
    QVERIFY(!store.makeOccurrence(2, at(2026, 3, 3), etException));
}

void TestSchedulerStore::plainEventsAtPeriodEdges_data()
{
    QTest::addColumn<DateTime>("start");
    QTest::addColumn<DateTime>("finish");
    QTest::addColumn<bool>("shown");

    // The period is Tuesday 10 March 2026, the whole day.
    QTest::addRow("inside") << at(2026, 3, 10, 9) << at(2026, 3, 10, 10) << true;
    // Shown means the event overlaps [10 March, 11 March). Ending exactly when the period starts,
    // or starting exactly when it ends, is not enough.
    QTest::addRow("ends as the period starts") << at(2026, 3, 9, 23) << at(2026, 3, 10) << false;
    QTest::addRow("starts as the period ends") << at(2026, 3, 11) << at(2026, 3, 11, 1) << false;
    QTest::addRow("across the start") << at(2026, 3, 9, 23) << at(2026, 3, 10, 0, 30) << true;
    QTest::addRow("across the end") << at(2026, 3, 10, 23) << at(2026, 3, 11, 1) << true;
    QTest::addRow("covers the period") << at(2026, 3, 1) << at(2026, 3, 20) << true;
    // A zero-length event counts when its moment equals the period's start, but not when it equals
    // the end.
    QTest::addRow("no length at the start") << at(2026, 3, 10) << at(2026, 3, 10) << true;
    QTest::addRow("no length at the end") << at(2026, 3, 11) << at(2026, 3, 11) << false;
    QTest::addRow("all day on the day") << at(2026, 3, 10) << at(2026, 3, 11) << true;
    QTest::addRow("all day the day before") << at(2026, 3, 9) << at(2026, 3, 10) << false;
    QTest::addRow("all day the day after") << at(2026, 3, 11) << at(2026, 3, 12) << false;
    QTest::addRow("all day over three days") << at(2026, 3, 9) << at(2026, 3, 12) << true;
}

void TestSchedulerStore::plainEventsAtPeriodEdges()
{
    QFETCH(DateTime, start);
    QFETCH(DateTime, finish);
    QFETCH(bool, shown);

    SchedulerEventStore store;
    SchedulerEvent event = plainEvent(1, start, finish);
    event.allDay = start.timePart() == DateTime() && finish.timePart() == DateTime() && finish > start;
    store.add(event);
    // A long event elsewhere widens the search back in time, never the answer.
    store.add(plainEvent(2, at(2025, 1, 1), at(2025, 6, 1)));
    QCOMPARE(store.occurrencesIn(at(2026, 3, 10), at(2026, 3, 11)).size(), std::size_t(shown ? 1 : 0));
}

void TestSchedulerStore::orderAndResourceFilter()
{
    SchedulerEventStore store;
    store.add(plainEvent(7, at(2026, 3, 10, 9), at(2026, 3, 10, 9, 30)));
    store.add(plainEvent(3, at(2026, 3, 10, 9), at(2026, 3, 10, 11), 2));
    store.add(plainEvent(5, at(2026, 3, 10, 8), at(2026, 3, 10, 8, 15)));
    store.add(patternEvent(4, seriesPattern(true)));
    SchedulerEvent otherSeries = patternEvent(6, seriesPattern(true));
    otherSeries.resourceId = 2;
    store.add(otherSeries);

    const auto ids = [](const std::vector<SchedulerEvent>& events) {
        QList<qint64> result;
        for (const SchedulerEvent& event : events)
            result << event.id;
        return result;
    };
    const DateTime from = at(2026, 3, 10);
    const DateTime to = at(2026, 3, 11);
    // The 8:00 event comes first. Among the 9:00 starts the later finish comes first: 3 ending
    // 11:00, then 4 and 6 ending 10:00, then 7 ending 9:30. The third argument filters by
    // resourceId.
    QCOMPARE(ids(store.occurrencesIn(from, to)), (QList<qint64>{5, 3, 4, 6, 7}));
    QCOMPARE(ids(store.occurrencesIn(from, to, 1)), (QList<qint64>{5, 4, 7}));
    QCOMPARE(ids(store.occurrencesIn(from, to, 2)), (QList<qint64>{3, 6}));
    QCOMPARE(ids(store.occurrencesIn(from, to, 9)), QList<qint64>());
    // A reversed period yields an empty answer.
    QCOMPARE(ids(store.occurrencesIn(to, from)), QList<qint64>());
}

void TestSchedulerStore::standInsFollowTheirEvents()
{
    SeriesFixture fixture(true, at(2026, 3, 4, 14));
    SchedulerEventStore& store = fixture.store;
    const DateTime from = at(2026, 3, 1);
    const DateTime to = at(2026, 3, 8);
    // The five are 2–7 March less the deleted 6 March, with the changed 4 March counted at 14:00.
    QCOMPARE(store.occurrencesIn(from, to).size(), std::size_t(5));

    // Changing a deleted occurrence into a changed one shows it at its new time.
    SchedulerEvent deleted = *store.find(kDeletedId);
    deleted.type = etCustom;
    deleted.start = at(2026, 3, 6, 16);
    deleted.finish = at(2026, 3, 6, 17);
    QVERIFY(store.update(deleted));
    // After update turns the exception into etCustom, 6 March shows it at 16:00 instead of
    // nothing.
    QCOMPARE(store.occurrencesIn(at(2026, 3, 6), at(2026, 3, 7)).front().start, at(2026, 3, 6, 16));

    // Removing the changed occurrence brings the computed one back.
    QVERIFY(store.remove(kChangedId));
    const std::vector<SchedulerEvent> wednesday = store.occurrencesIn(at(2026, 3, 4), at(2026, 3, 5));
    QCOMPARE(wednesday.size(), std::size_t(1));
    // The computed occurrence returns with its 9:00 start and its index of 3.
    QCOMPARE(wednesday.front().start, at(2026, 3, 4, 9));
    QCOMPARE(wednesday.front().recurrenceIndex, 3);

    // The series goes with its occurrences' events.
    store.add(plainEvent(20, at(2026, 3, 5, 12), at(2026, 3, 5, 13)));
    QVERIFY(store.remove(kSeriesId));
    QCOMPARE(store.count(), 1);
    QVERIFY(!store.find(kDeletedId));
    QCOMPARE(store.occurrencesIn(from, to).size(), std::size_t(1));
    QVERIFY(!store.remove(kSeriesId));
}

void TestSchedulerStore::signalsWaitForTheBatch()
{
    SchedulerEventStore store;
    QSignalSpy changed(&store, &SchedulerEventStore::eventsChanged);
    QSignalSpy modified(&store, &SchedulerEventStore::eventModified);

    // An id of 0 asks the store for a new one, and the first is 1. Each add outside a batch emits
    // eventsChanged and eventModified once.
    QCOMPARE(store.add(plainEvent(0, at(2026, 3, 10, 9), at(2026, 3, 10, 10))), qint64(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modified.count(), 1);
    // Adding with an id that is already stored is refused and returns 0.
    QCOMPARE(store.add(plainEvent(1, at(2026, 3, 10, 9), at(2026, 3, 10, 10))), qint64(0));

    changed.clear();
    modified.clear();
    // Batches nest, so signals are held until the outermost endUpdate.
    store.beginUpdate();
    store.beginUpdate();
    const qint64 second = store.add(plainEvent(0, at(2026, 3, 11, 9), at(2026, 3, 11, 10)));
    QCOMPARE(second, qint64(2));
    SchedulerEvent first = *store.find(1);
    first.caption = QStringLiteral("Moved");
    store.update(first);
    store.update(first);
    // Event 9 is added and removed within the batch, so it leaves no eventModified. Id 1, updated
    // twice, is reported once.
    store.add(plainEvent(9, at(2026, 3, 12, 9), at(2026, 3, 12, 10)));
    store.remove(9);
    store.endUpdate();
    // The inner endUpdate emits nothing. The outer one emits eventsChanged once, and eventModified
    // for id 2 and then id 1, in the order they were first touched.
    QCOMPARE(changed.count(), 0);
    store.endUpdate();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modified.count(), 2);
    QCOMPARE(modified.at(0).at(0).toLongLong(), second);
    QCOMPARE(modified.at(1).at(0).toLongLong(), qint64(1));
    // New ids continue above the highest id used, 9, even though event 9 was removed, so the next
    // is 10.
    QCOMPARE(store.add(plainEvent(0, at(2026, 3, 13, 9), at(2026, 3, 13, 10))), qint64(10));

    // The field is stored as the number 4711 yet found by the text "4711". Looking up 4712 finds
    // nothing.
    first.setCustomField(QStringLiteral("ITaskID"), 4711);
    store.update(first);
    QCOMPARE(store.findByCustomField(QStringLiteral("ITaskID"), QStringLiteral("4711"))->caption, QStringLiteral("Moved"));
    QVERIFY(!store.findByCustomField(QStringLiteral("ITaskID"), 4712));
}

void TestSchedulerStore::overlapLayout_data()
{
    // Events as minutes of the day (x start, y finish); slots as x column, y column count.
    QTest::addColumn<QList<QPoint>>("events");
    QTest::addColumn<QList<QPoint>>("placements");

    // Events that only touch, one ending at 600 as the next starts, don't overlap, so each gets a
    // single column.
    QTest::addRow("touching, end is start") << QList<QPoint>{{540, 600}, {600, 660}} << QList<QPoint>{{0, 1}, {0, 1}};
    QTest::addRow("pair") << QList<QPoint>{{540, 600}, {570, 630}} << QList<QPoint>{{0, 2}, {1, 2}};
    // The third event (630–690) overlaps only the second, so it reuses column 0, freed at 600. The
    // column count stays 2 for the whole cluster.
    QTest::addRow("chain") << QList<QPoint>{{540, 600}, {570, 660}, {630, 690}}
                           << QList<QPoint>{{0, 2}, {1, 2}, {0, 2}};
    QTest::addRow("nested") << QList<QPoint>{{540, 720}, {570, 690}, {600, 660}}
                            << QList<QPoint>{{0, 3}, {1, 3}, {2, 3}};
    // The column count is per cluster: 700–760 overlaps nothing and gets 1 column, while the first
    // two share 2.
    QTest::addRow("two clusters") << QList<QPoint>{{540, 600}, {550, 610}, {700, 760}}
                                  << QList<QPoint>{{0, 2}, {1, 2}, {0, 1}};
    QTest::addRow("same times") << QList<QPoint>{{540, 600}, {540, 600}} << QList<QPoint>{{0, 2}, {1, 2}};
    // Two zero-length events at the same moment still overlap and take two columns.
    QTest::addRow("no length, same moment") << QList<QPoint>{{600, 600}, {600, 600}} << QList<QPoint>{{0, 2}, {1, 2}};
    // Column 1 is freed at 600 and 660 and taken again each time, so four events need only two
    // columns.
    QTest::addRow("column freed and taken again") << QList<QPoint>{{540, 720}, {540, 600}, {600, 660}, {660, 720}}
                                                  << QList<QPoint>{{0, 2}, {1, 2}, {1, 2}, {1, 2}};
    // At the same start the longer event takes column 0 even though it is listed second.
    // Placements still come back in input order.
    QTest::addRow("longer first at one start") << QList<QPoint>{{540, 570}, {540, 660}}
                                               << QList<QPoint>{{1, 2}, {0, 2}};
    QTest::addRow("input order kept") << QList<QPoint>{{570, 630}, {540, 600}} << QList<QPoint>{{1, 2}, {0, 2}};
}

void TestSchedulerStore::overlapLayout()
{
    QFETCH(QList<QPoint>, events);
    QFETCH(QList<QPoint>, placements);

    std::vector<SchedulerEvent> dayEvents;
    for (const QPoint& minutes : events)
        dayEvents.push_back(plainEvent(qint64(dayEvents.size() + 1), at(2026, 3, 10).addMinutes(minutes.x()),
                                       at(2026, 3, 10).addMinutes(minutes.y())));
    QList<QPoint> placed;
    for (const OverlapSlot& slot : OverlapLayout(dayEvents))
        placed << QPoint(slot.column, slot.columnCount);
    QCOMPARE(placed, placements);
}

QTEST_MAIN(TestSchedulerStore)
#include "tst_scheduler_store.moc"
