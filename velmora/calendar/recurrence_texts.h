#pragma once
// The fixed lists the recurrence dialog offers: times of day, durations,
// instances, months and the day kinds with the weekday masks they stand for.

#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

struct DurationChoice {
    const char* text;
    int minutes;
};

struct DayKindChoice {
    const char* text;
    int mask;
};

// "0 minute" ... "2 weeks", in the list's order.
const QList<DurationChoice>& RecurrenceDurations();
QStringList RecurrenceDurationTexts();
// The list's text of the minutes, or MinutesToText for a length not listed.
QString RecurrenceDurationText(int minutes);
// Minutes of a listed text or of any "N unit" text; nullopt when unreadable.
std::optional<int> RecurrenceDurationMinutes(const QString& text);

// "first" ... "last", standing for the Instance values 1..5.
QStringList RecurrenceInstanceTexts();
// "January" ... "December"; the yearly page's lists spell August "Auguest".
QStringList RecurrenceMonthTexts(bool yearlySpelling);
// "Day" 127, "Weekday" 62, ... "Saturday" 64, in the list's order.
const QList<DayKindChoice>& RecurrenceDayKinds();
QStringList RecurrenceDayKindTexts();
// The entry of the mask; -1 for a mask no entry stands for.
int DayKindIndexOfMask(int mask);

// A time of day as the time lists show it ("8:00", "23:30").
QString RecurrenceTimeText(DateTime time);
// 48 half-hour steps from the time on, once round the clock.
QStringList RecurrenceTimeList(DateTime from);
// The time of day of a typed text; nullopt when it is not a time.
std::optional<DateTime> RecurrenceTimeOfText(const QString& text);

// Week of the month (days 29-31 give 5, "last") and the weekday bit of a date.
int WeekOfMonth(DateTime date);
int WeekdayBit(DateTime date);

} // namespace velmora
