#pragma once
// The editors the calendar opens: the appointment editor and the task
// editor. The windows that edit appointments and tasks install theirs;
// until then the calendar shows the item as a read-only summary.

#include "foundation/date_time.h"

#include <QString>

class QWidget;

namespace velmora {

class TDMVelmora;

// Kinds of a new item: 1 appointment, 2 all-day event, 3 recurring
// appointment, 4 recurring all-day event; 5 an item being opened.
struct AppointmentEditorRequest {
    int mode = 1; // 1 edit the current row of qryAppointments, 2 new
    int kind = 5;
    DateTime start;
    DateTime finish;
    qint64 userId = 0;
    QString subject;
    QString body;
};

// 0 saved, 3 deleted, anything else left without saving.
struct AppointmentEditorResult {
    int result = 2;
    qint64 taskId = 0;
    bool patternChanged = false;
};

struct TaskEditorRequest {
    int mode = 1; // 1 the current row of qryTasks, 2 new
    QString subject;
    QString body;
    DateTime start;
    DateTime due;
};

class CalendarEditors {
public:
    virtual ~CalendarEditors() = default;
    virtual AppointmentEditorResult openAppointment(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                                    QWidget* parent) = 0;
    // Whether a task was saved.
    virtual bool openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget* parent) = 0;
};

// The editors in use: the installed ones, else the summaries.
CalendarEditors& CurrentCalendarEditors();
// The read-only summaries, for an installed editor that has no window of its own for a kind.
CalendarEditors& SummaryCalendarEditors();
// The caller keeps them alive while installed; nullptr restores the summaries.
void InstallCalendarEditors(CalendarEditors* editors);
// Without an appointment editor the calendar makes a new appointment itself,
// as if it had been typed in.
bool CalendarEditorsInstalled();

} // namespace velmora
