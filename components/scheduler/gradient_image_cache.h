#pragma once
// One painted element's gradient, kept as one image that is made again only
// when the element's size or colours change.

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace velmora {

class GradientImageCache {
public:
    const QImage& image(QSize size, qreal devicePixelRatio, const QColor& from, const QColor& to, bool horizontal);
    void paint(QPainter& painter, const QRectF& rect, const QColor& from, const QColor& to, bool horizontal);
    // How often the image was made (benchmarks and tests watch it).
    int builds() const { return m_builds; }

private:
    QImage m_image;
    QSize m_size;
    qreal m_ratio = 0;
    QColor m_from;
    QColor m_to;
    bool m_horizontal = false;
    int m_builds = 0;
};

} // namespace velmora
