// Until the recurrence dialog is built, asking for it changes nothing.
#include "velmora/calendar/appointment_dialogs.h"

namespace velmora {

RecurrenceDialogResult RunRecurrenceDialog(TDMVelmora&, const RecurrenceDialogRequest&, QWidget*)
{
    return {};
}

} // namespace velmora
