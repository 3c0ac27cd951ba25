/*
 * Registers factories for the Calendar and Appointments pages; dm is captured by reference, so it
 * must outlive them.
 */
#include "velmora/calendar/calendar_registration.h"

#include "velmora/calendar/frm_appointment.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/shell/list_window_registry.h"

namespace velmora {

void RegisterCalendarWindow(TDMVelmora& dm)
{
    RegisterListWindow(WorkPage::Calendar, [&dm](QWidget* page) -> QWidget* { return new TFrmCalendar(dm, page); });
    RegisterListWindow(WorkPage::Appointments,
                       [&dm](QWidget* page) -> QWidget* { return new TFrmAppointment(dm, page); });
}

} // namespace velmora
