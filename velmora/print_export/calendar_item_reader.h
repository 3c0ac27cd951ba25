#pragma once
// An event, to-do or journal entry component of an iCalendar file read into
// a CalendarItem: its texts, times, repeat rule with deleted occurrences,
// and the reminder of its first alarm.

#include "velmora/print_export/calendar_item.h"

#include <QString>

#include <libical/ical.h>

#include <variant>

namespace velmora {

// The text libical hands out, empty for none.
QString CalendarText(const char* text);

// Event for anything that is neither a to-do nor a journal entry.
CalendarItemKind CalendarItemKindOf(icalcomponent* component);

// The item the component stands for, or why it stands for none (a text
// that follows "The event "Subject"").
std::variant<CalendarItem, QString> ReadCalendarItem(icalcomponent* component);

} // namespace velmora
