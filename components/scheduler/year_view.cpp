/*
 * Lays out one calendar year as twelve month rows of weekday-aligned day columns, with a dot on
 * each day that has an event and bars for all-day or multi-day events. showDate only changes the
 * year and invalidates the layout. layoutEvents then fills m_marked and pushes one layout item per
 * month row into m_items for each event, clipped to the year. columnOf and dayRect are the
 * geometry shared by layout, span rectangles, hit testing and painting, so a change to one must
 * keep the others in step. paintView reads m_marked and m_items, so it relies on a layout having
 * run.
 */
#include "components/scheduler/year_view.h"

#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "foundation/clock.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace velmora {

YearView::YearView(SchedulerControl& control, QWidget* parent) : SchedulerView(control, SchedulerViewKind::Year, parent)
{
    showDate(today().date());
}

void YearView::showDate(QDate day)
{
    // Moving to another day of the same year keeps the current layout; only a change of year
    // invalidates it.
    if (day.year() == m_year)
        return;
    m_year = day.year();
    invalidateEvents();
}

int YearView::labelWidth() const
{
    // The label column fits a long month name plus a 16 px margin.
    return fontMetrics().horizontalAdvance(QStringLiteral("September")) + 16;
}

int YearView::headerHeight() const
{
    return fontMetrics().height() + 10;
}

int YearView::columnOf(QDate day) const
{
    // first is the Qt weekday (1 Monday … 7 Sunday) of column 0: an option of 1 maps to 7, any
    // other n to n−1. Example: option 2 gives Monday; a month starting on Wednesday has offset 2,
    // so its 10th falls in column 11. The largest value, offset 6 plus day 31, is column 36, hence
    // 37 columns.
    const int first = control().options().firstDayOfWeek == 1 ? 7 : control().options().firstDayOfWeek - 1;
    const QDate start(day.year(), day.month(), 1);
    const int offset = (start.dayOfWeek() - first + 7) % 7;
    return offset + day.day() - 1;
}

QRectF YearView::dayRect(QDate day) const
{
    // Each column is an equal share of the width beside the labels, and each month an equal
    // twelfth of the height below the header.
    const qreal width = qreal(this->width() - labelWidth()) / kColumns;
    const qreal height = qreal(this->height() - headerHeight()) / 12;
    return QRectF(labelWidth() + columnOf(day) * width, headerHeight() + (day.month() - 1) * height, width, height);
}

QList<QDate> YearView::markedDays()
{
    // Runs the layout first, since m_marked is only filled by layoutEvents.
    layoutItems();
    return m_marked;
}

void YearView::layoutEvents()
{
    std::set<QDate> marked;
    const std::vector<SchedulerEvent>& shown = events();
    for (const SchedulerEvent& event : shown) {
        // The last moment is one millisecond before finish, so an event ending exactly at midnight
        // does not mark the next day; empty or reversed events count as their start alone.
        const DateTime last = event.finish > event.start ? event.finish.addMsecs(-1) : event.start;
        // Clipping to the year leaves from after to for events outside it, so both loops below do
        // nothing.
        const QDate from = std::max(event.start.date(), firstDay());
        const QDate to = std::min(last.date(), lastDay());
        for (QDate day = from; day <= to; day = day.addDays(1))
            marked.insert(day);
        // A bar is chosen when the event is all-day or covers several days of this year; otherwise
        // the piece fills the lower half of its cell.
        const bool bar = event.allDay || to > from;
        // One piece per month row; a single-day event covers its cell's foot.
        for (QDate monthStart(from.year(), from.month(), 1); monthStart <= to; monthStart = monthStart.addMonths(1)) {
            // a and b bound the piece within one month row, since a row holds only one month.
            const QDate a = std::max(from, monthStart);
            const QDate b = std::min(to, monthStart.addDays(monthStart.daysInMonth() - 1));
            const QRectF first = dayRect(a);
            const QRectF last = dayRect(b);
            SchedulerLayoutItem item;
            item.event = event;
            const qreal barHeight = std::min<qreal>(first.height() * 0.4, fontMetrics().height() + 4);
            // The bar runs from the first cell's left to the last cell's right, along the cells'
            // foot.
            item.rect = bar ? QRectF(first.left() + 1, first.bottom() - barHeight - 2, last.right() - first.left() - 2, barHeight)
                            : first.adjusted(1, first.height() / 2, -1, -1);
            // True for every piece after the event's first month, and for a January piece of an
            // event that began in an earlier year.
            item.continuesBefore = a > event.start.date();
            item.continuesAfter = b < to;
            m_items.push_back(item);
        }
    }
    // The std::set leaves the dates sorted and free of duplicates.
    m_marked = QList<QDate>(marked.begin(), marked.end());
}

std::vector<QRectF> YearView::spanRects(DateTime start, DateTime finish, qint64, bool)
{
    std::vector<QRectF> rects;
    const DateTime lastMoment = finish > start ? finish.addMsecs(-1) : start;
    const QDate from = std::max(start.date(), firstDay());
    const QDate to = std::min(lastMoment.date(), lastDay());
    for (QDate monthStart(from.year(), from.month(), 1); monthStart.isValid() && monthStart <= to;
         monthStart = monthStart.addMonths(1)) {
        const QDate a = std::max(from, monthStart);
        const QDate b = std::min(to, monthStart.addDays(monthStart.daysInMonth() - 1));
        // One rectangle per month row, joining the first and last day cells of that row.
        rects.push_back(dayRect(a).united(dayRect(b)));
    }
    return rects;
}

std::optional<SchedulerCell> YearView::cellAt(QPointF point)
{
    if (point.x() < labelWidth() || point.y() < headerHeight())
        return std::nullopt;
    const qreal width = qreal(this->width() - labelWidth()) / kColumns;
    const qreal height = qreal(this->height() - headerHeight()) / 12;
    // Clamping keeps a point on the bottom edge in December.
    const int month = std::clamp(int((point.y() - headerHeight()) / height), 0, 11) + 1;
    const int column = int((point.x() - labelWidth()) / width);
    const QDate start(m_year, month, 1);
    // Columns before day 1 or after the month's last day are blank, so they give no cell.
    const int day = column - columnOf(start) + 1;
    if (day < 1 || day > start.daysInMonth())
        return std::nullopt;
    const DateTime at = DateTime::fromDate(QDate(m_year, month, day));
    return SchedulerCell{at, at.addDays(1), control().selection().resourceId, true};
}

SchedulerCell YearView::cellOf(DateTime moment, qint64 resourceId, bool) const
{
    // Always a whole-day cell; the resource is passed through unchanged.
    const DateTime day = moment.datePart();
    return SchedulerCell{day, day.addDays(1), resourceId, true};
}

SchedulerCell YearView::stepCell(const SchedulerCell& cell, int key)
{
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // Up and Down move one month, PageUp and PageDown twelve; QDate::addMonths clamps the day
        // to the shorter month's end.
        const int months = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : key == Qt::Key_PageUp ? -12 : 12;
        const DateTime start = DateTime::fromDate(cell.start.date().addMonths(months));
        return SchedulerCell{start, start.addDays(1), cell.resourceId, true};
    }
    return SchedulerView::stepCell(cell, key);
}

void YearView::paintView(QPainter& painter)
{
    SchedulerLook& look = control().look();
    painter.fillRect(rect(), look.background());
    const QDate now = today().date();
    const qreal width = qreal(this->width() - labelWidth()) / kColumns;
    // Same mapping as columnOf, so the weekday letters line up with the day columns.
    const int first = control().options().firstDayOfWeek == 1 ? 7 : control().options().firstDayOfWeek - 1;

    look.fill(painter, QRectF(0, 0, this->width(), headerHeight()), SchedulerElement::DayHeader, look.headerBackground());
    for (int column = 0; column < kColumns; ++column) {
        // Example: with first 7, column 0 is Sunday and column 1 Monday.
        const int dayOfWeek = (first - 1 + column) % 7 + 1;
        const QRectF cell(labelWidth() + column * width, 0, width, headerHeight());
        painter.setPen(dayOfWeek >= 6 ? look.weekendText() : look.mutedText());
        painter.drawText(cell, Qt::AlignCenter, QLocale().dayName(dayOfWeek, QLocale::ShortFormat).left(1));
    }
    const std::set<QDate> marked(m_marked.begin(), m_marked.end());
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    for (int month = 1; month <= 12; ++month) {
        const QDate start(m_year, month, 1);
        const QRectF row(0, dayRect(start).top(), this->width(), dayRect(start).height());
        look.fill(painter, QRectF(0, row.top(), labelWidth(), row.height()), SchedulerElement::TimeRuler, look.headerBackground());
        painter.setPen(look.headerText());
        painter.setFont(font());
        painter.drawText(QRectF(8, row.top(), labelWidth() - 12, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QLocale().monthName(month, QLocale::LongFormat));
        painter.setFont(small);
        for (int day = 1; day <= start.daysInMonth(); ++day) {
            const QDate date(m_year, month, day);
            const QRectF cell = dayRect(date);
            // Weekends are Saturday and Sunday by Qt weekday, whatever the first day of the week
            // is.
            if (date.dayOfWeek() >= 6)
                painter.fillRect(cell, look.offWorkBackground());
            if (marked.count(date)) {
                // A dot under the number: light enough for a year full of events.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(look.todayAccent());
                // The dot radius is a tenth of the cell's smaller side, never under 2.
                const qreal r = std::max<qreal>(2, std::min(cell.width(), cell.height()) / 10);
                painter.drawEllipse(QPointF(cell.center().x(), cell.top() + fontMetrics().height() + r + 3), r, r);
                painter.restore();
            }
            if (date == now) {
                painter.setPen(QPen(look.todayAccent(), 2));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
            painter.setPen(date.dayOfWeek() >= 6 ? look.weekendText() : look.headerText());
            painter.drawText(cell.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::number(day));
        }
        painter.setPen(look.gridLine());
        painter.drawLine(QPointF(0, row.top()), QPointF(this->width(), row.top()));
    }
    painter.setFont(font());
    paintSelection(painter);
    // Only the bars of several days are drawn; a single day shows by its mark.
    std::vector<SchedulerLayoutItem> bars;
    for (const SchedulerLayoutItem& item : m_items)
        if (item.event.allDay || item.event.finish.addMsecs(-1).date() > item.event.start.date())
            bars.push_back(item);
    EventBoxStyle style;
    style.singleLine = true;
    style.showTime = false;
    paintItems(painter, bars, style);
}

} // namespace velmora
