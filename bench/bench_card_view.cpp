// What the card view costs over 10,000 contacts beyond the dataset's own
// open: making the view, sorting by FileAs and painting the first screen;
// going to the last card and painting it; sorting again.
#include "bench/contact_rows_database.h"
#include "components/card_view.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

constexpr int kContacts = 10000;

// The contacts query, shared by every benchmark of the run.
DataSet& contacts()
{
    static std::unique_ptr<DbConnection> connection = DbConnection::open(bench::contactsDatabaseWith(kContacts));
    static DataSet set(connection.get());
    if (!set.isActive()) {
        set.setSql(QStringLiteral("SELECT * FROM Contacts"));
        set.open();
    }
    return set;
}

struct Cards {
    CardView view;
    explicit Cards(DataSet& set)
    {
        view.setCaptionField(QStringLiteral("FileAs"));
        view.setRows({{QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("Business Phone")},
                      {QStringLiteral("PrimaryTelephoneNumber"), QStringLiteral("Primary Phone")},
                      {QStringLiteral("HomeTelephoneNumber"), QStringLiteral("Home Phone")},
                      {QStringLiteral("MobileTelephoneNumber"), QStringLiteral("Mobile Phone")},
                      {QStringLiteral("Email1Address"), QStringLiteral("E-mail")},
                      {QStringLiteral("BusinessAddress"), QStringLiteral("Business")}});
        view.sortBy(QStringLiteral("FileAs"));
        view.setDataSet(&set);
        view.resize(1000, 700);
    }
    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
};

void openView(benchmark::State& state)
{
    DataSet& set = contacts();
    for (auto _ : state) {
        Cards cards(set);
        benchmark::DoNotOptimize(cards.view.grab()); // lays out and paints the first screen
    }
    state.counters["cards"] = set.recordCount();
}
BENCHMARK(openView)->Unit(benchmark::kMillisecond);

void scrollToTheEnd(benchmark::State& state)
{
    DataSet& set = contacts();
    Cards cards(set);
    cards.view.grab();
    for (auto _ : state) {
        cards.press(Qt::Key_End); // moves the dataset's cursor too
        benchmark::DoNotOptimize(cards.view.grab());
        state.PauseTiming();
        cards.press(Qt::Key_Home);
        cards.view.grab();
        state.ResumeTiming();
    }
}
BENCHMARK(scrollToTheEnd)->Unit(benchmark::kMillisecond);

// Alternates the order so each run sorts rather than finds the cards sorted.
void sortByFileAs(benchmark::State& state)
{
    DataSet& set = contacts();
    Cards cards(set);
    bool descending = true;
    for (auto _ : state) {
        cards.view.sortBy(QStringLiteral("FileAs"), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(cards.view.grab());
    }
}
BENCHMARK(sortByFileAs)->Unit(benchmark::kMillisecond);

} // namespace
