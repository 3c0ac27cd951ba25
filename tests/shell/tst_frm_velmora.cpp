// The main window in-process: what it answers on the bus, which controls
// each page shows, where it opens, its navigation bar, its placement and
// transparency, and how it reaches the other programs and the list windows.

#include "foundation/comm_settings.h"
#include "foundation/window_messages.h"
#include "platform/settings_store.h"
#include "platform/window_bus.h"
#include "foundation/window_placement.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "velmora/shell/frm_velmora.h"
#include "velmora/shell/list_window_registry.h"
#include "velmora/shell/main_dialog_registry.h"
#include "velmora/shell/navigation_bar.h"
#include "velmora/shell/suite_programs.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QtTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::test;

namespace {

// Drives the main window TFrmVelmora inside the test process and checks what it builds and does:
// its bars, menus, navigator links and shortcuts, how it answers messages sent to its caption on
// the window bus, which controls each page shows, where it opens, and what it stores on closing.
// It also checks what it posts to other programs' captions, or shows through scripted dialogs,
// when they are not there. QtTest wraps every test function and data row in init and cleanup,
// which give it a fresh Sandbox, dialog script and debug log. open builds and exposes a window
// owned by m_form. The post helper stands in for other programs sending to the window, and BusPeer
// listeners record what the window sends back.
const QString kCenter = QStringLiteral("Velmora Center");
const QString kTopBar = QStringLiteral("Velmora TopBar");
// The trailing backslash lets subkeys be appended directly, so kCenterKey plus "Options" yields
// the Options key under the same parent as VelmoraMainForm.
const QString kCenterKey = QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\");
const QString kMainFormKey = kCenterKey + QStringLiteral("VelmoraMainForm");
const QString kOptionsKey = kCenterKey + QStringLiteral("Options");

// One message seen by a BusPeer; the third bus argument is dropped, and the defaulted equality
// lets whole QList<Posted> histories be compared with QCOMPARE.
struct Posted {
    int message;
    qint64 wParam;
    bool operator==(const Posted&) const = default;
};

// A window of another program, as far as the bus can tell.
class BusPeer {
public:
    // Listens under the given caption, so anything the window sends to that caption lands here.
    // Construct it before the action under test and it records only what follows.
    explicit BusPeer(const QString& caption)
    {
        listener.listen(caption);
        // The lambda captures this, but its context object is the member listener, so Qt drops the
        // connection when the BusPeer is destroyed and the lambda never runs on a dead object.
        QObject::connect(&listener, &platform::WindowBusListener::posted, &listener,
                         [this](int message, qint64 wParam, qint64) { posts.append({message, wParam}); });
    }
    platform::WindowBusListener listener;
    // Message and wParam of every post received, in arrival order.
    QList<Posted> posts;
};

// Posts as another program does and lets this process's event loop deliver it.
void post(const QString& caption, int message, qint64 wParam = 0)
{
    QVERIFY(SendMessageToWindow(caption, message, wParam, 0));
    // A second pass delivers events that handling the first pass posted, which the first call may
    // leave queued, so one round of follow-up work is done before the caller checks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Delivers queued events and then runs one pass of the event loop, so work the window queued after
// a show, a command or a post is done before assertions read its state.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Returns the checked action of the exclusive group that member belongs to, so a test can pass any
// member of a view group and compare with the expected view. It gives null when member has no
// group, or when nothing in the group is checked.
QAction* checkedIn(QAction* member)
{
    return member->actionGroup() ? member->actionGroup()->checkedAction() : nullptr;
}

} // namespace

// Each private slot is a test run by QtTest; a slot ending in _data fills the rows for the slot of
// the same name, which reads them with QFETCH. Enum values travel through the rows as int and are
// cast back to MainAction or WorkPage in the test.
class TestFrmVelmora : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsBuiltFromOneActionList();
    void shortcutsOfTheCommands_data();
    void shortcutsOfTheCommands();
    void showFormSilentlyBringsTheBarForward();
    void closeRequestClosesAndStoresThePlacement();
    void copyDataTextGoesToTheMessagePanel();
    void taskViewMessageChecksItsView_data();
    void taskViewMessageChecksItsView();
    void appointmentViewMessageChecksItsView_data();
    void appointmentViewMessageChecksItsView();
    void refreshControlsStatusPerPage_data();
    void refreshControlsStatusPerPage();
    void startPageFollowsTheStoredForm_data();
    void startPageFollowsTheStoredForm();
    void previousAndNextStopAtTheEnds();
    void displayNavigatorTwiceRestoresTheWidth();
    void narrowNavigatorComesBackAt128();
    void displayToolbarInvertsThreeBars();
    void closingStoresTheActiveForm_data();
    void closingStoresTheActiveForm();
    void placementSurvivesANewWindow();
    void maximizedPlacementSurvivesANewWindow();
    void transparency_data();
    void transparency();
    void transparencyIsReadAgainOnRequest();
    void commandsGoToTheActiveListWindow_data();
    void commandsGoToTheActiveListWindow();
    void commandToAPageWithoutListWindowIsLogged();
    void registeredListWindowGivesThePageItsCaption();
    void menuDialogsOpenOnceRegistered();
    void appointmentViewCommandOpensTheAppointmentsPage();
    void applyStyle_data();
    void applyStyle();
    void showStartsTheBarAndTheTips();
    void secondTopBarCommandOnlyPostsToTheRunningBar();
    void satellitesAndToolsStartFromTheProgramFolder();
    void configurationsGetsOurFileWholeFromAFolderWithABlank();
    void currentViewShowsOnceInTheViewMenu_data();
    void currentViewShowsOnceInTheViewMenu();
    void showFormSilentlyKeepsTheWindowMaximized_data();
    void showFormSilentlyKeepsTheWindowMaximized();
    void toolBarLayoutSurvivesANewWindow();
    void firstStartOpensOnFourFifthsOfTheScreen();
    void helpOpensThePageTopic();
    void otherMessagesAreAnswered();

private:
    TFrmVelmora& open();
    void writeText(const QString& key, const QString& name, const QString& value);
    void writeInteger(const QString& key, const QString& name, int value);
    QString readText(const QString& key, const QString& name);

    // The helpers are created in init and torn down in cleanup; m_form holds the window open
    // built, and it is null until a test calls open.
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DebugCapture> m_log;
    std::unique_ptr<TFrmVelmora> m_form;
};

// The three helpers are created anew for every test function and every data row, so recorded
// dialogs, log lines and stored settings never carry over. Show Tips is set to False here, which
// keeps the tips viewer's dialog out of the dialog counts that later tests compare.
void TestFrmVelmora::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_log = std::make_unique<DebugCapture>();
    // The tips viewer stays shut unless a test asks for it.
    writeText(QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\Tips"), QStringLiteral("Show Tips"),
              QStringLiteral("False"));
}

// The resets run in reverse order of creation, so the window is destroyed while the log, dialogs
// and sandbox it may still use on destruction exist.
void TestFrmVelmora::cleanup()
{
    m_form.reset();
    m_log.reset();
    m_dialogs.reset();
    m_sandbox.reset();
}

// Returns a reference owned by m_form, valid until the next open or cleanup. A window that is not
// exposed only raises a warning, and the test goes on.
TFrmVelmora& TestFrmVelmora::open()
{
    // Resetting first matters: assigning the new pointer alone would construct the new window
    // while the old one still existed, so for a moment two windows would carry the same caption.
    m_form.reset();
    m_form = std::make_unique<TFrmVelmora>(nullptr);
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("the main window was not exposed");
    // Settling after exposure lets the work the window queues on showing, such as picking its
    // start page, finish before the test looks at it.
    settle();
    return *m_form;
}

// Each helper builds a SettingsStore on the spot and works on the same keys the window reads, so
// values written before open or before a window's constructor are the ones it finds.
void TestFrmVelmora::writeText(const QString& key, const QString& name, const QString& value)
{
    platform::SettingsStore().writeText(key, name, value);
}

void TestFrmVelmora::writeInteger(const QString& key, const QString& name, int value)
{
    platform::SettingsStore().writeInteger(key, name, value);
}

QString TestFrmVelmora::readText(const QString& key, const QString& name)
{
    return platform::SettingsStore().readText(key, name);
}

void TestFrmVelmora::windowIsBuiltFromOneActionList()
{
    TFrmVelmora& form = open();
    QCOMPARE(form.windowTitle(), kCenter);
    QVERIFY(WindowExists(kCenter));
    // 150 by 150 is the smallest the window can be dragged to.
    QCOMPARE(form.minimumSize(), QSize(150, 150));

    QStringList bars;
    // Toolbars come back in the order the window created them, so the expected list also fixes
    // their order.
    for (QToolBar* bar : form.toolBars())
        bars << bar->windowTitle();
    QCOMPARE(bars, QStringList({"Main Menu", "General Navigator", "Editor", "Calendar", "General Help"}));
    // The menu bar sits inside the "Main Menu" toolbar rather than being the window's own menu
    // bar, so it is found with findChild.
    auto* menuBar = form.toolBar(QStringLiteral("Main Menu"))->findChild<QMenuBar*>();
    QVERIFY(menuBar);
    QStringList menus;
    // Mnemonic ampersands are stripped, so "&File" compares as "File".
    for (QAction* menu : menuBar->actions())
        menus << menu->text().remove(QLatin1Char('&'));
    QCOMPARE(menus, QStringList({"File", "Edit", "View", "Tools", "Help"}));

    // The bars and the navigator share the very same actions.
    QVERIFY(form.toolBar(QStringLiteral("Editor"))->actions().contains(form.action(MainAction::New)));
    NavigationBar* navigator = form.navigationBar();
    QCOMPARE(navigator->groupCaptions(), QStringList({"General", "Tools"}));
    auto texts = [](const QList<QAction*>& actions) {
        QStringList result;
        for (QAction* each : actions)
            result << each->text();
        return result;
    };
    QCOMPARE(texts(navigator->linksOf(QStringLiteral("General"))),
             QStringList({"Tasks", "Calendar", "Notes", "Contacts"}));
    QCOMPARE(texts(navigator->linksOf(QStringLiteral("Tools"))),
             QStringList({"Holidays", "Regions", "Locations", "Resources", "Options..."}));
    // The first General link is the identical Tasks action, not merely one with the same caption.
    QCOMPARE(navigator->linksOf(QStringLiteral("General")).first(), form.action(MainAction::Tasks));

    // Ten pages in the stacked work area, one per WorkPage; the log line in
    // previousAndNextStopAtTheEnds shows Setting at index 9.
    QCOMPARE(form.workArea()->count(), 10);
    // Status panel 0 later shows the page name, panel 1 carries texts sent by other programs, and
    // panel 2 starts as "Help".
    QCOMPARE(form.statusPanel(0)->minimumWidth(), 120);
    QCOMPARE(form.statusPanel(1)->minimumWidth(), 50);
    QCOMPARE(form.statusPanel(2)->minimumWidth(), 80);
    QCOMPARE(form.statusPanel(2)->text(), QStringLiteral("Help"));
}

void TestFrmVelmora::shortcutsOfTheCommands_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QKeySequence>("shortcut");
    using A = MainAction;
    // Delete and EditDelete both use Key_Delete, so the table expects two actions on one key.
    QTest::addRow("Prior Span") << int(A::PriorSpan) << QKeySequence(Qt::CTRL | Qt::Key_Left);
    QTest::addRow("Next Span") << int(A::NextSpan) << QKeySequence(Qt::CTRL | Qt::Key_Right);
    QTest::addRow("Refresh") << int(A::Refresh) << QKeySequence(Qt::Key_F5);
    QTest::addRow("Save") << int(A::Save) << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::addRow("New") << int(A::New) << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::addRow("Delete") << int(A::Delete) << QKeySequence(Qt::Key_Delete);
    // The keypad modifier ties the zoom keys to the numeric keypad's plus, minus and slash rather
    // than to the main keyboard's.
    QTest::addRow("Zoom In") << int(A::ZoomIn) << QKeySequence(Qt::KeypadModifier | Qt::Key_Plus);
    QTest::addRow("Zoom Out") << int(A::ZoomOut) << QKeySequence(Qt::KeypadModifier | Qt::Key_Minus);
    QTest::addRow("Undo Zoom") << int(A::UndoZoom) << QKeySequence(Qt::KeypadModifier | Qt::Key_Slash);
    QTest::addRow("Print") << int(A::Print) << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::addRow("Print Design") << int(A::PrintDesign) << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::addRow("Previous") << int(A::Previous) << QKeySequence(Qt::ALT | Qt::Key_Left);
    QTest::addRow("Next") << int(A::Next) << QKeySequence(Qt::ALT | Qt::Key_Right);
    QTest::addRow("Cut") << int(A::Cut) << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::addRow("Copy") << int(A::Copy) << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::addRow("Paste") << int(A::Paste) << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::addRow("Select All") << int(A::SelectAll) << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::addRow("Undo") << int(A::Undo) << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::addRow("Delete (edit)") << int(A::EditDelete) << QKeySequence(Qt::Key_Delete);
    QTest::addRow("Help") << int(A::Help) << QKeySequence(Qt::Key_F1);
    QTest::addRow("What's This?") << int(A::WhatsThis) << QKeySequence(Qt::SHIFT | Qt::Key_F1);
}

void TestFrmVelmora::shortcutsOfTheCommands()
{
    QFETCH(int, action);
    QFETCH(QKeySequence, shortcut);
    // The window is never shown here: the shortcuts must already be in place once the constructor
    // returns.
    TFrmVelmora form(nullptr);
    QCOMPARE(form.action(MainAction(action))->shortcut(), shortcut);
}

void TestFrmVelmora::showFormSilentlyBringsTheBarForward()
{
    TFrmVelmora& form = open();
    // The listener is created after open, so posts the window made to the bar while starting are
    // not recorded and only the reply to this message is counted.
    BusPeer bar(kTopBar);
    form.showMinimized();
    settle();

    post(kCenter, WM_ShowFormSilently);
    // Exactly one post, message 2142 with wParam 0, reaches the bar's caption.
    QCOMPARE(bar.posts, QList<Posted>({{2142, 0}}));
    QVERIFY(!form.isMinimized());
    QVERIFY(form.isVisible());
    // QTRY_VERIFY polls, since the log line may be written after post returns.
    QTRY_VERIFY(m_log->contains(QStringLiteral("ShowFormSilently is called!")));
}

void TestFrmVelmora::showFormSilentlyKeepsTheWindowMaximized_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");
    // Each row gives the state before the message; the window must end up not minimized and
    // maximized exactly when the row's first column says so.
    QTest::addRow("maximized") << true << false;
    QTest::addRow("minimized from maximized") << true << true;
    QTest::addRow("minimized from normal") << false << true;
}

void TestFrmVelmora::showFormSilentlyKeepsTheWindowMaximized()
{
    QFETCH(bool, maximized);
    QFETCH(bool, minimized);
    TFrmVelmora& form = open();
    if (maximized)
        form.showMaximized();
    if (minimized)
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
    settle();

    post(kCenter, WM_ShowFormSilently);
    QVERIFY(!form.isMinimized());
    QCOMPARE(form.isMaximized(), maximized);
    QVERIFY(form.isVisible());
}

void TestFrmVelmora::closeRequestClosesAndStoresThePlacement()
{
    TFrmVelmora& form = open();
    // closedByRequest tells a close asked for over the bus from an ordinary one, and it starts out
    // false.
    QVERIFY(!form.closedByRequest());
    post(kCenter, WM_CloseFormSilently);
    QVERIFY(form.closedByRequest());
    QVERIFY(!form.isVisible());
    // The window was in its normal state when it closed, so "wsNormal" is what it stores.
    QCOMPARE(readText(kMainFormKey, QStringLiteral("WindowState")), QStringLiteral("wsNormal"));
    QTRY_VERIFY(m_log->contains(QStringLiteral(".................Velmora Center exits!")));
    // Closed, it no longer answers under its caption.
    QVERIFY(!WindowExists(kCenter));
}

void TestFrmVelmora::copyDataTextGoesToTheMessagePanel()
{
    TFrmVelmora& form = open();
    // The third argument is 1. Panel 2 still reading "Help" afterwards shows the text went to
    // panel 1 and nowhere else.
    QVERIFY(SendStringMessageToWindow(kCenter, QStringLiteral("Backup finished"), 1));
    settle();
    QCOMPARE(form.statusPanel(1)->text(), QStringLiteral("Backup finished"));
    QCOMPARE(form.statusPanel(2)->text(), QStringLiteral("Help"));
}

void TestFrmVelmora::taskViewMessageChecksItsView_data()
{
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("checked");
    using A = MainAction;
    const QList<A> views = {A::SimpleList,   A::DetailedList, A::ActiveTasks,    A::NextSevenDays,
                            A::OverdueTasks, A::ByCategory,   A::CompletedTasks, A::NotCompletedTasks};
    // wParam 1 to 8 map in order onto the eight task views, so wParam 3 must check ActiveTasks.
    // The rows for 9, 0 and -1 expect OverdueTasks, the view the test checks before posting, so an
    // out-of-range value leaves the selection alone.
    for (int wParam = 1; wParam <= 8; ++wParam)
        QTest::addRow("%d", wParam) << wParam << int(views[wParam - 1]);
    QTest::addRow("9 changes nothing") << 9 << int(A::OverdueTasks);
    QTest::addRow("0 changes nothing") << 0 << int(A::OverdueTasks);
    QTest::addRow("-1 changes nothing") << -1 << int(A::OverdueTasks);
}

void TestFrmVelmora::taskViewMessageChecksItsView()
{
    QFETCH(int, wParam);
    QFETCH(int, checked);
    TFrmVelmora& form = open();
    // A known view is checked first, so a message that changes nothing can be told apart from one
    // that happens to select the default.
    form.action(MainAction::OverdueTasks)->setChecked(true);

    // Message 2185 with wParam as the view number.
    post(kCenter, 2185, wParam);
    QCOMPARE(checkedIn(form.action(MainAction::SimpleList)), form.action(MainAction(checked)));
}

void TestFrmVelmora::appointmentViewMessageChecksItsView_data()
{
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("checked");
    using A = MainAction;
    const QList<A> views = {A::DayWeekMonthYear, A::AllAppointments,       A::ActiveAppointments, A::Events,
                            A::AnnualEvents,     A::RecurringAppointments, A::ByCatogory};
    // Here the range is 10 to 16, with views[wParam - 10], so 10 checks DayWeekMonthYear and 13
    // checks Events. 13 is also the view set beforehand, and 9 and 17 must leave it checked.
    for (int wParam = 10; wParam <= 16; ++wParam)
        QTest::addRow("%d", wParam) << wParam << int(views[wParam - 10]);
    QTest::addRow("9 changes nothing") << 9 << int(A::Events);
    QTest::addRow("17 changes nothing") << 17 << int(A::Events);
}

void TestFrmVelmora::appointmentViewMessageChecksItsView()
{
    QFETCH(int, wParam);
    QFETCH(int, checked);
    TFrmVelmora& form = open();
    form.action(MainAction::Events)->setChecked(true);

    post(kCenter, 2186, wParam);
    QCOMPARE(checkedIn(form.action(MainAction::AllAppointments)), form.action(MainAction(checked)));
    // The log line carries the received number on every row, including the out-of-range 9 and 17,
    // so it is written before the range is applied.
    QTRY_VERIFY(m_log->contains(QStringLiteral("TFrmVelmora.SetAppointmentViewSelectionFlag: iView: ")
                                + QString::number(wParam)));
}

void TestFrmVelmora::currentViewShowsOnceInTheViewMenu_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shown");
    // The second column is how many visible "Current View" entries the View menu must hold on that
    // page: one on Tasks, Calendar and Appointments, none on Notes and Holidays.
    QTest::addRow("Tasks") << int(WorkPage::Tasks) << 1;
    QTest::addRow("Calendar") << int(WorkPage::Calendar) << 1;
    QTest::addRow("Appointments") << int(WorkPage::Appointments) << 1;
    QTest::addRow("Notes") << int(WorkPage::Notes) << 0;
    QTest::addRow("Holidays") << int(WorkPage::Holidays) << 0;
}

void TestFrmVelmora::currentViewShowsOnceInTheViewMenu()
{
    QFETCH(int, page);
    QFETCH(int, shown);
    TFrmVelmora& form = open();
    form.ShowPage(WorkPage(page));
    auto* menuBar = form.toolBar(QStringLiteral("Main Menu"))->findChild<QMenuBar*>();
    QMenu* view = nullptr;
    // The View menu is found by its text with the mnemonic removed.
    for (QAction* menu : menuBar->actions())
        if (menu->text().remove(QLatin1Char('&')) == QLatin1String("View"))
            view = menu->menu();
    QVERIFY(view);
    QList<QAction*> entries;
    for (QAction* entry : view->actions())
        if (entry->isVisible() && entry->text() == QLatin1String("Current View"))
            entries << entry;
    QCOMPARE(entries.size(), shown);
    if (shown) {
        QVERIFY(entries.first()->menu());
        const QList<QAction*> views = entries.first()->menu()->actions();
        // A visible "Current View" entry must lead to a submenu with at least one visible,
        // non-separator view in it.
        QVERIFY(std::any_of(views.begin(), views.end(),
                            [](QAction* each) { return each->isVisible() && !each->isSeparator(); }));
    }
}

void TestFrmVelmora::refreshControlsStatusPerPage_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("calendarBar");
    QTest::addColumn<bool>("properties");
    QTest::addColumn<bool>("taskViews");
    QTest::addColumn<bool>("appointmentViews");
    QTest::addColumn<bool>("currentView");
    using P = WorkPage;
    // Columns after the two pages: Calendar bar shown, Properties visible, task views visible,
    // appointment views visible, Current View visible. The Calendar bar shows only on the Calendar
    // page, and Properties only on Tasks and Appointments.
    QTest::addRow("Tasks") << int(P::Calendar) << int(P::Tasks) << false << true << true << false << true;
    QTest::addRow("Calendar") << int(P::Tasks) << int(P::Calendar) << true << false << false << true << true;
    QTest::addRow("Appointments") << int(P::Tasks) << int(P::Appointments) << false << true << false << true
                                  << true;
    // Notes, Regions, Locations and Holidays hide Properties, both view groups and Current View.
    for (P page : {P::Notes, P::Regions, P::Locations, P::Holidays})
        QTest::addRow("%s", qPrintable(pageName(page)))
            << int(P::Tasks) << int(page) << false << false << false << false << false;
    // Contacts and Resources leave the views as the page before had them.
    QTest::addRow("Contacts after Tasks") << int(P::Tasks) << int(P::Contacts) << false << false << true << false
                                          << true;
    QTest::addRow("Resources after Calendar") << int(P::Calendar) << int(P::Resources) << false << false << false
                                              << true << true;
}

void TestFrmVelmora::refreshControlsStatusPerPage()
{
    QFETCH(int, before);
    QFETCH(int, page);
    QFETCH(bool, calendarBar);
    QFETCH(bool, properties);
    QFETCH(bool, taskViews);
    QFETCH(bool, appointmentViews);
    QFETCH(bool, currentView);
    TFrmVelmora& form = open();
    // The page before is shown first, because on Contacts and Resources the view actions keep
    // whatever state that page left.
    form.ShowPage(WorkPage(before));
    form.ShowPage(WorkPage(page));

    QCOMPARE(form.activePage(), WorkPage(page));
    QCOMPARE(form.statusPanel(0)->text(), pageName(WorkPage(page)));
    // The Editor bar stays visible on every page.
    QVERIFY(!form.toolBar(QStringLiteral("Editor"))->isHidden());
    QCOMPARE(!form.toolBar(QStringLiteral("Calendar"))->isHidden(), calendarBar);
    QCOMPARE(form.action(MainAction::Properties)->isVisible(), properties);
    for (MainAction view : kTaskViewActions)
        QCOMPARE(form.action(view)->isVisible(), taskViews);
    for (MainAction view : kAppointmentViewActions)
        QCOMPARE(form.action(view)->isVisible(), appointmentViews);
    QCOMPARE(form.action(MainAction::CurrentView)->isVisible(), currentView);
    // Both log lines are checked: the refresh names the page by its number, and the next line
    // names the page's list window class as listWindowClassName returns it.
    QTRY_VERIFY(m_log->contains(QStringLiteral("RefreshControlsStatus is called! ActivePageIndex: ")
                                + QString::number(page)));
    QVERIFY(m_log->contains(QStringLiteral("-------------ShowFormClass: ") + listWindowClassName(WorkPage(page))
                            + QStringLiteral("-------------")));
}

void TestFrmVelmora::startPageFollowsTheStoredForm_data()
{
    QTest::addColumn<QString>("activeForm");
    QTest::addColumn<int>("storedView"); // 0: none stored
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("message"); // forwarded to the Appointments page; 0 for none
    QTest::addColumn<int>("checked");
    using A = MainAction;
    // With no CurrentActiveForm stored the window opens on Calendar and sends nothing to the
    // Appointments caption; a checked value of -1 means no view action is checked.
    QTest::addRow("nothing stored") << QString() << 0 << int(WorkPage::Calendar) << 0 << -1;
    QTest::addRow("Calendar") << "Calendar" << 14 << int(WorkPage::Calendar) << 0 << -1;
    // With Appointments stored, the stored view picks the message sent to that page: 12 to 16 give
    // 2167 to 2171 and check the matching action. Any other stored view gives 2172 and All
    // Appointments, while no stored view behaves as 12.
    QTest::addRow("Appointments, Annual Events")
        << "Appointments" << 14 << int(WorkPage::Appointments) << 2169 << int(A::AnnualEvents);
    QTest::addRow("Appointments, Active Appointments")
        << "Appointments" << 12 << int(WorkPage::Appointments) << 2167 << int(A::ActiveAppointments);
    QTest::addRow("Appointments, Events") << "Appointments" << 13 << int(WorkPage::Appointments) << 2168
                                          << int(A::Events);
    QTest::addRow("Appointments, Recurring")
        << "Appointments" << 15 << int(WorkPage::Appointments) << 2170 << int(A::RecurringAppointments);
    QTest::addRow("Appointments, By Catogory")
        << "Appointments" << 16 << int(WorkPage::Appointments) << 2171 << int(A::ByCatogory);
    QTest::addRow("Appointments, another view is all")
        << "Appointments" << 3 << int(WorkPage::Appointments) << 2172 << int(A::AllAppointments);
    QTest::addRow("Appointments, no view stored is active")
        << "Appointments" << 0 << int(WorkPage::Appointments) << 2167 << int(A::ActiveAppointments);
}

void TestFrmVelmora::startPageFollowsTheStoredForm()
{
    QFETCH(QString, activeForm);
    QFETCH(int, storedView);
    QFETCH(int, page);
    QFETCH(int, message);
    QFETCH(int, checked);
    // An empty form name or a stored view of 0 means the key is not written at all, which is
    // different from writing an empty or zero value.
    if (!activeForm.isEmpty())
        writeText(kMainFormKey, QStringLiteral("CurrentActiveForm"), activeForm);
    if (storedView)
        writeInteger(kCenterKey + QStringLiteral("AppointmentForm"), QStringLiteral("FormCurrentView"), storedView);
    // Created before open, so the message the window sends while choosing its start page is
    // recorded.
    BusPeer appointments(QStringLiteral("Appointments"));

    TFrmVelmora& form = open();
    QCOMPARE(form.activePage(), WorkPage(page));
    settle();
    QCOMPARE(appointments.posts, message ? QList<Posted>({{message, 0}}) : QList<Posted>());
    if (checked >= 0)
        QVERIFY(form.action(MainAction(checked))->isChecked());

    // Once on the Calendar or the Appointments page, the command stays put.
    writeText(kMainFormKey, QStringLiteral("CurrentActiveForm"),
              page == int(WorkPage::Calendar) ? QStringLiteral("Appointments") : QStringLiteral("Calendar"));
    form.action(MainAction::Calendar)->trigger();
    QCOMPARE(form.activePage(), WorkPage(page));
}

void TestFrmVelmora::previousAndNextStopAtTheEnds()
{
    TFrmVelmora& form = open();
    // Tasks is the first page, so Previous has nowhere to go and leaves it there.
    form.ShowPage(WorkPage::Tasks);
    form.action(MainAction::Previous)->trigger();
    QCOMPARE(form.activePage(), WorkPage::Tasks);
    form.action(MainAction::Next)->trigger();
    QCOMPARE(form.activePage(), WorkPage::Calendar);
    form.ShowPage(WorkPage::Setting);
    // The log is cleared so the line below can only come from the Next trigger on the last page:
    // at the end the page does not move, but the controls are still refreshed.
    m_log->clear();
    form.action(MainAction::Next)->trigger();
    QCOMPARE(form.activePage(), WorkPage::Setting);
    QTRY_VERIFY(m_log->contains(QStringLiteral("RefreshControlsStatus is called! ActivePageIndex: 9")));
    form.action(MainAction::Previous)->trigger();
    // Previous from Setting goes to Appointments, the page that comes before Setting in the
    // navigation order.
    QCOMPARE(form.activePage(), WorkPage::Appointments);
}

void TestFrmVelmora::displayNavigatorTwiceRestoresTheWidth()
{
    TFrmVelmora& form = open();
    form.splitter()->setSizes({200, 600});
    // The width is read back rather than taken as 200, because a splitter may adjust requested
    // sizes to its constraints.
    const int width = form.splitter()->sizes().first();
    QVERIFY(form.action(MainAction::DisplayNavigator)->isChecked());

    form.action(MainAction::DisplayNavigator)->trigger();
    QVERIFY(form.navigationBar()->isHidden());
    QVERIFY(!form.action(MainAction::DisplayNavigator)->isChecked());
    form.action(MainAction::DisplayNavigator)->trigger();
    QVERIFY(!form.navigationBar()->isHidden());
    QVERIFY(form.action(MainAction::DisplayNavigator)->isChecked());
    QCOMPARE(form.splitter()->sizes().first(), width);
}

void TestFrmVelmora::narrowNavigatorComesBackAt128()
{
    TFrmVelmora& form = open();
    // The first size is confirmed to be really 5, so the 128 below is known to come from the show
    // and not from the splitter refusing a narrow size.
    form.splitter()->setSizes({5, 795});
    QCOMPARE(form.splitter()->sizes().first(), 5);
    // The method is called directly, twice: hide, then show.
    form.DisplayNavigator();
    form.DisplayNavigator();
    QCOMPARE(form.splitter()->sizes().first(), 128);
}

void TestFrmVelmora::displayToolbarInvertsThreeBars()
{
    TFrmVelmora& form = open();
    // Tasks is the starting point because it fixes which bars show: Calendar hidden, Editor and
    // General Help shown.
    form.ShowPage(WorkPage::Tasks); // Editor shown, Calendar hidden
    auto hidden = [&form](const char* title) { return form.toolBar(QLatin1String(title))->isHidden(); };
    QCOMPARE(hidden("Calendar"), true);
    QCOMPARE(hidden("Editor"), false);
    QCOMPARE(hidden("General Help"), false);
    QAction* display = form.action(MainAction::DisplayToolbar);
    QVERIFY(display->isChecked()); // the tick says the bars are on

    // One trigger inverts each of the three bars, hidden becomes shown and shown hidden, while
    // Main Menu and General Navigator stay as they were and the tick clears.
    display->trigger();
    QCOMPARE(hidden("Calendar"), false);
    QCOMPARE(hidden("Editor"), true);
    QCOMPARE(hidden("General Help"), true);
    QCOMPARE(hidden("Main Menu"), false);
    QCOMPARE(hidden("General Navigator"), false);
    QVERIFY(!display->isChecked());

    display->trigger();
    QCOMPARE(hidden("General Help"), false);
    QVERIFY(display->isChecked());
}

void TestFrmVelmora::closingStoresTheActiveForm_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("stored");
    // Only the Appointments page is stored under its own name; every other page, Tasks and Notes
    // included, is stored as "Calendar".
    QTest::addRow("Tasks") << int(WorkPage::Tasks) << "Calendar";
    QTest::addRow("Notes") << int(WorkPage::Notes) << "Calendar";
    QTest::addRow("Calendar") << int(WorkPage::Calendar) << "Calendar";
    QTest::addRow("Appointments") << int(WorkPage::Appointments) << "Appointments";
}

void TestFrmVelmora::closingStoresTheActiveForm()
{
    QFETCH(int, page);
    QFETCH(QString, stored);
    TFrmVelmora& form = open();
    form.ShowPage(WorkPage(page));
    // close returns true when the close is accepted, which is when the form is stored.
    QVERIFY(form.close());
    QCOMPARE(readText(kMainFormKey, QStringLiteral("CurrentActiveForm")), stored);
}

void TestFrmVelmora::placementSurvivesANewWindow()
{
    TFrmVelmora& first = open();
    first.setGeometry(60, 40, 640, 480);
    settle();
    // The geometry is read back after settling, since the platform may place the window
    // differently from what was asked.
    const QRect placed = first.geometry();
    QVERIFY(first.close());
    QCOMPARE(readText(kMainFormKey, QStringLiteral("WindowState")), QStringLiteral("wsNormal"));

    // The second window is constructed but never shown: its constructor alone must restore the
    // stored placement.
    TFrmVelmora second(nullptr);
    QCOMPARE(second.geometry(), placed);
    QVERIFY(!second.isMaximized());
}

void TestFrmVelmora::maximizedPlacementSurvivesANewWindow()
{
    writeText(kMainFormKey, QStringLiteral("WindowState"), QStringLiteral("wsMaximized"));
    TFrmVelmora form(nullptr);
    QVERIFY(form.windowState().testFlag(Qt::WindowMaximized));

    // Only a height: the window takes it and keeps the rest.
    platform::SettingsStore().writeText(kMainFormKey, QStringLiteral("WindowState"), QStringLiteral("wsNormal"));
    // Only the height is stored next to the normal state, yet the new window takes 333 as its
    // height and is not maximized.
    writeInteger(kMainFormKey, QStringLiteral("Height"), 333);
    TFrmVelmora partly(nullptr);
    QVERIFY(!partly.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(partly.geometry().height(), 333);
}

void TestFrmVelmora::toolBarLayoutSurvivesANewWindow()
{
    {
        TFrmVelmora& form = open();
        // Moving General Help to the left area and hiding the navigator bar gives a layout that
        // differs from the default, which closing must store and the next window must restore.
        form.addToolBar(Qt::LeftToolBarArea, form.toolBar(QStringLiteral("General Help")));
        form.toolBar(QStringLiteral("General Navigator"))->hide();
        form.close();
    }
    TFrmVelmora& form = open();
    QCOMPARE(form.toolBarArea(form.toolBar(QStringLiteral("General Help"))), Qt::LeftToolBarArea);
    QVERIFY(form.toolBar(QStringLiteral("General Navigator"))->isHidden());
    // A bar that was not touched keeps its top area.
    QCOMPARE(form.toolBarArea(form.toolBar(QStringLiteral("Editor"))), Qt::TopToolBarArea);
}

void TestFrmVelmora::firstStartOpensOnFourFifthsOfTheScreen()
{
    TFrmVelmora& form = open();
    const QRect available = form.screen()->availableGeometry();
    // init stores no placement, so this is a first start and the window takes
    // DefaultMainWindowGeometry of the available area.
    QCOMPARE(form.geometry(), DefaultMainWindowGeometry(available));
    // Integer arithmetic with one pixel of slack: a 1920-pixel-wide area gives 1920 * 4 / 5 =
    // 1536, so at least 1535 is accepted.
    QVERIFY(form.width() >= available.width() * 4 / 5 - 1);
    QVERIFY(form.height() >= available.height() * 4 / 5 - 1);
    QVERIFY(available.contains(form.geometry()));
}

void TestFrmVelmora::transparency_data()
{
    QTest::addColumn<bool>("customize");
    QTest::addColumn<bool>("alphaBlend");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<double>("opacity");
    // Only rows with both customise and alpha blend on change the opacity, as alpha / 255: 128
    // gives about 0.502. The colour column does not change the opacity in any row.
    QTest::addRow("not customised, all else on") << false << true << 100 << true << 1.0;
    QTest::addRow("not customised, alpha 0") << false << true << 0 << false << 1.0;
    QTest::addRow("customised without alpha blend") << true << false << 100 << true << 1.0;
    QTest::addRow("customised alpha 128") << true << true << 128 << false << 128 / 255.0;
    QTest::addRow("customised alpha 255") << true << true << 255 << false << 1.0;
    // A stored 0 would hide the window beyond reach: the Options dialog's lowest value.
    QTest::addRow("customised alpha 0") << true << true << 0 << false << 20 / 255.0;
}

// Each setting is written before the window is constructed, because the constructor reads them.
// Booleans are written as integers, true as 1 and false as 0, and the colour value is the same in
// every row.
void TestFrmVelmora::transparency()
{
    QFETCH(bool, customize);
    QFETCH(bool, alphaBlend);
    QFETCH(int, alpha);
    QFETCH(bool, colour);
    QFETCH(double, opacity);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterCustomizeTransparent"), customize);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterAlphaBlend"), alphaBlend);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterAlphaBlendValue"), alpha);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterTransparntColor"), colour);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterTransparentColorValue"), 0xFF00FF);

    TFrmVelmora form(nullptr);
    // Opacity is compared within 0.01 rather than exactly, as the window may round the value when
    // it keeps it.
    QVERIFY(qAbs(form.windowOpacity() - opacity) < 0.01);
}

void TestFrmVelmora::transparencyIsReadAgainOnRequest()
{
    TFrmVelmora& form = open();
    // No options have been stored yet, so the window starts fully opaque.
    QCOMPARE(form.windowOpacity(), 1.0);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterCustomizeTransparent"), 1);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterAlphaBlend"), 1);
    writeInteger(kOptionsKey, QStringLiteral("VelmoraCenterAlphaBlendValue"), 200);
    // The colour values are missing: what was read before them still counts.
    post(kCenter, 2203);
    QVERIFY(qAbs(form.windowOpacity() - 200 / 255.0) < 0.01);
}

void TestFrmVelmora::commandsGoToTheActiveListWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("message");
    using A = MainAction;
    // Each command is paired with the message it sends to the active page's list window, for
    // instance New with 2132. Rows are named by the message number, so a failing row names the
    // message.
    const QList<QPair<A, int>> table = {
        {A::SimpleList, 2158},  {A::DetailedList, 2159},   {A::ActiveTasks, 2160},   {A::NextSevenDays, 2161},
        {A::OverdueTasks, 2162}, {A::ByCategory, 2163},    {A::CompletedTasks, 2164}, {A::NotCompletedTasks, 2165},
        {A::Today, 2174},       {A::Day, 2175},            {A::WorkDays, 2176},      {A::Week, 2177},
        {A::Month, 2178},       {A::Year, 2179},           {A::Timegrid, 2180},      {A::PriorSpan, 2128},
        {A::NextSpan, 2129},    {A::Refresh, 2130},        {A::Save, 2131},          {A::New, 2132},
        {A::Delete, 2133},      {A::Edit, 2134},           {A::ZoomIn, 2136},        {A::ZoomOut, 2137},
        {A::UndoZoom, 2138},    {A::Print, 2181},          {A::PrintPreview, 2182},  {A::PageSetup, 2183},
        {A::PrintDesign, 2184}, {A::Properties, 2190},     {A::Splitter, 2201}};
    for (const auto& [action, message] : table)
        QTest::addRow("%d", message) << int(action) << message;
}

void TestFrmVelmora::commandsGoToTheActiveListWindow()
{
    QFETCH(int, action);
    QFETCH(int, message);
    TFrmVelmora& form = open();
    form.ShowPage(WorkPage::Tasks);
    // The listener is created after the page is shown, so only the command's own post is recorded:
    // exactly one, with wParam 0.
    BusPeer tasks(QStringLiteral("Tasks"));
    form.action(MainAction(action))->trigger();
    settle();
    QCOMPARE(tasks.posts, QList<Posted>({{message, 0}}));
    // Sending a command to the list window must not move the form to another page.
    QCOMPARE(form.activePage(), WorkPage::Tasks);
}

void TestFrmVelmora::commandToAPageWithoutListWindowIsLogged()
{
    TFrmVelmora& form = open();
    form.ShowPage(WorkPage::Notes);
    // The Notes page has a list window captioned "Notes", but nothing listens under that caption,
    // and a placeholder label fills the page.
    QCOMPARE(form.listWindow(WorkPage::Notes)->windowTitle(), QStringLiteral("Notes"));
    QVERIFY(form.workArea()->currentWidget()->findChild<QLabel*>(QStringLiteral("PlaceholderNotes"))->isVisible());

    // Ctrl+N reaches the New command through its shortcut, so message 2132 goes to "Notes", finds
    // no window, and only a log line records it.
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(m_log->contains(QStringLiteral("SendMessageToWindow: no window for message 2132 to \"Notes\"")));
    QCOMPARE(form.activePage(), WorkPage::Notes);
    QVERIFY(form.isVisible());
}

void TestFrmVelmora::menuDialogsOpenOnceRegistered()
{
    TFrmVelmora& form = open();
    // Before anything is registered the command only writes a log line.
    form.action(MainAction::AgentConfigure)->trigger();
    QVERIFY(m_log->contains(QStringLiteral("Agent Configure is not available in this build.")));

    QList<QWidget*> parents;
    // Registration is global, not tied to this window, so the test clears it again below to keep
    // it out of later tests.
    RegisterMainDialog(MainAction::AgentConfigure, [&parents](QWidget* parent) { parents << parent; });
    form.action(MainAction::AgentConfigure)->trigger();
    form.action(MainAction::ImportExport)->trigger();
    RegisterMainDialog(MainAction::AgentConfigure, {});
    form.action(MainAction::AgentConfigure)->trigger();
    // One entry only: Import/Export has no opener, and after the opener is cleared the command
    // falls back to the log line. The opener received the form as its parent.
    QCOMPARE(parents, QList<QWidget*>{&form});
}

void TestFrmVelmora::registeredListWindowGivesThePageItsCaption()
{
    QPointer<QWidget> made;
    // The factory gets the page widget and returns a separate top-level window; the checks below
    // expect the form to embed it in the page (isWindow false) and to take its title as the page
    // caption.
    RegisterListWindow(WorkPage::Locations, [&made](QWidget* page) {
        auto* window = new QWidget(page, Qt::Window);
        window->setWindowTitle(QStringLiteral("Places"));
        made = window;
        return window;
    });
    TFrmVelmora& form = open();
    BusPeer places(QStringLiteral("Places"));
    form.ShowPage(WorkPage::Locations);
    // The registration is cleared once the page exists, so later tests build the default window.
    // The QPointer turns null if the window is deleted, so QVERIFY(made) also checks that it is
    // still alive.
    RegisterListWindow(WorkPage::Locations, {});

    QVERIFY(made);
    QCOMPARE(form.listWindow(WorkPage::Locations), made.data());
    QVERIFY(!made->isWindow());
    QVERIFY(made->isVisible());
    QCOMPARE(form.pageCaption(WorkPage::Locations), QStringLiteral("Places"));
    QCOMPARE(form.statusPanel(0)->text(), QStringLiteral("Places"));
    // The log names the registered window's class TFrmPlaces, after its caption.
    QTRY_VERIFY(m_log->contains(QStringLiteral("-------------ShowFormClass: TFrmPlaces-------------")));

    // Message 2204 sent to the main window goes on, with the same number and a wParam of 0, to the
    // active page's list window.
    post(kCenter, 2204);
    settle();
    QCOMPARE(places.posts, QList<Posted>({{2204, 0}}));

    // The page's window lives on: hidden while another page shows, the same one again after.
    form.ShowPage(WorkPage::Tasks);
    QVERIFY(made->isHidden());
    form.ShowPage(WorkPage::Locations);
    QCOMPARE(form.listWindow(WorkPage::Locations), made.data());
    QVERIFY(made->isVisible());
}

void TestFrmVelmora::appointmentViewCommandOpensTheAppointmentsPage()
{
    TFrmVelmora& form = open();
    form.ShowPage(WorkPage::Tasks);
    BusPeer appointments(QStringLiteral("Appointments"));
    // From Tasks, an appointment view command switches to the Appointments page and sends it
    // message 2168.
    form.action(MainAction::Events)->trigger();
    settle();
    QCOMPARE(form.activePage(), WorkPage::Appointments);
    QCOMPARE(appointments.posts, QList<Posted>({{2168, 0}}));

    // Day/Week/Month/Year only switches to the calendar.
    form.action(MainAction::DayWeekMonthYear)->trigger();
    settle();
    QCOMPARE(form.activePage(), WorkPage::Calendar);
    // The count staying at 1 shows that DayWeekMonthYear changed the page without sending anything
    // to Appointments.
    QCOMPARE(appointments.posts.size(), 1);
}

void TestFrmVelmora::applyStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("navigatorView");
    // Style numbers 0 to 4 each fix the Editor buttons' style and the navigator's view number.
    QTest::addRow("Standard") << 0 << int(Qt::ToolButtonIconOnly) << 0;
    QTest::addRow("Enhanced") << 1 << int(Qt::ToolButtonTextBesideIcon) << 5;
    QTest::addRow("Flat") << 2 << int(Qt::ToolButtonIconOnly) << 1;
    QTest::addRow("XP") << 3 << int(Qt::ToolButtonTextBesideIcon) << 9;
    QTest::addRow("Office11") << 4 << int(Qt::ToolButtonTextBesideIcon) << 13;
}

void TestFrmVelmora::applyStyle()
{
    QFETCH(int, style);
    QFETCH(int, buttons);
    QFETCH(int, navigatorView);
    writeInteger(QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Display"), QStringLiteral("Style"), style);
    TFrmVelmora& form = open();
    // The stored style is applied when the window shows.
    QCOMPARE(form.displayStyle(), style);
    QCOMPARE(int(form.toolBar(QStringLiteral("Editor"))->toolButtonStyle()), buttons);
    QCOMPARE(form.navigationBar()->viewNumber(), navigatorView);
    QVERIFY(form.action(kStyleActions[size_t(style)])->isChecked());

    // From the menu: stored, and the active list window is told.
    form.ShowPage(WorkPage::Tasks);
    BusPeer tasks(QStringLiteral("Tasks"));
    // (style + 2) % 5 always differs from style, so the trigger is a real change: style 4 gives 1,
    // style 3 gives 0.
    const int other = (style + 2) % 5;
    form.action(kStyleActions[size_t(other)])->trigger();
    settle();
    QCOMPARE(ReadDisplayStyle(), other);
    // The active list window receives message 2207 with the new style as wParam.
    QCOMPARE(tasks.posts, QList<Posted>({{2207, other}}));
    QCOMPARE(form.displayStyle(), other);
}

void TestFrmVelmora::showStartsTheBarAndTheTips()
{
    // No bar runs and its program is not beside ours: the shell's error box.
    writeText(QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\Tips"), QStringLiteral("Show Tips"),
              QStringLiteral("True"));
    TFrmVelmora& form = open();
    // No listener runs under the bar's caption and the bar's program cannot start from beside the
    // test program, so two dialogs appear in order: an "Error" box naming the bar's program file,
    // then one naming velmora_tips.
    QCOMPARE(m_dialogs->shown().size(), 2);
    QCOMPARE(m_dialogs->shown()[0].caption, QStringLiteral("Error"));
    QVERIFY(m_dialogs->shown()[0].text.contains(TopBarSatellite().programFile));
    QVERIFY(m_dialogs->shown()[1].text.contains(QStringLiteral("velmora_tips")));
    // The Hide action stays hidden when the bar could not be reached.
    QVERIFY(!form.action(MainAction::Hide)->isVisible());
    QTRY_VERIFY(m_log->contains(TopBarSatellite().programFile + QStringLiteral(" is loading ")));
    // The tips viewer gets the tips file name and the Tips settings key as its parameters.
    QCOMPARE(TipsViewerParameters(),
             QStringLiteral("VelmoraTips.txt Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\Tips"));

    // With the bar running, showing only brings it forward; without tips, no viewer.
    m_form.reset();
    writeText(QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\Tips"), QStringLiteral("Show Tips"),
              QStringLiteral("False"));
    BusPeer bar(kTopBar);
    m_dialogs->clear();
    TFrmVelmora& again = open();
    QCOMPARE(m_dialogs->shown().size(), 0);
    // With the bar listening, opening sends it message 2038 once and shows no dialog.
    QCOMPARE(bar.posts, QList<Posted>({{2038, 0}}));
    QVERIFY(again.action(MainAction::Hide)->isVisible());

    // From the menu the viewer opens whatever "Show Tips" says.
    again.action(MainAction::ShowTips)->trigger();
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY(m_dialogs->shown()[0].text.contains(QStringLiteral("velmora_tips")));
}

void TestFrmVelmora::secondTopBarCommandOnlyPostsToTheRunningBar()
{
    TFrmVelmora& form = open();
    BusPeer bar(kTopBar);
    m_dialogs->clear();
    form.action(MainAction::TopBar)->trigger();
    form.action(MainAction::TopBar)->trigger();
    settle();
    // Each TopBar trigger sends 2038 to the running bar, and neither one shows a dialog or opens
    // anything through the shell.
    QCOMPARE(bar.posts, QList<Posted>({{2038, 0}, {2038, 0}}));
    QCOMPARE(m_dialogs->shown().size(), 0);
    QVERIFY(m_sandbox->recordedShellOpens().isEmpty());

    BusPeer outlook(QStringLiteral("Velmora Outlook Integration"));
    // With a listener under the integration program's caption, the command sends it 2039 and
    // starts nothing.
    form.action(MainAction::OutlookIntegration)->trigger();
    settle();
    QCOMPARE(outlook.posts, QList<Posted>({{2039, 0}}));
    QCOMPARE(m_dialogs->shown().size(), 0);
}


void TestFrmVelmora::satellitesAndToolsStartFromTheProgramFolder()
{
    TFrmVelmora& form = open();
    // The application's own folder with a trailing slash, the prefix every program path in the
    // dialog text must start with.
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QList<QPair<MainAction, QString>> table = {{MainAction::OutlookIntegration, "velmora_outlook"},
                                                     {MainAction::DatabaseManager, "velmora_dbtool"},
                                                     {MainAction::Configurations, "velmora_setup"}};
    for (const auto& [action, program] : table) {
        m_dialogs->clear();
        form.action(action)->trigger();
        QCOMPARE(m_dialogs->shown().size(), 1);
        // Nothing answers for these programs here, so each command shows exactly one dialog whose
        // text holds the full path of the program under the application's folder; on failure
        // QVERIFY2 prints that text.
        QVERIFY2(m_dialogs->shown()[0].text.contains(folder + program), qPrintable(m_dialogs->shown()[0].text));
    }
}

// The configuration tool registers the file it is given for logon and
// answers the bar by the rest of its arguments; a blank in the install
// folder must not cut the file in two.
void TestFrmVelmora::configurationsGetsOurFileWholeFromAFolderWithABlank()
{
    // The folder contains a blank, in "My Velmora".
    const QString folder = m_sandbox->path() + QStringLiteral("/My Velmora/bin/");
    // StandInProgram installs a program under that name in the folder and records how it was
    // started, so the arguments it received can be read back.
    StandInProgram setup(*m_sandbox, folder, QStringLiteral("velmora_setup"));
    QVERIFY(setup.installed());

    TFrmVelmora& form = open();
    m_dialogs->clear();
    // Called directly with the folder, so the program is started from the folder that has the
    // blank rather than from the application's own folder.
    OpenConfigurations(&form, folder);
    QVERIFY(m_dialogs->shown().isEmpty());
    // The first recorded line is skipped; the rest are the arguments.
    const QStringList arguments = setup.startLines().mid(1);
    // The first argument must be the folder plus this executable's file name, whole: had the blank
    // split it, this value would end at "My".
    QCOMPARE(arguments.value(0), folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The remaining arguments are joined with spaces, so the check holds whether the bar's caption
    // arrives as one argument or as two.
    QCOMPARE(arguments.mid(1).join(QLatin1Char(' ')), QStringLiteral("Velmora TopBar"));
}

void TestFrmVelmora::helpOpensThePageTopic()
{
    const QString topicFolder = m_sandbox->installRoot() + QStringLiteral("Help/Velmora/HTML/Velmora Agent");
    // The topic files and index are created empty: they only need to exist for the window to
    // choose them.
    QVERIFY(QDir().mkpath(topicFolder));
    for (const char* topic : {"Tasks.htm", "Introduction.htm"}) {
        QFile file(topicFolder + QLatin1Char('/') + QLatin1String(topic));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFile index(m_sandbox->installRoot() + QStringLiteral("Help/Velmora/index.htm"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.close();

    TFrmVelmora& form = open();
    form.ShowPage(WorkPage::Tasks);
    // F1 on the Tasks page opens that page's topic, and the Content command opens the
    // introduction, in that order.
    QTest::keyClick(&form, Qt::Key_F1);
    form.action(MainAction::Content)->trigger();
    const QStringList opened = m_sandbox->recordedShellOpens();
    QCOMPARE(opened.size(), 2);
    QVERIFY2(opened[0].endsWith(QStringLiteral("Velmora Agent/Tasks.htm")), qPrintable(opened[0]));
    QVERIFY2(opened[1].endsWith(QStringLiteral("Velmora Agent/Introduction.htm")), qPrintable(opened[1]));
}

void TestFrmVelmora::otherMessagesAreAnswered()
{
    TFrmVelmora& form = open();
    // Message 2124 with wParam 7; the log line below prints that 7 directly after "WParam".
    post(kCenter, 2124, 7);
    // No data module here: a reload request is taken and nothing breaks.
    post(kCenter, WM_ReminderChanged);
    QTRY_VERIFY(m_log->contains(QStringLiteral("SwitchForm is called, Msg.WParam7")));
    // The window has to stay visible after both messages.
    QVERIFY(form.isVisible());
}

// QTEST_MAIN supplies main, creates the application object and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmVelmora)
#include "tst_frm_velmora.moc"
