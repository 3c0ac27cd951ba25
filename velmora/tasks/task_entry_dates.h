#pragma once
// How the task editor's dates follow one another: the due date keeps its
// distance from the start, and the reminder day follows the due day.

#include <QDate>

namespace velmora {

struct TaskEntryDates {
    bool startChecked = false;
    QDate start;
    bool dueChecked = false;
    QDate due;
    QDate reminder;
    int span = -1; // due - start in days; -1 while none is known

    // Takes the span from the dates as they stand, when both are set and in order.
    void rememberSpan();
    // Setting the start sets the due date too, keeping the span.
    void startChanged(const QDate& date, bool checked);
    void dueChanged(const QDate& date, bool checked);
};

} // namespace velmora
