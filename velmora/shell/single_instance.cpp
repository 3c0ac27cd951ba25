#include "velmora/shell/single_instance.h"

#include "foundation/application_title.h"
#include "foundation/debug_agent.h"
#include "velmora/shell/frm_velmora.h"

#include <QApplication>
#include <QTimer>

namespace velmora {

bool IsAlreadyRunning()
{
    return ApplicationTitle::instance().restoreOtherCopy();
}

SecondStartAnswer::SecondStartAnswer(ApplicationTitle& title, QObject* parent) : QObject(parent)
{
    // Connected while the start title still answers: a second start during
    // start-up is the only one that finds this copy.
    connect(&title, &ApplicationTitle::restoreRequested, this, &SecondStartAnswer::answer);
}

void SecondStartAnswer::setMainWindow(TFrmVelmora* window)
{
    m_window = window;
    if (m_pending)
        answerWhenShown();
}

void SecondStartAnswer::answer()
{
    SendDebugMessage(QStringLiteral("FrmVelmora"), kDiagnosticLevel,
                     QStringLiteral("A second start asked this copy to come forward."));
    if (m_window) {
        m_window->BringForward();
        return;
    }
    // Still starting: the box the user is looking at comes forward now, the
    // main window once it exists.
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
    }
    m_pending = true;
}

void SecondStartAnswer::answerWhenShown()
{
    // After the window's own first show, which opens the start page.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        if (m_window)
            m_window->BringForward();
    });
}

} // namespace velmora
