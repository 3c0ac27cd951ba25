// TFrmCalendar: its actions, the context menus built as they open, and the
// wiring between the control, the task grid and the rows.

#include "velmora/calendar/frm_calendar.h"

#include "datastore/dataset.h"
#include "foundation/debug_agent.h"
#include "velmora/calendar/calendar_task_grid.h"
#include "velmora/lists/calendar_filter.h"
#include "velmora/lists/frm_edit_label.h"
#include "velmora/lists/frm_filter.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QMenu>

namespace velmora {

namespace {

// One entry of kActions: the object name that callers use to look the action up, the caption with
// its & accelerator, and whether the action carries a check mark.
struct ActionInfo {
    const char* name;
    const char* caption;
    bool checkable = false;
};

// Every action of the window; those that do nothing are kept, as callers
// look them up by name.
constexpr ActionInfo kActions[] = {
    {"ActionNewAppointment", "New App&ointment"},
    {"ActionNewAllDayEvent", "New All Day &Event"},
    {"ActionNewRecurringAppointment", "New Recurring &Appointment"},
    {"ActionNewRecurringEvent", "New Recurring E&vent"},
    {"ActionNewAssignment", "New Assignment"},
    {"ActionNewTimeEntry", "New Time Entry"},
    {"ActionNewRecurringAssignment", "New Recurring Assignment"},
    {"ActionOpenEvent", "&Open..."},
    {"ActionEditSeries", "Edit &Series"},
    {"ActionDeleteEvent", "&Delete"},
    {"ActionEventCopy", "Copy"},
    {"ActionEventCut", "Cut"},
    {"ActionEventPaste", "Paste"},
    {"ActionSetCompleteFlag", "&Mark Complete", true},
    {"ActionSetPrivateFlag", "Private", true},
    {"ActionCategories", "Categories"},
    {"ActionEditLabel", "Edit Label"},
    {"ActionFilter", "Filter..."},
    {"ActionApplyFilter", "Apply Filter", true},
    {"ActionRefresh", "Refresh"},
    {"ActionDisplayDateNavigator", "Display Date Navigator", true},
    {"ActionDisplayWorkTime", "Display Work Time Only", true},
    {"ActionVertSplitter", "&Splitter"},
    {"ActionResourcelayout", "Resource layout"},
    {"ActionChangeTimeZone", "Change Time Zone"},
    {"ActionSwtichToDayView", "Day"},
    {"ActionSwitchToWorkDaysView", "Work Days"},
    {"ActionSwitchToWeekView", "Week"},
    {"ActionSwitchToMonthView", "Month"},
    {"ActionSwtichToTimeGridView", "Time Grid"},
    {"ActionExportToExcelFile", "Excel"},
    {"ActionExportToTextFile", "Text"},
    {"ActionExportToHTMLFile", "HTML"},
    {"ActionExportToXMLFile", "XML"},
    {"ActionPrint", "Print"},
    {"ActionOpenTask", "&Open..."},
    {"ActionNewTask", "New T&ask"},
    {"ActionMarkCompleteTask", "&Mark Complete"},
    {"ActionCategoriesTask", "Categor&ies..."},
    {"ActionDeleteTask", "&Delete"},
    {"ActionSwitchToANewTaskLikeThisOne", "Switch to a new task like this one"},
    {"ActionHDIBrowseCalendar", "Browse Calendar"},
    {"ActionSaveAs", "Save As..."},
    {"ActionEditOccurence", "Edit Occurrence"},
};

} // namespace

// Creates every action from kActions, stores each in m_actions under its object name, and then
// connects the actions that have behaviour. The table loop must run first, because the on helper
// and every later call fetch actions through action(name).
void TFrmCalendar::createActions()
{
    for (const ActionInfo& info : kActions) {
        auto* action = new QAction(QString::fromUtf8(info.caption), this);
        action->setObjectName(QLatin1String(info.name));
        action->setCheckable(info.checkable);
        m_actions.insert(action->objectName(), action);
    }
    // Connects a named action's triggered signal to a handler, with the window as the context
    // object, so Qt drops the connection when the window is destroyed.
    const auto on = [this](const char* name, auto handler) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    // Mode 2 is the editor mode that inserts a new row and posts it at once. With mode 2, kinds 3
    // and 4 make the editor open the recurrence dialog straight away.
    on("ActionNewAppointment", [this] { OpenAppointmentEditor(2, 1); });
    on("ActionNewAllDayEvent", [this] { OpenAppointmentEditor(2, 2); });
    on("ActionNewRecurringAppointment", [this] { OpenAppointmentEditor(2, 3); });
    on("ActionNewRecurringEvent", [this] { OpenAppointmentEditor(2, 4); });
    // Assignments and time entries reuse the plain appointment kind, and the recurring assignment
    // reuses kind 3.
    on("ActionNewAssignment", [this] { OpenAppointmentEditor(2, 1); });
    on("ActionNewTimeEntry", [this] { OpenAppointmentEditor(2, 1); });
    on("ActionNewRecurringAssignment", [this] { OpenAppointmentEditor(2, 3); });
    on("ActionOpenEvent", [this] { openSelectedEvent(); });
    // Mode 1 does not insert a row. Kind 5 is the editor state's default kind.
    on("ActionEditSeries", [this] { OpenAppointmentEditor(1, 5); });
    on("ActionDeleteEvent", [this] { deleteSelectedEvents(); });
    on("ActionEventCopy", [this] {
        m_scheduler->copySelection();
        // m_clipboard only records that a copy or cut has happened in this window. Until then,
        // Paste does nothing and its menu entries are disabled.
        m_clipboard = true;
    });
    on("ActionEventCut", [this] {
        m_scheduler->cutSelection();
        m_clipboard = true;
    });
    on("ActionEventPaste", [this] {
        if (m_clipboard)
            m_scheduler->paste();
    });
    on("ActionSetCompleteFlag", [this] { toggleComplete(); });
    on("ActionSetPrivateFlag", [this] { togglePrivate(); });
    on("ActionCategories", [this] { chooseCategories(); });
    on("ActionEditLabel", [this] {
        // The dialog gets the default label colors and a callback that reloads the data module's
        // calendar labels.
        TFrmEditLabel dialog(defaultCalendarLabelColors(), [this] { m_dm.loadCalendarLabels(); }, this);
        runDialog(dialog);
    });
    on("ActionFilter", [this] {
        TFrmFilter dialog(this);
        // On cancel nothing changes. On accept, the filter is read back through
        // ReadCalendarFilter, the Apply Filter check mark is set to match it, and the query is
        // synced to the events.
        if (runDialog(dialog) == QDialog::Accepted) {
            m_options.filter = ReadCalendarFilter();
            action(QStringLiteral("ActionApplyFilter"))->setChecked(m_options.filter.applyFilter);
            SyncQueryToEvents();
        }
    });
    on("ActionApplyFilter", [this] {
        // The action is checkable, so by the time triggered fires, its checked state already holds
        // the new value; that value is stored and then written out.
        m_options.filter.applyFilter = action(QStringLiteral("ActionApplyFilter"))->isChecked();
        WriteCalendarFilter(m_options.filter);
        SyncQueryToEvents();
    });
    on("ActionRefresh", [this] { Refresh(); });
    // F5 works anywhere inside the window, because the action is added to the window itself with a
    // widget-with-children shortcut context.
    action(QStringLiteral("ActionRefresh"))->setShortcut(Qt::Key_F5);
    action(QStringLiteral("ActionRefresh"))->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action(QStringLiteral("ActionRefresh")));
    on("ActionDisplayDateNavigator", [this] {
        m_scheduler->setNavigatorVisible(action(QStringLiteral("ActionDisplayDateNavigator"))->isChecked());
    });
    on("ActionDisplayWorkTime", [this] {
        m_options.displayWorkTime = action(QStringLiteral("ActionDisplayWorkTime"))->isChecked();
        m_scheduler->setWorkTimeOnly(m_options.displayWorkTime);
    });
    // This action is not checkable. Each time it applies the stored vertSplitter option instead of
    // toggling it.
    on("ActionVertSplitter", [this] { m_scheduler->setWideSplitter(m_options.vertSplitter); });
    on("ActionResourcelayout", [this] { m_scheduler->showResourceLayoutDialog(); });
    on("ActionChangeTimeZone", [this] {
        // m_changeTimeZone is an optional callback, and the action does nothing while it is unset.
        if (m_changeTimeZone)
            m_changeTimeZone(this);
    });
    // View codes 1 to 4 and 6 are the same codes that the Switch to submenu of buildContextMenu
    // passes to SwitchView.
    on("ActionSwtichToDayView", [this] { SwitchView(1); });
    on("ActionSwitchToWorkDaysView", [this] { SwitchView(2); });
    on("ActionSwitchToWeekView", [this] { SwitchView(3); });
    on("ActionSwitchToMonthView", [this] { SwitchView(4); });
    on("ActionSwtichToTimeGridView", [this] { SwitchView(6); });
    on("ActionExportToExcelFile", [this] { ExportCalendar(1); });
    on("ActionExportToTextFile", [this] { ExportCalendar(2); });
    on("ActionExportToHTMLFile", [this] { ExportCalendar(3); });
    on("ActionExportToXMLFile", [this] { ExportCalendar(4); });
    on("ActionPrint", [this] { printWindow(); });
    // openTask(false) opens the current task and openTask(true) starts a new one; the grid's open
    // request uses the first form.
    on("ActionOpenTask", [this] { openTask(false); });
    on("ActionNewTask", [this] { openTask(true); });
    on("ActionMarkCompleteTask", [this] { markTaskComplete(); });
    on("ActionCategoriesTask", [this] { taskCategories(); });
    on("ActionDeleteTask", [this] { deleteTasks(); });
}

// The four actions that work on an existing task are enabled only while the task grid has tasks.
// New Task is left enabled.
void TFrmCalendar::updateTaskActions()
{
    const bool hasTasks = m_taskGrid->hasTasks();
    for (const char* name : {"ActionOpenTask", "ActionMarkCompleteTask", "ActionCategoriesTask", "ActionDeleteTask"})
        action(QLatin1String(name))->setEnabled(hasTasks);
}

void TFrmCalendar::wireScheduler()
{
    SchedulerHooks hooks;
    // The hooks let the control ask the window whether an event is drawn as complete, which hint
    // to show, whether a drop is accepted, and what to do after an event moves.
    hooks.isComplete = [](const SchedulerEvent& event) { return EventFlag(event, kEventIsComplete); };
    hooks.hint = [this](const SchedulerEvent& event) { return eventHint(event); };
    hooks.acceptDrop = [this](const SchedulerEvent& before, const std::vector<SchedulerEvent>& dropped) {
        return acceptDrop(before, dropped);
    };
    hooks.moveFollowing = [this](const SchedulerEvent& before, const SchedulerEvent& after) {
        moveFollowing(before, after);
    };
    m_scheduler->setHooks(std::move(hooks));

    connect(&store(), &SchedulerEventStore::eventModified, this, [this](qint64 id) {
        // Store changes made while the window itself is loading events are not written back; only
        // later edits reach the records.
        if (!m_loading)
            SyncEventToRecord(id);
    });
    connect(m_scheduler, &SchedulerControl::openEventRequested, this, [this] { openSelectedEvent(); });
    connect(m_scheduler, &SchedulerControl::newEventRequested, this, [this] { OpenAppointmentEditor(2, 1); });
    connect(m_scheduler, &SchedulerControl::deleteRequested, this, [this] { deleteSelectedEvents(); });
    connect(m_scheduler, &SchedulerControl::contextMenuRequested, this,
            [this](SchedulerHitKind where, QPoint global) {
                QMenu* menu = buildContextMenu(where);
                // A new menu is built for each request and freed when it closes, so every popup
                // reflects the current selection and option states.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(global);
            });
    connect(m_scheduler, &SchedulerControl::taskDropped, this,
            [this](qint64 taskId, SchedulerSelection at) { taskDroppedOnCalendar(taskId, at); });

    connect(m_taskGrid, &CalendarTaskGrid::taskFocused, this, [this](qint64 taskId) {
        SendDebugMessage(QStringLiteral("FrmCalendar"), kTraceLevel,
                         QStringLiteral("TFrmCalendar.LocateRecord: iFocusedRowIndex, iITaskID: ")
                             + QString::number(m_taskGrid->currentRow()) + QStringLiteral(", ")
                             + QString::number(taskId));
        // A focused row with id 0 leaves the tasks query where it is. Any other id moves the
        // query's cursor to that task, after the trace message is sent.
        if (taskId != 0)
            m_dm.qryTasks()->locate(QStringLiteral("ITaskID"), taskId);
    });
    connect(m_taskGrid, &CalendarTaskGrid::openRequested, this, [this] { openTask(false); });
    // Posting a task from the grid refills the whole grid.
    connect(m_taskGrid, &CalendarTaskGrid::taskPosted, this, [this] { FillTaskGrid(); });
    connect(m_taskGrid, &CalendarTaskGrid::appointmentDropped, this,
            [this](qint64 taskId, DateTime start, DateTime finish) {
                appointmentDroppedOnTasks(taskId, start, finish);
            });
    m_taskGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_taskGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showTaskGridMenu(m_taskGrid->viewport()->mapToGlobal(at)); });
}

QMenu* TFrmCalendar::buildContextMenu(SchedulerHitKind where)
{
    auto* menu = new QMenu(this);
    // Each entry is a separate QAction owned by the menu that forwards to the named window action.
    // This lets the menu give it its own caption, enabled state and check mark without changing
    // the shared action.
    const auto add = [&](const QString& caption, const char* actionName, bool enabled = true,
                         std::optional<bool> checked = std::nullopt) {
        QAction* target = action(QLatin1String(actionName));
        QAction* entry = menu->addAction(caption);
        entry->setEnabled(enabled);
        if (checked) {
            entry->setCheckable(true);
            entry->setChecked(*checked);
        }
        // The entry shows the action's state; triggering the action flips it.
        connect(entry, &QAction::triggered, target, [target] { target->trigger(); });
        return entry;
    };
    const bool hasSelection = !m_scheduler->selectedEvents().empty();
    const std::optional<SchedulerEvent> focused = m_scheduler->focusedEvent();
    // On an event, Edit Label and Open appear only when exactly one event is selected.
    if (where == SchedulerHitKind::Event) {
        if (m_scheduler->selectedEvents().size() == 1) {
            add(QStringLiteral("&Edit Label..."), "ActionEditLabel");
            menu->addSeparator();
            add(QStringLiteral("&Open..."), "ActionOpenEvent");
            menu->addSeparator();
        }
        // The check marks come from the focused event, while the flag entries are enabled by any
        // selection. With no focused event, both entries show unchecked.
        const bool complete = focused && EventFlag(*focused, kEventIsComplete);
        const bool isPrivate = focused && EventFlag(*focused, kEventIsPrivate);
        add(QStringLiteral("Mark Complete"), "ActionSetCompleteFlag", hasSelection, complete);
        add(QStringLiteral("Private"), "ActionSetPrivateFlag", hasSelection, isPrivate);
        add(QStringLiteral("&Categories..."), "ActionCategories");
        menu->addSeparator();
        add(QStringLiteral("Cut to Clipboard"), "ActionEventCut", hasSelection);
        add(QStringLiteral("Copy to Clipboard"), "ActionEventCopy", hasSelection);
        add(QStringLiteral("Paste from Clipboard"), "ActionEventPaste", m_clipboard);
        menu->addSeparator();
        add(QStringLiteral("&Delete"), "ActionDeleteEvent");
        return menu;
    }
    // Any other spot, including the time ruler, starts with the four new-item entries.
    add(QStringLiteral("New App&ointment"), "ActionNewAppointment");
    add(QStringLiteral("New All Day &Event"), "ActionNewAllDayEvent");
    menu->addSeparator();
    add(QStringLiteral("New Recurring &Appointment"), "ActionNewRecurringAppointment");
    add(QStringLiteral("New Recurring E&vent"), "ActionNewRecurringEvent");
    menu->addSeparator();
    const bool navigatorShown = m_scheduler->isNavigatorVisible();
    // On the time ruler the menu stops after the display options and the time zone entry, with no
    // clipboard, filter, view or export entries.
    if (where == SchedulerHitKind::TimeRuler) {
        menu->addSeparator();
        add(QStringLiteral("Display Date Navigator"), "ActionDisplayDateNavigator", true, navigatorShown);
        add(QStringLiteral("Display Work Time Only"), "ActionDisplayWorkTime", true, m_options.displayWorkTime);
        menu->addSeparator();
        add(QStringLiteral("Change Time Zone..."), "ActionChangeTimeZone");
        menu->addSeparator();
        return menu;
    }
    add(QStringLiteral("Cut to Clipboard"), "ActionEventCut", hasSelection);
    add(QStringLiteral("Copy to Clipboard"), "ActionEventCopy", hasSelection);
    add(QStringLiteral("Paste from Clipboard"), "ActionEventPaste", m_clipboard);
    menu->addSeparator();
    add(QStringLiteral("Filter..."), "ActionFilter");
    add(QStringLiteral("Apply Filter"), "ActionApplyFilter", true, m_options.filter.applyFilter);
    menu->addSeparator();
    add(QStringLiteral("Resources layout"), "ActionResourcelayout");
    menu->addSeparator();
    add(QStringLiteral("Display Date Navigator"), "ActionDisplayDateNavigator", true, navigatorShown);
    add(QStringLiteral("Display Work Time Only"), "ActionDisplayWorkTime", true, m_options.displayWorkTime);
    menu->addSeparator();
    // These submenu entries call SwitchView directly with the same codes as the Switch actions,
    // instead of forwarding to those actions.
    QMenu* views = menu->addMenu(QStringLiteral("Switch to "));
    const auto view = [&](const QString& caption, int code) {
        connect(views->addAction(caption), &QAction::triggered, this, [this, code] { SwitchView(code); });
    };
    view(QStringLiteral("Day View"), 1);
    view(QStringLiteral("Work Week View"), 2);
    view(QStringLiteral("Week View"), 3);
    view(QStringLiteral("Month View"), 4);
    view(QStringLiteral("Timegrid View"), 6);
    // Where the calendar offers its export and its own picture print.
    menu->addSeparator();
    QMenu* exports = menu->addMenu(QStringLiteral("Export Calendar"));
    // Export and print add the shared actions themselves, so they show the captions from kActions
    // and follow those actions' enabled state.
    for (const char* name : {"ActionExportToExcelFile", "ActionExportToTextFile", "ActionExportToHTMLFile",
                             "ActionExportToXMLFile"})
        exports->addAction(action(QLatin1String(name)));
    menu->addAction(action(QStringLiteral("ActionPrint")));
    return menu;
}

// This menu adds the shared task actions directly, so the enabled states set by updateTaskActions
// show in it. It deletes itself when it closes.
void TFrmCalendar::showTaskGridMenu(const QPoint& global)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(action(QStringLiteral("ActionOpenTask")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionNewTask")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionMarkCompleteTask")));
    menu->addAction(action(QStringLiteral("ActionCategoriesTask")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionDeleteTask")));
    menu->popup(global);
}

} // namespace velmora
