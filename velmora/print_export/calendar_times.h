#pragma once
// Moments of an iCalendar file as our local wall-clock times, and back.

#include "foundation/date_time.h"

#include <libical/ical.h>

namespace velmora {

// A date stays a date; a time with a zone (or in UTC) becomes the local
// wall-clock time of the same moment; a floating time is taken as it is.
DateTime LocalTimeOf(const icaltimetype& time);

// The zone of this computer as libical knows it; null when it knows none
// (the times are then written in UTC).
icaltimezone* LocalCalendarZone();

// The local wall-clock time in the zone (UTC when zone is null).
icaltimetype CalendarTimeOf(DateTime local, icaltimezone* zone);
icaltimetype CalendarDateOf(DateTime day);

} // namespace velmora
