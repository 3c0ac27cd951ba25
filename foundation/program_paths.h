#pragma once
// Where the suite's programs are: side by side in the running program's folder.

#include <QString>

namespace velmora {

QString ProgramFolder(); // with a trailing '/'
QString InstallRoot();   // the program folder's parent (or VELMORA_INSTALL_ROOT), trailing '/'

// A file a setting or a reminder names: a relative name such as
// "Sounds/chime.wav" or "Help/Velmora/index.htm" is one shipped below the
// install root (the working folder of a program the bar started means
// nothing to the user). Absolute paths, and names with nothing of that name
// below the root (a link, a command), come back as they are.
QString ShippedFilePath(const QString& fileName);

QString MainProgramPath();        // "Velmora"
QString TopBarPath();             // "velmora_bar"
QString AlertProgramPath();       // "velmora_alert"
QString DatabaseManagerPath();    // "velmora_dbtool"
QString ConfigurePath();          // "velmora_setup"
QString OutlookIntegrationPath(); // "velmora_outlook"
QString TipsViewerPath();         // "velmora_tips"
QString UpgradeManagerPath();     // "velmora_migrate"

} // namespace velmora
