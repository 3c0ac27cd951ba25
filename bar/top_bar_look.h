#pragma once
// The launcher bar's look from the "TopBar" section of Config.INI: colours,
// translucency and whether the form's own colour is see-through.

#include <QColor>

namespace velmora {

class ConfigIni;

inline constexpr char kTopBarSection[] = "TopBar";

struct TopBarLook {
    bool transparent = true;         // "Transparent"
    QColor textColor{0, 255, 0};     // "TextColor", lime
    QColor backgroundColor{0, 0, 0}; // "TextBackgroundColor", black
    bool alphaBlend = true;          // "AlphaBlend"
    int alphaBlendValue = 188;       // "AlphaBlendValue", 0 see-through .. 255 opaque

    static TopBarLook read(const ConfigIni& ini);
    // The window opacity the translucency settings give.
    double opacity() const;
    // Whether the strip lets the desktop show through around the label:
    // only with "Transparent" set and a desktop that composites; otherwise
    // the strip is painted opaque in its own colour.
    bool seeThrough(bool desktopComposites) const { return transparent && desktopComposites; }
};

} // namespace velmora
