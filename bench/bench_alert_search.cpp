// What one reminder search costs on a large file: 50,000 items with a
// reminder, 5,000 of them series, spread over half a year either side of
// today. The first search of a day marks every row; later ones only search.
#include "alert/reminder_module.h"
#include "alert/reminder_ways.h"
#include "datastore/database_schema.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "foundation/clock.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace velmora;

namespace {

constexpr int kReminders = 50000;
constexpr int kSeries = 5000;

QTemporaryDir& scratchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Made once per run, in one transaction. Every tenth item is a series
// (daily, weekly on two days, or every third day) started in the past;
// the others are single items from 180 days back to 180 days ahead, each
// reminded 15 minutes before its start.
const QString& pristineDatabase()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = scratchFolder().filePath(QStringLiteral("pristine.mdb"));
    createDatabase(path);
    auto db = DbConnection::open(path);
    const qint64 user = db->scalar(QStringLiteral("SELECT MIN(UserID) FROM Users")).toLongLong();
    const DateTime day = today();
    db->beginTransaction();
    for (int i = 0; i < kReminders; ++i) {
        const bool series = i % (kReminders / kSeries) == 0;
        const DateTime start = series ? day.addDays(-30 - i % 200).addMinutes((8 + i % 10) * 60)
                                      : day.addDays(i % 361 - 180).addMinutes((7 + i % 12) * 60 + i % 4 * 15);
        qint64 pattern = 0;
        if (series) {
            const int kind = (i / 10) % 3;
            db->execute(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                                       "DayOfMonth, PatternStartDate, NoEndDate, StartTime, EndTime, Duration) "
                                       "VALUES (?1, ?2, ?3, 1, ?4, 1, ?5, ?6, 30)"),
                        {kind == 1 ? 1 : 0, kind == 2 ? 3 : 1, 2 | 16, start.datePart().toDays(),
                         start.timePart().toDays(), start.timePart().addMinutes(30).toDays()});
            pattern = db->lastInsertRowId();
        }
        db->execute(QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderNewTime, ReminderMinutesBeforeStart, "
                                   "ReminderMethod, IsTodayReminder, HasNotified, SnoozeTime) "
                                   "VALUES (?1, ?1, 15, 1, 0, 0, 5)"),
                    {start.addMinutes(-15).toDays()});
        const qint64 reminder = db->lastInsertRowId();
        db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, Body, PlaceName, UserID, StartDate, HasReminder, "
                                   "ReminderID, IsRecurring, IRecurrencePatternID, RecurrenceState) "
                                   "VALUES (?1, ?2, 'Details', 'Office', ?3, ?4, 1, ?5, ?6, ?7, ?8)"),
                    {i % 2, QStringLiteral("Item %1").arg(i), user, start.toDays(), reminder, series ? 1 : 0, pattern,
                     series ? 1 : 0});
    }
    db->commit();
    return path;
}

QString freshCopy()
{
    const QString path = scratchFolder().filePath(QStringLiteral("work.mdb"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    QFile::copy(pristineDatabase(), path);
    return path;
}

void forgetDailyMarking()
{
    RegistryKey key;
    if (key.openKey(QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information"), true))
        key.deleteValue(QStringLiteral("Run MarkTodayReminder Date"));
}

// Start-up of the program on a new day: queue table check, loading, the
// marking of all 50,000 rows and the search.
void firstSearchOfTheDay(benchmark::State& state)
{
    int queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        forgetDailyMarking();
        state.ResumeTiming();
        TDMReminder module(path, ReminderWaySettings{});
        queued = module.notificationNum();
    }
    state.counters["queued"] = queued;
}
BENCHMARK(firstSearchOfTheDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick of the first search: one UPDATE that rewrites the marking
// columns of every reminder row, in one transaction.
void updateEveryReminderOnce(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        state.ResumeTiming();
        auto db = DbConnection::open(path);
        db->beginTransaction();
        db->execute(QStringLiteral("UPDATE Reminders SET IsTodayReminder = 1 - IsTodayReminder, HasNotified = 0"));
        db->commit();
    }
}
BENCHMARK(updateEveryReminderOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

// A later search of the same day (the bar's next start, or a request to the
// open window): loading and the search over today's rows.
void laterSearch(benchmark::State& state)
{
    forgetDailyMarking();
    TDMReminder module(freshCopy(), ReminderWaySettings{});
    for (auto _ : state)
        module.GetReminders();
    state.counters["queue"] = module.qryTempNotification()->recordCount();
}
BENCHMARK(laterSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A private settings store, bus session and install root.
    setenv("VELMORA_HKCU", qPrintable(scratchFolder().filePath(QStringLiteral("registry.sqlite"))), 1);
    setenv("VELMORA_SESSION", qPrintable(scratchFolder().filePath(QStringLiteral("session"))), 1);
    setenv("VELMORA_INSTALL_ROOT", qPrintable(scratchFolder().path()), 1);
    // Noon of the real day, so every run finds the same share of the day's
    // reminders due, whenever it is taken.
    const QString noon = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T12:00:00");
    setenv("VELMORA_FAKE_NOW", qPrintable(noon), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
