/*
 * Maps a stored control-style number to the main window's tool-button style, its tool bar and
 * status bar style sheets and a navigation bar view number. Every case joins the shared menu bar
 * sheet with one button sheet and picks one status bar sheet. Numbers outside 0..4 take the
 * default style's look.
 */
#include "velmora/shell/display_look.h"

#include "foundation/comm_settings.h"

namespace velmora {

namespace {

// The menus sit in a tool bar of their own and take its background.
const QString kMenuOnBar = QStringLiteral("QMenuBar { background: transparent; }");

// Buttons show no edge until hovered (outset) or pressed or checked (inset). They are built on
// palette roles, so they follow the desktop colours; used by styles 0 and 1.
const QString kRaisedButtons = QStringLiteral(
    "QToolButton { border: 1px solid transparent; padding: 2px; }"
    "QToolButton:hover { border: 1px outset palette(mid); background: palette(button); }"
    "QToolButton:pressed, QToolButton:checked { border: 1px inset palette(mid); }");
// No border at all; only the background marks hover and checked; style 2.
const QString kFlatButtons = QStringLiteral(
    "QToolButton { border: none; padding: 3px; }"
    "QToolButton:hover { background: palette(midlight); }"
    "QToolButton:checked { background: palette(mid); }");
// Fixed colours rather than palette roles, so this look ignores the desktop theme; style 3.
const QString kXpButtons = QStringLiteral(
    "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfaf6, stop:1 #e8e6d9); }"
    "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
    "QToolButton:hover { border-color: #316ac5; background: #c1d2ee; }");
// Gradient bar with fixed colours and a navy frame on hovered and checked buttons; style 4.
const QString kOfficeButtons = QStringLiteral(
    "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #99c3f5);"
    " border: none; }"
    "QToolButton { border: 1px solid transparent; padding: 2px; }"
    "QToolButton:hover { border-color: #000080; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #fff5cc, stop:1 #ffdb75); }"
    "QToolButton:checked { border-color: #000080; background: #ffc073; }");

// Sunken frame around each status item; styles 0 and 1.
const QString kStandardStatus = QStringLiteral("QStatusBar::item { border: 1px inset palette(mid); }");
const QString kFlatStatus = QStringLiteral("QStatusBar::item { border: none; }");
const QString kXpStatus = QStringLiteral(
    "QStatusBar { background: #ece9d8; } QStatusBar::item { border: 1px solid #aca899; }");
const QString kOfficeStatus = QStringLiteral(
    "QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c4dbf9, stop:1 #9ebfee); }"
    "QStatusBar::item { border: none; border-right: 1px solid #6593cf; }");

} // namespace

DisplayLook displayLookOf(int style)
{
    switch (style) {
    case 0: return {Qt::ToolButtonIconOnly, kMenuOnBar + kRaisedButtons, kStandardStatus, 0};
    case 1: return {Qt::ToolButtonTextBesideIcon, kMenuOnBar + kRaisedButtons, kStandardStatus, 5};
    case 2: return {Qt::ToolButtonIconOnly, kMenuOnBar + kFlatButtons, kFlatStatus, 1};
    case 3: return {Qt::ToolButtonTextBesideIcon, kMenuOnBar + kXpButtons, kXpStatus, 9};
    case 4: return {Qt::ToolButtonTextBesideIcon, kMenuOnBar + kOfficeButtons, kOfficeStatus, 13};
    // An out-of-range number such as 7 or -1 returns kDefaultDisplayStyle's look; that constant
    // must lie in 0..4 for the recursion to end.
    default: return displayLookOf(kDefaultDisplayStyle);
    }
}

} // namespace velmora
