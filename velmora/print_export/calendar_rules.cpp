/*
 * Translates between libical repeat rules and RecurrencePattern in both directions. PatternOfRule
 * refuses BY parts a pattern has no field for, fills the pattern from the series start, and folds
 * BYDAY and BYSETPOS into one weekday mask and one position. It then picks the type by frequency
 * and settles the end by expanding the open series with ExpandSeries. RuleOfPattern walks the same
 * types back with the same weekday bits and with instance 5 for the last, so a pattern read from a
 * rule writes out an equivalent rule.
 */
#include "velmora/print_export/calendar_rules.h"

#include "datastore/recurrence_info.h"

#include <QList>

namespace velmora {

namespace {

// The values of a libical BY array up to its ICAL_RECURRENCE_ARRAY_MAX terminator; an array filled
// to its end without one yields all Size values.
template <std::size_t Size>
QList<short> byValues(const short (&values)[Size])
{
    QList<short> list;
    for (short value : values) {
        if (value == ICAL_RECURRENCE_ARRAY_MAX)
            break;
        list.append(value);
    }
    return list;
}

// Our weekday bits: 1 Sunday, 2 Monday ... 64 Saturday.
int weekdayBit(int icalWeekday)
{
    // Follows libical's weekday numbering, Sunday 1 to Saturday 7, so Wednesday (4) gives bit 8.
    return 1 << (icalWeekday - 1);
}

// Monday to Friday: 2 + 4 + 8 + 16 + 32.
constexpr int kWeekdays = 62;

} // namespace

std::variant<RecurrencePattern, QString> PatternOfRule(const icalrecurrencetype& rule, DateTime start, int minutes,
                                                       bool allDay)
{
    // A pattern has no field for any BY part other than month, month day, weekday and set
    // position, so a rule using one is refused as a whole.
    if (!byValues(rule.by_second).isEmpty() || !byValues(rule.by_minute).isEmpty()
        || !byValues(rule.by_hour).isEmpty() || !byValues(rule.by_year_day).isEmpty()
        || !byValues(rule.by_week_no).isEmpty())
        return QStringLiteral("repeats by a rule a series cannot hold");
    const QList<short> months = byValues(rule.by_month);
    const QList<short> monthDays = byValues(rule.by_month_day);
    QList<short> days = byValues(rule.by_day);
    const QList<short> positions = byValues(rule.by_set_pos);
    // A pattern holds one month, one month day and one position, so lists of these are refused;
    // BYDAY may still list several weekdays, which become one mask.
    if (positions.size() > 1 || months.size() > 1 || monthDays.size() > 1)
        return QStringLiteral("repeats on more days of a period than a series can hold");

    RecurrencePattern pattern;
    // Defaults taken from the start; the branches below override only what the rule names, and
    // all-day series keep empty start and end times.
    pattern.interval = std::max<int>(1, rule.interval);
    pattern.patternStartDate = start.datePart();
    pattern.startTime = allDay ? DateTime() : start.timePart();
    pattern.duration = std::max(0, minutes);
    pattern.endTime = allDay ? DateTime() : start.addMinutes(pattern.duration).timePart();
    pattern.dayOfMonth = start.day();
    pattern.monthOfYear = start.month();
    pattern.dayOfWeekMask = weekdayBit(start.dayOfWeek());
    // The week of the month the start falls in, capped at 5: day 15 gives (15 + 6) / 7 = 3, and
    // days 29 to 31 give 5.
    pattern.instance = std::min(5, (start.day() + 6) / 7);

    int mask = 0;
    // BYSETPOS and a position inside BYDAY (2TU has position 2) are merged into one; two different
    // ones, such as BYSETPOS=1 with 3MO, cannot be held.
    int position = positions.isEmpty() ? 0 : positions.first();
    for (short day : days) {
        const int dayPosition = icalrecurrencetype_day_position(day);
        if (dayPosition != 0) {
            if (position != 0 && position != dayPosition)
                return QStringLiteral("repeats on more days of a period than a series can hold");
            position = dayPosition;
        }
        mask |= weekdayBit(int(icalrecurrencetype_day_day_of_week(day)));
    }

    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        // Once a day on every weekday is stored as type 1 with interval 0 and the Monday-to-Friday
        // mask; RuleOfPattern writes that combination back as daily with BYDAY MO to FR.
        if (mask == kWeekdays && pattern.interval == 1) {
            pattern.recurrenceType = 1;
            pattern.interval = 0;
            pattern.dayOfWeekMask = kWeekdays;
        } else if (mask != 0 || !monthDays.isEmpty() || !months.isEmpty() || position != 0) {
            return QStringLiteral("repeats daily on chosen days only");
        } else {
            pattern.recurrenceType = 0;
        }
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (!monthDays.isEmpty() || !months.isEmpty() || position != 0)
            return QStringLiteral("repeats weekly by a rule a series cannot hold");
        pattern.recurrenceType = 1;
        if (mask != 0)
            pattern.dayOfWeekMask = mask;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
        if (!yearly && !months.isEmpty())
            return QStringLiteral("repeats monthly in chosen months only");
        if (yearly && pattern.interval != 1)
            return QStringLiteral("repeats every %1 years").arg(pattern.interval);
        if (!months.isEmpty())
            pattern.monthOfYear = icalrecurrencetype_month_month(months.first());
        if (mask != 0) {
            // A weekday rule of a month needs a position from 1 to 4, or -1 for the last; -1 is
            // stored as instance 5, which RuleOfPattern turns back into -1.
            if (!monthDays.isEmpty() || position == 0 || position < -1 || position > 4)
                return QStringLiteral("repeats on weekdays of a month in a way a series cannot hold");
            pattern.recurrenceType = yearly ? 6 : 3;
            pattern.dayOfWeekMask = mask;
            pattern.instance = position == -1 ? 5 : position;
        } else {
            if (position != 0)
                return QStringLiteral("repeats by a rule a series cannot hold");
            pattern.recurrenceType = yearly ? 5 : 2;
            if (!monthDays.isEmpty())
                pattern.dayOfMonth = monthDays.first();
            // A negative BYMONTHDAY, such as -1 for the last day of the month, lands here.
            if (pattern.dayOfMonth < 1)
                return QStringLiteral("counts the day from the end of the month");
        }
        if (yearly)
            pattern.interval = 1;
        break;
    }
    default:
        return QStringLiteral("repeats more often than daily");
    }

    // The date of the count-th occurrence becomes the end date. The search horizon starts one year
    // out and widens by eight years each round until enough occurrences are found or it passes
    // SearchLimitDay; with fewer found, the last one found gives the date.
    if (rule.count > 0) {
        pattern.noEndDate = false;
        pattern.endType = 1;
        pattern.occurrences = rule.count;
        RecurrencePattern open = pattern;
        open.noEndDate = true;
        std::vector<Occurrence> occurrences;
        // The end date the editor shows: the day of the last occurrence.
        for (DateTime to = start.datePart().addDays(366); occurrences.size() < std::size_t(rule.count);
             to = to.addDays(366 * 8)) {
            occurrences = ExpandSeries(open, allDay, start.datePart(), to);
            if (to > SearchLimitDay())
                break;
        }
        if (occurrences.empty())
            return QStringLiteral("has no occurrence");
        pattern.patternEndDate = occurrences[std::min(occurrences.size(), std::size_t(rule.count)) - 1].start.datePart();
    } else if (!icaltime_is_null_time(rule.until)) {
        // Only the date of UNTIL is used; the occurrences up to it are counted so the pattern also
        // carries them as a count, and a count of zero means UNTIL lies before the start.
        const DateTime until = DateTime::fromParts(rule.until.year, rule.until.month, rule.until.day);
        RecurrencePattern open = pattern;
        open.noEndDate = true;
        const int count = int(ExpandSeries(open, allDay, start.datePart(), until).size());
        if (count == 0)
            return QStringLiteral("ends before its first occurrence");
        pattern.noEndDate = false;
        pattern.endType = 2;
        pattern.patternEndDate = until;
        pattern.occurrences = count;
    } else {
        pattern.noEndDate = true;
        pattern.endType = 0;
        pattern.occurrences = 10;
    }
    return pattern;
}

icalrecurrencetype RuleOfPattern(const RecurrencePattern& pattern)
{
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.interval = short(std::max(1, pattern.interval));
    // Writes the set bits of mask as BYDAY entries in libical's encoding, sign times (position * 8
    // + weekday): Tuesday (3) at position 2 gives 19, Friday (6) at -1 gives -14; position 0 means
    // every such weekday.
    auto addDays = [&rule](int mask, int position) {
        int at = 0;
        for (int weekday = 1; weekday <= 7; ++weekday) {
            if (mask & weekdayBit(weekday)) {
                const int sign = position < 0 ? -1 : 1;
                rule.by_day[at++] = short(sign * (std::abs(position) * 8 + weekday));
            }
        }
        rule.by_day[at] = ICAL_RECURRENCE_ARRAY_MAX;
    };
    // One weekday takes its place in the month directly ("2TU"); a kind of
    // day (a weekday, a weekend day, any day) is picked from the month's set.
    auto addNthDay = [&rule, &addDays](int mask, int position) {
        // A mask with exactly one bit set. Otherwise, for example mask 62 with position 2, the
        // rule lists Monday to Friday with BYSETPOS=2, the second weekday of the month; an empty
        // mask lists all seven days (127).
        if (mask != 0 && (mask & (mask - 1)) == 0) {
            addDays(mask, position);
            return;
        }
        addDays(mask == 0 ? 127 : mask, 0);
        rule.by_set_pos[0] = short(position);
        rule.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
    };
    // Instance 5 and above stand for the last in the month, written as -1.
    const int position = pattern.instance >= 5 ? -1 : pattern.instance;
    switch (pattern.recurrenceType) {
    case 0:
        rule.freq = ICAL_DAILY_RECURRENCE;
        if (pattern.interval == 0 && pattern.dayOfWeekMask == kWeekdays) {
            rule.interval = 1;
            addDays(kWeekdays, 0);
        }
        break;
    case 1:
        if (pattern.interval == 0) {
            rule.freq = ICAL_DAILY_RECURRENCE;
            rule.interval = 1;
            addDays(kWeekdays, 0);
        } else {
            rule.freq = ICAL_WEEKLY_RECURRENCE;
            addDays(pattern.dayOfWeekMask, 0);
        }
        break;
    case 2:
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        rule.by_month_day[0] = short(pattern.dayOfMonth);
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        break;
    case 3:
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        addNthDay(pattern.dayOfWeekMask, position);
        break;
    case 5:
    case 6:
        rule.freq = ICAL_YEARLY_RECURRENCE;
        rule.interval = 1;
        rule.by_month[0] = short(pattern.monthOfYear);
        rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        if (pattern.recurrenceType == 5) {
            rule.by_month_day[0] = short(pattern.dayOfMonth);
            rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        } else {
            addNthDay(pattern.dayOfWeekMask, position);
        }
        break;
    // Any other type, 4 included, gives a rule with no frequency.
    default:
        rule.freq = ICAL_NO_RECURRENCE;
        break;
    }
    // The engine stops a series that ends at its count of occurrences.
    if (!pattern.noEndDate && pattern.occurrences > 0)
        rule.count = pattern.occurrences;
    return rule;
}

} // namespace velmora
