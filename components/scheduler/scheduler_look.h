#pragma once
// The calendar's colours, taken from the widget palette (light or dark), the
// colour style's header tint, and the gradients that may replace the plain
// fills of its elements.

#include "components/scheduler/gradient_image_cache.h"
#include "components/scheduler/scheduler_types.h"

#include <QColor>
#include <QPalette>

#include <array>

class QPainter;
class QRectF;

namespace velmora {

enum class SchedulerElement {
    NavigatorHeader,
    ResourceHeader,
    GroupSeparator,
    DayHeader,
    TimeRuler,
    DayContainer,
    Content,
    Event,
};

class SchedulerLook {
public:
    void setPalette(const QPalette& palette) { m_palette = palette; }
    const QPalette& palette() const { return m_palette; }
    void setColorStyle(int style) { m_colorStyle = style; }
    int colorStyle() const { return m_colorStyle; }
    void setGradients(const SchedulerGradients& gradients) { m_gradients = gradients; }
    const SchedulerGradients& gradients() const { return m_gradients; }

    bool isDark() const;
    QColor background() const;      // the content cells
    QColor offWorkBackground() const;
    QColor gridLine() const;
    QColor strongGridLine() const;  // hours, days
    QColor headerBackground() const;
    QColor headerText() const;
    QColor mutedText() const;       // days of other months
    QColor weekendText() const;     // the red of Saturdays and Sundays
    QColor todayAccent() const;     // today's header and the current time line
    QColor selection() const;

    // Fills the element plainly in its own colour, or with its gradient when
    // gradients are on for it.
    void fill(QPainter& painter, const QRectF& rect, SchedulerElement element, const QColor& own);
    bool hasGradient(SchedulerElement element) const;
    const GradientImageCache& cache(SchedulerElement element) const { return m_caches[std::size_t(element)]; }

private:
    const SchedulerGradient& gradientOf(SchedulerElement element) const;

    QPalette m_palette;
    int m_colorStyle = 0;
    SchedulerGradients m_gradients;
    std::array<GradientImageCache, 8> m_caches;
};

// The fill of an event box of the label colour (0x00BBGGRR; below 1 the
// light green every new item gets) on the palette's base.
QColor EventFillColor(int labelColor, const QPalette& palette);
// The label colour itself, for the box's bar.
QColor EventLabelColor(int labelColor);

} // namespace velmora
