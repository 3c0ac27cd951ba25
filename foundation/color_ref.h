#pragma once
// Colours are stored the way the suite's files have always held them: one
// integer 0x00BBGGRR (red in the low byte).

#include <QColor>

namespace velmora {

inline QColor ColorFromColorRef(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline int ColorRefOf(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace velmora
