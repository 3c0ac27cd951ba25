/*
 * Registers the bar on the window bus under its window title and routes posted messages to bar
 * actions. Copy-data reports go to CopyDataReceived, and unknown messages are ignored.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"

#include "foundation/application_title.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QTimer>

namespace velmora {

using namespace frm_top_bar;

void TFrmTopBar::listenOnBus()
{
    // Until now the start title answered for us; the window takes the caption
    // over (and with it the requests of a second start).
    if (ApplicationTitle::text() == windowTitle())
        ApplicationTitle::instance().set(windowTitle(), false);
    m_listener = new platform::WindowBusListener(this);
    // A taken caption is only logged; the bar keeps running and the connections below are still
    // made.
    if (!m_listener->listen(windowTitle()))
        log(QStringLiteral("TFrmTopBar: the caption is already taken: ") + windowTitle());
    connect(m_listener, &platform::WindowBusListener::posted, this, &TFrmTopBar::onPosted);
    connect(m_listener, &platform::WindowBusListener::copyData, this, &TFrmTopBar::CopyDataReceived);
}

void TFrmTopBar::onPosted(int message, qint64 wParam, qint64)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // SC_RESTORE is the only system command acted on.
        if (wParam == SC_RESTORE)
            bringBack();
        break;
    case WM_ShowTopBar:
    case WM_ShowFormSilently: bringBack(); break;
    case WM_TopBarSettingsChanged: ApplyTopBarSettings(); break;
    case WM_EnableTopBarTimer:
        // QTimer::start would restart a running timer's interval, so it is called only when the
        // timer is stopped.
        if (!m_timer->isActive())
            m_timer->start();
        break;
    // Lets another program have the bar start the alert program.
    case WM_StartAlertProgram: startProgram(BarProgram::Alert); break;
    default: break;
    }
}

} // namespace velmora
