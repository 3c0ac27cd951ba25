#pragma once
// A day of the sample counted from the day it is made for, so the sample
// always lies around today.

#include <QDate>

namespace velmora {

struct DemoDay {
    // Applied in this order: Easter Sunday of today's year instead of
    // today; days, then months, then years added; the day of the month
    // set (or today's, at most dayOfTodayAtMost); the year set to today's
    // plus yearOfToday; then forward to the next weekday (Qt numbering).
    bool easterSunday = false;
    int days = 0;
    int months = 0;
    int years = 0;
    int day = 0;
    int dayOfTodayAtMost = 0;
    bool setsYear = false;
    int yearOfToday = 0;
    int onOrAfter = 0;

    QDate from(const QDate& today) const;
};

// Easter Sunday of a Gregorian year.
QDate easterSunday(int year);

} // namespace velmora
