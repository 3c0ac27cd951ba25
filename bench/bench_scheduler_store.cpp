// What the calendar's event store costs: filling it with a large calendar,
// and the events of one month, every series expanded, as a month view asks.
#include "components/scheduler/scheduler_event_store.h"
#include "datastore/recurrence_engine.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

// count events over 2024 to 2026, a tenth of them series of every kind (a
// third ending by count) each with a deleted and a changed occurrence
// among the plain ones; the same set on every run.
std::vector<SchedulerEvent> calendarEvents(int count)
{
    // A fixed seed makes calendarEvents return the same events for the same count on every run, so
    // timings of different runs compare.
    QRandomGenerator random(4711);
    // Six slots with 1 twice, so type 1 is drawn about a third of the time and each other type
    // about a sixth.
    static const int types[] = {0, 1, 1, 2, 3, 5};
    static const int masks[] = {2, 32, 62, 2 | 8 | 32, 1 | 64};
    const DateTime earliest = DateTime::fromParts(2024, 1, 1);
    const int spanDays = 3 * 365;
    const int seriesCount = count / 10;
    std::vector<SchedulerEvent> events;
    events.reserve(std::size_t(count));
    qint64 id = 0;
    for (int i = 0; i < seriesCount; ++i) {
        RecurrencePattern p;
        p.recurrenceType = types[random.bounded(6)];
        p.interval = 1 + random.bounded(3);
        p.dayOfWeekMask = masks[random.bounded(5)];
        p.dayOfMonth = 1 + random.bounded(28);
        p.instance = 1 + random.bounded(5);
        p.monthOfYear = 1 + random.bounded(12);
        p.patternStartDate = earliest.addDays(random.bounded(spanDays));
        // Only the hour of startTime varies, 7 to 18, always on the same fixed date.
        p.startTime = DateTime::fromParts(1899, 12, 30, 7 + random.bounded(12), 0);
        p.duration = 30 + 30 * random.bounded(4);
        // About one series in three ends by count, after 5 to 204 occurrences; the rest keep their
        // default end.
        if (random.bounded(3) == 0) {
            p.noEndDate = false;
            p.occurrences = 5 + random.bounded(200);
        }
        // MakePatternEvent turns the pattern into the start, finish and recurrence data that the
        // store's pattern event carries.
        const RecurringEvent recurring = MakePatternEvent(p, false);
        SchedulerEvent pattern;
        pattern.id = ++id;
        pattern.type = etPattern;
        pattern.start = recurring.start;
        pattern.finish = recurring.finish;
        pattern.recurrenceInfo = recurring.recurrenceInfo;
        pattern.caption = QStringLiteral("Series %1").arg(id);
        pattern.resourceId = 1 + random.bounded(5);
        events.push_back(pattern);

        for (TcxEventType type : {etException, etCustom}) {
            SchedulerEvent standIn = pattern;
            standIn.id = ++id;
            standIn.type = type;
            standIn.parentId = pattern.id;
            standIn.recurrenceIndex = 2 + random.bounded(4) + (type == etCustom ? 5 : 0);
            standIn.recurrenceInfo = RecurrenceInfo();
            standIn.start = pattern.start.addDays(random.bounded(60)).addMinutes(60);
            standIn.finish = standIn.start.addMinutes(p.duration);
            events.push_back(standIn);
        }
    }
    while (int(events.size()) < count) {
        SchedulerEvent event;
        event.id = ++id;
        // 96 steps of 15 minutes cover a whole day, so a timed event may start at any quarter hour
        // of the three-year span.
        event.start = earliest.addDays(random.bounded(spanDays)).addMinutes(15 * random.bounded(96));
        // About one in ten is all day: it starts at midnight of its date and lasts one to three
        // days; the rest last 15 to 180 minutes.
        event.allDay = random.bounded(10) == 0;
        if (event.allDay) {
            event.start = event.start.datePart();
            event.finish = event.start.addDays(1 + random.bounded(3));
        } else {
            event.finish = event.start.addMinutes(15 * (1 + random.bounded(12)));
        }
        event.caption = QStringLiteral("Visit %1").arg(id);
        event.resourceId = 1 + random.bounded(5);
        events.push_back(event);
    }
    return events;
}

void fill(SchedulerEventStore& store, const std::vector<SchedulerEvent>& events)
{
    // All adds happen between beginUpdate and endUpdate, the same batched filling the benchmarks
    // time.
    store.beginUpdate();
    for (const SchedulerEvent& event : events)
        store.add(event);
    store.endUpdate();
}

// range(0): events in the store.
void addAll(benchmark::State& state)
{
    // Events are generated before the loop, so only making and filling a new store is timed.
    const auto events = calendarEvents(int(state.range(0)));
    for (auto _ : state) {
        SchedulerEventStore store;
        fill(store, events);
        benchmark::DoNotOptimize(store.count());
    }
    state.counters["events/s"] = benchmark::Counter(double(events.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(addAll)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first question after filling also sorts the events at their own times.
void firstMonthAfterFill(benchmark::State& state)
{
    const auto events = calendarEvents(int(state.range(0)));
    const DateTime from = DateTime::fromParts(2025, 6, 1);
    const DateTime to = DateTime::fromParts(2025, 7, 1);
    std::size_t shown = 0;
    std::unique_ptr<SchedulerEventStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh store is made and filled with timing paused, so only the first occurrencesIn on
        // a just-filled store is measured.
        store = std::make_unique<SchedulerEventStore>();
        fill(*store, events);
        state.ResumeTiming();
        shown = store->occurrencesIn(from, to).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(firstMonthAfterFill)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void oneMonth(benchmark::State& state)
{
    const auto events = calendarEvents(int(state.range(0)));
    SchedulerEventStore store;
    fill(store, events);
    const DateTime from = DateTime::fromParts(2025, 6, 1);
    const DateTime to = DateTime::fromParts(2025, 7, 1);
    // One untimed question before the loop, so the timed runs measure later questions on a store
    // already asked once, unlike firstMonthAfterFill.
    store.occurrencesIn(from, to);
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = store.occurrencesIn(from, to).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(oneMonth)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
