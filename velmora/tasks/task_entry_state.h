#pragma once
// The task editor without its window: loads the current (or a new) task into
// plain values, checks and saves them back (completing a recurring task
// moves it on to its next date), and cancels, deletes and moves between
// tasks. TFrmTaskEntry shows it.

#include "velmora/calendar/appointment_entry_coupling.h"
#include "velmora/calendar/appointment_entry_state.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/calendar/item_entry_state.h"
#include "velmora/tasks/task_entry_dates.h"

#include <QString>
#include <QStringList>
#include <QTime>

class QWidget;

namespace velmora {

class DataSet;
class TDMVelmora;

inline constexpr char kDefaultTaskReminderTimeText[] = "8:00 AM";

// What the editor's controls hold.
struct TaskEntryValues {
    QString subject;
    QString location;
    int importance = 1;
    TaskEntryDates dates;
    AppointmentCompletion completion; // percent -1: a text that is no number
    bool hasReminder = false;
    QTime reminderTime; // invalid for a text that is no time
    QString resource;   // a FullName of the resources
    QString contacts;
    QString categories;
    bool isPrivate = false;
    QString bodyRich;
    QString bodyPlain;
    double totalWork = 0;
    double actualWork = 0; // minutes
    QString mileage;
    QString billing;
    QString companies;
};

class TaskEntryState : public ItemEntryState {
public:
    explicit TaskEntryState(TDMVelmora& dm);

    // Mode 2 inserts the new task and posts it at once. False when there is
    // no task to edit.
    bool Load(const TaskEditorRequest& request);
    const TaskEntryValues& loaded() const { return m_loaded; }
    QString caption() const;

    // How the task recurs and reminds; empty for a plain task without reminder.
    QString information() const;

    // The first failed check's message, or empty.
    static QString Validate(const TaskEntryValues& values);
    // Validates (telling the user in a "Warning" box) and writes the values;
    // a completed task is then completed through its recurrence.
    bool Save(const TaskEntryValues& values);
    bool IsChanged(const TaskEntryValues& values) const;
    // The reminder's check box, day or time was changed: the next save times it.
    void reminderTouched() { m_reminderTouched = true; }
    // Stores the completed state at once, then saves (which moves a recurring task on).
    bool MarkComplete(TaskEntryValues values);
    // Saves, moves and loads; false when the save failed or there is nowhere to go.
    bool Navigate(EntryStep step, const TaskEntryValues& values);

    // The dialogs on the stored row; whether they changed something.
    bool RunRecurrence(const TaskEntryValues& values, QWidget* parent);


private:
    void insertNew(const TaskEditorRequest& request);
    void readRow() override;
    void readReminder(TaskEntryValues& values) const;
    bool writeRow(const TaskEntryValues& values);
    void writeReminder(const TaskEntryValues& values);
    bool completeThroughRecurrence(const TaskEntryValues& values);

    bool m_reminderTouched = false;
    TaskEntryValues m_loaded;
};

} // namespace velmora
