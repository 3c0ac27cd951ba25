/*
 * Splits the tool's arguments into a program file and a caption, then derives the autostart
 * entry's program and name from them.
 */
#include "tools/setup/configure_command_line.h"

#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"

#include <QFileInfo>

namespace velmora {

namespace {
const QString kChannel = QStringLiteral("Configure");
}

ConfigureCommandLine ConfigureCommandLine::parse(const QStringList& arguments)
{
    ConfigureCommandLine line;
    if (!arguments.isEmpty())
        line.programFile = arguments.first();
    QStringList captionParts;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("FormShow: %1, ParamStr(%1): %2").arg(i + 1).arg(arguments.at(i)));
        captionParts << arguments.at(i);
    }
    // For example, ["topbar", "My", "Bar"] gives programFile "topbar" and caption "My Bar"; with
    // only one argument the caption is empty.
    line.barCaption = captionParts.join(QLatin1Char(' ')).trimmed();
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("strTopbarCaption: ") + line.barCaption);
    return line;
}

QString ConfigureCommandLine::autostartProgram() const
{
    // Only the file name is kept: "/x/y/topbar" gives "topbar", which is then looked for in
    // ProgramFolder(). An empty argument, or one ending in '/', gives an empty name.
    const QString name = QFileInfo(programFile.trimmed()).fileName();
    // Without a program file the entry would start a folder.
    if (name.isEmpty())
        return TopBarPath();
    return ProgramFolder() + name;
}

QString ConfigureCommandLine::autostartName() const
{
    return barCaption.isEmpty() ? QStringLiteral("Velmora TopBar") : barCaption;
}

} // namespace velmora
