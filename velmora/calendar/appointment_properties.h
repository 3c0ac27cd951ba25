#pragma once
// The properties box of the current appointment of the appointment list.

#include "velmora/calendar/item_properties_box.h"

namespace velmora {

// Subject, categories, start and location of the current row of
// qryAppointments and, when it has one, its reminder's time and lead.
class TFrmAppointmentProperties : public ItemPropertiesBox {
    Q_OBJECT
public:
    explicit TFrmAppointmentProperties(TDMVelmora& dm, QWidget* parent = nullptr);

    QLabel* subjectLabel() const { return m_subject; }
    QLabel* categoriesLabel() const { return m_categories; }
    QLabel* startLabel() const { return m_start; }
    QLabel* locationLabel() const { return m_location; }

private:
    QLabel* m_subject = nullptr;
    QLabel* m_categories = nullptr;
    QLabel* m_start = nullptr;
    QLabel* m_location = nullptr;
};

// Shows the current row of qryAppointments modally.
void ShowAppointmentProperties(TDMVelmora& dm, QWidget* parent);

} // namespace velmora
