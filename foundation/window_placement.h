#pragma once
// Where the main window opens when nothing is stored for it, and where a
// smaller window of the suite goes so that it does not cover the main window.

#include <QRect>
#include <QSize>

namespace velmora {

// The name the main window's placement is stored under (below "Velmora Center").
inline constexpr char kMainWindowPlacementName[] = "VelmoraMainForm";

// Four fifths of the available area each way, centred in it.
QRect DefaultMainWindowGeometry(const QRect& available);

// A place for a window of that size inside the available area and clear of
// the occupied rectangle: against the right edge, else the bottom, left or
// top edge; when none is clear, the bottom right corner. The size is cut to
// the available area.
QRect PlaceClearOf(const QRect& available, const QRect& occupied, const QSize& size);

// Where the main window stands or will open: its stored normal placement,
// the whole area when it is stored maximised, otherwise the default.
QRect ExpectedMainWindowGeometry(const QRect& available);

} // namespace velmora
