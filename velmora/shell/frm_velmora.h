#pragma once
// The main program's window "Velmora Center": navigation bar, the pages of
// list windows, menus and tool bars from one action list, the status bar, and
// the answers to the messages the other programs send it.

#include "velmora/shell/main_actions.h"
#include "velmora/shell/work_pages.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QDialog;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace velmora {

class ContextHelpFilter;
class NavigationBar;
class TDMVelmora;

namespace platform {
class WindowBusListener;
}

class TFrmVelmora : public QMainWindow {
    Q_OBJECT
public:
    // The module may be nullptr (tests); only ReloadItems is asked of it.
    explicit TFrmVelmora(TDMVelmora* module, QWidget* parent = nullptr);
    ~TFrmVelmora() override;

    // What the window is made of.
    QAction* action(MainAction which) const { return m_actions->action(which); }
    MainActionList& actions() const { return *m_actions; }
    NavigationBar* navigationBar() const { return m_navigator; }
    QSplitter* splitter() const { return m_splitter; }
    QStackedWidget* workArea() const { return m_workArea; }
    QToolBar* toolBar(const QString& title) const;
    QList<QToolBar*> toolBars() const { return m_toolBars; }
    QLabel* statusPanel(int index) const { return m_panels[size_t(index)]; }

    WorkPage activePage() const;
    QString pageCaption(WorkPage page) const { return m_captions[size_t(pageIndex(page))]; }
    // nullptr until the page was first shown.
    QWidget* listWindow(WorkPage page) const { return m_listWindows[size_t(pageIndex(page))]; }
    bool closedByRequest() const { return m_closedByRequest; }
    int displayStyle() const { return m_style; }

    void ShowPage(WorkPage page);
    void CreateListWindow(WorkPage page);
    void RefreshControlsStatus();
    void OpenStartPage();
    void ApplyStyle(int style, bool save);
    void ShowFormSilently();
    // Restores the window from the task bar, keeping it maximised when it
    // was, and brings it to the front.
    void BringForward();
    // Posts the message with the given first parameter to the active page's list window.
    void ForwardToActivePage(int message, qint64 wParam = 0);
    void DisplayNavigator();
    void DisplayToolbar();
    void ReadAndApplyTransparency();

    // Runs the modal dialogs the commands open (About, Options); returns the
    // dialog's result. Tests drive the dialog instead of blocking in exec().
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void buildNavigator();
    void buildMenusAndToolBars();
    void buildStatusBar();
    void listenOnBus();
    void RestorePlacement();
    void FormShow();
    void runAction(MainAction which);
    void showViewPage(WorkPage page, MainAction view);
    void stepPage(int step);
    void onPosted(int message, qint64 wParam, qint64 lParam);
    void syncDisplayToolbarTick();
    void restoreToolBarLayout();
    void saveToolBarLayout();
    int runDialog(QDialog& dialog);

    TDMVelmora* m_module = nullptr;
    MainActionList* m_actions = nullptr;
    NavigationBar* m_navigator = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_workArea = nullptr;
    QList<QToolBar*> m_toolBars;
    std::array<QLabel*, 3> m_panels{};
    std::array<QWidget*, kWorkPages.size()> m_pages{};
    std::array<QWidget*, kWorkPages.size()> m_listWindows{};
    std::array<QString, kWorkPages.size()> m_captions;
    platform::WindowBusListener* m_listener = nullptr;
    ContextHelpFilter* m_helpFilter = nullptr;
    DialogRunner m_runDialog;
    int m_style = -1;
    int m_navigatorWidth = 0;
    bool m_closedByRequest = false;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace velmora
