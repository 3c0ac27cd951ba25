/*
 * Deletes the rows that hang on a task or appointment, leaving the item row itself for the caller.
 * DeleteItemDependents reads the key and kind from the current row and deletes in order. For an
 * appointment, that means its exceptions and, for a master, the occurrence rows that remain; then
 * the recurrence and reminder; then the to-dos. The occurrence helper moves the items back to the
 * master, because the steps after it read the current row.
 */
#include "datastore/item_removal.h"

#include "datastore/dataset.h"
#include "datastore/general_handlers.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "datastore/query_tags.h"
#include "datastore/record_lookup.h"
#include "datastore/series_links.h"

#include <QList>

namespace velmora {

namespace {

const QString kITaskID = QStringLiteral("ITaskID");
const QString kParentID = QStringLiteral("ParentID");
const QString kReminderID = QStringLiteral("ReminderID");

// Occurrence rows of the master that have no Exceptions row to be found
// by: they would stand for a series that no longer exists.
void deleteUnlistedOccurrences(DataSet& items, DataSet* reminders, qint64 masterKey)
{
    QList<qint64> occurrences;
    {
        // A clone walks the rows, so the items keep their position while keys are gathered.
        // Deleting happens only after the walk.
        auto walker = items.clone();
        for (walker->first(); !walker->eof(); walker->next()) {
            const qint64 key = integerField(*walker, kITaskID);
            // The master is skipped even if its ParentID holds its own key.
            if (key != masterKey && integerField(*walker, kParentID) == masterKey)
                occurrences.append(key);
        }
    }
    for (qint64 occurrence : occurrences) {
        // An occurrence already gone, for example one removed with the exceptions, is skipped.
        if (!items.locate(kITaskID, occurrence))
            continue;
        // The reminder key is read while the row is still current, before it is deleted.
        const qint64 reminderId = integerField(items, kReminderID);
        // The reminder is deleted only when the row delete succeeded, the row had a reminder, and
        // the reminders are open.
        if (DeleteARecord(&items) && reminderId > 0 && IsDataSetActive(reminders)
            && moveToKey(*reminders, kReminderID, reminderId))
            DeleteARecord(reminders);
    }
    // Moving back to the master lets RemoveRecurrenceAndReminder and the to-do lookup read it.
    items.locate(kITaskID, masterKey);
}

void deleteToDos(DataSet& items, DataSet* toDos, qint64 itemKey, bool isTask)
{
    if (toDos) {
        // A master moved while its controls were disabled has not told its
        // details, which would still hold the to-dos of another item.
        if (!toDos->connection())
            return;
        // Reopening makes the detail query list the current item's to-dos before all its rows go.
        toDos->close();
        toDos->open();
        DeleteAllRecords(toDos, false);
        return;
    }
    if (!items.connection())
        return;
    // Without a detail query, a query of its own selects the to-dos by the item's key and by link
    // type T or A.
    DataSet own(items.connection());
    own.setObjectName(QStringLiteral("qryToDoList"));
    own.setTag(isTask ? kTagTaskToDos : kTagAppointmentToDos);
    own.setSql(QStringLiteral("SELECT * FROM ToDoList WHERE (LinkID = %1) AND (LinkType = '%2')")
                   .arg(itemKey)
                   .arg(isTask ? QLatin1Char('T') : QLatin1Char('A')));
    AttachGeneralHandlers(own);
    own.open();
    DeleteAllRecords(&own, false);
}

} // namespace

bool DeleteItemDependents(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders,
                          DataSet* toDos)
{
    if (!HasRecords(items))
        return false;
    const qint64 key = integerField(*items, kITaskID);
    const bool isTask = booleanField(*items, QStringLiteral("IsTask"), true);
    // Only appointments have exception and occurrence rows to remove.
    if (!isTask) {
        // RecurrenceState 1 marks a master.
        const bool isMaster = integerField(*items, QStringLiteral("RecurrenceState")) == 1;
        DeleteAppointmentExceptions(items, exceptions, reminders);
        if (isMaster)
            deleteUnlistedOccurrences(*items, reminders, key);
    }
    RemoveRecurrenceAndReminder(items, reminders, patterns);
    deleteToDos(*items, toDos, key, isTask);
    return true;
}

} // namespace velmora
