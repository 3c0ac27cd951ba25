/*
 * Writes the reference tables that the sample items refer to: regions and places, users as
 * resources, contacts and holidays. Each method inserts one DemoRow per sample entry and counts it
 * in m_summary. Place ids and names, user ids and contact full names are also kept in m_places,
 * m_users and m_contacts as they are written. Regions must be written before places, since each
 * place finds its region's id by position.
 */
#include "datastore/demo_writer.h"

#include <QLocale>

#include <utility>

namespace velmora {

void DemoWriter::addRegionsAndPlaces()
{
    // Ids are appended in sample order, so place.region is an index into this list: region 0 is
    // the first region written.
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
    // Each place gets a randomly drawn label colour and is kept with its new id and name.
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

void DemoWriter::addResources()
{
    for (const DemoUser& user : m_sample.users) {
        // Each user's start lies 400 + pick(1500) days before m_today. The creation stamp falls
        // nine hours after that start, and EndTime falls a hundred years after it.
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

void DemoWriter::addContacts()
{
    const DemoContacts& sample = m_sample.contacts;
    // One Contacts row per sample person. Company, city and street are drawn independently, so two
    // people at one company may live in different cities.
    for (const DemoPerson& person : sample.people) {
        // FileAs and LastNameAndFirstName both use "Last, First". The mail address is first.last
        // in lower case at the sample's domain.
        const QString full = person.first + QLatin1Char(' ') + person.last;
        const QString fileAs = person.last + QStringLiteral(", ") + person.first;
        const QString company = oneOf(sample.companies);
        const QString city = oneOf(sample.cities);
        const QString street = QString::number(1 + pick(180)) + QLatin1Char(' ') + oneOf(sample.streets);
        const QString postalCode = QStringLiteral("%1 %2").arg(10 + pick(80)).arg(100 + pick(900));
        const QString mail = person.first.toLower() + QLatin1Char('.') + person.last.toLower() + QLatin1Char('@') +
                             sample.mailDomain;
        // WebPage appends the company's first word in lower case to sample.webPage, so a company
        // whose name starts with "North" yields "north". BusinessAddress joins street, "city
        // postal code" and country with CRLF.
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

// Takes the finished row by value, inserts it and counts it: the one step that all three holiday
// kinds share.
void DemoWriter::addHoliday(DemoRow row)
{
    row.insert(m_db);
    ++m_summary.holidays;
}

void DemoWriter::addHolidays()
{
    // Month and day names in rules always come from an English locale, while the once-only rule
    // below formats its date in the system locale.
    const QLocale english(QLocale::English);
    // HolidayType 1 is the same month and day every year: month 12, day 25 gives the rule "Every
    // December 25".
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
    // instance counts from 1, so instances[instance - 1] maps 1 to "first" and 5 to "last";
    // instance must lie in 1..5.
    const QStringList instances{"first", "second", "third", "fourth", "last"};
    // HolidayType 2 is the nth weekday of a month. WeekMask sets one bit for the weekday, with
    // Qt's Sunday 7 folded to bit 0 by % 7: Monday 1 sets 2, Saturday 6 sets 64, and Sunday sets
    // 1.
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
    // HolidayType 3 is one dated holiday resolved through DemoDay from m_date, so it moves with
    // the sample. Only these rows carry HolidayDate and take IsAvailable from the sample.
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

} // namespace velmora
