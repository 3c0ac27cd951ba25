// What the calendar's views cost on screen: a month of 1,000 events asked of
// the store, laid out and painted (the budget is one frame, 16 ms), the same
// month painted again from its cached layout, and the day view scrolled.
#include "components/scheduler/day_view.h"
#include "components/scheduler/scheduler_control.h"
#include "foundation/clock.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

// count events spread over March 2026 on two resources, 30 minutes to three
// hours long, a tenth of them over several days; the same set on every run.
void fillMarch(SchedulerEventStore& store, int count)
{
    QRandomGenerator random(1234);
    store.beginUpdate();
    for (int i = 0; i < count; ++i) {
        SchedulerEvent event;
        const DateTime day = DateTime::fromParts(2026, 3, 1 + int(random.bounded(31)));
        event.start = day.addMinutes(7 * 60 + 30 * random.bounded(24));
        event.finish = i % 10 == 0 ? event.start.addDays(1 + random.bounded(3)) : event.start.addMinutes(30 * (1 + random.bounded(6)));
        event.caption = QStringLiteral("Appointment %1").arg(i);
        event.location = QStringLiteral("Room %1").arg(random.bounded(20));
        event.resourceId = 1 + random.bounded(2);
        event.labelColor = int(random.bounded(0x1000000));
        store.add(event);
    }
    store.endUpdate();
}

struct Calendar {
    ManualClock clock{DateTime::fromParts(2026, 3, 11, 10)};
    std::unique_ptr<SchedulerControl> control;
    QImage image;

    Calendar(SchedulerViewKind kind, int events, bool twoResources)
    {
        Clock::install(&clock);
        control = std::make_unique<SchedulerControl>();
        control->setResources({{1, QStringLiteral("Ann"), true, -1}, {2, QStringLiteral("Ben"), twoResources, -1}});
        fillMarch(control->store(), events);
        control->resize(1600, 1000);
        control->setView(kind);
        control->goToDate(QDate(2026, 3, 11));
        control->show();
        image = QImage(control->activeView()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    ~Calendar()
    {
        control.reset();
        Clock::install(nullptr);
    }
    void paint()
    {
        control->activeView()->render(&image);
    }
};

void BM_MonthViewLayoutAndPaint(benchmark::State& state)
{
    Calendar calendar(SchedulerViewKind::Month, int(state.range(0)), true);
    for (auto _ : state) {
        // As after the store's eventsChanged: ask, lay out and paint once.
        calendar.control->activeView()->invalidateEvents();
        calendar.paint();
    }
    state.counters["visible"] = double(calendar.control->activeView()->visibleEvents().size());
}
BENCHMARK(BM_MonthViewLayoutAndPaint)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MonthViewRepaint(benchmark::State& state)
{
    Calendar calendar(SchedulerViewKind::Month, int(state.range(0)), true);
    for (auto _ : state)
        calendar.paint();
}
BENCHMARK(BM_MonthViewRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DayViewScroll(benchmark::State& state)
{
    Calendar calendar(SchedulerViewKind::Day, int(state.range(0)), true);
    QScrollBar* bar = static_cast<DayView*>(calendar.control->activeView())->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // One wheel notch down or up, then the frame it shows.
        bar->setValue((step++ % 20) * bar->singleStep() * 3 % std::max(1, bar->maximum()));
        calendar.paint();
    }
}
BENCHMARK(BM_DayViewScroll)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
