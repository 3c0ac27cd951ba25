#pragma once
// The task list's eight views: their codes, captions and the messages that
// choose them, which tasks each shows, which columns it shows, and how a
// row looks in it.

#include "components/grid_column.h"
#include "foundation/date_time.h"
#include "velmora/lists/item_view_rows.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

class DataSet;

enum class TaskView {
    Simple = 1,
    Detailed = 2,
    Active = 3,
    NextSevenDays = 4,
    Overdue = 5,
    ByCategory = 6,
    Completed = 7,
    NotCompleted = 8,
};

// What a list opens with when no task view was chosen before.
inline constexpr TaskView kDefaultTaskView = TaskView::Detailed;

struct TaskViewInfo {
    TaskView view;
    QString caption; // "Simple List", ...
    int message;     // 2158..2165
};

const QList<TaskViewInfo>& TaskViews();
const TaskViewInfo& TaskViewInfoOf(TaskView view);
std::optional<TaskView> TaskViewOfCode(int code);
std::optional<TaskView> TaskViewOfMessage(int message);

// The columns that come and go with the view.
struct TaskViewColumns {
    bool dateCompleted = false;
    bool categories = true;
    bool groupedByCategory = false;
};
TaskViewColumns TaskViewColumnsOf(TaskView view);

// Walks the tasks in their order and gives the rows the view shows, a row
// per category in By Category. The cursor of both datasets is left where
// the walk ends.
QList<ItemViewRow> TaskViewRows(DataSet* tasks, DataSet* patterns, TaskView view);

// Overdue rows red, complete ones struck out; the Completed Tasks view
// holds nothing else, so it marks neither. dueDate: none when not set.
GridRowStyle TaskRowStyle(TaskView view, bool complete, DateTime dueDate);

} // namespace velmora
