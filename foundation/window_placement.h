#pragma once
// Where the main window opens when nothing is stored for it, and where a
// smaller window of the suite goes so that it does not cover the main window.

#include <QRect>
#include <QString>
#include <QSize>

class QWidget;

namespace velmora {

struct FormPlacement;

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

// Puts a window where its stored placement says: maximised, or at the stored
// normal size and position, each value that was read over the window's own.
// Nothing changes when nothing beyond the state was stored.
void ApplyFormPlacement(QWidget& window, const FormPlacement& placement);
// Stores where the window stands under its placement name: maximised, or its
// normal size and position.
void StoreWindowPlacement(const QWidget& window, const QString& formName);
// Reads the placement stored under the name and applies it.
void RestoreWindowPlacement(QWidget& window, const QString& formName);

} // namespace velmora
