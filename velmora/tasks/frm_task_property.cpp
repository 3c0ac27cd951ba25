/*
 * Builds the read-only properties box for the current row of the tasks query. Every labelled row
 * is created first, empty, so the box has the same layout whether or not a record exists; the rows
 * are then filled from the current record when there is one. Status and importance numbers are
 * shown as their value lists' descriptions. Dates use the display text, or None when the value has
 * no date part.
 */
#include "velmora/tasks/frm_task_property.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "foundation/date_texts.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"

#include <QLabel>

namespace velmora {

TFrmTaskProperty::TFrmTaskProperty(TDMVelmora& dm, QWidget* parent) : ItemPropertiesBox(parent, 380)
{
    setObjectName(QStringLiteral("TFrmTaskProperty"));
    QLabel* subject = addRow(QStringLiteral("Subject:"));
    QLabel* status = addRow(QStringLiteral("Status:"));
    QLabel* importance = addRow(QStringLiteral("Importance:"));
    QLabel* start = addRow(QStringLiteral("Start date:"));
    QLabel* due = addRow(QStringLiteral("Due date:"));
    QLabel* percent = addRow(QStringLiteral("% Complete:"));
    QLabel* completed = addRow(QStringLiteral("Date completed:"));
    QLabel* categories = addRow(QStringLiteral("Categories:"));
    DataSet* tasks = dm.qryTasks();
    addReminderRows(dm, tasks);
    // With no record the rows stay blank and the title does not get the subject.
    if (!HasRecords(tasks))
        return;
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
    // The stored integer is shown with a percent sign, so 40 displays as 40%.
    percent->setText(QString::number(integerField(*tasks, QStringLiteral("PercentComplete"))) + QLatin1Char('%'));
    completed->setText(dateText("DateCompleted"));
    categories->setText(textField(*tasks, QStringLiteral("Categories")));
}

} // namespace velmora
