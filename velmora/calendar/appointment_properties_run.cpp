// Until the properties box is built, asking for it shows nothing.
#include "velmora/calendar/appointment_properties.h"

namespace velmora {

void ShowAppointmentProperties(TDMVelmora&, QWidget*) {}

} // namespace velmora
