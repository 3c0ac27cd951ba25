#include "velmora/tasks/frm_task_property.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "foundation/date_texts.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFrmTaskProperty::TFrmTaskProperty(TDMVelmora& dm, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmTaskProperty"));
    setModal(true);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignRight);
    m_form->setHorizontalSpacing(12);
    m_form->setVerticalSpacing(8);
    QLabel* subject = addRow(QStringLiteral("Subject:"));
    QLabel* status = addRow(QStringLiteral("Status:"));
    QLabel* importance = addRow(QStringLiteral("Importance:"));
    QLabel* start = addRow(QStringLiteral("Start date:"));
    QLabel* due = addRow(QStringLiteral("Due date:"));
    QLabel* percent = addRow(QStringLiteral("% Complete:"));
    QLabel* completed = addRow(QStringLiteral("Date completed:"));
    QLabel* categories = addRow(QStringLiteral("Categories:"));
    m_reminderTime = addRow(QStringLiteral("Reminder:"));
    m_reminderLead = new QLabel(this);
    m_reminderLead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow(QString(), m_reminderLead);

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
    setMinimumWidth(380);

    DataSet* tasks = dm.qryTasks();
    if (!HasRecords(tasks)) {
        showReminder(false);
        return;
    }
    const QString subjectText = textField(*tasks, QStringLiteral("Subject"));
    setWindowTitle(subjectText + QStringLiteral(" Properties"));
    subject->setText(subjectText);
    status->setText(ValueListDescription(TaskStatusValues(), integerField(*tasks, QStringLiteral("Status"))));
    importance->setText(ValueListDescription(PriorityValues(), integerField(*tasks, QStringLiteral("Importance"))));
    const auto dateText = [&](const char* field) {
        const DateTime date = dateTimeField(*tasks, QLatin1String(field));
        return date.hasDatePart() ? DateDisplayText(date) : QStringLiteral("None");
    };
    start->setText(dateText("StartDate"));
    due->setText(dateText("DueDate"));
    percent->setText(QString::number(integerField(*tasks, QStringLiteral("PercentComplete"))) + QLatin1Char('%'));
    completed->setText(dateText("DateCompleted"));
    categories->setText(textField(*tasks, QStringLiteral("Categories")));

    DataSet* reminders = dm.qryReminders();
    const qint64 reminderId = integerField(*tasks, QStringLiteral("ReminderID"));
    const bool hasReminder = booleanField(*tasks, QStringLiteral("HasReminder")) && reminderId > 0
        && IsDataSetActive(reminders) && moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId);
    showReminder(hasReminder);
    if (hasReminder) {
        m_reminderTime->setText(DateTimeDisplayText(dateTimeField(*reminders, QStringLiteral("ReminderTime"))));
        m_reminderLead->setText(QString::number(integerField(*reminders, QStringLiteral("ReminderMinutesBeforeStart")))
                                + QStringLiteral(" minutes before start"));
    }
}

QLabel* TFrmTaskProperty::addRow(const QString& caption)
{
    auto* label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    m_form->addRow(caption, label);
    m_values.append({caption, label});
    return label;
}

QString TFrmTaskProperty::valueText(const QString& caption) const
{
    for (const auto& [name, label] : m_values)
        if (name == caption)
            return label->text();
    return QString();
}

QString TFrmTaskProperty::reminderLeadText() const
{
    return m_reminderLead->text();
}

void TFrmTaskProperty::showReminder(bool shown)
{
    m_form->setRowVisible(m_reminderTime, shown);
    m_form->setRowVisible(m_reminderLead, shown);
}

bool TFrmTaskProperty::reminderShown() const
{
    return !m_reminderTime->isHidden();
}

} // namespace velmora
