/*
 * Computes window rectangles from an available screen area and from placements stored through
 * comm_settings, and moves widgets to those placements or records them. The main window's expected
 * rectangle comes from its placement stored under kMainWindowPlacementName, else a centred
 * default, and PlaceClearOf lets a smaller window avoid that rectangle. Storing writes the current
 * geometry and maximised state, so a later restore puts a normal window back at the same
 * rectangle.
 */
#include "foundation/window_placement.h"

#include "foundation/comm_settings.h"

#include <QString>
#include <QWidget>

#include <array>

namespace velmora {

QRect DefaultMainWindowGeometry(const QRect& available)
{
    // Integer division: an available 1920×1080 at the origin gives 1536×864, and centring leaves
    // margins of 192 and 108.
    const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
    QRect area(QPoint(0, 0), size);
    area.moveCenter(available.center());
    return area;
}

QRect PlaceClearOf(const QRect& available, const QRect& occupied, const QSize& size)
{
    const QSize fitted = size.boundedTo(available.size());
    const int middleX = available.left() + (available.width() - fitted.width()) / 2;
    const int middleY = available.top() + (available.height() - fitted.height()) / 2;
    // right() is the last pixel inside the area, hence the +1: an area from 0 to 1919 and a
    // 400-wide window give x 1520, flush with the edge.
    const int right = available.right() - fitted.width() + 1;
    const int bottom = available.bottom() - fitted.height() + 1;
    const std::array<QPoint, 4> edges = {QPoint(right, middleY), QPoint(middleX, bottom),
                                         QPoint(available.left(), middleY), QPoint(middleX, available.top())};
    for (const QPoint& corner : edges) {
        const QRect place(corner, fitted);
        if (!place.intersects(occupied))
            return place;
    }
    return QRect(QPoint(right, bottom), fitted);
}

QRect ExpectedMainWindowGeometry(const QRect& available)
{
    const FormPlacement stored = ReadFormPlacement(QLatin1String(kMainWindowPlacementName));
    if (stored.windowState == QLatin1String("wsMaximized"))
        return available;
    // All four values must be stored; a partial placement falls back to the default.
    if (stored.height && stored.left && stored.top && stored.width)
        return QRect(*stored.left, *stored.top, *stored.width, *stored.height);
    return DefaultMainWindowGeometry(available);
}

void ApplyFormPlacement(QWidget& window, const FormPlacement& placement)
{
    if (placement.windowState == QLatin1String("wsMaximized")) {
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!placement.height)
        return;
    window.setWindowState(Qt::WindowNoState);
    QRect area = window.geometry();
    area.setHeight(*placement.height);
    if (placement.left)
        area.moveLeft(*placement.left);
    if (placement.top)
        area.moveTop(*placement.top);
    if (placement.width)
        area.setWidth(*placement.width);
    window.setGeometry(area);
}

void StoreWindowPlacement(const QWidget& window, const QString& formName)
{
    const QRect area = window.geometry();
    WriteFormPlacement(window.isMaximized() ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"), formName,
                       area.height(), area.width(), area.top(), area.left());
}

void RestoreWindowPlacement(QWidget& window, const QString& formName)
{
    ApplyFormPlacement(window, ReadFormPlacement(formName));
}

} // namespace velmora
