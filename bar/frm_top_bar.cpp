#include "bar/frm_top_bar.h"

#include "bar/top_bar_menu.h"
#include "bar/upgrade_check.h"
#include "foundation/about_window.h"
#include "foundation/application_title.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/locale_snapshot.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/shell_run.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <optional>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmTopBar");
const QString kOpen = QStringLiteral("Open");
const QString kBlogAddress = QStringLiteral("https://www.quorvane.com/velmora/blog");
const QString kTutorialAddress = QStringLiteral("https://www.quorvane.com/velmora/tutorial");
const QString kUpdateAddress = QStringLiteral("https://www.quorvane.com/velmora/update");
const QString kCommentsMail = QStringLiteral("mailto:comments@quorvane.com");
const QString kHelpFolder = QStringLiteral("Velmora TopBar\\");
constexpr int kSnapDistance = 10;
constexpr int kLabelFontPixels = 13;
constexpr int kSmallestLabelFontPixels = 9;

QString positionKey()
{
    return QLatin1String(kProductRootKey) + QLatin1Char('\\') + QLatin1String(kTopBarPositionKey);
}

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

// The bar's idle picture: a clock face on the bar's maroon.
QIcon idleIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(128, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(6, 6, 20, 20));
    painter.setPen(QPen(QColor(128, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 16), QPointF(16, 9));
    painter.drawLine(QPointF(16, 16), QPointF(21, 18));
    return QIcon(picture);
}

// The "No Notification" picture shows the off state: a struck-through bell.
QIcon notificationOffIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 150, 0));
    painter.drawRoundedRect(QRectF(4, 3, 8, 9), 3, 3);
    painter.drawRect(QRectF(3, 10, 10, 2));
    painter.drawEllipse(QRectF(7, 12, 2, 2.5));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
    return QIcon(picture);
}

QString localTimeText(DateTime moment)
{
    QString format = LocaleSnapshot::current().timeFormat(QLocale::LongFormat);
    // The bar has no room for a time zone.
    format.remove(QLatin1Char('t'));
    return LocaleSnapshot::current().toString(moment.time(), format.trimmed());
}

QString multiLine(QString hint)
{
    return hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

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

// --- building ----------------------------------------------------------------

void TFrmTopBar::buildPanel()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setLineWidth(1);
    m_panel->setAutoFillBackground(true);
    QPalette panelColours = m_panel->palette();
    panelColours.setColor(QPalette::Window, QColor(128, 0, 0));
    m_panel->setPalette(panelColours);
    layout->addWidget(m_panel);

    auto* inner = new QHBoxLayout(m_panel);
    inner->setContentsMargins(1, 1, 1, 1);
    m_label = new QLabel(QStringLiteral("Loading..."), m_panel);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = m_label->font();
    font.setPixelSize(kLabelFontPixels);
    m_label->setFont(font);
    m_label->setContentsMargins(0, 0, 3, 0);
    inner->addWidget(m_label);

    // The whole surface drags the bar, so the mouse goes to the form.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QAction* TFrmTopBar::addAction(QMenu* menu, BarAction which, const QString& text)
{
    QAction* created = menu->addAction(text);
    connect(created, &QAction::triggered, this, [this, which] { actionExecute(which); });
    m_actions[which] = created;
    return created;
}

void TFrmTopBar::buildMenu()
{
    m_menu = new TopBarMenu(QString(), this);
    addAction(m_menu, BarAction::Center, CenterTitle() + QStringLiteral("..."))->setIcon(idleIcon());
    addAction(m_menu, BarAction::DatabaseManager, QStringLiteral("Database Manager..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::OutlookIntegration, QStringLiteral("Outlook Integration..."));
    addAction(m_menu, BarAction::ProjectIntegration, QStringLiteral("Project Integration..."));
    addAction(m_menu, BarAction::QuickBooksIntegration, QStringLiteral("QuickBooks Integration..."));
    m_menu->addSeparator();
    addAction(m_menu, BarAction::Hide, QStringLiteral("&Hide"));
    addAction(m_menu, BarAction::Refresh, QStringLiteral("Refresh"));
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
    m_tray->setToolTip(NextReminderTracker::trayTip(ApplicationTitle::text().isEmpty() ? windowTitle()
                                                                                       : ApplicationTitle::text()));
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            startProgram(BarProgram::Center);
    });
    m_tray->show();
}

void TFrmTopBar::hideMissingPrograms()
{
    const auto hideWhenMissing = [this](BarProgram program, std::initializer_list<BarAction> entries) {
        if (m_starter.programExists(program))
            return;
        for (BarAction entry : entries)
            m_actions.at(entry)->setVisible(false);
    };
    hideWhenMissing(BarProgram::DatabaseManager, {BarAction::DatabaseManager});
    hideWhenMissing(BarProgram::ProjectIntegration, {BarAction::ProjectIntegration});
    hideWhenMissing(BarProgram::QuickBooksIntegration, {BarAction::QuickBooksIntegration, BarAction::HowDoIQuickBooks});
    hideWhenMissing(BarProgram::OutlookIntegration, {BarAction::OutlookIntegration, BarAction::HowDoIOutlook});
}

void TFrmTopBar::listenOnBus()
{
    // Until now the start title answered for us; the window takes the caption
    // over (and with it the requests of a second start).
    if (ApplicationTitle::text() == windowTitle())
        ApplicationTitle::instance().set(windowTitle(), false);
    m_listener = new platform::WindowBusListener(this);
    if (!m_listener->listen(windowTitle()))
        log(QStringLiteral("TFrmTopBar: the caption is already taken: ") + windowTitle());
    connect(m_listener, &platform::WindowBusListener::posted, this, &TFrmTopBar::onPosted);
    connect(m_listener, &platform::WindowBusListener::copyData, this, &TFrmTopBar::CopyDataReceived);
}

// --- start-up and the clock ----------------------------------------------------

void TFrmTopBar::StartUp()
{
    if (m_ini.readBool(QStringLiteral("StartUp"), QStringLiteral("AutoLoadVelmora"), true))
        startProgram(BarProgram::Center);
    startProgram(BarProgram::Alert);
    RunUpgradeCheck(this);
    m_timer->start();
}

void TFrmTopBar::startProgram(BarProgram program)
{
    m_starter.start(program);
}

void TFrmTopBar::TimerTopBarTimer()
{
    RefreshDisplay();
    if (m_backup->pending())
        m_backup->considerOnce();
    if (m_tracker.checkFiring())
        startProgram(BarProgram::Alert);
}

void TFrmTopBar::RefreshDisplay()
{
    const DateTime moment = now();
    const QString countdown = m_tracker.countdownText();
    QPalette colours = m_label->palette();
    if (!countdown.isEmpty()) {
        m_label->setText(countdown);
        colours.setColor(QPalette::WindowText, Qt::red);
    } else {
        m_label->setText(localTimeText(moment) + QLatin1Char(' ') +
                         LocaleSnapshot::current().toString(moment.date(), QLocale::ShortFormat) +
                         QStringLiteral(", ") + DayNameText(moment, true));
        colours.setColor(QPalette::WindowText, m_look.textColor);
    }
    m_label->setPalette(colours);
    fitLabelFont();
    // The tray has no hover report of its own, so its tip follows the clock.
    if (m_tray) {
        const QString tip = NextReminderTracker::trayTip(multiLine(m_tracker.hintText()));
        if (tip != m_tray->toolTip())
            m_tray->setToolTip(tip);
    }
}

void TFrmTopBar::fitLabelFont()
{
    // Long locale texts (a 24-hour clock, a spelled-out month) would lose
    // their start in the narrow strip; a smaller face keeps them whole.
    const int room = m_label->contentsRect().width() > 0 ? m_label->contentsRect().width() : kClientWidth - 8;
    QFont font = m_label->font();
    int pixels = kLabelFontPixels;
    font.setPixelSize(pixels);
    while (pixels > kSmallestLabelFontPixels && QFontMetrics(font).horizontalAdvance(m_label->text()) > room)
        font.setPixelSize(--pixels);
    if (font != m_label->font())
        m_label->setFont(font);
}

void TFrmTopBar::RefreshHints()
{
    const QString hint = multiLine(m_tracker.hintText());
    setToolTip(hint);
    m_panel->setToolTip(hint);
    m_label->setToolTip(hint);
}

void TFrmTopBar::CopyDataReceived(qint64 dataNumber, const QByteArray& data)
{
    if (m_tracker.receiveCopyData(dataNumber, data))
        RefreshHints();
}

void TFrmTopBar::onPosted(int message, qint64 wParam, qint64)
{
    switch (message) {
    case WM_SYSCOMMAND:
        if (wParam == SC_RESTORE)
            bringBack();
        break;
    case WM_ShowTopBar:
    case WM_ShowFormSilently: bringBack(); break;
    case WM_TopBarSettingsChanged: ApplyTopBarSettings(); break;
    case WM_EnableTopBarTimer:
        if (!m_timer->isActive())
            m_timer->start();
        break;
    case WM_StartAlertProgram: startProgram(BarProgram::Alert); break;
    default: break;
    }
}

// --- look -----------------------------------------------------------------------

void TFrmTopBar::ApplyTopBarSettings()
{
    m_ini.reload();
    m_look = TopBarLook::read(m_ini);
    QPalette formColours = palette();
    formColours.setColor(QPalette::Window, m_look.backgroundColor);
    setPalette(formColours);
    QPalette labelColours = m_label->palette();
    labelColours.setColor(QPalette::Window, m_look.backgroundColor);
    labelColours.setColor(QPalette::WindowText, m_look.textColor);
    m_label->setPalette(labelColours);
    // With the form's own colour see-through, the label carries the colour.
    m_label->setAutoFillBackground(m_look.transparent);
    setWindowOpacity(m_look.opacity());
    RefreshDisplay();
}

// --- position ---------------------------------------------------------------------

QPoint TFrmTopBar::defaultPosition() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, kClientWidth, kClientHeight);
    return QPoint(area.left() + (area.width() - kClientWidth) / 2, area.top());
}

void TFrmTopBar::restorePosition()
{
    std::optional<int> left;
    std::optional<int> top;
    readSettingsBatch(kChannel, positionKey(), QStringLiteral("Failed to get information from Registry."),
                      [&](RegistryKey& key) {
                          left = key.readInteger(QStringLiteral("Left"));
                          top = key.readInteger(QStringLiteral("Top"));
                      });
    QPoint position = left && top ? QPoint(*left, *top) : defaultPosition();
    // A place stored on a screen that is gone would leave the bar out of
    // reach for good.
    if (!QGuiApplication::screenAt(position + QPoint(kClientWidth / 2, kClientHeight / 2))) {
        log(QStringLiteral("RestorePosition: the stored place is on no screen; the bar goes to the top centre."));
        position = defaultPosition();
    }
    move(position);
    m_shownPosition = pos();
}

QPoint TFrmTopBar::restingPosition() const
{
    return m_slidAway ? m_shownPosition : pos();
}

void TFrmTopBar::SavePosition()
{
    const QPoint position = restingPosition();
    writeSettingsBatch(kChannel, positionKey(), QStringLiteral("Failed to write registry."), [&](RegistryKey& key) {
        key.writeInteger(QStringLiteral("Left"), position.x());
        key.writeInteger(QStringLiteral("Top"), position.y());
    });
}

QPoint TFrmTopBar::snapToEdges(QPoint position) const
{
    const QScreen* screen = QGuiApplication::screenAt(position + QPoint(width() / 2, height() / 2));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return position;
    const QRect area = screen->availableGeometry();
    if (qAbs(position.x() - area.left()) <= kSnapDistance)
        position.setX(area.left());
    if (qAbs(position.x() + width() - 1 - area.right()) <= kSnapDistance)
        position.setX(area.right() - width() + 1);
    if (qAbs(position.y() - area.top()) <= kSnapDistance)
        position.setY(area.top());
    if (qAbs(position.y() + height() - 1 - area.bottom()) <= kSnapDistance)
        position.setY(area.bottom() - height() + 1);
    return position;
}

void TFrmTopBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragMoved = false;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TFrmTopBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        RefreshHints();
        return;
    }
    const QPoint target = snapToEdges(event->globalPosition().toPoint() - m_dragOffset);
    if (target != pos()) {
        move(target);
        m_dragMoved = true;
    }
}

void TFrmTopBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    if (m_dragMoved) {
        m_shownPosition = pos();
        SavePosition();
    }
}

void TFrmTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        startProgram(BarProgram::Center);
}

void TFrmTopBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    RefreshHints();
    activateWindow();
}

void TFrmTopBar::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

// --- hide and show --------------------------------------------------------------------

void TFrmTopBar::HideBar()
{
    if (!isVisible())
        return;
    m_shownPosition = restingPosition();
    m_slidAway = true;
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(kSlideMsecs);
    slide->setStartValue(pos());
    slide->setEndValue(QPoint(pos().x(), pos().y() - height()));
    connect(slide, &QPropertyAnimation::finished, this, [this] {
        hide();
        move(m_shownPosition);
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    action(BarAction::Hide)->setText(QStringLiteral("&Show"));
}

void TFrmTopBar::ShowBar()
{
    action(BarAction::Hide)->setText(QStringLiteral("&Hide"));
    const bool slideIn = m_slidAway;
    m_slidAway = false;
    if (!m_firstShowDone || !slideIn) {
        m_firstShowDone = true;
        show();
    } else {
        move(m_shownPosition.x(), m_shownPosition.y() - height());
        show();
        auto* slide = new QPropertyAnimation(this, "pos", this);
        slide->setDuration(kSlideMsecs);
        slide->setStartValue(pos());
        slide->setEndValue(m_shownPosition);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    raise();
    activateWindow();
}

void TFrmTopBar::bringBack()
{
    ShowBar();
}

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
        if (isVisible())
            HideBar();
        else
            ShowBar();
        break;
    case BarAction::Refresh:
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
    case BarAction::HowDoIQuickBooks: ShowHelpFile(helpTopic(which)); break;
    case BarAction::Blog: ShellRun(this, kOpen, kBlogAddress); break;
    case BarAction::Tutorial: ShellRun(this, kOpen, kTutorialAddress); break;
    case BarAction::HomePage: ShellRun(this, kOpen, QLatin1String(kMakerWebAddress)); break;
    case BarAction::OnlineUpdate: ShellRun(this, kOpen, kUpdateAddress); break;
    case BarAction::MailComments: ShellRun(this, kOpen, kCommentsMail); break;
    case BarAction::About: ShowAbout(); break;
    case BarAction::Exit: Exit(); break;
    case BarAction::NoNotification: break; // toggled, see ActionPreventNotificationExecute
    }
}

void TFrmTopBar::ActionPreventNotificationExecute(bool checked)
{
    m_tracker.setNotificationsOn(!checked);
}

void TFrmTopBar::ShowReminderInformation()
{
    if (m_inDialog) {
        QApplication::beep();
        bringBack();
        return;
    }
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
    try {
        TFrmAbout about(this);
        about.exec();
    } catch (const std::exception& error) {
        LogException(kChannel, QStringLiteral("ShowAbout"), error);
    }
    m_inDialog = false;
}

// --- closing ---------------------------------------------------------------------------

void TFrmTopBar::Exit()
{
    close();
}

void TFrmTopBar::closeEvent(QCloseEvent* event)
{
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
