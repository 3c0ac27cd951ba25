/*
 * Decides which dates a sample series falls on, counted from the day the sample is made. The
 * constructor turns the plan's relative start and end into dates and keeps the day of month and
 * month that monthly and yearly rules compare with. occursOn checks the start and end, then the
 * rule; firstFrom scans forward a day at a time, for at most 3 × 366 days.
 */
#include "datastore/demo_series_days.h"

#include <algorithm>

namespace velmora {

namespace {

int monthsBetween(const QDate& from, const QDate& to)
{
    // Days are ignored: from November to the following February gives 12 + 2 - 11 = 3.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// Weeks run from Sunday, as the weekday masks do.
QDate sundayOf(const QDate& day)
{
    return day.addDays(-(day.dayOfWeek() % 7));
}

} // namespace

DemoSeriesDays::DemoSeriesDays(const DemoSeriesPlan& plan, const QDate& today)
    : m_plan(plan), m_patternStart(plan.patternStart.from(today))
{
    const bool needsDay = plan.recurrence == DemoRecurrence::Monthly || plan.recurrence == DemoRecurrence::Yearly;
    const bool needsMonth = plan.recurrence == DemoRecurrence::Yearly || plan.recurrence == DemoRecurrence::YearNth;
    if (needsDay)
        m_dayOfMonth = plan.dayOfMonth ? plan.dayOfMonth : m_patternStart.day();
    if (needsMonth)
        m_monthOfYear = m_patternStart.month();
    if (plan.endsOnDate) {
        m_patternEnd = plan.patternEnd.from(today);
    } else if (plan.endsAfterOccurrences) {
        // The day and month above must already be set, since the rule reads them; the end is still
        // invalid here, so occursOn applies no upper bound while counting.
        QDate day = firstFrom(m_patternStart);
        // The first occurrence counts as one, so 10 occurrences take nine further steps.
        for (int i = 1; i < plan.occurrences && day.isValid(); ++i)
            day = firstFrom(day.addDays(1));
        m_patternEnd = day;
    }
}

bool DemoSeriesDays::occursOn(const QDate& day) const
{
    if (day < m_patternStart || (m_patternEnd.isValid() && day > m_patternEnd))
        return false;
    return matchesRule(day);
}

QDate DemoSeriesDays::firstFrom(const QDate& from) const
{
    QDate day = std::max(from, m_patternStart);
    for (int guard = 0; guard < 3 * 366; ++guard, day = day.addDays(1)) {
        if (occursOn(day))
            return day;
    }
    return {};
}

bool DemoSeriesDays::matchesRule(const QDate& day) const
{
    // Interval 0 is read as 1 here so the modulo never divides by zero.
    const int interval = std::max(m_plan.interval, 1);
    switch (m_plan.recurrence) {
    case DemoRecurrence::Daily:
        // Interval 0: every weekday of the mask.
        return m_plan.interval == 0 ? onWeekdayOfMask(day) : m_patternStart.daysTo(day) % interval == 0;
    case DemoRecurrence::Weekly:
        return onWeekdayOfMask(day) && sundayOf(m_patternStart).daysTo(sundayOf(day)) / 7 % interval == 0;
    case DemoRecurrence::Monthly:
        return day.day() == m_dayOfMonth && monthsBetween(m_patternStart, day) % interval == 0;
    case DemoRecurrence::MonthNth:
        return onWeekdayOfMask(day) && onInstance(day) && monthsBetween(m_patternStart, day) % interval == 0;
    case DemoRecurrence::Yearly:
        return day.month() == m_monthOfYear && day.day() == m_dayOfMonth &&
               (day.year() - m_patternStart.year()) % interval == 0;
    case DemoRecurrence::YearNth:
        return day.month() == m_monthOfYear && onWeekdayOfMask(day) && onInstance(day) &&
               (day.year() - m_patternStart.year()) % interval == 0;
    }
    return false;
}

bool DemoSeriesDays::onWeekdayOfMask(const QDate& day) const
{
    return (m_plan.dayOfWeekMask & (1 << (day.dayOfWeek() % 7))) != 0;
}

bool DemoSeriesDays::onInstance(const QDate& day) const
{
    if (m_plan.instance == 5)
        return day.addDays(7).month() != day.month();
    // Days 1 to 7 are instance 1 and 8 to 14 instance 2; the 15th gives 14 / 7 = 2, instance 3.
    return (day.day() - 1) / 7 == m_plan.instance - 1;
}

} // namespace velmora
