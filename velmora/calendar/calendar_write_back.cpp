// TFrmCalendar: what the user changes in the control goes back into the
// rows, and the checks a drop must pass first.

#include "velmora/calendar/frm_calendar.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/occurrence_move.h"
#include "datastore/occurrence_rows.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_rules.h"
#include "datastore/reminder_sync.h"
#include "foundation/debug_agent.h"
#include "velmora/calendar/calendar_schedule_event.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// Trace messages tagged FrmCalendar at trace level; SyncEventToRecord uses them to report which
// key it writes.
void log(const QString& text)
{
    SendDebugMessage(QStringLiteral("FrmCalendar"), kTraceLevel, text);
}

} // namespace

// The ITaskID of the series an event belongs to, found through its parentId in the store. It is 0
// when the event has no parent or the parent is not in the store, so callers can read 0 as "no
// series row".
qint64 TFrmCalendar::masterTaskIdOf(const SchedulerEvent& event) const
{
    if (event.parentId == 0)
        return 0;
    const SchedulerEvent* master = store().find(event.parentId);
    return master ? EventTaskId(*master) : 0;
}

// An occurrence has no row of its own, so the series' ITaskID is used for it instead. An id of 0
// returns false without any lookup.
bool TFrmCalendar::locateEventRow(const SchedulerEvent& event)
{
    qint64 taskId = EventTaskId(event);
    if (event.type == etOccurrence)
        taskId = masterTaskIdOf(event);
    return taskId != 0
        && LocateITaskSubTables(QStringLiteral("ITaskID"), taskId, m_dm.qryAppointments(), m_dm.qryReminders(),
                                m_dm.qryRecurrences());
}

// Copies what posting settled in the row back into the store's event: its ITaskID, the private and
// complete flags where those fields exist, and the reminder flag. SyncEventToRecord does nothing
// while m_loading is set, so this update cannot be written back again. The flag is then restored
// to its earlier value, not simply cleared.
void TFrmCalendar::copyRowStateToEvent(qint64 eventId, DataSet* appointments)
{
    const SchedulerEvent* found = store().find(eventId);
    if (!found)
        return;
    SchedulerEvent event = *found;
    event.setCustomField(kEventTaskId, appointments->fieldByName(QStringLiteral("ITaskID")).asInteger());
    for (const QString& name : {kEventIsPrivate, kEventIsComplete})
        if (Field* field = appointments->findField(name))
            event.setCustomField(name, field->asBoolean());
    event.reminder = appointments->fieldByName(QStringLiteral("HasReminder")).asBoolean();
    const bool loading = m_loading;
    m_loading = true;
    store().update(event);
    m_loading = loading;
}

void TFrmCalendar::SyncEventToRecord(qint64 eventId)
{
    DataSet* appointments = m_dm.qryAppointments();
    DataSet* patterns = m_dm.qryRecurrences();
    DataSet* reminders = m_dm.qryReminders();
    // Nothing is written while events are being loaded, or when the appointment or pattern query
    // is not open.
    if (m_loading || !appointments || !appointments->isActive() || !patterns || !patterns->isActive())
        return;
    const SchedulerEvent* found = store().find(eventId);
    // etException events are never written back.
    if (!found || found->type == etException)
        return;
    const SchedulerEvent event = *found;
    qint64 taskId = EventTaskId(event);
    // A changed occurrence made in the control still carries its series' key
    // until it has a row of its own.
    if (event.type == etCustom && taskId != 0 && taskId == masterTaskIdOf(event))
        taskId = 0;
    log(QStringLiteral("SyncEventToRecord: strTaskID: ") + (taskId == 0 ? QString() : QString::number(taskId)));

    bool isNew = false;
    bool inserted = false;
    // Set only for a located series master: a copy of the event whose start is the one stored in
    // the row. After posting, it shows whether the series itself was moved.
    std::optional<SchedulerEvent> seriesBefore;
    if (taskId == 0) {
        isNew = true;
        if (event.type == etNone) {
            appointments->append();
            inserted = true;
        } else if (event.type == etCustom) {
            if (!LocateITaskSubTables(QStringLiteral("ITaskID"), masterTaskIdOf(event), appointments, reminders,
                                      patterns))
                return;
            if (CreateOccurrence(appointments, m_dm.qryExceptions(), patterns, reminders,
                                 store().originalStart(event), 4)
                == 0)
                return;
        } else {
            return;
        }
    } else {
        if (!LocateITaskSubTables(QStringLiteral("ITaskID"), taskId, appointments, reminders, patterns))
            return;
        if (event.type == etPattern) {
            seriesBefore = event;
            seriesBefore->start = appointments->fieldByName(QStringLiteral("StartDate")).asDateTime();
        }
    }

    // An appended row is already being inserted; only a located or created row needs edit().
    if (!inserted)
        appointments->edit();
    WriteEventToRow(event, appointments);
    // A new item made in the calendar may come with a text (a task dropped
    // on it); the editor would have stored it, so nothing of it is lost.
    if (inserted && !event.message.isEmpty())
        if (Field* body = appointments->findField(QStringLiteral("Body")))
            body->setValue(event.message);
    // A new item gets a reminder unless its reminder time is already past, and an event with its
    // reminder on keeps it. An appended row is set to true; an occurrence takes the event's own
    // flag.
    if ((isNew && !IsReminderPast(appointments, reminders)) || event.reminder)
        appointments->fieldByName(QStringLiteral("HasReminder")).setValue(inserted ? true : event.reminder);
    // A complete item never keeps a reminder, whatever the step above set.
    if (EventFlag(event, kEventIsComplete))
        appointments->fieldByName(QStringLiteral("HasReminder")).setValue(false);
    if (!PostEdition(appointments))
        return;
    appointments->checkBrowseMode();
    // When the master's start moved, the pattern is shifted to match and posted on its own, after
    // the appointment row.
    if (seriesBefore && seriesBefore->start != event.start) {
        WriteSeriesMoveToPattern(*seriesBefore, event, patterns);
        if (!PostEdition(patterns))
            return;
        patterns->checkBrowseMode();
    }
    // Reminders are brought in line only after both rows are posted. After that, the row's state
    // goes back into the event.
    SyncModificationToReminder(appointments, reminders, patterns);
    appointments->checkBrowseMode();
    copyRowStateToEvent(eventId, appointments);
    // Only a move of the series to another day calls RefreshEvent for it; a move within the same
    // day does not.
    if (seriesBefore && seriesBefore->start.dayNumber() != event.start.dayNumber())
        RefreshEvent(EventTaskId(event), false, 1);
}

// Both the dragged event and the landed events are converted to ScheduleEvent, and
// AcceptOccurrenceDrop judges them against the rows. A recurring event whose rows cannot be
// located is accepted without any check. The lambda reports what kind of occurrence the store
// holds for a series on a given day, or nothing when the series' event is unknown.
bool TFrmCalendar::acceptDrop(const SchedulerEvent& before, const std::vector<SchedulerEvent>& dropped)
{
    QList<ScheduleEvent> landed;
    for (const SchedulerEvent& event : dropped)
        landed.append(ToScheduleEvent(store(), event));
    const ScheduleEvent was = ToScheduleEvent(store(), before);
    if (was.isRecurring && !locateEventRow(before))
        return true;
    const SeriesOccurrenceLookup occurrenceOn = [this](const ScheduleEvent& event,
                                                       DateTime day) -> std::optional<TcxEventType> {
        const SchedulerEvent* master = eventOfTask(event.masterId);
        if (!master)
            return std::nullopt;
        return SeriesOccurrenceOn(store(), master->id, day);
    };
    const bool accept = AcceptOccurrenceDrop(was, landed, occurrenceOn, m_dm.qryAppointments(),
                                             m_dm.qryExceptions(), m_dm.qryRecurrences(), m_dm.qryReminders());
    return accept;
}

} // namespace velmora
