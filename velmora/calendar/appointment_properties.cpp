#include "velmora/calendar/appointment_properties.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "foundation/date_texts.h"
#include "velmora/shell/dm_velmora.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFrmAppointmentProperties::TFrmAppointmentProperties(TDMVelmora& dm, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    m_subject = valueLabel(this);
    m_categories = valueLabel(this);
    m_start = valueLabel(this);
    m_location = valueLabel(this);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("Subject:"), m_subject);
    form->addRow(QStringLiteral("Categories:"), m_categories);
    form->addRow(QStringLiteral("Start time:"), m_start);
    form->addRow(QStringLiteral("Location:"), m_location);

    m_reminderTime = valueLabel(this);
    m_reminderLead = valueLabel(this);
    form->addRow(QStringLiteral("Reminder:"), m_reminderTime);
    form->addRow(QString(), m_reminderLead);
    m_form = form;

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Nothing here can be changed, so applying leaves the box open as it is.
    buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    DataSet* items = dm.qryAppointments();
    if (!HasRecords(items)) {
        showReminder(false);
        return;
    }
    const QString subject = textField(*items, QStringLiteral("Subject"));
    setWindowTitle(subject + QStringLiteral(" Properties"));
    m_subject->setText(subject);
    m_categories->setText(textField(*items, QStringLiteral("Categories")));
    m_start->setText(DateTimeDisplayText(dateTimeField(*items, QStringLiteral("StartDate"))));
    m_location->setText(textField(*items, QStringLiteral("PlaceName")));

    DataSet* reminders = dm.qryReminders();
    const qint64 reminderId = integerField(*items, QStringLiteral("ReminderID"));
    const bool hasReminder = booleanField(*items, QStringLiteral("HasReminder")) && reminderId > 0
        && IsDataSetActive(reminders) && moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId);
    showReminder(hasReminder);
    if (hasReminder) {
        m_reminderTime->setText(DateTimeDisplayText(dateTimeField(*reminders, QStringLiteral("ReminderTime"))));
        m_reminderLead->setText(QString::number(integerField(*reminders, QStringLiteral("ReminderMinutesBeforeStart")))
                                + QStringLiteral(" minutes before start"));
    }
}

void TFrmAppointmentProperties::showReminder(bool shown)
{
    m_form->setRowVisible(m_reminderTime, shown);
    m_form->setRowVisible(m_reminderLead, shown);
}

bool TFrmAppointmentProperties::reminderShown() const
{
    return !m_reminderTime->isHidden();
}

void ShowAppointmentProperties(TDMVelmora& dm, QWidget* parent)
{
    TFrmAppointmentProperties dialog(dm, parent);
    dialog.exec();
}

} // namespace velmora
