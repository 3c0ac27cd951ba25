#pragma once
// Puts the calendar window on the main window's Calendar page.

namespace velmora {

class TDMVelmora;

void RegisterCalendarWindow(TDMVelmora& dm);

} // namespace velmora
