/*
 * Keeps a single gradient image and rebuilds it only when the size, device pixel ratio, colours or
 * direction differ from the last request. paint asks image for the rectangle's rounded size and
 * draws the result at the rectangle's top-left. Alternating between two sizes or colour pairs
 * therefore rebuilds on every call, and builds counts each rebuild.
 */
#include "components/scheduler/gradient_image_cache.h"

#include <QLinearGradient>
#include <QPainter>

namespace velmora {

const QImage& GradientImageCache::image(QSize size, qreal devicePixelRatio, const QColor& from, const QColor& to,
                                        bool horizontal)
{
    if (m_image.isNull() || size != m_size || devicePixelRatio != m_ratio || from != m_from || to != m_to
        || horizontal != m_horizontal) {
        m_size = size;
        m_ratio = devicePixelRatio;
        m_from = from;
        m_to = to;
        m_horizontal = horizontal;
        // The image is sized in device pixels, at least 1x1, and tagged with the ratio so it draws
        // at the logical size; for example, 100x20 at ratio 2 gives 200x40 pixels.
        const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize().expandedTo(QSize(1, 1));
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(devicePixelRatio);
        QPainter painter(&m_image);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        QLinearGradient gradient(area.topLeft(), horizontal ? area.topRight() : area.bottomLeft());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(area, gradient);
        ++m_builds;
    }
    return m_image;
}

void GradientImageCache::paint(QPainter& painter, const QRectF& rect, const QColor& from, const QColor& to,
                               bool horizontal)
{
    // Rectangles that round to zero width or height draw nothing.
    const QSize size = rect.size().toSize();
    if (size.isEmpty())
        return;
    // Without a paint device, the ratio falls back to 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawImage(rect.topLeft(), image(size, ratio, from, to, horizontal));
}

} // namespace velmora
