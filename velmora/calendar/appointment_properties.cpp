/*
 * Builds the properties box of the current appointment: four label rows of its own plus the
 * reminder rows added by the base class, filled from the current row of qryAppointments.
 * ShowAppointmentProperties creates the box on the stack and runs it modally.
 */
#include "velmora/calendar/appointment_properties.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "foundation/date_texts.h"
#include "velmora/shell/dm_velmora.h"

#include <QLabel>

namespace velmora {

TFrmAppointmentProperties::TFrmAppointmentProperties(TDMVelmora& dm, QWidget* parent) : ItemPropertiesBox(parent, 360)
{
    m_subject = addRow(QStringLiteral("Subject:"));
    m_categories = addRow(QStringLiteral("Categories:"));
    m_start = addRow(QStringLiteral("Start time:"));
    m_location = addRow(QStringLiteral("Location:"));
    DataSet* items = dm.qryAppointments();
    addReminderRows(dm, items);
    // With no rows, the four labels stay empty and the window keeps the base class title. The
    // reminder rows were still added before this check.
    if (!HasRecords(items))
        return;
    const QString subject = textField(*items, QStringLiteral("Subject"));
    setWindowTitle(subject + QStringLiteral(" Properties"));
    m_subject->setText(subject);
    m_categories->setText(textField(*items, QStringLiteral("Categories")));
    m_start->setText(DateTimeDisplayText(dateTimeField(*items, QStringLiteral("StartDate"))));
    m_location->setText(textField(*items, QStringLiteral("PlaceName")));
}

void ShowAppointmentProperties(TDMVelmora& dm, QWidget* parent)
{
    TFrmAppointmentProperties dialog(dm, parent);
    dialog.exec();
}

} // namespace velmora
