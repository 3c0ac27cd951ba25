// What the data grid costs over 100,000 ITask rows beyond the dataset's own
// open: making the model and view and painting the first screen, scrolling
// to the last row, sorting by a column (1: Subject, a text; 2: StartDate),
// grouping by a column (4: Importance, a few groups; 2: StartDate, nearly a
// group per row) and sorting within the groups.
#include "bench/task_rows_database.h"
#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

constexpr int kRows = 100000;

QList<GridColumn> taskColumns()
{
    return {{QStringLiteral("ITaskID"), QStringLiteral("ID"), 60, true, true},
            {QStringLiteral("Subject"), QString(), 200},
            {QStringLiteral("StartDate"), QStringLiteral("Start"), 140},
            {QStringLiteral("DueDate"), QStringLiteral("Due"), 140},
            {QStringLiteral("Importance"), QString(), 60},
            {QStringLiteral("HasReminder"), QString(), 40},
            {QStringLiteral("Categories"), QString(), 100}};
}

// The opened ITask query, shared by every benchmark of the run.
DataSet& items()
{
    static std::unique_ptr<DbConnection> connection = DbConnection::open(bench::databaseWith(kRows));
    static DataSet set(connection.get());
    if (!set.isActive()) {
        set.setSql(QStringLiteral("SELECT * FROM ITask"));
        set.open();
    }
    return set;
}

struct Grid {
    DataSetGridModel model;
    DataGrid view;
    explicit Grid(DataSet& set)
    {
        model.setColumns(taskColumns());
        model.setDataSet(&set);
        view.setGridModel(&model);
        view.resize(1000, 700);
    }
};

void makeModelAndView(benchmark::State& state)
{
    DataSet& set = items();
    for (auto _ : state) {
        Grid grid(set);
        benchmark::DoNotOptimize(grid.view.grab()); // lays out and paints the first screen
    }
    state.counters["rows"] = set.recordCount();
}
BENCHMARK(makeModelAndView)->Unit(benchmark::kMillisecond);

void scrollToTheEnd(benchmark::State& state)
{
    DataSet& set = items();
    Grid grid(set);
    grid.view.grab();
    for (auto _ : state) {
        grid.view.scrollToBottom();
        benchmark::DoNotOptimize(grid.view.grab());
        state.PauseTiming();
        grid.view.scrollToTop();
        grid.view.grab();
        state.ResumeTiming();
    }
}
BENCHMARK(scrollToTheEnd)->Unit(benchmark::kMillisecond);

// Alternates the order so each run sorts rather than finds the rows sorted.
void sortByColumn(benchmark::State& state)
{
    DataSet& set = items();
    Grid grid(set);
    const int column = int(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        grid.view.sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(grid.view.grab());
    }
}
BENCHMARK(sortByColumn)->Arg(1)->Arg(2)->ArgName("column")->Unit(benchmark::kMillisecond);

// The model's share of the above: reading the column once and sorting places.
void sortModelOnly(benchmark::State& state)
{
    DataSet& set = items();
    DataSetGridModel model;
    model.setColumns(taskColumns());
    model.setDataSet(&set);
    bool descending = false;
    for (auto _ : state) {
        model.sort(int(state.range(0)), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
}
BENCHMARK(sortModelOnly)->Arg(1)->Arg(2)->ArgName("column")->Unit(benchmark::kMillisecond);

// Groups open expanded: the view lays out every record under its group.
void groupByColumn(benchmark::State& state)
{
    DataSet& set = items();
    Grid grid(set);
    grid.view.grab();
    int groups = 0;
    for (auto _ : state) {
        grid.view.groupByColumn(int(state.range(0)));
        benchmark::DoNotOptimize(grid.view.grab());
        state.PauseTiming();
        groups = grid.model.groupCount();
        grid.view.groupByColumn(-1);
        grid.view.grab();
        state.ResumeTiming();
    }
    state.counters["groups"] = groups;
}
BENCHMARK(groupByColumn)->Arg(4)->Arg(2)->ArgName("column")->Unit(benchmark::kMillisecond);

// A header sort of a grid grouped by Importance, by Subject within groups.
void sortWithinGroups(benchmark::State& state)
{
    DataSet& set = items();
    Grid grid(set);
    grid.view.groupByColumn(4);
    grid.view.grab();
    bool descending = false;
    for (auto _ : state) {
        grid.view.sortByColumn(1, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(grid.view.grab());
    }
}
BENCHMARK(sortWithinGroups)->Unit(benchmark::kMillisecond);

} // namespace
