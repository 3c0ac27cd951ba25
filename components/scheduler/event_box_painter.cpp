/*
 * Draws one event into a given rectangle: a rounded fill tinted from the label colour, using the
 * look's gradient when it has one for events, then a bar on the left, an outline and the text. The
 * outline marks a selection or a drag ghost, and otherwise keeps pale boxes apart from the grid.
 * Text goes on one line when the style asks for it or the box is under about 2.2 text lines tall.
 * Otherwise it goes as bold caption lines, then the time span, then message lines while room
 * lasts. CaptionLines does all wrapping and cutting, and the painter's state is saved at the start
 * and restored at the end.
 */
#include "components/scheduler/event_box_painter.h"

#include "components/scheduler/caption_lines.h"
#include "components/scheduler/readable_text_color.h"
#include "components/scheduler/scheduler_look.h"
#include "components/scheduler/compact_time_text.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

void PaintEventBox(QPainter& painter, SchedulerLook& look, const QRectF& rect, const SchedulerEvent& event,
                   const EventBoxStyle& style)
{
    // Boxes under 2 pixels in either direction draw nothing, since the 1-pixel inset on each side
    // would leave no area.
    if (rect.width() < 2 || rect.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (style.ghost)
        painter.setOpacity(0.6);

    const QRectF box = rect.adjusted(1, 1, -1, -1);
    // The corner radius is at most 5 and at most a third of the height, so a 9-pixel-high box gets
    // radius 3 and short boxes do not turn into pills.
    const qreal radius = std::min<qreal>(5, box.height() / 3);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    const QColor fill = EventFillColor(event.labelColor, look.palette());
    if (look.hasGradient(SchedulerElement::Event)) {
        // The gradient fill covers the whole box, so it is clipped to the rounded path here; the
        // nested save and restore drop that clip again.
        painter.save();
        painter.setClipPath(path);
        look.fill(painter, box, SchedulerElement::Event, fill);
        painter.restore();
    } else {
        painter.fillPath(path, fill);
    }

    // The label's bar along the left edge, inside the rounded outline; a
    // label nearly as light as the base would leave no bar to see, so it
    // takes a deeper tone of itself.
    QColor bar = EventLabelColor(event.labelColor);
    if (RelativeLuminance(bar) > 0.75)
        bar = bar.darker(150);
    painter.save();
    painter.setClipPath(path);
    // The bar is 4 pixels wide, or a third of the box when the box is under 12 wide. It is clipped
    // to the path, so it follows the rounded corners.
    painter.fillRect(QRectF(box.left(), box.top(), std::min<qreal>(4, box.width() / 3), box.height()), bar);
    painter.restore();

    if (style.selected || style.ghost) {
        // A selection gets a 2-pixel solid accent pen and a ghost a 1.5-pixel dashed one; a
        // selected ghost gets a 2-pixel dashed pen.
        QPen pen(look.todayAccent(), style.selected ? 2 : 1.5, style.ghost ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    } else {
        // A white or pale label would melt into the grid without an outline.
        QPainterPath outline;
        // The half-pixel inset keeps the 1-pixel pen inside the box edge. Dark looks lighten the
        // fill for it and light looks darken it.
        outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(QPen(look.isDark() ? fill.lighter(150) : fill.darker(135), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }

    // The text sits on the fill's plain colour, so it is chosen for that.
    const QColor text = ReadableTextColor(fill);
    painter.setPen(text);
    QFont font = painter.font();
    font.setStrikeOut(style.complete);
    // The text keeps 7 pixels on the left to clear the bar and 3 on the right. The clip to the box
    // stops long text from spilling past it.
    const QRectF textArea = box.adjusted(7, 1, -3, -1);
    painter.setClipRect(box);
    QString timeText;
    // All-day events never get a start time in front of the caption.
    if (style.showTime && !event.allDay)
        timeText = CompactTimeText(event.start);
    QString caption = event.caption;
    // Only the style's singleLine flag drops the location. A box that falls back to one line
    // because it lacks height still keeps it.
    if (!event.location.trimmed().isEmpty() && !style.singleLine)
        caption += QStringLiteral(" (%1)").arg(event.location);
    // One line is used when the style says so or the text area is under 2.2 normal line heights,
    // for example at most 35 pixels with 16-pixel lines.
    if (style.singleLine || textArea.height() < 2.2 * painter.fontMetrics().height()) {
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        QString prefix;
        if (style.continuesBefore)
            prefix = QString(QChar(0x2039)) + QLatin1Char(' ');
        const qreal room = textArea.width() - metrics.horizontalAdvance(prefix);
        // The start time goes first only while the caption's first word
        // still fits after it; a lone cut time tells nothing.
        QStringList line;
        if (!timeText.isEmpty()) {
            const QString withTime = timeText + QLatin1Char(' ') + caption;
            line = CaptionLines(withTime, metrics, room, 1);
            // If the first line holds no more than the time and its space, the caption was cut
            // away entirely. The time is then dropped and the caption alone is tried.
            if (line.isEmpty() || line.front().size() <= timeText.size() + 1)
                line.clear();
        }
        if (line.isEmpty())
            line = CaptionLines(caption, metrics, room, 1);
        if (!line.isEmpty())
            painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, prefix + line.front());
    } else {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        const QFontMetrics boldMetrics = painter.fontMetrics();
        const QFontMetrics metrics(font, painter.device());
        // Lines are spaced for the taller of the bold and plain fonts. For example, a 70-pixel
        // area with 16-pixel lines gives (70 - 1) / 16 = 4 lines, and never fewer than 1.
        const int lineHeight = std::max(boldMetrics.height(), metrics.height());
        const int lineCount = std::max(1, int((textArea.height() - 1) / lineHeight));
        QString times;
        if (!event.allDay) {
            const QString span = timeText + QStringLiteral(" \u2013 ") + CompactTimeText(event.finish);
            // A narrow box keeps the start only, and no time at all rather than a cut one.
            if (metrics.horizontalAdvance(span) <= textArea.width())
                times = span;
            else if (metrics.horizontalAdvance(timeText) <= textArea.width())
                times = timeText;
        }
        // When a time line will show, the caption gives up one line for it, but keeps at least
        // one.
        const int captionRoom = times.isEmpty() ? lineCount : std::max(1, lineCount - 1);
        const QStringList captionLines = CaptionLines(caption, boldMetrics, textArea.width(), captionRoom);
        qreal y = textArea.top() + 1;
        for (const QString& captionLine : captionLines) {
            painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, captionLine);
            y += lineHeight;
        }
        painter.setFont(font);
        // The time line follows only when the caption drew something and the line fits. It may
        // reach 2 pixels past the text area's bottom.
        if (!captionLines.isEmpty() && !times.isEmpty() && y + lineHeight <= textArea.bottom() + 2) {
            painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, times);
            y += lineHeight;
        }
        // The whole lines that remain, measured to the same 2-pixel allowance, go to the message
        // in the plain font. None are drawn under an empty caption.
        const int messageRoom = int((textArea.bottom() + 2 - y) / lineHeight);
        if (!captionLines.isEmpty() && messageRoom > 0) {
            for (const QString& messageLine : CaptionLines(event.message, metrics, textArea.width(), messageRoom)) {
                painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, messageLine);
                y += lineHeight;
            }
        }
    }
    painter.restore();
}

} // namespace velmora
