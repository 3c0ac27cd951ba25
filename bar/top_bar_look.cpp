/*
 * Reads the bar's colours and translucency from the TopBar section of the ini file, passing a
 * fallback for each key. It also turns the translucency settings into a window opacity.
 */
#include "bar/top_bar_look.h"

#include "foundation/color_ref.h"
#include "foundation/config_ini.h"

#include <algorithm>

namespace velmora {

TopBarLook TopBarLook::read(const ConfigIni& ini)
{
    const QString section = QLatin1String(kTopBarSection);
    TopBarLook look;
    look.transparent = ini.readBool(section, QStringLiteral("Transparent"), true);
    look.textColor = ColorFromColorRef(ini.readInteger(section, QStringLiteral("TextColor"), 65280));
    look.backgroundColor = ColorFromColorRef(ini.readInteger(section, QStringLiteral("TextBackgroundColor"), 0));
    look.alphaBlend = ini.readBool(section, QStringLiteral("AlphaBlend"), true);
    // Out-of-range values in the file are pinned to 0..255, so opacity() always stays within 0..1.
    look.alphaBlendValue = std::clamp(ini.readInteger(section, QStringLiteral("AlphaBlendValue"), 188), 0, 255);
    return look;
}

double TopBarLook::opacity() const
{
    // With the default 188 the window opacity is 188 / 255 ≈ 0.74; with AlphaBlend off the bar is
    // fully opaque whatever the value.
    return alphaBlend ? alphaBlendValue / 255.0 : 1.0;
}

} // namespace velmora
