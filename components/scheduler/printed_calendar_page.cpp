/*
 * Builds the English dates and texts of a printed calendar page, decides whether an event shows on
 * a day and whether it prints as a bar, and draws each kind of PageItem through PagePainter. The
 * text helpers build on each other: spanText feeds fullText and boxText, and fullText feeds
 * entryText. PageStyle turns points into device pixels from the printer's resolution, and every
 * PagePainter call sizes its pens, insets and fonts with it. Events that the caller's predicate
 * marks complete get a struck-out font in the muted colour.
 */
#include "components/scheduler/printed_calendar_page.h"

#include "foundation/color_ref.h"

#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

namespace velmora::calendar_print {

const QLocale& english()
{
    // A function-local static, built on the first call and shared by every later caller.
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QString monthName(int month)
{
    return english().monthName(month, QLocale::LongFormat);
}

QString timeText(DateTime moment)
{
    return moment.toQDateTime().toString(QStringLiteral("HH:mm"));
}

DateTime dayStart(QDate day)
{
    return DateTime::fromDate(day);
}

namespace {

// 1 Sunday .. 7 Saturday, as the calendar numbers the days.
int weekdayNumber(QDate day)
{
    // Qt numbers Monday 1 to Sunday 7; modulo 7 plus one maps Sunday 7 to 1 and Monday 1 to 2, so
    // Saturday 6 becomes 7.
    return day.dayOfWeek() % 7 + 1;
}

} // namespace

QDate weekStartOf(QDate day, int firstDayOfWeek)
{
    // Steps back to the latest firstDayOfWeek: a Wednesday (4) with a Monday start (2) goes back
    // (4-2+7)%7 = 2 days; the +7 keeps the value non-negative before the modulo.
    return day.addDays(-((weekdayNumber(day) - firstDayOfWeek + 7) % 7));
}

bool covers(const SchedulerEvent& event, QDate day)
{
    const DateTime from = dayStart(day);
    const DateTime to = from.addDays(1);
    // An event without length has no interval to intersect, so it counts only on the day that
    // holds its start.
    if (event.finish <= event.start)
        return event.start >= from && event.start < to;
    // A half-open overlap test, so an event that finishes exactly at midnight does not show on the
    // next day.
    return event.start < to && event.finish > from;
}

bool isBar(const SchedulerEvent& event)
{
    if (event.allDay)
        return true;
    // Steps back one millisecond from the finish so a midnight end stays on its start day: 22:00
    // to 00:00 is a box, while 22:00 to 00:30 is a bar.
    return event.finish > event.start && event.finish.addMsecs(-1).dayNumber() != event.start.dayNumber();
}

QString spanText(const SchedulerEvent& event)
{
    if (event.allDay)
        return QStringLiteral("All day");
    if (event.finish <= event.start)
        return timeText(event.start);
    // Both ends carry their day, e.g. "3 Mar 22:00 – 4 Mar 01:00".
    if (isBar(event))
        return event.start.toQDateTime().toString(QStringLiteral("d MMM HH:mm")) + QStringLiteral(" – ")
            + event.finish.toQDateTime().toString(QStringLiteral("d MMM HH:mm"));
    return timeText(event.start) + QStringLiteral("–") + timeText(event.finish);
}

QString fullText(const SchedulerEvent& event)
{
    QString text = spanText(event) + QStringLiteral("  ") + event.caption;
    if (!event.location.trimmed().isEmpty())
        text += QStringLiteral(" (") + event.location.trimmed() + QLatin1Char(')');
    return text;
}

QColor labelColour(const SchedulerEvent& event)
{
    // Zero or negative means no label, so a fixed blue is used instead of converting the value.
    if (event.labelColor <= 0)
        return QColor(0x6b, 0x8c, 0xb8);
    return ColorFromColorRef(event.labelColor);
}

QColor tintOf(const QColor& colour)
{
    // Each channel maps from 0..1 onto 0.7..1, so black becomes a light grey at 0.7 and white
    // stays white.
    return QColor::fromRgbF(0.7 + 0.3 * colour.redF(), 0.7 + 0.3 * colour.greenF(), 0.7 + 0.3 * colour.blueF());
}

QString boxText(const SchedulerEvent& event)
{
    QString text = spanText(event) + QLatin1Char(' ') + event.caption;
    if (!event.location.trimmed().isEmpty())
        text += QLatin1Char('\n') + event.location.trimmed();
    return text;
}

QString entryText(const SchedulerEvent& event)
{
    QString text = fullText(event);
    if (!event.message.trimmed().isEmpty())
        text += QLatin1Char('\n') + event.message.trimmed();
    return text;
}

PageStyle::PageStyle(const QPainter& painter, QPrinter* printer)
    : device(printer)
    , unit(printer->resolution() / 72.0)
{
    // Every font derives from the painter's current font. sized changes only the point size, so
    // the bold variants copy the already sized fonts.
    text = sized(painter.font(), 9);
    small = sized(text, 7.5);
    bold = text;
    bold.setBold(true);
    smallBold = small;
    smallBold.setBold(true);
    heading = sized(text, 16);
    heading.setBold(true);
}

void PagePainter::operator()(const FillItem& item)
{
    m_painter.fillRect(item.rect, item.colour);
}

void PagePainter::operator()(const LineItem& item)
{
    m_painter.setPen(QPen(item.colour, m_style.pt(0.5), item.dashed ? Qt::DashLine : Qt::SolidLine));
    m_painter.drawLine(item.from, item.to);
}
void PagePainter::operator()(const TextItem& item)
{
    m_painter.setFont(item.font);
    m_painter.setPen(item.colour);
    m_painter.drawText(item.rect, item.flags, item.text);
}
void PagePainter::operator()(const EventLineItem& item)
{
    const QColor colour = labelColour(item.event);
    // Insets the text 3pt on the left and 1pt on the right; for a dotted line, its left edge moves
    // past the dot below.
    QRectF text = item.rect.adjusted(m_style.pt(3), 0, -m_style.pt(1), 0);
    if (item.bar) {
        QPainterPath shape;
        shape.addRoundedRect(item.rect, m_style.pt(1.5), m_style.pt(1.5));
        m_painter.fillPath(shape, tintOf(colour));
        m_painter.setPen(QPen(colour.darker(125), m_style.pt(0.5)));
        m_painter.drawPath(shape);
    } else {
        const qreal dot = m_style.pt(3.2);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawEllipse(QRectF(item.rect.left() + m_style.pt(1), item.rect.center().y() - dot / 2, dot, dot));
        m_painter.setBrush(Qt::NoBrush);
        text.setLeft(item.rect.left() + dot + m_style.pt(3));
    }
    const QFont font = eventFont(m_style.small, item.event);
    m_painter.setFont(font);
    m_painter.setPen(textColour(item.event));
    m_painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        m_style.metrics(font).elidedText(item.text, Qt::ElideRight, text.width()));
}
void PagePainter::operator()(const EventBoxItem& item)
{
    const QColor colour = labelColour(item.event);
    QPainterPath shape;
    shape.addRoundedRect(item.rect, m_style.pt(2), m_style.pt(2));
    m_painter.fillPath(shape, tintOf(colour));
    // Save and restore limit the clip to the rounded shape, so the 2.5pt label stripe follows the
    // corners and the outline is drawn unclipped.
    m_painter.save();
    m_painter.setClipPath(shape);
    m_painter.fillRect(QRectF(item.rect.left(), item.rect.top(), m_style.pt(2.5), item.rect.height()), colour);
    m_painter.restore();
    m_painter.setPen(QPen(colour.darker(125), m_style.pt(0.5)));
    m_painter.drawPath(shape);
    if (item.size && *item.size == 0)
        return; // its texts come as items of their own
    const QRectF inner = item.rect.adjusted(m_style.pt(4.5), m_style.pt(1), -m_style.pt(2), -m_style.pt(1));
    // Without a size, the text falls back to 6pt and is elided to one line rather than wrapped.
    QFont font = eventFont(PageStyle::sized(m_style.small, item.size.value_or(6)), item.event);
    m_painter.setFont(font);
    m_painter.setPen(textColour(item.event));
    m_painter.save();
    // The clip keeps wrapped text that is taller than the box inside it.
    m_painter.setClipRect(inner);
    if (item.size) {
        m_painter.drawText(inner, kBoxFlags, boxText(item.event));
    } else {
        // Shown in full on the continuation page.
        m_painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop,
            m_style.metrics(font).elidedText(
                spanText(item.event) + QLatin1Char(' ') + item.event.caption, Qt::ElideRight, inner.width()));
    }
    m_painter.restore();
}
void PagePainter::operator()(const EntryItem& item)
{
    const qreal swatch = m_style.pt(6);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(labelColour(item.event));
    // The swatch is 6pt square and sits 3pt below the entry's top; the text starts 14pt in, clear
    // of it.
    m_painter.drawRoundedRect(
        QRectF(item.rect.left(), item.rect.top() + m_style.pt(3), swatch, swatch), m_style.pt(1.5), m_style.pt(1.5));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setFont(eventFont(m_style.text, item.event));
    m_painter.setPen(textColour(item.event));
    m_painter.drawText(item.rect.adjusted(m_style.pt(14), 0, 0, 0), kBoxFlags, item.text);
}

} // namespace velmora::calendar_print
