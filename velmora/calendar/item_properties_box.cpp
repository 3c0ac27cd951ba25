/*
 * Builds a modal, read-only form of captioned labels whose text can be selected. Subclasses add
 * rows through addRow and read them back by caption through valueText. addReminderRows adds two
 * rows for the current item's reminder and hides them unless that reminder row is found in the
 * reminders query.
 */
#include "velmora/calendar/item_properties_box.h"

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

ItemPropertiesBox::ItemPropertiesBox(QWidget* parent, int minimumWidth) : QDialog(parent)
{
    setModal(true);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight);
    m_form->setHorizontalSpacing(12);
    m_form->setVerticalSpacing(8);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Nothing here can be changed, so applying leaves the box as it is.
    buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    layout->addLayout(m_form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(minimumWidth);
}

QLabel* ItemPropertiesBox::addRow(const QString& caption)
{
    auto* label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    // Each label is also kept with its caption in m_values for valueText; with a repeated caption,
    // valueText returns the first match.
    m_form->addRow(caption, label);
    m_values.append({caption, label});
    return label;
}

void ItemPropertiesBox::addReminderRows(TDMVelmora& dm, DataSet* items)
{
    m_reminderTime = addRow(QStringLiteral("Reminder:"));
    // The empty caption puts the lead text directly under the reminder time.
    m_reminderLead = addRow(QString());

    DataSet* reminders = dm.qryReminders();
    // With no records the id is 0, which fails the next test before any HasReminder field of an
    // empty set is read.
    const qint64 reminderId = HasRecords(items) ? integerField(*items, QStringLiteral("ReminderID")) : 0;
    // The rows are shown only when all four hold: a positive id, a set HasReminder flag, an open
    // reminders query and a reminder row with that id; moveToKey leaves reminders on that row for
    // the reads below.
    const bool hasReminder = reminderId > 0 && booleanField(*items, QStringLiteral("HasReminder"))
        && IsDataSetActive(reminders) && moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId);
    m_form->setRowVisible(m_reminderTime, hasReminder);
    m_form->setRowVisible(m_reminderLead, hasReminder);
    if (!hasReminder)
        return;
    m_reminderTime->setText(DateTimeDisplayText(dateTimeField(*reminders, QStringLiteral("ReminderTime"))));
    // A lead of 15 shows as "15 minutes before start".
    m_reminderLead->setText(QString::number(integerField(*reminders, QStringLiteral("ReminderMinutesBeforeStart")))
                            + QStringLiteral(" minutes before start"));
}

QString ItemPropertiesBox::valueText(const QString& caption) const
{
    for (const auto& [name, label] : m_values)
        if (name == caption)
            return label->text();
    return QString();
}

QString ItemPropertiesBox::reminderLeadText() const
{
    return m_reminderLead ? m_reminderLead->text() : QString();
}

bool ItemPropertiesBox::reminderShown() const
{
    // isHidden rather than isVisible, so the answer already holds before the box itself has been
    // shown.
    return m_reminderTime && !m_reminderTime->isHidden();
}

} // namespace velmora
