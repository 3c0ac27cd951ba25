#pragma once
// The day a holiday rule falls on in a given year. A holiday row is stored as
// a rule (a fixed day of a month, the n-th weekday of a month, or one date);
// the list and its editor both turn it into a date through this.

#include <QDate>

namespace velmora {

class DataSet;

struct HolidayRule {
    int type = 1;        // 1 day of month, 2 n-th weekday of month, 3 one date
    int dayOfMonth = 1;
    int monthOfYear = 1;
    int instance = 1;    // 1..4, 5 for the last
    int weekMask = 2;    // one weekday bit, 1 Sunday ... 64 Saturday
    QDate holidayDate;   // type 3
};

// The rule of the dataset's current holiday row.
HolidayRule HolidayRuleOf(const DataSet* holidays);

// The weekday (1 Sunday ... 7 Saturday) a mask names; a mask of several days
// or none stands for Monday.
int HolidayWeekday(int weekMask);

// The rule's date in year; an invalid date when the rule has none there (30
// February, 29 February outside leap years, an unknown type). Type 3 gives
// its date whatever the year: whether it belongs to year is the caller's call.
QDate HolidayDateInYear(const HolidayRule& rule, int year);
QDate HolidayDateInYear(const DataSet* holidays, int year);

} // namespace velmora
