/*
 * Supplies the recurrence dialog's fixed choice lists and converts between their texts and the
 * values stored on the pattern row. Durations and day kinds are static tables built on first use,
 * and the text lists and lookups all walk those same tables, so shown order and lookup order
 * agree. Time texts use only the time of day, and the week helpers work out a date's week of the
 * month and weekday bit.
 */
#include "velmora/calendar/recurrence_texts.h"

#include "foundation/date_texts.h"
#include "foundation/durations.h"
#include "foundation/week_masks.h"

namespace velmora {

const QList<DurationChoice>& RecurrenceDurations()
{
    static const QList<DurationChoice> list = {
        {"0 minute", 0},     {"5 minutes", 5},    {"10 minutes", 10},  {"15 minutes", 15},  {"20 minutes", 20},
        {"25 minutes", 25},  {"30 minutes", 30},  {"45 minutes", 45},  {"1 hour", 60},      {"2 hours", 120},
        {"3 hours", 180},    {"4 hours", 240},    {"5 hours", 300},    {"6 hours", 360},    {"7 hours", 420},
        {"8 hours", 480},    {"9 hours", 540},    {"10 hours", 600},   {"0.5 day", 720},    {"18 hours", 1080},
        {"1 day", 1440},     {"2 days", 2880},    {"3 days", 4320},    {"4 days", 5760},    {"5 days", 7200},
        {"1 week", 10080},   {"2 weeks", 20160},
    };
    return list;
}

QStringList RecurrenceDurationTexts()
{
    QStringList texts;
    for (const DurationChoice& choice : RecurrenceDurations())
        texts.append(QString::fromLatin1(choice.text));
    return texts;
}

// A listed length returns its own text, so 60 gives "1 hour"; 90 is not listed and falls through
// to MinutesToText.
QString RecurrenceDurationText(int minutes)
{
    for (const DurationChoice& choice : RecurrenceDurations())
        if (choice.minutes == minutes)
            return QString::fromLatin1(choice.text);
    return MinutesToText(minutes);
}

std::optional<int> RecurrenceDurationMinutes(const QString& text)
{
    // The match is exact on the trimmed text, so " 1 hour " finds 60 while "1 Hour" goes on to
    // TextToMinutes.
    const QString trimmed = text.trimmed();
    for (const DurationChoice& choice : RecurrenceDurations())
        if (trimmed == QLatin1String(choice.text))
            return choice.minutes;
    const int minutes = TextToMinutes(trimmed);
    // TextToMinutes reads "0 minutes" and nonsense alike as 0.
    if (minutes > 0)
        return minutes;
    // A typed "0 minutes" (not the listed "0 minute") ends here as nullopt rather than 0.
    return std::nullopt;
}

QStringList RecurrenceInstanceTexts()
{
    return {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth"),
            QStringLiteral("last")};
}

QStringList RecurrenceMonthTexts(bool yearlySpelling)
{
    return {QStringLiteral("January"),
            QStringLiteral("February"),
            QStringLiteral("March"),
            QStringLiteral("April"),
            QStringLiteral("May"),
            QStringLiteral("June"),
            QStringLiteral("July"),
            yearlySpelling ? QStringLiteral("Auguest") : QStringLiteral("August"),
            QStringLiteral("September"),
            QStringLiteral("October"),
            QStringLiteral("November"),
            QStringLiteral("December")};
}

const QList<DayKindChoice>& RecurrenceDayKinds()
{
    // Single days carry one bit each, Sunday 1 up to Saturday 64, and the first three entries use
    // combined masks; DayKindIndexOfMask returns the first entry whose whole mask matches.
    static const QList<DayKindChoice> list = {
        {"Day", kEveryDayMask}, {"Weekday", kWeekdayMask}, {"Weekend day", kWeekendMask}, {"Sunday", 1},
        {"Monday", 2},          {"Tuesday", 4},            {"Wednesday ", 8},             {"Thursday ", 16},
        {"Friday ", 32},        {"Saturday", 64},
    };
    return list;
}

QStringList RecurrenceDayKindTexts()
{
    QStringList texts;
    for (const DayKindChoice& choice : RecurrenceDayKinds())
        texts.append(QString::fromLatin1(choice.text));
    return texts;
}

int DayKindIndexOfMask(int mask)
{
    const auto& kinds = RecurrenceDayKinds();
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds[i].mask == mask)
            return i;
    return -1;
}

QString RecurrenceTimeText(DateTime time)
{
    return time.time().toString(QStringLiteral("H:mm"));
}

// Only the time of day is used, and 48 half-hour steps span 24 hours, so from 8:00 the list runs
// 8:00, 8:30, ... 7:30, wrapping past midnight in the text.
QStringList RecurrenceTimeList(DateTime from)
{
    QStringList texts;
    const DateTime start = from.timePart();
    for (int i = 0; i < 48; ++i)
        texts.append(RecurrenceTimeText(start.addMinutes(30 * i)));
    return texts;
}

std::optional<DateTime> RecurrenceTimeOfText(const QString& text)
{
    // TimeOfText is reached only for text IsTimeText accepts, and the date part is dropped.
    if (!IsTimeText(text))
        return std::nullopt;
    return TimeOfText(text).timePart();
}

int WeekOfMonth(DateTime date)
{
    // Days 1-7 give 1, day 8 gives (8-1)/7+1 = 2, and days 29-31 give 5.
    return (date.day() - 1) / 7 + 1;
}

int WeekdayBit(DateTime date)
{
    return DayMask(date);
}

} // namespace velmora
