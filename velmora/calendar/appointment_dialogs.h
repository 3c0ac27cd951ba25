#pragma once
// The dialogs the appointment and task editors open on their item: its
// reminder settings and its recurrence pattern. Both work on the item's
// stored row; the editors reload what the dialogs changed.

#include <QDate>
#include <QTime>

class QWidget;

namespace velmora {

class DataSet;
class TDMVelmora;

// The reminder of the current row of `items` (qryAppointments or qryTasks,
// a stored row): 0 saved or removed, 1 cancelled.
int RunReminderDialog(TDMVelmora& dm, DataSet* items, QWidget* parent);

struct RecurrenceDialogRequest {
    DataSet* items = nullptr; // qryAppointments or qryTasks, on the item
    bool taskMode = false;
    QDate startDay;
    QDate endDay;
    QTime startTime; // appointments only; invalid when none was given
    QTime endTime;
    int durationMinutes = 30;
    int kind = 5; // of a new item: 1 appointment, 2 all-day, 3 recurring, 4 recurring all-day
};

struct RecurrenceDialogResult {
    int result = 1; // 0 OK, 1 cancelled, 4 recurrence removed
    bool patternChanged = false;
};

RecurrenceDialogResult RunRecurrenceDialog(TDMVelmora& dm, const RecurrenceDialogRequest& request, QWidget* parent);

} // namespace velmora
