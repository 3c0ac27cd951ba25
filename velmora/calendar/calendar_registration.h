#pragma once
// Puts the calendar window and the appointment list on the main window's
// Calendar and Appointments pages.

namespace velmora {

class TDMVelmora;

void RegisterCalendarWindow(TDMVelmora& dm);

} // namespace velmora
