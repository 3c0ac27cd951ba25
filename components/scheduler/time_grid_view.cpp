/*
 * Lays out one week along a horizontal, scrolling time axis, with one row per resource group, or a
 * single row, and events stacked in lanes within each row. showDate picks the days. layoutEvents
 * refreshes the rows, sets the scroll range, applies any pending scroll target, assigns lanes and
 * row heights, and builds the items through spanRects. Every x position comes from labelWidth,
 * m_scrollValue, dayWidth and slotWidth, so xOf, spanRects, cellAt, scrollToMoment and paintView
 * must agree on them. Scrolling moves the cached items instead of laying them out again.
 */
#include "components/scheduler/time_grid_view.h"

#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "foundation/clock.h"
#include "components/scheduler/compact_time_text.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace velmora {

namespace {

QDate weekStart(QDate day, int firstDayOfWeek)
{
    // Maps the option's 1 Sunday to 7 Saturday onto Qt's 1 Monday to 7 Sunday, then steps back to
    // that weekday. With Monday as the first day (option 2, giving 1), a Wednesday (3) steps back
    // (3 - 1 + 7) % 7 = 2 days.
    const int first = firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

int minuteOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

TimeGridView::TimeGridView(SchedulerControl& control, QWidget* parent)
    : SchedulerView(control, SchedulerViewKind::TimeGrid, parent)
{
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("timeGridScrollBar"));
    connect(m_scroll, &QScrollBar::valueChanged, this, &TimeGridView::scrolled);
    showDate(today().date());
}

void TimeGridView::showDate(QDate day)
{
    QList<QDate> days;
    const QDate first = weekStart(day, control().options().firstDayOfWeek);
    // With workTimeOnly set, only work days are shown. If no day of the week qualifies, the asked
    // day is shown alone.
    for (int i = 0; i < 7; ++i)
        if (!control().options().workTimeOnly || isWorkDay(first.addDays(i)))
            days << first.addDays(i);
    if (days.isEmpty())
        days << day;
    // Only a real change of days sets a scroll target and reloads, so showing a date of the same
    // week keeps the scroll position.
    if (days != m_days) {
        m_days = days;
        // A new week opens at the work start of its first day.
        m_scrollTarget = DateTime::fromDate(days.front()) + DateTime::fromTime(control().options().workStart);
        invalidateEvents();
    }
}

void TimeGridView::refreshRows()
{
    // With no resource groups there is one row with id 0, named after the first visible resource,
    // or unnamed. rows() is therefore never empty, which labelWidth and cellAt rely on.
    m_rows = control().resourceGroups();
    if (m_rows.empty()) {
        const std::vector<SchedulerResource> shown = control().visibleResources();
        m_rows.push_back(SchedulerResource{0, shown.empty() ? QString() : shown.front().name, true, -1});
    }
}

int TimeGridView::rowOf(qint64 resourceId) const
{
    const std::vector<SchedulerResource>& all = rows();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == resourceId)
            return int(i);
    // An unknown resource falls into row 0.
    return 0;
}

int TimeGridView::firstMinute() const
{
    const SchedulerViewOptions& options = control().options();
    // Work-time-only limits apply only when the work span is not empty; otherwise the full day of
    // 0 to 1440 minutes is used.
    return options.workTimeOnly && options.workFinish > options.workStart ? minuteOf(options.workStart) : 0;
}

int TimeGridView::lastMinute() const
{
    const SchedulerViewOptions& options = control().options();
    return options.workTimeOnly && options.workFinish > options.workStart ? minuteOf(options.workFinish) : 24 * 60;
}

qreal TimeGridView::slotWidth() const
{
    // An hour is wide enough for its label whatever the scale.
    const qreal hour = std::max(64, fontMetrics().horizontalAdvance(QStringLiteral("00:00 AM")) + 12);
    // The hour width is at least 64 px, and a slot is never narrower than 12 px. With an 80 px
    // hour and a 30-minute scale, a slot is 40 px.
    return std::max<qreal>(12, hour * control().options().timeScale / 60.0);
}

qreal TimeGridView::dayWidth() const
{
    const int scale = control().options().timeScale;
    // The slot count rounds up, so a span that is not a whole number of slots still fits. Ten
    // hours at 45 minutes gives 600 / 45 rounded up to 14 slots.
    return slotWidth() * ((lastMinute() - firstMinute() + scale - 1) / scale);
}

int TimeGridView::labelWidth() const
{
    // The label column shows only when there are several rows or the single row has a name.
    return rows().size() > 1 || !rows().front().name.isEmpty() ? 120 : 0;
}

int TimeGridView::headerHeight() const
{
    return 2 * fontMetrics().height() + 14;
}

QRectF TimeGridView::rowRect(int row) const
{
    qreal top = headerHeight();
    for (int i = 0; i < row && i < int(m_rowHeights.size()); ++i)
        top += m_rowHeights[std::size_t(i)];
    // A row not yet sized gets 40 px.
    const qreal height = row < int(m_rowHeights.size()) ? m_rowHeights[std::size_t(row)] : 40;
    return QRectF(labelWidth(), top, width() - labelWidth(), height);
}

qreal TimeGridView::xOf(DateTime moment) const
{
    const int index = int(m_days.indexOf(moment.date()));
    // -1 means the day is not shown, and paintView reads it as out of sight. Times outside the
    // shown minutes are clamped to the day's edges.
    if (index < 0)
        return -1;
    const int minute = int(moment.timePart().msecs() / DateTime::kMsecsPerMinute);
    const int clamped = std::clamp(minute, firstMinute(), lastMinute());
    return labelWidth() - m_scrollValue + index * dayWidth()
        + (clamped - firstMinute()) * slotWidth() / control().options().timeScale;
}

void TimeGridView::updateScrollRange()
{
    const int barHeight = m_scroll->sizeHint().height();
    m_scroll->setGeometry(labelWidth(), height() - barHeight, std::max(0, width() - labelWidth()), barHeight);
    const int total = int(dayWidth() * m_days.size());
    const int page = std::max(1, width() - labelWidth());
    // Signals are blocked so that setRange and scrollToMoment do not call scrolled, which would
    // move the items and drop the target. m_scrollValue is read back afterwards.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, std::max(0, total - page));
    m_scroll->setPageStep(page);
    m_scroll->setSingleStep(int(slotWidth()));
    if (m_scrollTarget)
        scrollToMoment(*m_scrollTarget);
    m_scrollValue = m_scroll->value();
}

void TimeGridView::scrollToMoment(DateTime moment)
{
    const int index = int(m_days.indexOf(moment.date()));
    if (index < 0)
        return;
    const int minute = std::clamp(int(moment.timePart().msecs() / DateTime::kMsecsPerMinute), firstMinute(), lastMinute());
    // The target's x offset becomes the scroll value, so the moment lands at the left edge,
    // limited by the scroll range.
    m_scroll->setValue(int(index * dayWidth() + (minute - firstMinute()) * slotWidth() / control().options().timeScale));
}

void TimeGridView::layoutEvents()
{
    refreshRows();
    updateScrollRange();
    const std::vector<SchedulerResource>& all = rows();
    // Events are taken in store order, and each goes into the first lane of its row whose last
    // finish is no later than its start. An event of zero length counts as 1 ms long, so it still
    // holds its lane.
    const int lane = fontMetrics().height() + 10;
    // Per row, events in lanes so that none hides another.
    std::vector<std::vector<DateTime>> laneEnds(all.size());
    struct Placed {
        const SchedulerEvent* event;
        int row;
        int lane;
    };
    std::vector<Placed> placed;
    for (const SchedulerEvent& event : events()) {
        const int row = rowOf(event.resourceId);
        std::vector<DateTime>& ends = laneEnds[std::size_t(row)];
        auto free = std::find_if(ends.begin(), ends.end(), [&](DateTime end) { return end <= event.start; });
        const DateTime finish = std::max(event.finish, event.start.addMsecs(1));
        int index;
        if (free == ends.end()) {
            ends.push_back(finish);
            index = int(ends.size()) - 1;
        } else {
            *free = finish;
            index = int(free - ends.begin());
        }
        placed.push_back({&event, row, index});
    }
    m_rowHeights.assign(all.size(), 0);
    const int available = height() - headerHeight() - m_scroll->height();
    // A row is as tall as its lanes plus 8 px. A single row also fills the height above the scroll
    // bar, and several rows each get at least two lanes.
    for (std::size_t row = 0; row < all.size(); ++row)
        m_rowHeights[row] = std::max<int>(std::max(1, int(laneEnds[row].size())) * lane + 8,
                                          all.size() == 1 ? available : 2 * lane + 8);
    for (const Placed& p : placed) {
        for (const QRectF& piece : spanRects(p.event->start, p.event->finish, p.event->resourceId, p.event->allDay)) {
            SchedulerLayoutItem item;
            item.event = *p.event;
            // The piece keeps the x extent from spanRects, while its y position comes from the row
            // and the lane.
            item.rect = QRectF(piece.left(), rowRect(p.row).top() + 4 + p.lane * lane, piece.width(), lane - 2);
            // A piece continues before only when the event starts before the first shown minute of
            // the week. continuesAfter stays false.
            item.continuesBefore = p.event->start < DateTime::fromDate(firstDay()).addMinutes(firstMinute());
            m_items.push_back(item);
        }
    }
}

std::vector<QRectF> TimeGridView::spanRects(DateTime start, DateTime finish, qint64 resourceId, bool)
{
    std::vector<QRectF> rects;
    const QRectF row = rowRect(rowOf(resourceId));
    const qreal perMinute = slotWidth() / control().options().timeScale;
    for (int d = 0; d < int(m_days.size()); ++d) {
        const DateTime dayStart = DateTime::fromDate(m_days[d]);
        // Each shown day clips the span to its first and last minute. A zero-length span is
        // widened by 1 ms so that it still produces a rectangle.
        const DateTime from = std::max(start, dayStart.addMinutes(firstMinute()));
        const DateTime to = std::min(std::max(finish, start.addMsecs(1)), dayStart.addMinutes(lastMinute()));
        if (to <= from)
            continue;
        const qreal dayLeft = labelWidth() - m_scrollValue + d * dayWidth();
        const qreal left = dayLeft + ((from - dayStart).msecs() / qreal(DateTime::kMsecsPerMinute) - firstMinute()) * perMinute;
        // A piece is at least 6 px wide, so short events stay visible and can be grabbed.
        const qreal right = std::max(left + 6, dayLeft + ((to - dayStart).msecs() / qreal(DateTime::kMsecsPerMinute) - firstMinute()) * perMinute);
        // Pieces that touch across a day boundary, as on a full-day axis at midnight, merge into
        // one rectangle.
        if (!rects.empty() && std::abs(rects.back().right() - left) < 1)
            rects.back().setRight(right);
        else
            rects.emplace_back(left, row.top() + 2, right - left, row.height() - 4);
    }
    return rects;
}

std::optional<SchedulerCell> TimeGridView::cellAt(QPointF point)
{
    // The layout is ensured first, because row heights and the scroll value come from it.
    layoutItems();
    if (point.x() < labelWidth() || point.y() < headerHeight())
        return std::nullopt;
    const std::vector<SchedulerResource>& all = rows();
    // A point below the last row counts as that row.
    int row = int(all.size()) - 1;
    for (int i = 0; i < int(all.size()); ++i)
        if (point.y() < rowRect(i).bottom()) {
            row = i;
            break;
        }
    const qreal x = point.x() - labelWidth() + m_scrollValue;
    const int dayIndex = std::clamp(int(x / dayWidth()), 0, int(m_days.size()) - 1);
    const int scale = control().options().timeScale;
    const int slot = int((x - dayIndex * dayWidth()) / slotWidth());
    // The minute is clamped so that the last cell ends at lastMinute. On a full day at 30 minutes,
    // any x past the end gives the cell from 23:30 to 24:00.
    const int minute = std::clamp(firstMinute() + slot * scale, firstMinute(), lastMinute() - scale);
    const DateTime start = DateTime::fromDate(m_days[dayIndex]).addMinutes(minute);
    return SchedulerCell{start, start.addMinutes(scale), all[std::size_t(row)].id, false};
}

SchedulerCell TimeGridView::cellOf(DateTime moment, qint64 resourceId, bool) const
{
    const int scale = control().options().timeScale;
    const DateTime day = moment.datePart();
    // The minute is floored to the scale, so 10:47 on a 30-minute scale gives 10:30–11:00. The
    // all-day flag is ignored, because this view has no day cells.
    const int minute = int((moment - day).msecs() / DateTime::kMsecsPerMinute) / scale * scale;
    return SchedulerCell{day.addMinutes(minute), day.addMinutes(minute + scale), resourceId, false};
}

SchedulerCell TimeGridView::stepCell(const SchedulerCell& cell, int key)
{
    const int scale = control().options().timeScale;
    switch (key) {
    // Left and Right move by one slot rather than one day. Up and Down move to the neighbouring
    // row, stopping at the first or last row.
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key == Qt::Key_Left ? -scale : scale;
        return SchedulerCell{cell.start.addMinutes(step), cell.finish.addMinutes(step), cell.resourceId, false};
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::vector<SchedulerResource>& all = rows();
        const int row = std::clamp(rowOf(cell.resourceId) + (key == Qt::Key_Up ? -1 : 1), 0, int(all.size()) - 1);
        SchedulerCell next = cell;
        next.resourceId = all[std::size_t(row)].id;
        return next;
    }
    default: return SchedulerView::stepCell(cell, key);
    }
}

DragEdge TimeGridView::edgeAt(const SchedulerLayoutItem& item, QPointF point) const
{
    constexpr qreal grip = 5;
    // A 5 px grip at either end resizes the event, except on a side where the piece continues.
    if (!item.continuesBefore && point.x() - item.rect.left() < grip)
        return DragEdge::Start;
    if (!item.continuesAfter && item.rect.right() - point.x() < grip)
        return DragEdge::Finish;
    return DragEdge::Move;
}

std::int64_t TimeGridView::minimumSpanMsecs() const
{
    // A resized event keeps at least one slot.
    return control().options().timeScale * DateTime::kMsecsPerMinute;
}

void TimeGridView::scrollToCell(const SchedulerCell& cell)
{
    layoutItems();
    if (!m_days.contains(cell.start.date()))
        return;
    const qreal x = xOf(cell.start);
    // A cell out of sight comes in at the left.
    if (x < labelWidth() || x + slotWidth() > width()) {
        m_scrollTarget = cell.start;
        invalidateLayout();
        layoutItems();
    }
}

void TimeGridView::scrolled(int value)
{
    // A user's scroll drops any pending target, so the next layout keeps the user's position. The
    // items are moved by the change instead of being laid out again.
    m_scrollTarget.reset();
    const int delta = value - m_scrollValue;
    m_scrollValue = value;
    for (SchedulerLayoutItem& item : m_items)
        item.rect.translate(-delta, 0);
    update();
}

void TimeGridView::resizeEvent(QResizeEvent* event)
{
    SchedulerView::resizeEvent(event);
    // The layout is rebuilt at once, because the scroll bar's geometry and range depend on the new
    // size.
    layoutItems();
}

void TimeGridView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Each 120-unit wheel step moves two slots. Smaller deltas round to zero and do not scroll.
    m_scroll->setValue(m_scroll->value() - delta / 120 * int(slotWidth()) * 2);
    event->accept();
}

void TimeGridView::paintView(QPainter& painter)
{
    SchedulerLook& look = control().look();
    painter.fillRect(rect(), look.background());
    const std::vector<SchedulerResource>& all = rows();
    const int scale = control().options().timeScale;
    const QDate now = today().date();
    const int line = fontMetrics().height();
    const QRectF content(labelWidth(), headerHeight(), width() - labelWidth(), height() - headerHeight());

    painter.save();
    // The days are clipped to the right of the label column, so scrolled hours never paint over
    // the labels.
    painter.setClipRect(QRectF(labelWidth(), 0, width() - labelWidth(), height()));
    for (int d = 0; d < int(m_days.size()); ++d) {
        const QDate day = m_days[d];
        const qreal left = labelWidth() - m_scrollValue + d * dayWidth();
        // Days entirely out of sight are skipped.
        if (left > width() || left + dayWidth() < labelWidth())
            continue;
        const QRectF dayHeader(left, 0, dayWidth(), line + 6);
        look.fill(painter, dayHeader, SchedulerElement::DayHeader, look.headerBackground());
        painter.setPen(day == now ? look.todayAccent() : look.headerText());
        QFont bold = font();
        bold.setBold(day == now);
        painter.setFont(bold);
        // The day's name stays in sight while its hours scroll past.
        const QRectF name(std::max<qreal>(left, labelWidth()) + 8, 0, std::min<qreal>(dayWidth(), left + dayWidth() - labelWidth()) - 8, dayHeader.height());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                         QLocale().toString(day, QStringLiteral("dddd d MMMM")));
        painter.setFont(font());
        const QRectF ruler(left, line + 6, dayWidth(), headerHeight() - line - 6);
        look.fill(painter, ruler, SchedulerElement::TimeRuler, look.headerBackground());
        for (int minute = firstMinute(); minute < lastMinute(); minute += scale) {
            const qreal x = left + (minute - firstMinute()) * slotWidth() / scale;
            const QRectF slot(x, content.top(), slotWidth(), content.height());
            // Off-work slots are shaded. Hour lines span the whole ruler height, other slot lines
            // only its lower half, and only whole hours get a label.
            if (!isWorkTime(DateTime::fromDate(day).addMinutes(minute)))
                painter.fillRect(slot, look.offWorkBackground());
            painter.setPen(minute % 60 == 0 ? look.strongGridLine() : look.gridLine());
            painter.drawLine(QPointF(std::floor(x) + 0.5, ruler.top() + (minute % 60 == 0 ? 0 : ruler.height() / 2)),
                             QPointF(std::floor(x) + 0.5, height()));
            if (minute % 60 == 0) {
                painter.setPen(look.mutedText());
                painter.drawText(QRectF(x + 4, ruler.top(), 80, ruler.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 CompactTimeText(DateTime::fromTime(QTime(minute / 60, 0))));
            }
        }
        painter.setPen(look.strongGridLine());
        painter.drawLine(QPointF(std::floor(left) + 0.5, 0), QPointF(std::floor(left) + 0.5, height()));
    }
    painter.setPen(look.gridLine());
    for (int row = 0; row < int(all.size()); ++row) {
        const QRectF r = rowRect(row);
        painter.drawLine(QPointF(labelWidth(), r.bottom()), QPointF(width(), r.bottom()));
    }
    paintSelection(painter);
    EventBoxStyle style;
    style.singleLine = true;
    paintItems(painter, m_items, style);
    // Now.
    const qreal x = xOf(velmora::now());
    if (x >= labelWidth()) {
        painter.setPen(QPen(QColor(0xe5, 0x39, 0x35), 2));
        painter.drawLine(QPointF(x, headerHeight()), QPointF(x, height()));
    }
    painter.restore();

    // The labels are painted after the clip is restored, on top of the clipped area.
    if (labelWidth() > 0) {
        for (int row = 0; row < int(all.size()); ++row) {
            const QRectF r = rowRect(row);
            const QRectF label(0, r.top(), labelWidth(), r.height());
            look.fill(painter, label, SchedulerElement::ResourceHeader, look.headerBackground());
            painter.setPen(look.headerText());
            painter.drawText(label.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(all[std::size_t(row)].name, Qt::ElideRight, labelWidth() - 12));
            painter.setPen(look.gridLine());
            painter.drawLine(QPointF(0, r.bottom()), QPointF(labelWidth(), r.bottom()));
        }
        look.fill(painter, QRectF(0, 0, labelWidth(), headerHeight()), SchedulerElement::ResourceHeader, look.headerBackground());
        painter.setPen(look.strongGridLine());
        painter.drawLine(QPointF(labelWidth() - 0.5, 0), QPointF(labelWidth() - 0.5, height()));
    }
}

} // namespace velmora
