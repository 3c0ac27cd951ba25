/*
 * Draws the help icon at 16, 24 and 32 pixels, each a blue antialiased disc with a bold white "?"
 * centred on it, all added to one QIcon so Qt can pick the closest size.
 */
#include "foundation/help_icon.h"

#include <QPainter>
#include <QPixmap>

namespace velmora {

QIcon HelpIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(46, 110, 190));
        // The half-pixel inset keeps the antialiased rim inside the pixmap; the glyph is two
        // thirds of the size, e.g. 21 pixels at 32.
        painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(size * 2 / 3);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace velmora
