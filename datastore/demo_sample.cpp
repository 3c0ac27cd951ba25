/*
 * Reads the sample JSON into a DemoSample, checking each value's kind and range as it is read and
 * throwing at the first fault. Entry wraps a JSON value with its path, such as series[2].time, so
 * every message from damaged names the faulty entry. parseDemoSample reads the label colours and
 * reminder targets itself, then passes the root to readPlaces, readContacts, readHolidays and
 * readItems, each filling its part of the sample. loadDemoSample registers the built-in resource,
 * reads it and hands the bytes to parseDemoSample.
 */
#include "datastore/demo_sample.h"

#include "platform/exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <functional>

// The build hands the resource to each program that links the data store as
// an object file of its own; registering it here as well keeps the sample
// wherever the static library ends up linked.
static void initDemoResource()
{
    Q_INIT_RESOURCE(demo_data);
}

namespace velmora {

namespace {

// The leading colon addresses Qt's resource system rather than the disk.
const QString kResourcePath = QStringLiteral(":/velmora/datastore/demo_data.json");

// Every check in this file ends here on failure; it always throws, so code after a failed check
// never runs and needs no return value.
[[noreturn]] void damaged(const QString& what)
{
    throw Exception(QStringLiteral("The built-in sample data is damaged: %1. Build the program again from "
                                   "unchanged sources, or create the database without the sample.")
                        .arg(what));
}

// A value of the file and where it lies, for messages that name the entry.
class Entry {
public:
    // The root entry has an empty path; children extend it in operator[] and list.
    Entry(QJsonValue value, QString where) : m_value(std::move(value)), m_where(std::move(where)) {}

    // Throws rather than returning false when the value is not an object.
    bool has(const char* key) const { return object().contains(QLatin1String(key)); }

    // A missing key is a fault, so optional keys are tested with has first. The child's path joins
    // with a dot except at the root: key people under contacts gives contacts.people.
    Entry operator[](const char* key) const
    {
        const QJsonObject members = object();
        const QString name = QLatin1String(key);
        if (!members.contains(name))
            damaged(QStringLiteral("%1 has no \"%2\"").arg(m_where, name));
        return Entry(members.value(name), m_where.isEmpty() ? name : m_where + QLatin1Char('.') + name);
    }

    QList<Entry> list() const
    {
        if (!m_value.isArray())
            damaged(QStringLiteral("%1 is not a list").arg(m_where));
        QList<Entry> entries;
        const QJsonArray array = m_value.toArray();
        // Each element is named by its index, so the third series is series[2].
        for (qsizetype i = 0; i < array.size(); ++i)
            entries.append(Entry(array.at(i), QStringLiteral("%1[%2]").arg(m_where).arg(i)));
        return entries;
    }

    // A list with at least one entry: the sample picks from it.
    QList<Entry> choices() const
    {
        const QList<Entry> entries = list();
        // texts, integers, colors and each all go through here, so none of their lists can be
        // empty.
        if (entries.isEmpty())
            damaged(QStringLiteral("%1 is empty").arg(m_where));
        return entries;
    }

    QString text() const
    {
        if (!m_value.isString())
            damaged(QStringLiteral("%1 is not a text").arg(m_where));
        return m_value.toString();
    }

    double number() const
    {
        // QJsonValue keeps every JSON number as a double, so whole numbers pass this test too.
        if (!m_value.isDouble())
            damaged(QStringLiteral("%1 is not a number").arg(m_where));
        return m_value.toDouble();
    }

    int integer(int lowest, int highest) const
    {
        const double value = number();
        // A whole number is one equal to its floor, and both bounds are inclusive: 3.0 passes for
        // 1 to 5, while 3.5 and 6 are refused.
        if (value != std::floor(value) || value < lowest || value > highest)
            damaged(QStringLiteral("%1 is not a whole number from %2 to %3").arg(m_where).arg(lowest).arg(highest));
        return int(value);
    }

    bool flag() const
    {
        if (!m_value.isBool())
            damaged(QStringLiteral("%1 is not true or false").arg(m_where));
        return m_value.toBool();
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Entry& entry : choices())
            result.append(entry.text());
        return result;
    }

    QList<int> integers(int lowest, int highest) const
    {
        QList<int> result;
        for (const Entry& entry : choices())
            result.append(entry.integer(lowest, highest));
        return result;
    }

    // [red, green, blue]
    int color() const
    {
        // Exactly three parts, each 0 to 255; [255, 128, 0] packs through demoColor to 255 + 128 ×
        // 256 = 33023.
        const QList<Entry> parts = list();
        if (parts.size() != 3)
            damaged(QStringLiteral("%1 is not a colour [red, green, blue]").arg(m_where));
        return demoColor(parts[0].integer(0, 255), parts[1].integer(0, 255), parts[2].integer(0, 255));
    }

    QList<int> colors() const
    {
        QList<int> result;
        for (const Entry& entry : choices())
            result.append(entry.color());
        return result;
    }

    // English day names, Monday 1 .. Sunday 7.
    int weekday() const
    {
        static const QStringList names{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        // Exact, case-sensitive match; the list index plus one gives Monday 1 through Sunday 7,
        // the numbering QDate::dayOfWeek uses.
        const qsizetype index = names.indexOf(text());
        if (index < 0)
            damaged(QStringLiteral("%1 is not a day of the week (Monday to Sunday)").arg(m_where));
        return int(index) + 1;
    }

    // "hh:mm"
    QTime time() const
    {
        // Any text that does not parse by this format to a valid time, such as 25:00, is refused.
        const QTime value = QTime::fromString(text(), QStringLiteral("hh:mm"));
        if (!value.isValid())
            damaged(QStringLiteral("%1 is not a time of day written hh:mm").arg(m_where));
        return value;
    }

    // For faults only seen after reading, such as a wrong combination of keys; the message starts
    // with the entry's path.
    [[noreturn]] void refuse(const QString& why) const { damaged(m_where + QLatin1Char(' ') + why); }

private:
    QJsonObject object() const
    {
        if (!m_value.isObject())
            damaged(QStringLiteral("%1 is not an object").arg(m_where.isEmpty() ? QStringLiteral("the file") : m_where));
        return m_value.toObject();
    }

    QJsonValue m_value;
    QString m_where;
};

// An absent key yields otherwise; a present one must still be a whole number within the range.
int optionalInteger(const Entry& entry, const char* key, int lowest, int highest, int otherwise = 0)
{
    return entry.has(key) ? entry[key].integer(lowest, highest) : otherwise;
}

DemoDay dayOf(const Entry& entry)
{
    DemoDay day;
    // Absent and false both leave easterSunday unset.
    day.easterSunday = entry.has("easterSunday") && entry["easterSunday"].flag();
    day.days = optionalInteger(entry, "days", -36500, 36500);
    day.months = optionalInteger(entry, "months", -1200, 1200);
    day.years = optionalInteger(entry, "years", -100, 100);
    day.day = optionalInteger(entry, "day", 1, 28);
    day.dayOfTodayAtMost = optionalInteger(entry, "dayOfTodayAtMost", 1, 28);
    // Presence is kept apart from the value because 0 lies within yearOfToday's range and cannot
    // mark absence.
    day.setsYear = entry.has("yearOfToday");
    day.yearOfToday = optionalInteger(entry, "yearOfToday", -100, 100);
    // Without onOrAfter the DemoDay default stays.
    if (entry.has("onOrAfter"))
        day.onOrAfter = entry["onOrAfter"].weekday();
    return day;
}

int weekdayMask(const Entry& entry)
{
    int mask = 0;
    for (const Entry& name : entry.choices())
        mask |= 1 << (name.weekday() % 7); // Sunday 1, Monday 2 ... Saturday 64
    return mask;
}

int reminderWays(const Entry& entry)
{
    static const QList<std::pair<QString, int>> ways{{"window", kDemoWayWindow}, {"speech", kDemoWaySpeech},
                                                     {"agent", kDemoWayAgent},   {"mail", kDemoWayMail},
                                                     {"sound", kDemoWaySound},   {"program", kDemoWayProgram},
                                                     {"popup", kDemoWayPopup}};
    int method = 0;
    for (const Entry& way : entry.choices()) {
        const QString name = way.text();
        const auto known = std::find_if(ways.begin(), ways.end(), [&](const auto& pair) { return pair.first == name; });
        if (known == ways.end())
            way.refuse(QStringLiteral("is not a reminder way (window, speech, agent, mail, sound, program, popup)"));
        // Bits are OR-ed, so [window, mail] gives 1 | 8 = 9 and repeats change nothing; choices
        // requires at least one way, so the result is never 0.
        method |= known->second;
    }
    return method;
}

DemoRecurrence recurrenceOf(const Entry& entry)
{
    static const QList<std::pair<QString, DemoRecurrence>> kinds{
        {"daily", DemoRecurrence::Daily},       {"weekly", DemoRecurrence::Weekly},
        {"monthly", DemoRecurrence::Monthly},   {"monthNth", DemoRecurrence::MonthNth},
        {"yearly", DemoRecurrence::Yearly},     {"yearNth", DemoRecurrence::YearNth}};
    const QString name = entry.text();
    for (const auto& [kind, value] : kinds) {
        if (kind == name)
            return value;
    }
    // refuse always throws, so no return is needed after the loop; an unknown or differently cased
    // name ends here.
    entry.refuse(QStringLiteral("is not a recurrence (daily, weekly, monthly, monthNth, yearly, yearNth)"));
}

// Applies read to each element of a non-empty list, in order, so a fault in any element is
// reported with that element's path.
template <typename T>
QList<T> each(const Entry& entry, const std::function<T(const Entry&)>& read)
{
    QList<T> result;
    for (const Entry& item : entry.choices())
        result.append(read(item));
    return result;
}

QList<DemoItemPlan> itemPlans(const Entry& entry, const char* lengthKey)
{
    // lengthKey lets timed and all-day plans share the reader: minutes and days both land in
    // length.
    return each<DemoItemPlan>(entry, [lengthKey](const Entry& item) {
        return DemoItemPlan{item["subject"].text(), item["body"].text(), item[lengthKey].integer(1, 100000),
                            item["category"].text()};
    });
}

DemoHoliday holidayNamed(const Entry& item)
{
    DemoHoliday holiday;
    // Only the shared fields; callers fill the date fields their kind of holiday needs.
    holiday.name = item["name"].text();
    holiday.region = item["region"].text();
    return holiday;
}

DemoSeriesPlan seriesPlan(const Entry& item)
{
    DemoSeriesPlan plan;
    plan.subject = item["subject"].text();
    plan.body = item["body"].text();
    plan.isTask = item["task"].flag();
    plan.category = item["category"].text();
    plan.recurrence = recurrenceOf(item["recurrence"]);
    // Interval 0 is allowed; with daily it means every weekday of the mask, as the check below
    // requires.
    plan.interval = item["interval"].integer(0, 99);
    if (item.has("weekdays"))
        plan.dayOfWeekMask = weekdayMask(item["weekdays"]);
    plan.dayOfMonth = optionalInteger(item, "dayOfMonth", 1, 31);
    plan.instance = optionalInteger(item, "instance", 1, 5);
    plan.startTime = item["time"].time();
    plan.duration = item["minutes"].integer(1, 100000);
    plan.allDay = item.has("allDay") && item["allDay"].flag();
    plan.patternStart = dayOf(item["patternStart"]);
    plan.endsAfterOccurrences = item.has("occurrences");
    // Without the key the struct's default count stays in place.
    plan.occurrences = optionalInteger(item, "occurrences", 1, 999, plan.occurrences);
    plan.endsOnDate = item.has("patternEnd");
    if (plan.endsOnDate)
        plan.patternEnd = dayOf(item["patternEnd"]);
    if (plan.endsAfterOccurrences && plan.endsOnDate)
        item.refuse(QStringLiteral("gives both occurrences and a patternEnd; a series ends one way"));
    plan.regenerate = item.has("regenerate") && item["regenerate"].flag();
    // Rules that pick days by weekday need a mask: daily with interval 0, weekly, and the
    // nth-weekday monthly and yearly rules.
    const bool usesWeekdays = (plan.recurrence == DemoRecurrence::Daily && plan.interval == 0) ||
                              plan.recurrence == DemoRecurrence::Weekly || plan.recurrence == DemoRecurrence::MonthNth ||
                              plan.recurrence == DemoRecurrence::YearNth;
    if (usesWeekdays && plan.dayOfWeekMask == 0)
        item.refuse(QStringLiteral("needs \"weekdays\" for its recurrence"));
    if ((plan.recurrence == DemoRecurrence::MonthNth || plan.recurrence == DemoRecurrence::YearNth) && plan.instance == 0)
        item.refuse(QStringLiteral("needs an \"instance\" (1 to 4, 5 the last) for its recurrence"));
    // Without a reminder, reminderMethod stays 0 and reminderMinutes keeps its default.
    if (item.has("reminder")) {
        const Entry reminder = item["reminder"];
        plan.reminderMethod = reminderWays(reminder["ways"]);
        plan.reminderMinutes = reminder["minutesBefore"].integer(0, 100000);
    }
    if (item.has("exceptions")) {
        plan.exceptions = each<DemoException>(item["exceptions"], [](const Entry& exception) {
            DemoException result;
            result.firstFrom = dayOf(exception["firstFrom"]);
            result.deleted = exception.has("deleted") && exception["deleted"].flag();
            result.movedMinutes = optionalInteger(exception, "movedMinutes", -100000, 100000);
            // An exception must delete the occurrence or shift it by a non-zero number of minutes;
            // deleted with a shift is accepted.
            if (!result.deleted && result.movedMinutes == 0)
                exception.refuse(QStringLiteral("is neither deleted nor moved"));
            return result;
        });
    }
    return plan;
}

void readPlaces(const Entry& root, DemoSample& sample)
{
    // Regions are read first because places below resolve their region name against this list.
    sample.regions = each<DemoRegion>(root["regions"], [](const Entry& item) {
        return DemoRegion{item["name"].text(), item["description"].text(), item["color"].color(),
                          item["laborTax"].number(), item["expenseTax"].number()};
    });
    sample.places = each<DemoPlace>(root["places"], [&sample](const Entry& item) {
        const QString region = item["region"].text();
        const auto found = std::find_if(sample.regions.begin(), sample.regions.end(),
                                        [&](const DemoRegion& known) { return known.name == region; });
        // find_if takes the first region of that name, so duplicates resolve to the earliest; the
        // stored value is its index, so the third region gives 2.
        if (found == sample.regions.end())
            item["region"].refuse(QStringLiteral("names no region of \"regions\""));
        return DemoPlace{item["name"].text(), item["description"].text(), int(found - sample.regions.begin())};
    });
    sample.users = each<DemoUser>(root["users"], [](const Entry& item) {
        return DemoUser{item["name"].text(),      item["number"].text(),          item["jobTitle"].text(),
                        item["mail"].text(),      item["color"].color(),          item["icon"].integer(0, 999),
                        item["female"].flag(),    item["workType"].text(),        item["workDays"].number(),
                        item["workHours"].number()};
    });
}

void readContacts(const Entry& entry, DemoContacts& contacts)
{
    contacts.people = each<DemoPerson>(entry["people"], [](const Entry& item) {
        const QStringList names = item.texts();
        // Each person is a two-text list; texts has already refused an empty list or a non-text
        // element.
        if (names.size() != 2)
            item.refuse(QStringLiteral("is not [first name, last name]"));
        return DemoPerson{names[0], names[1]};
    });
    contacts.companies = entry["companies"].texts();
    contacts.jobTitles = entry["jobTitles"].texts();
    contacts.cities = entry["cities"].texts();
    contacts.streets = entry["streets"].texts();
    contacts.categories = entry["categories"].texts();
    contacts.country = entry["country"].text();
    contacts.telephone = entry["telephone"].text();
    contacts.mailDomain = entry["mailDomain"].text();
    contacts.webPage = entry["webPage"].text();
    contacts.body = entry["body"].text();
}

void readHolidays(const Entry& entry, DemoHolidays& holidays)
{
    // Each list must hold at least one holiday, as each refuses empty lists.
    holidays.everyYearOn = each<DemoHoliday>(entry["everyYearOn"], [](const Entry& item) {
        DemoHoliday holiday = holidayNamed(item);
        holiday.month = item["month"].integer(1, 12);
        holiday.day = item["day"].integer(1, 31);
        return holiday;
    });
    holidays.weekdayOfMonth = each<DemoHoliday>(entry["weekdayOfMonth"], [](const Entry& item) {
        DemoHoliday holiday = holidayNamed(item);
        holiday.month = item["month"].integer(1, 12);
        holiday.instance = item["instance"].integer(1, 5);
        holiday.weekday = item["weekday"].weekday();
        return holiday;
    });
    holidays.onceOn = each<DemoHoliday>(entry["onceOn"], [](const Entry& item) {
        DemoHoliday holiday = holidayNamed(item);
        holiday.date = dayOf(item["date"]);
        holiday.available = item["available"].flag();
        return holiday;
    });
}

void readItems(const Entry& root, DemoSample& sample)
{
    const Entry appointments = root["appointments"];
    // Timed lists measure length in minutes and the all-day list in days.
    sample.appointments.weekdays = itemPlans(appointments["weekdays"], "minutes");
    sample.appointments.weekends = itemPlans(appointments["weekends"], "minutes");
    sample.appointments.allDay = itemPlans(appointments["allDay"], "days");
    // Reminder lead times are minutes, each 0 to 100000, from a non-empty list.
    sample.appointments.reminderMinutes = appointments["reminderMinutes"].integers(0, 100000);
    sample.appointments.agenda = appointments["agenda"].text();

    const Entry tasks = root["tasks"];
    sample.tasks.subjects = tasks["subjects"].texts();
    sample.tasks.categories = tasks["categories"].texts();
    sample.tasks.companies = tasks["companies"].texts();
    sample.tasks.billingInformation = tasks["billingInformation"].text();
    sample.tasks.mileage = tasks["mileage"].text();
    sample.tasks.body = tasks["body"].text();
    sample.tasks.reminderMinutes = tasks["reminderMinutes"].integers(0, 100000);

    const Entry toDo = root["toDoItems"];
    sample.toDoItems.steps = toDo["steps"].texts();
    sample.toDoItems.description = toDo["description"].text();

    // seriesPlan converts to the std::function each expects; every consistency rule of a series is
    // checked there.
    sample.series = each<DemoSeriesPlan>(root["series"], seriesPlan);
    sample.movedOccurrence = root["movedOccurrence"].text();

    const Entry notes = root["notes"];
    sample.noteColors = notes["colors"].colors();
    sample.notes = each<DemoNote>(notes["list"], [](const Entry& item) {
        return DemoNote{item["subject"].text(), item["body"].text(), item["category"].text()};
    });
}

} // namespace

DemoSample parseDemoSample(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Syntax errors are reported with Qt's message and the byte offset into the text.
    if (error.error != QJsonParseError::NoError)
        damaged(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    // Valid JSON whose top level is an array or scalar is refused here rather than by Entry.
    if (!document.isObject())
        damaged(QStringLiteral("the file is not a JSON object"));
    // An empty path keeps top-level names bare, such as labelColors rather than .labelColors.
    const Entry root(document.object(), QString());

    DemoSample sample;
    sample.labelColors = root["labelColors"].colors();
    const Entry reminders = root["reminders"];
    sample.reminders = {reminders["mailTo"].text(), reminders["sound"].text(), reminders["program"].text(),
                        reminders["popupActions"].text()};
    readPlaces(root, sample);
    readContacts(root["contacts"], sample.contacts);
    readHolidays(root["holidays"], sample.holidays);
    readItems(root, sample);
    return sample;
}

DemoSample loadDemoSample()
{
    initDemoResource();
    QFile file(kResourcePath);
    // A resource that fails to open is reported as damaged data, not as an I/O error.
    if (!file.open(QIODevice::ReadOnly))
        damaged(QStringLiteral("%1 is missing from the program").arg(kResourcePath));
    return parseDemoSample(file.readAll());
}

} // namespace velmora
