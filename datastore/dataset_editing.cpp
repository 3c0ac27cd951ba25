// The dataset's editing states: the buffer a new or edited record is typed
// into, posting and cancelling it with their events, deleting, and reading
// the current record again.
#include "datastore/dataset.h"

#include "datastore/abort_error.h"
#include "datastore/record_store.h"
#include "platform/exception.h"

#include <algorithm>

namespace velmora {

// During edit or insert, fields read the buffer; otherwise they read the current row's stored
// value. The result is null when inactive or when there is no current record.
QVariant DataSet::currentValue(int index) const
{
    if (isEditing())
        return m_buffer[size_t(index)];
    if (!isActive())
        return {};
    syncWithStore();
    const qint64 row = currentRow();
    return row >= 0 ? m_store->value(row, index) : QVariant();
}

void DataSet::setBufferValue(int index, const QVariant& value)
{
    // Assigning outside edit or insert raises. Marking the field assigned makes writeInsert send
    // it, even when the value is null.
    if (!isEditing())
        throw Exception(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name()));
    m_buffer[size_t(index)] = value;
    m_assigned[size_t(index)] = 1;
    m_modified = true;
    notifyCurrent();
}

// Order: post or cancel any pending edit, beforeInsert, a fresh buffer of nulls, the insert place,
// the Insert state, then onNewRecord. A throw from onNewRecord drops the buffer and returns to
// Browse.
void DataSet::startNewRecord(bool atEnd)
{
    requireActive();
    checkBrowseMode();
    if (m_events.beforeInsert)
        m_events.beforeInsert(*this);
    syncWithStore();
    m_buffer.assign(m_fields.size(), QVariant());
    m_assigned.assign(m_fields.size(), 0);
    // Example with 5 visible records standing at position 2: insert takes place 2 (recNo 3), while
    // append, or no current record, takes place 5 (recNo 6).
    m_insertPosition = atEnd || m_position < 0 ? int(m_view.size()) : m_position;
    setState(DataSetState::Insert);
    try {
        if (m_events.onNewRecord)
            m_events.onNewRecord(*this);
    } catch (...) {
        m_buffer.clear();
        setState(DataSetState::Browse);
        throw;
    }
    // Cleared after onNewRecord, so values set there do not count as changes: checkBrowseMode
    // cancels a record holding only those values.
    m_modified = false;
    if (m_events.afterInsert)
        m_events.afterInsert(*this);
    notifyCurrent();
}

void DataSet::insert()
{
    startNewRecord(false);
}

void DataSet::append()
{
    startNewRecord(true);
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    syncWithStore();
    // Editing an empty dataset starts an insert instead.
    if (m_view.empty()) {
        insert();
        return;
    }
    if (m_events.beforeEdit)
        m_events.beforeEdit(*this);
    // The buffer starts as a copy of the stored values. m_assigned is reset here but only read
    // when inserting.
    m_buffer = m_store->values(currentRow());
    m_assigned.assign(m_fields.size(), 0);
    m_modified = false;
    setState(DataSetState::Edit);
    if (m_events.afterEdit)
        m_events.afterEdit(*this);
    notifyCurrent();
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    if (m_events.beforePost)
        m_events.beforePost(*this);
    // The record the update writes (writeRecord takes the same one).
    const Bookmark edited{m_state == DataSetState::Edit ? currentRow() : -1};
    // AbortError passes straight through without onPostError. Retry repeats only while still
    // editing, so a handler that cancels ends the loop. Abort raises through Abort(), and Fail
    // rethrows the original error.
    for (;;) {
        try {
            writeRecord();
            break;
        } catch (const AbortError&) {
            throw;
        } catch (const std::exception& error) {
            PostErrorAction action = PostErrorAction::Fail;
            if (m_events.onPostError)
                m_events.onPostError(*this, error, action);
            if (action == PostErrorAction::Retry && isEditing())
                continue;
            if (action == PostErrorAction::Abort)
                Abort();
            throw;
        }
    }
    // Reached only after a successful write. A failed post leaves the state and buffer intact for
    // another try.
    m_buffer.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    if (m_events.afterPost)
        m_events.afterPost(*this);
    if (!edited.isNull() && !controlsDisabled())
        emit recordPosted(edited);
    notifyData();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (m_events.beforeCancel)
        m_events.beforeCancel(*this);
    m_buffer.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    // Syncing here picks up changes made through clones meanwhile. The cursor stays on the record
    // it was on.
    syncWithStore();
    if (m_events.afterCancel)
        m_events.afterCancel(*this);
    notifyCurrent();
}

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::deleteRecord()
{
    requireActive();
    // Deleting an unposted new record only cancels it, and nothing is written.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    syncWithStore();
    if (m_view.empty())
        throw Exception(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name()));
    if (m_events.beforeDelete)
        m_events.beforeDelete(*this);
    // Checked after beforeDelete, so that handler runs even when the delete then raises.
    if (m_keyIndex < 0)
        throw Exception(QStringLiteral("%1: the query has no key field to delete by").arg(name()));
    const qint64 row = currentRow();
    // Unlike post, an AbortError raised by the write reaches onDeleteError too, and Retry repeats
    // without any further check.
    for (;;) {
        try {
            writeDelete(row);
            break;
        } catch (const std::exception& error) {
            PostErrorAction action = PostErrorAction::Fail;
            if (m_events.onDeleteError)
                m_events.onDeleteError(*this, error, action);
            if (action == PostErrorAction::Retry)
                continue;
            if (action == PostErrorAction::Abort)
                Abort();
            throw;
        }
    }
    // The store changes only after the file's delete succeeded; the version bump lets clones see
    // it.
    m_store->markDeleted(row);
    ++m_store->version;
    const int position = m_position;
    rebuildView(-1);
    // Deleting position 4 of 5 leaves 4 records, and min(4,3) puts the cursor on the new last one.
    // Deleting position 1 keeps position 1, which now holds the following record.
    m_position = m_view.empty() ? -1 : std::min(position, int(m_view.size()) - 1);
    m_bof = m_position <= 0;
    m_eof = m_view.empty();
    if (m_events.afterDelete)
        m_events.afterDelete(*this);
    // Only afterScroll fires, because the cursor moved through the deletion rather than through
    // moveTo.
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
    notifyData();
}

void DataSet::resync()
{
    requireActive();
    syncWithStore();
    const qint64 row = currentRow();
    if (row < 0 || m_keyIndex < 0)
        return;
    std::vector<QVariant> values = m_store->values(row);
    // The row is read again by its key as first read. Replacing it and bumping the version lets
    // every cursor on the store see the new values.
    readBack(m_store->original(row, m_keyIndex).toLongLong(), values);
    m_store->replace(row, values);
    ++m_store->version;
    syncWithStore();
    notifyCurrent();
}

} // namespace velmora
