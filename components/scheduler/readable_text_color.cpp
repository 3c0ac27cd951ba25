/*
 * Picks a text colour for a fill by contrast: channels are linearised, weighted into relative
 * luminance, and compared as (lighter + 0.05) / (darker + 0.05).
 */
#include "components/scheduler/readable_text_color.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

double linear(double channel)
{
    // Linear below 0.04045, a 2.4 power curve above it.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double x = RelativeLuminance(a);
    const double y = RelativeLuminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor ReadableTextColor(const QColor& fill)
{
    const QColor dark(0x1a, 0x1a, 0x1a);
    const QColor light(Qt::white);
    // The softer black only where it still clears 4.5:1, else pure black.
    if (ContrastRatio(fill, dark) >= 4.5 && ContrastRatio(fill, dark) >= ContrastRatio(fill, light))
        return dark;
    // When the soft black fails, the choice is pure black or white, whichever contrasts more.
    return ContrastRatio(fill, Qt::black) >= ContrastRatio(fill, light) ? QColor(Qt::black) : light;
}

} // namespace velmora
