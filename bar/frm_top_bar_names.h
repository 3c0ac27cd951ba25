#pragma once
// The names the bar window's parts share. Only the bar window's own files
// include this.

#include <QIcon>
#include <QString>

namespace velmora::frm_top_bar {

inline const QString kChannel = QStringLiteral("FrmTopBar");
inline constexpr int kLabelFontPixels = 13;
inline constexpr int kSmallestLabelFontPixels = 9;

// The bar's idle picture: a clock face on the bar's maroon.
QIcon idleIcon();
// The "No Notification" picture shows the off state: a struck-through bell.
QIcon notificationOffIcon();

} // namespace velmora::frm_top_bar
