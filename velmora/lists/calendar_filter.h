#pragma once
// The calendar's privacy filter: "ApplyFilter" and "FilterPrivate" under the
// Options key, kept by the filter dialog and read by the calendar.

namespace velmora {

// The values of "FilterPrivate", in the filter dialog's radio order.
enum FilterPrivate {
    kDisplayAllEvents = 0,
    kHidePrivateEvents = 1,       // "Do not display private events"
    kDisplayPrivateEventsOnly = 2,
};

struct CalendarFilter {
    bool applyFilter = false;
    int filterPrivate = kDisplayAllEvents;
};

// Read in the order above; a value that is missing or of another type ends
// the reading (logged as "Failed to get information from Registry.") and the
// rest keep their defaults.
CalendarFilter ReadCalendarFilter();
// Both values, creating the key; a failure is logged only (false).
bool WriteCalendarFilter(const CalendarFilter& filter);

// Whether an item of that privacy is shown: with the filter on, 1 lets only
// items that are not private through and 2 only private ones; any other
// value lets everything through.
bool PassesPrivacyFilter(const CalendarFilter& filter, bool isPrivate);

} // namespace velmora
