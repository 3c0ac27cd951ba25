/*
 * Keeps the appointment editor's linked values in step without touching any widget.
 * AppointmentTimes records the day and minute spans between start and end: moving the start
 * carries the end along by those spans, and moving the end measures them again.
 * AppointmentCompletion keeps status, percent and the completed box consistent, sending the
 * extremes (not started, 0 % or less, completed, 100 % or more) through notStarted or complete.
 */
#include "velmora/calendar/appointment_entry_coupling.h"

namespace velmora {

void AppointmentTimes::rememberSpans()
{
    // An invalid date on either side sets daySpan to 0, so a later start date change puts the end
    // on the same day.
    daySpan = startDate.isValid() && endDate.isValid() ? int(startDate.daysTo(endDate)) : 0;
    if (!startTime.isValid() || !endTime.isValid())
        return;
    // Example: 09:00 to 10:30 gives 90; 23:00 to 01:00 gives -1320, stored as 1321.
    const int minutes = startTime.secsTo(endTime) / 60;
    // A span that runs over midnight is kept one minute longer, as it always was.
    minuteSpan = minutes >= 0 ? minutes : -minutes + 1;
}

void AppointmentTimes::startDateChanged(const QDate& date)
{
    startDate = date;
    // Example: daySpan 2 and a new start on the 10th puts the end on the 12th.
    endDate = date.addDays(daySpan);
}

void AppointmentTimes::endDateChanged(const QDate& date)
{
    endDate = date;
    if (startDate.isValid() && date.isValid())
        daySpan = int(startDate.daysTo(date));
}

void AppointmentTimes::startTimeChanged(const QTime& time)
{
    startTime = time;
    // An invalid time leaves endTime as it was.
    if (time.isValid())
        endTime = time.addSecs(minuteSpan * 60);
}

void AppointmentTimes::endTimeChanged(const QTime& time)
{
    endTime = time;
    // Both spans are measured again, daySpan included, from the dates as they stand.
    rememberSpans();
}

void AppointmentCompletion::notStarted()
{
    percent = 0;
    status = kNotStarted;
    completedChecked = false;
}

void AppointmentCompletion::complete(const QDate& today)
{
    // A completion date that is already checked and valid is kept; otherwise today's date is used.
    if (!completedChecked || !completed.isValid())
        completed = today;
    completedChecked = true;
    percent = 100;
    status = kCompleted;
}

void AppointmentCompletion::statusChosen(int chosen, const QDate& today)
{
    if (chosen == kNotStarted) {
        notStarted();
    } else if (chosen == kCompleted) {
        complete(today);
    } else {
        // Waiting and Deferred keep the percent but clear the completed box.
        status = chosen;
        completedChecked = false;
    }
}

void AppointmentCompletion::percentChosen(int chosen, const QDate& today)
{
    if (chosen <= 0) {
        notStarted();
    } else if (chosen >= 100) {
        complete(today);
    } else {
        percent = chosen;
        // Example: choosing 50 while Completed moves the status to In Progress; while Waiting it
        // stays Waiting.
        if (status == kNotStarted || status == kCompleted)
            status = kInProgress;
        completedChecked = false;
    }
}

void AppointmentCompletion::completedToggled(bool checked, const QDate& today)
{
    if (checked)
        complete(today);
    else
        notStarted();
}

} // namespace velmora
