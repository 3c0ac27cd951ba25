/*
 * Builds and runs the main window. The constructor names the window after the center title, which
 * other programs use to address it, and routes every main action to runAction. It then builds the
 * pages, navigator, menus, tool bars and status bar, restores the placement and tool-bar layout,
 * installs the context-help filter and starts listening on the bus. The first show the program
 * itself makes runs FormShow once. On close, each list window is asked first; the first accepted
 * close saves placement, tool-bar layout and the active page, and m_closed keeps that save from
 * repeating.
 */
#include "velmora/shell/frm_velmora.h"


#include "foundation/application_title.h"
#include "foundation/help.h"
#include "foundation/product_texts.h"
#include "foundation/comm_settings.h"
#include "foundation/settings_batch.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "velmora/shell/context_help_filter.h"
#include "velmora/shell/display_look.h"
#include "velmora/shell/frm_velmora_names.h"
#include "velmora/shell/list_window.h"
#include "velmora/shell/suite_programs.h"
#include "velmora/shell/startup_aborted.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QWhatsThis>

namespace velmora {

using namespace frm_velmora;

namespace {
// Smallest width and height in pixels; it is also the floor for the maximum size, so a very small
// screen never yields a maximum below the minimum.
constexpr int kMinimumSide = 150;
} // namespace

TFrmVelmora::TFrmVelmora(TDMVelmora* module, QWidget* parent) : QMainWindow(parent), m_module(module)
{
    setObjectName(QStringLiteral("FrmVelmora"));
    // The caption is the address every other program uses for this window.
    const QString title = CenterTitle();
    setWindowTitle(title);
    // The window answers under the title itself.
    ApplicationTitle::instance().set(title, false);
    QCoreApplication::setApplicationName(title);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_closedByRequest = false;

    m_actions = new MainActionList(this);
    // Each action's trigger reaches runAction carrying that action's MainAction id.
    connect(m_actions, &MainActionList::triggered, this, &TFrmVelmora::runAction);

    buildPages();
    buildNavigator();
    buildMenusAndToolBars();
    buildStatusBar();

    setMinimumSize(kMinimumSide, kMinimumSide);
    // Caps the window at the screen's available area; expandedTo keeps that cap at or above
    // 150×150.
    if (const QScreen* screen = this->screen())
        setMaximumSize(screen->availableGeometry().size().expandedTo(QSize(kMinimumSide, kMinimumSide)));
    // Placement is restored only after the size limits are set, so a stored geometry is held
    // inside them.
    RestorePlacement();
    restoreToolBarLayout();
    ReadAndApplyTransparency();

    m_helpFilter = new ContextHelpFilter(this);
    // The filter sits on the whole application, so it sees events for every widget and dialog, not
    // just this window; the destructor removes it.
    qApp->installEventFilter(m_helpFilter);
    log(QStringLiteral("FormCreate: ") + HelpFilePath());

    listenOnBus();
}

TFrmVelmora::~TFrmVelmora()
{
    // Takes the filter off the application before the window's children, the filter among them,
    // are destroyed.
    if (m_helpFilter)
        qApp->removeEventFilter(m_helpFilter);
    // Closes any What's This popup still showing.
    QWhatsThis::hideText();
}

// --- life -----------------------------------------------------------------------

bool TFrmVelmora::event(QEvent* event)
{
    // The hint of the control under the mouse goes to the "Help" panel and
    // leaves the other panels standing.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Panel 2 is the help panel; an empty tip, sent when the mouse leaves a control, puts back
        // "Help". Returning true keeps QMainWindow from also writing the tip into its status bar.
        m_panels[2]->setText(tip.isEmpty() ? QStringLiteral("Help") : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void TFrmVelmora::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The base show always runs; FormShow runs only on the first show the program makes, not on
    // window-system shows such as a restore from the task bar.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    FormShow();
}

void TFrmVelmora::FormShow()
{
    // After an aborted startup, no style is applied, no satellite starts and no tips viewer opens.
    if (startupAborted())
        return;
    ApplyStyle(ReadDisplayStyle(), false);
    StartSatellite(this, TopBarSatellite());
    // Hide is offered only while a window titled as the top bar exists.
    action(MainAction::Hide)->setVisible(WindowExists(TopBarTitle()));
    OpenStartPage();
    LaunchTipsViewer(this, false);
}

void TFrmVelmora::closeEvent(QCloseEvent* event)
{
    // A list holding a row that cannot be saved keeps the window open; the
    // list has told the user what is missing.
    for (QWidget* window : m_listWindows) {
        auto* list = qobject_cast<ListWindow*>(window);
        // Lists are asked only before the first accepted close; once m_closed is set, the loop
        // lets every later close through.
        if (!m_closed && list && !list->canClose()) {
            event->ignore();
            return;
        }
    }
    if (!m_closed) {
        // Set before the saving, so a repeated close event skips this whole block.
        m_closed = true;
        StoreWindowPlacement(*this, kMainFormKey);
        saveToolBarLayout();
        // Only two names are stored: "Appointments" when that page is active, and "Calendar" for
        // every other page.
        WriteCurrentActiveForm(kMainFormKey, activePage() == WorkPage::Appointments ? QStringLiteral("Appointments")
                                                                                   : QStringLiteral("Calendar"));
        log(QStringLiteral(".................") + windowTitle() + QStringLiteral(" exits!"));
        if (m_listener)
            m_listener->close();
    }
    event->accept();
}

} // namespace velmora
