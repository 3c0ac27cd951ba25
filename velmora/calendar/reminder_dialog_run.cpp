// Until the reminder dialog is built, asking for it changes nothing.
#include "velmora/calendar/appointment_dialogs.h"

namespace velmora {

int RunReminderDialog(TDMVelmora&, DataSet*, QWidget*)
{
    return 1;
}

} // namespace velmora
