/*
 * Describes the eight task views in one static table and derives from it the lookups by view, code
 * and message, each view's optional columns, the row filter and the row style. TaskViewRows hands
 * the filter to CollectItemViewRows, asking for a row per category only in By Category.
 */
#include "velmora/tasks/task_list_views.h"

#include "datastore/dataset.h"
#include "datastore/task_completion.h"
#include "foundation/clock.h"

namespace velmora {

const QList<TaskViewInfo>& TaskViews()
{
    static const QList<TaskViewInfo> views{
        {TaskView::Simple, QStringLiteral("Simple List"), 2158},
        {TaskView::Detailed, QStringLiteral("Detailed List"), 2159},
        {TaskView::Active, QStringLiteral("Active Tasks"), 2160},
        {TaskView::NextSevenDays, QStringLiteral("Next Seven Days"), 2161},
        {TaskView::Overdue, QStringLiteral("Overdue Tasks"), 2162},
        {TaskView::ByCategory, QStringLiteral("By Category"), 2163},
        {TaskView::Completed, QStringLiteral("Completed Tasks"), 2164},
        {TaskView::NotCompleted, QStringLiteral("Not Completed Tasks"), 2165},
    };
    return views;
}

const TaskViewInfo& TaskViewInfoOf(TaskView view)
{
    for (const TaskViewInfo& info : TaskViews())
        if (info.view == view)
            return info;
    // An unknown view falls back to the default; the table is in code order, so index code minus 1
    // is Detailed at index 1.
    return TaskViews()[int(kDefaultTaskView) - 1];
}

// A code outside 1..8 gives no view.
std::optional<TaskView> TaskViewOfCode(int code)
{
    for (const TaskViewInfo& info : TaskViews())
        if (int(info.view) == code)
            return info.view;
    return std::nullopt;
}

// A message outside 2158..2165 gives no view.
std::optional<TaskView> TaskViewOfMessage(int message)
{
    for (const TaskViewInfo& info : TaskViews())
        if (info.message == message)
            return info.view;
    return std::nullopt;
}

TaskViewColumns TaskViewColumnsOf(TaskView view)
{
    // Starts from the defaults, no date completed, categories shown, no grouping; Simple drops
    // categories, and Simple, By Category and Completed add the date completed.
    TaskViewColumns columns;
    switch (view) {
    case TaskView::Simple:
        columns.dateCompleted = true;
        columns.categories = false;
        break;
    case TaskView::ByCategory:
        columns.dateCompleted = true;
        columns.groupedByCategory = true;
        break;
    case TaskView::Completed: columns.dateCompleted = true; break;
    case TaskView::Detailed:
    case TaskView::Active:
    case TaskView::NextSevenDays:
    case TaskView::Overdue:
    case TaskView::NotCompleted: break;
    }
    return columns;
}

namespace {

// Tests the row each dataset stands on during the walk; Simple, Detailed and By Category show
// every task.
bool shows(DataSet* tasks, DataSet* patterns, TaskView view)
{
    switch (view) {
    case TaskView::Simple:
    case TaskView::Detailed:
    case TaskView::ByCategory: return true;
    case TaskView::Active: return IsTaskActive(tasks, patterns);
    // Only the seven-day test: a further test against whatever pattern row
    // the patterns happen to stand on would hide tasks at random.
    case TaskView::NextSevenDays: return IsDueWithinWeek(tasks);
    case TaskView::Overdue: return IsOverdue(tasks);
    case TaskView::Completed: return IsCompletedTask(tasks);
    case TaskView::NotCompleted: return !IsCompletedTask(tasks);
    }
    return false;
}

} // namespace

QList<ItemViewRow> TaskViewRows(DataSet* tasks, DataSet* patterns, TaskView view)
{
    return CollectItemViewRows(tasks, patterns, view == TaskView::ByCategory,
                               [&] { return shows(tasks, patterns, view); });
}

// The Completed view is tested first, so its rows are never struck out; completion then wins over
// lateness, so a complete task past its due day is struck out, not red.
GridRowStyle TaskRowStyle(TaskView view, bool complete, DateTime dueDate)
{
    if (view == TaskView::Completed)
        return GridRowStyle::Normal;
    if (complete)
        return GridRowStyle::StrikeOut;
    // Only dates are compared, so a task due today stays normal and turns red the next day.
    if (dueDate.hasDatePart() && dueDate.datePart() < today())
        return GridRowStyle::Red;
    return GridRowStyle::Normal;
}

} // namespace velmora
