#include "velmora/lists/holiday_date.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/recurrence_engine.h"
#include "foundation/week_masks.h"

namespace velmora {

namespace {

constexpr int kMonday = 2; // 1 Sunday ... 7 Saturday
constexpr int kLastInstance = 5;

int integerField(const DataSet* holidays, const char* name)
{
    return int(holidays->fieldByName(QLatin1String(name)).asInteger());
}

// 1 Sunday ... 7 Saturday of a QDate (whose own week starts on Monday).
int weekdayOf(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;
}

} // namespace

HolidayRule HolidayRuleOf(const DataSet* holidays)
{
    HolidayRule rule;
    rule.type = integerField(holidays, "HolidayType");
    rule.dayOfMonth = integerField(holidays, "DayOfMonth");
    rule.monthOfYear = integerField(holidays, "MonthOfYear");
    rule.instance = integerField(holidays, "Instance");
    rule.weekMask = integerField(holidays, "WeekMask");
    const Field& date = holidays->fieldByName(QStringLiteral("HolidayDate"));
    if (!date.isNull())
        rule.holidayDate = date.asDateTime().date();
    return rule;
}

int HolidayWeekday(int weekMask)
{
    // The day's name is what a single bit reads as; several days read as a
    // list or a word ("weekday") that names no day.
    const int weekday = WeekdayOfName(WeekMaskText(weekMask, 0));
    return weekday == 0 ? kMonday : weekday;
}

QDate HolidayDateInYear(const HolidayRule& rule, int year)
{
    switch (rule.type) {
    case 1:
        return QDate(year, rule.monthOfYear, rule.dayOfMonth);
    case 2: {
        const QDate first(year, rule.monthOfYear, 1);
        if (!first.isValid() || rule.instance < 1 || rule.instance > kLastInstance)
            return {};
        const int offset = (HolidayWeekday(rule.weekMask) - weekdayOf(first) + 7) % 7;
        int day = 1 + offset + 7 * (rule.instance - 1);
        // "Last" is the fifth such weekday when the month has one.
        if (day > first.daysInMonth())
            day -= 7;
        return QDate(year, rule.monthOfYear, day);
    }
    case 3:
        return rule.holidayDate;
    default:
        return {};
    }
}

QDate HolidayDateInYear(const DataSet* holidays, int year)
{
    return HolidayDateInYear(HolidayRuleOf(holidays), year);
}

} // namespace velmora
