/*
 * Turns a recurrence pattern row into occurrence dates. It builds a RecurringEvent with
 * MakePatternEvent and asks an OccurrenceCalculator for the first, the n-th, a count or a walk
 * over the occurrences. RecurrencePattern::fromDataSet reads the current row of the pattern
 * dataset, so each dataset operation needs that dataset positioned on the pattern row and either
 * holding rows or in insert state. Searches stop at searchEnd, which is the earlier of the series'
 * finish day and SearchLimitDay. The first day of the week comes from the Options settings unless
 * the caller passes one. It is Sunday when that setting is unset, and the system's first day when
 * the stored text cannot be read as a weekday.
 */
#include "datastore/recurrence_engine.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/occurrence_calculator.h"
#include "datastore/recurrence_info.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// Every debug message of this unit goes to this channel at trace level.
const QString kChannel = QStringLiteral("ScheduleEventUnit");

void log(const QString& message)
{
    SendDebugMessage(kChannel, kTraceLevel, message);
}

QString dateText(DateTime value)
{
    return DateTimeText(value);
}

// A pattern being inserted counts: the recurrence dialog asks about the new
// pattern before it is ever stored.
bool isOpen(const DataSet& patterns)
{
    return patterns.isActive() && (patterns.state() == DataSetState::Insert || patterns.recordCount() > 0);
}

// A weekday name, or its number 1 Sunday .. 7 Saturday; 0 for anything else.
int weekdayOfText(const QString& text)
{
    // Names are tried first. Only then is the trimmed text read as a number, so " 3 " gives 3
    // (Tuesday) and "8" gives 0.
    if (const int weekday = WeekdayOfName(text))
        return weekday;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 1 && number <= 7 ? number : 0;
}

DateTime readDate(const DataSet& data, const char* name)
{
    // A missing field gives a default DateTime rather than an error, so a query that leaves a
    // column out still loads.
    const Field* field = data.findField(QLatin1String(name));
    return field ? field->asDateTime() : DateTime();
}

int readInt(const DataSet& data, const char* name, int fallback)
{
    const Field* field = data.findField(QLatin1String(name));
    // A null or missing field keeps the fallback, which fromDataSet takes from the struct's own
    // defaults; for example, a null Interval stays 1.
    return field && !field->isNull() ? int(field->asInteger()) : fallback;
}

bool readBool(const DataSet& data, const char* name, bool fallback)
{
    const Field* field = data.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asBoolean() : fallback;
}

// A series that ends keeps within its end date as well as its count, so the
// calendar, the reminders and the task list agree whichever of the two the
// row was last written by; a row without a date must not lose its every
// occurrence.
DateTime searchEnd(const RecurringEvent& event, const RecurrencePattern& pattern)
{
    // With no end, or an end with no date part, the search runs to the global limit. Otherwise it
    // runs to the day of the event's recurrence finish, and never past SearchLimitDay.
    if (pattern.noEndDate || !pattern.patternEndDate.hasDatePart())
        return SearchLimitDay();
    return std::min(event.recurrenceInfo.finish.datePart(), SearchLimitDay());
}

std::optional<Occurrence> firstOccurrence(const RecurrencePattern& pattern)
{
    // Built as a timed event; the one caller only tests whether a first occurrence exists.
    RecurringEvent event = MakePatternEvent(pattern, false);
    return OccurrenceCalculator(event, ConfiguredFirstDayOfWeek()).first();
}

} // namespace

RecurrencePattern RecurrencePattern::fromDataSet(const DataSet& patterns)
{
    RecurrencePattern pattern;
    // Without a key field the id is 0.
    const Field* key = patterns.findField(QStringLiteral("IRecurrencePatternID"));
    pattern.id = key ? key->asInteger() : 0;
    pattern.recurrenceType = readInt(patterns, "RecurrenceType", pattern.recurrenceType);
    pattern.interval = readInt(patterns, "Interval", pattern.interval);
    pattern.dayOfWeekMask = readInt(patterns, "DayOfWeekMask", pattern.dayOfWeekMask);
    pattern.dayOfMonth = readInt(patterns, "DayOfMonth", pattern.dayOfMonth);
    pattern.instance = readInt(patterns, "Instance", pattern.instance);
    pattern.monthOfYear = readInt(patterns, "MonthOfYear", pattern.monthOfYear);
    pattern.patternStartDate = readDate(patterns, "PatternStartDate");
    pattern.patternEndDate = readDate(patterns, "PatternEndDate");
    pattern.noEndDate = readBool(patterns, "NoEndDate", pattern.noEndDate);
    pattern.endType = readInt(patterns, "EndType", pattern.endType);
    pattern.occurrences = readInt(patterns, "Occurrences", pattern.occurrences);
    // Only the time of day is kept from StartTime and EndTime; any date stored with it is dropped.
    pattern.startTime = readDate(patterns, "StartTime").timePart();
    pattern.endTime = readDate(patterns, "EndTime").timePart();
    pattern.duration = readInt(patterns, "Duration", pattern.duration);
    pattern.regenerate = readBool(patterns, "Regenerate", pattern.regenerate);
    return pattern;
}

int WeekdayOfName(const QString& text)
{
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QString trimmed = text.trimmed();
    for (int i = 0; i < 7; ++i) {
        if (trimmed.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

int SystemFirstDayOfWeek()
{
    // Worked values: Sunday is 7 in Qt, 7 % 7 + 1 gives 1; Monday is 1, 1 % 7 + 1 gives 2.
    return int(QLocale::system().firstDayOfWeek()) % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

int ConfiguredFirstDayOfWeek()
{
    QString text;
    int number = 0;
    bool present = false;
    // The lambda writes into locals captured by reference, so what it finds is still there after
    // the read.
    readSettingsBatch(QStringLiteral("CommUnit"),
                      QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options"),
                      QStringLiteral("Failed to get FirstDayOfWeek from Registry."), [&](RegistryKey& key) {
                          const QString name = QStringLiteral("FirstDayOfWeek");
                          if (!key.valueExists(name))
                              return;
                          present = true;
                          // A string read is tried first; if it throws, the same value is read as
                          // an integer.
                          try {
                              text = key.readString(name);
                          } catch (const std::exception&) {
                              number = key.readInteger(name); // an older writer stored the number
                          }
                      });
    // A missing value means Sunday. A stored integer in 1..7 is used next. Otherwise the text is
    // parsed as a weekday name or number, and text such as "Funday" or "9" falls back to the
    // system's first day.
    if (!present)
        return 1;
    if (number >= 1 && number <= 7)
        return number;
    const int weekday = weekdayOfText(text);
    return weekday != 0 ? weekday : SystemFirstDayOfWeek();
}

std::vector<Occurrence> ExpandSeries(const RecurrencePattern& pattern, bool allDay, DateTime from, DateTime to,
                                     int firstDayOfWeek)
{
    // The upper bound is the earlier of to and searchEnd, so a series ending 10 March that is
    // asked for dates up to 31 March stops at 10 March.
    const RecurringEvent event = MakePatternEvent(pattern, allDay);
    return OccurrenceCalculator(event, firstDayOfWeek).between(from, std::min(to, searchEnd(event, pattern)));
}

bool IsOccurrenceOn(const RecurrencePattern& pattern, DateTime moment, int firstDayOfWeek)
{
    const RecurringEvent event = MakePatternEvent(pattern, false);
    const OccurrenceCalculator calculator(event, firstDayOfWeek);
    const DateTime day = moment.datePart();
    // An occurrence ending at midnight does not reach into the next day.
    const std::int64_t span = event.finish > event.start
        ? (event.finish.addMsecs(-1).dayNumber() - event.start.dayNumber())
        : 0;
    bool covered = false;
    // An occurrence that starts up to span days before the day can still reach into it, so the
    // walk starts that far back. The callback stops the walk as soon as one occurrence covers the
    // day.
    calculator.forEach(day.addDays(-span), std::min(day, searchEnd(event, pattern)), true, [&](const Occurrence& occurrence) {
        const DateTime lastDay = occurrence.finish > occurrence.start ? occurrence.finish.addMsecs(-1).datePart()
                                                                       : occurrence.start.datePart();
        // covered is overwritten on each visit, so a true result comes from the occurrence that
        // ended the walk.
        covered = lastDay >= day;
        return !covered;
    });
    return covered;
}

int GetOccurrenceCount(const DataSet& patterns, DateTime endDate)
{
    if (!isOpen(patterns))
        return 0;
    QString message;
    if (!IsRecurrencePatternValid(patterns, message))
        return 0;
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    RecurringEvent event = MakePatternEvent(pattern, false);
    // Setting the recurrence finish to endDate makes the count run to the caller's date instead of
    // the stored end.
    event.recurrenceInfo.finish = endDate;
    const int count = OccurrenceCalculator(event, ConfiguredFirstDayOfWeek()).countUpTo(endDate);
    log(QStringLiteral("GetOccurrenceCount, dtPatternEndDate, Occurrences: ") + dateText(endDate)
        + QStringLiteral(", ") + QString::number(count));
    return count;
}

namespace {

// The n-th occurrence of the unlimited series; n below 1 is the event itself.
Occurrence nthOfUnlimited(const DataSet& patterns, int n)
{
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    RecurringEvent event = MakePatternEvent(pattern, false);
    // The stored count is lifted so that n can go past the pattern's own count, for example the
    // 15th occurrence of a ten-occurrence series.
    event.recurrenceInfo.count = kUnlimitedCount;
    // If nth finds nothing, the event's own start and finish are returned with index 0.
    Occurrence result{event.start, event.finish, 0};
    if (n >= 1) {
        if (const auto found = OccurrenceCalculator(event, ConfiguredFirstDayOfWeek()).nth(n))
            result = *found;
    }
    return result;
}

} // namespace

DateTime GetPatternEndDate(const DataSet& patterns, int n)
{
    if (!isOpen(patterns))
        return {};
    QString message;
    // An invalid pattern answers with the current time, while a dataset that is not open answers
    // with an empty date.
    if (!IsRecurrencePatternValid(patterns, message))
        return now();
    // The answer is the day the n-th occurrence finishes, so an appointment that runs past
    // midnight gives the next day.
    const DateTime result = nthOfUnlimited(patterns, n).finish.datePart();
    log(QStringLiteral("GetPatternEndDate, dtPatternEndDate, Occurrences: ") + dateText(result) + QStringLiteral(", ")
        + QString::number(n));
    return result;
}

DateTime GetOccurenceStartDate(const DataSet& patterns, int n)
{
    if (!isOpen(patterns))
        return {};
    QString message;
    if (!IsRecurrencePatternValid(patterns, message))
        return now();
    const DateTime result = nthOfUnlimited(patterns, n).start.datePart();
    log(QStringLiteral("GetOccurenceStartDate, PatternStartDate, Occurrences: ") + dateText(result)
        + QStringLiteral(", ") + QString::number(n));
    return result;
}

DateTime GetNextOccurenceDate(const DataSet& patterns, DateTime after)
{
    if (!isOpen(patterns))
        return {};
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    const RecurringEvent event = MakePatternEvent(pattern, false);
    const OccurrenceCalculator calculator(event, ConfiguredFirstDayOfWeek());
    const DateTime windowEnd = searchEnd(event, pattern);
    // Only days after A's own day can qualify, so the search starts there.
    DateTime result;
    // The walk starts on the day after after's day, and the first visited occurrence whose start
    // day is later than after ends it.
    calculator.forEach(after.datePart().addDays(1), windowEnd, true, [&](const Occurrence& occurrence) {
        const DateTime day = occurrence.start.datePart();
        if (day > after) {
            result = day;
            return false;
        }
        return true;
    });
    // The count in this message takes its own pass over the series, up to the recurrence finish.
    log(QStringLiteral("GetNextOccurenceDate, GetOccurrenceCount, APattern.RecurrenceInfo.Start, "
                       "APattern.RecurrenceInfo.Finish, dtDue, Result: ")
        + QString::number(calculator.countUpTo(event.recurrenceInfo.finish)) + QStringLiteral(", ")
        + dateText(event.recurrenceInfo.start.datePart()) + QStringLiteral(", ")
        + dateText(event.recurrenceInfo.finish.datePart()) + QStringLiteral(", ") + dateText(after)
        + QStringLiteral(", ") + dateText(result));
    // When nothing is found, result stays a default DateTime.
    return result;
}

DateTime GetRegenerateDate(const DataSet& patterns, DateTime completed)
{
    if (!isOpen(patterns))
        return {};
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    // Only a regenerating pattern produces a next date.
    if (!pattern.regenerate)
        return {};
    const DateTime today = velmora::today();
    const int count = pattern.noEndDate ? std::numeric_limits<int>::max() : pattern.occurrences;
    // Without an end, the limit is a hundred years from today.
    const DateTime lastDate = pattern.noEndDate ? today.addYears(100) : pattern.patternEndDate;
    // A pattern that has an end but a count below 1 yields nothing.
    if (count < 1)
        return {};
    DateTime candidate;
    // The candidate is one step after the completion: types 0, 1, 2 and 3, 5 and 6 step by a day,
    // a week, a month and a year. Any other type yields nothing.
    switch (pattern.recurrenceType) {
    case 0: candidate = completed.addDays(1); break;
    case 1: candidate = completed.addDays(7); break;
    case 2:
    case 3: candidate = completed.addMonths(1); break;
    case 5:
    case 6: candidate = completed.addYears(1); break;
    default: return {};
    }
    // Whole days: a candidate later today is still today.
    if (candidate.datePart() > today && candidate.datePart() <= lastDate.datePart())
        return candidate;
    // Example: type 0 completed 9 June with today 10 June gives a candidate of 10 June, which is
    // not after today, so nothing is returned.
    return {};
}

bool IsRecurrencePatternValid(const DataSet& patterns, QString& message)
{
    // The message is cleared first, so a valid pattern leaves it empty.
    message.clear();
    if (!isOpen(patterns))
        return false;
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    bool valid = true;
    // A zero day mask fails at once for every recurrence type, before any occurrence is computed.
    if (pattern.dayOfWeekMask == 0) {
        message = QStringLiteral("At least one day should be checked.");
        valid = false;
    } else {
        try {
            if (!firstOccurrence(pattern)) {
                message = QStringLiteral("The recurrence pattern is not valid.");
                valid = false;
            }
        } catch (const std::exception& error) {
            message = QString::fromLocal8Bit(error.what());
            valid = false;
        }
    }
    if (!message.isEmpty())
        log(QStringLiteral("IsRecurrencePatternValid: ") + message);
    return valid;
}

bool IsRecurrenceDurationValid(const DataSet& patterns, DateTime start, DateTime finish)
{
    if (!isOpen(patterns))
        return false;
    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
    // Without a separate flag, a span from midnight to a later midnight is
    // the all-day appointment the dialogs make.
    const bool allDay = !start.hasTimePart() && !finish.hasTimePart() && finish > start;
    // The event takes the caller's start and finish instead of the pattern's times, so a proposed
    // span can be tested before it is stored. For example, 1 May 00:00 to 2 May 00:00 counts as
    // all day, but 1 May 00:00 to 1 May 00:00 does not, because the finish must be later.
    RecurringEvent event;
    event.allDayEvent = allDay;
    LoadRecurrenceInfo(event, pattern);
    event.start = start;
    event.finish = finish;
    const OccurrenceCalculator calculator(event, ConfiguredFirstDayOfWeek());
    const auto first = calculator.first();
    if (!first)
        return false;
    // A series of one occurrence has nothing to overlap.
    if (event.recurrenceInfo.count == 1)
        return true;
    // Daily and weekly series compare each neighbouring pair within two weeks of the first start;
    // any other series compares only its first two occurrences.
    const bool shortPeriod = event.recurrenceInfo.recurrence == cxreDaily
        || event.recurrenceInfo.recurrence == cxreWeekly;
    const DateTime horizon = first->start.addDays(14);
    bool fits = true;
    std::optional<Occurrence> previous;
    calculator.forEach(first->start, SearchLimitDay(), true, [&](const Occurrence& occurrence) {
        if (previous) {
            // All-day occurrences overlap only when the earlier one's finish day is after the next
            // start day, so a finish at the next start's midnight fits. Timed occurrences overlap
            // when the next one starts before the earlier one finishes. For example, a daily
            // three-day appointment from 1 May to 4 May overlaps the one starting 2 May.
            const bool overlaps = allDay ? previous->finish.datePart() > occurrence.start.datePart()
                                         : occurrence.start < previous->finish;
            if (overlaps) {
                fits = false;
                return false;
            }
            if (!shortPeriod)
                return false;
        }
        // An occurrence past the horizon has already been compared with the one before it; here it
        // only ends the walk.
        if (occurrence.start > horizon)
            return false;
        previous = occurrence;
        return true;
    });
    return fits;
}

} // namespace velmora
