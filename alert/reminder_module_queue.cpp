// TDMReminder: the queue of shown reminders, TempNotification: what an
// earlier run left in it, its rows' removal and the marking of their
// reminders as notified.

#include "alert/reminder_module.h"
#include "alert/reminder_module_log.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/item_fields.h"
#include "datastore/query_reload.h"
#include "datastore/record_lookup.h"
#include "foundation/window_messages.h"

#include <algorithm>

namespace velmora {

using namespace reminder_log;

namespace {
const QString kCenterCaption = QStringLiteral("Velmora Center");
} // namespace

bool TDMReminder::queueHoldsEntries() const
{
    return HasRecords(m_qryTempNotification);
}

// Rows of a run that ended without closing its window (killed, or the
// session ended) stand for reminders that were shown and never answered.
// The next search counts them as queued, so without this they would never
// be shown again. Their ways ran when they were queued and do not run again.
void TDMReminder::settleLeftovers()
{
    try {
        // A row whose reminder is gone (its item was deleted since) has
        // nothing to show.
        m_connection->execute(QStringLiteral(
            "DELETE FROM TempNotification WHERE ReminderID NOT IN (SELECT ReminderID FROM Reminders)"));
        m_leftoverNum = m_connection->scalar(QStringLiteral("SELECT COUNT(*) FROM TempNotification")).toInt();
    } catch (const std::exception& error) {
        trace(QStringLiteral("settleLeftovers: ==== E X C E P T I O N==== ") + errorText(error));
    }
    trace(QStringLiteral("Entries left in the queue by an earlier run: ") + QString::number(m_leftoverNum));
    reopenQueue();
}

void TDMReminder::reopenQueue()
{
    DataSet* queue = m_qryTempNotification;
    if (!queue || !m_connection)
        return;
    const qint64 focused = HasRecords(queue) ? integerField(*queue, QStringLiteral("ReminderID")) : 0;
    queue->close();
    queue->open();
    if (focused != 0 && !queue->isEmpty() && !queue->locate(QStringLiteral("ReminderID"), focused))
        queue->first();
}

void TDMReminder::MarkReminderNotified(qint64 reminderID, bool value)
{
    DataSet* reminders = m_qryReminders;
    if (IsDataSetActive(reminders)) {
        const Bookmark kept = reminders->bookmark();
        const bool found = reminders->locate(QStringLiteral("ReminderID"), reminderID);
        if (found) {
            reminders->edit();
            reminders->fieldByName(QStringLiteral("HasNotified")).setValue(value);
            reminders->post();
        }
        if (!kept.isNull() && reminders->bookmarkValid(kept))
            reminders->gotoBookmark(kept);
        if (found)
            return;
    }
    // A queued reminder whose row the loaded query no longer shows (its
    // task changed since the search) is still marked in the file.
    if (m_connection)
        m_connection->execute(QStringLiteral("UPDATE Reminders SET HasNotified = ?1 WHERE ReminderID = ?2"),
                              {value ? 1 : 0, reminderID});
}

// The queue table has no key of its own, so a row is removed by its
// reminder (the queue holds each reminder once) and the queue read again,
// standing on the row that took the removed one's place.
void TDMReminder::deleteQueueRow(DataSet& queue)
{
    if (!queue.keyFieldName().isEmpty()) {
        queue.deleteRecord();
        return;
    }
    const qint64 reminderID = integerField(queue, QStringLiteral("ReminderID"));
    const int position = queue.recNo();
    DbConnection* connection = queue.connection();
    connection->beginTransaction();
    try {
        connection->execute(QStringLiteral("DELETE FROM TempNotification WHERE ReminderID = ?1"), {reminderID});
        connection->commit();
    } catch (...) {
        connection->rollback();
        throw;
    }
    queue.close();
    queue.open();
    if (!queue.isEmpty())
        queue.setRecNo(std::clamp(position, 1, queue.recordCount()));
}

void TDMReminder::DeleteNotification(DataSet* query, bool mark)
{
    if (!HasRecords(query))
        return;
    if (mark)
        MarkReminderNotified(integerField(*query, QStringLiteral("ReminderID")), true);
    try {
        deleteQueueRow(*query);
    } catch (const std::exception&) {
        // The reminder is marked already; a row left behind is not queued again.
    }
    SendMessageToWindow(kCenterCaption, WM_ReminderChanged, 0, 0);
}

void TDMReminder::RemoveNofifications()
{
    DataSet* queue = m_qryTempNotification;
    if (!HasRecords(queue))
        return;
    int removed = 0;
    queue->first();
    while (HasRecords(queue)) {
        try {
            queue->first();
            MarkReminderNotified(integerField(*queue, QStringLiteral("ReminderID")), true);
            deleteQueueRow(*queue);
            ++removed;
        } catch (const std::exception& error) {
            trace(QStringLiteral("Fail to delete one entry in Notification Table.") + kCrLf
                  + QStringLiteral("Reason: ") + Exception::messageOf(error));
            break;
        }
    }
    trace(QStringLiteral("RemoveNofifications() Remove records:") + QString::number(removed));
}

} // namespace velmora
