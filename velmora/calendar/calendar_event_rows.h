#pragma once
// How an appointment row becomes an event of the calendar's store and how
// an event's changes go back into its row.

#include "components/scheduler/scheduler_event.h"
#include "datastore/recurrence_engine.h"

#include <QHash>

namespace velmora {

class DataSet;

// The store's custom fields, in the order they are declared.
inline const QString kEventTaskId = QStringLiteral("ITaskID");
inline const QString kEventIsPrivate = QStringLiteral("IsPrivate");
inline const QString kEventIsComplete = QStringLiteral("IsComplete");
inline const QString kEventReadOnly = QStringLiteral("ReadOnly");
inline const QString kEventDisplayText = QStringLiteral("DisplayText");

// A label below 1 shows in this light green.
inline constexpr int kDefaultEventLabel = 8454016;

// The pattern rows by IRecurrencePatternID, read once for a whole load.
using PatternIndex = QHash<qint64, RecurrencePattern>;
PatternIndex IndexPatterns(DataSet* patterns);

// Fills the event from the current appointment row. The series of a master
// comes from its pattern: from the index when given, else by locating the
// pattern row. A row that is no master with IsRecurring set loses any
// series the event had.
void LoadEventFromRow(DataSet* appointments, DataSet* patterns, SchedulerEvent& event,
                      const PatternIndex* index = nullptr);

// Writes the event's times, caption, resource, label, state and all-day flag
// into the row being edited; only the fields the row has.
void WriteEventToRow(const SchedulerEvent& event, DataSet* appointments);

// The custom field read the way the calendar has always compared it: as the
// text "TRUE" without case.
bool EventFlag(const SchedulerEvent& event, const QString& name);
// The event's ITaskID; 0 when it has none yet.
qint64 EventTaskId(const SchedulerEvent& event);

} // namespace velmora

namespace velmora {

// A whole series moved in the calendar: its pattern row follows the event's
// new first occurrence (start day, time of day and length, weekdays and day
// of the month shifted by as many days as the series moved).
void WriteSeriesMoveToPattern(const SchedulerEvent& before, const SchedulerEvent& after, DataSet* patterns);

} // namespace velmora
