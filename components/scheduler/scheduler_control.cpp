/*
 * Hosts a date navigator and six views in a stacked widget beside it, all reading one event store.
 * It keeps the state they share: the selected time cell, the selected events, the resources and
 * the view options. Store changes invalidate every view and the navigator, then refresh the
 * selected events against what the active view shows. Option setters go through applyOptions,
 * which re-centres every view on the first selected day. Drags end in applyDrop, which resolves
 * series, checks overlap and the acceptDrop hook, and then writes the store inside a
 * beginUpdate/endUpdate pair.
 */
#include "components/scheduler/scheduler_control.h"

#include "components/scheduler/date_navigator.h"
#include "components/scheduler/day_view.h"
#include "components/scheduler/month_view.h"
#include "components/scheduler/resource_layout_dialog.h"
#include "components/scheduler/time_grid_view.h"
#include "components/scheduler/year_view.h"
#include "foundation/clock.h"

#include <QApplication>
#include <QClipboard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

bool sameShownEvent(const SchedulerEvent& a, const SchedulerEvent& b)
{
    // All three fields must agree, so two occurrences that differ only in recurrenceIndex count as
    // different shown events.
    return a.id == b.id && a.recurrenceIndex == b.recurrenceIndex && a.type == b.type;
}

bool isRecurring(const SchedulerEvent& event)
{
    // Both an occurrence with a parent and a generated occurrence count as series members for cut
    // and drag.
    return event.parentId != 0 || event.type == etOccurrence;
}

// This field is removed whenever an event is copied or an occurrence is split off, so the new
// event does not carry the series' task row.
const QString kTaskIdField = QStringLiteral("ITaskID");

} // namespace

SchedulerControl::SchedulerControl(QWidget* parent) : QWidget(parent)
{
    m_look.setPalette(palette());
    // Cached so tick can detect when the date rolls over.
    m_today = today().date();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Neither the navigator panel nor the views can be dragged down to zero width.
    m_splitter->setChildrenCollapsible(false);
    m_leftPanel = new QWidget(m_splitter);
    auto* left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    m_navigator = new DateNavigator(*this, m_leftPanel);
    left->addWidget(m_navigator);
    left->addStretch(1);
    m_stack = new QStackedWidget(m_splitter);
    // viewOf indexes this array by casting the kind to an index, so this order must match
    // SchedulerViewKind's values (Day at 0, Month at 3).
    m_views = {new DayView(*this, SchedulerViewKind::Day), new DayView(*this, SchedulerViewKind::WorkWeek),
               new DayView(*this, SchedulerViewKind::Week), new MonthView(*this), new YearView(*this),
               new TimeGridView(*this)};
    for (SchedulerView* view : m_views)
        m_stack->addWidget(view);
    m_splitter->addWidget(m_leftPanel);
    m_splitter->addWidget(m_stack);
    // Index 1 is the stack, so extra width goes to the views and the left panel keeps its size.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setHandleWidth(5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(&m_store, &SchedulerEventStore::eventsChanged, this, &SchedulerControl::storeChanged);
    connect(m_navigator, &DateNavigator::dayClicked, this, &SchedulerControl::goToDate);
    connect(m_navigator, &DateNavigator::eventDropped, this, [this](const EventDragPayload& payload, QDate day) {
        // The event keeps its time of day on the dropped date: an event at 14:30 dropped on
        // another day starts at 14:30 there. Resource 0 keeps the event's own resource.
        moveDroppedEvent(payload, DateTime::fromDate(day) + payload.start.timePart(), 0);
    });
    // The current time line moves and "today" follows midnight.
    m_nowTimer = new QTimer(this);
    m_nowTimer->setInterval(30'000);
    connect(m_nowTimer, &QTimer::timeout, this, &SchedulerControl::tick);
    m_nowTimer->start();

    // goToDate then builds the first selection, for today in the Day view.
    fitNavigator();
    goToDate(m_today);
}

SchedulerControl::~SchedulerControl() = default;

void SchedulerControl::tick()
{
    const QDate now = today().date();
    // Views are re-laid out only when the date changes. The active view is still repainted on
    // every tick so the current-time line moves.
    if (now != m_today) {
        m_today = now;
        m_navigator->update();
        for (SchedulerView* view : m_views)
            view->invalidateLayout();
    }
    activeView()->update();
}

void SchedulerControl::storeChanged()
{
    for (SchedulerView* view : m_views)
        view->invalidateEvents();
    m_navigator->invalidateEvents();
    // The selected events follow their new state; those gone drop out.
    if (!m_selectedEvents.empty()) {
        // Only events the active view still shows survive, so a selected event moved out of the
        // shown period is dropped. The found copies replace the stored ones, so their fields
        // reflect the new state.
        const std::vector<SchedulerEvent>& shown = activeView()->visibleEvents();
        std::vector<SchedulerEvent> kept;
        for (const SchedulerEvent& selected : m_selectedEvents) {
            auto found = std::find_if(shown.begin(), shown.end(),
                                      [&](const SchedulerEvent& event) { return sameShownEvent(event, selected); });
            if (found != shown.end())
                kept.push_back(*found);
        }
        // The signal fires only when an event dropped out; updated fields with an unchanged count
        // emit nothing.
        const bool changed = kept.size() != m_selectedEvents.size();
        m_selectedEvents = std::move(kept);
        if (changed)
            emit eventSelectionChanged();
    }
}

void SchedulerControl::resourcesChanged()
{
    for (SchedulerView* view : m_views)
        view->invalidateEvents();
    m_navigator->invalidateEvents();
}

// --- resources -------------------------------------------------------------

void SchedulerControl::setResources(std::vector<SchedulerResource> resources)
{
    m_resources = std::move(resources);
    resourcesChanged();
}

std::vector<SchedulerResource> SchedulerControl::visibleResources() const
{
    std::vector<SchedulerResource> shown;
    std::copy_if(m_resources.begin(), m_resources.end(), std::back_inserter(shown),
                 [](const SchedulerResource& resource) { return resource.visible; });
    return shown;
}

// Views are invalidated only when visibility actually flips, so apply costs nothing for resources
// it leaves as they are.
void SchedulerControl::setResourceVisible(qint64 id, bool visible)
{
    for (SchedulerResource& resource : m_resources)
        if (resource.id == id && resource.visible != visible) {
            resource.visible = visible;
            resourcesChanged();
        }
}

void SchedulerControl::showResourceLayoutDialog()
{
    ResourceLayoutDialog dialog(*this, this);
    dialog.exec();
}

bool SchedulerControl::showsResource(qint64 resourceId) const
{
    // Events with no resource always show, as do all events when no resources are set or when the
    // id matches no resource.
    if (resourceId == 0 || m_resources.empty())
        return true;
    for (const SchedulerResource& resource : m_resources)
        if (resource.id == resourceId)
            return resource.visible;
    return true;
}

std::vector<SchedulerResource> SchedulerControl::resourceGroups() const
{
    std::vector<SchedulerResource> shown = visibleResources();
    // One visible resource yields no groups: three resources with one visible give an empty list,
    // and two visible give both.
    if (shown.size() < 2)
        shown.clear();
    return shown;
}

// --- views and dates ---------------------------------------------------------

SchedulerView* SchedulerControl::viewOf(SchedulerViewKind kind) const
{
    return m_views[std::size_t(kind)];
}

SchedulerView* SchedulerControl::activeView() const
{
    return viewOf(m_view);
}

void SchedulerControl::setView(SchedulerViewKind kind)
{
    // selectedDays is never empty, so front() is always valid. It is read before switching so the
    // new view opens on the same day.
    const QDate day = selectedDays().front();
    const bool changed = kind != m_view;
    m_view = kind;
    m_stack->setCurrentWidget(activeView());
    goToDate(day);
    // The view is re-centred even when the kind is unchanged, but viewChanged fires only on a real
    // switch.
    if (changed)
        emit viewChanged(kind);
}

void SchedulerControl::goToDate(QDate day)
{
    if (!day.isValid())
        return;
    SchedulerView* view = activeView();
    view->showDate(day);
    const bool wholeDays = m_view == SchedulerViewKind::Month || m_view == SchedulerViewKind::Year;
    // Month and Year select the whole day. The other views select the cell at workStart, so with
    // workStart 08:00 the Day view selects 08:00.
    const DateTime moment = wholeDays ? DateTime::fromDate(day)
                                      : DateTime::fromDate(day) + DateTime::fromTime(m_options.workStart);
    qint64 resource = m_selection.resourceId;
    // Only when resources are grouped is a hidden selected resource replaced by the first visible
    // one.
    if (!resourceGroups().empty() && !showsResource(resource))
        resource = resourceGroups().front().id;
    const SchedulerCell cell = view->cellOf(moment, resource, wholeDays);
    SchedulerSelection selection;
    selection.start = cell.start;
    selection.finish = cell.finish;
    selection.resourceId = cell.resourceId;
    selection.allDay = cell.allDay;
    // Event selection is cleared first, so selectionChanged listeners never see events from the
    // old period.
    clearEventSelection();
    setSelection(selection);
    view->scrollToCell(cell);
}

void SchedulerControl::goToToday()
{
    goToDate(today().date());
}

QList<QDate> SchedulerControl::selectedDays() const
{
    QList<QDate> days;
    // An empty or inverted selection yields just today.
    if (m_selection.finish <= m_selection.start) {
        days << today().date();
        return days;
    }
    // finish is exclusive. Stepping back 1 ms turns Mon 00:00 to Wed 00:00 into Mon and Tue,
    // without Wed.
    const QDate last = m_selection.finish.addMsecs(-1).date();
    for (QDate day = m_selection.start.date(); day <= last; day = day.addDays(1))
        days << day;
    return days;
}

void SchedulerControl::setSelection(const SchedulerSelection& selection)
{
    m_selection = selection;
    // The serial increments on every call, even when the selection is unchanged.
    ++m_selectionSerial;
    SchedulerView* view = activeView();
    const QDate first = selection.start.date();
    // The view moves only when the new start lies outside its shown period; an invalid start
    // leaves it in place.
    if (first.isValid() && (first < view->firstDay() || first > view->lastDay()))
        view->showDate(first);
    periodShown();
    view->update();
    emit selectionChanged();
}

void SchedulerControl::periodShown()
{
    m_navigator->showPeriod(activeView()->firstDay(), activeView()->lastDay(), selectedDays().front());
}

QDate SchedulerControl::firstVisibleDay() const
{
    return activeView()->firstDay();
}

QDate SchedulerControl::lastVisibleDay() const
{
    return activeView()->lastDay();
}

// --- events ------------------------------------------------------------------

std::vector<SchedulerEvent> SchedulerControl::selectedEvents() const
{
    return m_selectedEvents;
}

std::optional<SchedulerEvent> SchedulerControl::focusedEvent() const
{
    if (m_selectedEvents.empty())
        return std::nullopt;
    // toggleEventSelection appends, so the most recently added event is the focused one.
    return m_selectedEvents.back();
}

void SchedulerControl::selectEvents(const std::vector<SchedulerEvent>& events)
{
    m_selectedEvents = events;
    activeView()->update();
    // Emits even when the list is unchanged.
    emit eventSelectionChanged();
}

void SchedulerControl::clearEventSelection()
{
    // Returning early avoids emitting when nothing was selected.
    if (m_selectedEvents.empty())
        return;
    m_selectedEvents.clear();
    activeView()->update();
    emit eventSelectionChanged();
}

bool SchedulerControl::isEventSelected(const SchedulerEvent& event) const
{
    return std::any_of(m_selectedEvents.begin(), m_selectedEvents.end(),
                       [&](const SchedulerEvent& selected) { return sameShownEvent(selected, event); });
}

void SchedulerControl::toggleEventSelection(const SchedulerEvent& event)
{
    auto found = std::find_if(m_selectedEvents.begin(), m_selectedEvents.end(),
                              [&](const SchedulerEvent& selected) { return sameShownEvent(selected, event); });
    if (found != m_selectedEvents.end())
        m_selectedEvents.erase(found);
    else
        m_selectedEvents.push_back(event);
    activeView()->update();
    emit eventSelectionChanged();
}

bool SchedulerControl::overlapsOthers(const SchedulerEvent& before, const SchedulerEvent& dropped) const
{
    // A zero-length event is widened to 1 ms, so an event from 10:00 to 10:00 can still collide.
    // Edges that only touch, one event ending at 10:00 and the next starting at 10:00, do not
    // overlap.
    const DateTime finish = std::max(dropped.finish, dropped.start.addMsecs(1));
    for (const SchedulerEvent& other : m_store.occurrencesIn(dropped.start, finish, dropped.resourceId)) {
        // The moved event's own shown form is skipped. When the dropped event has an id, other
        // entries with the same id and type are skipped too.
        if (sameShownEvent(other, before) || (dropped.id != 0 && other.id == dropped.id && other.type == dropped.type))
            continue;
        if (other.start < finish && std::max(other.finish, other.start.addMsecs(1)) > dropped.start)
            return true;
    }
    return false;
}

bool SchedulerControl::applyDrop(const SchedulerEvent& before, const SchedulerEvent& after)
{
    std::vector<SchedulerEvent> dropped;
    bool series = false;
    if (isRecurring(before)) {
        const std::optional<RecurrenceChoice> choice = ChooseRecurrence(m_hooks, before, RecurrenceSelectionMode::Drag, this);
        // A cancelled choice repaints the view to drop the drag feedback and reports that nothing
        // changed.
        if (!choice) {
            activeView()->update();
            return false;
        }
        if (*choice == RecurrenceChoice::ThisAndFollowing) {
            // The window splits the series and loads it again.
            if (m_hooks.moveFollowing)
                m_hooks.moveFollowing(before, after);
            // Returns true even when no moveFollowing hook is set; the store is not touched here.
            return true;
        }
        if (*choice == RecurrenceChoice::Series) {
            const SchedulerEvent* pattern = m_store.find(before.parentId);
            if (!pattern)
                return false;
            SchedulerEvent moved = *pattern;
            // Start and finish shift separately, so resizing one occurrence resizes the pattern.
            // Dragging a 09:00–10:00 occurrence to 11:00–12:00 moves the pattern and its
            // recurrence start by two hours.
            const DateTime startShift = after.start - before.start;
            moved.start = pattern->start + startShift;
            moved.finish = pattern->finish + (after.finish - before.finish);
            moved.recurrenceInfo.start = pattern->recurrenceInfo.start + startShift;
            moved.resourceId = after.resourceId;
            dropped.push_back(moved);
            series = true;
        } else if (before.type == etCustom) {
            dropped.push_back(after);
        } else {
            // A plain occurrence is first materialised as a custom one at its original start, then
            // given the new times and resource.
            std::optional<SchedulerEvent> changed = m_store.makeOccurrence(before.parentId, before.start, etCustom);
            if (!changed)
                return false;
            changed->start = after.start;
            changed->finish = after.finish;
            changed->resourceId = after.resourceId;
            // A new row for the occurrence, not the series' own.
            changed->customFields.remove(kTaskIdField);
            dropped.push_back(*changed);
        }
    } else {
        dropped.push_back(after);
    }
    // Series moves skip the overlap check.
    if (!m_options.allowOverlap && !series && overlapsOthers(before, dropped.front())) {
        activeView()->update();
        return false;
    }
    // The hook sees the original event and the exact events about to be written; a refusal
    // repaints the view and aborts.
    if (m_hooks.acceptDrop && !m_hooks.acceptDrop(before, dropped)) {
        activeView()->update();
        return false;
    }
    m_store.beginUpdate();
    std::vector<SchedulerEvent> landed;
    for (SchedulerEvent& event : dropped) {
        // Events with id 0 are added and take the id the store returns; the others are updated in
        // place.
        if (event.id == 0)
            event.id = m_store.add(event);
        else
            m_store.update(event);
        landed.push_back(event);
    }
    m_store.endUpdate();
    // A series move leaves the event selection as it is; other moves select the written events.
    if (!series)
        selectEvents(landed);
    return true;
}

std::optional<SchedulerEvent> SchedulerControl::shownEvent(const EventDragPayload& payload) const
{
    // An occurrence is found again among the store's occurrences in its original span by parent
    // and index. Any other payload is looked up by id.
    if (payload.parentId != 0 && payload.recurrenceIndex != 0) {
        const DateTime to = std::max(payload.finish, payload.start.addMsecs(1));
        for (const SchedulerEvent& event : m_store.occurrencesIn(payload.start, to))
            if (event.parentId == payload.parentId && event.recurrenceIndex == payload.recurrenceIndex)
                return event;
        return std::nullopt;
    }
    if (const SchedulerEvent* event = m_store.find(payload.id))
        return *event;
    return std::nullopt;
}

bool SchedulerControl::moveDroppedEvent(const EventDragPayload& payload, DateTime newStart, qint64 resourceId)
{
    const std::optional<SchedulerEvent> before = shownEvent(payload);
    if (!before)
        return false;
    SchedulerEvent after = *before;
    // The same shift is applied to both ends, so the duration is kept: 09:00–09:45 dropped at
    // 13:00 becomes 13:00–13:45.
    const DateTime shift = newStart - before->start;
    after.start = before->start + shift;
    after.finish = before->finish + shift;
    if (resourceId != 0)
        after.resourceId = resourceId;
    // An unchanged start and resource returns false before anyone is asked about the series.
    if (after.start == before->start && after.resourceId == before->resourceId)
        return false;
    return applyDrop(*before, after);
}

qint64 SchedulerControl::addTypedEvent(const QString& caption)
{
    // An empty selection creates nothing and returns 0.
    if (m_selection.finish <= m_selection.start)
        return 0;
    SchedulerEvent event;
    event.caption = caption;
    event.start = m_selection.start;
    event.finish = m_selection.finish;
    event.allDay = m_selection.allDay;
    event.resourceId = m_selection.resourceId;
    // A selection without a resource uses the first visible resource, when there is one.
    if (event.resourceId == 0) {
        const std::vector<SchedulerResource> shown = visibleResources();
        if (!shown.empty())
            event.resourceId = shown.front().id;
    }
    event.id = m_store.add(event);
    // Id 0 from the store selects nothing and is returned as is.
    if (event.id != 0)
        selectEvents({event});
    return event.id;
}

// --- settings ------------------------------------------------------------------

void SchedulerControl::fitNavigator()
{
    // The splitter must not squeeze the months.
    m_leftPanel->setMinimumWidth(m_navigator->sizeHint().width());
    // Makes the splitter re-apply the new minimum width.
    m_splitter->refresh();
}

void SchedulerControl::applyOptions()
{
    fitNavigator();
    for (SchedulerView* view : m_views) {
        // Every view, not just the active one, is re-centred, so switching later shows the same
        // period.
        view->showDate(selectedDays().front());
        view->invalidateEvents();
    }
    m_navigator->invalidateEvents();
    periodShown();
}

void SchedulerControl::setFirstDayOfWeek(int firstDayOfWeek)
{
    // 0 becomes 1 and 9 becomes 7; the store is given the same value.
    m_options.firstDayOfWeek = std::clamp(firstDayOfWeek, 1, 7);
    m_store.setFirstDayOfWeek(m_options.firstDayOfWeek);
    applyOptions();
}

void SchedulerControl::setWorkTime(QTime start, QTime finish)
{
    m_options.workStart = start;
    m_options.workFinish = finish;
    applyOptions();
}

void SchedulerControl::setWorkDays(int dayOfWeekMask)
{
    m_options.workDays = dayOfWeekMask;
    applyOptions();
}

void SchedulerControl::setWorkTimeOnly(bool on)
{
    m_options.workTimeOnly = on;
    applyOptions();
}

void SchedulerControl::setTimeScale(int minutes)
{
    // 2 becomes 5 and 90 becomes 60.
    m_options.timeScale = std::clamp(minutes, 5, 60);
    applyOptions();
}

int SchedulerControl::timeScale() const
{
    return m_options.timeScale;
}

void SchedulerControl::setShowWeekNumbers(bool on)
{
    m_options.showWeekNumbers = on;
    applyOptions();
}

void SchedulerControl::setAllowOverlap(bool on)
{
    // Read only by applyDrop, so no repaint is needed.
    m_options.allowOverlap = on;
}

void SchedulerControl::setWideSplitter(bool on)
{
    m_splitter->setHandleWidth(on ? 50 : 5);
}

void SchedulerControl::setTimeZones(const SchedulerTimeZones& zones)
{
    m_options.timeZones = zones;
    applyOptions();
}

void SchedulerControl::setNavigatorVisible(bool visible)
{
    m_leftPanel->setVisible(visible);
}

bool SchedulerControl::isNavigatorVisible() const
{
    // isHidden reports the panel's own flag even while the control itself is not shown.
    return !m_leftPanel->isHidden();
}

void SchedulerControl::setNavigatorGrid(int rows, int columns)
{
    m_navigator->setGrid(rows, columns);
    fitNavigator();
}

int SchedulerControl::navigatorRows() const
{
    return m_navigator->rows();
}

int SchedulerControl::navigatorColumns() const
{
    return m_navigator->columns();
}

void SchedulerControl::setControlBox(QWidget* box)
{
    // Relies on the panel's layout being the QVBoxLayout made in the constructor.
    auto* layout = static_cast<QVBoxLayout*>(m_leftPanel->layout());
    if (m_controlBox) {
        layout->removeWidget(m_controlBox);
        // The old box is detached, not deleted.
        m_controlBox->setParent(nullptr);
    }
    m_controlBox = box;
    // Below the navigator, taking the rest of the height.
    QLayoutItem* stretch = layout->takeAt(layout->count() - 1);
    delete stretch;
    // The box takes stretch 1; with no box, a plain stretch fills the space instead.
    if (box)
        layout->addWidget(box, 1);
    else
        layout->addStretch(1);
}

void SchedulerControl::setGradients(const SchedulerGradients& gradients)
{
    m_look.setGradients(gradients);
    m_navigator->update();
    activeView()->update();
}

void SchedulerControl::setColorStyle(int style)
{
    m_look.setColorStyle(style);
    m_navigator->update();
    activeView()->update();
}

void SchedulerControl::setHooks(SchedulerHooks hooks)
{
    // The hooks are replaced as a whole set.
    m_hooks = std::move(hooks);
    activeView()->update();
}

// --- commands ------------------------------------------------------------------

void SchedulerControl::copySelection()
{
    if (m_selectedEvents.empty())
        return;
    // A new copy replaces the whole previous clipboard; an empty selection keeps the old one.
    m_clipboard.clear();
    QStringList captions;
    for (const SchedulerEvent& selected : m_selectedEvents) {
        // A copy is a plain event, even of an occurrence of a series.
        SchedulerEvent copy = selected;
        copy.id = 0;
        copy.type = etNone;
        copy.parentId = 0;
        copy.recurrenceIndex = 0;
        copy.recurrenceInfo = RecurrenceInfo();
        copy.customFields.remove(kTaskIdField);
        m_clipboard.push_back(copy);
        captions << selected.caption;
    }
    // The system clipboard gets only the captions, one per line; paste reads m_clipboard.
    QApplication::clipboard()->setText(captions.join(QLatin1Char('\n')));
}

void SchedulerControl::cutSelection()
{
    // A local copy is iterated because storeChanged, connected to the store, replaces
    // m_selectedEvents.
    const std::vector<SchedulerEvent> selected = m_selectedEvents;
    copySelection();
    // Occurrences of a series are only copied; the series stays whole.
    m_store.beginUpdate();
    for (const SchedulerEvent& event : selected)
        if (!isRecurring(event))
            m_store.remove(event.id);
    m_store.endUpdate();
    clearEventSelection();
}

bool SchedulerControl::canPaste() const
{
    return !m_clipboard.empty();
}

void SchedulerControl::paste()
{
    if (m_clipboard.empty() || m_selection.finish <= m_selection.start)
        return;
    // The earliest copy anchors the paste and the others keep their offsets. Copies at 09:00 and
    // 11:00 pasted into a 14:00 cell land at 14:00 and 16:00.
    const DateTime earliest =
        std::min_element(m_clipboard.begin(), m_clipboard.end(), [](const SchedulerEvent& a, const SchedulerEvent& b) {
            return a.start < b.start;
        })->start;
    // Whole days keep the copies' times of day.
    const DateTime target = m_selection.allDay ? m_selection.start.datePart() + earliest.timePart() : m_selection.start;
    const DateTime shift = target - earliest;
    std::vector<SchedulerEvent> pasted;
    m_store.beginUpdate();
    for (SchedulerEvent copy : m_clipboard) {
        copy.start = copy.start + shift;
        copy.finish = copy.finish + shift;
        // A selected resource overrides each copy's resource; 0 keeps the copies' own.
        if (m_selection.resourceId != 0)
            copy.resourceId = m_selection.resourceId;
        // Each copy is taken by value, so m_clipboard keeps id 0 and its original times and can be
        // pasted again.
        copy.id = m_store.add(copy);
        pasted.push_back(copy);
    }
    m_store.endUpdate();
    selectEvents(pasted);
}

} // namespace velmora
