#pragma once
// An iCalendar or vCalendar file parsed whole, and its components sorted
// for the import: the items, the changed occurrences that must wait for
// their series, the components we keep nothing of, and the X- properties.

#include "velmora/print_export/import_report.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <libical/ical.h>

#include <memory>

namespace velmora {

struct CalendarComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using CalendarComponentPtr = std::unique_ptr<icalcomponent, CalendarComponentFree>;

// The file's items in the order they are written: series before the
// occurrences that change them.
struct CalendarFileItems {
    QList<icalcomponent*> items;
    QList<icalcomponent*> changedOccurrences;
    QStringList unknown;        // names of the components of other kinds
    QMap<QString, int> notKept; // X- property name: times
};

// The calendar of the file; null with the report's error (and line) set
// when the file cannot be read or is not a calendar.
CalendarComponentPtr ParseCalendarFile(const QString& path, ImportReport& report);

CalendarFileItems CalendarFileItemsOf(icalcomponent* root);

} // namespace velmora
