/*
 * Writes the rows for single occurrences of a recurring series. CreateOccurrence copies the
 * current master through CloneTask, rewrites the copy's dates, state and parent, and appends an
 * Exceptions row for it. DeleteEventRows turns the deletion of an event into one of two outcomes:
 * the row goes with its dependents, or only that day is marked deleted. Both expect the data sets
 * to be positioned on the event's item when no key is given.
 */
#include "datastore/occurrence_rows.h"

#include "datastore/series_links.h"

#include "datastore/data_channels.h"
#include "datastore/dataset.h"
#include "datastore/item_removal.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/schedule_event.h"
#include "datastore/task_clone.h"
#include "foundation/debug_agent.h"

namespace velmora {

namespace {

// These are RecurrenceState values for an occurrence row; 1 marks a master.
constexpr int kDeletedState = 3;
constexpr int kChangedState = 4;

const QString kITaskID = QStringLiteral("ITaskID");
const QString kParentID = QStringLiteral("ParentID");

void trace(const QString& message)
{
    SendDebugMessage(QString::fromLatin1(kChannelCloneUnit), kTraceLevel, message);
}

} // namespace

qint64 CreateOccurrence(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders, DateTime date,
                        int state)
{
    // Every set must be open and state must be 3 or 4; otherwise no row is made and the result is
    // 0.
    if (!HasRecords(items) || !IsDataSetActive(exceptions) || !IsDataSetActive(patterns)
        || !IsDataSetActive(reminders) || (state != kDeletedState && state != kChangedState))
        return 0;
    try {
        // Only a master can get an occurrence.
        if (items->fieldByName(QStringLiteral("RecurrenceState")).asInteger() != 1)
            return 0;
        const qint64 masterId = items->fieldByName(kITaskID).asInteger();
        // Read before the copy: the pattern is the master's, not the copy's.
        const DateTime startTime = patterns->fieldByName(QStringLiteral("StartTime")).asDateTime().timePart();
        const qint64 duration = patterns->fieldByName(QStringLiteral("Duration")).asInteger();

        // The copy becomes current, and the edit below changes it rather than the master.
        const qint64 newId = CloneTask(items, nullptr, reminders, false, true);
        if (newId == 0) {
            trace(QStringLiteral("CreateOccurrence, ======Fail to create occurence!======, iParentID: ")
                  + QString::number(masterId));
            return 0;
        }
        // For example, a pattern time of 09:30 gives that day at 09:30, and Duration 90 makes
        // DueDate 11:00.
        const DateTime start = date.datePart() + startTime;
        items->edit();
        items->fieldByName(QStringLiteral("StartDate")).setDateTime(start);
        items->fieldByName(QStringLiteral("DueDate")).setDateTime(start.addMinutes(duration));
        items->fieldByName(QStringLiteral("RecurrenceState")).setValue(state);
        items->fieldByName(kParentID).setValue(masterId);
        PostEdition(items);

        exceptions->checkBrowseMode();
        exceptions->append();
        exceptions->fieldByName(kITaskID).setValue(newId);
        exceptions->fieldByName(kParentID).setValue(masterId);
        // OriginalDate takes date as given, including its time, while the start uses only its date
        // part.
        exceptions->fieldByName(QStringLiteral("OriginalDate")).setDateTime(date);
        // IsDeleted is true only for state 3.
        exceptions->fieldByName(QStringLiteral("IsDeleted")).setValue(state == kDeletedState);
        exceptions->fieldByName(QStringLiteral("IsArchived")).setValue(false);
        PostEdition(exceptions);
        return newId;
    } catch (const std::exception& error) {
        LogException(QString::fromLatin1(kChannelCloneUnit), QStringLiteral("CreateOccurrence"), error);
        return 0;
    }
}

bool DeleteEventRows(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders,
                     const ScheduleEvent* event, bool occurrenceOnly, const EventRowDeleter& deleteRow)
{
    if (!event || !IsDataSetActive(items))
        return false;
    // A key counts only when it is valid, not null and not empty text. Without one, the items are
    // used where they stand.
    const bool hasKey = event->taskId.isValid() && !event->taskId.isNull() && !event->taskId.toString().isEmpty();
    // A key that cannot be located ends the call with true, and nothing is deleted.
    if (hasKey && !LocateITaskSubTables(kITaskID, event->taskId, items, reminders, patterns))
        return true;

    // A single item, or a whole series, goes as a row. The given deleter is used when there is
    // one; otherwise the dependents go first, and then the row if the items held records.
    if (!(occurrenceOnly && event->isRecurring)) {
        if (deleteRow)
            deleteRow(*items);
        else if (DeleteItemDependents(items, exceptions, patterns, reminders, nullptr))
            DeleteARecord(items);
        return true;
    }
    // Otherwise only this day goes. A computed occurrence gets a new row in state 3, and an
    // existing occurrence row is set to 3.
    switch (event->type) {
    case etPattern:
    case etOccurrence:
        CreateOccurrence(items, exceptions, patterns, reminders, event->originalStart, kDeletedState);
        break;
    case etCustom:
        SetOccurrenceState(items, exceptions, kDeletedState);
        break;
    case etNone:
    case etException:
        // A deleted occurrence already hides its day.
        break;
    }
    return true;
}

} // namespace velmora
