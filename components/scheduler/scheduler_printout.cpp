/*
 * Prints a span of the calendar in two passes: first it plans the pages, then it draws them.
 * Planning passes each day, week, month or year of the chosen view to a CalendarPagePlanner, sized
 * to the page body below the heading band. Only after all of that is planned is the total known
 * that the frame needs for its page numbering. Drawing then walks the planned pages, drawing the
 * frame and title, then each item through PagePainter relative to the area.
 */
#include "components/scheduler/scheduler_printout.h"

#include "components/printed_page_frame.h"
#include "components/scheduler/calendar_page_planner.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace velmora {

using namespace calendar_print;

// A last day earlier than the first collapses to a single day, and the week start is clamped into
// 1 to 7. The range therefore always holds at least one day.
SchedulerPrintout::SchedulerPrintout(const SchedulerEventStore& store, std::vector<SchedulerResource> resources,
    SchedulerViewKind view, QDate firstDay, QDate lastDay, int firstDayOfWeek, bool isoWeekNumbers,
    std::function<bool(const SchedulerEvent&)> isComplete)
    : m_store(store)
    , m_resources(std::move(resources))
    , m_view(view)
    , m_firstDay(firstDay)
    , m_lastDay(lastDay < firstDay ? firstDay : lastDay)
    , m_firstDayOfWeek(std::clamp(firstDayOfWeek, 1, 7))
    , m_weekNumbers(isoWeekNumbers)
    , m_isComplete(std::move(isComplete))
{
}

QString SchedulerPrintout::MonthTitle(QDate month)
{
    return monthName(month.month()) + QLatin1Char(' ') + QString::number(month.year());
}

// Only the parts that differ are repeated. 11 and 17 January 2027 give "11–17 January 2027", 28
// January to 3 February gives "28 January – 3 February 2027", and a span across a new year spells
// out both years.
QString SchedulerPrintout::WeekTitle(QDate first, QDate last, bool isoWeekNumbers)
{
    QString range;
    if (first.year() != last.year())
        range = QStringLiteral("%1 %2 %3 – %4 %5 %6")
                    .arg(first.day())
                    .arg(monthName(first.month()))
                    .arg(first.year())
                    .arg(last.day())
                    .arg(monthName(last.month()))
                    .arg(last.year());
    else if (first.month() != last.month())
        range = QStringLiteral("%1 %2 – %3 %4 %5")
                    .arg(first.day())
                    .arg(monthName(first.month()))
                    .arg(last.day())
                    .arg(monthName(last.month()))
                    .arg(last.year());
    else
        range = QStringLiteral("%1–%2 %3 %4")
                    .arg(first.day())
                    .arg(last.day())
                    .arg(monthName(first.month()))
                    .arg(first.year());
    if (!isoWeekNumbers)
        return range;
    // The ISO week that holds most of the days shown: the one of the middle day.
    const QDate middle = first.addDays(first.daysTo(last) / 2);
    // daysTo / 2 rounds down, so for a seven-day span the middle day is the fourth.
    return QStringLiteral("Week %1, ").arg(middle.weekNumber()) + range;
}

QString SchedulerPrintout::DayTitle(QDate day)
{
    return english().dayName(day.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") + QString::number(day.day())
        + QLatin1Char(' ') + monthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

void SchedulerPrintout::printPages(QPrinter* printer, const QString& reportTitle)
{
    QPainter painter(printer);
    // Taken before any item sets its own font, and restored before each page's frame.
    const QFont frameFont = painter.font();
    const PrintedPageFrame frame(painter, printer, reportTitle, QStringLiteral("Calendar"));
    const PageStyle style(painter, printer);
    const QRectF body = frame.body();
    // The heading band is 1.7 lines of the heading font. The planner is given only the area below
    // it, so items never cover the title.
    const qreal headingHeight = style.metrics(style.heading).height() * 1.7;
    const QRectF area(body.left(), body.top() + headingHeight, body.width(), body.height() - headingHeight);

    // One period can fill several pages, so the page count is known only after every period has
    // been planned.
    CalendarPagePlanner planner(
        m_store, m_resources, m_firstDayOfWeek, m_weekNumbers, m_isComplete, style, area.size());
    switch (m_view) {
    case SchedulerViewKind::Day:
        for (QDate day = m_firstDay; day <= m_lastDay; day = day.addDays(1))
            planner.planDay(day);
        break;
    case SchedulerViewKind::WorkWeek:
    case SchedulerViewKind::Week:
    case SchedulerViewKind::TimeGrid: {
        // A work week prints the days it shows; a week all seven.
        const bool whole = m_view != SchedulerViewKind::WorkWeek;
        // Weeks step by seven from weekStartOf(firstDay). Week and time-grid views print the full
        // seven days, while a work week clips its first and last weeks to firstDay and lastDay.
        for (QDate start = weekStartOf(m_firstDay, m_firstDayOfWeek); start <= m_lastDay; start = start.addDays(7)) {
            const QDate end = start.addDays(6);
            planner.planWeek(whole ? start : std::max(start, m_firstDay), whole ? end : std::min(end, m_lastDay));
        }
        break;
    }
    case SchedulerViewKind::Month:
        // The weeks a month view shows print as one page of the month they
        // mostly show; a longer range prints each of its months.
        if (m_firstDay.daysTo(m_lastDay) < 42) {
            // For spans under 42 days, the page takes the month of the middle day. For example, 28
            // March to 1 May is 34 days; adding 17 to 28 March gives 14 April, so the page prints
            // as April, limited to the given days.
            planner.planMonth(m_firstDay.addDays(m_firstDay.daysTo(m_lastDay) / 2), m_firstDay, m_lastDay);
        } else {
            // Every month the range touches prints in full, including a partial first or last
            // month.
            for (QDate month(m_firstDay.year(), m_firstDay.month(), 1); month <= m_lastDay; month = month.addMonths(1))
                planner.planMonth(month, month, month.addMonths(1).addDays(-1));
        }
        break;
    case SchedulerViewKind::Year:
        // Every year the range touches prints whole.
        for (int year = m_firstDay.year(); year <= m_lastDay.year(); ++year)
            planner.planYear(year);
        break;
    }

    // Kept so that pageCount() reports the most recent print.
    m_pageCount = int(planner.pages.size());
    PagePainter paint(painter, style, m_isComplete);
    for (int number = 0; number < m_pageCount; ++number) {
        // The painter starts on the first page, so only later pages call newPage().
        if (number > 0)
            printer->newPage();
        // The frame draws in the type the page was begun with, not the last item's.
        painter.setFont(frameFont);
        painter.setPen(Qt::black);
        frame.draw(painter, number + 1, m_pageCount);
        const Page& page = planner.pages[size_t(number)];
        painter.setFont(style.heading);
        painter.setPen(style.ink);
        painter.drawText(
            QRectF(body.left(), body.top(), body.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter, page.title);
        // The save and restore limit the translation to this page's items, so the next frame and
        // title draw in page coordinates again.
        painter.save();
        painter.translate(area.topLeft());
        for (const PageItem& item : page.items)
            std::visit(paint, item);
        painter.restore();
    }
}

} // namespace velmora
