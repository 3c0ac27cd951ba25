#pragma once
// The small task list beside the calendar: open tasks and those completed
// today, overdue ones in red, completed ones struck out, with a first row to
// type a new task into. Tasks are dragged from it onto the calendar, and
// appointments dropped on it become new tasks.

#include "components/grid_styles.h"
#include "foundation/date_time.h"

#include <QTableWidget>

#include <vector>

namespace velmora {

class DataSet;

struct CalendarTaskRow {
    bool isTask = true;
    bool isRecurring = false;
    bool hasReminder = false;
    int importance = 1;
    bool isComplete = false;
    QString subject;
    QString dueText;
    DateTime dueDate; // day 0 when the task has none
    qint64 taskId = 0;
    QString categories;
};

// The rows of filter 9: every task that is not complete, or that was
// completed today, in the query's order.
std::vector<CalendarTaskRow> CalendarTaskRows(DataSet* tasks);
// Overdue (a due date before today) in red; complete struck out.
GridCellStyle CalendarTaskRowStyle(const CalendarTaskRow& row);

class CalendarTaskGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit CalendarTaskGrid(QWidget* parent = nullptr);

    void fill(DataSet* tasks);
    const std::vector<CalendarTaskRow>& rows() const { return m_rows; }
    // The task of the focused row; 0 on the new-item row or with no rows.
    qint64 currentTaskId() const;
    QList<qint64> selectedTaskIds() const;
    bool hasTasks() const { return !m_rows.empty(); }

    // Posting a grid row (PostToITask): edits the task with that id, or
    // inserts one when the id is 0; a blank subject or importance is left
    // as it was. The task's ITaskID, 0 when nothing was posted.
    static qint64 PostToITask(DataSet* tasks, qint64 taskId, const QString& subject, const QString& importance);

signals:
    void taskFocused(qint64 taskId);
    void openRequested();
    void taskPosted(qint64 taskId);
    // An appointment of the calendar dropped here: its ITaskID (0 for one not
    // yet saved) and its times.
    void appointmentDropped(qint64 taskId, DateTime start, DateTime finish);

protected:
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setRow(int gridRow, const CalendarTaskRow& row);
    void cellEdited(int gridRow, int column);

    DataSet* m_tasks = nullptr;
    std::vector<CalendarTaskRow> m_rows;
    bool m_filling = false;
};

} // namespace velmora
