/*
 * Maps each work-area page to a position, a name and the class name of the list window it holds.
 * kWorkPages lists the pages in enum order, so pageAt(pageIndex(p)) gives back p for every page.
 */
#include "velmora/shell/work_pages.h"

namespace velmora {

std::optional<WorkPage> pageAt(int index)
{
    // An index out of range, such as -1 or 10, gives no page instead of reading past the array.
    if (index < 0 || index >= int(kWorkPages.size()))
        return std::nullopt;
    return kWorkPages[size_t(index)];
}

QString pageName(WorkPage page)
{
    switch (page) {
    case WorkPage::Tasks: return QStringLiteral("Tasks");
    case WorkPage::Calendar: return QStringLiteral("Calendar");
    case WorkPage::Notes: return QStringLiteral("Notes");
    case WorkPage::Contacts: return QStringLiteral("Contacts");
    case WorkPage::Holidays: return QStringLiteral("Holidays");
    case WorkPage::Regions: return QStringLiteral("Regions");
    case WorkPage::Locations: return QStringLiteral("Locations");
    case WorkPage::Resources: return QStringLiteral("Resources");
    case WorkPage::Appointments: return QStringLiteral("Appointments");
    case WorkPage::Setting: return QStringLiteral("Setting");
    }
    // Reached only for a value outside the enumerators, such as one made by a cast, which gets an
    // empty name.
    return QString();
}

QString listWindowClassName(WorkPage page)
{
    switch (page) {
    case WorkPage::Tasks: return QStringLiteral("TFrmTasks");
    case WorkPage::Calendar: return QStringLiteral("TFrmCalendar");
    case WorkPage::Notes: return QStringLiteral("TFrmNotes");
    case WorkPage::Contacts: return QStringLiteral("TFrmContacts");
    case WorkPage::Holidays: return QStringLiteral("TFrmHolidays");
    case WorkPage::Regions: return QStringLiteral("TFrmRegions");
    // The Locations page holds the places list window, so its class name does not follow the page
    // name.
    case WorkPage::Locations: return QStringLiteral("TFrmPlaces");
    case WorkPage::Resources: return QStringLiteral("TFrmResources");
    case WorkPage::Appointments: return QStringLiteral("TFrmAppointment");
    // Setting holds no list window, so callers get an empty class name.
    case WorkPage::Setting: return QString();
    }
    return QString();
}

} // namespace velmora
