/*
 * Connects the main window to a message bus between windows and acts on what other windows post to
 * it. listenOnBus registers a listener under the window's title, routes posted messages to
 * onPosted and puts copied data into the middle status panel. onPosted switches on the message
 * number. Depending on the number, it closes or raises the window, reloads the module's items,
 * ticks the task or appointment view another window reports, or reapplies transparency. It can
 * also pass a grid background change on to the active page, or open a page by number.
 */
#include "velmora/shell/frm_velmora.h"

#include "foundation/comm_settings.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/frm_velmora_names.h"

#include <QLabel>

namespace velmora {

using namespace frm_velmora;

namespace {

// Message numbers that the included message list does not name; they are visible only in this
// file.
constexpr int kWmShowTopBar = 2142;
constexpr int kWmTaskViewChecked = 2185;
constexpr int kWmAppointmentViewChecked = 2186;
constexpr int kWmTransparencyChanged = 2203;
constexpr int kWmGridBackgroundChanged = 2204;
constexpr int kWmSwitchForm = 2124;

} // namespace

void TFrmVelmora::listenOnBus()
{
    m_listener = new platform::WindowBusListener(this);
    // When the title is already taken, the failure is only logged and the window goes on.
    if (!m_listener->listen(windowTitle()))
        log(QStringLiteral("TFrmVelmora: the caption is already taken: ") + windowTitle());
    connect(m_listener, &platform::WindowBusListener::posted, this, &TFrmVelmora::onPosted);
    // Copied data is shown as text in the middle status panel.
    connect(m_listener, &platform::WindowBusListener::copyData, this,
            [this](qint64, const QByteArray& data) { m_panels[1]->setText(CopyDataText(data)); });
}

// --- messages ----------------------------------------------------------------

void TFrmVelmora::BringForward()
{
    // Only the minimised flag goes: a window that was maximised before it
    // was minimised comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFrmVelmora::ShowFormSilently()
{
    // The window comes forward first; then the window titled by TopBarTitle is told to show
    // itself, with both parameters 0.
    BringForward();
    SendMessageToWindow(TopBarTitle(), kWmShowTopBar, 0, 0);
    log(QStringLiteral("ShowFormSilently is called!"), kDiagnosticLevel);
}

void TFrmVelmora::onPosted(int message, qint64 wParam, qint64 /*lParam*/)
{
    switch (message) {
    case WM_CloseFormSilently:
        // Set before close() so that it already holds while the window closes.
        m_closedByRequest = true;
        close();
        break;
    case WM_ShowFormSilently: ShowFormSilently(); break;
    case WM_ReminderChanged:
        // Ignored while no module is loaded.
        if (m_module)
            m_module->ReloadItems();
        break;
    case kWmTaskViewChecked:
        // wParam 1..8 picks a task view by position, so 3 ticks ActiveTasks; 0, 9 or any other
        // value ticks nothing.
        if (wParam >= 1 && wParam <= qint64(kTaskViewActions.size()))
            action(kTaskViewActions[size_t(wParam - 1)])->setChecked(true);
        break;
    case kWmAppointmentViewChecked:
        log(QStringLiteral("TFrmVelmora.SetAppointmentViewSelectionFlag: iView: ") + QString::number(wParam));
        // wParam 10..16 maps to positions 0..6, so 12 ticks ActiveAppointments; 9 or 17 ticks
        // nothing.
        if (wParam >= 10 && wParam < 10 + qint64(kAppointmentViewActions.size()))
            action(kAppointmentViewActions[size_t(wParam - 10)])->setChecked(true);
        break;
    case kWmTransparencyChanged: ReadAndApplyTransparency(); break;
    // Passed on to the active page's window with wParam 0.
    case kWmGridBackgroundChanged: ForwardToActivePage(kWmGridBackgroundChanged); break;
    case kWmSwitchForm:
        log(QStringLiteral("SwitchForm is called, Msg.WParam") + QString::number(wParam));
        // Like the other programs' windows, the page numbered from 1 in the
        // work area's order (1 Tasks .. 7 Locations, 8 Resources, 10 Setting),
        // so another program can open a list; other numbers show nothing.
        if (const std::optional<WorkPage> page = pageAt(int(wParam) - 1))
            ShowPage(*page);
        break;
    default: break;
    }
}

} // namespace velmora
