#include "velmora/shell/frm_velmora.h"

#include "foundation/about_window.h"
#include "foundation/application_title.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/product_texts.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/shell_run.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "velmora/shell/center_transparency.h"
#include "velmora/shell/context_help_filter.h"
#include "velmora/shell/display_look.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/edit_commands.h"
#include "velmora/shell/list_window_registry.h"
#include "velmora/shell/navigation_bar.h"
#include "velmora/shell/suite_programs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmVelmora");
const QString kMainFormKey = QStringLiteral("VelmoraMainForm");
const QString kAppointmentFormKey = QStringLiteral("AppointmentForm");
const QString kMainMenuBar = QStringLiteral("Main Menu");
const QString kNavigatorBar = QStringLiteral("General Navigator");
const QString kEditorBar = QStringLiteral("Editor");
const QString kCalendarBar = QStringLiteral("Calendar");
const QString kHelpBar = QStringLiteral("General Help");
const QString kBlogAddress = QStringLiteral("https://www.quorvane.com/velmora/blog");

constexpr int kMinimumSide = 150;
constexpr int kNavigatorWidth = 128;
constexpr int kLeastNavigatorWidth = 10;
constexpr int kWmShowTopBar = 2142;
constexpr int kWmTaskViewChecked = 2185;
constexpr int kWmAppointmentViewChecked = 2186;
constexpr int kWmTransparencyChanged = 2203;
constexpr int kWmGridBackgroundChanged = 2204;
constexpr int kWmSwitchForm = 2124;
constexpr int kWmStyleChanged = 2207;

void log(const QString& text, int level = kTraceLevel)
{
    SendDebugMessage(kChannel, level, text);
}

void logNotYetAvailable(const QString& command)
{
    log(QStringLiteral("TFrmVelmora: ") + command + QStringLiteral(" is not available in this build."));
}

// The page that a view switch or a page command stands for.
std::optional<WorkPage> pageOfAction(MainAction action)
{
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

MainAction appointmentViewOfStoredView(int view)
{
    switch (view) {
    case 12: return MainAction::ActiveAppointments;
    case 13: return MainAction::Events;
    case 14: return MainAction::AnnualEvents;
    case 15: return MainAction::RecurringAppointments;
    case 16: return MainAction::ByCatogory;
    default: return MainAction::AllAppointments;
    }
}

bool isIn(MainAction action, const auto& list)
{
    return std::find(list.begin(), list.end(), action) != list.end();
}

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
    connect(m_actions, &MainActionList::triggered, this, &TFrmVelmora::runAction);

    buildPages();
    buildNavigator();
    buildMenusAndToolBars();
    buildStatusBar();

    setMinimumSize(kMinimumSide, kMinimumSide);
    if (const QScreen* screen = this->screen())
        setMaximumSize(screen->availableGeometry().size().expandedTo(QSize(kMinimumSide, kMinimumSide)));
    resize(900, 620);
    RestorePlacement();
    ReadAndApplyTransparency();

    m_helpFilter = new ContextHelpFilter(this);
    qApp->installEventFilter(m_helpFilter);
    log(QStringLiteral("FormCreate: ") + HelpFilePath());

    listenOnBus();
}

TFrmVelmora::~TFrmVelmora()
{
    if (m_helpFilter)
        qApp->removeEventFilter(m_helpFilter);
    QWhatsThis::hideText();
}

// --- building -------------------------------------------------------------

void TFrmVelmora::buildPages()
{
    m_workArea = new QStackedWidget(this);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    for (WorkPage page : kWorkPages) {
        auto* widget = new QWidget(m_workArea);
        widget->setObjectName(QStringLiteral("Page") + pageName(page));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages[size_t(pageIndex(page))] = widget;
        m_captions[size_t(pageIndex(page))] = pageName(page);
        m_workArea->addWidget(widget);
    }
    // "Setting" holds no list window; the window starts on it until the
    // start page is opened.
    auto* setting = new QLabel(m_workArea);
    setting->setAlignment(Qt::AlignCenter);
    m_pages[size_t(pageIndex(WorkPage::Setting))]->layout()->addWidget(setting);
    m_workArea->setCurrentIndex(pageIndex(WorkPage::Setting));
}

void TFrmVelmora::buildNavigator()
{
    m_navigator = new NavigationBar(this);
    m_navigator->setMinimumWidth(1);
    m_navigator->addGroup(QStringLiteral("General"),
                          {action(MainAction::Tasks), action(MainAction::Calendar), action(MainAction::Notes),
                           action(MainAction::Contacts)});
    m_navigator->addGroup(QStringLiteral("Tools"),
                          {action(MainAction::Holidays), action(MainAction::Regions), action(MainAction::Locations),
                           action(MainAction::Resources), action(MainAction::Options)});

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("MainSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_navigator);
    m_splitter->addWidget(m_workArea);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 740});
    setCentralWidget(m_splitter);
    action(MainAction::DisplayNavigator)->setChecked(true);
}

void TFrmVelmora::buildMenusAndToolBars()
{
    using A = MainAction;
    auto add = [this](QWidget* target, std::initializer_list<A> ids) {
        for (A id : ids)
            target->addAction(action(id));
    };
    auto addMenu = [this](QMenu* parentMenu, const QString& caption) { return parentMenu->addMenu(caption); };

    auto* menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);

    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    add(file, {A::New, A::Edit, A::Save, A::Delete});
    file->addSeparator();
    add(file, {A::Print, A::PrintPreview, A::PageSetup, A::PrintDesign});
    file->addSeparator();
    add(file, {A::ImportExport, A::Properties});
    file->addSeparator();
    add(file, {A::Hide, A::Exit});

    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    add(edit, {A::Undo});
    edit->addSeparator();
    add(edit, {A::Cut, A::Copy, A::Paste, A::EditDelete});
    edit->addSeparator();
    add(edit, {A::SelectAll});

    QMenu* view = menuBar->addMenu(QStringLiteral("&View"));
    QMenu* goTo = addMenu(view, QStringLiteral("Go To"));
    add(goTo, {A::Tasks, A::Calendar, A::Notes, A::Contacts, A::Appointments});
    goTo->addSeparator();
    add(goTo, {A::Holidays, A::Regions, A::Locations, A::Resources});
    add(view, {A::Previous, A::Next});
    view->addSeparator();
    QMenu* currentView = addMenu(view, QStringLiteral("Current View"));
    action(A::CurrentView)->setMenu(currentView);
    add(currentView, {A::SimpleList, A::DetailedList, A::ActiveTasks, A::NextSevenDays, A::OverdueTasks,
                      A::ByCategory, A::CompletedTasks, A::NotCompletedTasks});
    currentView->addSeparator();
    add(currentView, {A::DayWeekMonthYear, A::AllAppointments, A::ActiveAppointments, A::Events, A::AnnualEvents,
                      A::RecurringAppointments, A::ByCatogory});
    view->addAction(action(A::CurrentView));
    QMenu* calendarViews = addMenu(view, QStringLiteral("Calendar"));
    add(calendarViews, {A::Today, A::Day, A::WorkDays, A::Week, A::Month, A::Year, A::Timegrid});
    calendarViews->addSeparator();
    add(calendarViews, {A::PriorSpan, A::NextSpan, A::ZoomIn, A::ZoomOut, A::UndoZoom});
    add(view, {A::Refresh, A::Splitter});
    view->addSeparator();
    add(view, {A::DisplayNavigator, A::DisplayToolbar});
    QMenu* styles = addMenu(view, QStringLiteral("Style"));
    add(styles, {A::StyleStandard, A::StyleEnhanced, A::StyleFlat, A::StyleXP, A::StyleOffice11});
    add(view, {A::Customize});

    QMenu* tools = menuBar->addMenu(QStringLiteral("&Tools"));
    add(tools, {A::Options, A::AgentConfigure});
    tools->addSeparator();
    add(tools, {A::TopBar, A::OutlookIntegration, A::DatabaseManager, A::Configurations});
    tools->addSeparator();
    add(tools, {A::ShowTips});

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    add(help, {A::Help, A::Content, A::WhatsThis});
    help->addSeparator();
    add(help, {A::HomePage, A::OnlineBlogger, A::TechnicalSupport});
    help->addSeparator();
    add(help, {A::About});

    auto makeBar = [this](const QString& title) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString(title).remove(QLatin1Char(' ')));
        bar->setIconSize(QSize(20, 20));
        m_toolBars << bar;
        return bar;
    };
    // Two rows: the menus with the page and help buttons, then the commands
    // for the list window, so that the calendar's bar coming and going does
    // not push the others about.
    QToolBar* mainMenu = makeBar(kMainMenuBar);
    mainMenu->addWidget(menuBar);
    add(makeBar(kNavigatorBar), {A::Previous, A::Next});
    QToolBar* editor = makeBar(kEditorBar);
    add(editor, {A::New, A::Edit, A::Save, A::Delete});
    editor->addSeparator();
    add(editor, {A::Refresh, A::Print});
    add(makeBar(kCalendarBar), {A::Today, A::Day, A::WorkDays, A::Week, A::Month, A::Year, A::Timegrid,
                                A::PriorSpan, A::NextSpan});
    add(makeBar(kHelpBar), {A::Help, A::WhatsThis});
    for (const QString& title : {kMainMenuBar, kNavigatorBar, kHelpBar})
        addToolBar(Qt::TopToolBarArea, toolBar(title));
    addToolBarBreak();
    for (const QString& title : {kEditorBar, kCalendarBar})
        addToolBar(Qt::TopToolBarArea, toolBar(title));
}

void TFrmVelmora::buildStatusBar()
{
    const std::array<QString, 3> texts = {QStringLiteral("Form Name"), QString(), QStringLiteral("Help")};
    const std::array<int, 3> widths = {120, 50, 80};
    for (size_t index = 0; index < m_panels.size(); ++index) {
        auto* panel = new QLabel(texts[index], this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        panel->setMinimumWidth(widths[index]);
        if (index == 0)
            panel->setFixedWidth(widths[index]);
        // The last panel reaches to the right edge, as the hint needs room.
        statusBar()->addWidget(panel, index == 2 ? 1 : 0);
        m_panels[index] = panel;
    }
}

void TFrmVelmora::listenOnBus()
{
    m_listener = new platform::WindowBusListener(this);
    if (!m_listener->listen(windowTitle()))
        log(QStringLiteral("TFrmVelmora: the caption is already taken: ") + windowTitle());
    connect(m_listener, &platform::WindowBusListener::posted, this, &TFrmVelmora::onPosted);
    connect(m_listener, &platform::WindowBusListener::copyData, this,
            [this](qint64, const QByteArray& data) { m_panels[1]->setText(CopyDataText(data)); });
}

QToolBar* TFrmVelmora::toolBar(const QString& title) const
{
    for (QToolBar* bar : m_toolBars)
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}

// --- placement, look, transparency ------------------------------------------

void TFrmVelmora::RestorePlacement()
{
    const FormPlacement placement = ReadFormPlacement(kMainFormKey);
    if (placement.windowState == QLatin1String("wsMaximized")) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (!placement.height)
        return; // no key, or nothing stored beyond the state
    setWindowState(Qt::WindowNoState);
    QRect area = geometry();
    area.setHeight(*placement.height);
    if (placement.left)
        area.moveLeft(*placement.left);
    if (placement.top)
        area.moveTop(*placement.top);
    if (placement.width)
        area.setWidth(*placement.width);
    setGeometry(area);
}

void TFrmVelmora::ReadAndApplyTransparency()
{
    ApplyCenterTransparency(this, ReadCenterTransparency());
}

void TFrmVelmora::ApplyStyle(int style, bool save)
{
    const DisplayLook look = displayLookOf(style);
    if (style < 0 || style > kLastDisplayStyle)
        style = kDefaultDisplayStyle;
    for (QToolBar* bar : m_toolBars) {
        bar->setToolButtonStyle(look.toolButtons);
        bar->setStyleSheet(look.toolBarSheet);
    }
    statusBar()->setStyleSheet(look.statusBarSheet);
    m_navigator->setViewNumber(look.navigatorView);
    action(kStyleActions[size_t(style)])->setChecked(true);
    m_style = style;
    if (save) {
        WriteDisplayStyle(style);
        ForwardToActivePage(kWmStyleChanged, style);
    }
}

// --- pages ------------------------------------------------------------------

WorkPage TFrmVelmora::activePage() const
{
    return pageAt(m_workArea->currentIndex()).value_or(WorkPage::Setting);
}

void TFrmVelmora::ShowPage(WorkPage page)
{
    const QString label = QStringLiteral("Show Form: ") + pageCaption(page);
    StartTiming(label);
    const WorkPage active = activePage();
    if (active != page) {
        if (QWidget* old = listWindow(active))
            old->hide();
    }
    if (QWidget* window = listWindow(page))
        window->show();
    else if (page != WorkPage::Setting)
        CreateListWindow(page);
    m_workArea->setCurrentIndex(pageIndex(page));
    RefreshControlsStatus();
    LogElapsed(label);
}

void TFrmVelmora::CreateListWindow(WorkPage page)
{
    const QString className = listWindowClassName(page);
    log(QStringLiteral("-------------ShowFormClass: ") + className + QStringLiteral("-------------"));
    QWidget* host = m_pages[size_t(pageIndex(page))];
    QWidget* window = nullptr;
    if (const ListWindowFactory factory = FindListWindow(page)) {
        window = factory(host);
    } else {
        // Until the page's list window exists, the page says what it is for.
        auto* placeholder = new QLabel(pageCaption(page), host);
        placeholder->setObjectName(QStringLiteral("Placeholder") + pageName(page));
        placeholder->setAlignment(Qt::AlignCenter);
        QFont font = placeholder->font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        placeholder->setFont(font);
        placeholder->setWindowTitle(pageCaption(page));
        window = placeholder;
    }
    if (!window)
        return;
    window->setParent(host, Qt::Widget);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    host->layout()->addWidget(window);
    m_listWindows[size_t(pageIndex(page))] = window;
    if (!window->windowTitle().isEmpty())
        m_captions[size_t(pageIndex(page))] = window->windowTitle();
    window->show();
}

void TFrmVelmora::RefreshControlsStatus()
{
    const WorkPage page = activePage();
    m_panels[0]->setText(pageCaption(page));
    toolBar(kEditorBar)->setVisible(true);
    toolBar(kCalendarBar)->setVisible(page == WorkPage::Calendar);
    action(MainAction::Properties)->setVisible(page == WorkPage::Tasks || page == WorkPage::Appointments);

    auto showViews = [this](bool tasks, bool appointments, bool currentView) {
        for (MainAction id : kTaskViewActions)
            action(id)->setVisible(tasks);
        for (MainAction id : kAppointmentViewActions)
            action(id)->setVisible(appointments);
        action(MainAction::CurrentView)->setVisible(currentView);
    };
    switch (page) {
    case WorkPage::Tasks: showViews(true, false, true); break;
    case WorkPage::Appointments:
    case WorkPage::Calendar: showViews(false, true, true); break;
    case WorkPage::Notes:
    case WorkPage::Regions:
    case WorkPage::Locations:
    case WorkPage::Holidays: showViews(false, false, false); break;
    default: break;
    }
    log(QStringLiteral("RefreshControlsStatus is called! ActivePageIndex: ") + QString::number(pageIndex(page)));
}

void TFrmVelmora::OpenStartPage()
{
    const WorkPage active = activePage();
    if (active == WorkPage::Calendar || active == WorkPage::Appointments)
        return;
    QString stored;
    readSettingsBatch(kChannel,
                      QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\") + kMainFormKey,
                      QStringLiteral("Failed to get information from Registry."),
                      [&](RegistryKey& key) { stored = key.readString(QStringLiteral("CurrentActiveForm")); });
    if (stored == QLatin1String("Appointments")) {
        action(appointmentViewOfStoredView(ReadFormCurrentView(kAppointmentFormKey)))->trigger();
        return;
    }
    // "Calendar", nothing stored, or a name no page has: the calendar.
    ShowPage(WorkPage::Calendar);
}

void TFrmVelmora::ForwardToActivePage(int message, qint64 wParam)
{
    SendMessageToWindow(pageCaption(activePage()), message, wParam, 0);
}

void TFrmVelmora::showViewPage(WorkPage page, MainAction view)
{
    if (activePage() != page)
        ShowPage(page);
    if (const int message = forwardedMessage(view))
        ForwardToActivePage(message);
}

void TFrmVelmora::stepPage(int step)
{
    if (const auto page = pageAt(m_workArea->currentIndex() + step))
        ShowPage(*page);
    else
        RefreshControlsStatus();
}

// --- the navigation bar and tool bars ----------------------------------------

void TFrmVelmora::DisplayNavigator()
{
    if (m_navigator->isHidden()) {
        m_navigator->show();
        const int total = m_splitter->width();
        const int width = m_navigatorWidth < kLeastNavigatorWidth ? kNavigatorWidth : m_navigatorWidth;
        m_splitter->setSizes({width, std::max(total - width, 1)});
    } else {
        m_navigatorWidth = m_splitter->sizes().value(0);
        m_navigator->hide();
    }
    action(MainAction::DisplayNavigator)->setChecked(!m_navigator->isHidden());
}

void TFrmVelmora::DisplayToolbar()
{
    for (const QString& title : {kHelpBar, kCalendarBar, kEditorBar}) {
        QToolBar* bar = toolBar(title);
        bar->setHidden(!bar->isHidden());
    }
}

// --- commands ----------------------------------------------------------------

void TFrmVelmora::runAction(MainAction which)
{
    using A = MainAction;
    if (const auto page = pageOfAction(which)) {
        ShowPage(*page);
        return;
    }
    if (which == A::DayWeekMonthYear) {
        if (activePage() != WorkPage::Calendar)
            ShowPage(WorkPage::Calendar);
        return;
    }
    if (isIn(which, kAppointmentViewActions)) {
        showViewPage(WorkPage::Appointments, which);
        return;
    }
    if (isIn(which, kStyleActions)) {
        ApplyStyle(int(std::find(kStyleActions.begin(), kStyleActions.end(), which) - kStyleActions.begin()), true);
        return;
    }
    if (const int message = forwardedMessage(which)) {
        ForwardToActivePage(message);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    switch (which) {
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
    case A::Options: logNotYetAvailable(QStringLiteral("Options")); break;
    case A::AgentConfigure: logNotYetAvailable(QStringLiteral("Agent Configure")); break;
    case A::ImportExport: logNotYetAvailable(QStringLiteral("Import Export")); break;
    case A::TopBar: StartSatellite(this, TopBarSatellite()); break;
    case A::OutlookIntegration: StartSatellite(this, OutlookSatellite()); break;
    case A::DatabaseManager: OpenDatabaseManager(this); break;
    case A::Configurations: OpenConfigurations(this); break;
    case A::ShowTips: LaunchTipsViewer(this, true); break;
    case A::Help:
        ShowHelpFile(QStringLiteral("Velmora Agent\\") + pageCaption(activePage()) + QStringLiteral(".htm"));
        break;
    case A::Content: ShowHelpFile(QStringLiteral("Velmora Agent\\Introduction.htm")); break;
    case A::WhatsThis: QWhatsThis::enterWhatsThisMode(); break;
    case A::About: {
        TFrmAbout about(this);
        about.exec();
        break;
    }
    case A::HomePage: ShellRun(this, QStringLiteral("Open"), QLatin1String(kMakerWebAddress)); break;
    case A::OnlineBlogger: ShellRun(this, QStringLiteral("Open"), kBlogAddress); break;
    case A::TechnicalSupport: ShellRun(this, QStringLiteral("Open"), QLatin1String(kSupportMailText)); break;
    case A::Exit: close(); break;
    default: break; // no effect of their own
    }
}

// --- messages ----------------------------------------------------------------

void TFrmVelmora::ShowFormSilently()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    SendMessageToWindow(TopBarTitle(), kWmShowTopBar, 0, 0);
    log(QStringLiteral("ShowFormSilently is called!"), kDiagnosticLevel);
}

void TFrmVelmora::onPosted(int message, qint64 wParam, qint64 /*lParam*/)
{
    switch (message) {
    case WM_CloseFormSilently:
        m_closedByRequest = true;
        close();
        break;
    case WM_ShowFormSilently: ShowFormSilently(); break;
    case WM_ReminderChanged:
        if (m_module)
            m_module->ReloadItems();
        break;
    case kWmTaskViewChecked:
        if (wParam >= 1 && wParam <= qint64(kTaskViewActions.size()))
            action(kTaskViewActions[size_t(wParam - 1)])->setChecked(true);
        break;
    case kWmAppointmentViewChecked:
        log(QStringLiteral("TFrmVelmora.SetAppointmentViewSelectionFlag: iView: ") + QString::number(wParam));
        if (wParam >= 10 && wParam < 10 + qint64(kAppointmentViewActions.size()))
            action(kAppointmentViewActions[size_t(wParam - 10)])->setChecked(true);
        break;
    case kWmTransparencyChanged: ReadAndApplyTransparency(); break;
    case kWmGridBackgroundChanged: ForwardToActivePage(kWmGridBackgroundChanged); break;
    case kWmSwitchForm: log(QStringLiteral("SwitchForm is called, Msg.WParam") + QString::number(wParam)); break;
    default: break;
    }
}

// --- life -----------------------------------------------------------------------

bool TFrmVelmora::event(QEvent* event)
{
    // The hint of the control under the mouse goes to the "Help" panel and
    // leaves the other panels standing.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_panels[2]->setText(tip.isEmpty() ? QStringLiteral("Help") : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void TFrmVelmora::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    FormShow();
}

void TFrmVelmora::FormShow()
{
    if (startupAborted())
        return;
    ApplyStyle(ReadDisplayStyle(), false);
    StartSatellite(this, TopBarSatellite());
    action(MainAction::Hide)->setVisible(WindowExists(TopBarTitle()));
    OpenStartPage();
    LaunchTipsViewer(this, false);
}

void TFrmVelmora::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        const QRect area = geometry();
        WriteFormPlacement(isMaximized() ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal"), kMainFormKey,
                           area.height(), area.width(), area.top(), area.left());
        WriteCurrentActiveForm(kMainFormKey, activePage() == WorkPage::Appointments ? QStringLiteral("Appointments")
                                                                                   : QStringLiteral("Calendar"));
        log(QStringLiteral(".................") + windowTitle() + QStringLiteral(" exits!"));
        if (m_listener)
            m_listener->close();
    }
    event->accept();
}

} // namespace velmora
