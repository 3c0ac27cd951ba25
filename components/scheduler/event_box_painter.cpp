#include "components/scheduler/event_box_painter.h"

#include "components/scheduler/readable_text_color.h"
#include "components/scheduler/scheduler_look.h"
#include "components/scheduler/compact_time_text.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

void PaintEventBox(QPainter& painter, SchedulerLook& look, const QRectF& rect, const SchedulerEvent& event,
                   const EventBoxStyle& style)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (style.ghost)
        painter.setOpacity(0.6);

    const QRectF box = rect.adjusted(1, 1, -1, -1);
    const qreal radius = std::min<qreal>(5, box.height() / 3);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    const QColor fill = EventFillColor(event.labelColor, look.palette());
    if (look.hasGradient(SchedulerElement::Event)) {
        painter.save();
        painter.setClipPath(path);
        look.fill(painter, box, SchedulerElement::Event, fill);
        painter.restore();
    } else {
        painter.fillPath(path, fill);
    }

    // The label's bar along the left edge, inside the rounded outline.
    painter.save();
    painter.setClipPath(path);
    painter.fillRect(QRectF(box.left(), box.top(), std::min<qreal>(4, box.width() / 3), box.height()),
                     EventLabelColor(event.labelColor));
    painter.restore();

    if (style.selected || style.ghost) {
        QPen pen(look.todayAccent(), style.selected ? 2 : 1.5, style.ghost ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    // The text sits on the fill's plain colour, so it is chosen for that.
    const QColor text = ReadableTextColor(fill);
    painter.setPen(text);
    QFont font = painter.font();
    font.setStrikeOut(style.complete);
    const QRectF textArea = box.adjusted(7, 1, -3, -1);
    painter.setClipRect(box);
    QString timeText;
    if (style.showTime && !event.allDay)
        timeText = CompactTimeText(event.start);
    QString caption = event.caption;
    if (!event.location.trimmed().isEmpty() && !style.singleLine)
        caption += QStringLiteral(" (%1)").arg(event.location);
    if (style.singleLine || textArea.height() < 2.2 * painter.fontMetrics().height()) {
        painter.setFont(font);
        QString line = timeText.isEmpty() ? caption : timeText + QLatin1Char(' ') + caption;
        if (style.continuesBefore)
            line.prepend(QChar(0x2039));
        line = painter.fontMetrics().elidedText(line, Qt::ElideRight, int(textArea.width()));
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    } else {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        const int lineHeight = painter.fontMetrics().height();
        QRectF first(textArea.left(), textArea.top() + 1, textArea.width(), lineHeight);
        painter.drawText(first, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(caption, Qt::ElideRight, int(textArea.width())));
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        QString times = timeText;
        if (!event.allDay) {
            const QString span = timeText + QStringLiteral(" \u2013 ") + CompactTimeText(event.finish);
            // A narrow box keeps the start only, rather than a broken span.
            if (metrics.horizontalAdvance(span) <= textArea.width())
                times = span;
        }
        QRectF second(textArea.left(), first.bottom(), textArea.width(), lineHeight);
        if (!times.isEmpty() && second.bottom() <= textArea.bottom() + 2) {
            painter.drawText(second, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             metrics.elidedText(times, Qt::ElideRight, int(textArea.width())));
            second.translate(0, lineHeight);
        }
        if (!event.message.trimmed().isEmpty() && second.top() + lineHeight <= textArea.bottom() + 2) {
            QRectF rest(textArea.left(), second.top(), textArea.width(), textArea.bottom() - second.top());
            painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, event.message.trimmed());
        }
    }
    painter.restore();
}

} // namespace velmora
