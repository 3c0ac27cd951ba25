#pragma once
// When an item's reminder falls due, as the editors set it: an appointment's
// some minutes before its start, a task's at the moment the user picked.

#include "foundation/date_time.h"

namespace velmora {

class DataSet;

// start - minutes.
DateTime AppointmentReminderMoment(DateTime start, qint64 minutes);

// Times the item's reminder row `minutes` before start; with markToday, a
// reminder due today is also marked and the launcher bar told.
void TimeAppointmentReminder(DataSet* item, DataSet* patterns, DataSet* reminders, DateTime start, qint64 minutes,
                             bool markToday);

// Times the task's reminder row at the moment itself (no minutes before),
// marking it when due today.
void TimeTaskReminder(DataSet* item, DataSet* patterns, DataSet* reminders, DateTime reminderMoment);

} // namespace velmora
