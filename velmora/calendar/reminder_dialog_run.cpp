/*
 * Hands the reminder dialog over to TFrmReminder::Run and returns its result.
 */
#include "velmora/calendar/appointment_dialogs.h"

#include "velmora/reminders/frm_reminder.h"

namespace velmora {

int RunReminderDialog(TDMVelmora& dm, DataSet* items, QWidget* parent)
{
    return center::TFrmReminder::Run(dm, items, parent);
}

} // namespace velmora
