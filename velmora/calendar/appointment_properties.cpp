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

    m_reminderRows = new QWidget(this);
    m_reminderTime = valueLabel(m_reminderRows);
    m_reminderLead = valueLabel(m_reminderRows);
    auto* reminderForm = new QFormLayout(m_reminderRows);
    reminderForm->setContentsMargins(0, 0, 0, 0);
    reminderForm->setLabelAlignment(Qt::AlignRight);
    reminderForm->setHorizontalSpacing(12);
    reminderForm->setVerticalSpacing(8);
    reminderForm->addRow(QStringLiteral("Reminder:"), m_reminderTime);
    reminderForm->addRow(QString(), m_reminderLead);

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
    layout->addWidget(m_reminderRows);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    DataSet* items = dm.qryAppointments();
    if (!HasRecords(items)) {
        m_reminderRows->hide();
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
    m_reminderRows->setVisible(hasReminder);
    if (hasReminder) {
        m_reminderTime->setText(DateTimeDisplayText(dateTimeField(*reminders, QStringLiteral("ReminderTime"))));
        m_reminderLead->setText(QString::number(integerField(*reminders, QStringLiteral("ReminderMinutesBeforeStart")))
                                + QStringLiteral(" minutes before start"));
    }
}

bool TFrmAppointmentProperties::reminderShown() const
{
    return !m_reminderRows->isHidden();
}

void ShowAppointmentProperties(TDMVelmora& dm, QWidget* parent)
{
    TFrmAppointmentProperties dialog(dm, parent);
    dialog.exec();
}

} // namespace velmora
