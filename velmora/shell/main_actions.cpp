/*
 * Builds the main window's actions from one table. Each row gives an action its id, object name,
 * caption, shortcut, the message forwarded to the active list window, and a standard icon. The
 * MainActionList constructor turns each row into a QAction owned by the owner widget and re-emits
 * every trigger as triggered(id). It also groups the view and style actions into exclusive
 * checkable sets and adds the actions that have shortcuts to the owner so their keys work.
 * forwardedMessage reads the same table, so the actions and the forwarding share one source.
 */
#include "velmora/shell/main_actions.h"

#include "foundation/help_icon.h"
#include "foundation/product_texts.h"
#include "velmora/shell/list_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QStyle>
#include <QWidget>

namespace velmora {

namespace {

// One row per action; a row's position must equal int(id), which the constructor asserts.
struct ActionEntry {
    MainAction id;
    const char* objectName;
    const char* caption;
    QKeySequence shortcut;
    int message; // forwarded to the active list window
    QStyle::StandardPixmap icon;
};

// SP_CustomBase marks "no icon"; rows that carry it get no icon from the style.
constexpr auto kNoIcon = QStyle::SP_CustomBase;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
// With the keypad modifier, the zoom keys are the numeric pad's plus, minus and slash, not the
// main keyboard's.
constexpr auto kPad = Qt::KeypadModifier;

// Built once on the first call; the rows must follow MainAction's order exactly, because
// forwardedMessage and the constructor both index the table by id.
const std::array<ActionEntry, kMainActionCount>& actionTable()
{
    using A = MainAction;
    // A message of 0 means the main window handles the action itself and nothing is forwarded.
    // View rows carry view-switch numbers, for example Today 2174. Command rows carry their
    // ListCommand value, so Refresh forwards 2130. Two rows use the Delete key: Delete forwards to
    // the list, while EditDelete forwards nothing. ByCatogory (2171) and ByCategory (2163) are
    // separate rows.
    static const std::array<ActionEntry, kMainActionCount> table = {{
        {A::Tasks, "ActionTasks", "Tasks", {}, 0, QStyle::SP_FileDialogListView},
        {A::Calendar, "ActionCalendar", "Calendar", {}, 0, QStyle::SP_FileDialogDetailedView},
        {A::Notes, "ActionNotes", "Notes", {}, 0, QStyle::SP_FileIcon},
        {A::Contacts, "ActionContacts", "Contacts", {}, 0, QStyle::SP_DirHomeIcon},
        {A::Holidays, "ActionHolidays", "Holidays", {}, 0, QStyle::SP_DialogYesButton},
        {A::Locations, "ActionLocations", "Locations", {}, 0, QStyle::SP_DirIcon},
        {A::Regions, "ActionRegions", "Regions", {}, 0, QStyle::SP_DriveNetIcon},
        {A::Resources, "ActionResources", "Resources", {}, 0, QStyle::SP_ComputerIcon},
        {A::Appointments, "ActionAppointments", "Appointments", {}, 0, QStyle::SP_FileDialogContentsView},
        {A::DayWeekMonthYear, "ActionDayWeekMonthYear", "Day/Week/Month/Year", {}, 0, kNoIcon},
        {A::AllAppointments, "ActionAllAppointments", "All Appointments", {}, 2172, kNoIcon},
        {A::ActiveAppointments, "ActionActiveAppointments", "Active Appointments", {}, 2167, kNoIcon},
        {A::Events, "ActionEvents", "Events", {}, 2168, kNoIcon},
        {A::AnnualEvents, "ActionAnnualEvents", "Annual Events", {}, 2169, kNoIcon},
        {A::RecurringAppointments, "ActionRecurringAppointments", "Recurring Appointments", {}, 2170, kNoIcon},
        {A::ByCatogory, "ActionByCatogory", "By Catogory", {}, 2171, kNoIcon},
        {A::SimpleList, "ActionSimpleList", "Simple List", {}, 2158, kNoIcon},
        {A::DetailedList, "ActionDetailedList", "Detailed List", {}, 2159, kNoIcon},
        {A::ActiveTasks, "ActionActiveTasks", "Active Tasks", {}, 2160, kNoIcon},
        {A::NextSevenDays, "ActionNextSevenDays", "Next Seven Days", {}, 2161, kNoIcon},
        {A::OverdueTasks, "ActionOverdueTasks", "Overdue Tasks", {}, 2162, kNoIcon},
        {A::ByCategory, "ActionByCategory", "By Category", {}, 2163, kNoIcon},
        {A::CompletedTasks, "ActionCompletedTasks", "Completed Tasks", {}, 2164, kNoIcon},
        {A::NotCompletedTasks, "ActionNotCompletedTasks", "Not Completed Tasks", {}, 2165, kNoIcon},
        {A::Today, "ActionToday", "Today", {}, 2174, kNoIcon},
        {A::Day, "ActionDay", "Day", {}, 2175, kNoIcon},
        {A::WorkDays, "ActionWorkDays", "Work Days", {}, 2176, kNoIcon},
        {A::Week, "ActionWeek", "Week", {}, 2177, kNoIcon},
        {A::Month, "ActionMonth", "Month", {}, 2178, kNoIcon},
        {A::Year, "ActionYear", "Year", {}, 2179, kNoIcon},
        {A::Timegrid, "ActionTimegrid", "Timegrid", {}, 2180, kNoIcon},
        {A::PriorSpan, "ActionPriorSpan", "Prior Span", QKeySequence(kCtrl | Qt::Key_Left), int(ListCommand::PriorSpan),
         QStyle::SP_MediaSeekBackward},
        {A::NextSpan, "ActionNextSpan", "Next Span", QKeySequence(kCtrl | Qt::Key_Right), int(ListCommand::NextSpan),
         QStyle::SP_MediaSeekForward},
        {A::Refresh, "ActionRefresh", "Refresh", QKeySequence(Qt::Key_F5), int(ListCommand::Refresh), QStyle::SP_BrowserReload},
        {A::Save, "ActionSave", "Save", QKeySequence(kCtrl | Qt::Key_S), int(ListCommand::Save), QStyle::SP_DialogSaveButton},
        {A::New, "ActionNew", "New", QKeySequence(kCtrl | Qt::Key_N), int(ListCommand::New), QStyle::SP_FileDialogNewFolder},
        {A::Delete, "ActionDelete", "Delete", QKeySequence(Qt::Key_Delete), int(ListCommand::Delete), QStyle::SP_TrashIcon},
        {A::Edit, "ActionEdit", "Edit", {}, int(ListCommand::Edit), QStyle::SP_FileDialogInfoView},
        {A::ZoomIn, "ActionZoomIn", "Zoom In", QKeySequence(kPad | Qt::Key_Plus), int(ListCommand::ZoomIn), kNoIcon},
        {A::ZoomOut, "ActionZoomOut", "Zoom Out", QKeySequence(kPad | Qt::Key_Minus), int(ListCommand::ZoomOut), kNoIcon},
        {A::UndoZoom, "ActionUndoZoom", "Undo Zoom", QKeySequence(kPad | Qt::Key_Slash), int(ListCommand::UndoZoom), kNoIcon},
        {A::Print, "ActionPrint", "Print", QKeySequence(kCtrl | Qt::Key_P), int(ListCommand::Print), kNoIcon},
        {A::PrintPreview, "ActionPrintPreview", "Print Preview", {}, int(ListCommand::PrintPreview), kNoIcon},
        {A::PageSetup, "ActionPageSetup", "Page Setup", {}, int(ListCommand::PageSetup), kNoIcon},
        {A::PrintDesign, "ActionPrintDesign", "Print Design", QKeySequence(kCtrl | Qt::Key_D), int(ListCommand::PrintDesign), kNoIcon},
        {A::Properties, "ActionProperties", "Properties...", {}, int(ListCommand::Properties), kNoIcon},
        {A::Splitter, "ActionSplitter", "Splitter", {}, int(ListCommand::Splitter), kNoIcon},
        {A::Previous, "ActionPrevious", "Previous", QKeySequence(kAlt | Qt::Key_Left), 0, QStyle::SP_ArrowBack},
        {A::Next, "ActionNext", "Next", QKeySequence(kAlt | Qt::Key_Right), 0, QStyle::SP_ArrowForward},
        {A::Cut, "ActionCut", "Cut", QKeySequence(kCtrl | Qt::Key_X), 0, kNoIcon},
        {A::Copy, "ActionCopy", "Copy", QKeySequence(kCtrl | Qt::Key_C), 0, kNoIcon},
        {A::Paste, "ActionPaste", "Paste", QKeySequence(kCtrl | Qt::Key_V), 0, kNoIcon},
        {A::SelectAll, "ActionSelectAll", "Select All", QKeySequence(kCtrl | Qt::Key_A), 0, kNoIcon},
        {A::Undo, "ActionUndo", "Undo", QKeySequence(kCtrl | Qt::Key_Z), 0, kNoIcon},
        {A::EditDelete, "ActionEditDelete", "Delete", QKeySequence(Qt::Key_Delete), 0, kNoIcon},
        {A::DisplayNavigator, "ActionDisplayNavigator", "Display Navigator", {}, 0, kNoIcon},
        {A::DisplayToolbar, "ActionDisplayToolbar", "Display Toolbar", {}, 0, kNoIcon},
        {A::Customize, "ActionCustomize", "Customize...", {}, 0, kNoIcon},
        {A::StyleStandard, "ActionStyleStandard", "Standard", {}, 0, kNoIcon},
        {A::StyleEnhanced, "ActionStyleEnhanced", "Enhanced", {}, 0, kNoIcon},
        {A::StyleFlat, "ActionStyleFlat", "Flat", {}, 0, kNoIcon},
        {A::StyleXP, "ActionStyleXP", "XP", {}, 0, kNoIcon},
        {A::StyleOffice11, "ActionStyleOffice11", "Office11", {}, 0, kNoIcon},
        {A::Options, "ActionOptions", "Options...", {}, 0, QStyle::SP_DesktopIcon},
        {A::AgentConfigure, "ActionAgentConfigure", "Agent Configure...", {}, 0, kNoIcon},
        {A::ImportExport, "ActionImportExport", "Import Export", {}, 0, kNoIcon},
        {A::TopBar, "ActionTopBar", "Top Bar", {}, 0, kNoIcon},
        {A::OutlookIntegration, "ActionOutlookIntegration", "Outlook Integration", {}, 0, kNoIcon},
        {A::DatabaseManager, "ActionDatabaseManager", "Database Manager", {}, 0, kNoIcon},
        {A::Configurations, "ActionConfigurations", "Configurations...", {}, 0, kNoIcon},
        {A::ShowTips, "ActionShowTips", "Show Tips...", {}, 0, kNoIcon},
        {A::Help, "ActionHelp", "Help", QKeySequence(Qt::Key_F1), 0, QStyle::SP_DialogHelpButton},
        {A::Content, "ActionContent", "Content", {}, 0, kNoIcon},
        {A::WhatsThis, "ActionWhatsThis", "What's This?", QKeySequence(Qt::ShiftModifier | Qt::Key_F1), 0,
         QStyle::SP_TitleBarContextHelpButton},
        {A::About, "ActionAbout", "About", {}, 0, kNoIcon},
        {A::HomePage, "ActionHomePage", "Home Page", {}, 0, kNoIcon},
        {A::OnlineBlogger, "ActionOnlineBlogger", "Online Blogger", {}, 0, kNoIcon},
        {A::TechnicalSupport, "ActionTechnicalSupport", "Technical Support", {}, 0, kNoIcon},
        {A::Exit, "ActionExit", "Exit", {}, 0, kNoIcon},
        {A::Hide, "ActionHide", "Hide", {}, 0, kNoIcon},
        {A::Report, "ActionReport", "Report", {}, 0, kNoIcon},
        {A::CurrentView, "ActionCurrentView", "Current View", {}, 0, kNoIcon},
        {A::XPStyle, "ActionXPStyle", "XP Style", {}, 0, kNoIcon},
        {A::W2KStyle, "ActionW2KStyle", "W2K Style", {}, 0, kNoIcon},
        {A::FlatStyle, "ActionFlatStyle", "Flat Style", {}, 0, kNoIcon},
        {A::StandardStyle, "ActionStandardStyle", "Standard Style", {}, 0, kNoIcon},
    }};
    return table;
}

// Makes each listed action checkable and puts them all in one exclusive group, so checking one
// unchecks the rest; the group lives as a child of parent. ids may be any range of MainAction.
QActionGroup* exclusiveGroup(QObject* parent, const MainActionList& list, auto ids)
{
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    for (MainAction id : ids) {
        // Every id must name a row below Count; otherwise action(id) has nothing to return.
        list.action(id)->setCheckable(true);
        group->addAction(list.action(id));
    }
    return group;
}

} // namespace

int forwardedMessage(MainAction action)
{
    // Indexes the table by id, so Count or any larger value is out of range; actions that are not
    // forwarded give 0.
    return actionTable()[size_t(action)].message;
}

MainActionList::MainActionList(QWidget* owner) : QObject(owner)
{
    // One pass over the table; the index is at once the id and the slot in m_actions.
    for (size_t index = 0; index < actionTable().size(); ++index) {
        const ActionEntry& entry = actionTable()[index];
        // Catches a row out of MainAction order in debug builds.
        Q_ASSERT(size_t(entry.id) == index);
        // The action's parent is the owner widget, not this list, so each action lives as long as
        // that widget.
        auto* action = new QAction(QString::fromLatin1(entry.caption), owner);
        action->setObjectName(QLatin1String(entry.objectName));
        // An empty sequence in the row sets no shortcut.
        action->setShortcut(entry.shortcut);
        if (entry.icon == QStyle::SP_DialogHelpButton)
            action->setIcon(HelpIcon()); // the style's own is missing on many desktops
        else if (entry.icon != kNoIcon)
            action->setIcon(owner->style()->standardIcon(entry.icon));
        // The id is captured by value for each action, so each trigger reports its own id; because
        // the connection's context is this, it ends when the list is destroyed.
        const MainAction id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { emit triggered(id); });
        m_actions[index] = action;
    }
    // Done after the loop, once the About action exists; its caption takes the product name read
    // at construction.
    action(MainAction::About)->setText(QStringLiteral("About ") + ReadProductName());

    // Del belongs to the list window's Delete; a focused editor takes the
    // key itself before any shortcut, and the menu's Delete only shows it.
    action(MainAction::EditDelete)->setShortcutContext(Qt::WidgetShortcut);

    // These run after the loop because the groups look actions up through action(id), which reads
    // m_actions. Each set allows one checked action at a time, and the groups are children of this
    // list.
    exclusiveGroup(this, *this, kTaskViewActions);
    exclusiveGroup(this, *this, kAppointmentViewActions);
    exclusiveGroup(this, *this, kStyleActions);
    // The two display toggles are checkable on their own, outside any group.
    action(MainAction::DisplayNavigator)->setCheckable(true);
    action(MainAction::DisplayToolbar)->setCheckable(true);

    // An action needs to be added to a widget for its shortcut to fire, so only actions with a
    // shortcut go to the owner. EditDelete is skipped, which leaves Delete as the only action on
    // the owner that holds the Del key.
    for (QAction* each : m_actions)
        if (!each->shortcut().isEmpty() && each != action(MainAction::EditDelete))
            owner->addAction(each);
}

// Linear search by pointer; an action this list did not make, or null, yields MainAction::Count.
MainAction MainActionList::idOf(const QAction* action) const
{
    for (size_t index = 0; index < m_actions.size(); ++index)
        if (m_actions[index] == action)
            return MainAction(index);
    return MainAction::Count;
}

} // namespace velmora
