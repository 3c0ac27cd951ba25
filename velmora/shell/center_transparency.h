#pragma once
// The main window's see-through settings under "Velmora Center\Options" and
// how much of them a Qt window can honour.

class QWidget;

namespace velmora {

struct CenterTransparency {
    bool customize = false;        // "VelmoraCenterCustomizeTransparent": apply the rest
    bool alphaBlend = false;       // "VelmoraCenterAlphaBlend"
    int alphaValue = 0;            // "VelmoraCenterAlphaBlendValue", 0..255
    bool transparentColor = false; // "VelmoraCenterTransparntColor"
    int colorValue = -1;           // "VelmoraCenterTransparentColorValue"; -1 the window background
    bool operator==(const CenterTransparency&) const = default;
};

// Read in the order above; the first value that is missing or of another
// type ends the reading (logged) and the rest keep their defaults.
CenterTransparency ReadCenterTransparency();

// 1.0 unless customised alpha blending is on. The value is kept within the
// Options dialog's range (20..255), so a stored 0 cannot make the window
// vanish beyond reach.
double windowOpacityOf(const CenterTransparency& settings);

// Sets the window's opacity. A see-through colour has no portable
// counterpart in Qt (it needs a per-pixel mask of the window system), so that
// flag and colour are read and otherwise left alone.
void ApplyCenterTransparency(QWidget* window, const CenterTransparency& settings);

} // namespace velmora
