/*
 * Carries out menu commands. actionExecute switches on BarAction to start a program, hide or
 * refresh the bar, open a help topic, open a web page or mail form through the shell, or show a
 * box. The reminder-information box and the About box share m_inDialog, so only one is open at a
 * time. A second request beeps and brings the bar back instead.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"
#include "foundation/about_window.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"
#include "foundation/shell_run.h"

#include <QApplication>

namespace velmora {

using namespace frm_top_bar;

namespace {

const QString kOpen = QStringLiteral("Open");
const QString kBlogAddress = QStringLiteral("https://www.quorvane.com/velmora/blog");
const QString kTutorialAddress = QStringLiteral("https://www.quorvane.com/velmora/tutorial");
const QString kUpdateAddress = QStringLiteral("https://www.quorvane.com/velmora/update");
const QString kCommentsMail = QStringLiteral("mailto:comments@quorvane.com");
const QString kHelpFolder = QStringLiteral("Velmora TopBar\\");

// Help and HowDoITopBar fall through to the default top-bar topic. The main-window and
// reminder-window topics lie in other help folders.
QString helpTopic(BarAction which)
{
    switch (which) {
    case BarAction::HowDoITrayMenu: return kHelpFolder + QStringLiteral("TrayMenu.htm");
    case BarAction::HowDoIMainWindow: return QStringLiteral("Velmora Agent\\Introduction.htm");
    case BarAction::HowDoIReminderWindow: return QStringLiteral("Velmora Message\\VelmoraMessage.htm");
    case BarAction::HowDoIDatabaseManager: return kHelpFolder + QStringLiteral("DatabaseManager.htm");
    case BarAction::HowDoIOutlook: return kHelpFolder + QStringLiteral("OutlookIntegration.htm");
    case BarAction::HowDoIQuickBooks: return kHelpFolder + QStringLiteral("QuickBooksIntegration.htm");
    default: return kHelpFolder + QStringLiteral("TopBar.htm");
    }
}

} // namespace

// --- commands ------------------------------------------------------------------------

void TFrmTopBar::actionExecute(BarAction which)
{
    switch (which) {
    case BarAction::Center: startProgram(BarProgram::Center); break;
    case BarAction::DatabaseManager: startProgram(BarProgram::DatabaseManager); break;
    case BarAction::OutlookIntegration: startProgram(BarProgram::OutlookIntegration); break;
    case BarAction::ProjectIntegration: startProgram(BarProgram::ProjectIntegration); break;
    case BarAction::QuickBooksIntegration: startProgram(BarProgram::QuickBooksIntegration); break;
    case BarAction::Hide:
        // Hide works as a toggle: choosing it while the bar is hidden shows the bar again.
        if (isVisible())
            HideBar();
        else
            ShowBar();
        break;
    case BarAction::Refresh:
        // The bar is shown before the clock is redrawn.
        ShowBar();
        RefreshDisplay();
        break;
    case BarAction::Configurations: startProgram(BarProgram::Configurations); break;
    case BarAction::ShowTips: startProgram(BarProgram::Tips); break;
    case BarAction::ReminderInformation: ShowReminderInformation(); break;
    case BarAction::Help:
    case BarAction::HowDoITopBar:
    case BarAction::HowDoITrayMenu:
    case BarAction::HowDoIMainWindow:
    case BarAction::HowDoIReminderWindow:
    case BarAction::HowDoIDatabaseManager:
    case BarAction::HowDoIOutlook:
    // All help entries share this one call; helpTopic picks the page.
    case BarAction::HowDoIQuickBooks: ShowHelpFile(helpTopic(which)); break;
    case BarAction::Blog: ShellRun(this, kOpen, kBlogAddress); break;
    case BarAction::Tutorial: ShellRun(this, kOpen, kTutorialAddress); break;
    case BarAction::HomePage: ShellRun(this, kOpen, QLatin1String(kMakerWebAddress)); break;
    case BarAction::OnlineUpdate: ShellRun(this, kOpen, kUpdateAddress); break;
    case BarAction::MailComments: ShellRun(this, kOpen, kCommentsMail); break;
    case BarAction::About: ShowAbout(); break;
    case BarAction::Exit: Exit(); break;
    // Listing NoNotification keeps the switch covering every value.
    case BarAction::NoNotification: break; // toggled, see ActionPreventNotificationExecute
    }
}

void TFrmTopBar::ActionPreventNotificationExecute(bool checked)
{
    // A checked entry means notifications are off.
    m_tracker.setNotificationsOn(!checked);
}

void TFrmTopBar::ShowReminderInformation()
{
    if (m_inDialog) {
        QApplication::beep();
        bringBack();
        return;
    }
    // The flag is held across the modal box, so a request made while the box is open takes the
    // beep path above.
    m_inDialog = true;
    ShowInformation(m_tracker.reminderInformationText());
    m_inDialog = false;
}

void TFrmTopBar::ShowAbout()
{
    // One of the bar's boxes at a time; a second request only calls attention.
    if (m_inDialog) {
        QApplication::beep();
        bringBack();
        return;
    }
    m_inDialog = true;
    // An exception from building or running the box is logged, and in that case m_inDialog is
    // still cleared afterwards.
    try {
        TFrmAbout about(this);
        about.exec();
    } catch (const std::exception& error) {
        LogException(kChannel, QStringLiteral("ShowAbout"), error);
    }
    m_inDialog = false;
}

} // namespace velmora
