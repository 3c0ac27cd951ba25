#pragma once
// One event, to-do or journal entry of an iCalendar file, in our terms: what
// the reader takes from a component and the writer puts into the database.

#include "datastore/recurrence_engine.h"
#include "foundation/date_time.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

enum class CalendarItemKind { Event, Todo, Journal };

struct CalendarItem {
    CalendarItemKind kind = CalendarItemKind::Event;
    QString uid;
    int sequence = 0;
    QString subject;
    QString body;
    QString location;
    QString categories;
    bool allDay = false;
    std::optional<DateTime> start;
    std::optional<DateTime> finish; // an event's end, a to-do's due moment
    std::optional<RecurrencePattern> pattern;
    QList<DateTime> deletedOccurrences;
    std::optional<DateTime> recurrenceId; // set on a changed occurrence of a series
    std::optional<qint64> alarmMinutes;   // before the start (events)
    std::optional<DateTime> alarmAt;      // the moment itself (to-dos)
    int importance = 1;
    bool isPrivate = false;
    bool free = false;
    int percent = 0;
    int status = 0;
    std::optional<DateTime> completed;
};

// "The event "Subject"" (or its UID when it has no subject), for reports.
QString DescribeCalendarItem(const CalendarItem& item);

} // namespace velmora
