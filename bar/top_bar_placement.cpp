/*
 * Keeps the bar's place on screen. It restores the stored Left and Top values, falling back to the
 * top centre of the primary screen. It lets the user drag the bar with the left button, snapping
 * it to screen edges, and writes the place back only after a drag that really moved it.
 * m_shownPosition holds the place the bar rests at while it is slid away, and restingPosition
 * chooses between that and pos(), so a save made while hidden stores the visible place.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"
#include "bar/top_bar_menu.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace velmora {

using namespace frm_top_bar;

namespace {

constexpr int kSnapDistance = 10;

QString positionKey()
{
    return QLatin1String(kProductRootKey) + QLatin1Char('\\') + QLatin1String(kTopBarPositionKey);
}

} // namespace

// --- position ---------------------------------------------------------------------

QPoint TFrmTopBar::defaultPosition() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without any primary screen, an area the size of the bar stands in, which gives a default
    // place of (0, 0).
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, kClientWidth, kClientHeight);
    return QPoint(area.left() + (area.width() - kClientWidth) / 2, area.top());
}

void TFrmTopBar::restorePosition()
{
    std::optional<int> left;
    std::optional<int> top;
    readSettingsBatch(kChannel, positionKey(), QStringLiteral("Failed to get information from Registry."),
                      [&](RegistryKey& key) {
                          left = key.readInteger(QStringLiteral("Left"));
                          top = key.readInteger(QStringLiteral("Top"));
                      });
    // Both values must be stored; a lone Left or Top is ignored.
    QPoint position = left && top ? QPoint(*left, *top) : defaultPosition();
    // A place stored on a screen that is gone would leave the bar out of
    // reach for good.
    if (!QGuiApplication::screenAt(position + QPoint(kClientWidth / 2, kClientHeight / 2))) {
        log(QStringLiteral("RestorePosition: the stored place is on no screen; the bar goes to the top centre."));
        position = defaultPosition();
    }
    move(position);
    m_shownPosition = pos();
}

QPoint TFrmTopBar::restingPosition() const
{
    return m_slidAway ? m_shownPosition : pos();
}

void TFrmTopBar::SavePosition()
{
    const QPoint position = restingPosition();
    writeSettingsBatch(kChannel, positionKey(), QStringLiteral("Failed to write registry."), [&](RegistryKey& key) {
        key.writeInteger(QStringLiteral("Left"), position.x());
        key.writeInteger(QStringLiteral("Top"), position.y());
    });
}

QPoint TFrmTopBar::snapToEdges(QPoint position) const
{
    // The screen under the bar's centre is used, then the primary screen; with no screen at all
    // the position is returned unchanged.
    const QScreen* screen = QGuiApplication::screenAt(position + QPoint(width() / 2, height() / 2));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return position;
    const QRect area = screen->availableGeometry();
    // Each edge snaps when it is within 10 pixels. Later checks win, so a bar close to both the
    // left and right edges ends up against the right one. For example, with area.right 1919 and a
    // bar 800 wide, x = 1115 gives a right edge of 1914, which is 5 pixels away, so x becomes
    // 1120.
    if (qAbs(position.x() - area.left()) <= kSnapDistance)
        position.setX(area.left());
    if (qAbs(position.x() + width() - 1 - area.right()) <= kSnapDistance)
        position.setX(area.right() - width() + 1);
    if (qAbs(position.y() - area.top()) <= kSnapDistance)
        position.setY(area.top());
    if (qAbs(position.y() + height() - 1 - area.bottom()) <= kSnapDistance)
        position.setY(area.bottom() - height() + 1);
    return position;
}

void TFrmTopBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragMoved = false;
    // The offset between the cursor and the bar's corner is kept, so the bar does not jump to the
    // cursor when the drag begins.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TFrmTopBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        // Without a drag, mouse movement only refreshes the hints.
        RefreshHints();
        return;
    }
    const QPoint target = snapToEdges(event->globalPosition().toPoint() - m_dragOffset);
    // m_dragMoved is set only on a real move, so a click with no movement writes nothing to the
    // settings.
    if (target != pos()) {
        move(target);
        m_dragMoved = true;
    }
}

void TFrmTopBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    if (m_dragMoved) {
        // The new place becomes the resting place before it is saved, so a later hide and show
        // slide back to it.
        m_shownPosition = pos();
        SavePosition();
    }
}

void TFrmTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        startProgram(BarProgram::Center);
}

void TFrmTopBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    RefreshHints();
    activateWindow();
}

void TFrmTopBar::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

} // namespace velmora
