/*
 * Turns DateTime values into display texts and parses typed times, mostly through the locale that
 * LocaleSnapshot holds. Parsing tries the locale's own time formats first and then a fixed list of
 * 24-hour and AM/PM patterns. The half-hour list, the next half hour and the minute counts are
 * built on these pieces.
 */
#include "foundation/date_texts.h"

#include "foundation/locale_snapshot.h"

#include <QRegularExpression>
#include <QTime>

#include <optional>

namespace velmora {

namespace {

// A locale's time format with seconds, without the time zone part: the
// values here are wall-clock times and carry no zone.
QString timeFormatWithSeconds(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Letters inside single quotes are literal, so the flag keeps a quoted "t"; simplified() then
    // removes the blank left behind, so "HH:mm:ss t" becomes "HH:mm:ss".
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out.append(c);
    }
    return out.simplified();
}

// A short time is hours and minutes; some locales (the C locale among
// them) put seconds into their short format too, which no one reads in a
// time list or an event box.
QString shortTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes a colon or dot followed by "s" or "ss", so "HH:mm:ss" becomes "HH:mm"; the pattern
    // is built once.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return format.remove(seconds);
}

std::optional<QTime> parseTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    // The current() locale comes before locale(), and for each the short format before the one
    // with seconds; the first valid time wins.
    for (const QLocale& locale : {LocaleSnapshot::current(), LocaleSnapshot::locale()}) {
        for (const QString& format : {shortTimeFormat(locale), timeFormatWithSeconds(locale)}) {
            const QTime time = locale.toTime(trimmed, format);
            if (time.isValid())
                return time;
        }
    }
    // Fallbacks that need no locale, 24-hour forms first: "14:05", "2:05 PM" and "2PM" all parse.
    static const char* const formats[] = {"H:m", "H:m:s", "h:m AP", "h:m:s AP", "h:mAP", "h:m:sAP", "h AP", "hAP"};
    for (const char* format : formats) {
        const QTime time = QTime::fromString(trimmed, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

QString ShortTimeText(DateTime dateTime)
{
    const QLocale locale = LocaleSnapshot::locale();
    return locale.toString(dateTime.time(), shortTimeFormat(locale));
}

QString ShortDateTimeText(const QDateTime& moment)
{
    // The date uses the default QLocale, not the snapshot.
    return QLocale().toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + ShortTimeText(DateTime::fromQDateTime(moment));
}

QString TimeTextHMS(DateTime dateTime, bool plain)
{
    const QTime time = dateTime.time();
    // The plain form pads nothing: 9:05:03 gives "9:5:3" here and "09:05:03" below.
    if (plain)
        return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString DayNameText(DateTime date, bool longName)
{
    return LocaleSnapshot::current().dayName(date.date().dayOfWeek(),
                                             longName ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString ShortDayName(DateTime date)
{
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // An index of dayOfWeek() - 1 makes 1 give "Sun" and 7 give "Sat", in fixed English names.
    return QLatin1String(names[date.dayOfWeek() - 1]);
}

int DayNumberOfName(const QString& name)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // English names in any case; Monday is 1 and Sunday 7, and any other text falls back to 1.
    for (int i = 0; i < 7; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 1;
}

QString DateDisplayText(DateTime dateTime)
{
    if (!dateTime.hasDatePart())
        return {};
    return LocaleSnapshot::current().toString(dateTime.date(), QLocale::ShortFormat) + QStringLiteral(" (")
        + DayNameText(dateTime, true) + QLatin1Char(')');
}

QString DateTimeDisplayText(DateTime dateTime)
{
    const QString date = DateDisplayText(dateTime);
    if (date.isEmpty() || !dateTime.hasTimePart())
        return date;
    return date + QLatin1Char(' ') + ShortTimeText(dateTime);
}

QString DateTimeText(DateTime dateTime)
{
    const QLocale locale = LocaleSnapshot::current();
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(dateTime.time(), timeFormatWithSeconds(locale));
}

QString DateTextMDY(DateTime date)
{
    return date.date().toString(QStringLiteral("MM/dd/yyyy"));
}

QStringList HalfHourList(DateTime time)
{
    QStringList lines;
    lines.reserve(48);
    // Only the time of day counts; from 08:15 the 48 entries run 08:15, 08:45 … 07:45, wrapping
    // past midnight.
    const DateTime start = time.timePart();
    for (int i = 0; i < 48; ++i)
        lines.append(ShortTimeText(start.addMinutes(30 * i)));
    return lines;
}

DateTime NextHalfHour(DateTime time)
{
    const int hour = time.hour();
    // Minutes 0 to 30 go to half past the same hour and 31 to 59 to the next full hour: 10:00
    // gives 10:30, 10:31 gives 11:00, 23:45 gives 0:00.
    if (time.minute() > 30)
        return DateTime::fromParts(1899, 12, 30, (hour + 1) % 24, 0);
    return DateTime::fromParts(1899, 12, 30, hour, 30);
}

DateTime TimeOfText(const QString& text)
{
    const auto time = parseTime(text);
    return time ? DateTime::fromTime(*time) : DateTime();
}

bool IsTimeText(const QString& text)
{
    return parseTime(text).has_value();
}

std::int64_t MinutesBetween(DateTime a, DateTime b)
{
    // Whole minutes only: a at 11:00:00 and b at 10:59:59 on the same day give 1.
    return (a.dayNumber() - b.dayNumber()) * 1440 + (a.hour() - b.hour()) * 60 + (a.minute() - b.minute());
}

int MinutesBetweenTimeTexts(const QString& first, const QString& second)
{
    const auto start = parseTime(first);
    const auto end = parseTime(second);
    // A text that does not parse makes the length 0.
    if (!start || !end)
        return 0;
    const DateTime from = DateTime::fromTime(*start);
    DateTime to = DateTime::fromTime(*end);
    // An appointment from 22:00 to 1:00 runs over midnight: its length is
    // what moving the end along with the start must keep, so count it whole.
    if (from > to)
        to = to.addDays(1);
    // From 22:00 to 1:00 the end moves a day on and the result is 180.
    return int(MinutesBetween(to, from));
}

} // namespace velmora
