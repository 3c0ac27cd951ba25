/*
 * Works out the reminder moment for appointments and tasks and hands it to AdjustReminderTime. An
 * appointment's moment is its start minus the lead minutes, so 09:00 with 15 minutes gives 08:45.
 */
#include "datastore/reminder_timing.h"

#include "datastore/reminder_sync.h"

namespace velmora {

DateTime AppointmentReminderMoment(DateTime start, qint64 minutes)
{
    return start.addMinutes(-minutes);
}

void TimeAppointmentReminder(DataSet* item, DataSet* patterns, DataSet* reminders, DateTime start, qint64 minutes,
                             bool markToday)
{
    AdjustReminderTime(item, patterns, reminders, markToday, minutes, AppointmentReminderMoment(start, minutes));
}

void TimeTaskReminder(DataSet* item, DataSet* patterns, DataSet* reminders, DateTime reminderMoment)
{
    AdjustReminderTime(item, patterns, reminders, true, 0, reminderMoment);
}

} // namespace velmora
