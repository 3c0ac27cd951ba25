// What opening the main data module's queries costs as ITask grows, and how
// many posts a second one program gets through the dataset layer.
#include "bench/task_rows_database.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;
using velmora::bench::databaseWith;

namespace {

// The main data module's queries, tags 1 to 14, as it opens them unfiltered.
const char* const kMainQueries[] = {
    "SELECT * FROM IRecurrencePattern ",
    "SELECT * FROM Reminders ",
    "SELECT * FROM ITask WHERE IsTask <> 0",
    "SELECT * FROM ITask WHERE IsTask = 0 ORDER BY RecurrenceState ",
    "SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = 'T')",
    "SELECT * FROM Categories WHERE (Name <> '[None]')  ORDER By Name",
    "SELECT * FROM Holidays WHERE (Name <> '[None]')  ORDER By PlaceName",
    "SELECT * FROM Users ",
    "SELECT * FROM Places WHERE (Name <> '[None]')  ORDER By Name ",
    "SELECT * FROM Regions WHERE (Name <> '[None]') ",
    "SELECT * FROM Notes",
    "SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = 'A')",
    "SELECT * FROM Exceptions ",
    "SELECT * FROM Contacts ",
};

// The connection is opened once outside the loop, so each timed iteration covers only making all
// fourteen datasets, setting their SQL and opening them.
void openMainQueries(benchmark::State& state)
{
    const QString path = databaseWith(int(state.range(0)));
    auto connection = DbConnection::open(path);
    for (auto _ : state) {
        std::vector<std::unique_ptr<DataSet>> queries;
        for (const char* sql : kMainQueries) {
            auto query = std::make_unique<DataSet>(connection.get());
            query->setSql(QString::fromLatin1(sql));
            queries.push_back(std::move(query));
        }
        queries[4]->setMasterSource(queries[2].get());
        queries[11]->setMasterSource(queries[3].get());
        for (auto& query : queries)
            query->open();
        // Reading the IsTask query's record count keeps the opened work from being discarded as
        // unused.
        benchmark::DoNotOptimize(queries[2]->recordCount());
    }
    // Records the ITask row count of the database under test, so results for 10,000, 30,000 and
    // 100,000 rows can be set side by side.
    state.counters["ITask rows"] = double(state.range(0));
}
BENCHMARK(openMainQueries)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void postNewTasks(benchmark::State& state)
{
    const QString path = databaseWith(int(state.range(0)));
    auto connection = DbConnection::open(path);
    DataSet tasks(connection.get());
    // The set is opened once before the loop through a filter on a single ITaskID value, so the
    // timed part is only append, three field assignments and post.
    tasks.setSql(QStringLiteral("SELECT * FROM ITask WHERE ITaskID = -1"));
    tasks.open();
    int n = 0;
    for (auto _ : state) {
        tasks.append();
        tasks.fieldByName(QStringLiteral("IsTask")).setValue(true);
        tasks.fieldByName(QStringLiteral("Subject")).setValue(QStringLiteral("Posted %1").arg(++n));
        tasks.fieldByName(QStringLiteral("StartDate")).setValue(46000.5);
        tasks.post();
    }
    // One item per iteration, so the report shows posts per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postNewTasks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();
