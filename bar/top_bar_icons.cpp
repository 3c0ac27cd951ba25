/*
 * Paints the bar's two icons into transparent pixmaps at run time. One is a 32-pixel dark red
 * rounded tile with a white disc and two strokes from its centre. The other is a 16-pixel amber
 * bell-like shape struck through by a red diagonal.
 */
#include "bar/frm_top_bar_names.h"

#include <QPainter>
#include <QPixmap>

namespace velmora::frm_top_bar {

QIcon idleIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(128, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(6, 6, 20, 20));
    painter.setPen(QPen(QColor(128, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Both strokes start at the disc's centre (16,16): one runs 7 pixels straight up, the other
    // runs down and to the right.
    painter.drawLine(QPointF(16, 16), QPointF(16, 9));
    painter.drawLine(QPointF(16, 16), QPointF(21, 18));
    return QIcon(picture);
}

QIcon notificationOffIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 150, 0));
    painter.drawRoundedRect(QRectF(4, 3, 8, 9), 3, 3);
    painter.drawRect(QRectF(3, 10, 10, 2));
    painter.drawEllipse(QRectF(7, 12, 2, 2.5));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    // The red stroke crosses the whole 16-pixel picture from bottom-left to top-right, over the
    // amber shape drawn before it.
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
    return QIcon(picture);
}

} // namespace velmora::frm_top_bar
