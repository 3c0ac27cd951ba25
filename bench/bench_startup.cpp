// How long the main program takes from its start to its first shown window
// on a large file: 100,000 items (half tasks, half appointments), timed as a
// real process the way a user starts it.
#include "datastore/database_schema.h"
#include "foundation/date_time.h"
#include "foundation/window_messages.h"
#include "platform/session_programs.h"
#include "platform/window_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace velmora;

namespace {

constexpr int kItems = 100000;

// The static folder lasts for the whole process; every path of the run lives under it.
QTemporaryDir& sandboxFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString installRoot()
{
    // The trailing slash lets callers append folder and file names directly.
    return sandboxFolder().path() + QStringLiteral("/root/");
}

// Called by createDatabase with the open handle; one prepared insert is bound, stepped and reset
// for each of the kItems rows, then finalized.
void addItems(sqlite3* db)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ITask (IsTask, Subject, Body, StartDate, DueDate, Duration, UserID, Categories, "
                       "PlaceName, PercentComplete, IsComplete) VALUES (?1, ?2, ?3, ?4, ?5, 60, 1, '[None]', "
                       "'[None]', 0, 0)",
                       -1, &insert, nullptr);
    const double firstDay = DateTime::fromParts(2025, 1, 1).toDays();
    for (int i = 0; i < kItems; ++i) {
        // Starts cycle through 730 days and hours 8 to 17; for i = 12 the day is firstDay + 12 at
        // (8 + 2) / 24, 10:00, and DueDate is one hour later.
        const double start = firstDay + (i % 730) + (8 + i % 10) / 24.0;
        const QByteArray subject = QStringLiteral("Item %1").arg(i).toUtf8();
        // IsTask alternates with i, so half the rows are tasks and half appointments.
        sqlite3_bind_int(insert, 1, i % 2);
        // SQLITE_TRANSIENT has SQLite copy the subject, whose buffer is gone after this iteration;
        // the fixed body literal can be bound SQLITE_STATIC.
        sqlite3_bind_text(insert, 2, subject.constData(), int(subject.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "A line of notes about this item.", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, start);
        sqlite3_bind_double(insert, 5, start + 1.0 / 24.0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

void prepareInstall()
{
    // The static flag builds the install and database once per process, however many times the
    // benchmark runs.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    for (const char* folder : {"Data", "Config", "Help", "Backup", "Agents", "session"})
        QDir().mkpath(installRoot() + QLatin1String(folder));
    createDatabase(installRoot() + QStringLiteral("Data/VelmoraV2.mdb"), addItems);
    // The variables are set in this process before any QProcess starts, so each started program
    // inherits them.
    qputenv("VELMORA_INSTALL_ROOT", installRoot().toUtf8());
    qputenv("VELMORA_HKCU", (sandboxFolder().path() + QStringLiteral("/registry.sqlite")).toUtf8());
    qputenv("VELMORA_SESSION", (installRoot() + QStringLiteral("session")).toUtf8());
    qputenv("VELMORA_DIALOGS", (sandboxFolder().path() + QStringLiteral("/dialogs")).toUtf8());
    qputenv("VELMORA_SHELL_OPEN", ("record:" + sandboxFolder().path() + QStringLiteral("/shell")).toUtf8());
    qputenv("VELMORA_POWER_ACTIONS", ("record:" + sandboxFolder().path() + QStringLiteral("/power")).toUtf8());
    // The offscreen platform lets the started program show its window without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void StartToFirstWindow(benchmark::State& state)
{
    prepareInstall();
    // The bar is "running", so the main program only tells it and starts nothing.
    platform::WindowBusListener bar;
    bar.listen(QStringLiteral("Velmora TopBar"));
    // VELMORA_BUILD_BIN_DIR has to be defined at build time; the program's path is that folder
    // plus Velmora.
    const QString program = QStringLiteral(VELMORA_BUILD_BIN_DIR "/Velmora");
    const QString caption = QStringLiteral("Velmora Center");

    for (auto _ : state) {
        QProcess velmora;
        QElapsedTimer timer;
        timer.start();
        velmora.start(program, {});
        // Polls every 500 microseconds, pumping events, until a window with the caption exists on
        // the bus; if the process ends first the benchmark stops with an error.
        while (!platform::WindowBus::exists(caption)) {
            if (velmora.state() == QProcess::NotRunning) {
                state.SkipWithError("the program ended before its window was shown");
                return;
            }
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        // With manual time only start to first window counts; closing, waiting and cleanup below
        // are not timed.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        SendMessageToWindow(caption, WM_CloseFormSilently, 0, 0);
        // Waits up to 30 seconds for the program to end after the close message, and kills it
        // otherwise.
        if (!velmora.waitForFinished(30000))
            velmora.kill();
        // The tips viewer it started, and anything else of the run.
        platform::EndProgramsOfSession(installRoot() + QStringLiteral("session"));
    }
}
BENCHMARK(StartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // A QCoreApplication exists for the whole run, so the processEvents calls in the poll loop
    // have an application object to serve.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
