#pragma once
// The launcher bar's window: the small always-on-top clock strip that wakes
// the alert program when the next reminder falls due and starts the suite's
// programs from its menu and its tray icon.

#include "bar/auto_backup.h"
#include "bar/next_reminder_tracker.h"
#include "bar/program_starter.h"
#include "bar/top_bar_look.h"
#include "foundation/config_ini.h"

#include <QPoint>
#include <QWidget>

#include <map>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace velmora {

namespace platform {
class WindowBusListener;
}

class TopBarMenu;

// Messages only the bar receives.
inline constexpr int WM_TopBarSettingsChanged = 2037;
inline constexpr int WM_EnableTopBarTimer = 2142;
inline constexpr int WM_StartAlertProgram = 2148;
// The main program's "bring the bar forward".
inline constexpr int WM_ShowTopBar = 2038;

inline constexpr char kTopBarPositionKey[] = "Velmora Topbar\\Position"; // under kProductRootKey

enum class BarAction {
    Center,
    DatabaseManager,
    OutlookIntegration,
    ProjectIntegration,
    QuickBooksIntegration,
    Hide,
    Refresh,
    NoNotification,
    Configurations,
    HowDoITopBar,
    HowDoITrayMenu,
    HowDoIMainWindow,
    HowDoIReminderWindow,
    HowDoIDatabaseManager,
    HowDoIOutlook,
    HowDoIQuickBooks,
    Help,
    ShowTips,
    Blog,
    Tutorial,
    HomePage,
    OnlineUpdate,
    MailComments,
    About,
    ReminderInformation,
    Exit,
};

class TFrmTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 208;
    static constexpr int kClientHeight = 22;
    static constexpr int kTimerInterval = 300;
    static constexpr int kSlideMsecs = 300;

    // Builds the bar, restores its position and applies its settings; nothing
    // is started and the timer stands until StartUp.
    explicit TFrmTopBar(QWidget* parent = nullptr);
    ~TFrmTopBar() override;

    // The start-up work: the main program (when "AutoLoadVelmora"), the alert
    // program, the upgrade check, then the timer.
    void StartUp();

    // One tick of the timer.
    void TimerTopBarTimer();
    // A copy-data message that reached the bar's caption.
    void CopyDataReceived(qint64 dataNumber, const QByteArray& data);
    // Message 2037: the "TopBar" settings read again and applied.
    void ApplyTopBarSettings();
    void SavePosition();
    // The label's text and colour, and the countdown when one is near.
    void RefreshDisplay();
    void RefreshHints();
    void ShowBar();
    void HideBar();
    void Exit();

    QAction* action(BarAction which) const { return m_actions.at(which); }
    TopBarMenu* menu() const { return m_menu; }
    QLabel* label() const { return m_label; }
    QFrame* panel() const { return m_panel; }
    QTimer* timer() const { return m_timer; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    const NextReminderTracker& tracker() const { return m_tracker; }
    const TopBarLook& look() const { return m_look; }
    QString hintText() const { return m_tracker.hintText(); }
    // The position a bar without a stored one takes: centred at the top of
    // the work area.
    QPoint defaultPosition() const;

signals:
    // The bar was closed through "Exit" or by the desktop; the program ends.
    void exited();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanel();
    void buildMenu();
    void buildTrayIcon();
    void hideMissingPrograms();
    void listenOnBus();
    void onPosted(int message, qint64 wParam, qint64 lParam);
    void restorePosition();
    void fitLabelFont();
    QPoint snapToEdges(QPoint position) const;
    void actionExecute(BarAction which);
    void ActionPreventNotificationExecute(bool checked);
    void ShowReminderInformation();
    void ShowAbout();
    void startProgram(BarProgram program);
    void bringBack();
    QPoint restingPosition() const;
    QAction* addAction(QMenu* menu, BarAction which, const QString& text);
    void log(const QString& text) const;

    ConfigIni m_ini;
    NextReminderTracker m_tracker;
    std::unique_ptr<AutoBackup> m_backup;
    ProgramStarter m_starter;
    TopBarLook m_look;

    QFrame* m_panel = nullptr;
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
    TopBarMenu* m_menu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    platform::WindowBusListener* m_listener = nullptr;
    std::map<BarAction, QAction*> m_actions;

    QPoint m_dragOffset;
    QPoint m_shownPosition; // where the bar rests while it is slid away
    bool m_dragging = false;
    bool m_dragMoved = false;
    bool m_firstShowDone = false;
    bool m_slidAway = false;
    bool m_inDialog = false;
    bool m_closed = false;
};

} // namespace velmora
