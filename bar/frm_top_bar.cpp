/*
 * Builds the launcher bar window and shuts it down once. The constructor makes the panel, the
 * timer (left stopped), the position, the menu and the tray icon, then applies the settings and
 * starts listening on the window bus. closeEvent stops the timer, closes the centre and message
 * windows, saves the position and emits exited.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"
#include "foundation/debug_agent.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QCloseEvent>
#include <QSystemTrayIcon>
#include <QTimer>

namespace velmora {

using namespace frm_top_bar;

TFrmTopBar::TFrmTopBar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_backup(std::make_unique<AutoBackup>(m_ini)), m_starter(this)
{
    setWindowTitle(TopBarTitle());
    setWindowIcon(idleIcon());
    setFixedSize(kClientWidth, kClientHeight);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    buildPanel();

    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerInterval);
    connect(m_timer, &QTimer::timeout, this, &TFrmTopBar::TimerTopBarTimer);

    restorePosition();
    buildMenu();
    buildTrayIcon();
    hideMissingPrograms();
    ApplyTopBarSettings();
    listenOnBus();
    RefreshHints();
}

TFrmTopBar::~TFrmTopBar()
{
    if (m_tray)
        m_tray->hide();
}

void TFrmTopBar::log(const QString& text) const
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

// --- closing ---------------------------------------------------------------------------

void TFrmTopBar::Exit()
{
    close();
}

void TFrmTopBar::closeEvent(QCloseEvent* event)
{
    // The flag makes the shutdown work run only on the first close; later close events are still
    // accepted.
    if (!m_closed) {
        m_closed = true;
        m_timer->stop();
        SendMessageToWindow(CenterTitle(), WM_CloseFormSilently, 0, 0);
        SendMessageToWindow(ReadProductName() + QStringLiteral(" Message"), WM_CloseFormSilently, 0, 0);
        if (m_tray)
            m_tray->hide();
        SavePosition();
        if (m_listener)
            m_listener->close();
        log(QStringLiteral(".................") + windowTitle() + QStringLiteral(" exits!"));
        emit exited();
    }
    event->accept();
}

} // namespace velmora
