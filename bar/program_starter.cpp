/*
 * Maps each bar program to its file name, the caption a running copy answers to, the message it is
 * woken with and its arguments, then hands these to WakeOrOpenProgram. The program folder is fixed
 * in the constructor and always ends with '/', so every path is simply the folder plus a file
 * name. The Configurations arguments depend on that folder, so the static entry table leaves them
 * empty and start fills them in.
 */
#include "bar/program_starter.h"

#include "foundation/product_texts.h"
#include "foundation/program_paths.h"
#include "foundation/settings_keys.h"
#include "foundation/shell_run.h"
#include "foundation/window_messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TopBar");

} // namespace

ProgramStarter::ProgramStarter(QWidget* owner, const QString& programFolder)
    : m_owner(owner), m_programFolder(programFolder.isEmpty() ? ProgramFolder() : programFolder)
{
    // The trailing '/' lets programPath and configurationsArguments append a bare file name; for
    // example "C:/Apps" becomes "C:/Apps/".
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
}

QString ProgramStarter::configurationsArguments() const
{
    // Only the bar's own file name is taken, not its full path. That name is joined to the program
    // folder, so a bar started from elsewhere still names the copy in that folder.
    return ConfigureToolParameters(m_programFolder + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString ProgramStarter::TipsArguments()
{
    return QStringLiteral("VelmoraTips.txt ") + QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Topbar\\Tips");
}

BarProgramEntry ProgramStarter::entry(BarProgram program)
{
    switch (program) {
    case BarProgram::Center:
        return {QStringLiteral("Velmora"), CenterTitle(), WM_ShowFormSilently, {}};
    case BarProgram::Alert:
        return {QStringLiteral("velmora_alert"), ReadProductName() + QStringLiteral(" Message"), WM_ShowNextReminder, {}};
    case BarProgram::DatabaseManager:
        return {QStringLiteral("velmora_dbtool"), QStringLiteral("Velmora Database Manager"), WM_ShowFormSilently, {}};
    case BarProgram::OutlookIntegration:
        return {QStringLiteral("velmora_outlook"), QStringLiteral("Velmora Outlook Integration"), WM_ShowFormSilently, {}};
    case BarProgram::ProjectIntegration:
        return {QStringLiteral("velmora_project"), QStringLiteral("Velmora Project Integration"), WM_ShowFormSilently, {}};
    case BarProgram::QuickBooksIntegration:
        return {QStringLiteral("velmora_quickbooks"), QStringLiteral("Velmora QuickBooks Integration"),
                WM_ShowFormSilently, {}};
    case BarProgram::Configurations:
        // The arguments stay empty here because entry is static and cannot see the folder; start
        // supplies them.
        return {QStringLiteral("velmora_setup"), {}, 0, {}}; // see configurationsArguments
    case BarProgram::Tips:
        return {QStringLiteral("velmora_tips"), {}, 0, TipsArguments()};
    case BarProgram::Upgrade:
        return {QStringLiteral("velmora_migrate"), {}, 0, {}};
    }
    // Reached only for a value outside the enum. The empty entry makes programPath return just the
    // folder.
    return {};
}

QString ProgramStarter::programPath(BarProgram program) const
{
    return m_programFolder + entry(program).programFile;
}

bool ProgramStarter::programExists(BarProgram program) const
{
    // isFile is false for a missing path and also for a directory. For example, an empty
    // programFile leaves the path as the folder itself, which counts as not present.
    return QFileInfo(programPath(program)).isFile();
}

bool ProgramStarter::start(BarProgram program)
{
    BarProgramEntry target = entry(program);
    // The only program whose arguments are computed per instance rather than taken from the table.
    if (program == BarProgram::Configurations)
        target.arguments = configurationsArguments();
    return WakeOrOpenProgram(m_owner, target.caption, target.message, programPath(program), target.arguments, kChannel);
}

} // namespace velmora
