/*
 * Lays out and paints a month as a grid of whole weeks, starting on the options' first day of
 * week, with optional week numbers on the left. showDate picks the month and row count and
 * invalidates the events. layoutEvents then places each event as one bar per week row in the
 * lowest lane free on all its days. Days whose bars outnumber the lanes that fit get "+N more"
 * links. Clicking a link opens a popup list of that day's events, where activating a row selects
 * that event. paintView draws the day names, the cells, the grid, the selection, the bars and the
 * links, in that order.
 */
#include "components/scheduler/month_view.h"

#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "foundation/clock.h"
#include "components/scheduler/compact_time_text.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmora {

namespace {

QDate weekStart(QDate day, int firstDayOfWeek)
{
    // The option counts 1 as Sunday and 2 as Monday, and is mapped to Qt's 1-to-7 Monday-based
    // numbering. With option 2, a Wednesday steps back (3 - 1 + 7) % 7 = 2 days to Monday.
    const int first = firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

bool coversDay(const SchedulerEvent& event, DateTime dayStart)
{
    // Events with no length cover only the day their start falls in. Others cover each day their
    // half-open span overlaps, so an event ending exactly at midnight does not reach the next day.
    if (event.finish <= event.start)
        return event.start >= dayStart && event.start < dayStart.addDays(1);
    return event.start < dayStart.addDays(1) && event.finish > dayStart;
}

} // namespace

MonthView::MonthView(SchedulerControl& control, QWidget* parent)
    : SchedulerView(control, SchedulerViewKind::Month, parent)
{
    showDate(today().date());
}

void MonthView::showDate(QDate day)
{
    const QDate month(day.year(), day.month(), 1);
    const QDate first = weekStart(month, control().options().firstDayOfWeek);
    // Counts the rows from the leading days of the earlier month plus the month's days, rounded
    // up. For example, a 31-day month starting two days into the week gives (2 + 31 + 6) / 7 = 5.
    const int weeks = int((first.daysTo(month) + month.daysInMonth() + 6) / 7);
    // The same month, first day and row count change nothing, so the events are not invalidated
    // again.
    if (month == m_month && first == m_first && weeks == m_weeks)
        return;
    m_month = month;
    m_first = first;
    m_weeks = weeks;
    // An open day list belongs to the old grid, so it is closed.
    if (m_dayList)
        m_dayList->close();
    invalidateEvents();
}

int MonthView::weekNumberWidth() const
{
    // Week numbers take room for two digits plus 16 pixels; without them, the column is 0 wide.
    return control().options().showWeekNumbers ? fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16 : 0;
}

int MonthView::headerHeight() const
{
    return fontMetrics().height() + 10;
}

int MonthView::laneHeight() const
{
    return fontMetrics().height() + 5;
}

int MonthView::dayNumberHeight() const
{
    return fontMetrics().height() + 8;
}

QRectF MonthView::cellRect(int row, int column) const
{
    // Cells split the width right of the week-number column into seven and the height below the
    // header into m_weeks rows. For example, 716 pixels with 16 for week numbers gives 100-pixel
    // columns.
    const qreal left = weekNumberWidth();
    const qreal width = (this->width() - left) / 7.0;
    const qreal height = qreal(this->height() - headerHeight()) / m_weeks;
    return QRectF(left + column * width, headerHeight() + row * height, width, height);
}

int MonthView::shownWeekNumber(QDate day) const
{
    // Returns -1 when week numbers are off or the day lies outside firstDay() to lastDay().
    if (!control().options().showWeekNumbers || day < firstDay() || day > lastDay())
        return -1;
    // The ISO week of the row: that of its Thursday-bearing Monday week.
    const QDate rowStart = m_first.addDays(m_first.daysTo(day) / 7 * 7);
    QDate monday = rowStart;
    while (monday.dayOfWeek() != Qt::Monday)
        monday = monday.addDays(1);
    return monday.weekNumber();
}

std::vector<SchedulerEvent> MonthView::eventsOn(QDate day)
{
    std::vector<SchedulerEvent> found;
    const DateTime dayStart = DateTime::fromDate(day);
    // Keeps visibleEvents order, which the popup rows later rely on.
    for (const SchedulerEvent& event : visibleEvents())
        if (coversDay(event, dayStart))
            found.push_back(event);
    return found;
}

const std::vector<MonthView::MoreLink>& MonthView::moreLinks()
{
    layoutItems();
    return m_more;
}

void MonthView::layoutEvents()
{
    m_more.clear();
    const std::vector<SchedulerEvent>& shown = events();
    // Every row is as tall as row 0, so one count serves all rows. For example, a 100-pixel cell
    // with 24-pixel day numbers and 21-pixel lanes fits (100 - 24 - 2) / 21 = 3 lanes.
    const int lanesFit = std::max(0, int((cellRect(0, 0).height() - dayNumberHeight() - 2) / laneHeight()));
    for (int row = 0; row < m_weeks; ++row) {
        const DateTime rowStart = DateTime::fromDate(m_first.addDays(7 * row));
        struct Bar {
            const SchedulerEvent* event;
            int from;
            int to;
            int lane = 0;
        };
        std::vector<Bar> bars;
        for (const SchedulerEvent& event : shown) {
            // from and to become the first and last day of the row that the event covers. An event
            // touching none of the seven days gets no bar.
            int from = -1;
            int to = -1;
            for (int d = 0; d < 7; ++d)
                if (coversDay(event, rowStart.addDays(d))) {
                    if (from < 0)
                        from = d;
                    to = d;
                }
            if (from >= 0)
                bars.push_back({&event, from, to});
        }
        // Bars of several days first, longest first, so they keep one lane.
        std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
            // All-day events count as long even on a single day, so they take their lanes with the
            // multi-day bars. stable_sort keeps the events' own order among equals.
            const bool aLong = a.to > a.from || a.event->allDay;
            const bool bLong = b.to > b.from || b.event->allDay;
            if (aLong != bLong)
                return aLong;
            if (a.from != b.from)
                return a.from < b.from;
            return (a.to - a.from) > (b.to - b.from);
        });
        std::vector<std::array<bool, 7>> taken;
        std::array<int, 7> total{};
        for (Bar& bar : bars) {
            // Each bar takes the lowest lane free on every day it spans, adding an empty lane when
            // all are taken. total counts each bar on each of its days, whether it ends up shown
            // or not.
            int lane = 0;
            for (;; ++lane) {
                if (lane == int(taken.size()))
                    taken.push_back({});
                bool free = true;
                for (int d = bar.from; d <= bar.to; ++d)
                    free = free && !taken[std::size_t(lane)][std::size_t(d)];
                if (free)
                    break;
            }
            for (int d = bar.from; d <= bar.to; ++d) {
                taken[std::size_t(lane)][std::size_t(d)] = true;
                ++total[std::size_t(d)];
            }
            bar.lane = lane;
        }
        // A day that overflows gives its last lane to "+N more".
        std::array<int, 7> lanesShown{};
        for (int d = 0; d < 7; ++d)
            lanesShown[std::size_t(d)] = total[std::size_t(d)] > lanesFit ? std::max(0, lanesFit - 1) : lanesFit;
        std::array<int, 7> hidden{};
        for (const Bar& bar : bars) {
            int runFrom = -1;
            // The loop runs one day past the bar so that a run still open at the end gets closed.
            // A bar whose lane shows on some of its days but not others splits into several items.
            for (int d = bar.from; d <= bar.to + 1; ++d) {
                const bool visible = d <= bar.to && bar.lane < lanesShown[std::size_t(d)];
                if (d <= bar.to && !visible)
                    ++hidden[std::size_t(d)];
                if (visible && runFrom < 0)
                    runFrom = d;
                if (!visible && runFrom >= 0) {
                    const QRectF first = cellRect(row, runFrom);
                    const QRectF last = cellRect(row, d - 1);
                    SchedulerLayoutItem item;
                    item.event = *bar.event;
                    item.rect = QRectF(first.left() + 2, first.top() + dayNumberHeight() + bar.lane * laneHeight(),
                                       last.right() - first.left() - 4, laneHeight() - 1);
                    // The continuation flags compare the event with this run's own first day and
                    // with the end of its last day. A piece cut by a week edge or by hidden days
                    // therefore shows as continuing.
                    item.continuesBefore = bar.event->start < rowStart.addDays(runFrom);
                    item.continuesAfter = bar.event->finish > rowStart.addDays(d);
                    m_items.push_back(item);
                    runFrom = -1;
                }
            }
        }
        // Each day with hidden bars gets one link, in the lane just below its shown ones, carrying
        // the hidden count.
        for (int d = 0; d < 7; ++d)
            if (hidden[std::size_t(d)] > 0) {
                const QRectF cell = cellRect(row, d);
                m_more.push_back({rowStart.addDays(d).date(), hidden[std::size_t(d)],
                                  QRectF(cell.left() + 2, cell.top() + dayNumberHeight() + lanesShown[std::size_t(d)] * laneHeight(),
                                         cell.width() - 4, laneHeight() - 1)});
            }
    }
}

std::vector<QRectF> MonthView::spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay)
{
    Q_UNUSED(resourceId)
    Q_UNUSED(allDay)
    std::vector<QRectF> rects;
    // The finish is exclusive, so the span stops 1 ms before it. A finish at or before the start
    // leaves just the start moment. The result is one rectangle per week row, from the first to
    // the last day covered; resource and all-day are ignored.
    const DateTime last = finish > start ? finish.addMsecs(-1) : start;
    for (int row = 0; row < m_weeks; ++row) {
        int from = -1;
        int to = -1;
        for (int d = 0; d < 7; ++d) {
            const DateTime day = DateTime::fromDate(m_first.addDays(7 * row + d));
            if (start < day.addDays(1) && last >= day) {
                if (from < 0)
                    from = d;
                to = d;
            }
        }
        if (from >= 0)
            rects.push_back(cellRect(row, from).united(cellRect(row, to)).adjusted(1, 1, -1, -1));
    }
    return rects;
}

std::optional<SchedulerCell> MonthView::cellAt(QPointF point)
{
    const QRectF first = cellRect(0, 0);
    // Points left of or above the grid give no cell. Points beyond the right or bottom are clamped
    // into the last column or row.
    if (point.x() < first.left() || point.y() < first.top())
        return std::nullopt;
    const int column = std::clamp(int((point.x() - first.left()) / first.width()), 0, 6);
    const int row = std::clamp(int((point.y() - first.top()) / first.height()), 0, m_weeks - 1);
    const DateTime day = DateTime::fromDate(m_first.addDays(7 * row + column));
    // A month cell is always a whole all-day day, in the resource of the current selection.
    return SchedulerCell{day, day.addDays(1), control().selection().resourceId, true};
}

SchedulerCell MonthView::cellOf(DateTime moment, qint64 resourceId, bool) const
{
    // The cell is the day of the moment, whatever the all-day flag says.
    const DateTime day = moment.datePart();
    return SchedulerCell{day, day.addDays(1), resourceId, true};
}

SchedulerCell MonthView::stepCell(const SchedulerCell& cell, int key)
{
    int days = 0;
    // Up and Down move by a week, PageUp and PageDown by a month, and other keys fall back to the
    // base step.
    switch (key) {
    case Qt::Key_Up: days = -7; break;
    case Qt::Key_Down: days = 7; break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A month on; a day the shorter month lacks becomes its last.
        const QDate day = cell.start.date().addMonths(key == Qt::Key_PageUp ? -1 : 1);
        const DateTime start = DateTime::fromDate(day);
        return SchedulerCell{start, start.addDays(1), cell.resourceId, true};
    }
    default: return SchedulerView::stepCell(cell, key);
    }
    return SchedulerCell{cell.start.addDays(days), cell.finish.addDays(days), cell.resourceId, true};
}

DragEdge MonthView::edgeAt(const SchedulerLayoutItem& item, QPointF point) const
{
    // The 5-pixel grips resize only where the bar really starts or ends. A piece cut by a week
    // edge can only be moved from that end.
    constexpr qreal grip = 5;
    if (!item.continuesBefore && point.x() - item.rect.left() < grip)
        return DragEdge::Start;
    if (!item.continuesAfter && item.rect.right() - point.x() < grip)
        return DragEdge::Finish;
    return DragEdge::Move;
}

void MonthView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // moreLinks calls layoutItems first, so the links match the current size. A left click on
        // a link opens the day list instead of the base press handling.
        for (const MoreLink& link : moreLinks())
            if (link.rect.contains(event->position())) {
                showDayList(link.day);
                return;
            }
    }
    SchedulerView::mousePressEvent(event);
}

void MonthView::showDayList(QDate day)
{
    // A day list already open is closed first, and WA_DeleteOnClose has it deleted.
    if (m_dayList)
        m_dayList->close();
    m_dayList = new QListWidget(this);
    m_dayList->setObjectName(QStringLiteral("monthDayList"));
    m_dayList->setWindowFlags(Qt::Popup);
    m_dayList->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<SchedulerEvent> all = eventsOn(day);
    for (const SchedulerEvent& event : all) {
        const QString time = event.allDay ? QString() : CompactTimeText(event.start) + QLatin1Char(' ');
        auto* row = new QListWidgetItem(time + event.caption, m_dayList);
        row->setData(Qt::DecorationRole, EventLabelColor(event.labelColor));
    }
    // The lambda holds its own copy of the events, so rows map to them by index even if the view's
    // events change while the list is open.
    connect(m_dayList, &QListWidget::itemActivated, this, [this, all](QListWidgetItem* item) {
        const int row = m_dayList->row(item);
        if (row >= 0 && row < int(all.size()))
            control().selectEvents({all[std::size_t(row)]});
        m_dayList->close();
    });
    connect(m_dayList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        emit control().openEventRequested();
    });
    // The popup opens over the day's cell, or over the first cell when the day is not in the grid.
    QRectF place = cellRect(0, 0);
    for (int row = 0; row < m_weeks; ++row)
        for (int column = 0; column < 7; ++column)
            if (m_first.addDays(7 * row + column) == day)
                place = cellRect(row, column);
    // The list is sized for at most 12 rows, at least 220 pixels wide and 40 wider than the cell;
    // with more events, the list scrolls.
    const int lines = std::min<int>(12, int(all.size()));
    m_dayList->resize(std::max(220, int(place.width()) + 40), lines * (fontMetrics().height() + 6) + 8);
    m_dayList->move(mapToGlobal(place.topLeft().toPoint()));
    m_dayList->show();
}

void MonthView::paintView(QPainter& painter)
{
    SchedulerLook& look = control().look();
    painter.fillRect(rect(), look.background());
    const QDate now = today().date();
    const int wn = weekNumberWidth();

    // Day names.
    const QRectF header(0, 0, width(), headerHeight());
    look.fill(painter, header, SchedulerElement::DayHeader, look.headerBackground());
    for (int column = 0; column < 7; ++column) {
        const QRectF cell = cellRect(0, column);
        const QDate day = m_first.addDays(column);
        painter.setPen(look.mutedText());
        // Day names come from the first row's dates in the locale, in the long form only when
        // columns are over 110 pixels wide.
        painter.drawText(QRectF(cell.left(), 0, cell.width(), headerHeight()), Qt::AlignCenter,
                         QLocale().dayName(day.dayOfWeek(), cell.width() > 110 ? QLocale::LongFormat : QLocale::ShortFormat));
    }

    QFont bold = font();
    bold.setBold(true);
    for (int row = 0; row < m_weeks; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QDate day = m_first.addDays(7 * row + column);
            const QRectF cell = cellRect(row, column);
            // Days from the neighbouring months get the off-work shade.
            const bool inMonth = day.month() == m_month.month();
            if (!inMonth)
                painter.fillRect(cell, look.offWorkBackground());
            else
                look.fill(painter, cell, SchedulerElement::Content, look.background());
            const QRectF number(cell.left() + 4, cell.top() + 3, cell.width() - 8, dayNumberHeight() - 4);
            // The first of a month shows the month's short name, so the change of month within the
            // grid stands out.
            const QString text = day.day() == 1 ? QLocale().toString(day, QStringLiteral("d MMM")) : QString::number(day.day());
            if (day == now) {
                painter.setFont(bold);
                // Today's number sits in an accent pill 12 pixels wider than the text, drawn in
                // the palette's highlighted-text colour; the font then goes back to plain.
                const qreal w = painter.fontMetrics().horizontalAdvance(text) + 12;
                const QRectF pill(number.left(), number.top(), w, number.height());
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(look.todayAccent());
                painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
                painter.setPen(palette().color(QPalette::HighlightedText));
                painter.drawText(pill, Qt::AlignCenter, text);
                painter.setFont(font());
            } else {
                painter.setPen(inMonth ? look.headerText() : look.mutedText());
                painter.drawText(number.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
        if (wn > 0) {
            const QRectF band(0, cellRect(row, 0).top(), wn, cellRect(row, 0).height());
            look.fill(painter, band, SchedulerElement::TimeRuler, look.headerBackground());
            painter.setPen(look.mutedText());
            painter.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(shownWeekNumber(m_first.addDays(7 * row))));
        }
    }
    // Light grid lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(look.gridLine());
    for (int row = 0; row <= m_weeks; ++row) {
        // The closing line uses the bottom of the last row, which is its top plus one row height.
        const qreal y = cellRect(row < m_weeks ? row : m_weeks - 1, 0).top() + (row < m_weeks ? 0 : cellRect(0, 0).height());
        painter.drawLine(QPointF(wn, y), QPointF(width(), y));
    }
    for (int column = 0; column < 7; ++column) {
        const qreal x = cellRect(0, column).left();
        painter.drawLine(QPointF(x, headerHeight()), QPointF(x, height()));
    }
    // The selection goes under the bars and the "+N more" links over them; bars are always drawn
    // as single lines here.
    paintSelection(painter);
    EventBoxStyle style;
    style.singleLine = true;
    paintItems(painter, m_items, style);
    painter.setPen(look.todayAccent());
    for (const MoreLink& link : m_more)
        painter.drawText(link.rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("+%1 more").arg(link.hidden));
}

} // namespace velmora
