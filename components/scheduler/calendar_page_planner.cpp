/*
 * Lays out printable calendar pages for a day, a week, a month or a year, appending each `Page`
 * and its drawing items to the public `pages` vector. Each `plan` method fetches the period's
 * events through `eventsOf`, which also applies the resource filter, and picks each day's share
 * with `eventsOn`. All coordinates are relative to `m_area`, and all sizes come from `m_style`.
 * Events a page cannot show in full are gathered as `LeftOver` entries and handed to
 * `planLeftOvers`, which appends continuation pages directly after the page that produced them.
 */
#include "components/scheduler/calendar_page_planner.h"

#include "components/scheduler/overlap_layout.h"
#include "components/scheduler/scheduler_event_store.h"
#include "components/scheduler/scheduler_printout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace velmora::calendar_print {

// Asks the store for occurrences from midnight of `first` up to midnight after `last`, so the
// whole of the last day is included.
std::vector<SchedulerEvent> CalendarPagePlanner::eventsOf(QDate first, QDate last) const
{
    std::vector<SchedulerEvent> events = m_store.occurrencesIn(dayStart(first), dayStart(last).addDays(1));
    // An empty resource list means no filter: every event is printed.
    if (m_resources.empty())
        return events;
    // Resource id 0 is always kept, together with any id found in `m_resources`; events on
    // unlisted resources are dropped.
    const auto listed = [&](qint64 id) {
        return id == 0 || std::any_of(m_resources.begin(), m_resources.end(), [&](const SchedulerResource& r) {
            return r.id == id;
        });
    };
    // Erase-remove drops the unlisted events in place and keeps the store's order for the rest.
    events.erase(std::remove_if(events.begin(), events.end(),
                     [&](const SchedulerEvent& event) { return !listed(event.resourceId); }),
        events.end());
    return events;
}

// The day's events, bars (all-day and multi-day) first, then by start.
std::vector<SchedulerEvent> CalendarPagePlanner::eventsOn(const std::vector<SchedulerEvent>& events, QDate day)
{
    // An event is taken when `covers` says it touches the day, so a multi-day event appears on
    // each day it spans.
    std::vector<SchedulerEvent> result;
    for (const SchedulerEvent& event : events)
        if (covers(event, day))
            result.push_back(event);
    // The comparator only ranks bars before non-bars; `stable_sort` keeps the incoming order
    // within each of the two groups.
    std::stable_sort(result.begin(), result.end(),
        [](const SchedulerEvent& a, const SchedulerEvent& b) { return isBar(a) && !isBar(b); });
    return result;
}

// Returns the largest of 8, 7 or 6 points at which the box text fits the box, or `nullopt` when
// even 6 does not fit. A null result makes the caller list the event for a continuation page.
std::optional<qreal> CalendarPagePlanner::boxTextSize(const QRectF& box, const SchedulerEvent& event) const
{
    // Insets are 4.5pt on the left, 1pt top and bottom and 2pt on the right, leaving room for the
    // box's left edge.
    const QRectF inner = box.adjusted(m_style.pt(4.5), m_style.pt(1), -m_style.pt(2), -m_style.pt(1));
    const QString text = boxText(event);
    // The sizes are tried from largest to smallest, so the first one that fits wins.
    for (qreal size : {8.0, 7.0, 6.0}) {
        const QRectF needed
            = m_style.metrics(PageStyle::sized(m_style.small, size)).boundingRect(inner, kBoxFlags, text);
        // Half a unit of slack keeps rounding in the measured text from rejecting text that just
        // fits.
        if (needed.height() <= inner.height() + 0.5 && needed.width() <= inner.width() + 0.5)
            return size;
    }
    return std::nullopt;
}

// --- continuation pages --------------------------------------------------

void CalendarPagePlanner::planLeftOvers(const QString& title, const std::vector<LeftOver>& leftOvers)
{
    // Nothing left over means no continuation page is added at all.
    if (leftOvers.empty())
        return;
    const QFontMetricsF text = m_style.metrics(m_style.text);
    // The day heading is 1.9 bold lines tall, so there is space above the rule drawn under it.
    const qreal headingHeight = m_style.metrics(m_style.bold).height() * 1.9;
    const qreal indent = m_style.pt(14);
    const QString continued = title + QStringLiteral(" (continued)");

    // The first continuation page is opened before the loop, so the loop can always append to
    // `pages.back()`.
    pages.push_back({continued, {}});
    qreal y = 0;
    QDate current;
    for (const LeftOver& leftOver : leftOvers) {
        const QString body = entryText(leftOver.event);
        // The text is measured in a rectangle a million units tall, so only the width limits
        // wrapping and the height is the full wrapped height plus 4pt.
        const qreal height
            = text.boundingRect(QRectF(0, 0, m_area.width() - indent, 1e6), kBoxFlags, body).height() + m_style.pt(4);
        // Left-overs must arrive grouped by day; otherwise the same day heading would be repeated
        // each time the day changes back.
        const bool newDay = leftOver.day != current;
        // A day's heading never ends a page.
        if (y > 0 && y + height + (newDay ? headingHeight : 0) > m_area.height()) {
            pages.push_back({continued, {}});
            y = 0;
        }
        // `y == 0` also repeats the current day's heading at the top of each further continuation
        // page.
        if (newDay || y == 0) {
            current = leftOver.day;
            std::vector<PageItem>& items = pages.back().items;
            items.push_back(TextItem{QRectF(0, y, m_area.width(), headingHeight), SchedulerPrintout::DayTitle(current),
                m_style.bold, m_style.ink, Qt::AlignLeft | Qt::AlignBottom});
            items.push_back(
                LineItem{QPointF(0, y + headingHeight), QPointF(m_area.width(), y + headingHeight), m_style.rule});
            y += headingHeight + m_style.pt(3);
        }
        pages.back().items.push_back(EntryItem{QRectF(0, y, m_area.width(), height), leftOver.event, body});
        y += height;
    }
}

// --- day ---------------------------------------------------------------------

void CalendarPagePlanner::planDay(QDate day)
{
    // The day's events are already filtered by resource and ordered with bars first.
    const std::vector<SchedulerEvent> events = eventsOn(eventsOf(day, day), day);

    // One column per listed resource when there are several, and one for
    // events without a resource when the day has any.
    struct Column {
        // Header text of the column; it stays empty in the single-column case.
        QString name;
        std::vector<SchedulerEvent> bars;
        std::vector<SchedulerEvent> timed;
    };
    std::vector<Column> columns;
    std::map<qint64, size_t> columnOf;
    // Named columns exist only with two or more listed resources. With zero or one, everything
    // goes into one nameless column.
    if (m_resources.size() > 1)
        for (const SchedulerResource& resource : m_resources) {
            columnOf[resource.id] = columns.size();
            columns.push_back({resource.name, {}, {}});
        }
    // Guarantees at least one column, so `columns[0]` and the column width below are always valid.
    if (columns.empty())
        columns.push_back({});
    for (const SchedulerEvent& event : events) {
        size_t column = 0;
        // An event whose resource has no column, such as id 0 or an unlisted id, lazily gets one
        // shared "No resource" column. Later events with the same id find it in `columnOf`.
        if (m_resources.size() > 1) {
            auto found = columnOf.find(event.resourceId);
            if (found == columnOf.end()) {
                found = columnOf.emplace(event.resourceId, columns.size()).first;
                columns.push_back({QStringLiteral("No resource"), {}, {}});
            }
            column = found->second;
        }
        (isBar(event) ? columns[column].bars : columns[column].timed).push_back(event);
    }

    // The ruler runs 7:00 to 19:00, longer when an event starts earlier or ends later.
    const DateTime midnight = dayStart(day);
    // The default span is 7 to 19; the loop below only widens it.
    int firstHour = 7;
    int lastHour = 19;
    size_t mostBars = 0;
    for (const Column& column : columns) {
        mostBars = std::max(mostBars, column.bars.size());
        for (const SchedulerEvent& event : column.timed) {
            // Starts before midnight are clamped to midnight, so an event carried over from the
            // previous day pulls the ruler to hour 0.
            firstHour = std::min(firstHour, std::max(event.start, midnight).hour());
            // A finish before the start is treated as the start, so the minute count is never
            // below the start's own.
            const qint64 minutes = (std::max(event.finish, event.start) - midnight).msecs() / DateTime::kMsecsPerMinute;
            // Minutes are rounded up to whole hours and capped at 24. For example, a finish at
            // 19:30 is 1170 minutes, and (1170+59)/60 = 20, so the ruler ends at 20:00.
            lastHour = std::max(lastHour, int(std::min<qint64>(24, (minutes + 59) / 60)));
        }
    }

    const QString title = SchedulerPrintout::DayTitle(day);
    pages.push_back({title, {}});
    std::vector<PageItem>& items = pages.back().items;
    std::vector<LeftOver> leftOvers;

    const QFontMetricsF small = m_style.metrics(m_style.small);
    // The ruler is as wide as the text "00:00" plus 8pt of padding.
    const qreal ruler = small.horizontalAdvance(QStringLiteral("00:00")) + m_style.pt(8);
    const bool named = columns.size() > 1;
    // Column headers take two small lines, and only when there is more than one column.
    const qreal headerHeight = named ? small.height() * 2 : 0;
    const qreal barHeight = small.height() * 1.4;
    // The bar band is as tall as the column with the most bars needs, plus 4pt; it takes no room
    // when no column has bars.
    const qreal barsHeight = mostBars ? mostBars * barHeight + m_style.pt(4) : 0;
    const QRectF grid(
        ruler, headerHeight + barsHeight, m_area.width() - ruler, m_area.height() - headerHeight - barsHeight);
    const qreal columnWidth = grid.width() / qreal(columns.size());
    // `lastHour` is at least 19 and `firstHour` at most 7, so the divisor is always at least 12.
    const qreal hourHeight = grid.height() / (lastHour - firstHour);
    // Maps a moment to a y coordinate by fractional hours since midnight. For example, 9:30 with
    // `firstHour` 7 lands 2.5 hour heights below the grid top.
    const auto yOf = [&](DateTime moment) {
        const qreal hours = (moment - midnight).msecs() / qreal(DateTime::kMsecsPerMinute) / 60.0;
        return grid.top() + (hours - firstHour) * hourHeight;
    };

    // Hour lines with their times, half hours fainter.
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        // The hour loop runs through `lastHour` inclusive, so the closing line at the grid bottom
        // is drawn as well.
        const qreal y = grid.top() + (hour - firstHour) * hourHeight;
        items.push_back(LineItem{QPointF(grid.left() - m_style.pt(3), y), QPointF(grid.right(), y), m_style.rule});
        // The last hour gets only its line: no half-hour line and no label below the grid.
        if (hour == lastHour)
            continue;
        items.push_back(LineItem{
            QPointF(grid.left(), y + hourHeight / 2), QPointF(grid.right(), y + hourHeight / 2), m_style.faint, true});
        items.push_back(TextItem{QRectF(0, y + m_style.pt(1), ruler - m_style.pt(5), small.height()),
            QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), m_style.small, m_style.muted,
            Qt::AlignRight | Qt::AlignTop});
    }
    // This vertical line runs from the top of the area, through the header and bar bands, to the
    // grid bottom.
    items.push_back(LineItem{QPointF(grid.left(), 0), QPointF(grid.left(), grid.bottom()), m_style.rule});

    // Every box is at least a line of text tall, and laid out by that height
    // so that none hides another.
    const qint64 leastMinutes = qint64(std::ceil((small.height() * 1.5 + m_style.pt(2)) / hourHeight * 60));
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        const qreal left = grid.left() + c * columnWidth;
        // The first column's left edge is the ruler line drawn above, so only later columns add a
        // divider.
        if (c > 0)
            items.push_back(LineItem{QPointF(left, 0), QPointF(left, grid.bottom()), m_style.rule});
        if (named) {
            // Header cells are inset half a point from the dividers and stop 2pt above the bar
            // band.
            const QRectF header(left + m_style.pt(0.5), 0, columnWidth - m_style.pt(0.5), headerHeight - m_style.pt(2));
            items.push_back(FillItem{header, m_style.shade});
            items.push_back(TextItem{header.adjusted(m_style.pt(4), 0, -m_style.pt(2), 0),
                m_style.metrics(m_style.smallBold)
                    .elidedText(column.name, Qt::ElideRight, header.width() - m_style.pt(6)),
                m_style.smallBold, m_style.ink});
        }
        // Bars stack from just under the header, one bar height each, in `eventsOn` order.
        qreal barTop = headerHeight + m_style.pt(1);
        for (const SchedulerEvent& event : column.bars) {
            // All-day bars show only the caption; other bars (multi-day) show `fullText`.
            const QString text = event.allDay ? event.caption : fullText(event);
            const QRectF bar(left + m_style.pt(2), barTop, columnWidth - m_style.pt(4), barHeight - m_style.pt(1));
            items.push_back(EventLineItem{bar, event, text, true});
            // A bar whose text is wider than the bar minus 4pt is listed again on a continuation
            // page.
            if (small.horizontalAdvance(text) > bar.width() - m_style.pt(4))
                leftOvers.push_back({day, event});
            barTop += barHeight;
        }

        // A copy is used so the layout can work with clamped times while the items keep the real
        // event.
        std::vector<SchedulerEvent> shown = column.timed;
        for (SchedulerEvent& event : shown) {
            // Start is clamped to this midnight and finish to the next one, and every event lasts
            // at least `leastMinutes`. This lets short events get readable boxes, and the layout
            // keeps those boxes apart.
            event.start = std::max(event.start, midnight);
            event.finish = std::max(std::min(event.finish, midnight.addDays(1)), event.start.addMinutes(leastMinutes));
        }
        // `placed[i]` gives the sub-column index and sub-column count for `shown[i]`, so the two
        // vectors are read by the same index.
        const std::vector<OverlapSlot> placed = OverlapLayout(shown);
        for (size_t i = 0; i < shown.size(); ++i) {
            // Overlapping events share the column's width, less 4pt, equally.
            const qreal slotWidth = (columnWidth - m_style.pt(4)) / placed[i].columnCount;
            const qreal top = yOf(shown[i].start);
            const QRectF box(left + m_style.pt(2) + placed[i].column * slotWidth, top + m_style.pt(0.5),
                slotWidth - m_style.pt(1.5), std::min(yOf(shown[i].finish), grid.bottom()) - top - m_style.pt(1));
            // The unclamped original event is used for the text, so the printed times stay true.
            const std::optional<qreal> size = boxTextSize(box, column.timed[i]);
            items.push_back(EventBoxItem{box, column.timed[i], size});
            if (!size)
                leftOvers.push_back({day, column.timed[i]});
        }
    }
    // All left-overs here share one day, so sorting by start is enough to keep the continuation
    // page's single heading in order.
    std::sort(leftOvers.begin(), leftOvers.end(),
        [](const LeftOver& a, const LeftOver& b) { return a.event.start < b.event.start; });
    planLeftOvers(title, leftOvers);
}

// --- week ----------------------------------------------------------------

void CalendarPagePlanner::planWeek(QDate first, QDate last)
{
    const std::vector<SchedulerEvent> events = eventsOf(first, last);
    // `first` and `last` are both included, so `days` is the column count.
    const int days = int(first.daysTo(last)) + 1;
    const qreal columnWidth = m_area.width() / days;
    const QFontMetricsF small = m_style.metrics(m_style.small);
    const QFontMetricsF smallBold = m_style.metrics(m_style.smallBold);
    const qreal headerHeight = m_style.metrics(m_style.bold).height() * 2.2;
    // Text width in a column after 8pt of box and text insets; entries are measured against it.
    const qreal inner = columnWidth - m_style.pt(8);
    const qreal gap = m_style.pt(3);

    // Each day's entries: the times on a line of their own, the caption and
    // place wrapped below; a column that runs out of room goes on over the
    // next page, so no entry is cut.
    struct Entry {
        SchedulerEvent event;
        QString times;
        QString body;
        qreal height = 0;
    };
    // Each day is split into chunks, one chunk per page, so a long day continues on later pages
    // while short days stop.
    std::vector<std::vector<std::vector<Entry>>> chunksByDay(static_cast<size_t>(days)); // day -> page -> entries
    size_t pageCount = 1;
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        auto& chunks = chunksByDay[size_t(d)];
        // Every day starts with one chunk, even with no events, so the first page lists all days.
        chunks.emplace_back();
        qreal y = headerHeight + gap;
        for (const SchedulerEvent& event : eventsOn(events, day)) {
            Entry entry{event, spanText(event), event.caption, 0};
            if (!event.location.trimmed().isEmpty())
                entry.body += QLatin1Char('\n') + event.location.trimmed();
            // An entry's height is one small line for the times plus the wrapped bold body plus
            // 5pt of padding.
            entry.height = small.height()
                + smallBold.boundingRect(QRectF(0, 0, inner, 1e6), kBoxFlags, entry.body).height() + m_style.pt(5);
            // A new chunk starts only when the current one holds an entry, so an entry taller than
            // the page still gets a page and is never cut.
            if (y + entry.height > m_area.height() && !chunks.back().empty()) {
                chunks.emplace_back();
                y = headerHeight + gap;
            }
            y += entry.height + gap;
            chunks.back().push_back(std::move(entry));
        }
        // The week prints as many pages as its longest day needs.
        pageCount = std::max(pageCount, chunks.size());
    }

    const QString title = SchedulerPrintout::WeekTitle(first, last, m_weekNumbers);
    for (size_t page = 0; page < pageCount; ++page) {
        // Every page repeats all day headers and dividers, and only pages after the first get
        // "(continued)".
        pages.push_back({page == 0 ? title : title + QStringLiteral(" (continued)"), {}});
        std::vector<PageItem>& items = pages.back().items;
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            const qreal left = d * columnWidth;
            const QRectF header(left + m_style.pt(1), 0, columnWidth - m_style.pt(2), headerHeight - m_style.pt(2));
            items.push_back(FillItem{header, m_style.shade});
            items.push_back(TextItem{header.adjusted(m_style.pt(4), 0, -m_style.pt(2), 0),
                english().dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(day.day())
                    + QLatin1Char(' ') + english().monthName(day.month(), QLocale::ShortFormat),
                m_style.bold, m_style.ink});
            if (d > 0)
                items.push_back(LineItem{QPointF(left, 0), QPointF(left, m_area.height()), m_style.rule});
            const auto& chunks = chunksByDay[size_t(d)];
            // A day with fewer chunks than this page number gets only its header on this page.
            if (page >= chunks.size())
                continue;
            qreal y = headerHeight + gap;
            for (const Entry& entry : chunks[page]) {
                const QRectF rect(left + m_style.pt(3), y, columnWidth - m_style.pt(6), entry.height);
                // The box is drawn here with a size of 0.0; the time line and the body are added
                // as separate text items.
                items.push_back(EventBoxItem{rect, entry.event, 0.0});
                const QRectF text = rect.adjusted(m_style.pt(5), m_style.pt(2), -m_style.pt(2), -m_style.pt(2));
                items.push_back(TextItem{QRectF(text.left(), text.top(), text.width(), small.height()), entry.times,
                    m_style.small, m_style.muted, Qt::AlignLeft | Qt::AlignTop});
                // `m_isComplete` may be empty; completion is then false for all events.
                const bool complete = m_isComplete && m_isComplete(entry.event);
                QFont font = m_style.smallBold;
                font.setStrikeOut(complete);
                items.push_back(TextItem{text.adjusted(0, small.height(), 0, 0), entry.body, font,
                    complete ? m_style.muted : m_style.ink, kBoxFlags});
                y += entry.height + gap;
            }
        }
    }
}

// --- month -------------------------------------------------------------------

void CalendarPagePlanner::planMonth(QDate month, QDate first, QDate last)
{
    // The grid starts on the configured first weekday on or before `first`, so leading days of the
    // previous month fill the first row.
    const QDate gridFirst = weekStartOf(first, m_firstDayOfWeek);
    // Whole weeks from the grid start up to `last`. For example, with `last` 34 days after
    // `gridFirst`, 34/7 = 4 gives 5 weeks.
    const int weeks = int((gridFirst.daysTo(last)) / 7) + 1;
    // Events are fetched for every grid cell, including the leading and trailing days outside the
    // month.
    const std::vector<SchedulerEvent> events = eventsOf(gridFirst, gridFirst.addDays(weeks * 7 - 1));

    const QFontMetricsF small = m_style.metrics(m_style.small);
    const QFontMetricsF bold = m_style.metrics(m_style.smallBold);
    // The week number column is as wide as the widest label "W53" plus 6pt, and takes no width
    // when week numbers are off.
    const qreal weekColumn = m_weekNumbers ? bold.horizontalAdvance(QStringLiteral("W53")) + m_style.pt(6) : 0;
    const qreal headerHeight = bold.height() * 1.8;
    const qreal cellWidth = (m_area.width() - weekColumn) / 7;
    const qreal cellHeight = (m_area.height() - headerHeight) / weeks;
    const qreal numberHeight = bold.height() * 1.3;
    const qreal lineHeight = small.height() * 1.25;
    // The count of event lines below the day number, never less than one.
    const int capacity = std::max(1, int((cellHeight - numberHeight - m_style.pt(2)) / lineHeight));

    const QString title = SchedulerPrintout::MonthTitle(month);
    pages.push_back({title, {}});
    std::vector<PageItem>& items = pages.back().items;
    std::vector<LeftOver> leftOvers;

    // Header names come from the first grid row's dates, so they follow `m_firstDayOfWeek`.
    for (int column = 0; column < 7; ++column) {
        const QDate weekday = gridFirst.addDays(column);
        const QRectF header(weekColumn + column * cellWidth, 0, cellWidth, headerHeight);
        items.push_back(FillItem{header.adjusted(m_style.pt(0.5), 0, -m_style.pt(0.5), -m_style.pt(2)), m_style.shade});
        items.push_back(TextItem{header.adjusted(m_style.pt(4), 0, 0, -m_style.pt(2)),
            english().dayName(weekday.dayOfWeek(), QLocale::ShortFormat), m_style.smallBold, m_style.muted});
    }
    for (int week = 0; week < weeks; ++week) {
        const qreal top = headerHeight + week * cellHeight;
        if (m_weekNumbers) {
            // The ISO number of the week's Thursday-holding span: its first
            // Monday-based week that the row shows most of.
            const QDate thursday = gridFirst.addDays(week * 7 + 3);
            items.push_back(TextItem{QRectF(0, top + m_style.pt(2), weekColumn - m_style.pt(4), numberHeight),
                QStringLiteral("W%1").arg(thursday.weekNumber()), m_style.small, m_style.weekNumber,
                Qt::AlignRight | Qt::AlignTop});
        }
        items.push_back(LineItem{QPointF(weekColumn, top), QPointF(m_area.width(), top), m_style.rule});
        for (int column = 0; column < 7; ++column) {
            const QDate day = gridFirst.addDays(week * 7 + column);
            const QRectF cell(weekColumn + column * cellWidth, top, cellWidth, cellHeight);
            // Both month and year are compared, because the grid can reach into the neighbouring
            // month of another year.
            const bool inMonth = day.month() == month.month() && day.year() == month.year();
            // Days outside the month are shaded and, below, given a muted number.
            if (!inMonth)
                items.push_back(
                    FillItem{cell.adjusted(m_style.pt(0.25), m_style.pt(0.25), -m_style.pt(0.25), -m_style.pt(0.25)),
                        m_style.shade});
            // The first of each month shows the short month name, so a month change inside the
            // grid is visible.
            items.push_back(TextItem{QRectF(cell.left() + m_style.pt(4), cell.top() + m_style.pt(1.5),
                                         cell.width() - m_style.pt(8), numberHeight),
                day.day() == 1 ? english().monthName(day.month(), QLocale::ShortFormat) + QLatin1Char(' ')
                        + QString::number(day.day())
                               : QString::number(day.day()),
                m_style.smallBold, inMonth ? m_style.ink : m_style.muted, Qt::AlignLeft | Qt::AlignTop});

            const std::vector<SchedulerEvent> dayEvents = eventsOn(events, day);
            const int count = int(dayEvents.size());
            // When the events overflow the cell, one line is given up to the "+N more" note. For
            // example, a capacity of 4 with 6 events shows 3 events and "+3 more"; a capacity of 1
            // shows none and "+N more" only.
            const int shown = count <= capacity ? count : capacity - 1;
            const qreal textWidth = cell.width() - m_style.pt(4) - m_style.pt(8);
            for (int i = 0; i < shown; ++i) {
                const SchedulerEvent& event = dayEvents[size_t(i)];
                const bool bar = isBar(event);
                const QString text = bar ? event.caption : timeText(event.start) + QLatin1Char(' ') + event.caption;
                const QRectF line(cell.left() + m_style.pt(2), cell.top() + numberHeight + i * lineHeight,
                    cell.width() - m_style.pt(4), lineHeight - m_style.pt(0.6));
                items.push_back(EventLineItem{line, event, text, bar});
                // Text wider than the cell less its 12pt of insets also goes onto the continuation
                // page.
                if (small.horizontalAdvance(text) > textWidth)
                    leftOvers.push_back({day, event});
            }
            // Hidden events are listed after the overflowing ones from the same cell.
            if (shown < count) {
                for (int i = shown; i < count; ++i)
                    leftOvers.push_back({day, dayEvents[size_t(i)]});
                items.push_back(
                    TextItem{QRectF(cell.left() + m_style.pt(4), cell.top() + numberHeight + shown * lineHeight,
                                 cell.width() - m_style.pt(8), lineHeight),
                        QStringLiteral("+%1 more").arg(count - shown), m_style.smallBold, m_style.muted});
            }
        }
    }
    // The bottom rule closes the grid; together with the top rules per week, every row is boxed.
    const qreal bottom = headerHeight + weeks * cellHeight;
    items.push_back(LineItem{QPointF(weekColumn, bottom), QPointF(m_area.width(), bottom), m_style.rule});
    // The column loop is inclusive of 7, giving eight vertical lines: both outer edges and six
    // inner dividers.
    for (int column = 0; column <= 7; ++column) {
        const qreal x = weekColumn + column * cellWidth;
        items.push_back(LineItem{QPointF(x, headerHeight), QPointF(x, bottom), m_style.rule});
    }
    // A stable sort by day groups the continuation page by day and keeps each cell's own order
    // within a day.
    std::stable_sort(
        leftOvers.begin(), leftOvers.end(), [](const LeftOver& a, const LeftOver& b) { return a.day < b.day; });
    planLeftOvers(title, leftOvers);
}

// --- year ----------------------------------------------------------------

void CalendarPagePlanner::planYear(int year)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    std::set<QDate> busy;
    // Collects each day on which any event falls, clipped to this year.
    for (const SchedulerEvent& event : eventsOf(first, last)) {
        const QDate from = std::max(event.start.date(), first);
        const QDate to
            = std::min(event.finish > event.start ? event.finish.addMsecs(-1).date() : event.start.date(), last);
        for (QDate day = from; day <= to; day = day.addDays(1))
            busy.insert(day);
    }

    pages.push_back({QString::number(year), {}});
    std::vector<PageItem>& items = pages.back().items;
    const bool landscape = m_area.width() > m_area.height();
    // A landscape area takes four months per row and three rows; a portrait area takes three per
    // row and four rows.
    const int columns = landscape ? 4 : 3;
    const int rows = 12 / columns;
    const qreal gapX = m_style.pt(12);
    const qreal gapY = m_style.pt(10);
    const qreal width = (m_area.width() - gapX * (columns - 1)) / columns;
    const qreal height = (m_area.height() - gapY * (rows - 1)) / rows;
    const QFontMetricsF bold = m_style.metrics(m_style.bold);
    const qreal titleHeight = bold.height() * 1.6;
    // Week numbers take an eighth of the month block's width when enabled.
    const qreal weekColumn = m_weekNumbers ? width / 8 : 0;
    const qreal cellWidth = (width - weekColumn) / 7;
    // Seven rows of cells: one for the weekday initials and six for the weeks.
    const qreal cellHeight = (height - titleHeight) / 7; // weekday initials and six weeks

    for (int m = 0; m < 12; ++m) {
        const QDate month(year, m + 1, 1);
        const qreal left = (m % columns) * (width + gapX);
        const qreal top = (m / columns) * (height + gapY);
        items.push_back(TextItem{QRectF(left, top, width, titleHeight), monthName(m + 1), m_style.bold, m_style.ink,
            Qt::AlignLeft | Qt::AlignVCenter});
        items.push_back(LineItem{QPointF(left, top + titleHeight - m_style.pt(2)),
            QPointF(left + width, top + titleHeight - m_style.pt(2)), m_style.rule});
        // Each mini month starts its grid on the configured first weekday on or before the 1st.
        const QDate gridFirst = weekStartOf(month, m_firstDayOfWeek);
        for (int column = 0; column < 7; ++column)
            items.push_back(
                TextItem{QRectF(left + weekColumn + column * cellWidth, top + titleHeight, cellWidth, cellHeight),
                    english().dayName(gridFirst.addDays(column).dayOfWeek(), QLocale::NarrowFormat), m_style.small,
                    m_style.muted, Qt::AlignCenter});
        for (int week = 0; week < 6; ++week) {
            const qreal y = top + titleHeight + (week + 1) * cellHeight;
            const QDate weekFirst = gridFirst.addDays(week * 7);
            // Rows stop once a week starts after the month's last day, so five-week and four-week
            // months leave the lower rows empty.
            if (weekFirst > month.addMonths(1).addDays(-1))
                break;
            if (m_weekNumbers)
                items.push_back(TextItem{QRectF(left, y, weekColumn - m_style.pt(2), cellHeight),
                    QString::number(weekFirst.addDays(3).weekNumber()), PageStyle::sized(m_style.small, 6),
                    m_style.weekNumber, Qt::AlignRight | Qt::AlignVCenter});
            for (int column = 0; column < 7; ++column) {
                const QDate day = weekFirst.addDays(column);
                // Leading and trailing days of neighbouring months are left blank rather than
                // shaded.
                if (day.month() != month.month())
                    continue;
                const QRectF cell(left + weekColumn + column * cellWidth, y, cellWidth, cellHeight);
                // Busy days get a faint fill and a bold, inked number; other days get a small,
                // muted number.
                const bool hasEvents = busy.count(day) > 0;
                if (hasEvents)
                    items.push_back(
                        FillItem{cell.adjusted(m_style.pt(0.8), m_style.pt(0.8), -m_style.pt(0.8), -m_style.pt(0.8)),
                            m_style.faint});
                items.push_back(
                    TextItem{cell, QString::number(day.day()), hasEvents ? m_style.smallBold : m_style.small,
                        hasEvents ? m_style.ink : m_style.muted, Qt::AlignCenter});
            }
        }
    }
}

} // namespace velmora::calendar_print
