#pragma once
// How the main window reaches the suite's other programs: bring a running
// one forward by its caption, or start its program file from our folder.

#include <QString>

class QWidget;

namespace velmora {

struct SatelliteProgram {
    QString caption;     // the window it shows
    int message = 0;     // posted to bring a running copy forward
    QString programFile; // started when no such window exists
};

SatelliteProgram TopBarSatellite();  // "<product> TopBar", 2038, velmora_bar
SatelliteProgram OutlookSatellite(); // "Velmora Outlook Integration", 2039, velmora_outlook

// Posts the message when the window exists and does nothing else; otherwise
// opens the program (a failure shows the shell's error box). True when the
// window existed.
bool StartSatellite(QWidget* owner, const SatelliteProgram& program);

// The tips viewer with the tips file and our tips key; unless asked from the
// menu, only while "Show Tips" is on.
void LaunchTipsViewer(QWidget* owner, bool fromMenu);
QString TipsViewerParameters();

void OpenDatabaseManager(QWidget* owner);
// The configuration tool beside us, told our program file and the launcher
// bar's caption. programFolder: where both are; empty for our own folder.
void OpenConfigurations(QWidget* owner, const QString& programFolder = QString());

} // namespace velmora
