/*
 * Resolves the suite's program and shipped-file paths from the platform's program folder and
 * install root; both end in '/', so each name is appended without a separator.
 */
#include "foundation/program_paths.h"

#include "platform/locations.h"

#include <QFileInfo>

namespace velmora {

QString ProgramFolder() { return platform::programFolder(); }
QString InstallRoot() { return platform::installRoot(); }

QString ShippedFilePath(const QString& fileName)
{
    // Empty and absolute names are returned unchanged without touching the disk.
    if (fileName.isEmpty() || QFileInfo(fileName).isAbsolute())
        return fileName;
    const QString shipped = InstallRoot() + fileName;
    // Example: "Sounds/chime.wav" becomes <root>Sounds/chime.wav when that file exists; otherwise
    // the bare name comes back.
    return QFileInfo::exists(shipped) ? shipped : fileName;
}

QString MainProgramPath() { return ProgramFolder() + QStringLiteral("Velmora"); }
QString TopBarPath() { return ProgramFolder() + QStringLiteral("velmora_bar"); }
QString AlertProgramPath() { return ProgramFolder() + QStringLiteral("velmora_alert"); }
QString DatabaseManagerPath() { return ProgramFolder() + QStringLiteral("velmora_dbtool"); }
QString ConfigurePath() { return ProgramFolder() + QStringLiteral("velmora_setup"); }
QString OutlookIntegrationPath() { return ProgramFolder() + QStringLiteral("velmora_outlook"); }
QString TipsViewerPath() { return ProgramFolder() + QStringLiteral("velmora_tips"); }
QString UpgradeManagerPath() { return ProgramFolder() + QStringLiteral("velmora_migrate"); }

} // namespace velmora
