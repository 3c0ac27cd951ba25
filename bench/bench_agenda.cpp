// What the agenda of one year costs as ITask grows: plain items read by
// their start, merged with a tenth as many series expanded with their
// exceptions.
#include "bench/agenda_workload.h"
#include "datastore/agenda.h"
#include "datastore/db_connection.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

using namespace velmora;

namespace {

QTemporaryDir& scratchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString& databaseWith(int rows)
{
    static std::map<int, QString> made;
    if (auto found = made.find(rows); found != made.end())
        return found->second;
    const QString path = scratchFolder().filePath(QStringLiteral("agenda-%1.db").arg(rows));
    velmora::bench::WriteAgendaWorkload(path, rows, rows / 10);
    return made[rows] = path;
}

void agendaOfOneYear(benchmark::State& state)
{
    auto db = DbConnection::open(databaseWith(int(state.range(0))));
    const DateTime from = DateTime::fromParts(2024, 1, 1);
    const DateTime to = DateTime::fromParts(2024, 12, 31);
    std::size_t items = 0;
    std::string lines;
    for (auto _ : state) {
        // As velmora_cli does it: each line formatted into a buffer that is
        // handed on every 64 KB.
        items = 0;
        ForEachAgendaEntry(db->handle(), from, to, {}, [&](const AgendaEntry& entry) {
            AppendAgendaLine(lines, entry);
            if (lines.size() >= 1 << 16) {
                benchmark::DoNotOptimize(lines.data());
                lines.clear();
            }
            ++items;
            return true;
        });
        lines.clear();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(agendaOfOneYear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void agendaOfOneWeekOneUser(benchmark::State& state)
{
    auto db = DbConnection::open(databaseWith(int(state.range(0))));
    const DateTime from = DateTime::fromParts(2024, 3, 4);
    const DateTime to = DateTime::fromParts(2024, 3, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(Agenda(*db, from, to, 1).size());
}
BENCHMARK(agendaOfOneWeekOneUser)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The first day of the week comes from the settings store: a private one,
    // never the user's, and a private bus session.
    setenv("VELMORA_HKCU", qPrintable(scratchFolder().filePath(QStringLiteral("registry.sqlite"))), 1);
    setenv("VELMORA_SESSION", qPrintable(scratchFolder().filePath(QStringLiteral("session"))), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
