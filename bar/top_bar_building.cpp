/*
 * Builds the bar's widgets: a sunken panel holding a right-aligned label, a context menu, and a
 * tray icon that shares that menu. Each menu entry reports to actionExecute with its BarAction,
 * and m_actions maps each BarAction to its QAction. buildMenu must therefore run before
 * buildTrayIcon and hideMissingPrograms, which use m_menu and look entries up in m_actions. "No
 * Notification" is the one checkable entry and reports its toggle to
 * ActionPreventNotificationExecute instead.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"
#include "bar/top_bar_menu.h"
#include "foundation/application_title.h"
#include "foundation/product_texts.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSystemTrayIcon>

namespace velmora {

using namespace frm_top_bar;

// --- building ----------------------------------------------------------------

void TFrmTopBar::buildPanel()
{
    // Zero margins let the panel fill the whole form.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setLineWidth(1);
    m_panel->setAutoFillBackground(true);
    QPalette panelColours = m_panel->palette();
    // The panel fills itself with a fixed dark red while its auto-fill is on.
    panelColours.setColor(QPalette::Window, QColor(128, 0, 0));
    m_panel->setPalette(panelColours);
    layout->addWidget(m_panel);

    auto* inner = new QHBoxLayout(m_panel);
    inner->setContentsMargins(1, 1, 1, 1);
    // "Loading..." stays until the first RefreshDisplay replaces it.
    m_label = new QLabel(QStringLiteral("Loading..."), m_panel);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = m_label->font();
    font.setPixelSize(kLabelFontPixels);
    m_label->setFont(font);
    // A 3-pixel right margin keeps the right-aligned text off the frame.
    m_label->setContentsMargins(0, 0, 3, 0);
    inner->addWidget(m_label);

    // The whole surface drags the bar, so the mouse goes to the form.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QAction* TFrmTopBar::addAction(QMenu* menu, BarAction which, const QString& text)
{
    QAction* created = menu->addAction(text);
    // which is captured by value, so each entry reports its own action. Registering the same
    // BarAction again replaces the earlier entry in m_actions.
    connect(created, &QAction::triggered, this, [this, which] { actionExecute(which); });
    m_actions[which] = created;
    return created;
}

void TFrmTopBar::buildMenu()
{
    m_menu = new TopBarMenu(QString(), this);
    // The Center entry carries the idle icon.
    addAction(m_menu, BarAction::Center, CenterTitle() + QStringLiteral("..."))->setIcon(idleIcon());
    addAction(m_menu, BarAction::DatabaseManager, QStringLiteral("Database Manager..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::OutlookIntegration, QStringLiteral("Outlook Integration..."));
    addAction(m_menu, BarAction::ProjectIntegration, QStringLiteral("Project Integration..."));
    addAction(m_menu, BarAction::QuickBooksIntegration, QStringLiteral("QuickBooks Integration..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::Hide, QStringLiteral("&Hide"));
    addAction(m_menu, BarAction::Refresh, QStringLiteral("Refresh"));
    // Not made through addAction, because this entry needs its checked state; actionExecute
    // ignores NoNotification.
    QAction* prevent = m_menu->addAction(notificationOffIcon(), QStringLiteral("No Notification"));
    prevent->setCheckable(true);
    connect(prevent, &QAction::toggled, this, &TFrmTopBar::ActionPreventNotificationExecute);
    m_actions[BarAction::NoNotification] = prevent;
    addAction(m_menu, BarAction::ReminderInformation, QStringLiteral("Reminder Information..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::Configurations, QStringLiteral("Configurations..."));
    m_menu->addSeparator();

    TopBarMenu* howDoI = m_menu->addTopBarMenu(QStringLiteral("How Do I?"));
    addAction(howDoI, BarAction::HowDoITopBar, QStringLiteral("Use the Top Bar"));
    addAction(howDoI, BarAction::HowDoITrayMenu, QStringLiteral("Use the Tray Menu"));
    addAction(howDoI, BarAction::HowDoIMainWindow, QStringLiteral("Use the Main Window"));
    addAction(howDoI, BarAction::HowDoIReminderWindow, QStringLiteral("Use the Reminder Window"));
    addAction(howDoI, BarAction::HowDoIDatabaseManager, QStringLiteral("Use the Database Manager"));
    addAction(howDoI, BarAction::HowDoIOutlook, QStringLiteral("Use Outlook Integration"));
    addAction(howDoI, BarAction::HowDoIQuickBooks, QStringLiteral("Use QuickBooks Integration"));

    TopBarMenu* help = m_menu->addTopBarMenu(QStringLiteral("Help"));
    QAction* helpTopic = addAction(help, BarAction::Help, QStringLiteral("Help..."));
    helpTopic->setShortcut(Qt::Key_F1);
    helpTopic->setShortcutContext(Qt::ApplicationShortcut);
    // Adding the action to the form as well gives F1 a widget outside the menu, so the shortcut
    // works while the menu is closed.
    QWidget::addAction(helpTopic);
    addAction(help, BarAction::ShowTips, QStringLiteral("Show Tips..."));
    help->addSeparator();
    addAction(help, BarAction::Blog, QStringLiteral("Online Blog"));
    addAction(help, BarAction::Tutorial, QStringLiteral("Online Tutorial"));

    TopBarMenu* web = m_menu->addTopBarMenu(QStringLiteral("On the Web"));
    addAction(web, BarAction::HomePage, QStringLiteral("Home Page"));
    addAction(web, BarAction::OnlineUpdate, QStringLiteral("Online Update"));
    addAction(web, BarAction::MailComments, QStringLiteral("Send Us Your Comments"));

    addAction(m_menu, BarAction::About, QStringLiteral("About..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::Exit, QStringLiteral("E&xit"));
}

void TFrmTopBar::buildTrayIcon()
{
    // The bar works the same without a notification area.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log(QStringLiteral("No notification area: the bar runs without its tray icon."));
        return;
    }
    m_tray = new QSystemTrayIcon(idleIcon(), this);
    // The tip starts as the application title, or the window title when that title is empty.
    // trayTip cuts anything longer than 64 characters.
    m_tray->setToolTip(NextReminderTracker::trayTip(ApplicationTitle::text().isEmpty() ? windowTitle()
                                                                                       : ApplicationTitle::text()));
    // The tray offers the same menu object as the bar.
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double-click acts here; other activations are left to the context menu.
        if (reason == QSystemTrayIcon::DoubleClick)
            startProgram(BarProgram::Center);
    });
    m_tray->show();
}

void TFrmTopBar::hideMissingPrograms()
{
    // A program that is present leaves its entries untouched; this only hides entries and never
    // shows them again.
    const auto hideWhenMissing = [this](BarProgram program, std::initializer_list<BarAction> entries) {
        if (m_starter.programExists(program))
            return;
        for (BarAction entry : entries)
            m_actions.at(entry)->setVisible(false);
    };
    hideWhenMissing(BarProgram::DatabaseManager, {BarAction::DatabaseManager});
    hideWhenMissing(BarProgram::ProjectIntegration, {BarAction::ProjectIntegration});
    // The integration's how-do-I entry is hidden together with the program entry.
    hideWhenMissing(BarProgram::QuickBooksIntegration, {BarAction::QuickBooksIntegration, BarAction::HowDoIQuickBooks});
    hideWhenMissing(BarProgram::OutlookIntegration, {BarAction::OutlookIntegration, BarAction::HowDoIOutlook});
}

} // namespace velmora
