// What opening the calendar costs: every appointment row of the database,
// series with their changed and deleted occurrences, read into the
// calendar's store as its window does on its first show and on Refresh.

#include "bench/agenda_workload.h"
#include "datastore/dataset.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/shell/dm_velmora.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace velmora;

namespace {

// One install root per workload, written once and kept for the whole run.
struct Workload {
    QTemporaryDir root;
    std::unique_ptr<TDMVelmora> dm;
};

Workload& workload(int items, int series)
{
    static std::map<int, std::unique_ptr<Workload>> workloads;
    std::unique_ptr<Workload>& slot = workloads[items];
    if (!slot) {
        slot = std::make_unique<Workload>();
        const QString root = slot->root.path();
        QDir(root).mkpath(QStringLiteral("Data"));
        qputenv("VELMORA_INSTALL_ROOT", root.toUtf8());
        qputenv("VELMORA_HKCU", (root + QStringLiteral("/registry.sqlite")).toUtf8());
        qputenv("VELMORA_SESSION", (root + QStringLiteral("/session")).toUtf8());
        bench::WriteAgendaWorkload(root + QStringLiteral("/Data/VelmoraV2.mdb"), items, series);
        slot->dm = std::make_unique<TDMVelmora>();
    }
    return *slot;
}

void BM_LoadCalendar(benchmark::State& state)
{
    Workload& data = workload(int(state.range(0)), int(state.range(1)));
    TFrmCalendar window(*data.dm, nullptr, BusPresence::Silent);
    for (auto _ : state) {
        window.SyncQueryToEvents();
        benchmark::DoNotOptimize(window.store().count());
    }
    state.counters["events"] = window.store().count();
    state.counters["rows/s"] = benchmark::Counter(double(data.dm->qryAppointments()->recordCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_LoadCalendar)->Args({10'000, 1'000})->Args({100'000, 10'000})->Unit(benchmark::kMillisecond)
    ->Iterations(3);
