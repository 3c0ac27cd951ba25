#include "tests/support/sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace velmora::test {

Sandbox::Sandbox()
{
    QDir root(m_dir.path());
    for (const char* folder : {"root/bin", "root/Data", "root/Config", "root/Help", "root/Backup",
                               "root/Agents", "config", "session"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(m_dir.path() + QStringLiteral("/session"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    setEnv("VELMORA_INSTALL_ROOT", installRoot());
    setEnv("VELMORA_HKCU", settingsStorePath());
    setEnv("VELMORA_SESSION", sessionFolder());
    setEnv("VELMORA_DIALOGS", dialogsLogPath());
    setEnv("VELMORA_DIALOG_ANSWERS", QString());
    setEnv("VELMORA_POWER_ACTIONS", QStringLiteral("record:") + powerLogPath());
    setEnv("VELMORA_SHELL_OPEN", QStringLiteral("record:") + shellLogPath());
    setEnv("VELMORA_FAKE_NOW", QString());
    setEnv("XDG_CONFIG_HOME", path() + QStringLiteral("/config"));
}

namespace {

// Processes (other than this one) whose environment names the session folder:
// every program a test started, and every program those started in turn.
QList<pid_t> programsOfSession(const QString& sessionFolder)
{
    const QByteArray wanted = "VELMORA_SESSION=" + QFile::encodeName(sessionFolder);
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber || pid == getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(wanted))
            found.append(pid);
    }
    return found;
}

// A test must not leave anything of ours running, whatever it forgot to end.
void endProgramsOfSession(const QString& sessionFolder)
{
    QList<pid_t> running = programsOfSession(sessionFolder);
    if (running.isEmpty())
        return;
    for (pid_t pid : running)
        kill(pid, SIGTERM);
    QDeadlineTimer deadline(3000);
    while (!running.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(20);
        running = programsOfSession(sessionFolder);
    }
    for (pid_t pid : running)
        kill(pid, SIGKILL);
}

} // namespace

Sandbox::~Sandbox()
{
    endProgramsOfSession(sessionFolder());
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

QString Sandbox::installRoot() const { return path() + QStringLiteral("/root/"); }
QString Sandbox::settingsStorePath() const { return path() + QStringLiteral("/config/registry.sqlite"); }
QString Sandbox::sessionFolder() const { return path() + QStringLiteral("/session"); }
QString Sandbox::dialogsLogPath() const { return path() + QStringLiteral("/dialogs.log"); }
QString Sandbox::powerLogPath() const { return path() + QStringLiteral("/power.log"); }
QString Sandbox::shellLogPath() const { return path() + QStringLiteral("/shell.log"); }

QStringList Sandbox::recordedShellOpens() const
{
    QFile file(shellLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Sandbox::setEnv(const char* name, const QString& value)
{
    const QByteArray key(name);
    if (!m_saved.contains(key))
        m_saved[key] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

QProcessEnvironment Sandbox::processEnvironment() const
{
    return QProcessEnvironment::systemEnvironment();
}

} // namespace velmora::test
