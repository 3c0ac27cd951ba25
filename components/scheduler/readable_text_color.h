#pragma once
// Text that stays legible on any fill: WCAG relative luminance and contrast.

#include <QColor>

namespace velmora {

// 0 for black .. 1 for white, with the sRGB curve undone.
double RelativeLuminance(const QColor& color);
// 1 (the same) .. 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on the fill; either one reaches at
// least 4.5:1 on any opaque colour.
QColor ReadableTextColor(const QColor& fill);

} // namespace velmora
