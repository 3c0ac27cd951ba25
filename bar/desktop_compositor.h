#pragma once
// Whether the desktop draws see-through windows: a compositing manager owns
// the screen (X11), or the display server composites itself (Wayland).

#include <QString>

namespace velmora {

// Asks the running desktop. The offscreen and minimal platforms never
// composite.
bool DesktopComposites();

// The decision itself, from the platform's name and, for X11, whether a
// compositing manager holds the screen's selection.
bool PlatformComposites(const QString& platformName, bool x11CompositorRunning);

} // namespace velmora
