/*
 * Derives every calendar colour from the widget palette by blending its text colour or a style
 * tint into the Base and Window colours, using larger shares when the Base colour is dark. It also
 * paints elements either flat or through a gradient image cache kept per element. The palette,
 * colour style and gradients are set on SchedulerLook and read again by each getter, so a new
 * palette changes every derived colour at once.
 */
#include "components/scheduler/scheduler_look.h"

#include "foundation/color_ref.h"

#include <QPainter>

namespace velmora {

namespace {

// The colour reference used for any label value below 1; it goes through ColorFromColorRef like a
// chosen label does.
constexpr int kDefaultLabelColor = 8454016;

// Blends each RGB channel linearly: share 0 gives a and share 1 gives b. For example, red channels
// 1.0 and 0.0 at share 0.25 give 0.75. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double share)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() * (1 - share) + y.redF() * share),
                            float(x.greenF() * (1 - share) + y.greenF() * share),
                            float(x.blueF() * (1 - share) + y.blueF() * share));
}

// A palette counts as dark when its Base lightness is below one half. The same test sets both the
// look's blends and EventFillColor's.
bool darkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightnessF() < 0.5;
}

} // namespace

bool SchedulerLook::isDark() const
{
    return darkPalette(m_palette);
}

QColor SchedulerLook::background() const
{
    return m_palette.color(QPalette::Base);
}

QColor SchedulerLook::offWorkBackground() const
{
    return mix(background(), m_palette.color(QPalette::Text), isDark() ? 0.06 : 0.035);
}

QColor SchedulerLook::gridLine() const
{
    // Grid lines take more Text than off-work cells, and strong lines take more again. This keeps
    // off-work cells, grid lines and strong lines in that order of contrast on both light and dark
    // palettes.
    return mix(background(), m_palette.color(QPalette::Text), isDark() ? 0.12 : 0.07);
}

QColor SchedulerLook::strongGridLine() const
{
    return mix(background(), m_palette.color(QPalette::Text), isDark() ? 0.22 : 0.15);
}

QColor SchedulerLook::headerBackground() const
{
    // Each colour style gives the headers a faint tint of its own.
    static const QColor tints[] = {QColor(), QColor(0x3b, 0x82, 0xf6), QColor(0x10, 0xb9, 0x81),
                                   QColor(0x8b, 0x5c, 0xf6), QColor(0xf5, 0x9e, 0x0b)};
    const QColor base = m_palette.color(QPalette::Window);
    // Only styles 1 to 4 index the tint table. Zero, negative values and anything above 4 keep the
    // plain Window colour, so the empty first entry is never read.
    if (m_colorStyle <= 0 || m_colorStyle > 4)
        return base;
    return mix(base, tints[m_colorStyle], 0.10);
}

QColor SchedulerLook::headerText() const
{
    return m_palette.color(QPalette::WindowText);
}

QColor SchedulerLook::mutedText() const
{
    // Text moved 55% of the way toward the background.
    return mix(m_palette.color(QPalette::Text), background(), 0.55);
}

QColor SchedulerLook::weekendText() const
{
    return isDark() ? QColor(0xff, 0x7b, 0x72) : QColor(0xc6, 0x28, 0x28);
}

QColor SchedulerLook::todayAccent() const
{
    return m_palette.color(QPalette::Highlight);
}

QColor SchedulerLook::selection() const
{
    QColor color = m_palette.color(QPalette::Highlight);
    // Highlight is made translucent so the cells under a selection stay visible; it is more opaque
    // on dark palettes.
    color.setAlphaF(isDark() ? 0.35f : 0.22f);
    return color;
}

const SchedulerGradient& SchedulerLook::gradientOf(SchedulerElement element) const
{
    switch (element) {
    case SchedulerElement::NavigatorHeader: return m_gradients.navigatorHeader;
    case SchedulerElement::ResourceHeader: return m_gradients.resourceHeader;
    case SchedulerElement::GroupSeparator: return m_gradients.groupSeparator;
    case SchedulerElement::DayHeader: return m_gradients.dayHeader;
    case SchedulerElement::TimeRuler: return m_gradients.timeRuler;
    case SchedulerElement::DayContainer: return m_gradients.dayContainer;
    case SchedulerElement::Content: return m_gradients.content;
    // Event has no return of its own and leaves the switch to the shared return below, which also
    // catches any value outside the enum.
    case SchedulerElement::Event: break;
    }
    return m_gradients.event;
}

bool SchedulerLook::hasGradient(SchedulerElement element) const
{
    // Both the global switch and the element's own switch must be on.
    return m_gradients.on && gradientOf(element).on;
}

void SchedulerLook::fill(QPainter& painter, const QRectF& rect, SchedulerElement element, const QColor& own)
{
    if (!hasGradient(element)) {
        painter.fillRect(rect, own);
        return;
    }
    const SchedulerGradient& gradient = gradientOf(element);
    // A gradient end left unset falls back to the element's own colour, so a gradient with one end
    // set fades to or from the plain fill. The caches are indexed by the enum value, which matches
    // the array's eight slots.
    m_caches[std::size_t(element)].paint(painter, rect, gradient.from.value_or(own), gradient.to.value_or(own),
                                         gradient.horizontal);
}

QColor EventLabelColor(int labelColor)
{
    // Zero and negative values mean no label and get the default.
    return ColorFromColorRef(labelColor < 1 ? kDefaultLabelColor : labelColor);
}

QColor EventFillColor(int labelColor, const QPalette& palette)
{
    // For example, a label of pure red (1, 0, 0) on a white base at share 0.55 gives (1, 0.45,
    // 0.45).
    const QColor label = EventLabelColor(labelColor);
    const QColor base = palette.color(QPalette::Base);
    // A soft wash of the label on light palettes; on dark ones a deeper tone
    // so the box does not glare.
    return darkPalette(palette) ? mix(base, label, 0.45) : mix(base, label, 0.55);
}

} // namespace velmora
