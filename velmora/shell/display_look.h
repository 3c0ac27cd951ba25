#pragma once
// What each of the five control styles (Standard, Enhanced, Flat, XP,
// Office11) means for the main window's tool bars, status bar and
// navigation bar.

#include <Qt>
#include <QString>

namespace velmora {

struct DisplayLook {
    Qt::ToolButtonStyle toolButtons = Qt::ToolButtonIconOnly;
    QString toolBarSheet;   // raised or flat buttons, the bar's background
    QString statusBarSheet; // the status bar's paint style
    int navigatorView = 0;  // NavigationBar::setViewNumber
};

// style 0..4; anything else reads as the default style 4.
DisplayLook displayLookOf(int style);

} // namespace velmora
