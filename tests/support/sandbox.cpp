/*
 * Builds a throwaway folder tree for one test and points the program's environment variables at
 * paths inside it. On destruction it ends the session's programs and puts each changed variable
 * back. All variable changes here go through setEnv, which remembers each name's value from before
 * its first change. The destructor therefore restores the outer value however often a test rewrote
 * it.
 */
#include "tests/support/sandbox.h"

#include "platform/session_programs.h"

#include <QDir>
#include <QFile>

namespace velmora::test {

Sandbox::Sandbox()
{
    QDir root(m_dir.path());
    for (const char* folder : {"root/bin", "root/Data", "root/Config", "root/Help", "root/Backup",
                               "root/Agents", "config", "session"})
        root.mkpath(QString::fromLatin1(folder));
    // Only the owner may read, write or enter the session folder.
    QFile::setPermissions(m_dir.path() + QStringLiteral("/session"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    setEnv("VELMORA_INSTALL_ROOT", installRoot());
    setEnv("VELMORA_HKCU", settingsStorePath());
    setEnv("VELMORA_SESSION", sessionFolder());
    setEnv("VELMORA_DIALOGS", dialogsLogPath());
    // An empty value unsets the variable, so a value inherited from the outer environment cannot
    // leak into the test.
    setEnv("VELMORA_DIALOG_ANSWERS", QString());
    setEnv("VELMORA_POWER_ACTIONS", QStringLiteral("record:") + powerLogPath());
    setEnv("VELMORA_SHELL_OPEN", QStringLiteral("record:") + shellLogPath());
    setEnv("VELMORA_FAKE_NOW", QString());
    setEnv("XDG_CONFIG_HOME", path() + QStringLiteral("/config"));
}

Sandbox::~Sandbox()
{
    // A test must not leave anything of ours running, whatever it forgot to end.
    platform::EndProgramsOfSession(sessionFolder());
    // Runs after the programs are ended; a name saved as nullopt was unset before the sandbox and
    // is unset again.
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
    // Only the first change of a name saves its prior value: setEnv("X", "a") then setEnv("X",
    // "b") still keeps X's outer value for the destructor.
    if (!m_saved.contains(key))
        m_saved[key] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

QProcessEnvironment Sandbox::processEnvironment() const
{
    // systemEnvironment reads the process environment as it is now, so it already carries every
    // setEnv change.
    return QProcessEnvironment::systemEnvironment();
}

} // namespace velmora::test
