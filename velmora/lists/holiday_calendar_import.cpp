/*
 * Holidays are read from an iCalendar file parsed with libical. ImportHolidayCalendar parses the
 * file to a root component and collects its events. holidayOf and yearlyRule turn each event into
 * a HolidayRule or a reason to skip it. An SQL check then looks for the same holiday in the
 * region, and the remaining holidays are inserted through the holidays query. The region is made
 * first if needed, and everything runs in one transaction that is rolled back on cancel or error.
 * Both queries are reopened afterwards, and HolidayImportSummary turns the result into a single
 * line.
 */
#include "velmora/lists/holiday_calendar_import.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/record_lookup.h"
#include "foundation/clock.h"
#include "platform/exception.h"
#include "velmora/lists/holiday_date.h"
#include "velmora/shell/dm_velmora.h"

#include <QFile>

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

namespace {

struct ComponentFree {
    // With this deleter, unique_ptr frees the whole parsed tree. The events taken from it belong
    // to the root, so they are used only while root lives.
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

struct CalendarHoliday {
    QString name;
    HolidayRule rule;
};

// The values of a BY list, up to its end marker.
template <std::size_t Size>
QList<short> byValues(const short (&values)[Size])
{
    QList<short> list;
    for (short value : values) {
        // libical fills the unused slots of a BY array with ICAL_RECURRENCE_ARRAY_MAX, so
        // BYMONTH=12 yields the list {12}.
        if (value == ICAL_RECURRENCE_ARRAY_MAX)
            break;
        list.append(value);
    }
    return list;
}

QDate dateOf(const icaltimetype& time)
{
    return QDate(time.year, time.month, time.day);
}

// The rule a yearly RRULE stands for, or why it stands for none.
std::variant<HolidayRule, QString> yearlyRule(const icalrecurrencetype& recurrence, const QDate& start)
{
    // Only an open-ended rule that repeats every year is accepted. An interval of 0 or 1 passes, 2
    // or more does not, and so does any COUNT or UNTIL.
    if (recurrence.freq != ICAL_YEARLY_RECURRENCE)
        return QStringLiteral("repeats other than every year");
    if (recurrence.interval > 1)
        return QStringLiteral("repeats every %1 years").arg(recurrence.interval);
    if (recurrence.count > 0 || !icaltime_is_null_time(recurrence.until))
        return QStringLiteral("repeats a limited number of times");
    if (!byValues(recurrence.by_year_day).isEmpty() || !byValues(recurrence.by_week_no).isEmpty()
        || !byValues(recurrence.by_set_pos).isEmpty())
        return QStringLiteral("repeats by a rule a holiday cannot hold");

    const QList<short> months = byValues(recurrence.by_month);
    const QList<short> monthDays = byValues(recurrence.by_month_day);
    const QList<short> days = byValues(recurrence.by_day);
    // Each BY list may hold at most one value, and a day of the month cannot be combined with a
    // weekday. Either case would make the rule fall on several days.
    if (months.size() > 1 || monthDays.size() > 1 || days.size() > 1 || (!monthDays.isEmpty() && !days.isEmpty()))
        return QStringLiteral("falls on more than one day a year");

    HolidayRule rule;
    // Without BYMONTH, the month comes from the start date. icalrecurrencetype_month_month takes
    // the plain month number out of libical's encoding.
    rule.monthOfYear = months.isEmpty() ? start.month() : icalrecurrencetype_month_month(months.first());
    if (days.isEmpty()) {
        rule.type = 1;
        rule.dayOfMonth = monthDays.isEmpty() ? start.day() : monthDays.first();
        // Type 1 is a fixed day. A missing BYMONTHDAY takes the start's day. A negative BYMONTHDAY
        // such as -1 counts from the month's end and is refused.
        if (rule.dayOfMonth < 1)
            return QStringLiteral("counts the day from the end of the month");
        return rule;
    }
    const int position = icalrecurrencetype_day_position(days.first());
    const int weekday = int(icalrecurrencetype_day_day_of_week(days.first())); // 1 Sunday ... 7 Saturday
    // A position of -1 (last) is stored as instance 5, while 1 to 4 are kept as they are. A
    // position of 0 (every such weekday), 5 or any other value is refused.
    if (position == -1)
        rule.instance = 5;
    else if (position >= 1 && position <= 4)
        rule.instance = position;
    else
        return QStringLiteral("falls on every such weekday or an unsupported one");
    rule.type = 2;
    // For example, BYMONTH=1;BYDAY=3MO gives monthOfYear 1, instance 3 and weekday 2 (Monday), so
    // weekMask is 1 << 1 = 2.
    rule.weekMask = 1 << (weekday - 1);
    return rule;
}

// The holiday an event stands for, or why it stands for none.
std::variant<CalendarHoliday, QString> holidayOf(icalcomponent* event)
{
    const char* summary = icalcomponent_get_summary(event);
    const QString name = QString::fromUtf8(summary ? summary : "").trimmed();
    // The summary is trimmed, so a summary made only of spaces counts as missing. The start must
    // be a date-only value.
    if (name.isEmpty())
        return QStringLiteral("has no summary");
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start))
        return QStringLiteral("has no start date");
    if (!start.is_date)
        return QStringLiteral("is not an all-day event");
    const QDate date = dateOf(start);

    icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rrule) {
        // An event with no RRULE becomes a type 3 rule for that one date, with its month and day
        // copied as well.
        HolidayRule rule;
        rule.type = 3;
        rule.holidayDate = date;
        rule.monthOfYear = date.month();
        rule.dayOfMonth = date.day();
        return CalendarHoliday{name, rule};
    }
    if (icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        return QStringLiteral("has more than one repeat rule");
    const std::variant<HolidayRule, QString> rule = yearlyRule(icalproperty_get_rrule(rrule), date);
    if (const QString* reason = std::get_if<QString>(&rule))
        return *reason;
    return CalendarHoliday{name, std::get<HolidayRule>(rule)};
}

bool alreadyStored(DbConnection& db, const CalendarHoliday& holiday, const QString& region)
{
    const HolidayRule& rule = holiday.rule;
    // Name must match exactly, while a null PlaceName counts as empty, just as an empty region is
    // stored as null below.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Holidays WHERE Name = ?1 AND IFNULL(PlaceName, '') = ?2 "
                                 "AND HolidayType = ?3 AND ");
    QVariantList values{holiday.name, region, rule.type};
    // Only the fields that the rule's type uses are compared. The default branch covers type 3,
    // which matches HolidayDate within the half-open range of that one day.
    switch (rule.type) {
    case 1:
        sql += QStringLiteral("MonthOfYear = ?4 AND DayOfMonth = ?5");
        values << rule.monthOfYear << rule.dayOfMonth;
        break;
    case 2:
        sql += QStringLiteral("MonthOfYear = ?4 AND Instance = ?5 AND WeekMask = ?6");
        values << rule.monthOfYear << rule.instance << rule.weekMask;
        break;
    default: {
        const DateTime day = DateTime::fromDate(rule.holidayDate);
        sql += QStringLiteral("HolidayDate >= ?4 AND HolidayDate < ?5");
        values << day.toDays() << day.addDays(1).toDays();
        break;
    }
    }
    return db.scalar(sql, values).toLongLong() > 0;
}

void insertHoliday(DataSet* holidays, const CalendarHoliday& holiday, const QString& region)
{
    const HolidayRule& rule = holiday.rule;
    holidays->insert();
    auto set = [holidays](const char* field, const QVariant& value) {
        holidays->fieldByName(QLatin1String(field)).setValue(value);
    };
    set("Name", holiday.name);
    set("PlaceName", region.isEmpty() ? QVariant() : QVariant(region));
    set("HolidayType", rule.type);
    set("MonthOfYear", rule.monthOfYear);
    set("DayOfMonth", rule.dayOfMonth);
    set("Instance", rule.instance);
    set("WeekMask", rule.weekMask);
    // As the editor stores it: the day in the year of the import.
    const QDate date = rule.type == 3 ? rule.holidayDate : HolidayDateInYear(rule, today().date().year());
    set("HolidayDate", date.isValid() ? QVariant::fromValue(DateTime::fromDate(date)) : QVariant());
    holidays->post();
    // The readable rule is read off a stored row (an empty table has no row
    // to read it from while the first one is being inserted).
    holidays->edit();
    set("Rule", TDMVelmora::HolidayRuleText(holidays));
    // The row is posted twice, once with its fields and once with Rule, which is read off the
    // posted row.
    holidays->post();
}

void ensureRegion(TDMVelmora& dm, const QString& region)
{
    if (region.isEmpty())
        return;
    DbConnection& db = *dm.ADOConnectionVelmora();
    // Region names are compared without regard to case, so an existing "north" stops "North" from
    // being added.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Regions WHERE Name = ?1 COLLATE NOCASE"), {region}).toLongLong() > 0)
        return;
    DataSet* regions = dm.qryRegions();
    regions->checkBrowseMode();
    regions->insert();
    regions->fieldByName(QStringLiteral("Name")).setValue(region);
    regions->post();
}

ComponentPtr parseCalendar(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    const QByteArray text = file.readAll();
    // The file's bytes go to libical as one null-terminated string. A null result means the text
    // did not parse.
    ComponentPtr root(icalparser_parse_string(text.constData()));
    if (!root)
        throw Exception(QStringLiteral("%1 is no iCalendar file").arg(path));
    // A file of one event parses to the event itself.
    if (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT
        && icalcomponent_isa(root.get()) != ICAL_VEVENT_COMPONENT)
        throw Exception(QStringLiteral("%1 holds no calendar").arg(path));
    return root;
}

QList<icalcomponent*> eventsOf(icalcomponent* root)
{
    QList<icalcomponent*> events;
    // The root is either a single VEVENT or a VCALENDAR. Only the calendar's direct VEVENT
    // children are collected, so other components such as time zones are ignored.
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        events.append(root);
        return events;
    }
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        events.append(event);
    return events;
}

} // namespace

HolidayImportResult ImportHolidayCalendar(TDMVelmora& dm, const QString& path, const QString& givenRegion,
                                          const ImportProgress& progress)
{
    HolidayImportResult result;
    DataSet* holidays = dm.qryHolidays();
    DbConnection* db = dm.ADOConnectionVelmora();
    // With no connection or an inactive holidays query, the function returns before it reads the
    // file or opens a transaction.
    if (!db || !IsDataSetActive(holidays)) {
        result.error = QStringLiteral("The database is not open.");
        return result;
    }
    const QString region = givenRegion.trimmed();
    try {
        // Parsing comes before beginTransaction, so a file that cannot be read or parsed never
        // opens a transaction.
        const ComponentPtr root = parseCalendar(path);
        const QList<icalcomponent*> events = eventsOf(root.get());
        holidays->checkBrowseMode();
        holidays->disableControls();
        dm.qryRegions()->disableControls();
        db->beginTransaction();
        try {
            ensureRegion(dm, region);
            for (int index = 0; index < events.size(); ++index) {
                const std::variant<CalendarHoliday, QString> holiday = holidayOf(events[index]);
                // Each event ends in exactly one of three outcomes: skipped with a reason, counted
                // as already there, or inserted.
                if (const QString* reason = std::get_if<QString>(&holiday)) {
                    const char* summary = icalcomponent_get_summary(events[index]);
                    result.skipped.append({QString::fromUtf8(summary ? summary : "").trimmed(), *reason});
                } else if (alreadyStored(*db, std::get<CalendarHoliday>(holiday), region)) {
                    ++result.alreadyThere;
                } else {
                    insertHoliday(holidays, std::get<CalendarHoliday>(holiday), region);
                    ++result.added;
                }
                // progress is called after each event with done and total, for example 3 and 10. A
                // false return sets cancelled and stops the loop, and the transaction is then
                // rolled back.
                if (progress && !progress(index + 1, int(events.size()))) {
                    result.cancelled = true;
                    break;
                }
            }
            if (result.cancelled)
                db->rollback();
            else
                db->commit();
        } catch (...) {
            // On any failure, a half-made insert is cancelled and the transaction rolled back. The
            // error is then rethrown so the outer catch records its message.
            if (holidays->isEditing())
                holidays->cancel();
            db->rollback();
            throw;
        }
    } catch (const std::exception& error) {
        result.error = Exception::messageOf(error);
    }
    if (!result.ok())
        result.added = 0;
    holidays->enableControls();
    dm.qryRegions()->enableControls();
    // The rows the queries hold must be what the table holds, whether the
    // import was stored or rolled back.
    dm.OpenQuery(holidays);
    // The queries are reopened on every path, including a rollback, so that the rows they hold
    // match the tables.
    dm.OpenQuery(dm.qryRegions());
    return result;
}

QString HolidayImportSummary(const HolidayImportResult& result)
{
    // An error takes precedence over cancellation. Otherwise, for example, added 3 with one skip
    // reads "3 holiday(s) added, 1 skipped: Name (reason).".
    if (!result.error.isEmpty())
        return QStringLiteral("No holidays were imported: %1").arg(result.error);
    if (result.cancelled)
        return QStringLiteral("The import was stopped; no holidays were imported.");
    QString text = QStringLiteral("%1 holiday(s) added").arg(result.added);
    if (result.alreadyThere > 0)
        text += QStringLiteral(", %1 already there").arg(result.alreadyThere);
    text += QStringLiteral(", %1 skipped").arg(result.skipped.size());
    if (!result.skipped.isEmpty()) {
        QStringList reasons;
        for (const SkippedCalendarEvent& event : result.skipped)
            reasons << event.summary + QStringLiteral(" (") + event.reason + QLatin1Char(')');
        text += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    }
    return text + QLatin1Char('.');
}

} // namespace velmora
