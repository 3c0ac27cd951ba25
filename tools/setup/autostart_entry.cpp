/*
 * Manages one desktop autostart file under the XDG config home. install writes the file whole
 * through QSaveFile and remove deletes it. startsProgram reads the Exec value back and compares it
 * with what execLine builds, so a match needs exactly the same escaping on both sides. Failures to
 * create the folder, write the file or remove it raise velmora::Exception, while a missing file
 * just makes startsProgram false and remove a no-op.
 */
#include "tools/setup/autostart_entry.h"

#include "foundation/debug_agent.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace velmora {

namespace {
const QString kChannel = QStringLiteral("Configure");
const QString kExecKey = QStringLiteral("Exec=");

QString configHome()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    if (!home.isEmpty())
        return home;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The entry's Exec value as written; empty when there is none.
QString storedExec()
{
    QFile file(AutostartEntry::path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The first line that starts with exactly "Exec=" wins; a line with leading blanks is not
        // seen.
        if (line.startsWith(kExecKey))
            return line.mid(kExecKey.size());
    }
    return QString();
}
} // namespace

QString AutostartEntry::path()
{
    return configHome() + QStringLiteral("/autostart/velmora-topbar.desktop");
}

QString AutostartEntry::execLine(const QString& programFile)
{
    // Inside a quoted Exec argument '"', '`', '$' and '\' take a backslash,
    // the value as a whole then doubles every backslash, and '%' is written
    // twice so it is not taken for a field code.
    QString quoted;
    for (const QChar c : programFile) {
        // For example, /opt/a$b becomes "/opt/a\\$b" and 50% becomes 50%%, each wrapped in quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool AutostartEntry::startsProgram(const QString& programFile)
{
    return storedExec() == execLine(programFile);
}

void AutostartEntry::install(const QString& name, const QString& programFile)
{
    const QString file = path();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw Exception(QStringLiteral("Can not create the folder of ") + file);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Can not write ") + file + QStringLiteral(": ") + out.errorString());
    QString singleLineName = name;
    // Line breaks in the name become blanks, so the name cannot start a new key.
    singleLineName.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + singleLineName
                         + QStringLiteral("\n") + kExecKey + execLine(programFile)
                         + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    out.write(text.toUtf8());
    // commit replaces the old file only when the whole text was written; on failure the previous
    // entry stays as it was.
    if (!out.commit())
        throw Exception(QStringLiteral("Can not write ") + file + QStringLiteral(": ") + out.errorString());
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("Autostart entry written: ") + file);
}

void AutostartEntry::remove()
{
    QFile file(path());
    if (!file.exists())
        return;
    if (!file.remove())
        throw Exception(QStringLiteral("Can not remove ") + file.fileName() + QStringLiteral(": ") + file.errorString());
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("Autostart entry removed: ") + file.fileName());
}

} // namespace velmora
