/*
 * Translates between the control's stored events and the row-level view of them used for deleting
 * and dragging. ToScheduleEvent describes an event by its row keys. SeriesOccurrenceOn checks
 * stored changed or deleted occurrences before computing one. DeleteEvent deletes rows through
 * DeleteEventRows and mirrors the change in the store, inside one beginUpdate/endUpdate bracket.
 */
#include "velmora/calendar/calendar_schedule_event.h"

#include "datastore/dataset.h"
#include "datastore/occurrence_rows.h"
#include "velmora/calendar/calendar_event_rows.h"

namespace velmora {

ScheduleEvent ToScheduleEvent(const SchedulerEventStore& store, const SchedulerEvent& event)
{
    ScheduleEvent result;
    const SchedulerEvent* master = event.parentId != 0 ? store.find(event.parentId) : nullptr;
    const qint64 masterKey = master ? EventTaskId(*master) : 0;
    qint64 key = EventTaskId(event);
    // An occurrence, or a custom occurrence carrying the same key as its master, is described by
    // the master's key. A custom occurrence with a key of its own keeps it.
    if (event.type == etOccurrence || (event.type == etCustom && key == masterKey))
        key = masterKey;
    if (key != 0)
        result.taskId = key;
    result.caption = event.caption;
    result.type = event.type;
    result.isRecurring = event.type != etNone;
    result.start = event.start;
    result.finish = event.finish;
    result.originalStart = store.originalStart(event);
    result.masterId = event.type == etPattern ? key : masterKey;
    return result;
}

std::optional<TcxEventType> SeriesOccurrenceOn(const SchedulerEventStore& store, qint64 patternId, DateTime day)
{
    const qint64 dayNumber = day.dayNumber();
    // A stored occurrence matches by the day it originally stood on, not the day it was moved to.
    for (const SchedulerEvent& stored : store.storedOccurrencesOf(patternId))
        if (store.originalStart(stored).dayNumber() == dayNumber)
            return stored.type;
    if (const std::optional<SchedulerEvent> computed = store.makeOccurrence(patternId, day, etOccurrence))
        return etOccurrence;
    return std::nullopt;
}

bool DeleteEvent(SchedulerEventStore& store, const CalendarDataSets& data, const SchedulerEvent& event,
                 bool occurrenceOnly)
{
    // Inactive or missing item rows give false, and the store is not touched.
    if (!data.items || !data.items->isActive())
        return false;
    store.beginUpdate();
    const bool recurring = event.type != etNone;
    if (occurrenceOnly || !recurring) {
        const ScheduleEvent rows = ToScheduleEvent(store, event);
        DeleteEventRows(data.items, data.exceptions, data.patterns, data.reminders, &rows, occurrenceOnly);
        // A plain event, or a pattern when occurrenceOnly is set, leaves the store entirely.
        if (!recurring || event.type == etPattern) {
            store.remove(event.id);
        } else if (event.type == etOccurrence || event.type == etCustom) {
            // The series keeps hiding the day as a deleted occurrence.
            SchedulerEvent deleted = event;
            deleted.type = etException;
            // A custom occurrence keeps its id and is updated in place. A computed one is added
            // with id 0 and takes its task key from the items row under the cursor.
            deleted.id = event.type == etCustom ? event.id : 0;
            if (event.type == etCustom) {
                store.update(deleted);
            } else {
                deleted.setCustomField(kEventTaskId, data.items->fieldByName(QStringLiteral("ITaskID")).asInteger());
                store.add(deleted);
            }
        }
    } else {
        // The whole series is deleted through its master. A master that cannot be found deletes
        // nothing, yet the call still returns true.
        const SchedulerEvent* master = event.type == etPattern ? &event : store.find(event.parentId);
        if (master) {
            const SchedulerEvent copy = *master;
            const ScheduleEvent rows = ToScheduleEvent(store, copy);
            DeleteEventRows(data.items, data.exceptions, data.patterns, data.reminders, &rows, false);
            store.remove(copy.id);
        }
    }
    store.endUpdate();
    return true;
}

} // namespace velmora
