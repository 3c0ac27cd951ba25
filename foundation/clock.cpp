/*
 * Chooses the program's time source. Clock::current gives an installed clock, or else a default
 * picked once from the environment: a FileClock when VELMORA_FAKE_CLOCK_FILE is set, a
 * StartedClock from VELMORA_FAKE_NOW, and otherwise the system clock. The fake clocks run on from
 * a set moment with real elapsed time. FileClock::write records a moment together with the real
 * time, and FileClock::now advances from it.
 */
#include "foundation/clock.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSaveFile>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

// Release on install and acquire on read make a clock built before install fully visible to the
// threads that read it.
std::atomic<const Clock*> g_installed{nullptr};

const Clock& defaultClock()
{
    // Made once, on first use, with the environment read at that moment; later changes are not
    // seen, and the default is never deleted.
    static const Clock* const clock = []() -> const Clock* {
        const QString shared = qEnvironmentVariable("VELMORA_FAKE_CLOCK_FILE");
        if (!shared.isEmpty())
            return new FileClock(shared);
        const QString fake = qEnvironmentVariable("VELMORA_FAKE_NOW");
        if (!fake.isEmpty()) {
            if (const auto start = DateTime::fromIsoText(fake))
                return new StartedClock(*start);
            std::fprintf(stderr, "VELMORA_FAKE_NOW=%s is not YYYY-MM-DDTHH:MM:SS; using the system clock\n",
                         qPrintable(fake));
        }
        return new SystemClock;
    }();
    return *clock;
}

} // namespace

const Clock& Clock::current()
{
    const Clock* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : defaultClock();
}

// The clock is not owned, so it must outlive its use; nullptr returns to the default.
void Clock::install(const Clock* clock)
{
    g_installed.store(clock, std::memory_order_release);
}

DateTime SystemClock::now() const
{
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

StartedClock::StartedClock(DateTime start) : m_start(start)
{
    m_elapsed.start();
}

DateTime StartedClock::now() const
{
    // A start of 09:00:00 read 1500 ms after construction gives 09:00:01.500.
    return m_start.addMsecs(m_elapsed.elapsed());
}

struct FileClock::State {
    QString path;
    QMutex mutex;
    std::filesystem::file_time_type seen{};
    bool valid = false;
    DateTime moment;
    qint64 realMsecs = 0;
};

FileClock::FileClock(QString path) : m_state(std::make_unique<State>())
{
    m_state->path = std::move(path);
}

FileClock::~FileClock() = default;

DateTime FileClock::now() const
{
    State& state = *m_state;
    // now() is const but updates the cached reading, so calls from several threads are serialised.
    QMutexLocker lock(&state.mutex);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(state.path.toStdString(), error);
    // The file is parsed again only when its write time changes; a file whose time cannot be read
    // keeps the last reading.
    if (!error && written != state.seen) {
        state.seen = written;
        state.valid = false;
        QFile file(state.path);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList parts = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char(' '));
            bool numeric = false;
            // The file must hold exactly an ISO moment and a number separated by one space;
            // anything else falls back to the system clock until the file changes.
            const qint64 real = parts.size() == 2 ? parts[1].toLongLong(&numeric) : 0;
            if (const auto moment = DateTime::fromIsoText(parts[0]); moment && numeric) {
                state.moment = *moment;
                state.realMsecs = real;
                state.valid = true;
            }
        }
    }
    if (!state.valid)
        return SystemClock().now();
    // A file holding moment M with real time 1000 ms, read at 61000 ms, gives M plus one minute.
    return state.moment.addMsecs(QDateTime::currentMSecsSinceEpoch() - state.realMsecs);
}

bool FileClock::write(const QString& path, DateTime moment)
{
    // QSaveFile replaces the file only on commit, so readers never parse a half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(moment.toIsoText().toUtf8() + ' ' +
               QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    return file.commit();
}

} // namespace velmora
