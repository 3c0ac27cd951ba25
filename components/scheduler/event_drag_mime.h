#pragma once
// What an event carries when it is dragged out of the calendar, and what a
// task carries when it is dragged in.

#include "components/scheduler/scheduler_event.h"

#include <QString>

#include <optional>

class QMimeData;

namespace velmora {

inline const QString kEventMimeType = QStringLiteral("application/x-velmora-event");
inline const QString kTaskMimeType = QStringLiteral("application/x-velmora-task");

// An event's payload, one "key=value" per line: ITaskID (the custom field's
// text), id (the store's), parentId, index (recurrence index), start and
// finish (ISO).
struct EventDragPayload {
    QString taskId;
    qint64 id = 0;
    qint64 parentId = 0;
    int recurrenceIndex = 0;
    DateTime start;
    DateTime finish;
};

EventDragPayload EventDragPayloadOf(const SchedulerEvent& event);
QMimeData* EventMimeData(const SchedulerEvent& event);
std::optional<EventDragPayload> ReadEventMime(const QMimeData* mime);
// The task id of a task dragged from the task grid.
std::optional<qint64> ReadTaskMime(const QMimeData* mime);

} // namespace velmora
