#pragma once
// The once-a-day marking of the reminder rows: which of them belong to
// today, judged in one pass over the file and written in one transaction.

#include "foundation/date_time.h"

namespace velmora {

class DbConnection;

struct DayMarking {
    bool anyReminderRows = false;   // a reminder of a task with a user exists
    bool todayHasReminders = false; // at least one row is today's
};

// For each reminder row due before tomorrow, judged by its first task: a
// row already today's stays; a row due today (its own day, or an occurrence
// of its series on the announced day; never for a complete task) becomes
// today's and not notified, moved to today's reminder time when now is at
// or after its time; every other row stops being today's. Rows of tomorrow
// and later are left alone. A series whose pattern cannot be judged (an
// interval of 0) is logged and left as it is.
DayMarking MarkDayReminders(DbConnection& connection, DateTime now);

} // namespace velmora
