/*
 * ItemEntryState holds the editing state shared by an item entry window: the items dataset, an
 * optional to-do dataset, the task id, mode, saved flag and result code. Cancel, Finish and Delete
 * end an edit by discarding pending changes; Cancel also removes a new row that was never saved,
 * and Delete removes the current one. stepTo moves to a neighbouring item and reloads it, and
 * RunReminder opens the reminder dialog for a saved item. locate repositions the items on m_taskId
 * by ITaskID; Delete, RunReminder and Cancel's removal depend on it succeeding.
 */
#include "velmora/calendar/item_entry_state.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "foundation/debug_agent.h"
#include "platform/dialogs.h"
#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// Returns an empty list for an inactive query; blank or whitespace-only names are skipped, others
// are kept untrimmed.
QStringList namesOf(DataSet* query, const QString& fieldName)
{
    QStringList names;
    if (!IsDataSetActive(query))
        return names;
    const int index = query->fieldByName(fieldName).index();
    for (int position = 0; position < query->recordCount(); ++position) {
        const QString name = query->valueAt(position, index).toString();
        if (!name.trimmed().isEmpty())
            names << name;
    }
    return names;
}

} // namespace

// m_dm is held by reference and must outlive this object; noun and channel only shape the log
// messages.
ItemEntryState::ItemEntryState(TDMVelmora& dm, DataSet* items, DataSet* toDos, QString noun, QString channel)
    : m_dm(dm), m_items(items), m_toDos(toDos), m_noun(std::move(noun)), m_channel(std::move(channel))
{
}

QStringList ItemEntryState::locationNames() const
{
    return namesOf(m_dm.qryPlaces(), QStringLiteral("Name"));
}

QStringList ItemEntryState::resourceNames() const
{
    return namesOf(m_dm.qryUsers(), QStringLiteral("FullName"));
}

void ItemEntryState::log(const QString& text) const
{
    SendDebugMessage(m_channel, kTraceLevel, text);
}

bool ItemEntryState::locate()
{
    // Returns whether a row with the current task id was found.
    return moveToKey(*m_items, QStringLiteral("ITaskID"), m_taskId);
}

void ItemEntryState::Cancel()
{
    if (!IsDataSetActive(m_items))
        return;
    // Pending edits on both datasets are discarded first.
    if (m_items->isEditing())
        m_items->cancel();
    if (m_toDos && m_toDos->isEditing())
        m_toDos->cancel();
    // Mode 2 with nothing saved means the row was inserted for this entry, so cancelling removes
    // it again.
    if (m_mode == 2 && !m_saved && locate()) {
        m_dm.DeleteCurrentEntry(m_items, false);
        log(QStringLiteral("Cancel: the new %1 %2 was removed").arg(m_noun).arg(m_taskId));
    }
    // Result 1 is set only when nothing was saved, so cancelling after an earlier save keeps the
    // earlier result.
    if (!m_saved)
        m_result = 1;
}

void ItemEntryState::Finish()
{
    // Only the items dataset is touched here; to-do edits are left as they are.
    if (IsDataSetActive(m_items) && m_items->isEditing())
        m_items->cancel();
}

void ItemEntryState::Delete()
{
    if (!IsDataSetActive(m_items))
        return;
    if (m_items->isEditing())
        m_items->cancel();
    // If the row cannot be found, nothing is deleted and the result stays unchanged.
    if (!locate())
        return;
    deleteCurrent();
    m_result = 3;
}

void ItemEntryState::deleteCurrent()
{
    m_dm.DeleteCurrentEntry(m_items, false);
}

bool ItemEntryState::stepTo(EntryStep step)
{
    m_items->checkBrowseMode();
    // Bookmark to return to when no row to stop on is found.
    const Bookmark before = m_items->bookmark();
    switch (step) {
    case EntryStep::First:
        m_items->first();
        while (!m_items->eof() && skipsCurrent())
            m_items->next();
        break;
    case EntryStep::Last:
        m_items->last();
        while (!m_items->bof() && skipsCurrent())
            m_items->prior();
        break;
    case EntryStep::Next:
        // Next and Prior always move at least once, then pass over rows skipsCurrent rejects.
        do
            m_items->next();
        while (!m_items->eof() && skipsCurrent());
        break;
    case EntryStep::Prior:
        do
            m_items->prior();
        while (!m_items->bof() && skipsCurrent());
        break;
    case EntryStep::NextIncomplete:
        m_items->next();
        SkipToOpenTask(m_items, false);
        break;
    case EntryStep::PriorIncomplete:
        m_items->prior();
        SkipToOpenTask(m_items, true);
        break;
    }
    const bool incompleteStep = step == EntryStep::NextIncomplete || step == EntryStep::PriorIncomplete;
    // Landing on a skipped row, or on a completed one for the incomplete steps, means the end was
    // reached without a match.
    if (skipsCurrent() || (incompleteStep && booleanField(*m_items, QStringLiteral("IsComplete")))) {
        // Ran out of items to stop on: stay where the user was.
        m_items->gotoBookmark(before);
    }
    // The result and saved flag survive readRow, which is called in mode 1 for an existing row.
    const int result = m_result;
    const bool saved = m_saved;
    m_mode = 1;
    readRow();
    m_result = result;
    m_saved = saved;
    return true;
}

bool ItemEntryState::linkReminderRow(bool typedReminder, bool completed)
{
    DataSet* reminders = m_dm.qryReminders();
    const qint64 reminderId = integerField(*m_items, QStringLiteral("ReminderID"));
    // A row counts as linked only if the id is positive and the reminders dataset can move to it.
    const bool hasRow = reminderId > 0 && moveToKey(*reminders, QStringLiteral("ReminderID"), reminderId);
    if (!booleanField(*m_items, QStringLiteral("HasReminder"))) {
        // A completed item keeps its row (a recurring task's copy takes it
        // along); only its flag is off.
        if (hasRow && !typedReminder && !completed)
            m_dm.SetReminderLink(m_items, reminders, false);
        return false;
    }
    // The item wants a reminder but has no row yet, so one is linked.
    if (!hasRow) {
        m_dm.SetReminderLink(m_items, reminders, true);
        reminders->checkBrowseMode();
    }
    return true;
}

bool ItemEntryState::RunReminder(QWidget* parent)
{
    // A new item without an id cannot get a reminder; the user is told to save first.
    if (m_taskId <= 0) {
        platform::MessageBoxRequest request;
        request.caption = QStringLiteral("Information");
        request.text = QStringLiteral("Please save your new edition before create a reminder.");
        request.icon = platform::DialogIcon::Information;
        request.topmost = true;
        platform::showMessageBox(request);
        return false;
    }
    if (!locate())
        return false;
    m_items->checkBrowseMode();
    // Any dialog result other than 1 counts as a change.
    const bool changed = RunReminderDialog(m_dm, m_items, parent) != 1;
    // The item is located again before it is reloaded and edited.
    locate();
    if (changed) {
        m_items->resync();
        readRow();
        reminderReloaded();
    }
    // Edit mode resumes whether or not the reminder changed.
    beginEditing(*m_items);
    return changed;
}

} // namespace velmora
