#pragma once
// The main window's one action list: every command of its menus, tool bars
// and navigation bar, with caption, shortcut and the message it forwards to
// the active list window.

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QWidget;

namespace velmora {

enum class MainAction {
    // pages
    Tasks, Calendar, Notes, Contacts, Holidays, Locations, Regions, Resources, Appointments,
    // appointment views (checked by message 2186, wParam 10..16 in this order)
    DayWeekMonthYear, AllAppointments, ActiveAppointments, Events, AnnualEvents, RecurringAppointments, ByCatogory,
    // task views (checked by message 2185, wParam 1..8 in this order)
    SimpleList, DetailedList, ActiveTasks, NextSevenDays, OverdueTasks, ByCategory, CompletedTasks, NotCompletedTasks,
    // calendar views
    Today, Day, WorkDays, Week, Month, Year, Timegrid,
    // commands for the list window
    PriorSpan, NextSpan, Refresh, Save, New, Delete, Edit, ZoomIn, ZoomOut, UndoZoom,
    Print, PrintPreview, PageSetup, PrintDesign, Properties, Splitter,
    Previous, Next,
    // the focused control's editing
    Cut, Copy, Paste, SelectAll, Undo, EditDelete,
    // the window's look
    DisplayNavigator, DisplayToolbar, Customize,
    StyleStandard, StyleEnhanced, StyleFlat, StyleXP, StyleOffice11,
    // other windows and programs
    Options, AgentConfigure, ImportExport, TopBar, OutlookIntegration, DatabaseManager, Configurations, ShowTips,
    Help, Content, WhatsThis, About, HomePage, OnlineBlogger, TechnicalSupport, Exit,
    // no effect of their own
    Hide, Report, CurrentView, XPStyle, W2KStyle, FlatStyle, StandardStyle,
    Count
};

inline constexpr int kMainActionCount = static_cast<int>(MainAction::Count);

inline constexpr std::array<MainAction, 8> kTaskViewActions = {
    MainAction::SimpleList,   MainAction::DetailedList, MainAction::ActiveTasks,    MainAction::NextSevenDays,
    MainAction::OverdueTasks, MainAction::ByCategory,   MainAction::CompletedTasks, MainAction::NotCompletedTasks};
inline constexpr std::array<MainAction, 7> kAppointmentViewActions = {
    MainAction::DayWeekMonthYear, MainAction::AllAppointments,       MainAction::ActiveAppointments,
    MainAction::Events,           MainAction::AnnualEvents,          MainAction::RecurringAppointments,
    MainAction::ByCatogory};
inline constexpr std::array<MainAction, 5> kStyleActions = {MainAction::StyleStandard, MainAction::StyleEnhanced,
                                                            MainAction::StyleFlat, MainAction::StyleXP,
                                                            MainAction::StyleOffice11};

// The message an action forwards to the active list window; 0 for none.
int forwardedMessage(MainAction action);

class MainActionList : public QObject {
    Q_OBJECT
public:
    // Creates every action; the owner also receives them so that their
    // shortcuts work wherever the focus is in the window.
    explicit MainActionList(QWidget* owner);

    QAction* action(MainAction which) const { return m_actions[size_t(which)]; }
    QAction* operator[](MainAction which) const { return action(which); }
    MainAction idOf(const QAction* action) const;

signals:
    void triggered(velmora::MainAction action);

private:
    std::array<QAction*, kMainActionCount> m_actions{};
};

} // namespace velmora
