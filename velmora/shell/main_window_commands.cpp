/*
 * Carries out the main window's commands. runAction tests an action in order: page commands, then
 * the calendar view, appointment views, styles, and messages forwarded to the active list window.
 * Whatever is left it handles case by case: editing the focused widget, the navigator and tool
 * bars, dialogs, helper programs, help and links. ApplyStyle sets the look of the bars, status bar
 * and navigator, and can save the style and tell the active page. Dialogs run through runDialog,
 * which can be replaced.
 */
#include "velmora/shell/frm_velmora.h"

#include "foundation/about_window.h"
#include "foundation/comm_settings.h"
#include "foundation/help.h"
#include "foundation/product_texts.h"
#include "foundation/shell_run.h"
#include "velmora/shell/center_transparency.h"
#include "velmora/shell/display_look.h"
#include "velmora/shell/edit_commands.h"
#include "velmora/shell/frm_options.h"
#include "velmora/shell/frm_velmora_names.h"
#include "velmora/shell/main_dialog_registry.h"
#include "velmora/shell/navigation_bar.h"
#include "velmora/shell/suite_programs.h"

#include <QApplication>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>
#include <optional>

namespace velmora {

using namespace frm_velmora;

namespace {

const QString kBlogAddress = QStringLiteral("https://www.quorvane.com/velmora/blog");
constexpr int kNavigatorWidth = 128;
constexpr int kLeastNavigatorWidth = 10;
constexpr int kWmStyleChanged = 2207;

// Logs the name of a command that has nothing to run.
void logNotYetAvailable(const QString& command)
{
    log(QStringLiteral("TFrmVelmora: ") + command + QStringLiteral(" is not available in this build."));
}

void openRegisteredDialog(MainAction action, QWidget* parent, const QString& command)
{
    // Opens the dialog registered for the action; with none registered, only the command's name is
    // logged.
    if (const MainDialogOpener open = FindMainDialog(action))
        open(parent);
    else
        logNotYetAvailable(command);
}

// The page that a view switch or a page command stands for.
std::optional<WorkPage> pageOfAction(MainAction action)
{
    // Calendar has no case here, so runAction sends it on to OpenStartPage instead.
    switch (action) {
    case MainAction::Tasks: return WorkPage::Tasks;
    case MainAction::Notes: return WorkPage::Notes;
    case MainAction::Contacts: return WorkPage::Contacts;
    case MainAction::Holidays: return WorkPage::Holidays;
    case MainAction::Locations: return WorkPage::Locations;
    case MainAction::Regions: return WorkPage::Regions;
    case MainAction::Resources: return WorkPage::Resources;
    case MainAction::Appointments: return WorkPage::Appointments;
    default: return std::nullopt;
    }
}

bool isIn(MainAction action, const auto& list)
{
    // A linear search that works for any of the constant action arrays.
    return std::find(list.begin(), list.end(), action) != list.end();
}

} // namespace

void TFrmVelmora::ReadAndApplyTransparency()
{
    // Reads the stored transparency and applies it to this window.
    ApplyCenterTransparency(this, ReadCenterTransparency());
}

void TFrmVelmora::ApplyStyle(int style, bool save)
{
    const DisplayLook look = displayLookOf(style);
    // A style out of range, such as -1 or kLastDisplayStyle + 1, becomes the default before it
    // picks the tick, is kept in m_style and is saved.
    if (style < 0 || style > kLastDisplayStyle)
        style = kDefaultDisplayStyle;
    for (QToolBar* bar : m_toolBars) {
        bar->setToolButtonStyle(look.toolButtons);
        bar->setStyleSheet(look.toolBarSheet);
    }
    statusBar()->setStyleSheet(look.statusBarSheet);
    m_navigator->setViewNumber(look.navigatorView);
    // The style number is the action's position in kStyleActions, so style 3 ticks StyleXP.
    action(kStyleActions[size_t(style)])->setChecked(true);
    m_style = style;
    // With save, the style is written to the settings and sent to the active page as wParam;
    // without it, only this window changes.
    if (save) {
        WriteDisplayStyle(style);
        ForwardToActivePage(kWmStyleChanged, style);
    }
}

// --- the navigation bar and tool bars ----------------------------------------

void TFrmVelmora::DisplayNavigator()
{
    // Showing restores the width kept at the last hide, or 128 when that was below 10: in a
    // 900-pixel splitter with 5 kept, the sizes become 128 and 772.
    if (m_navigator->isHidden()) {
        m_navigator->show();
        const int total = m_splitter->width();
        const int width = m_navigatorWidth < kLeastNavigatorWidth ? kNavigatorWidth : m_navigatorWidth;
        // The work area keeps at least 1 pixel even when the splitter is narrower than the
        // navigator.
        m_splitter->setSizes({width, std::max(total - width, 1)});
    } else {
        // The width is read before hiding, while the splitter still reports the navigator's real
        // size.
        m_navigatorWidth = m_splitter->sizes().value(0);
        m_navigator->hide();
    }
    // The tick follows whether the navigator is actually shown.
    action(MainAction::DisplayNavigator)->setChecked(!m_navigator->isHidden());
}

void TFrmVelmora::DisplayToolbar()
{
    // Each bar is flipped on its own, so bars that were in different states stay different; the
    // tick then follows the help bar.
    for (const QString& title : {kHelpBar, kCalendarBar, kEditorBar}) {
        QToolBar* bar = toolBar(title);
        bar->setHidden(!bar->isHidden());
    }
    syncDisplayToolbarTick();
}

void TFrmVelmora::syncDisplayToolbarTick()
{
    // "General Help" only ever changes through this command (the pages move
    // the other two), so it tells whether the bars are on.
    action(MainAction::DisplayToolbar)->setChecked(!toolBar(kHelpBar)->isHidden());
}

// --- commands ----------------------------------------------------------------

void TFrmVelmora::runAction(MainAction which)
{
    using A = MainAction;
    // The order of the tests matters: page commands first, then DayWeekMonthYear ahead of the
    // appointment views that contain it, then styles, then forwarded messages; only what is left
    // reaches the switch.
    if (const auto page = pageOfAction(which)) {
        ShowPage(*page);
        return;
    }
    if (which == A::DayWeekMonthYear) {
        // Goes to the calendar rather than the appointment page, and does nothing if the calendar
        // is already shown.
        if (activePage() != WorkPage::Calendar)
            ShowPage(WorkPage::Calendar);
        return;
    }
    if (isIn(which, kAppointmentViewActions)) {
        showViewPage(WorkPage::Appointments, which);
        return;
    }
    if (isIn(which, kStyleActions)) {
        // The action's position gives the style number, so StyleXP gives 3, and the choice is
        // saved.
        ApplyStyle(int(std::find(kStyleActions.begin(), kStyleActions.end(), which) - kStyleActions.begin()), true);
        return;
    }
    if (const int message = forwardedMessage(which)) {
        ForwardToActivePage(message);
        return;
    }
    // Read once, so each edit command acts on the widget that had the focus when the command ran.
    QWidget* focus = QApplication::focusWidget();
    switch (which) {
    // Calendar arrives here because pageOfAction has no case for it.
    case A::Calendar: OpenStartPage(); break;
    case A::Previous: stepPage(-1); break;
    case A::Next: stepPage(+1); break;
    case A::Cut: RunEditCommand(focus, EditCommand::Cut); break;
    case A::Copy: RunEditCommand(focus, EditCommand::Copy); break;
    case A::Paste: RunEditCommand(focus, EditCommand::Paste); break;
    case A::SelectAll: RunEditCommand(focus, EditCommand::SelectAll); break;
    case A::Undo: RunEditCommand(focus, EditCommand::Undo); break;
    case A::EditDelete: RunEditCommand(focus, EditCommand::Delete); break;
    case A::DisplayNavigator: DisplayNavigator(); break;
    case A::DisplayToolbar: DisplayToolbar(); break;
    case A::Customize: logNotYetAvailable(QStringLiteral("Customize")); break;
    case A::Options: {
        // The dialog lives on the stack and runs through runDialog, so it is gone once the case
        // ends.
        TFrmOptions options(this);
        runDialog(options);
        break;
    }
    case A::AgentConfigure: openRegisteredDialog(which, this, QStringLiteral("Agent Configure")); break;
    case A::ImportExport: openRegisteredDialog(which, this, QStringLiteral("Import Export")); break;
    case A::TopBar: StartSatellite(this, TopBarSatellite()); break;
    case A::OutlookIntegration: StartSatellite(this, OutlookSatellite()); break;
    case A::DatabaseManager: OpenDatabaseManager(this); break;
    case A::Configurations: OpenConfigurations(this); break;
    case A::ShowTips: LaunchTipsViewer(this, true); break;
    case A::Help:
        // The help file is named after the active page's caption.
        ShowHelpFile(QStringLiteral("Velmora Agent\\") + pageCaption(activePage()) + QStringLiteral(".htm"));
        break;
    case A::Content: ShowHelpFile(QStringLiteral("Velmora Agent\\Introduction.htm")); break;
    case A::WhatsThis: QWhatsThis::enterWhatsThisMode(); break;
    case A::About: {
        TFrmAbout about(this);
        runDialog(about);
        break;
    }
    case A::HomePage: ShellRun(this, QStringLiteral("Open"), QLatin1String(kMakerWebAddress)); break;
    case A::OnlineBlogger: ShellRun(this, QStringLiteral("Open"), kBlogAddress); break;
    case A::TechnicalSupport: ShellRun(this, QStringLiteral("Open"), QLatin1String(kSupportMailText)); break;
    case A::Exit: close(); break;
    default: break; // no effect of their own
    }
}

int TFrmVelmora::runDialog(QDialog& dialog)
{
    // When m_runDialog is set, it runs the dialog in place of exec(), and its result is returned
    // as exec()'s would be.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

} // namespace velmora
