#pragma once
// Colours as the database keeps them: one integer, red in the low byte,
// then green, then blue (16777215 is white).

#include <QColor>
#include <QVariant>

namespace velmora {

inline QColor ColorFromStored(qint64 stored)
{
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

inline int StoredColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace velmora
