#pragma once
// The properties box of the current appointment of the appointment list.

class QWidget;

namespace velmora {

class TDMVelmora;

// Shows the current row of qryAppointments: subject, categories, start,
// location and, when it has one, its reminder.
void ShowAppointmentProperties(TDMVelmora& dm, QWidget* parent);

} // namespace velmora
