/*
 * Lays out and paints the day, week and work-week views: a time ruler on the left, then for each
 * resource group a run of day columns, each with a header, an all-day strip of bars and a
 * vertically scrolling body of timed events. showDate chooses the days in m_days, and layoutEvents
 * turns the events into rectangles in m_items. All-day bars come first in m_items and timed pieces
 * start at m_firstBodyItem, so scrolling, painting and hit tests treat the two groups apart. m_g
 * holds the geometry from computeGeometry, and columnLeft and yOf read it together with the cached
 * scroll values. The hit-test and scroll helpers call layoutItems first so they use current
 * geometry.
 */
#include "components/scheduler/day_view.h"

#include "components/scheduler/overlap_layout.h"
#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "foundation/clock.h"
#include "components/scheduler/compact_time_text.h"
#include "components/scheduler/scheduler_time_zones.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Serves as lastMinute when every hour of the day is shown.
constexpr int kMinutesPerDay = 24 * 60;
// Narrower than this a day column holds no readable event; the view scrolls
// across instead.
constexpr qreal kMinimumColumnWidth = 90;

// Minutes since midnight, with seconds dropped: 08:30:45 gives 510.
int minuteOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

// Steps back to the configured first day of the week. With Monday first, first is 1, and a
// Wednesday (3) steps back (3-1+7)%7 = 2 days. With Sunday first, first is 7 and Wednesday steps
// back (3-7+7)%7 = 3 days. The +7 keeps the left operand of % non-negative.
QDate weekStart(QDate day, int firstDayOfWeek)
{
    // firstDayOfWeek 1 Sunday .. 7 Saturday; Qt's dayOfWeek 1 Monday .. 7 Sunday.
    const int first = firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

} // namespace

// Both scroll bars are child widgets. The horizontal one stays hidden until computeGeometry finds
// that the columns overflow. showDate runs last, so m_days already holds at least one day when
// firstDay and lastDay are first called.
DayView::DayView(SchedulerControl& control, SchedulerViewKind kind, QWidget* parent)
    : SchedulerView(control, kind, parent)
{
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("dayViewScrollBar"));
    connect(m_scroll, &QScrollBar::valueChanged, this, &DayView::scrolled);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->setObjectName(QStringLiteral("dayViewHorizontalScrollBar"));
    m_hScroll->hide();
    connect(m_hScroll, &QScrollBar::valueChanged, this, &DayView::scrolledAcross);
    showDate(today().date());
}

// The Day kind shows only the given day. The other kinds take the week that contains it: Week
// keeps all seven days, and the work-week kind keeps only the days isWorkDay accepts. If none of
// the seven is a work day, the given day is shown alone, so m_days is never empty. Events are
// invalidated only when the list of days changes, so calling again for a day in the same week asks
// for nothing.
void DayView::showDate(QDate day)
{
    m_anchorDay = day;
    QList<QDate> days;
    const SchedulerViewOptions& options = control().options();
    if (kind() == SchedulerViewKind::Day) {
        days << day;
    } else {
        const QDate first = weekStart(day, options.firstDayOfWeek);
        for (int i = 0; i < 7; ++i) {
            const QDate d = first.addDays(i);
            if (kind() == SchedulerViewKind::Week || isWorkDay(d))
                days << d;
        }
        if (days.isEmpty())
            days << day;
    }
    if (days != m_days) {
        m_days = days;
        invalidateEvents();
    }
}

// front() and back() depend on showDate always leaving at least one day.
QDate DayView::firstDay() const
{
    return m_days.front();
}

QDate DayView::lastDay() const
{
    return m_days.back();
}

// With no resource groups, one default resource stands in for them, so there is always at least
// one set of columns and groupOf's fallback to 0 is valid.
void DayView::refreshGroups()
{
    m_groups = control().resourceGroups();
    if (m_groups.empty())
        m_groups.push_back(SchedulerResource{});
}

// Linear search. An id that belongs to no group maps to group 0, so such events land in the first
// set of columns.
int DayView::groupOf(qint64 resourceId) const
{
    const std::vector<SchedulerResource>& all = groups();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == resourceId)
            return int(i);
    return 0;
}

// -1 when the day is not shown.
int DayView::dayIndexOf(QDate day) const
{
    return int(m_days.indexOf(day));
}

// Height of one time-scale row: a line of text plus 8 px of padding.
int DayView::slotHeight() const
{
    return fontMetrics().height() + 8;
}

// Stacks the vertical areas: the resource header (only with more than one group), a two-line day
// header, the all-day area with at least one lane even when empty, then the body. Columns share
// the room left by the ruler and scroll bar, but none is narrower than kMinimumColumnWidth. For
// example, a width of 700 with a 60 px ruler and 16 px bar leaves 624; a week with two groups has
// 14 columns, 624/14 ≈ 44.6 becomes 90, and the 1260 px of columns overflow by 636, which turns on
// the horizontal bar with range 0..636.
void DayView::computeGeometry()
{
    const SchedulerViewOptions& options = control().options();
    const int line = fontMetrics().height();
    const std::size_t groupCount = groups().size();
    // An additional time zone adds a second ruler of the same width.
    m_g.ruler = (options.timeZones.showAdditional ? 2 : 1) * rulerZoneWidth();
    m_g.resourceHeader = groupCount > 1 ? line + 10 : 0;
    m_g.dayHeader = 2 * line + 10;
    m_g.allDayTop = m_g.resourceHeader + m_g.dayHeader;
    m_g.allDayHeight = 8 + std::max(1, m_allDayLanes) * (line + 8);
    m_g.bodyTop = m_g.allDayTop + m_g.allDayHeight;
    m_g.slot = slotHeight();
    // Work-time-only applies only when the work finish is after the start; otherwise the whole day
    // is shown.
    if (options.workTimeOnly && options.workFinish > options.workStart) {
        m_g.firstMinute = minuteOf(options.workStart);
        m_g.lastMinute = minuteOf(options.workFinish);
    } else {
        m_g.firstMinute = 0;
        m_g.lastMinute = kMinutesPerDay;
    }
    const int scrollWidth = m_scroll->sizeHint().width();
    m_g.left = m_g.ruler;
    const int columns = std::max(1, int(groupCount) * int(m_days.size()));
    const qreal room = std::max<qreal>(0, width() - m_g.ruler - scrollWidth);
    m_g.columnWidth = std::max(kMinimumColumnWidth, room / columns);
    // Pixels by which the columns are wider than the room, 0 or less when they fit.
    const int across = int(std::ceil(m_g.columnWidth * columns - room));
    const int barHeight = m_hScroll->sizeHint().height();
    {
        // The blocker keeps a value clamped by setRange from reaching scrolledAcross. The clamped
        // value is copied into m_hScrollValue instead, and columnLeft reads it from there.
        const QSignalBlocker block(m_hScroll);
        m_hScroll->setVisible(across > 0);
        m_hScroll->setRange(0, std::max(0, across));
        m_hScroll->setPageStep(std::max(1, int(room)));
        m_hScroll->setSingleStep(int(m_g.columnWidth));
        m_hScroll->setGeometry(m_g.ruler, height() - barHeight, int(room), barHeight);
        m_hScrollValue = m_hScroll->value();
    }
    // A visible horizontal bar takes its height from the bottom of the body.
    m_g.bodyBottom = across > 0 ? height() - barHeight : height();
    m_scroll->setGeometry(width() - scrollWidth, m_g.bodyTop, scrollWidth, std::max(0, m_g.bodyBottom - m_g.bodyTop));
    updateScrollRange();
}

// Rows round up so a partial last row still scrolls into view: 0..1440 at a 30-minute scale gives
// 48 rows, which at 24 px is 1152 px; a 500 px page then scrolls 0..652. The first time the body
// has height, the view scrolls to the work start: 08:00 gives (480-0)/30*24 = 384.
// m_scrolledToWork makes this happen once, so later resizes keep the user's position.
void DayView::updateScrollRange()
{
    const int scale = control().options().timeScale;
    const int rows = (m_g.lastMinute - m_g.firstMinute + scale - 1) / scale;
    const int total = rows * m_g.slot;
    const int page = std::max(0, m_g.bodyBottom - m_g.bodyTop);
    // Blocked for the same reason as the horizontal bar; m_scrollValue takes the possibly clamped
    // value below.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, std::max(0, total - page));
    m_scroll->setPageStep(std::max(1, page));
    m_scroll->setSingleStep(m_g.slot);
    if (!m_scrolledToWork && page > 0) {
        m_scrolledToWork = true;
        const int work = (minuteOf(control().options().workStart) - m_g.firstMinute) / scale * m_g.slot;
        m_scroll->setValue(std::max(0, work));
    }
    m_scrollValue = m_scroll->value();
}

// Columns run group by group, with every shown day of group 0 before group 1. With left 60, width
// 90 and 7 days, group 1 day 2 starts at 60 + 9*90 = 870, less the horizontal scroll.
qreal DayView::columnLeft(int group, int day) const
{
    return m_g.left - m_hScrollValue + (group * int(m_days.size()) + day) * m_g.columnWidth;
}

// The columns end where the vertical scroll bar begins.
qreal DayView::columnsRight() const
{
    return width() - m_scroll->width();
}

// Maps a minute of the day to a widget y. With bodyTop 100, scroll 384, firstMinute 0, slot 24 and
// scale 30, 09:00 (540) gives 100 - 384 + 432 = 148. The result can lie outside the body, and
// callers clip it.
qreal DayView::yOf(int minuteOfDay) const
{
    return m_g.bodyTop - m_scrollValue
        + qreal(minuteOfDay - m_g.firstMinute) * m_g.slot / control().options().timeScale;
}

// A timed event lasting 24 hours or more is shown as a bar in the all-day area, like an all-day
// one.
bool DayView::inAllDayArea(const SchedulerEvent& event) const
{
    return event.allDay || (event.finish - event.start).msecs() >= DateTime::kMsecsPerDay;
}

// Appends all-day bars and then timed pieces to m_items. The lane count must be known before
// computeGeometry can place the body, and the timed pieces need that geometry, so the order of the
// steps matters.
void DayView::layoutEvents()
{
    refreshGroups();
    const std::vector<SchedulerEvent>& shown = events();
    const std::vector<SchedulerResource>& all = groups();
    const int dayCount = int(m_days.size());

    // All-day bars first: their lanes set the height of the area.
    struct Bar {
        const SchedulerEvent* event;
        int group;
        int from;
        int to;
        int lane;
    };
    std::vector<Bar> bars;
    for (const SchedulerEvent& event : shown) {
        if (!inAllDayArea(event))
            continue;
        // One millisecond before the finish, so an event that ends exactly at midnight does not
        // claim the next day. Zero-length or reversed events use their start.
        const DateTime lastMoment = event.finish > event.start ? event.finish.addMsecs(-1) : event.start;
        int from = -1;
        int to = -1;
        // from and to are the first and last shown columns the event touches. In a work week a bar
        // can span skipped days between them.
        for (int d = 0; d < dayCount; ++d) {
            const DateTime dayStart = DateTime::fromDate(m_days[d]);
            if (event.start < dayStart.addDays(1) && lastMoment >= dayStart) {
                if (from < 0)
                    from = d;
                to = d;
            }
        }
        // Events that touch none of the shown days get no bar.
        if (from >= 0)
            bars.push_back({&event, groupOf(event.resourceId), from, to, 0});
    }
    // Sorted by group, then by first column, then longer bars first (the span operands are
    // swapped), so long bars take the upper lanes. The stable sort keeps the store's order among
    // ties.
    std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
        return std::tuple(a.group, a.from, b.to - b.from) < std::tuple(b.group, b.from, a.to - a.from);
    });
    // Greedy lanes: a bar reuses the first lane whose last day is before its own first column. A
    // on columns 0–2 takes lane 0; B on 1–1 finds 2 < 1 false and opens lane 1; C on 3–4 finds 2 <
    // 3 and reuses lane 0.
    std::vector<std::vector<int>> laneEnds(all.size()); // per group, the last day taken in each lane
    int lanes = 0;
    for (Bar& bar : bars) {
        std::vector<int>& ends = laneEnds[std::size_t(bar.group)];
        auto free = std::find_if(ends.begin(), ends.end(), [&](int end) { return end < bar.from; });
        if (free == ends.end()) {
            ends.push_back(bar.to);
            bar.lane = int(ends.size()) - 1;
        } else {
            *free = bar.to;
            bar.lane = int(free - ends.begin());
        }
        // The tallest group sets the lane count, because all groups share one all-day area height.
        lanes = std::max(lanes, bar.lane + 1);
    }
    m_allDayLanes = lanes;
    computeGeometry();

    // Same lane pitch as computeGeometry's line + 8 for each lane.
    const int line = fontMetrics().height() + 8;
    for (const Bar& bar : bars) {
        SchedulerLayoutItem item;
        item.event = *bar.event;
        const qreal left = columnLeft(bar.group, bar.from);
        const qreal right = columnLeft(bar.group, bar.to) + m_g.columnWidth;
        item.rect = QRectF(left + 2, m_g.allDayTop + 4 + bar.lane * line, right - left - 4, line - 2);
        // Marked as cut when the event starts before its first shown column or ends after its last
        // one, for example beyond the shown week or on a skipped day.
        item.continuesBefore = bar.event->start < DateTime::fromDate(m_days[bar.from]);
        item.continuesAfter = bar.event->finish > DateTime::fromDate(m_days[bar.to]).addDays(1);
        m_items.push_back(item);
    }
    // Boundary between bars and timed pieces: scrolled moves only items from here on, and the
    // paint functions split m_items at the same place.
    m_firstBodyItem = m_items.size();

    // Timed events, cut at midnight, side by side per column.
    for (std::size_t group = 0; group < all.size(); ++group) {
        for (int d = 0; d < dayCount; ++d) {
            const DateTime dayStart = DateTime::fromDate(m_days[d]);
            const DateTime viewStart = dayStart.addMinutes(m_g.firstMinute);
            const DateTime viewEnd = dayStart.addMinutes(m_g.lastMinute);
            std::vector<SchedulerEvent> pieces;
            std::vector<const SchedulerEvent*> owners;
            for (const SchedulerEvent& event : shown) {
                if (inAllDayArea(event) || groupOf(event.resourceId) != int(group))
                    continue;
                // Events with a positive length must overlap the shown hours. Zero-length or
                // reversed events count when their start lies in [viewStart, viewEnd).
                const bool touches = event.finish > event.start
                    ? (event.start < viewEnd && event.finish > viewStart)
                    : (event.start >= viewStart && event.start < viewEnd);
                if (!touches)
                    continue;
                SchedulerEvent piece = event;
                // Each piece is clipped to this day's shown hours, so an event that crosses
                // midnight yields one piece in each day's column. Taking the max of finish and
                // start makes a reversed event zero length.
                piece.start = std::max(event.start, viewStart);
                piece.finish = std::min(std::max(event.finish, event.start), viewEnd);
                pieces.push_back(piece);
                owners.push_back(&event);
            }
            // Gives each piece its column and column count among the pieces it overlaps, index for
            // index with pieces.
            const std::vector<OverlapSlot> places = OverlapLayout(pieces);
            const qreal left = columnLeft(int(group), d);
            const qreal usable = m_g.columnWidth - 8; // room on the right to click for a new event
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                // With a 90 px column the usable width is 82, so two side-by-side pieces get 41 px
                // each.
                const qreal width = usable / places[i].columnCount;
                const qreal top = yOf(int((pieces[i].start - dayStart).msecs() / DateTime::kMsecsPerMinute));
                qreal bottom = yOf(int((pieces[i].finish - dayStart).msecs() / DateTime::kMsecsPerMinute));
                // Short and zero-length events still get a text line of height, so they stay
                // readable and clickable.
                bottom = std::max(bottom, top + fontMetrics().height() + 6);
                SchedulerLayoutItem item;
                item.event = *owners[i];
                item.rect = QRectF(left + 1 + places[i].column * width, top, width - 1, bottom - top);
                // Compared with the original event, so pieces cut at midnight or by the work-time
                // range are marked on that side.
                item.continuesBefore = owners[i]->start < viewStart;
                item.continuesAfter = owners[i]->finish > viewEnd;
                m_items.push_back(item);
            }
        }
    }
}

// Only timed pieces move, since the all-day area does not scroll vertically. Going from 384 to 400
// shifts them up 16 px. m_scrollValue keeps yOf in step with what is shown.
void DayView::scrolled(int value)
{
    const int delta = value - m_scrollValue;
    m_scrollValue = value;
    // Scrolling moves what is laid out; nothing is asked or placed again.
    for (std::size_t i = m_firstBodyItem; i < m_items.size(); ++i)
        m_items[i].rect.translate(0, -delta);
    update();
}

// Bars and timed pieces both move, since the headers, all-day area and body all scroll sideways.
void DayView::scrolledAcross(int value)
{
    const int delta = value - m_hScrollValue;
    m_hScrollValue = value;
    for (SchedulerLayoutItem& item : m_items)
        item.rect.translate(-delta, 0);
    update();
}

// Column width, scroll ranges and item rectangles all depend on the widget size.
void DayView::resizeEvent(QResizeEvent* event)
{
    SchedulerView::resizeEvent(event);
    layoutItems();
}

// One 120-unit notch scrolls one column sideways or three rows down the day. With Shift the
// vertical delta drives the horizontal bar.
void DayView::wheelEvent(QWheelEvent* event)
{
    // Sideways wheels, and the wheel with Shift, scroll the columns.
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier))
        m_hScroll->setValue(m_hScroll->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 120 * int(m_g.columnWidth));
    else
        m_scroll->setValue(m_scroll->value() - delta.y() / 120 * 3 * m_g.slot);
    event->accept();
}

// Scrolls by the least amount needed to bring the cell's column inside [m_g.left, columnsRight()],
// then its row inside the body. All-day cells only need the horizontal step. The setValue calls
// reach scrolledAcross and scrolled, which update the cached offsets that columnLeft and yOf read.
void DayView::scrollToCell(const SchedulerCell& cell)
{
    layoutItems();
    const int day = dayIndexOf(cell.start.date());
    // A maximum above 0 means the columns overflow and the horizontal bar is in use.
    if (day >= 0 && m_hScroll->maximum() > 0) {
        const qreal left = columnLeft(groupOf(cell.resourceId), day);
        if (left < m_g.left)
            m_hScroll->setValue(m_hScroll->value() - int(std::ceil(m_g.left - left)));
        else if (left + m_g.columnWidth > columnsRight())
            m_hScroll->setValue(m_hScroll->value() + int(std::ceil(left + m_g.columnWidth - columnsRight())));
    }
    if (cell.allDay)
        return;
    const int minute = int(cell.start.timePart().msecs() / DateTime::kMsecsPerMinute);
    const qreal top = yOf(minute);
    const qreal bottom = top + m_g.slot;
    if (top < m_g.bodyTop)
        m_scroll->setValue(m_scroll->value() - int(m_g.bodyTop - top));
    else if (bottom > m_g.bodyBottom)
        m_scroll->setValue(m_scroll->value() + int(bottom - m_g.bodyBottom));
}

// Rectangles in which a span would be drawn, without adding items. Spans that are all-day or at
// least a day long go to the all-day area; all-day ones fill the area's height and long timed ones
// fill one lane.
std::vector<QRectF> DayView::spanRects(DateTime start, DateTime finish, qint64 resourceId, bool allDay)
{
    layoutItems();
    std::vector<QRectF> rects;
    const int group = groupOf(resourceId);
    const int line = fontMetrics().height() + 8;
    for (int d = 0; d < int(m_days.size()); ++d) {
        const DateTime dayStart = DateTime::fromDate(m_days[d]);
        if (allDay || (finish - start).msecs() >= DateTime::kMsecsPerDay) {
            if (start < dayStart.addDays(1) && finish > dayStart) {
                const qreal left = columnLeft(group, d);
                if (!rects.empty() && std::abs(rects.back().right() + 4 - left) < 1)
                    rects.back().setRight(left + m_g.columnWidth - 2);
                else
                    rects.emplace_back(left + 2, m_g.allDayTop + 4, m_g.columnWidth - 4,
                                       allDay ? m_g.allDayHeight - 8 : line - 2);
            }
            continue;
        }
        // Timed spans are clipped to each day's shown hours and get the same width as a lone timed
        // item (columnWidth - 9), at least 4 px tall.
        const DateTime from = std::max(start, dayStart.addMinutes(m_g.firstMinute));
        const DateTime to = std::min(finish, dayStart.addMinutes(m_g.lastMinute));
        if (to <= from)
            continue;
        const qreal top = yOf(int((from - dayStart).msecs() / DateTime::kMsecsPerMinute));
        const qreal bottom = yOf(int((to - dayStart).msecs() / DateTime::kMsecsPerMinute));
        rects.emplace_back(columnLeft(group, d) + 1, top, m_g.columnWidth - 9, std::max<qreal>(bottom - top, 4));
    }
    return rects;
}

// Returns nothing left of the columns, inside the resource header, over either scroll bar or past
// the last column. Above the body, which covers the day header and all-day area, the whole day is
// returned as an all-day cell.
std::optional<SchedulerCell> DayView::cellAt(QPointF point)
{
    layoutItems();
    const std::vector<SchedulerResource>& all = groups();
    if (point.x() < m_g.left || point.y() < m_g.resourceHeader)
        return std::nullopt;
    if (point.x() >= columnsRight() || point.y() >= m_g.bodyBottom)
        return std::nullopt;
    const int column = int((point.x() - m_g.left + m_hScrollValue) / m_g.columnWidth);
    const int dayCount = int(m_days.size());
    if (column < 0 || column >= dayCount * int(all.size()))
        return std::nullopt;
    // Group-major order, the same as columnLeft: column 9 of a 7-day view is group 1, day 2.
    const int group = column / dayCount;
    const QDate day = m_days[column % dayCount];
    const qint64 resource = all[std::size_t(group)].id;
    const DateTime dayStart = DateTime::fromDate(day);
    if (point.y() < m_g.bodyTop)
        return SchedulerCell{dayStart, dayStart.addDays(1), resource, true};
    const int scale = control().options().timeScale;
    // Row from the y offset within the scrolled body: 100 px at a 24 px slot is row 4, which from
    // 08:00 at a 30-minute scale gives 10:00–10:30.
    const int row = int((point.y() - m_g.bodyTop + m_scrollValue) / m_g.slot);
    // Keeps the cell inside the shown hours: with 08:00–17:00 at a 30-minute scale the start stays
    // within 480..990.
    const int minute = std::clamp(m_g.firstMinute + row * scale, m_g.firstMinute, m_g.lastMinute - scale);
    return SchedulerCell{dayStart.addMinutes(minute), dayStart.addMinutes(minute + scale), resource, false};
}

// Rounds the time down to the scale: 10:47 at a 15-minute scale gives 647/15*15 = 645, so
// 10:45–11:00.
SchedulerCell DayView::cellOf(DateTime moment, qint64 resourceId, bool allDay) const
{
    const DateTime day = moment.datePart();
    if (allDay)
        return SchedulerCell{day, day.addDays(1), resourceId, true};
    const int scale = control().options().timeScale;
    const int minute = int((moment - day).msecs() / DateTime::kMsecsPerMinute) / scale * scale;
    return SchedulerCell{day.addMinutes(minute), day.addMinutes(minute + scale), resourceId, false};
}

SchedulerHitKind DayView::hitKindAt(QPointF point)
{
    layoutItems();
    // Left of the columns and level with the body is the time ruler; other points go to the base
    // class.
    if (point.x() < m_g.left && point.y() >= m_g.bodyTop)
        return SchedulerHitKind::TimeRuler;
    return SchedulerView::hitKindAt(point);
}

// Left and right move by a day. Page keys move a day in Day view and a week otherwise. All-day
// cells ignore up and down. Other keys use the base step, and the cell stays put when the result
// would leave the shown hours of its day.
SchedulerCell DayView::stepCell(const SchedulerCell& cell, int key)
{
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Work weeks skip the days they leave out.
        SchedulerCell next = cell;
        const int step = key == Qt::Key_Left ? -1 : 1;
        // In a work week Friday steps over Saturday and Sunday to Monday. The seven-day limit ends
        // the loop when no day is a work day.
        do {
            next.start = next.start.addDays(step);
            next.finish = next.finish.addDays(step);
        } while (kind() == SchedulerViewKind::WorkWeek && !isWorkDay(next.start.date())
                 && std::abs((next.start - cell.start).msecs()) < 7 * DateTime::kMsecsPerDay);
        return next;
    }
    if (cell.allDay && (key == Qt::Key_Up || key == Qt::Key_Down))
        return cell;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const int days = kind() == SchedulerViewKind::Day ? 1 : 7;
        const int step = key == Qt::Key_PageUp ? -days : days;
        return SchedulerCell{cell.start.addDays(step), cell.finish.addDays(step), cell.resourceId, cell.allDay};
    }
    SchedulerCell next = SchedulerView::stepCell(cell, key);
    // Up and down stay within the shown hours of the day.
    const DateTime day = cell.start.datePart();
    if (next.start < day.addMinutes(m_g.firstMinute) || next.finish > day.addMinutes(m_g.lastMinute))
        return cell;
    return next;
}

// Within 5 px of an end, the grip resizes: bars use their left and right ends, timed pieces their
// top and bottom. A side that is cut off offers no grip, since the real start or finish lies
// elsewhere.
DragEdge DayView::edgeAt(const SchedulerLayoutItem& item, QPointF point) const
{
    constexpr qreal grip = 5;
    if (inAllDayArea(item.event)) {
        if (!item.continuesBefore && point.x() - item.rect.left() < grip)
            return DragEdge::Start;
        if (!item.continuesAfter && item.rect.right() - point.x() < grip)
            return DragEdge::Finish;
        return DragEdge::Move;
    }
    if (!item.continuesBefore && point.y() - item.rect.top() < grip)
        return DragEdge::Start;
    if (!item.continuesAfter && item.rect.bottom() - point.y() < grip)
        return DragEdge::Finish;
    return DragEdge::Move;
}

// One time-scale row: 30 minutes is 1,800,000 ms.
std::int64_t DayView::minimumSpanMsecs() const
{
    return control().options().timeScale * DateTime::kMsecsPerMinute;
}

// The body goes first, and the headers and ruler are painted after it in their own areas.
void DayView::paintView(QPainter& painter)
{
    SchedulerLook& look = control().look();
    painter.fillRect(rect(), look.background());
    paintBody(painter);
    paintHeaders(painter);
    paintRuler(painter);
}

// Paints the corner with the zone labels, the day and resource headers, which scroll sideways
// under a clip, and then the all-day area with its grid lines, selection and bars.
void DayView::paintHeaders(QPainter& painter)
{
    SchedulerLook& look = control().look();
    const std::vector<SchedulerResource>& all = groups();
    const int dayCount = int(m_days.size());
    const QDate now = today().date();
    const int right = width() - m_scroll->width();

    // Corner above the ruler: the zones' labels.
    look.fill(painter, QRectF(0, 0, m_g.left, m_g.bodyTop), SchedulerElement::TimeRuler, look.headerBackground());
    const SchedulerTimeZones& zones = control().options().timeZones;
    painter.setPen(look.headerText());
    // The additional zone's label sits at the left and the current zone's at the right, matching
    // paintRuler.
    const qreal zoneWidth = m_g.ruler / (zones.showAdditional ? 2.0 : 1.0);
    const int labelHeight = fontMetrics().height() + 6;
    const auto drawLabel = [&](qreal left, const QString& label) {
        const QRectF box(left + 3, m_g.bodyTop - labelHeight, zoneWidth - 6, labelHeight);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                         fontMetrics().elidedText(label, Qt::ElideRight, int(box.width())));
    };
    if (zones.showAdditional) {
        drawLabel(0, zones.additionalLabel);
        painter.setPen(look.strongGridLine());
        const qreal x = std::floor(zoneWidth) + 0.5;
        painter.drawLine(QPointF(x, m_g.bodyTop - labelHeight), QPointF(x, m_g.bodyTop));
        painter.setPen(look.headerText());
    }
    drawLabel(m_g.ruler - zoneWidth, zones.currentLabel);

    // Headers scroll across with their columns, under the ruler's corner.
    const QRectF headerArea(m_g.left, 0, right - m_g.left, m_g.allDayTop);
    // The clip keeps headers scrolled to the left from painting over the ruler's corner.
    painter.save();
    painter.setClipRect(headerArea);
    for (int group = 0; group < int(all.size()); ++group) {
        if (m_g.resourceHeader > 0) {
            const QRectF header(columnLeft(group, 0), 0, m_g.columnWidth * dayCount, m_g.resourceHeader);
            look.fill(painter, header, SchedulerElement::ResourceHeader, look.headerBackground());
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(look.headerText());
            // The name stays in sight while part of its columns does.
            const QRectF shown = header.intersected(headerArea);
            painter.drawText(shown.adjusted(6, 0, -6, 0), Qt::AlignCenter,
                             painter.fontMetrics().elidedText(all[std::size_t(group)].name, Qt::ElideRight,
                                                              int(shown.width()) - 12));
            painter.setFont(font());
        }
        for (int d = 0; d < dayCount; ++d) {
            const QDate day = m_days[d];
            const QRectF header(columnLeft(group, d), m_g.resourceHeader, m_g.columnWidth, m_g.dayHeader);
            look.fill(painter, header, SchedulerElement::DayHeader, look.headerBackground());
            const int line = fontMetrics().height();
            painter.setPen(day == now ? look.todayAccent() : look.mutedText());
            painter.drawText(QRectF(header.left(), header.top() + 4, header.width(), line), Qt::AlignCenter,
                             QLocale().dayName(day.dayOfWeek(), m_g.columnWidth > 90 ? QLocale::LongFormat : QLocale::ShortFormat));
            QFont big = font();
            big.setPointSizeF(big.pointSizeF() * 1.25);
            big.setBold(day == now);
            painter.setFont(big);
            const QString number = QString::number(day.day());
            const QRectF numberBox(header.center().x() - line * 0.8, header.top() + line + 5, line * 1.6, line * 1.2 + 2);
            // Today's number sits in a rounded pill in the accent colour, with highlighted text.
            if (day == now) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(look.todayAccent());
                painter.setPen(Qt::NoPen);
                painter.drawRoundedRect(numberBox, numberBox.height() / 2, numberBox.height() / 2);
                painter.setPen(palette().color(QPalette::HighlightedText));
            } else {
                painter.setPen(look.headerText());
            }
            painter.drawText(numberBox, Qt::AlignCenter, number);
            painter.setFont(font());
        }
    }
    painter.restore();
    // The all-day area and its bars.
    const QRectF allDay(m_g.left, m_g.allDayTop, right - m_g.left, m_g.allDayHeight);
    look.fill(painter, allDay, SchedulerElement::DayContainer, look.background());
    painter.save();
    painter.setClipRect(QRectF(m_g.left, 0, right - m_g.left, m_g.bodyTop));
    // Lines at group boundaries (column % dayCount == 0) are strong; those between days are light.
    for (int column = 1; column < dayCount * int(all.size()); ++column) {
        const qreal x = m_g.left - m_hScrollValue + column * m_g.columnWidth;
        painter.setPen(column % dayCount == 0 ? look.strongGridLine() : look.gridLine());
        painter.drawLine(QPointF(x, m_g.resourceHeader), QPointF(x, m_g.bodyTop));
    }
    painter.restore();
    painter.setPen(look.strongGridLine());
    painter.drawLine(QPointF(0, m_g.bodyTop - 0.5), QPointF(right, m_g.bodyTop - 0.5));
    painter.setPen(look.gridLine());
    painter.drawLine(QPointF(m_g.left, m_g.allDayTop + 0.5), QPointF(right, m_g.allDayTop + 0.5));

    painter.save();
    painter.setClipRect(allDay);
    const SchedulerSelection selection = control().selection();
    // The same all-day rule as inAllDayArea decides where a selection is drawn; paintBody draws
    // the rest.
    if (!control().hasEventSelection() && (selection.allDay || (selection.finish - selection.start).msecs() >= DateTime::kMsecsPerDay))
        paintSelection(painter);
    // The bars are the first m_firstBodyItem items, drawn as single lines.
    const std::vector<SchedulerLayoutItem> bars(m_items.begin(), m_items.begin() + std::ptrdiff_t(m_firstBodyItem));
    EventBoxStyle style;
    style.singleLine = true;
    paintItems(painter, bars, style);
    painter.restore();
}

// Paints column backgrounds, hour and scale lines, the timed selection, the timed pieces and then
// the now line, all clipped to the body.
void DayView::paintBody(QPainter& painter)
{
    SchedulerLook& look = control().look();
    const std::vector<SchedulerResource>& all = groups();
    const int dayCount = int(m_days.size());
    const int scale = control().options().timeScale;
    const int right = width() - m_scroll->width();
    const QRectF body(m_g.left, m_g.bodyTop, right - m_g.left, m_g.bodyBottom - m_g.bodyTop);
    painter.save();
    painter.setClipRect(body);

    // Work time in the content colour, the rest a shade darker.
    for (int group = 0; group < int(all.size()); ++group)
        for (int d = 0; d < dayCount; ++d) {
            const qreal left = columnLeft(group, d);
            const QRectF column(left, body.top(), m_g.columnWidth, body.height());
            look.fill(painter, column, SchedulerElement::Content, look.background());
            const SchedulerViewOptions& options = control().options();
            // A non-work day is shaded whole; on a work day only the hours before workStart and
            // after workFinish are shaded.
            if (!isWorkDay(m_days[d])) {
                painter.fillRect(column, look.offWorkBackground());
                continue;
            }
            const qreal workTop = std::max(body.top(), yOf(minuteOf(options.workStart)));
            const qreal workBottom = std::min(body.bottom(), yOf(minuteOf(options.workFinish)));
            if (workTop > body.top())
                painter.fillRect(QRectF(left, body.top(), m_g.columnWidth, workTop - body.top()), look.offWorkBackground());
            if (workBottom < body.bottom())
                painter.fillRect(QRectF(left, workBottom, m_g.columnWidth, body.bottom() - workBottom), look.offWorkBackground());
        }

    // Lines: full at the hour, light between.
    for (int minute = m_g.firstMinute; minute <= m_g.lastMinute; minute += scale) {
        // floor + 0.5 centres a one-pixel line on a pixel so it stays crisp.
        const qreal y = std::floor(yOf(minute)) + 0.5;
        if (y < body.top() - 1 || y > body.bottom() + 1)
            continue;
        painter.setPen(minute % 60 == 0 ? look.strongGridLine() : look.gridLine());
        painter.drawLine(QPointF(m_g.left, y), QPointF(right, y));
    }
    for (int column = 1; column < dayCount * int(all.size()); ++column) {
        const qreal x = std::floor(m_g.left - m_hScrollValue + column * m_g.columnWidth) + 0.5;
        painter.setPen(column % dayCount == 0 ? look.strongGridLine() : look.gridLine());
        painter.drawLine(QPointF(x, body.top()), QPointF(x, body.bottom()));
    }
    const SchedulerSelection selection = control().selection();
    if (!selection.allDay && (selection.finish - selection.start).msecs() < DateTime::kMsecsPerDay)
        paintSelection(painter);
    const std::vector<SchedulerLayoutItem> timed(m_items.begin() + std::ptrdiff_t(m_firstBodyItem), m_items.end());
    paintItems(painter, timed, EventBoxStyle());
    // Drawn after the events so the line lies on top of them.
    paintNowLine(painter);
    painter.restore();
}

// Columns hold wall-clock times of the main ruler's zone, so the present moment is converted to
// that zone first. Nothing is drawn when its day is not shown or its minute lies outside the shown
// hours. Each group's column for that day gets the line, with a dot at its left edge.
void DayView::paintNowLine(QPainter& painter)
{
    // The columns are wall-clock times of the main ruler's zone.
    const QTimeZone zone = SchedulerZoneOrSystem(control().options().timeZones.current);
    const DateTime moment = DateTime::fromQDateTime(now().toQDateTime().toTimeZone(zone));
    const int index = dayIndexOf(moment.date());
    const int minute = int(moment.timePart().msecs() / DateTime::kMsecsPerMinute);
    if (index < 0 || minute < m_g.firstMinute || minute >= m_g.lastMinute)
        return;
    const qreal y = yOf(minute);
    const QColor accent = QColor(0xe5, 0x39, 0x35);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int group = 0; group < int(groups().size()); ++group) {
        const qreal left = columnLeft(group, index);
        painter.setPen(QPen(accent, 2));
        painter.drawLine(QPointF(left, y), QPointF(left + m_g.columnWidth, y));
        painter.setBrush(accent);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(left + 1, y), 4, 4);
    }
    painter.restore();
}

// At least 52 px or the width of "00:00 AM" plus 14. A longer label widens the ruler up to half as
// much again: with time 70 and a 150 px label, min(162, 105) gives 105.
int DayView::rulerZoneWidth() const
{
    // Wide enough for the longest time and, within reason, for the zone's
    // label above it: a long label is cut rather than squeezing the columns.
    const SchedulerTimeZones& zones = control().options().timeZones;
    const QFontMetrics metrics = fontMetrics();
    const int time = std::max(52, metrics.horizontalAdvance(QStringLiteral("00:00 AM")) + 14);
    int label = metrics.horizontalAdvance(zones.currentLabel);
    if (zones.showAdditional)
        label = std::max(label, metrics.horizontalAdvance(zones.additionalLabel));
    return std::max(time, std::min(label + 12, time * 3 / 2));
}

QString DayView::rulerText(SchedulerRuler ruler, int minuteOfDay) const
{
    // minuteOfDay is a wall time in the current zone.
    const QTime wall = QTime(0, 0).addSecs(minuteOfDay * 60);
    if (ruler == SchedulerRuler::Current || m_days.isEmpty())
        return CompactTimeText(wall);
    const SchedulerTimeZones& zones = control().options().timeZones;
    // The additional zone's time is worked out for the first shown day and used for every row.
    return CompactTimeText(SchedulerZoneTime(m_days.first(), minuteOfDay, zones.current, zones.additional).time());
}

// Each zone gets its own strip, with the additional zone left of the current one. Labels go every
// scale step, hour labels in the normal font with a line from left + 6.
void DayView::paintRuler(QPainter& painter)
{
    SchedulerLook& look = control().look();
    const SchedulerTimeZones& zones = control().options().timeZones;
    const int scale = control().options().timeScale;
    const QRectF ruler(0, m_g.bodyTop, m_g.left, m_g.bodyBottom - m_g.bodyTop);
    painter.save();
    painter.setClipRect(ruler);
    look.fill(painter, ruler, SchedulerElement::TimeRuler, look.headerBackground());
    const int zoneCount = zones.showAdditional ? 2 : 1;
    const qreal zoneWidth = m_g.ruler / qreal(zoneCount);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    for (int zone = 0; zone < zoneCount; ++zone) {
        // The rightmost ruler is the current zone; the additional one sits left of it.
        const SchedulerRuler which = zoneCount == 2 && zone == 0 ? SchedulerRuler::Additional : SchedulerRuler::Current;
        const qreal left = zone * zoneWidth;
        for (int minute = m_g.firstMinute; minute < m_g.lastMinute; minute += scale) {
            const qreal y = yOf(minute);
            // A row whose label starts up to one slot above the ruler is still drawn, since part
            // of it may show.
            if (y < ruler.top() - m_g.slot || y > ruler.bottom())
                continue;
            const bool hour = minute % 60 == 0;
            painter.setPen(look.gridLine());
            if (hour)
                painter.drawLine(QPointF(left + 6, std::floor(y) + 0.5), QPointF(left + zoneWidth, std::floor(y) + 0.5));
            // Labels between hours are dropped when rows are shorter than 1.5 text lines and the
            // scale is under 30 minutes, so they don't crowd.
            if (!hour && m_g.slot < fontMetrics().height() * 1.5 && scale < 30)
                continue;
            painter.setFont(hour ? font() : small);
            painter.setPen(hour ? look.headerText() : look.mutedText());
            // Each label sits just below the line it marks, right-aligned within its zone.
            painter.drawText(QRectF(left, y + 2, zoneWidth - 6, m_g.slot), Qt::AlignRight | Qt::AlignTop,
                             rulerText(which, minute));
        }
    }
    painter.setFont(font());
    painter.setPen(look.strongGridLine());
    // A divider between the two zones, and one at the ruler's right edge.
    if (zoneCount == 2)
        painter.drawLine(QPointF(std::floor(zoneWidth) + 0.5, 0), QPointF(std::floor(zoneWidth) + 0.5, height()));
    painter.drawLine(QPointF(m_g.left - 0.5, 0), QPointF(m_g.left - 0.5, height()));
    painter.restore();
}

} // namespace velmora
