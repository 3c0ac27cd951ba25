/*
 * Builds the main window's widgets from the shared action list: a stacked work area with one page
 * per work page, a navigation bar beside it in a splitter, a menu bar and five tool bars, and a
 * three-panel status bar. Menus, tool bars and navigator all hold the same QAction objects, so a
 * tick or visibility set on one action shows everywhere at once. buildNavigator puts m_workArea
 * into the splitter, so buildPages has to run before it. toolBar finds a bar again by the title it
 * was made with.
 */
#include "velmora/shell/frm_velmora.h"

#include "velmora/shell/frm_velmora_names.h"
#include "velmora/shell/navigation_bar.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

using namespace frm_velmora;

// --- building -------------------------------------------------------------

void TFrmVelmora::buildPages()
{
    // Pages are added in kWorkPages order but stored by pageIndex, so the two must agree for
    // setCurrentIndex(pageIndex(...)) to reach the right page.
    m_workArea = new QStackedWidget(this);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    for (WorkPage page : kWorkPages) {
        auto* widget = new QWidget(m_workArea);
        widget->setObjectName(QStringLiteral("Page") + pageName(page));
        auto* layout = new QVBoxLayout(widget);
        // No margins, so the list window fills its page.
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages[size_t(pageIndex(page))] = widget;
        // Each caption starts as the page name; CreateListWindow may replace it with the list
        // window's title.
        m_captions[size_t(pageIndex(page))] = pageName(page);
        m_workArea->addWidget(widget);
    }
    // "Setting" holds no list window; the window starts on it until the
    // start page is opened.
    auto* setting = new QLabel(m_workArea);
    setting->setAlignment(Qt::AlignCenter);
    // The Setting page only ever holds this empty label, because ShowPage never creates a list
    // window for it.
    m_pages[size_t(pageIndex(WorkPage::Setting))]->layout()->addWidget(setting);
    m_workArea->setCurrentIndex(pageIndex(WorkPage::Setting));
}

void TFrmVelmora::buildNavigator()
{
    m_navigator = new NavigationBar(this);
    // A minimum of 1 lets the splitter make the bar very narrow, since collapsing a child is
    // switched off below.
    m_navigator->setMinimumWidth(1);
    // The navigator's buttons are the page actions themselves, so a click runs the same command as
    // the menu entry.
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
    // Only the work area grows when the window is resized; the navigator starts at 160 of 900
    // pixels, shared out in that proportion.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 740});
    setCentralWidget(m_splitter);
    // The navigator starts shown, so its tick starts on.
    action(MainAction::DisplayNavigator)->setChecked(true);
}

void TFrmVelmora::buildMenusAndToolBars()
{
    using A = MainAction;
    // Adds the given actions to a menu or bar in the order listed.
    auto add = [this](QWidget* target, std::initializer_list<A> ids) {
        for (A id : ids)
            target->addAction(action(id));
    };
    auto addMenu = [this](QMenu* parentMenu, const QString& caption) { return parentMenu->addMenu(caption); };

    auto* menuBar = new QMenuBar(this);
    // Kept as an ordinary widget so it can sit inside the main menu tool bar; a native menu bar
    // would be taken out of the window.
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
    // The action carries the sub-menu, so that it shows once and goes with
    // the action when a page hides the views.
    auto* currentView = new QMenu(QStringLiteral("Current View"), view);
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
        // The object name is the title without spaces, so a title "Main Menu" would give
        // "MainMenu".
        bar->setObjectName(QString(title).remove(QLatin1Char(' ')));
        bar->setIconSize(QSize(20, 20));
        // Kept in m_toolBars so that toolBar and ApplyStyle can reach every bar.
        m_toolBars << bar;
        return bar;
    };
    // Two rows: the menus with the page and help buttons, then the commands
    // for the list window, so that the calendar's bar coming and going does
    // not push the others about.
    QToolBar* mainMenu = makeBar(kMainMenuBar);
    // The menu bar rides inside the first tool bar and so moves with it.
    mainMenu->addWidget(menuBar);
    add(makeBar(kNavigatorBar), {A::Previous, A::Next});
    QToolBar* editor = makeBar(kEditorBar);
    add(editor, {A::New, A::Edit, A::Save, A::Delete});
    editor->addSeparator();
    add(editor, {A::Refresh, A::Print});
    add(makeBar(kCalendarBar), {A::Today, A::Day, A::WorkDays, A::Week, A::Month, A::Year, A::Timegrid,
                                A::PriorSpan, A::NextSpan});
    add(makeBar(kHelpBar), {A::Help, A::WhatsThis});
    // First row, left to right: menus, Previous and Next, then the help buttons.
    for (const QString& title : {kMainMenuBar, kNavigatorBar, kHelpBar})
        addToolBar(Qt::TopToolBarArea, toolBar(title));
    // Ends the first row; the editor and calendar bars go on the second.
    addToolBarBreak();
    for (const QString& title : {kEditorBar, kCalendarBar})
        addToolBar(Qt::TopToolBarArea, toolBar(title));
    // The bars start shown, so this tick starts on.
    action(A::DisplayToolbar)->setChecked(true);
}

void TFrmVelmora::buildStatusBar()
{
    const std::array<QString, 3> texts = {QStringLiteral("Form Name"), QString(), QStringLiteral("Help")};
    const std::array<int, 3> widths = {120, 50, 80};
    // Panel 0 later shows the page caption, panel 1 text copied in over the bus, and panel 2 the
    // hint.
    for (size_t index = 0; index < m_panels.size(); ++index) {
        auto* panel = new QLabel(texts[index], this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        panel->setMinimumWidth(widths[index]);
        // Only the first panel is fixed at 120 pixels; the others can grow past their minimum.
        if (index == 0)
            panel->setFixedWidth(widths[index]);
        // The last panel reaches to the right edge, as the hint needs room.
        statusBar()->addWidget(panel, index == 2 ? 1 : 0);
        m_panels[index] = panel;
    }
}

QToolBar* TFrmVelmora::toolBar(const QString& title) const
{
    // A linear search by window title that gives nullptr when no bar has it; the callers here use
    // the result unchecked, so they pass only titles that makeBar was given.
    for (QToolBar* bar : m_toolBars)
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}

} // namespace velmora
