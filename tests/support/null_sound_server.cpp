/*
 * Starts a private PulseAudio daemon with a null sink in a temporary folder, waits until its
 * socket accepts, and only then points this process's environment at it. setEnv() remembers each
 * variable's value before its first change, so the destructor can restore or unset it. The
 * destructor first ends a speech daemon started below the folder, then the PulseAudio process,
 * then restores the environment. sinkInputs() asks pactl for the streams on that server. When
 * start() fails, m_error holds the reason and the environment is untouched.
 */
#include "tests/support/null_sound_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace velmora::test {

// A short folder: the server's socket path must stay within the kernel's limit.
NullSoundServer::NullSoundServer() : m_dir(QStringLiteral("/tmp/velmora-sound-XXXXXX")) {}

NullSoundServer::~NullSoundServer()
{
    // Done first: the pid file it reads lives in m_dir, which is removed only when the member is
    // destroyed after this body.
    stopSpeechDaemon();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Escalates to SIGKILL when SIGTERM has not ended the daemon within 5 s.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // Each variable goes back to its value from before the first setEnv, or is removed when it was
    // unset then.
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

QString NullSoundServer::serverAddress() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("pulse/native"));
}

void NullSoundServer::setEnv(const char* name, const QString& value)
{
    // Only the first call for a name saves, so repeated calls still restore the value from before
    // the server.
    if (!m_saved.count(name))
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    qputenv(name, value.toLocal8Bit());
}

bool NullSoundServer::start(int msecs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    const QString runtime = m_dir.path();
    QDir(runtime).mkpath(QStringLiteral("pulse"));
    QDir(runtime).mkpath(QStringLiteral("config"));

    // Everything the daemon writes (cookie, state) stays in the folder, even
    // when it runs as root without a system-wide instance.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), runtime);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime + QStringLiteral("/config"));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), runtime + QStringLiteral("/pulse"));
    // Removed so the daemon does not inherit another server's address or a session bus.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_process.setProcessEnvironment(environment);
    // Stdout and stderr both go to pulseaudio.log, which is read back when the socket never
    // answers.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(runtime + QStringLiteral("/pulseaudio.log"));
    m_process.start(daemon, {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                             QStringLiteral("--system=no"), QStringLiteral("--use-pid-file=no"),
                             QStringLiteral("--disallow-exit"), QStringLiteral("-n"),
                             QStringLiteral("--load=module-null-sink sink_name=velmora_null"),
                             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")});
    if (!m_process.waitForStarted(msecs)) {
        m_error = QStringLiteral("pulseaudio could not be started: ") + m_process.errorString();
        return false;
    }

    const QString socket = m_dir.filePath(QStringLiteral("pulse/native"));
    const QDeadlineTimer deadline(msecs);
    bool answered = false;
    // Probes the socket about every 50 ms, each attempt waiting up to 200 ms, and stops early once
    // the daemon has exited; a connection that succeeds is dropped at once.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        QLocalSocket probe;
        probe.connectToServer(socket);
        if (probe.waitForConnected(200)) {
            probe.abort();
            answered = true;
            break;
        }
        QThread::msleep(50);
    }
    if (!answered) {
        QFile log(runtime + QStringLiteral("/pulseaudio.log"));
        log.open(QIODevice::ReadOnly);
        // Only the last 600 characters of the log go into the error.
        m_error = QStringLiteral("pulseaudio did not answer: ") + QString::fromLocal8Bit(log.readAll()).right(600);
        return false;
    }

    // This process's sound (Qt Multimedia) and the speech daemon that the
    // voice spawns below XDG_RUNTIME_DIR both go to the null sink.
    setEnv("PULSE_SERVER", serverAddress());
    setEnv("PULSE_COOKIE", runtime + QStringLiteral("/config/cookie"));
    setEnv("PULSE_SINK", QStringLiteral("velmora_null"));
    setEnv("XDG_RUNTIME_DIR", runtime);
    return true;
}

QStringList NullSoundServer::sinkInputs() const
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    // An empty list when pactl does not finish within 5 s; otherwise one entry per non-empty
    // output line.
    if (!pactl.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The speech daemon outlives its client by a few seconds; one spawned for
// this server is ended with it (only when its command line names our folder).
void NullSoundServer::stopSpeechDaemon()
{
    if (!m_dir.isValid())
        return;
    QFile pidFile(m_dir.filePath(QStringLiteral("speech-dispatcher/pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    // toLongLong gives 0 for unreadable content, so a bad pid file ends here too; pids 0 and 1 are
    // never signalled.
    if (pid <= 1)
        return;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // SIGTERM is sent only when /proc shows a process whose command line contains this folder's
    // path, so a pid now used by another program is left alone.
    if (!commandLine.open(QIODevice::ReadOnly) || !commandLine.readAll().contains(m_dir.path().toLocal8Bit()))
        return;
    ::kill(pid_t(pid), SIGTERM);
}

} // namespace velmora::test
