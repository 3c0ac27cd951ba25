#include "datastore/demo_data.h"

#include "datastore/demo_row.h"
#include "datastore/demo_sample.h"
#include "datastore/demo_series_days.h"
#include "platform/sqlite_statement.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

using platform::SqliteStatement;

// The sample must not change from one run to the next: tests count it and
// people compare screenshots. So the random picks below must keep their
// number and order; the texts they pick from are in demo_data.json.
constexpr quint32 kDemoSeed = 20040917;

// No label: white.
constexpr int kWhite = demoColor(255, 255, 255);

qint64 scalarInteger(sqlite3* db, const char* sql)
{
    SqliteStatement statement(db, sql);
    return statement.step() && !statement.isNull(0) ? statement.int64(0) : 0;
}

DateTime at(const QDate& date, const QTime& time)
{
    return DateTime::fromDate(date).addMsecs(time.msecsSinceStartOfDay());
}

bool isWeekday(const QDate& date)
{
    return date.dayOfWeek() <= 5; // Qt counts Monday 1 .. Sunday 7
}

QString sortedCategories(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

struct Place {
    qint64 id = 0;
    QString name;
};

class DemoWriter {
public:
    DemoWriter(sqlite3* db, DateTime today)
        : m_sample(loadDemoSample()), m_db(db), m_today(today.datePart()), m_date(m_today.date()), m_rng(kDemoSeed)
    {
    }

    DemoDataSummary write()
    {
        m_nonePlace = scalarInteger(m_db, "SELECT MIN(\"PlaceID\") FROM \"Places\" WHERE \"Name\" = '[None]'");
        m_reservedUser = scalarInteger(m_db, "SELECT MIN(\"UserID\") FROM \"Users\"");
        addRegionsAndPlaces();
        addResources();
        addContacts();
        addHolidays();
        addAppointments();
        addTasks();
        addSeries();
        addNotes();
        return m_summary;
    }

private:
    int pick(int count) { return int(m_rng.bounded(count)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    const T& oneOf(const QList<T>& list)
    {
        return list[pick(int(list.size()))];
    }

    DateTime stampFor(const DateTime& start)
    {
        const DateTime created = std::min(start, m_today).addDays(-(1 + pick(20))).datePart();
        return created.addMinutes(8 * 60 + pick(9 * 60));
    }

    qint64 someUser() { return m_users.isEmpty() || chance(40) ? m_reservedUser : oneOf(m_users); }

    void addRegionsAndPlaces()
    {
        QList<qint64> regionIds;
        for (const DemoRegion& region : m_sample.regions) {
            regionIds.append(DemoRow("Regions")
                                 .set("Name", region.name)
                                 .set("Description", region.description)
                                 .set("Color", region.color)
                                 .set("LaborTax", region.laborTax)
                                 .set("ExpenseTax", region.expenseTax)
                                 .insert(m_db));
            ++m_summary.regions;
        }
        for (const DemoPlace& place : m_sample.places) {
            const qint64 id = DemoRow("Places")
                                  .set("Name", place.name)
                                  .set("Description", place.description)
                                  .set("Color", oneOf(m_sample.labelColors))
                                  .set("RegionID", regionIds[place.region])
                                  .insert(m_db);
            m_places.append({id, place.name});
            ++m_summary.places;
        }
    }

    void addResources()
    {
        for (const DemoUser& user : m_sample.users) {
            const DateTime started = m_today.addDays(-(400 + pick(1500)));
            const DateTime created = started.addMinutes(9 * 60);
            m_users.append(DemoRow("Users")
                               .set("FullName", user.name)
                               .set("UserNumber", user.number)
                               .set("JobTitle", user.jobTitle)
                               .set("EMail", user.mail)
                               .set("Color", user.color)
                               .set("Icon", user.icon)
                               .set("IsDisplayed", true)
                               .set("Gender", user.female)
                               .set("Birthday", DateTime::fromDate(QDate(1970 + pick(30), 1 + pick(12), 1 + pick(28))))
                               .set("WorkType", user.workType)
                               .set("WorkDays", user.workDays)
                               .set("WorkHours", user.workHours)
                               .set("Software", "N")
                               .set("StartTime", started)
                               .set("EndTime", started.addYears(100))
                               .set("TimeCreated", created)
                               .set("TimeModified", created)
                               .insert(m_db));
            ++m_summary.resources;
        }
    }

    void addContacts()
    {
        const DemoContacts& sample = m_sample.contacts;
        for (const DemoPerson& person : sample.people) {
            const QString full = person.first + QLatin1Char(' ') + person.last;
            const QString fileAs = person.last + QStringLiteral(", ") + person.first;
            const QString company = oneOf(sample.companies);
            const QString city = oneOf(sample.cities);
            const QString street = QString::number(1 + pick(180)) + QLatin1Char(' ') + oneOf(sample.streets);
            const QString postalCode = QStringLiteral("%1 %2").arg(10 + pick(80)).arg(100 + pick(900));
            const QString mail = person.first.toLower() + QLatin1Char('.') + person.last.toLower() + QLatin1Char('@') +
                                 sample.mailDomain;
            DemoRow row("Contacts");
            row.set("FirstName", person.first)
                .set("LastName", person.last)
                .set("FullName", full)
                .set("FileAs", fileAs)
                .set("LastNameAndFirstName", fileAs)
                .set("CompanyName", company)
                .set("JobTitle", oneOf(sample.jobTitles))
                .set("BusinessTelephoneNumber", sample.telephone.arg(1000 + pick(9000)))
                .set("MobileTelephoneNumber", sample.telephone.arg(1000 + pick(9000)))
                .set("BusinessAddressStreet", street)
                .set("BusinessAddressCity", city)
                .set("BusinessAddressPostalCode", postalCode)
                .set("BusinessAddressCountry", sample.country)
                .set("BusinessAddress", street + QStringLiteral("\r\n") + city + QLatin1Char(' ') + postalCode +
                                            QStringLiteral("\r\n") + sample.country)
                .set("MailingAddressIndicator", true)
                .set("Email1Address", mail)
                .set("Email1DisplayName", full + QStringLiteral(" (") + mail + QLatin1Char(')'))
                .set("WebPage", sample.webPage + company.section(QLatin1Char(' '), 0, 0).toLower())
                .set("Categories", oneOf(sample.categories))
                .set("Private", chance(10))
                .set("TimeModified", stampFor(m_today));
            if (chance(40))
                row.set("Birthday", DateTime::fromDate(QDate(1960 + pick(40), 1 + pick(12), 1 + pick(28))));
            if (chance(30))
                row.set("Body", sample.body);
            row.insert(m_db);
            m_contacts.append(full);
            ++m_summary.contacts;
        }
    }


    void addHoliday(DemoRow row)
    {
        row.insert(m_db);
        ++m_summary.holidays;
    }

    void addHolidays()
    {
        const QLocale english(QLocale::English);
        for (const DemoHoliday& holiday : m_sample.holidays.everyYearOn) {
            addHoliday(std::move(DemoRow("Holidays")
                                     .set("Name", holiday.name)
                                     .set("PlaceName", holiday.region)
                                     .set("Rule", QStringLiteral("Every %1 %2")
                                                      .arg(english.monthName(holiday.month))
                                                      .arg(holiday.day))
                                     .set("Categories", "Holiday")
                                     .set("HolidayType", 1)
                                     .set("MonthOfYear", holiday.month)
                                     .set("DayOfMonth", holiday.day)
                                     .set("Instance", 1)
                                     .set("WeekMask", 2)
                                     .set("IsAvailable", true)));
        }
        const QStringList instances{"first", "second", "third", "fourth", "last"};
        for (const DemoHoliday& holiday : m_sample.holidays.weekdayOfMonth) {
            addHoliday(std::move(DemoRow("Holidays")
                                     .set("Name", holiday.name)
                                     .set("PlaceName", holiday.region)
                                     .set("Rule", QStringLiteral("The %1 %2 of %3")
                                                      .arg(instances[holiday.instance - 1],
                                                           english.dayName(holiday.weekday),
                                                           english.monthName(holiday.month)))
                                     .set("Categories", "Holiday")
                                     .set("HolidayType", 2)
                                     .set("MonthOfYear", holiday.month)
                                     .set("DayOfMonth", 1)
                                     .set("Instance", holiday.instance)
                                     .set("WeekMask", 1 << (holiday.weekday % 7))
                                     .set("IsAvailable", true)));
        }
        for (const DemoHoliday& holiday : m_sample.holidays.onceOn) {
            const QDate date = holiday.date.from(m_date);
            addHoliday(std::move(DemoRow("Holidays")
                                     .set("Name", holiday.name)
                                     .set("PlaceName", holiday.region)
                                     .set("Rule", QLocale::system().toString(date, QLocale::ShortFormat) +
                                                      QStringLiteral(" (") + english.dayName(date.dayOfWeek()) +
                                                      QLatin1Char(')'))
                                     .set("Categories", "Holiday")
                                     .set("HolidayType", 3)
                                     .set("MonthOfYear", date.month())
                                     .set("DayOfMonth", date.day())
                                     .set("Instance", 1)
                                     .set("WeekMask", 2)
                                     .set("HolidayDate", DateTime::fromDate(date))
                                     .set("IsAvailable", holiday.available)));
        }
    }

    // The place columns and the owner of an item.
    void placeAndOwner(DemoRow& row)
    {
        if (!m_places.isEmpty() && chance(70)) {
            const Place& place = oneOf(m_places);
            row.set("PlaceID", place.id).set("PlaceName", place.name);
        } else if (m_nonePlace > 0) {
            row.set("PlaceID", m_nonePlace);
        }
        const qint64 user = someUser();
        if (user > 0)
            row.set("UserID", user);
    }

    static void importance(DemoRow& row, int value)
    {
        row.set("Importance", value).set("IsImportant", value == 2 || value == 3).set("IsUrgent", value == 1 || value == 3);
    }

    int someImportance()
    {
        const int roll = pick(100);
        return roll < 10 ? 0 : roll < 75 ? 1 : roll < 93 ? 2 : 3;
    }

    // A reminder row for an item starting at start; past ones count as shown.
    qint64 addReminder(const DateTime& start, int method, int minutes, bool recurring = false,
                       const DateTime& nextStart = {})
    {
        const DateTime configured = start.addMinutes(-minutes);
        const DateTime due = recurring ? nextStart.addMinutes(-minutes) : configured;
        DemoRow row("Reminders");
        row.set("ReminderTime", configured)
            .set("ReminderNewTime", due)
            .set("ReminderMinutesBeforeStart", minutes)
            .set("ReminderMethod", method)
            .set("Behavior", 0)
            .set("AgentChar", 0)
            .set("IsTodayReminder", false)
            .set("HasNotified", !recurring && due < m_today)
            .set("ReminderSet", false)
            .set("SnoozeTime", 0);
        if (method & kDemoWayMail)
            row.set("RecipientsTo", m_sample.reminders.mailTo);
        if (method & kDemoWaySound)
            row.set("ReminderMedia", m_sample.reminders.sound);
        if (method & kDemoWayProgram)
            row.set("ApplicationPath", m_sample.reminders.program);
        if (method & kDemoWayPopup)
            row.set("MultiActions", m_sample.reminders.popupActions);
        const qint64 id = row.insert(m_db);
        ++m_summary.reminders;
        return id;
    }

    static QString reminderInfo(const DateTime& due, int minutes)
    {
        return QStringLiteral("Reminder: %1 (%2 minutes before the start)")
            .arg(due.toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")))
            .arg(minutes);
    }

    void linkReminder(DemoRow& row, qint64 reminderId, const DateTime& due, int minutes)
    {
        row.set("HasReminder", true).set("ReminderID", reminderId).set("ReminderInfo", reminderInfo(due, minutes));
    }

    // The way of a reminder on a single item. Ways that act on their own
    // (a program) only go on reminders that have already been shown.
    int someReminderMethod(bool past)
    {
        static const QList<int> future{kDemoWayWindow,
                                       kDemoWayWindow,
                                       kDemoWayWindow | kDemoWaySpeech,
                                       kDemoWayAgent,
                                       kDemoWayWindow | kDemoWayMail,
                                       kDemoWayWindow | kDemoWaySound,
                                       kDemoWayPopup};
        if (past && chance(15))
            return kDemoWayWindow | kDemoWayProgram;
        return oneOf(future);
    }

    void addToDoItems(qint64 owner, bool isTask, bool finished, int count)
    {
        for (int i = 0; i < count; ++i) {
            DemoRow row("ToDoList");
            row.set("LinkID", owner)
                .set("LinkType", isTask ? "T" : "A")
                .set("Name", oneOf(m_sample.toDoItems.steps))
                .set("IsFinished", finished || chance(20))
                .set("IsImportant", chance(20))
                .set("IsUrgent", chance(10))
                .set("IsActive", true);
            if (chance(50))
                row.set("Description", m_sample.toDoItems.description);
            row.insert(m_db);
            ++m_summary.toDoItems;
        }
    }

    QString someContacts()
    {
        if (m_contacts.isEmpty() || !chance(35))
            return {};
        QStringList names{oneOf(m_contacts)};
        if (chance(30))
            names.append(oneOf(m_contacts));
        names.removeDuplicates();
        return names.join(QStringLiteral("; "));
    }

    void addAppointments()
    {
        const DemoAppointments& sample = m_sample.appointments;
        for (int offset = -90; offset <= 90; ++offset) {
            const QDate day = m_date.addDays(offset);
            if (isWeekday(day)) {
                const int count = 1 + pick(2);
                int hour = 8 + pick(3);
                for (int i = 0; i < count && hour < 18; ++i) {
                    addAppointment(oneOf(sample.weekdays), at(day, QTime(hour, chance(50) ? 0 : 30)));
                    hour += 2 + pick(4);
                }
            } else if (chance(25)) {
                addAppointment(oneOf(sample.weekends), at(day, QTime(10 + pick(6), 0)));
            }
            if (offset % 14 == 3)
                addAllDayEvent(oneOf(sample.allDay), DateTime::fromDate(day));
        }
    }

    void addAppointment(const DemoItemPlan& plan, const DateTime& start)
    {
        const int minutes = plan.length;
        const DateTime end = start.addMinutes(minutes);
        const DateTime stamp = stampFor(start);
        const int label = oneOf(m_sample.labelColors);
        DemoRow row("ITask");
        row.set("IsTask", false)
            .set("Subject", plan.subject)
            .set("StartDate", start)
            .set("DueDate", end)
            .set("Duration", minutes)
            .set("IsAllDayEvent", false)
            .set("BusyStatus", chance(15) ? 1 : 2)
            .set("Label", label)
            .set("Color", label)
            .set("Status", 0)
            .set("PercentComplete", 0)
            .set("IsComplete", false)
            .set("TotalWork", 0.0)
            .set("ActualWork", 0.0)
            .set("Categories", sortedCategories({plan.category}))
            .set("IsPrivate", chance(8))
            .set("Sensitivity", 1)
            .set("IsTeamTask", false)
            .set("IsSecurity", false)
            .set("IsShowTraditionalCalendar", false)
            .set("IsRecurring", false)
            .set("RecurrenceState", 0)
            .set("ParentID", 0)
            .set("TimeCreated", stamp)
            .set("TimeModified", stamp);
        importance(row, someImportance());
        if (!plan.body.isEmpty())
            row.set("Body", plan.body);
        if (chance(10))
            row.set("DescriptionRich", m_sample.appointments.agenda);
        const QString contacts = someContacts();
        if (!contacts.isEmpty())
            row.set("ContactNames", contacts);
        placeAndOwner(row);
        const bool past = start < m_today;
        const bool near = start.msecs() - m_today.msecs() <= 45 * DateTime::kMsecsPerDay;
        if (chance(past ? 10 : near ? 45 : 15)) {
            const int before = oneOf(m_sample.appointments.reminderMinutes);
            const int method = someReminderMethod(past);
            linkReminder(row, addReminder(start, method, before), start.addMinutes(-before), before);
        }
        const qint64 id = row.insert(m_db);
        ++m_summary.appointments;
        if (minutes >= 60 && chance(12))
            addToDoItems(id, false, past, 2 + pick(2));
    }

    void addAllDayEvent(const DemoItemPlan& plan, const DateTime& day)
    {
        const int days = plan.length; // whole days for these
        const DateTime stamp = stampFor(day);
        DemoRow row("ITask");
        row.set("IsTask", false)
            .set("Subject", plan.subject)
            .set("StartDate", day)
            .set("DueDate", day.addDays(days))
            .set("Duration", days * 24 * 60)
            .set("IsAllDayEvent", true)
            .set("BusyStatus", days > 1 ? 3 : 0)
            .set("Label", kWhite)
            .set("Color", kWhite)
            .set("Status", 0)
            .set("PercentComplete", 0)
            .set("IsComplete", false)
            .set("Categories", sortedCategories({plan.category}))
            .set("IsPrivate", false)
            .set("Sensitivity", 1)
            .set("IsRecurring", false)
            .set("RecurrenceState", 0)
            .set("ParentID", 0)
            .set("TimeCreated", stamp)
            .set("TimeModified", stamp);
        importance(row, 1);
        if (!plan.body.isEmpty())
            row.set("Body", plan.body);
        placeAndOwner(row);
        row.insert(m_db);
        ++m_summary.appointments;
    }

    void addTasks()
    {
        const DemoTasks& sample = m_sample.tasks;
        for (int i = 0; i < 100; ++i) {
            const int offset = -75 + pick(136);
            const DateTime start = at(m_date.addDays(offset), QTime(9 + pick(8), 0));
            const int spanDays = pick(8);
            const DateTime due = start.datePart().addDays(spanDays).addMinutes(17 * 60);
            const bool overdue = due < m_today;
            int status = 0;
            int percent = 0;
            if (overdue) {
                const int roll = pick(100);
                status = roll < 75 ? 2 : roll < 85 ? 1 : roll < 93 ? 3 : 4;
            } else if (start < m_today) {
                status = chance(60) ? 1 : 0;
            } else {
                status = chance(15) ? 4 : 0;
            }
            if (status == 2)
                percent = 100;
            else if (status == 1 || status == 3)
                percent = 10 * (1 + pick(9));
            const bool complete = status == 2;
            const double planned = 1 + pick(16);
            const DateTime stamp = stampFor(start);
            DemoRow row("ITask");
            row.set("IsTask", true)
                .set("Subject", oneOf(sample.subjects))
                .set("StartDate", start)
                .set("DueDate", due)
                .set("Duration", 60)
                .set("IsAllDayEvent", false)
                .set("BusyStatus", 2)
                .set("Label", kWhite)
                .set("Color", kWhite)
                .set("Status", status)
                .set("PercentComplete", percent)
                .set("IsComplete", complete)
                .set("TotalWork", planned)
                .set("ActualWork", complete ? planned + pick(5) - 2 : planned * percent / 100.0)
                .set("Categories", sortedCategories({oneOf(sample.categories)}))
                .set("IsPrivate", chance(5))
                .set("Sensitivity", 1)
                .set("IsTeamTask", chance(20))
                .set("IsSecurity", false)
                .set("IsShowTraditionalCalendar", false)
                .set("IsRecurring", false)
                .set("RecurrenceState", 0)
                .set("ParentID", 0)
                .set("TimeCreated", stamp)
                .set("TimeModified", stamp);
            importance(row, someImportance());
            if (complete) {
                // Finished on time or a little late, but never after today.
                const DateTime finished = std::min(due.addDays(pick(3) - 1), m_today.addMinutes(-60));
                row.set("DateCompleted", std::max(finished, start));
            }
            if (chance(25))
                row.set("Companies", oneOf(sample.companies));
            if (chance(15))
                row.set("BillingInformation", sample.billingInformation.arg(2000 + pick(100)));
            if (chance(10))
                row.set("Mileage", sample.mileage.arg(5 + pick(120)));
            const QString contacts = someContacts();
            if (!contacts.isEmpty())
                row.set("ContactNames", contacts);
            if (chance(40))
                row.set("Body", sample.body);
            placeAndOwner(row);
            if (!complete && due >= m_today && chance(40)) {
                const int minutes = oneOf(sample.reminderMinutes);
                linkReminder(row, addReminder(due, someReminderMethod(false), minutes), due.addMinutes(-minutes),
                             minutes);
            }
            const qint64 id = row.insert(m_db);
            ++m_summary.tasks;
            if (complete)
                ++m_summary.completedTasks;
            if (chance(35))
                addToDoItems(id, true, complete, 2 + pick(3));
        }
    }

    static DateTime occurrenceStart(const DemoSeriesPlan& plan, const QDate& day)
    {
        return plan.allDay ? DateTime::fromDate(day) : at(day, plan.startTime);
    }

    void addSeries()
    {
        struct Master {
            qint64 id;
            const DemoSeriesPlan* plan;
            DemoSeriesDays days;
        };
        QList<Master> masters;
        for (const DemoSeriesPlan& plan : m_sample.series) {
            const DemoSeriesDays days(plan, m_date);
            const QDate first = days.firstFrom(days.patternStart());
            if (!first.isValid())
                continue;
            const DateTime start = occurrenceStart(plan, first);
            const int endType = plan.endsAfterOccurrences ? 1 : plan.endsOnDate ? 2 : 0;
            DemoRow pattern("IRecurrencePattern");
            pattern.set("RecurrenceType", int(plan.recurrence))
                .set("Interval", plan.interval)
                .set("DayOfWeekMask", plan.dayOfWeekMask ? plan.dayOfWeekMask : 1 << (first.dayOfWeek() % 7))
                .set("DayOfMonth", days.dayOfMonth() ? days.dayOfMonth() : first.day())
                .set("Instance", plan.instance ? plan.instance : (first.day() - 1) / 7 + 1)
                .set("MonthOfYear", days.monthOfYear() ? days.monthOfYear() : first.month())
                .set("PatternStartDate", DateTime::fromDate(days.patternStart()))
                .set("NoEndDate", endType == 0)
                .set("EndType", endType)
                .set("Occurrences", plan.occurrences)
                .set("StartTime", DateTime::fromTime(plan.startTime))
                .set("EndTime", DateTime::fromTime(plan.startTime.addSecs(plan.duration * 60)))
                .set("Duration", plan.duration)
                .set("Regenerate", plan.regenerate);
            if (endType != 0)
                pattern.set("PatternEndDate", DateTime::fromDate(days.patternEnd()));
            const qint64 patternId = pattern.insert(m_db);

            DemoRow master = itemRow(plan, start);
            master.set("IsRecurring", true).set("IRecurrencePatternID", patternId).set("RecurrenceState", 1).set("ParentID", 0);
            if (plan.reminderMethod) {
                const QDate next = days.firstFrom(m_date);
                const DateTime nextStart = occurrenceStart(plan, next.isValid() ? next : first);
                const qint64 reminder = addReminder(start, plan.reminderMethod, plan.reminderMinutes, true, nextStart);
                linkReminder(master, reminder, nextStart.addMinutes(-plan.reminderMinutes), plan.reminderMinutes);
            }
            const qint64 id = master.insert(m_db);
            ++m_summary.series;
            masters.append({id, &plan, days});
        }

        // A few occurrences that were changed or deleted, the way the
        // calendar stores them: an occurrence row and its exception row.
        for (const Master& master : masters) {
            for (const DemoException& exception : master.plan->exceptions) {
                const QDate day = master.days.firstFrom(exception.firstFrom.from(m_date));
                if (exception.deleted)
                    addOccurrence(master.id, *master.plan, day, 3, 0);
                else
                    addOccurrence(master.id, *master.plan, day, 4, exception.movedMinutes);
            }
        }
    }

    DemoRow itemRow(const DemoSeriesPlan& plan, const DateTime& start)
    {
        const DateTime stamp = stampFor(start);
        DemoRow row("ITask");
        row.set("IsTask", plan.isTask)
            .set("Subject", plan.subject)
            .set("StartDate", start)
            .set("DueDate", start.addMinutes(plan.duration))
            .set("Duration", plan.duration)
            .set("IsAllDayEvent", plan.allDay)
            .set("BusyStatus", plan.allDay ? 0 : 2)
            .set("Label", kWhite)
            .set("Color", kWhite)
            .set("Status", 0)
            .set("PercentComplete", 0)
            .set("IsComplete", false)
            .set("Categories", sortedCategories({plan.category}))
            .set("IsPrivate", false)
            .set("Sensitivity", 1)
            .set("TimeCreated", stamp)
            .set("TimeModified", stamp);
        importance(row, 1);
        if (!plan.body.isEmpty())
            row.set("Body", plan.body);
        if (m_nonePlace > 0)
            row.set("PlaceID", m_nonePlace);
        if (m_reservedUser > 0)
            row.set("UserID", m_reservedUser);
        return row;
    }

    // state 3: deleted; 4: changed, moved by shiftMinutes.
    void addOccurrence(qint64 masterId, const DemoSeriesPlan& plan, const QDate& day, int state, int shiftMinutes)
    {
        if (!day.isValid())
            return;
        const DateTime original = occurrenceStart(plan, day);
        const DateTime start = original.addMinutes(shiftMinutes);
        DemoRow row = itemRow(plan, start);
        row.set("IsRecurring", true).set("RecurrenceState", state).set("ParentID", masterId);
        if (state == 4)
            row.set("Subject", m_sample.movedOccurrence.arg(plan.subject));
        if (plan.reminderMethod) {
            const qint64 reminder = addReminder(start, plan.reminderMethod, plan.reminderMinutes);
            linkReminder(row, reminder, start.addMinutes(-plan.reminderMinutes), plan.reminderMinutes);
        }
        const qint64 id = row.insert(m_db);
        DemoRow("Exceptions")
            .set("ITaskID", id)
            .set("ParentID", masterId)
            .set("OriginalDate", original)
            .set("IsDeleted", state == 3)
            .set("IsArchived", false)
            .insert(m_db);
        if (state == 3)
            ++m_summary.deletedOccurrences;
        else
            ++m_summary.changedOccurrences;
    }

    void addNotes()
    {
        int step = 0;
        for (const DemoNote& note : m_sample.notes) {
            const DateTime stamp = stampFor(m_today.addDays(-pick(60)));
            DemoRow row("Notes");
            row.set("Subject", note.subject)
                .set("Body", QString(note.body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")))
                .set("Categories", note.category)
                .set("Color", oneOf(m_sample.noteColors))
                .set("Left", 80 + 24 * step)
                .set("Top", 78 + 20 * step)
                .set("Width", 237)
                .set("Height", 203)
                .set("Importance", 1)
                .set("Sensitivity", 1)
                .set("TimeCreated", stamp)
                .set("TimeModified", stamp);
            const qint64 user = someUser();
            if (user > 0)
                row.set("UserID", user);
            row.insert(m_db);
            ++m_summary.notes;
            ++step;
        }
    }

    const DemoSample m_sample;
    sqlite3* m_db;
    DateTime m_today;
    QDate m_date;
    QRandomGenerator m_rng;
    DemoDataSummary m_summary;
    qint64 m_nonePlace = 0;
    qint64 m_reservedUser = 0;
    QList<qint64> m_users;
    QList<Place> m_places;
    QStringList m_contacts;
};

} // namespace

QString DemoDataSummary::describe() const
{
    return QStringLiteral("%1 appointments, %2 tasks (%3 completed), %4 recurring series with %5 changed and %6 "
                          "deleted occurrences, %7 reminders, %8 to-do items, %9 contacts, %10 notes, %11 holidays, "
                          "%12 resources, %13 places, %14 regions")
        .arg(appointments)
        .arg(tasks)
        .arg(completedTasks)
        .arg(series)
        .arg(changedOccurrences)
        .arg(deletedOccurrences)
        .arg(reminders)
        .arg(toDoItems)
        .arg(contacts)
        .arg(notes)
        .arg(holidays)
        .arg(resources)
        .arg(places)
        .arg(regions);
}

DemoDataSummary addDemoData(sqlite3* db, DateTime today)
{
    SqliteStatement::execute(db, "SAVEPOINT demo_data");
    try {
        DemoDataSummary summary = DemoWriter(db, today).write();
        SqliteStatement::execute(db, "RELEASE demo_data");
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO demo_data; RELEASE demo_data", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace velmora
