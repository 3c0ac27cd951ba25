/*
 * Keeps the editor's dates tied together: the span is due minus start in days, a new start moves
 * the due day by it, and the reminder day follows each due change; e.g. start day 1 and due day 4
 * give span 3, so moving the start to day 10 sets due and reminder to day 13.
 */
#include "velmora/tasks/task_entry_dates.h"

namespace velmora {

void TaskEntryDates::rememberSpan()
{
    if (startChecked && dueChecked && start.isValid() && due.isValid() && start <= due)
        span = int(start.daysTo(due));
}

void TaskEntryDates::startChanged(const QDate& date, bool checked)
{
    start = date;
    startChecked = checked;
    if (!checked)
        return;
    dueChecked = true;
    if (span < 0)
        return;
    due = start.addDays(span);
    reminder = due;
}

void TaskEntryDates::dueChanged(const QDate& date, bool checked)
{
    due = date;
    dueChecked = checked;
    reminder = date;
    rememberSpan();
}

} // namespace velmora
