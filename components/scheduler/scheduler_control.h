#pragma once
// The calendar's control: the date navigator, the six views over one event
// store and the box beside the navigator. It owns how events are shown,
// selected, typed, dragged and resized; what reaches the database is the
// window's business, told through the store's eventModified and the hooks
// below.

#include "components/scheduler/event_drag_mime.h"
#include "components/scheduler/scheduler_event_store.h"
#include "components/scheduler/scheduler_look.h"
#include "components/scheduler/scheduler_types.h"
#include "components/scheduler/scheduler_view_options.h"

#include <QDate>
#include <QWidget>

#include <array>

#include <functional>
#include <optional>
#include <vector>

class QSplitter;
class QStackedWidget;
class QTimer;

namespace velmora {

class DateNavigator;
class SchedulerView;

class SchedulerControl : public QWidget {
    Q_OBJECT
public:
    explicit SchedulerControl(QWidget* parent = nullptr);
    ~SchedulerControl() override;

    SchedulerEventStore& store() { return m_store; }
    const SchedulerEventStore& store() const { return m_store; }

    // --- resources -------------------------------------------------------
    void setResources(std::vector<SchedulerResource> resources);
    const std::vector<SchedulerResource>& resources() const { return m_resources; }
    std::vector<SchedulerResource> visibleResources() const;
    void setResourceVisible(qint64 id, bool visible);
    // The resource layout dialog: which resources show.
    void showResourceLayoutDialog();

    // --- views and dates -------------------------------------------------
    void setView(SchedulerViewKind kind);
    SchedulerViewKind view() const { return m_view; }
    SchedulerView* activeView() const;
    // Shows the period that holds the day in the current view and selects it.
    void goToDate(QDate day);
    void goToToday();
    // The days of the selection, first to last; never empty.
    QList<QDate> selectedDays() const;
    // The selected time span (whole days in the month and year views) and
    // the resource of the selected cell; 0 when none.
    SchedulerSelection selection() const { return m_selection; }
    void setSelection(const SchedulerSelection& selection);
    // The first and last day the current view shows.
    QDate firstVisibleDay() const;
    QDate lastVisibleDay() const;

    // --- events ----------------------------------------------------------
    // The selected events as shown: occurrences carry parentId and
    // recurrenceIndex; the focused event is the last.
    std::vector<SchedulerEvent> selectedEvents() const;
    std::optional<SchedulerEvent> focusedEvent() const;
    void selectEvents(const std::vector<SchedulerEvent>& events);
    void clearEventSelection();

    // --- settings --------------------------------------------------------
    void setFirstDayOfWeek(int firstDayOfWeek); // 1 Sunday .. 7 Saturday
    void setWorkTime(QTime start, QTime finish);
    void setWorkDays(int dayOfWeekMask);
    void setWorkTimeOnly(bool on);
    void setTimeScale(int minutes); // 5..60
    int timeScale() const;
    void setShowWeekNumbers(bool on);
    void setAllowOverlap(bool on);
    void setWideSplitter(bool on);
    void setTimeZones(const SchedulerTimeZones& zones);
    void setNavigatorVisible(bool visible);
    bool isNavigatorVisible() const;
    void setNavigatorGrid(int rows, int columns);
    int navigatorRows() const;
    int navigatorColumns() const;
    // The widget shown below the date navigator (the calendar's task grid).
    void setControlBox(QWidget* box);
    void setGradients(const SchedulerGradients& gradients);
    // 0..4, the colour styles of the main window.
    void setColorStyle(int style);

    // --- the window's hooks ----------------------------------------------
    void setHooks(SchedulerHooks hooks);
    const SchedulerHooks& hooks() const { return m_hooks; }

    // --- commands --------------------------------------------------------
    void copySelection();
    void cutSelection();
    bool canPaste() const;
    void paste();

    // --- what the views and the navigator share --------------------------
    const SchedulerViewOptions& options() const { return m_options; }
    SchedulerLook& look() { return m_look; }
    SchedulerView* viewOf(SchedulerViewKind kind) const;
    DateNavigator* navigator() const { return m_navigator; }
    // Whether events of the resource show (0: no resource, always shown).
    bool showsResource(qint64 resourceId) const;
    // The visible resources when more than one shows; the views then give
    // each its own columns or rows.
    std::vector<SchedulerResource> resourceGroups() const;
    bool isEventSelected(const SchedulerEvent& event) const;
    bool hasEventSelection() const { return !m_selectedEvents.empty(); }
    void toggleEventSelection(const SchedulerEvent& event);
    // Grows with every change of the selected time, so a view knows when it
    // was changed from elsewhere.
    int selectionSerial() const { return m_selectionSerial; }
    // An event moved or resized to after: asks about a series, checks
    // overlaps and the window's hook, then changes the store. False when
    // nothing changed (cancelled or refused).
    bool applyDrop(const SchedulerEvent& before, const SchedulerEvent& after);
    // An event dragged out and dropped back (on a view or the navigator).
    bool moveDroppedEvent(const EventDragPayload& payload, DateTime newStart, qint64 resourceId);
    // A plain event of the selected time with the caption typed in place;
    // its id in the store.
    qint64 addTypedEvent(const QString& caption);

signals:
    void viewChanged(SchedulerViewKind kind);
    void selectionChanged();
    void eventSelectionChanged();
    // Double-click or Enter on an event; on an empty place.
    void openEventRequested();
    void newEventRequested();
    // The delete key on the selected events.
    void deleteRequested();
    // where: the place clicked; global: where to show the menu.
    void contextMenuRequested(SchedulerHitKind where, QPoint global);
    // A task of the task grid dropped on a time.
    void taskDropped(qint64 taskId, SchedulerSelection at);

private:
    void storeChanged();
    void resourcesChanged();
    void tick();
    void applyOptions();
    void fitNavigator();
    void periodShown();
    bool overlapsOthers(const SchedulerEvent& before, const SchedulerEvent& dropped) const;
    std::optional<SchedulerEvent> shownEvent(const EventDragPayload& payload) const;

    SchedulerEventStore m_store;
    std::vector<SchedulerResource> m_resources;
    SchedulerViewKind m_view = SchedulerViewKind::Day;
    SchedulerSelection m_selection;
    SchedulerHooks m_hooks;
    SchedulerViewOptions m_options;
    SchedulerLook m_look;
    std::vector<SchedulerEvent> m_selectedEvents;
    std::vector<SchedulerEvent> m_clipboard;
    int m_selectionSerial = 0;
    QDate m_today;
    DateNavigator* m_navigator = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_leftPanel = nullptr;
    QWidget* m_controlBox = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTimer* m_nowTimer = nullptr;
    std::array<SchedulerView*, 6> m_views{};
};

} // namespace velmora
