/*
 * Runs the modal editor for one appointment. run() loads a request into m_state, fills the
 * controls, shows the form and returns the result that m_state reports after Finish(). The toolbar
 * actions are built first and kept in m_actions by object name, so the pages and fillControls can
 * look them up later. m_times and m_completion are working copies of the dates and the completion
 * state: the edit handlers change them and redraw through showTimes and showCompletion, and
 * values() reads them back with the controls for saving. m_filling is true while controls are set
 * from code, so that the edit handlers ignore the signals this causes.
 */
#include "velmora/calendar/frm_appointment_entry.h"

#include "components/data_grid.h"
#include "components/rich_text_frame.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "foundation/clock.h"
#include "foundation/color_ref.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "velmora/calendar/appointment_entry_lists.h"
#include "velmora/calendar/entry_form_controls.h"
#include "velmora/calendar/remind_before_list.h"
#include "velmora/calendar/to_do_list_page.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The help context is stored on the form as its "helpContext" property in the constructor.
constexpr int kHelpContextFirst = 20101;

// A function-local static, so one hook is shared by every instance of the form; setShowHook
// replaces it, and run() shows the form through it instead of exec() when it is set.
TFrmAppointmentEntry::ShowHook& showHook()
{
    static TFrmAppointmentEntry::ShowHook hook;
    return hook;
}

void log(const QString& text)
{
    SendDebugMessage(QStringLiteral("FrmAppointmentEntry"), kTraceLevel, text);
}

// Rounds a percent to the nearest of five steps of 25, with halves going up. For example, 37 gives
// 49 / 25 = 1, 38 gives 50 / 25 = 2, and 100 gives 4. Values below 0 or above 100 are clamped to 0
// or 4.
int percentIndex(int percent)
{
    return std::clamp((percent + 12) / 25, 0, 4);
}

} // namespace

TFrmAppointmentEntry::TFrmAppointmentEntry(TDMVelmora& dm, QWidget* parent)
    : ItemEntryWindow(dm, QStringLiteral("AppointmentEntryForm"), parent), m_state(dm)
{
    setObjectName(QStringLiteral("FrmAppointmentEntry"));
    // Must come before the pages are built, because buildAppointmentPage uses m_reminderButton and
    // looks up "ActionCategories" in m_actions, and the layout below adds m_tools.
    createActions();

    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->addTab(buildAppointmentPage(), QStringLiteral("Appointment"));
    m_pages->addTab(buildDetailsPage(), QStringLiteral("Details"));

    auto* buttons = new QDialogButtonBox(this);
    // This button is connected straight to saveAndClose rather than through the box's accepted
    // signal; being the default button, it is the one that Enter presses.
    QPushButton* saveClose = buttons->addButton(QStringLiteral("&Save and Close"), QDialogButtonBox::AcceptRole);
    saveClose->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(saveClose, &QPushButton::clicked, this, &TFrmAppointmentEntry::saveAndClose);
    connect(cancel, &QPushButton::clicked, this, &TFrmAppointmentEntry::cancelAndClose);

    auto* layout = new QVBoxLayout(this);
    // Only the bottom margin is set here, so the toolbar spans the full width; the inner layout
    // adds the side margins around the pages and buttons.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    layout->addWidget(m_tools);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 0, 12, 0);
    inner->setSpacing(10);
    inner->addWidget(m_pages, 1);
    inner->addWidget(buttons);
    layout->addLayout(inner, 1);

    // Needs m_label, which buildAppointmentPage creates.
    fillLists();
    log(QStringLiteral("FormCreate: the body editor is ready"));
    setProperty("helpContext", kHelpContextFirst);
    resize(760, 620);
    // Runs after resize, so a stored placement overrides the default size of 760 by 620.
    restorePlacement();
}

TFrmAppointmentEntry::~TFrmAppointmentEntry() = default;

void TFrmAppointmentEntry::setShowHook(ShowHook hook)
{
    showHook() = std::move(hook);
}

void TFrmAppointmentEntry::createActions()
{
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tools->setContentsMargins(8, 4, 8, 0);
    // Each action gets its object name, an optional shortcut and a slot. It is also added to the
    // form itself, so its shortcut works wherever the action is shown. It is stored in m_actions
    // under its name, which is how fillControls, updateEnabled and the page builders find it
    // later.
    auto add = [this](const QString& name, const QString& text, auto slot, const QKeySequence& keys = {}) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        m_actions.insert(name, action);
        return action;
    };
    // Saves without closing. On success the controls are filled again from the row that m_state
    // now holds, so the form shows what was stored.
    QAction* save = add(QStringLiteral("ActionSave"), QStringLiteral("&Save"), [this] {
        if (m_state.Save(values()))
            fillControls(m_state.loaded());
    }, QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* saveClose = add(QStringLiteral("ActionSaveAndExit"), QStringLiteral("&Save and Close"),
                             &TFrmAppointmentEntry::saveAndClose);
    add(QStringLiteral("ActionClose"), QStringLiteral("&Close"), [this] { close(); });
    add(QStringLiteral("ActionCancel"), QStringLiteral("Cancel"), &TFrmAppointmentEntry::cancelAndClose);
    QAction* remove = add(QStringLiteral("ActionDelete"), QStringLiteral("Delete"), &TFrmAppointmentEntry::deleteAndClose);
    QAction* recurrence = add(QStringLiteral("ActionRecurrence"), QStringLiteral("Rec&urrence... "),
                              &TFrmAppointmentEntry::editRecurrence);
    // Kept in a member because updateEnabled enables it and the tool button next to the reminder
    // list shares it.
    m_reminderButton = add(QStringLiteral("ActionReminder"), QStringLiteral("Reminder..."),
                           &TFrmAppointmentEntry::editReminder);
    QAction* categories = add(QStringLiteral("ActionCategories"), QStringLiteral("Cate&gories..."),
                              &TFrmAppointmentEntry::chooseCategories);
    QAction* complete = add(QStringLiteral("ActionMarkComplete"), QStringLiteral("Mark Complete"),
                            &TFrmAppointmentEntry::markComplete);
    // These actions only move the priority box (index 2 is high, 0 is low); the change is stored
    // when values() is next read.
    QAction* high = add(QStringLiteral("ActionImportanceHigh"), QStringLiteral("Importance: high"),
                        [this] { m_priority->setCurrentIndex(2); });
    QAction* low = add(QStringLiteral("ActionImportanceLow"), QStringLiteral("Importance: low"),
                       [this] { m_priority->setCurrentIndex(0); });
    QAction* prior = add(QStringLiteral("ActionPriorItem"), QStringLiteral("Prior &Item"),
                         [this] { navigate(EntryStep::Prior); });
    QAction* next = add(QStringLiteral("ActionNextItem"), QStringLiteral("Next &Item"),
                        [this] { navigate(EntryStep::Next); });
    QAction* first = add(QStringLiteral("ActionFirstItem"), QStringLiteral("Fi&rst Item"),
                         [this] { navigate(EntryStep::First); });
    QAction* last = add(QStringLiteral("ActionLastItem"), QStringLiteral("&Last Item"),
                        [this] { navigate(EntryStep::Last); });
    // Both actions start with the same text; the menu texts set further down tell them apart, and
    // the tooltips name the direction.
    QAction* priorOpen = add(QStringLiteral("ActionPriorIncomplete"), QStringLiteral("In&complete Task"),
                             [this] { navigate(EntryStep::PriorIncomplete); });
    QAction* nextOpen = add(QStringLiteral("ActionNextIncomplete"), QStringLiteral("In&complete Task"),
                            [this] { navigate(EntryStep::NextIncomplete); });
    priorOpen->setToolTip(QStringLiteral("Previous incomplete item"));
    nextOpen->setToolTip(QStringLiteral("Next incomplete item"));

    m_tools->addAction(saveClose);
    m_tools->addAction(save);
    m_tools->addAction(remove);
    m_tools->addSeparator();
    m_tools->addAction(recurrence);
    m_tools->addAction(m_reminderButton);
    m_tools->addAction(categories);
    m_tools->addAction(complete);
    m_tools->addSeparator();
    auto* moveMenu = new QMenu(this);
    // The Go To menu holds the four plain moves, then the two moves to incomplete items.
    for (QAction* action : {first, prior, next, last})
        moveMenu->addAction(action);
    moveMenu->addSeparator();
    priorOpen->setText(QStringLiteral("Previous In&complete Task"));
    nextOpen->setText(QStringLiteral("Next In&complete Task"));
    moveMenu->addAction(priorOpen);
    moveMenu->addAction(nextOpen);
    auto* moveButton = new QToolButton(m_tools);
    moveButton->setText(QStringLiteral("Go To"));
    moveButton->setMenu(moveMenu);
    moveButton->setPopupMode(QToolButton::InstantPopup);
    m_tools->addWidget(moveButton);

    auto* moreMenu = new QMenu(this);
    moreMenu->addAction(high);
    moreMenu->addAction(low);
    moreMenu->addSeparator();
    // The More menu reuses the Close and Cancel actions by name rather than making new ones.
    moreMenu->addAction(m_actions.value(QStringLiteral("ActionClose")));
    moreMenu->addAction(m_actions.value(QStringLiteral("ActionCancel")));
    auto* moreButton = new QToolButton(m_tools);
    moreButton->setText(QStringLiteral("More"));
    moreButton->setMenu(moreMenu);
    moreButton->setPopupMode(QToolButton::InstantPopup);
    m_tools->addWidget(moreButton);

    auto* helpMenu = new QMenu(this);
    const QList<QPair<QString, QString>> topics{
        {QStringLiteral("Schedule an appointment"), QStringLiteral("ScheduleAAppointment.htm")},
        {QStringLiteral("Create an all-day event"), QStringLiteral("CreateAnAllDayEvent.htm")},
        {QStringLiteral("Make an appointment recurring"), QStringLiteral("MakeAnAppointmentRecurring.htm")},
        {QStringLiteral("About Appointments"), QStringLiteral("Appointments.htm")},
        {QStringLiteral("Appointment Reminders"), QStringLiteral("AppointmentReminders.htm")}};
    for (const auto& [text, page] : topics)
        helpMenu->addAction(text, this, [page] { ShowHelpFile(QStringLiteral("Velmora Agent\\") + page); });
    auto* helpButton = new QToolButton(m_tools);
    helpButton->setText(QStringLiteral("Help"));
    helpButton->setMenu(helpMenu);
    helpButton->setPopupMode(QToolButton::InstantPopup);
    m_tools->addWidget(helpButton);
}

QWidget* TFrmAppointmentEntry::buildAppointmentPage()
{
    auto* page = new QWidget(this);

    m_subject = new QLineEdit(page);
    m_subject->setMaxLength(255);
    // The location and resource lists start empty; run() fills them from m_state before every
    // load.
    m_location = EntryListBox({}, page, true);
    m_location->setMinimumWidth(220);
    m_priority = EntryListBox(PriorityTexts(), page);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    top->setVerticalSpacing(8);
    top->addWidget(EntryFieldLabel(QStringLiteral("Subject:"), m_subject, page), 0, 0);
    top->addWidget(m_subject, 0, 1, 1, 3);
    top->addWidget(EntryFieldLabel(QStringLiteral("Location:"), m_location, page), 1, 0);
    top->addWidget(m_location, 1, 1);
    top->addWidget(EntryFieldLabel(QStringLiteral("Priority:"), m_priority, page), 1, 2);
    top->addWidget(m_priority, 1, 3);
    top->setColumnStretch(1, 1);

    // When: the dates, or for a series how it recurs.
    auto* when = new QGroupBox(QStringLiteral("When"), page);
    // Page 0 holds the date and time editors and page 1 the series description; fillControls shows
    // page 1 for a series master, and datePanelShown reports whether page 0 is current.
    m_dateStack = new QStackedWidget(when);
    auto* dates = new QWidget(m_dateStack);
    m_startDate = EntryDateEdit(dates);
    m_endDate = EntryDateEdit(dates);
    // Both time lists start with the half hours from midnight. showTimes rebuilds the end list so
    // that it starts at the chosen start time.
    m_startTime = EntryListBox(EntryHalfHours(QTime(0, 0)), dates, true);
    m_endTime = EntryListBox(EntryHalfHours(QTime(0, 0)), dates, true);
    m_allDay = new QCheckBox(QStringLiteral("All day event"), dates);
    auto* dateGrid = new QGridLayout(dates);
    dateGrid->setContentsMargins(0, 0, 0, 0);
    dateGrid->setHorizontalSpacing(10);
    dateGrid->setVerticalSpacing(8);
    dateGrid->addWidget(EntryFieldLabel(QStringLiteral("Start time:"), m_startDate, dates), 0, 0);
    dateGrid->addWidget(m_startDate, 0, 1);
    dateGrid->addWidget(m_startTime, 0, 2);
    dateGrid->addWidget(m_allDay, 0, 3);
    dateGrid->addWidget(EntryFieldLabel(QStringLiteral("End time:"), m_endDate, dates), 1, 0);
    dateGrid->addWidget(m_endDate, 1, 1);
    dateGrid->addWidget(m_endTime, 1, 2);
    dateGrid->setColumnStretch(4, 1);
    m_seriesText = new QLabel(m_dateStack);
    m_seriesText->setWordWrap(true);
    m_seriesText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_seriesText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dateStack->addWidget(dates);
    m_dateStack->addWidget(m_seriesText);
    auto* whenLayout = new QVBoxLayout(when);
    whenLayout->addWidget(m_dateStack);

    // Reminder, state and look.
    auto* options = new QGroupBox(QStringLiteral("Reminder and status"), page);
    m_reminder = new QCheckBox(QStringLiteral("Reminder before"), options);
    m_remindBefore = EntryListBox(RemindBeforeTexts(), options, true);
    auto* reminderButton = new QToolButton(options);
    // Shares the toolbar's Reminder action, so enabling or disabling that action affects both.
    reminderButton->setDefaultAction(m_reminderButton);
    m_busy = EntryListBox(BusyStatusTexts(), options);
    // A plain combo filled by fillLists; its entry 0 is "None", so every label sits one index
    // above its label index.
    m_label = new QComboBox(options);
    m_status = EntryListBox(StatusTexts(), options);
    m_percent = EntryListBox(PercentTexts(), options);
    auto* optionGrid = new QGridLayout(options);
    optionGrid->setHorizontalSpacing(10);
    optionGrid->setVerticalSpacing(8);
    optionGrid->addWidget(m_reminder, 0, 0, Qt::AlignRight);
    auto* remindRow = new QHBoxLayout;
    remindRow->setSpacing(6);
    remindRow->addWidget(m_remindBefore, 1);
    remindRow->addWidget(reminderButton);
    optionGrid->addLayout(remindRow, 0, 1);
    optionGrid->addWidget(EntryFieldLabel(QStringLiteral("Show time as:"), m_busy, options), 0, 2);
    optionGrid->addWidget(m_busy, 0, 3);
    optionGrid->addWidget(EntryFieldLabel(QStringLiteral("Status:"), m_status, options), 1, 0);
    optionGrid->addWidget(m_status, 1, 1);
    optionGrid->addWidget(EntryFieldLabel(QStringLiteral("Label:"), m_label, options), 1, 2);
    optionGrid->addWidget(m_label, 1, 3);
    optionGrid->addWidget(EntryFieldLabel(QStringLiteral("% Complete:"), m_percent, options), 2, 0);
    optionGrid->addWidget(m_percent, 2, 1);
    optionGrid->setColumnStretch(1, 1);
    optionGrid->setColumnStretch(3, 1);

    // Tab 0 is the rich body editor and tab 1 the to-do list; fillControls disables tab 1 for an
    // occurrence.
    m_bodyPages = new QTabWidget(page);
    m_body = new TFmeEditor(m_bodyPages);
    m_bodyPages->addTab(m_body, QStringLiteral("Body"));
    m_bodyPages->addTab(buildToDoPage(), QStringLiteral("To Do List"));

    m_resource = EntryListBox({}, page);
    m_contacts = new QLineEdit(page);
    m_categories = new QLineEdit(page);
    auto* categoriesButton = new QToolButton(page);
    categoriesButton->setDefaultAction(m_actions.value(QStringLiteral("ActionCategories")));
    m_private = new QCheckBox(QStringLiteral("Private"), page);
    auto* bottom = new QGridLayout;
    bottom->setHorizontalSpacing(10);
    bottom->setVerticalSpacing(8);
    bottom->addWidget(EntryFieldLabel(QStringLiteral("Resource:"), m_resource, page), 0, 0);
    bottom->addWidget(m_resource, 0, 1);
    bottom->addWidget(EntryFieldLabel(QStringLiteral("Contacts:"), m_contacts, page), 0, 2);
    bottom->addWidget(m_contacts, 0, 3);
    bottom->addWidget(categoriesButton, 1, 0, Qt::AlignRight);
    bottom->addWidget(m_categories, 1, 1, 1, 3);
    bottom->addWidget(m_private, 1, 4);
    bottom->setColumnStretch(1, 1);
    bottom->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(when);
    layout->addWidget(options);
    layout->addWidget(m_bodyPages, 1);
    layout->addLayout(bottom);

    // Date and time edits go through handlers that update m_times. Status and percent use
    // activated, which fires only on a user choice, so the setCurrentIndex calls in showCompletion
    // do not loop back into the handlers. The two check boxes only refresh which controls are
    // enabled.
    connect(m_startDate, &QDateEdit::dateChanged, this, &TFrmAppointmentEntry::startDateEdited);
    connect(m_endDate, &QDateEdit::dateChanged, this, &TFrmAppointmentEntry::endDateEdited);
    connect(m_startTime, &QComboBox::currentTextChanged, this, &TFrmAppointmentEntry::startTimeEdited);
    connect(m_endTime, &QComboBox::currentTextChanged, this, &TFrmAppointmentEntry::endTimeEdited);
    connect(m_allDay, &QCheckBox::toggled, this, &TFrmAppointmentEntry::updateEnabled);
    connect(m_status, &QComboBox::activated, this, &TFrmAppointmentEntry::statusEdited);
    connect(m_percent, &QComboBox::activated, this, &TFrmAppointmentEntry::percentEdited);
    connect(m_reminder, &QCheckBox::toggled, this, &TFrmAppointmentEntry::updateEnabled);
    return page;
}

QWidget* TFrmAppointmentEntry::buildDetailsPage()
{
    auto* page = new QWidget(this);
    // A second status box and percent box for the same completion; showCompletion keeps both pages
    // in step, and both pages use the same handlers.
    m_detailStatus = EntryListBox(StatusTexts(), page);
    m_detailPercent = EntryListBox(PercentTexts(), page);
    m_completedCheck = new QCheckBox(QStringLiteral("Date Completed:"), page);
    m_completedDate = EntryDateEdit(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(EntryFieldLabel(QStringLiteral("Status:"), m_detailStatus, page), 0, 0);
    grid->addWidget(m_detailStatus, 0, 1);
    grid->addWidget(EntryFieldLabel(QStringLiteral("% Complete:"), m_detailPercent, page), 1, 0);
    grid->addWidget(m_detailPercent, 1, 1);
    grid->addWidget(m_completedCheck, 2, 0, Qt::AlignRight);
    grid->addWidget(m_completedDate, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(m_detailStatus, &QComboBox::activated, this, &TFrmAppointmentEntry::statusEdited);
    connect(m_detailPercent, &QComboBox::activated, this, &TFrmAppointmentEntry::percentEdited);
    // Uses clicked, not toggled, so the setChecked call in showCompletion never reaches
    // completedEdited.
    connect(m_completedCheck, &QCheckBox::clicked, this, &TFrmAppointmentEntry::completedEdited);
    return page;
}

QWidget* TFrmAppointmentEntry::buildToDoPage()
{
    // The page works on the data module's to-do query for appointments. Its actions are added to
    // m_actions under their own names, next to the form's.
    auto* page = new ToDoListPage(m_dm, m_dm.qryToDoListAppointments(), this);
    m_toDoGrid = page->grid();
    for (auto it = page->actions().begin(); it != page->actions().end(); ++it)
        m_actions.insert(it.key(), it.value());
    return page;
}

void TFrmAppointmentEntry::fillLists()
{
    m_label->clear();
    m_label->addItem(QStringLiteral("None"));
    // One entry per event label, after "None", each with a 14 by 14 swatch of the label's colour.
    // This gives the +1 and -1 index shifts used in fillControls and values().
    for (const EventLabel& label : EventLabels(m_dm)) {
        QPixmap swatch(14, 14);
        swatch.fill(label.color);
        m_label->addItem(QIcon(swatch), label.name);
    }
}

AppointmentEditorResult TFrmAppointmentEntry::run(const AppointmentEditorRequest& request)
{
    startDeciding();
    AppointmentEditorResult result;
    // When the load fails, result 1 is returned and the form is never shown.
    if (!m_state.Load(request)) {
        result.result = 1;
        return result;
    }
    // The lists are refilled before fillControls, so SetEntryBoxText can find the loaded location
    // and resource among the entries.
    m_location->clear();
    m_location->addItems(m_state.locationNames());
    m_resource->clear();
    m_resource->addItems(m_state.resourceNames());
    fillControls(m_state.loaded());
    if (m_state.opensRecurrenceAtOnce())
        editRecurrence();
    m_pages->setCurrentIndex(0);
    m_bodyPages->setCurrentIndex(0);
    m_subject->setFocus();
    // With a hook set, the form is shown without a modal loop. The hook gets the form, and the
    // form is closed if it is still visible when the hook returns. Without a hook the form runs
    // modally.
    if (showHook()) {
        show();
        showHook()(*this);
        if (isVisible())
            close();
    } else {
        exec();
    }
    // The result, the item id and whether the pattern changed are read only after Finish().
    m_state.Finish();
    result.result = m_state.result();
    result.taskId = m_state.taskId();
    result.patternChanged = m_state.patternChanged();
    return result;
}

void TFrmAppointmentEntry::fillControls(const AppointmentEntryValues& values)
{
    // Set for the whole fill, so the edit handlers ignore every change signal raised below. It is
    // cleared before updateEnabled runs.
    m_filling = true;
    setWindowTitle(m_state.caption());
    m_subject->setText(values.subject);
    m_location->setEditText(values.location);
    // Clamped to the three priority entries; an importance of 5 shows as index 2.
    m_priority->setCurrentIndex(std::clamp(values.importance, 0, 2));
    m_allDay->setChecked(values.allDay);
    // The working copies are replaced first, so later edits and values() start from the loaded
    // item.
    m_times = values.times;
    showTimes(m_times);
    m_completion = values.completion;
    showCompletion(m_completion);
    m_reminder->setChecked(values.hasReminder);
    SetEntryBoxText(m_remindBefore, values.remindBefore);
    // Clamped to the four busy-status entries, 0 to 3.
    m_busy->setCurrentIndex(std::clamp(values.busyStatus, 0, 3));
    // A label index of -1 selects entry 0, "None".
    m_label->setCurrentIndex(values.labelIndex + 1);
    SetEntryBoxText(m_resource, values.resource);
    m_contacts->setText(values.contacts);
    m_categories->setText(values.categories);
    m_private->setChecked(values.isPrivate);
    m_body->setContent(values.bodyRich);
    m_dateStack->setCurrentIndex(m_state.isSeriesMaster() ? 1 : 0);
    if (m_state.isSeriesMaster())
        m_seriesText->setText(m_state.seriesDescription());
    const bool occurrence = m_state.isOccurrence();
    // An occurrence cannot change its contacts, categories, privacy or to-do list, so those
    // controls, the categories action and the to-do tab are disabled for it.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_contacts, m_categories, m_private, m_toDoGrid})
        widget->setEnabled(!occurrence);
    m_actions.value(QStringLiteral("ActionCategories"))->setEnabled(!occurrence);
    m_bodyPages->setTabEnabled(1, !occurrence);
    // The six navigation actions are enabled only when the state's mode is 1.
    const bool canMove = m_state.mode() == 1;
    for (const char* name : {"ActionPriorItem", "ActionNextItem", "ActionFirstItem", "ActionLastItem",
                             "ActionPriorIncomplete", "ActionNextIncomplete"})
        m_actions.value(QLatin1String(name))->setEnabled(canMove);
    m_filling = false;
    updateEnabled();
}

void TFrmAppointmentEntry::showTimes(const AppointmentTimes& times, bool withStartTime)
{
    // The caller's m_filling is saved and restored, so a call from inside fillControls leaves it
    // true, and a call from a handler turns it back off.
    const bool filling = m_filling;
    m_filling = true;
    m_startDate->setDate(times.startDate);
    m_endDate->setDate(times.endDate);
    // The text being typed is left as it is.
    if (withStartTime)
        m_startTime->setEditText(EntryTimeText(times.startTime));
    // The end list offers the times from the start on.
    const QString endText = EntryTimeText(times.endTime);
    m_endTime->clear();
    m_endTime->addItems(EntryHalfHours(times.startTime));
    // The end text is both matched in the list and set as the edit text, so an end time that is
    // not on a half hour is still shown.
    SetEntryBoxText(m_endTime, endText);
    m_endTime->setEditText(endText);
    m_filling = filling;
}

void TFrmAppointmentEntry::showCompletion(const AppointmentCompletion& completion)
{
    const bool filling = m_filling;
    m_filling = true;
    for (QComboBox* box : {m_status, m_detailStatus})
        box->setCurrentIndex(std::clamp(completion.status, 0, 4));
    for (QComboBox* box : {m_percent, m_detailPercent})
        box->setCurrentIndex(percentIndex(completion.percent));
    m_completedCheck->setChecked(completion.completedChecked);
    // When no completion date is stored, the date box shows today's date.
    m_completedDate->setDate(completion.completed.isValid() ? completion.completed : today().date());
    m_completedDate->setEnabled(completion.completedChecked);
    // A completed item has its reminder box unchecked; updateEnabled below then applies the
    // reminder rules.
    if (completion.isCompleted())
        m_reminder->setChecked(false);
    m_filling = filling;
    updateEnabled();
}

void TFrmAppointmentEntry::updateEnabled()
{
    // An all-day event hides and disables both time lists; their text is still read by values().
    const bool allDay = m_allDay->isChecked();
    for (QWidget* box : {static_cast<QWidget*>(m_startTime), static_cast<QWidget*>(m_endTime)}) {
        box->setVisible(!allDay);
        box->setEnabled(!allDay);
    }
    // The reminder check box, the remind-before list, the reminder action and the recurrence
    // action all follow reminderAllowed(); the list and the reminder action also need the box to
    // be checked.
    const bool allowed = m_completion.reminderAllowed();
    m_reminder->setEnabled(allowed);
    m_remindBefore->setEnabled(allowed && m_reminder->isChecked());
    m_reminderButton->setEnabled(allowed && m_reminder->isChecked());
    m_actions.value(QStringLiteral("ActionRecurrence"))->setEnabled(allowed);
}

AppointmentEntryValues TFrmAppointmentEntry::values() const
{
    // Starts from the loaded values, so any field that has no control here is carried over
    // unchanged.
    AppointmentEntryValues values = m_state.loaded();
    values.subject = m_subject->text();
    values.location = m_location->currentText().trimmed();
    values.importance = m_priority->currentIndex();
    // m_times holds the state that the handlers built up; the four dates and times are then taken
    // from what the controls show now.
    values.times = m_times;
    values.times.startDate = m_startDate->date();
    values.times.endDate = m_endDate->date();
    values.times.startTime = EntryTypedTime(m_startTime->currentText());
    values.times.endTime = EntryTypedTime(m_endTime->currentText());
    values.allDay = m_allDay->isChecked();
    values.completion = m_completion;
    // The completion date is read from its control only when the box is checked; otherwise it
    // keeps the value held in m_completion.
    if (values.completion.completedChecked)
        values.completion.completed = m_completedDate->date();
    values.hasReminder = m_reminder->isChecked();
    values.remindBefore = m_remindBefore->currentText();
    values.busyStatus = m_busy->currentIndex();
    // Index 0, "None", gives -1.
    values.labelIndex = m_label->currentIndex() - 1;
    values.resource = m_resource->currentText();
    values.contacts = m_contacts->text();
    values.categories = m_categories->text();
    values.isPrivate = m_private->isChecked();
    values.bodyRich = m_body->richText();
    // The body is stored both as rich text and as plain text.
    values.bodyPlain = m_body->plainText();
    return values;
}

bool TFrmAppointmentEntry::datePanelShown() const
{
    return m_dateStack->currentIndex() == 0;
}

void TFrmAppointmentEntry::startDateEdited()
{
    if (m_filling)
        return;
    // m_times adjusts itself to the new start date, and showTimes then redraws every date and time
    // control. Because showTimes sets m_filling, the dateChanged signals it causes are ignored.
    m_times.startDateChanged(m_startDate->date());
    showTimes(m_times);
}

void TFrmAppointmentEntry::endDateEdited()
{
    if (m_filling)
        return;
    // Only recorded; the controls are not redrawn.
    m_times.endDateChanged(m_endDate->date());
}

void TFrmAppointmentEntry::startTimeEdited()
{
    if (m_filling)
        return;
    const QTime time = EntryTypedTime(m_startTime->currentText());
    // Text that does not yet parse to a valid time, such as a partly typed entry, is ignored until
    // it does.
    if (!time.isValid())
        return;
    m_times.startTimeChanged(time);
    // Redraws the dates and the end list from the new start, but leaves the start text as the user
    // typed it.
    showTimes(m_times, false);
}

void TFrmAppointmentEntry::endTimeEdited()
{
    if (m_filling)
        return;
    const QTime time = EntryTypedTime(m_endTime->currentText());
    if (time.isValid())
        m_times.endTimeChanged(time);
}

void TFrmAppointmentEntry::statusEdited(int status)
{
    // Reached from either status box. The completion rules get today's date, and showCompletion
    // then brings both pages into line.
    m_completion.statusChosen(status, today().date());
    showCompletion(m_completion);
}

void TFrmAppointmentEntry::percentEdited(int index)
{
    // Turns the list index back into a percent; index 3 gives 75.
    m_completion.percentChosen(index * 25, today().date());
    showCompletion(m_completion);
}

void TFrmAppointmentEntry::completedEdited(bool checked)
{
    m_completion.completedToggled(checked, today().date());
    showCompletion(m_completion);
}

void TFrmAppointmentEntry::markComplete()
{
    // Hands the current control values to the state and closes only if it succeeds.
    if (m_state.MarkComplete(values()))
        closeDecided();
}

void TFrmAppointmentEntry::navigate(EntryStep step)
{
    // Hands the current control values to the state; on success the controls show the item it has
    // moved to.
    if (m_state.Navigate(step, values()))
        fillControls(m_state.loaded());
}

void TFrmAppointmentEntry::editRecurrence()
{
    // Snapshot taken before the dialog, because fillControls below would otherwise replace the
    // typed fields with the loaded row.
    const AppointmentEntryValues typed = values();
    if (!m_state.RunRecurrence(typed, this))
        return;
    // The dates and the series text come from the row; what was typed elsewhere stays.
    AppointmentEntryValues merged = typed;
    // Only the dates, all-day flag and reminder fields come from the row after the dialog.
    // fillControls also switches the date stack to match whether the item is now a series master.
    merged.times = m_state.loaded().times;
    merged.allDay = m_state.loaded().allDay;
    merged.hasReminder = m_state.loaded().hasReminder;
    merged.remindBefore = m_state.loaded().remindBefore;
    fillControls(merged);
}

void TFrmAppointmentEntry::editReminder()
{
    const AppointmentEntryValues typed = values();
    if (!m_state.RunReminder(this))
        return;
    // As with recurrence, but only the two reminder fields come from the row; everything else
    // keeps what was typed.
    AppointmentEntryValues merged = typed;
    merged.hasReminder = m_state.loaded().hasReminder;
    merged.remindBefore = m_state.loaded().remindBefore;
    fillControls(merged);
}

} // namespace velmora
