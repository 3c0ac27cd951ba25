/*
 * Describes the suite's satellite programs and starts them or the helper tools. A satellite is
 * first woken through its window caption and message, and is opened from its program file only
 * when no such window exists. The tips viewer, database manager and configuration tool are opened
 * directly with the Open verb in a normal window. The tips viewer opens only when asked from the
 * menu or while tips are switched on.
 */
#include "velmora/shell/suite_programs.h"

#include "foundation/comm_settings.h"
#include "foundation/product_texts.h"
#include "foundation/program_paths.h"
#include "foundation/settings_keys.h"
#include "foundation/shell_run.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmVelmora");
const QString kOpen = QStringLiteral("Open");
constexpr int kNormalWindow = 1;

} // namespace

SatelliteProgram TopBarSatellite()
{
    return {TopBarTitle(), 2038, TopBarPath()};
}

SatelliteProgram OutlookSatellite()
{
    return {QStringLiteral("Velmora Outlook Integration"), 2039, OutlookIntegrationPath()};
}

bool StartSatellite(QWidget* owner, const SatelliteProgram& program)
{
    return WakeOrOpenProgram(owner, program.caption, program.message, program.programFile, QString(), kChannel);
}

QString TipsViewerParameters()
{
    // Example: with product root R this gives "VelmoraTips.txt R\Velmora Center\Tips", the file
    // name and the key separated by one space.
    return QStringLiteral("VelmoraTips.txt ") + QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Tips");
}

void LaunchTipsViewer(QWidget* owner, bool fromMenu)
{
    const TipsSettings tips = ReadTipsSettings();
    if (!fromMenu && !tips.showTips)
        return;
    ShellRun(owner, kOpen, TipsViewerPath(), kNormalWindow, QString(), TipsViewerParameters());
}

void OpenDatabaseManager(QWidget* owner)
{
    ShellRun(owner, kOpen, DatabaseManagerPath(), kNormalWindow);
}

void OpenConfigurations(QWidget* owner, const QString& programFolder)
{
    // The folder is joined to file names with nothing between them, so a given programFolder needs
    // its trailing separator.
    const QString folder = programFolder.isEmpty() ? ProgramFolder() : programFolder;
    const QString ownFile = folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ShellRun(owner, kOpen, folder + QFileInfo(ConfigurePath()).fileName(), kNormalWindow, QString(),
             ConfigureToolParameters(ownFile));
}

} // namespace velmora
