#pragma once
// The calendar's events as the deletion and drag rules of the rows see them.

#include "components/scheduler/scheduler_event_store.h"
#include "datastore/schedule_event.h"

#include <optional>

namespace velmora {

class DataSet;

// A computed occurrence carries its master's key; every occurrence knows
// where it stood in its series.
ScheduleEvent ToScheduleEvent(const SchedulerEventStore& store, const SchedulerEvent& event);

// What the series has on the day: a stored changed or deleted occurrence
// that stood there, else the computed one; none when it has nothing.
std::optional<TcxEventType> SeriesOccurrenceOn(const SchedulerEventStore& store, qint64 patternId, DateTime day);

struct CalendarDataSets {
    DataSet* items = nullptr;
    DataSet* exceptions = nullptr;
    DataSet* patterns = nullptr;
    DataSet* reminders = nullptr;
};

// Deletes the event from the rows and from the store: the one occurrence
// when occurrenceOnly (or the event is no series), else the whole series.
// False when nothing could be done.
bool DeleteEvent(SchedulerEventStore& store, const CalendarDataSets& data, const SchedulerEvent& event,
                 bool occurrenceOnly);

} // namespace velmora
