// TFrmCalendar: filling the control's store from the rows, and reloading
// single items.

#include "velmora/calendar/frm_calendar.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/record_walk.h"
#include "foundation/debug_agent.h"
#include "foundation/wait_cursor.h"
#include "velmora/calendar/calendar_task_grid.h"
#include "velmora/shell/dm_velmora.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace velmora {

namespace {

// Debug channel name used by every message that log() sends from this file.
const QString kChannel = QStringLiteral("FrmCalendar");

void log(const QString& text)
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

// Maps each task key in the exceptions rows to its OriginalDate, so a full load can look dates up
// in memory instead of locating a row for every occurrence. The first row seen for a key wins and
// later duplicates are skipped. An absent or inactive dataset gives an empty map, and
// CreateEventByType then keeps each row's StartDate.
QHash<qint64, DateTime> indexOriginalDates(DataSet* exceptions)
{
    QHash<qint64, DateTime> dates;
    if (!exceptions || !exceptions->isActive())
        return dates;
    Field& taskId = exceptions->fieldByName(QStringLiteral("ITaskID"));
    Field& original = exceptions->fieldByName(QStringLiteral("OriginalDate"));
    ForEachRecord(exceptions, [&] {
        if (!dates.contains(taskId.asInteger()))
            dates.insert(taskId.asInteger(), original.asDateTime());
    });
    return dates;
}

} // namespace

// Builds one scheduler resource per user row and passes the whole list to the control in a single
// setResources call.
void TFrmCalendar::LoadResources()
{
    std::vector<SchedulerResource> resources;
    DataSet* users = m_dm.qryUsers();
    ForEachRecord(users, [&] {
        SchedulerResource resource;
        resource.id = users->fieldByName(QStringLiteral("UserID")).asInteger();
        resource.name = users->fieldByName(QStringLiteral("FullName")).asString();
        resource.visible = users->fieldByName(QStringLiteral("IsDisplayed")).asBoolean();
        resource.imageIndex = int(users->fieldByName(QStringLiteral("Icon")).asInteger());
        resources.push_back(resource);
    });
    // A lone user is shown even when its IsDisplayed is false, so a one-user calendar always has
    // its resource visible.
    if (resources.size() == 1)
        resources.front().visible = true;
    m_scheduler->setResources(std::move(resources));
}

// A row without an IsPrivate field counts as not private. Whether the row is kept is decided by
// PassesPrivacyFilter and the options' filter.
bool TFrmCalendar::passesFilter(DataSet* appointments) const
{
    const Field* isPrivate = appointments->findField(QStringLiteral("IsPrivate"));
    return PassesPrivacyFilter(m_options.filter, isPrivate && isPrivate->asBoolean());
}

// A key of zero finds nothing. A match by store id is accepted only when the event's own task
// field holds the same key; otherwise the search falls back to the custom field.
const SchedulerEvent* TFrmCalendar::eventOfTask(qint64 taskId) const
{
    if (taskId == 0)
        return nullptr;
    // Loaded events carry their row's key as their own id; those made in the
    // control do not, so they are looked for by the field.
    if (const SchedulerEvent* event = store().find(taskId); event && EventTaskId(*event) == taskId)
        return event;
    return store().findByCustomField(kEventTaskId, taskId);
}

// Makes a bare event for the appointments row under the cursor, of the kind its RecurrenceState
// gives. States 0 and 1 start from an empty event that loadCurrentRow then fills; states 2 to 4
// give an occurrence of the series named by ParentID; any other state logs and gives nothing.
std::optional<SchedulerEvent> TFrmCalendar::CreateEventByType() const
{
    DataSet* appointments = m_dm.qryAppointments();
    const int state = int(appointments->fieldByName(QStringLiteral("RecurrenceState")).asInteger());
    const qint64 taskId = appointments->fieldByName(QStringLiteral("ITaskID")).asInteger();
    const qint64 parentId = appointments->fieldByName(QStringLiteral("ParentID")).asInteger();
    const auto failed = [&]() -> std::optional<SchedulerEvent> {
        log(QStringLiteral("CreateEventByType, Attention: Faile to create a standalone event, ITaskID, ParentID: ")
            + QString::number(taskId) + QStringLiteral(", ") + QString::number(parentId));
        return std::nullopt;
    };
    if (state == 0 || state == 1) {
        SchedulerEvent event;
        // The row's key becomes the event id unless the store already holds that id, in which case
        // the id is 0.
        event.id = store().find(taskId) ? 0 : taskId;
        return event;
    }
    // Only states 2, 3 and 4 are left at this point; negative and larger values end here.
    if (state < 2 || state > 4)
        return failed();

    // The series must already be in the store as a pattern. During a full load, a master row
    // therefore has to be walked before its occurrences; a missing or non-pattern parent is logged
    // and nothing is made.
    const SchedulerEvent* master = eventOfTask(parentId);
    if (!master || master->type != etPattern) {
        log(QStringLiteral("CreateEventByType, ======Fail to find parent event!======, ITaskID, ParentID: ")
            + QString::number(taskId) + QStringLiteral(", ") + QString::number(parentId));
        return failed();
    }
    // The occurrence is placed at its original date in the series, not where it now starts. During
    // a full load that date comes from the prebuilt map, and a key missing from the map keeps
    // StartDate; otherwise the key is located in the exceptions rows.
    DateTime date = appointments->fieldByName(QStringLiteral("StartDate")).asDateTime();
    if (m_originalDates) {
        if (const auto found = m_originalDates->constFind(taskId); found != m_originalDates->constEnd())
            date = *found;
    } else if (DataSet* exceptions = m_dm.qryExceptions();
               exceptions && exceptions->isActive() && exceptions->locate(QStringLiteral("ITaskID"), taskId)) {
        date = exceptions->fieldByName(QStringLiteral("OriginalDate")).asDateTime();
    }
    const TcxEventType type = RecurrenceStateToEventType(state);
    std::optional<SchedulerEvent> occurrence = store().makeOccurrence(master->id, date, type);
    if (!occurrence) {
        log(QStringLiteral("CreateEventByType, dtDate: ") + date.toIsoText());
        // A changed occurrence whose day the series no longer has (its
        // pattern was changed elsewhere) still shows at its own times rather
        // than vanish; a deleted one has nothing left to hide.
        if (type != etCustom)
            return failed();
        // The fallback copies the master whole and detaches it from recurrence (index 0, empty
        // RecurrenceInfo), while parentId still ties it to the series.
        occurrence = *master;
        occurrence->type = etCustom;
        occurrence->parentId = master->id;
        occurrence->recurrenceIndex = 0;
        occurrence->recurrenceInfo = RecurrenceInfo();
    }
    occurrence->id = store().find(taskId) ? 0 : taskId;
    return occurrence;
}

// Fills an event from the current appointments row and stores it. An existing event is copied,
// refilled and updated in place; otherwise CreateEventByType makes one and it is added. Returns
// the existing id, the id that add returns, or 0 when no event could be made. m_patternIndex is
// set only during a full load.
qint64 TFrmCalendar::loadCurrentRow(const SchedulerEvent* existing)
{
    std::optional<SchedulerEvent> event;
    if (existing)
        event = *existing;
    else
        event = CreateEventByType();
    if (!event)
        return 0;
    LoadEventFromRow(m_dm.qryAppointments(), m_dm.qryRecurrences(), *event, m_patternIndex);
    // The colour moves from this row to the stored master: when the two differ, a copy of the
    // master carrying the row's label colour replaces it.
    if (event->parentId != 0) {
        // An occurrence takes its series' colour.
        if (const SchedulerEvent* master = store().find(event->parentId);
            master && master->labelColor != event->labelColor) {
            SchedulerEvent recoloured = *master;
            recoloured.labelColor = event->labelColor;
            store().update(recoloured);
        }
    }
    if (existing) {
        store().update(*event);
        return event->id;
    }
    return store().add(*event);
}

void TFrmCalendar::SyncQueryToEvents(bool singleRow)
{
    DataSet* appointments = m_dm.qryAppointments();
    if (!appointments || !appointments->isActive())
        return;
    WaitCursor wait;
    QElapsedTimer elapsed;
    elapsed.start();
    log(QStringLiteral("SyncQueryToEvents, StartToLoad!"));
    StartTiming(QStringLiteral("Load Records to Schedule"));
    log(QStringLiteral("SyncQueryToEvents, Start to load: ") + QDateTime::currentDateTime().toString(Qt::ISODate));

    m_loading = true;
    // The store is cleared only for a full load; a single row is added beside the events already
    // there.
    if (!singleRow)
        store().clear();
    store().beginUpdate();
    if (singleRow) {
        if (passesFilter(appointments))
            loadCurrentRow(nullptr);
    } else {
        // Both indexes are built once per full load and handed to the row loaders through members.
        // They live in this stack frame, so the members are set back to null before it ends, and
        // CreateEventByType falls back to locating rows whenever they are null.
        const PatternIndex patterns = IndexPatterns(m_dm.qryRecurrences());
        const QHash<qint64, DateTime> originalDates = indexOriginalDates(m_dm.qryExceptions());
        m_patternIndex = &patterns;
        m_originalDates = &originalDates;
        // Rows load in dataset order; an occurrence whose master row comes later finds no pattern
        // and is skipped with a log line.
        ForEachRecord(appointments, [&] {
            if (passesFilter(appointments))
                loadCurrentRow(nullptr);
        });
        m_patternIndex = nullptr;
        m_originalDates = nullptr;
    }
    store().endUpdate();
    m_loading = false;
    LogElapsed(QStringLiteral("Load Records to Schedule"));
    log(QStringLiteral("SyncQueryToEvents, Total Time Loading: ") + QString::number(elapsed.elapsed())
        + QStringLiteral(" Total Events Loaded: ") + QString::number(store().count()));
}

void TFrmCalendar::dropStoredExceptions(qint64 masterEventId)
{
    // Removing and adding the series back drops every occurrence event
    // hanging on it.
    const SchedulerEvent* master = store().find(masterEventId);
    if (!master)
        return;
    // The copy is taken first because master points into the store, which remove changes.
    const SchedulerEvent copy = *master;
    store().remove(masterEventId);
    store().add(copy);
}

// Refreshes one task's event after its row changed. Modes 1 and 2 reload the row into the existing
// event, or add a new one. Mode 5 removes the event without re-reading rows, taking the whole
// series when the event is an occurrence. Any other mode only re-reads the rows. When
// dropExceptions is set, the series is re-added so its stored occurrence events go.
void TFrmCalendar::RefreshEvent(qint64 taskId, bool dropExceptions, int mode)
{
    DataSet* appointments = m_dm.qryAppointments();
    if (!appointments || !appointments->isActive())
        return;
    if (mode != 5) {
        if (appointments->locate(QStringLiteral("ITaskID"), taskId)) {
            // Another program may have changed the row since it was read.
            appointments->resync();
        } else {
            // ... or made it after.
            m_dm.OpenQuery(appointments);
            if (!appointments->locate(QStringLiteral("ITaskID"), taskId))
                return;
        }
        // Patterns are reopened only when already active, so a changed recurrence reaches
        // LoadEventFromRow.
        if (DataSet* patterns = m_dm.qryRecurrences(); patterns && patterns->isActive())
            m_dm.OpenQuery(patterns);
    }
    const SchedulerEvent* found = eventOfTask(taskId);
    // The event is copied because the store is changed below while the event is still needed.
    const std::optional<SchedulerEvent> event = found ? std::optional<SchedulerEvent>(*found) : std::nullopt;
    m_scheduler->clearEventSelection();
    m_loading = true;
    store().beginUpdate();
    if (mode == 1 || mode == 2) {
        // A row that fails the privacy filter is not loaded and gives 0, so nothing is dropped
        // either.
        const qint64 id = passesFilter(appointments) ? loadCurrentRow(event ? &*event : nullptr) : 0;
        if (dropExceptions && id != 0) {
            const SchedulerEvent* loaded = store().find(id);
            // For an occurrence, its series is re-added; otherwise the loaded event itself is.
            dropStoredExceptions(loaded && loaded->parentId != 0 ? loaded->parentId : id);
        }
    } else if (mode == 5 && event) {
        if (event->type == etOccurrence && event->parentId != 0)
            store().remove(event->parentId);
        else
            store().remove(event->id);
    }
    store().endUpdate();
    m_loading = false;
}

// Refills the task box from the tasks query, then updates the task actions for the new rows.
void TFrmCalendar::FillTaskGrid()
{
    m_taskGrid->fill(m_dm.qryTasks());
    updateTaskActions();
}

} // namespace velmora
