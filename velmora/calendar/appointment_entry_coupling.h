#pragma once
// How the appointment editor's controls follow one another: the end moves
// with the start, and status, percent and completion date stay in step.

#include <QDate>
#include <QTime>

namespace velmora {

// Status codes, in the order the status list shows them.
enum AppointmentStatus { kNotStarted = 0, kInProgress = 1, kCompleted = 2, kWaiting = 3, kDeferred = 4 };

struct AppointmentTimes {
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    int daySpan = 0;     // end date - start date
    int minuteSpan = 30; // end time - start time

    // Takes the spans from the values as they stand.
    void rememberSpans();
    void startDateChanged(const QDate& date);
    void endDateChanged(const QDate& date);
    void startTimeChanged(const QTime& time);
    void endTimeChanged(const QTime& time);
};

struct AppointmentCompletion {
    int status = kNotStarted;
    int percent = 0;
    bool completedChecked = false;
    QDate completed;

    void statusChosen(int status, const QDate& today);
    void percentChosen(int percent, const QDate& today);
    void completedToggled(bool checked, const QDate& today);

    bool isCompleted() const { return status == kCompleted; }
    // The reminder controls, the recurrence and the reminder commands.
    bool reminderAllowed() const { return !isCompleted(); }

private:
    void notStarted();
    void complete(const QDate& today);
};

} // namespace velmora
