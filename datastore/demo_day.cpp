/*
 * Resolves a DemoDay recipe into a date near a given day, and computes Gregorian Easter Sunday for
 * recipes that start from it.
 */
#include "datastore/demo_day.h"

#include <algorithm>

namespace velmora {

QDate DemoDay::from(const QDate& today) const
{
    QDate date = easterSunday ? velmora::easterSunday(today.year()) : today;
    date = date.addDays(days).addMonths(months).addYears(years);
    if (day > 0)
        date = QDate(date.year(), date.month(), day);
    else if (dayOfTodayAtMost > 0)
        date = QDate(date.year(), date.month(), std::min(today.day(), dayOfTodayAtMost));
    if (setsYear)
        date = QDate(today.year() + yearOfToday, date.month(), date.day());
    // Moves forward 0 to 6 days: from a Wednesday (3) with onOrAfter 1 it adds (1 - 3 + 7) % 7 = 5
    // days, reaching the next Monday; a date already on that weekday stays put.
    if (onOrAfter > 0)
        date = date.addDays((onOrAfter - date.dayOfWeek() + 7) % 7);
    return date;
}

// The anonymous Gregorian computus.
QDate easterSunday(int year)
{
    // Example: 2024 gives a = 10, h = 4, l = 5 and m = 0, so month is 123 / 31 = 3 and day is 123
    // % 31 + 1 = 31, which is March 31.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = ((h + l - 7 * m + 114) % 31) + 1;
    return QDate(year, month, day);
}

} // namespace velmora
