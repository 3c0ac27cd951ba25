/*
 * Shows the calendar as a scheduler control with the task grid placed beside it as its control
 * box. The constructor builds the actions, layout and scheduler wiring, sets creation defaults,
 * and then lets ApplyOptions overwrite them with the stored options and view settings. The first
 * non-spontaneous show loads resources and events once, guarded by m_loaded; each later show only
 * refills the task grid. Messages from other windows arrive through runMessage and trigger a
 * refresh, an options reload, a resource reload or a time-zone update. Unless the window is
 * silent, the destructor saves the view settings that the next ApplyOptions reads back.
 */
#include "velmora/calendar/frm_calendar.h"

#include "datastore/dataset.h"
#include "datastore/recurrence_engine.h"
#include "foundation/clock.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/window_messages.h"
#include "foundation/wait_cursor.h"
#include "foundation/window_placement.h"
#include "velmora/calendar/calendar_task_grid.h"
#include "velmora/calendar/frm_time_zone.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>

namespace velmora {

namespace {

// These message numbers are matched in runMessage. The exception is kWmAppointmentViewChecked,
// which FormShow sends out with kCalendarFormView as its wParam; hideEvent also records
// kCalendarFormView as the form's current view.
constexpr int kWmRefreshEvent = 2187;
constexpr int kWmOptionsChanged = 2188;
constexpr int kWmAppointmentViewChecked = 2186;
constexpr int kWmReloadResources = 2205;
constexpr int kWmTimeZoneChanged = 2206;
constexpr int kCalendarFormView = 10;
// This SwitchView code makes the switch land on today instead of the first selected day.
constexpr int kGoToToday = 7;

// Modes 1 and 2 have their own captions; every other value, including the default mode 3, gives
// "Calendar".
QString captionOfMode(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Time Log Calendar");
    case 2: return QStringLiteral("My Assignment Calendar");
    default: return QStringLiteral("Calendar");
    }
}

} // namespace

TFrmCalendar::TFrmCalendar(TDMVelmora& dm, QWidget* parent, BusPresence presence, int mode)
    : ListWindow(captionOfMode(mode), QStringLiteral("Velmora Center\\Calendar"), parent, presence)
    , m_dm(dm)
    , m_mode(mode)
    , m_silent(presence == BusPresence::Silent)
{
    setObjectName(QStringLiteral("FrmCalendar"));
    m_scheduler = new SchedulerControl(this);
    m_scheduler->setObjectName(QStringLiteral("cxScheduler1"));
    m_taskGrid = new CalendarTaskGrid(this);
    createActions();
    // The dialog tells the window by message 2206 when it changed the zones.
    m_changeTimeZone = [this](QWidget* parent) {
        TFrmTimeZone dialog(parent);
        runDialog(dialog);
    };
    buildLayout();
    wireScheduler();
    // Creation keeps the defaults until the options say otherwise: a 1 x 1
    // navigator, shown, and half-hour lines.
    m_scheduler->setNavigatorGrid(1, 1);
    m_scheduler->setNavigatorVisible(true);
    m_scheduler->setTimeScale(30);
    // Overlapping events are refused only in mode 1. FormShow applies this again on every show.
    m_scheduler->setAllowOverlap(m_mode != 1);
    // This replaces the navigator grid, navigator visibility and time scale just set with the
    // stored view settings.
    ApplyOptions();
}

// A silent window leaves the stored settings untouched. Otherwise the view, navigator layout and
// time scale are saved, and ApplyOptions reopens that view when the default view option is 0.
TFrmCalendar::~TFrmCalendar()
{
    if (m_silent)
        return;
    m_viewSettings.lastOpenView = ViewCodeOf(m_scheduler->view());
    m_viewSettings.navigatorColumns = m_scheduler->navigatorColumns();
    m_viewSettings.navigatorRows = m_scheduler->navigatorRows();
    m_viewSettings.navigatorVisible = m_scheduler->isNavigatorVisible();
    m_viewSettings.timeScale = m_scheduler->timeScale();
    WriteCalendarViewSettings(m_viewSettings);
}

QAction* TFrmCalendar::action(const QString& name) const
{
    return m_actions.value(name);
}

void TFrmCalendar::buildLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scheduler);
    // The task grid becomes the scheduler's control box rather than a sibling in the layout.
    m_scheduler->setControlBox(m_taskGrid);
}

// createActions must have run first: action() gives nullptr for any name it did not create, and
// the lookups here dereference the result.
void TFrmCalendar::ApplyOptions()
{
    m_options = ReadCalendarOptions();
    // The filter's two values are read on their own as well: a value missing
    // earlier in the key must not switch the user's filter off.
    m_options.filter = ReadCalendarFilter();
    action(QStringLiteral("ActionApplyFilter"))->setChecked(m_options.filter.applyFilter);
    // A stored first day of 0 means the system's first day of the week is used.
    const int firstDay = m_options.firstDayOfWeek == 0 ? SystemFirstDayOfWeek() : m_options.firstDayOfWeek;
    m_scheduler->setFirstDayOfWeek(firstDay);
    m_scheduler->setWorkTime(m_options.workStart, m_options.workFinish);
    m_scheduler->setWorkDays(m_options.workDays);
    m_scheduler->setWorkTimeOnly(m_options.displayWorkTime);
    action(QStringLiteral("ActionDisplayWorkTime"))->setChecked(m_options.displayWorkTime);
    m_scheduler->setWideSplitter(m_options.vertSplitter);
    m_scheduler->setGradients(m_options.gradients);
    m_taskGrid->show();

    m_viewSettings = ReadCalendarViewSettings();
    // Default view 0 reopens the last view saved by the destructor; any other code forces that
    // view. A code ViewOfCode does not know leaves the current view as it is.
    if (m_options.calendarDefaultView == 0) {
        if (const auto view = ViewOfCode(m_viewSettings.lastOpenView))
            m_scheduler->setView(*view);
    } else if (const auto view = ViewOfCode(m_options.calendarDefaultView)) {
        m_scheduler->setView(*view);
    }
    m_scheduler->setNavigatorVisible(m_viewSettings.navigatorVisible);
    action(QStringLiteral("ActionDisplayDateNavigator"))->setChecked(m_viewSettings.navigatorVisible);
    // Mode 2 always gets 3 navigator rows, while the columns still come from the settings. For
    // example, stored settings of 1 row by 2 columns become 3 by 2 in mode 2.
    m_scheduler->setNavigatorGrid(m_mode == 2 ? 3 : m_viewSettings.navigatorRows, m_viewSettings.navigatorColumns);
    m_scheduler->setTimeScale(m_viewSettings.timeScale);
}

void TFrmCalendar::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore, so they do not reload.
    // Only shows the application itself triggers run FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TFrmCalendar::FormShow()
{
    setWindowTitle(captionOfMode(m_mode));
    m_scheduler->setAllowOverlap(m_mode != 1);
    m_scheduler->setTimeZones(ReadCalendarTimeZones(m_options.timeZones));
    // Resources and events are loaded only on the first show. Later shows keep the store and just
    // refill the task grid.
    if (!m_loaded) {
        LoadResources();
        SyncQueryToEvents();
        m_loaded = true;
    }
    FillTaskGrid();
    if (!m_silent)
        SendMessageToWindow(QStringLiteral("Velmora Center"), kWmAppointmentViewChecked, kCalendarFormView, 0);
    m_scheduler->setColorStyle(ReadDisplayStyle());
}

void TFrmCalendar::hideEvent(QHideEvent* event)
{
    ListWindow::hideEvent(event);
    // Only hides the application triggers record this form as the current view and the active
    // form.
    if (event->spontaneous())
        return;
    WriteFormCurrentView(QStringLiteral("AppointmentForm"), kCalendarFormView);
    WriteCurrentActiveForm(QLatin1String(kMainWindowPlacementName), QStringLiteral("Calendar"));
}

void TFrmCalendar::Refresh()
{
    // The wait cursor stays for the whole reload: the three queries are reopened first, then
    // resources, events and the task grid are rebuilt from them.
    WaitCursor wait;
    m_dm.OpenQuery(m_dm.qryAppointments());
    m_dm.OpenQuery(m_dm.qryTasks());
    m_dm.OpenQuery(m_dm.qryUsers());
    LoadResources();
    SyncQueryToEvents();
    FillTaskGrid();
}

void TFrmCalendar::SwitchView(int code)
{
    const QList<QDate> days = m_scheduler->selectedDays();
    // The day is taken before the view changes. With code 7 or nothing selected it is today;
    // otherwise it is the first selected day. If days 12 to 14 are selected, the new view goes to
    // the 12th.
    const QDate keep = code == kGoToToday || days.isEmpty() ? today().date() : days.first();
    m_scheduler->setTimeZones(ReadCalendarTimeZones(m_options.timeZones));
    if (const auto view = ViewOfCode(code)) {
        m_scheduler->setView(*view);
        if (*view == SchedulerViewKind::Month && m_scheduler->isNavigatorVisible()) {
            // The month view lays its weeks out afresh when the box beside it goes.
            m_scheduler->setNavigatorVisible(false);
            m_scheduler->setNavigatorVisible(true);
        }
    }
    m_scheduler->goToDate(keep);
}

void TFrmCalendar::runMessage(int message, qint64 wParam, qint64 lParam)
{
    switch (message) {
    case int(ListCommand::Refresh):
        // A positive wParam first moves the scheduler to today plus lParam days, so an lParam of 2
        // lands two days ahead.
        if (wParam > 0)
            m_scheduler->goToDate(today().addDays(lParam).date());
        Refresh();
        return;
    case kWmRefreshEvent:
        // wParam is the task id, and lParam packs two values: lParam/1000 is the mode and a
        // nonzero remainder asks to drop exceptions. For example, 2001 gives mode 2 with
        // exceptions dropped, and 5000 gives mode 5 with them kept.
        RefreshEvent(wParam, lParam % 1000 != 0, int(lParam / 1000));
        return;
    case kWmOptionsChanged:
        ApplyOptions();
        return;
    case kWmReloadResources:
        LoadResources();
        return;
    case kWmTimeZoneChanged:
        // The zones are kept in m_options, so later shows and view switches apply the same zones.
        m_options.timeZones = ReadCalendarTimeZones(m_options.timeZones);
        m_scheduler->setTimeZones(m_options.timeZones);
        return;
    default: ListWindow::runMessage(message, wParam, lParam);
    }
}

void TFrmCalendar::onView(int message)
{
    // 2174 goes to today; 2175..2180 are the view codes 1..6.
    if (message == 2174)
        SwitchView(kGoToToday);
    else if (message >= 2175 && message <= 2180)
        SwitchView(message - 2174);
}

void TFrmCalendar::onNew()
{
    OpenAppointmentEditor(2, 1);
}

void TFrmCalendar::onDelete()
{
    deleteSelectedEvents();
}

void TFrmCalendar::onEdit()
{
    openSelectedEvent();
}

void TFrmCalendar::onRefresh()
{
    Refresh();
}

void TFrmCalendar::onStyle(int style)
{
    m_scheduler->setColorStyle(style);
}

int TFrmCalendar::runDialog(QDialog& dialog)
{
    // An injected runner replaces the modal exec, letting a caller answer the dialog without an
    // event loop.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

} // namespace velmora
