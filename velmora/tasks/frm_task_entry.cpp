/*
 * Runs the task entry window: it builds named actions and two tab pages, loads a task through
 * m_state and shows it until closed. Date and completion edits go into the working copies m_dates
 * and m_completion, whose rules are applied and then shown again by showDates and showCompletion.
 * m_filling is raised while code sets controls, so the edit slots ignore the signals that causes.
 * values() reads the controls over the loaded record and feeds save, navigation, mark complete,
 * recurrence and reminder, which refill the form when m_state reports success.
 */
#include "velmora/tasks/frm_task_entry.h"

#include "components/data_grid.h"
#include "components/rich_text_frame.h"
#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "velmora/calendar/appointment_entry_lists.h"
#include "velmora/calendar/entry_form_controls.h"
#include "velmora/calendar/to_do_list_page.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// One hook is shared by every task entry window. When it holds a callable, run shows the window
// and hands it to the hook instead of running it modally.
TFrmTaskEntry::ShowHook& showHook()
{
    static TFrmTaskEntry::ShowHook hook;
    return hook;
}

void log(const QString& text)
{
    // Messages go out under the FrmTaskEntry tag at kTraceLevel.
    SendDebugMessage(QStringLiteral("FrmTaskEntry"), kTraceLevel, text);
}

// -1 for a text that is no whole number ("40%" and "40" read alike).
int percentOfText(QString text)
{
    // Trimmed before and after removing one trailing percent sign: " 40 % " becomes "40 %", then
    // "40 ", then "40", giving 40. "abc" gives -1, while "-5" gives -5 and is caught by the
    // callers' range checks.
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    return ok ? percent : -1;
}

// The suffix is appended to the shown value; total work passes none and actual work shows " min".
QDoubleSpinBox* workBox(const QString& suffix, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // Below 0 can be typed so that the check can tell the user.
    box->setRange(-1e9, 1e9);
    box->setDecimals(2);
    box->setSuffix(suffix);
    box->setMinimumWidth(140);
    return box;
}

// The grid has no parent; it becomes owned once the caller adds it to another layout.
QGridLayout* formGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    return grid;
}

} // namespace

TFrmTaskEntry::TFrmTaskEntry(TDMVelmora& dm, QWidget* parent)
    : ItemEntryWindow(dm, QStringLiteral("TaskEntryForm"), parent), m_state(dm)
{
    setObjectName(QStringLiteral("FrmTaskEntry"));
    // Actions must exist before the pages: buildTaskPage uses m_reminderButton and the
    // ActionCategories action as tool-button defaults, and the layout below places m_tools.
    createActions();

    // showInformation hides this banner whenever the state's information is blank.
    m_information = new QLabel(this);
    m_information->setObjectName(QStringLiteral("TaskInformation"));
    m_information->setWordWrap(true);
    m_information->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A quiet banner rather than a field: it is read, never typed into.
    m_information->setStyleSheet(QStringLiteral(
        "QLabel#TaskInformation { background: palette(alternate-base); border: 1px solid palette(mid);"
        " border-radius: 4px; padding: 6px 10px; }"));

    m_pages = new QTabWidget(this);
    m_pages->setDocumentMode(true);
    m_pages->addTab(buildTaskPage(), QStringLiteral("Task "));
    m_pages->addTab(buildDetailsPage(), QStringLiteral("Details "));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveClose = buttons->addButton(QStringLiteral("&Save and Close"), QDialogButtonBox::AcceptRole);
    saveClose->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // The buttons reach the same slots as the Save and Close and Cancel actions.
    connect(saveClose, &QPushButton::clicked, this, &TFrmTaskEntry::saveAndClose);
    connect(cancel, &QPushButton::clicked, this, &TFrmTaskEntry::cancelAndClose);

    auto* layout = new QVBoxLayout(this);
    // No side margins here, so the toolbar runs edge to edge; the inner layout adds 12 on each
    // side for the rest.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    layout->addWidget(m_tools);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 0, 12, 0);
    inner->setSpacing(10);
    inner->addWidget(m_information);
    // Stretch 1 gives the tab pages any spare height.
    inner->addWidget(m_pages, 1);
    inner->addWidget(buttons);
    layout->addLayout(inner, 1);

    resize(720, 640);
    // The default size is set first, so whatever restorePlacement applies comes last.
    restorePlacement();
}

TFrmTaskEntry::~TFrmTaskEntry() = default;

void TFrmTaskEntry::setShowHook(ShowHook hook)
{
    // Replaces the hook for every later run; an empty hook sends run back to modal exec.
    showHook() = std::move(hook);
}

// Creates every named action, then fills the toolbar. Save and edit actions become buttons, the
// moves and closing go under Go To and More menus, and a Help menu lists topic pages.
void TFrmTaskEntry::createActions()
{
    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tools->setContentsMargins(8, 4, 8, 0);
    // Each action gets its object name, an optional shortcut and its slot. It is added to the
    // window so its shortcut works even when the action sits only in a menu. It is then filed in
    // m_actions under its name, which fillControls and updateEnabled use to find it again.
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
    // Save keeps the window open. When m_state accepts the values, the controls are refilled from
    // the saved record.
    QAction* save = add(QStringLiteral("ActionSave"), QStringLiteral("&Save"), [this] {
        if (m_state.Save(values()))
            fillControls(m_state.loaded());
    }, QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* saveClose = add(QStringLiteral("ActionSaveAndExit"), QStringLiteral("&Save and Close"),
                             &TFrmTaskEntry::saveAndClose);
    QAction* closeAction = add(QStringLiteral("ActionClose"), QStringLiteral("&Close"), [this] { close(); });
    QAction* cancel = add(QStringLiteral("ActionCancel"), QStringLiteral("Cancel"), &TFrmTaskEntry::cancelAndClose);
    QAction* remove = add(QStringLiteral("ActionDelete"), QStringLiteral("Delete"), &TFrmTaskEntry::deleteAndClose);
    QAction* recurrence =
        add(QStringLiteral("ActionRecurrence"), QStringLiteral("Rec&urrence... "), &TFrmTaskEntry::editRecurrence);
    // Kept in m_reminderButton so that updateEnabled and markComplete can switch it off, and so
    // the tool button beside the reminder fields can share it.
    m_reminderButton =
        add(QStringLiteral("ActionReminder"), QStringLiteral("Reminder..."), &TFrmTaskEntry::editReminder);
    QAction* categories =
        add(QStringLiteral("ActionCategories"), QStringLiteral("Cate&gories..."), &TFrmTaskEntry::chooseCategories);
    QAction* complete =
        add(QStringLiteral("ActionMarkComplete"), QStringLiteral("Mark complete"), &TFrmTaskEntry::markComplete);
    QAction* prior =
        add(QStringLiteral("ActionPriorItem"), QStringLiteral("Prior &Item"), [this] { navigate(EntryStep::Prior); });
    QAction* next =
        add(QStringLiteral("ActionNextItem"), QStringLiteral("Next &Item"), [this] { navigate(EntryStep::Next); });
    QAction* first =
        add(QStringLiteral("ActionFirstItem"), QStringLiteral("Fi&rst Item"), [this] { navigate(EntryStep::First); });
    QAction* last =
        add(QStringLiteral("ActionLastItem"), QStringLiteral("&Last Item"), [this] { navigate(EntryStep::Last); });
    // Both incomplete moves start with the same text. The tooltips tell them apart, and the Go To
    // menu gives them separate texts below.
    QAction* priorOpen = add(QStringLiteral("ActionPriorIncomplete"), QStringLiteral("In&complete Task"),
                             [this] { navigate(EntryStep::PriorIncomplete); });
    QAction* nextOpen = add(QStringLiteral("ActionNextIncomplete"), QStringLiteral("In&complete Task"),
                            [this] { navigate(EntryStep::NextIncomplete); });
    priorOpen->setToolTip(QStringLiteral("Previous incomplete task"));
    nextOpen->setToolTip(QStringLiteral("Next incomplete task"));

    m_tools->addAction(saveClose);
    m_tools->addAction(save);
    m_tools->addAction(remove);
    m_tools->addSeparator();
    m_tools->addAction(recurrence);
    m_tools->addAction(m_reminderButton);
    m_tools->addAction(categories);
    m_tools->addAction(complete);
    m_tools->addSeparator();

    auto menuButton = [this](const QString& text, QMenu* menu) {
        auto* button = new QToolButton(m_tools);
        button->setText(text);
        button->setMenu(menu);
        // InstantPopup opens the menu on the first press, since these buttons have no action of
        // their own.
        button->setPopupMode(QToolButton::InstantPopup);
        m_tools->addWidget(button);
    };
    auto* moveMenu = new QMenu(this);
    // Go To lists First, Prior, Next and Last, then the two incomplete moves after a separator.
    for (QAction* action : {first, prior, next, last})
        moveMenu->addAction(action);
    moveMenu->addSeparator();
    priorOpen->setText(QStringLiteral("Previous In&complete Task"));
    nextOpen->setText(QStringLiteral("Next In&complete Task"));
    moveMenu->addAction(priorOpen);
    moveMenu->addAction(nextOpen);
    menuButton(QStringLiteral("Go To"), moveMenu);

    auto* moreMenu = new QMenu(this);
    moreMenu->addAction(closeAction);
    moreMenu->addAction(cancel);
    menuButton(QStringLiteral("More"), moreMenu);

    auto* helpMenu = new QMenu(this);
    const QList<QPair<QString, QString>> topics{
        {QStringLiteral("About Task"), QStringLiteral("Tasks.htm")},
        {QStringLiteral("Create A Task"), QStringLiteral("CreateATask.htm")},
        {QStringLiteral("Set a reminder for a task"), QStringLiteral("SetAReminderForATask.htm")}};
    // The lambda copies page, so each entry opens its own topic under the help folder prefix given
    // here.
    for (const auto& [text, page] : topics)
        helpMenu->addAction(text, this, [page] { ShowHelpFile(QStringLiteral("Velmora Agent\\") + page); });
    menuButton(QStringLiteral("Help"), helpMenu);
}

// Builds the Task page. A top grid holds subject, location, dates, status, percent, priority and
// reminder, then come the Body and To Do tabs, and a bottom grid holds resource, contacts,
// categories and privacy. It also wires the date, status, percent and reminder signals to their
// edit slots.
QWidget* TFrmTaskEntry::buildTaskPage()
{
    auto* page = new QWidget(this);

    m_subject = new QLineEdit(page);
    m_subject->setMaxLength(255);
    // The location and resource lists start empty; run fills them from m_state each time before
    // filling the controls.
    m_location = EntryListBox({}, page, true);
    m_startCheck = new QCheckBox(QStringLiteral("Sta&rt date:"), page);
    m_startDate = EntryDateEdit(page);
    m_dueCheck = new QCheckBox(QStringLiteral("&Due date:"), page);
    m_dueDate = EntryDateEdit(page);
    m_status = EntryListBox(StatusTexts(), page);
    // Percent is editable, so any text can be typed; percentEdited and values() read it through
    // percentOfText.
    m_percent = EntryListBox(PercentTexts(), page, true);
    m_priority = EntryListBox(PriorityTexts(), page);
    m_reminder = new QCheckBox(QStringLiteral("Re&minder"), page);
    m_reminderDate = EntryDateEdit(page);
    m_reminderTime = EntryListBox(EntryHalfHours(QTime(0, 0)), page, true);
    m_reminderTime->setMinimumWidth(110);
    auto* reminderButton = new QToolButton(page);
    reminderButton->setDefaultAction(m_reminderButton);

    // Two columns of label and field: the dates on the left, the state on the right.
    auto* top = formGrid();
    // Grid columns: 0 labels, 1 fields, 2 an empty stretching gap at least 16 wide, 3 labels, 4
    // fields. Subject and location span columns 1 to 4.
    top->addWidget(EntryFieldLabel(QStringLiteral("Sub&ject:"), m_subject, page), 0, 0);
    top->addWidget(m_subject, 0, 1, 1, 4);
    top->addWidget(EntryFieldLabel(QStringLiteral("&Location:"), m_location, page), 1, 0);
    top->addWidget(m_location, 1, 1, 1, 4);
    top->addWidget(m_startCheck, 2, 0, Qt::AlignRight);
    top->addWidget(m_startDate, 2, 1);
    top->addWidget(EntryFieldLabel(QStringLiteral("St&atus:"), m_status, page), 2, 3);
    top->addWidget(m_status, 2, 4);
    top->addWidget(m_dueCheck, 3, 0, Qt::AlignRight);
    top->addWidget(m_dueDate, 3, 1);
    top->addWidget(EntryFieldLabel(QStringLiteral("% Com&plete:"), m_percent, page), 3, 3);
    top->addWidget(m_percent, 3, 4);
    top->addWidget(EntryFieldLabel(QStringLiteral("Priorit&y:"), m_priority, page), 4, 3);
    top->addWidget(m_priority, 4, 4);
    top->addWidget(m_reminder, 4, 0, Qt::AlignRight);
    auto* reminderRow = new QHBoxLayout;
    reminderRow->setSpacing(6);
    reminderRow->addWidget(m_reminderDate);
    reminderRow->addWidget(m_reminderTime);
    reminderRow->addWidget(reminderButton);
    reminderRow->addStretch(1);
    // The reminder row spans columns 1 and 2, so it can run into the gap before the right-hand
    // labels.
    top->addLayout(reminderRow, 4, 1, 1, 2);
    top->setColumnStretch(2, 1);
    top->setColumnMinimumWidth(2, 16);
    top->setColumnStretch(4, 1);

    m_bodyPages = new QTabWidget(page);
    m_body = new TFmeEditor(m_bodyPages);
    m_bodyPages->addTab(m_body, QStringLiteral("Body"));
    // The to-do page's actions join m_actions under their own names, so the window reaches them by
    // name like its own.
    auto* toDos = new ToDoListPage(m_dm, m_dm.qryToDoListTasks(), m_bodyPages);
    m_toDoGrid = toDos->grid();
    for (auto it = toDos->actions().begin(); it != toDos->actions().end(); ++it)
        m_actions.insert(it.key(), it.value());
    m_bodyPages->addTab(toDos, QStringLiteral("To Do List"));

    m_resource = EntryListBox({}, page);
    m_contacts = new QLineEdit(page);
    m_categories = new QLineEdit(page);
    auto* categoriesButton = new QToolButton(page);
    // Looked up by name, which works only because createActions ran first.
    categoriesButton->setDefaultAction(m_actions.value(QStringLiteral("ActionCategories")));
    m_private = new QCheckBox(QStringLiteral("&Private"), page);
    auto* bottom = formGrid();
    bottom->addWidget(EntryFieldLabel(QStringLiteral("&Resource:"), m_resource, page), 0, 0);
    bottom->addWidget(m_resource, 0, 1);
    bottom->addWidget(EntryFieldLabel(QStringLiteral("&Contacts:"), m_contacts, page), 0, 2);
    bottom->addWidget(m_contacts, 0, 3, 1, 2);
    bottom->addWidget(categoriesButton, 1, 0, Qt::AlignRight);
    bottom->addWidget(m_categories, 1, 1, 1, 3);
    bottom->addWidget(m_private, 1, 4);
    bottom->setColumnStretch(1, 1);
    bottom->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(m_bodyPages, 1);
    layout->addLayout(bottom);

    // The check boxes use clicked, which fires only on user action. dateChanged, toggled and
    // currentTextChanged also fire when code sets a value, so the slots they reach return early
    // while m_filling is set.
    connect(m_startCheck, &QCheckBox::clicked, this, &TFrmTaskEntry::startEdited);
    connect(m_startDate, &QDateEdit::dateChanged, this, &TFrmTaskEntry::startEdited);
    connect(m_dueCheck, &QCheckBox::clicked, this, &TFrmTaskEntry::dueEdited);
    connect(m_dueDate, &QDateEdit::dateChanged, this, &TFrmTaskEntry::dueEdited);
    // activated fires only when the user picks an item, so statusEdited needs no m_filling check.
    connect(m_status, &QComboBox::activated, this, &TFrmTaskEntry::statusEdited);
    connect(m_percent, &QComboBox::activated, this, &TFrmTaskEntry::percentEdited);
    // A typed percent is taken when editing finishes, not on each key.
    connect(m_percent->lineEdit(), &QLineEdit::editingFinished, this, &TFrmTaskEntry::percentEdited);
    connect(m_reminder, &QCheckBox::toggled, this, &TFrmTaskEntry::reminderEdited);
    connect(m_reminderDate, &QDateEdit::dateChanged, this, &TFrmTaskEntry::reminderEdited);
    connect(m_reminderTime, &QComboBox::currentTextChanged, this, &TFrmTaskEntry::reminderEdited);
    return page;
}

// Builds the Details page. Only the completed box and its date are wired here; the work, mileage,
// billing and companies fields are just read by values().
QWidget* TFrmTaskEntry::buildDetailsPage()
{
    auto* page = new QWidget(this);
    m_completedCheck = new QCheckBox(QStringLiteral("Date Co&mpleted:"), page);
    m_completedDate = EntryDateEdit(page);
    m_totalWork = workBox({}, page);
    m_actualWork = workBox(QStringLiteral(" min"), page);
    m_mileage = new QLineEdit(page);
    m_billing = new QLineEdit(page);
    m_companies = new QLineEdit(page);

    auto* grid = formGrid();
    grid->addWidget(m_completedCheck, 0, 0, Qt::AlignRight);
    grid->addWidget(m_completedDate, 0, 1);
    grid->addWidget(EntryFieldLabel(QStringLiteral("Total &work:"), m_totalWork, page), 1, 0);
    grid->addWidget(m_totalWork, 1, 1);
    grid->addWidget(EntryFieldLabel(QStringLiteral("A&ctual work:"), m_actualWork, page), 2, 0);
    grid->addWidget(m_actualWork, 2, 1);
    grid->addWidget(EntryFieldLabel(QStringLiteral("Milea&ge:"), m_mileage, page), 3, 0);
    grid->addWidget(m_mileage, 3, 1);
    grid->addWidget(EntryFieldLabel(QStringLiteral("&Billing information:"), m_billing, page), 4, 0);
    grid->addWidget(m_billing, 4, 1, 1, 2);
    grid->addWidget(EntryFieldLabel(QStringLiteral("Com&panies:"), m_companies, page), 5, 0);
    grid->addWidget(m_companies, 5, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(m_completedCheck, &QCheckBox::clicked, this, &TFrmTaskEntry::completedEdited);
    // The completed date is kept only while Date Completed is ticked and the change comes from the
    // user.
    connect(m_completedDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_filling && m_completion.completedChecked)
            m_completion.completed = date;
    });
    return page;
}

int TFrmTaskEntry::run(const TaskEditorRequest& request)
{
    startDeciding();
    // A load that fails returns 1 without showing the window.
    if (!m_state.Load(request))
        return 1;
    // The choice lists are refilled before fillControls, so setting the location and resource text
    // can match an item.
    m_location->clear();
    m_location->addItems(m_state.locationNames());
    m_resource->clear();
    m_resource->addItems(m_state.resourceNames());
    fillControls(m_state.loaded());
    // Each run opens on the Task tab, with the Body tab in front and focus in the subject.
    m_pages->setCurrentIndex(0);
    m_bodyPages->setCurrentIndex(0);
    m_subject->setFocus();
    // With a hook, the window is shown, handed to the hook and closed if the hook left it open.
    // Without one, exec blocks until the window closes.
    if (showHook()) {
        show();
        showHook()(*this);
        if (isVisible())
            close();
    } else {
        exec();
    }
    // Finish runs on both paths before the result is read.
    m_state.Finish();
    return m_state.result();
}

void TFrmTaskEntry::fillControls(const TaskEntryValues& values)
{
    // m_filling stays true until every control is set, so the signals fired here do not reach the
    // edit slots.
    m_filling = true;
    setWindowTitle(m_state.caption());
    m_subject->setText(values.subject);
    m_location->setEditText(values.location);
    // Importance outside 0 to 2 is clamped: 5 selects index 2 and -1 selects 0.
    m_priority->setCurrentIndex(std::clamp(values.importance, 0, 2));
    // The working copies m_dates and m_completion are replaced first, then shown.
    m_dates = values.dates;
    showDates();
    m_completion = values.completion;
    showCompletion();
    // The reminder stays unticked when the completion forbids reminders, even if the record has
    // one.
    m_reminder->setChecked(values.hasReminder && values.completion.reminderAllowed());
    m_reminderTime->setEditText(EntryTimeText(values.reminderTime));
    SetEntryBoxText(m_resource, values.resource);
    m_contacts->setText(values.contacts);
    m_categories->setText(values.categories);
    m_private->setChecked(values.isPrivate);
    m_body->setContent(values.bodyRich);
    m_totalWork->setValue(values.totalWork);
    m_actualWork->setValue(values.actualWork);
    m_mileage->setText(values.mileage);
    m_billing->setText(values.billing);
    m_companies->setText(values.companies);
    // Only mode 1 enables the six move actions; any other mode disables them.
    const bool canMove = m_state.mode() == 1;
    for (const char* name : {"ActionPriorItem", "ActionNextItem", "ActionFirstItem", "ActionLastItem",
                             "ActionPriorIncomplete", "ActionNextIncomplete"})
        m_actions.value(QLatin1String(name))->setEnabled(canMove);
    showInformation();
    m_filling = false;
    // updateEnabled runs after m_filling is cleared, so it reads the reminder box as just set.
    updateEnabled();
}

void TFrmTaskEntry::showDates()
{
    // The caller's m_filling is saved and restored, so a call from fillControls leaves it true and
    // one from an edit slot leaves it false.
    const bool filling = m_filling;
    m_filling = true;
    m_startCheck->setChecked(m_dates.startChecked);
    m_startDate->setDate(m_dates.start);
    m_dueCheck->setChecked(m_dates.dueChecked);
    m_dueDate->setDate(m_dates.due);
    // The reminder date is always shown, while the start and due date edits are usable only when
    // their boxes are ticked.
    m_reminderDate->setDate(m_dates.reminder);
    m_startDate->setEnabled(m_dates.startChecked);
    m_dueDate->setEnabled(m_dates.dueChecked);
    m_filling = filling;
}

void TFrmTaskEntry::showCompletion()
{
    const bool filling = m_filling;
    m_filling = true;
    // Status is clamped to indices 0 to 4. The percent is shown with a percent sign, so 40 appears
    // as "40%".
    m_status->setCurrentIndex(std::clamp(m_completion.status, 0, 4));
    SetEntryBoxText(m_percent, QString::number(m_completion.percent) + QLatin1Char('%'));
    m_completedCheck->setChecked(m_completion.completedChecked);
    // An unset completed date shows today, so the edit never holds an invalid date.
    m_completedDate->setDate(m_completion.completed.isValid() ? m_completion.completed : today().date());
    m_completedDate->setEnabled(m_completion.completedChecked);
    // A completed task loses its reminder tick; the toggled signal this sends is ignored because
    // m_filling is set.
    if (m_completion.isCompleted())
        m_reminder->setChecked(false);
    m_filling = filling;
    // Called after m_filling is restored, because the reminder tick may have just changed.
    updateEnabled();
}

void TFrmTaskEntry::showInformation()
{
    const QString text = m_state.information().trimmed();
    m_information->setText(text);
    // Blank or whitespace-only information hides the banner instead of showing an empty frame.
    m_information->setVisible(!text.isEmpty());
}

void TFrmTaskEntry::updateEnabled()
{
    // The reminder date, time and button are usable only when reminders are allowed and the box is
    // ticked; recurrence depends on allowed alone.
    const bool allowed = m_completion.reminderAllowed();
    const bool ticked = allowed && m_reminder->isChecked();
    m_reminder->setEnabled(allowed);
    m_reminderDate->setEnabled(ticked);
    m_reminderTime->setEnabled(ticked);
    m_reminderButton->setEnabled(ticked);
    m_actions.value(QStringLiteral("ActionRecurrence"))->setEnabled(allowed);
}

TaskEntryValues TFrmTaskEntry::values() const
{
    // Starts from the loaded record, so fields without a control carry over unchanged.
    TaskEntryValues values = m_state.loaded();
    values.subject = m_subject->text();
    values.location = m_location->currentText().trimmed();
    values.importance = m_priority->currentIndex();
    values.dates = m_dates;
    values.dates.startChecked = m_startCheck->isChecked();
    values.dates.start = m_startDate->date();
    values.dates.dueChecked = m_dueCheck->isChecked();
    values.dates.due = m_dueDate->date();
    values.dates.reminder = m_reminderDate->date();
    values.completion = m_completion;
    // A typed percent that was not taken yet counts; one out of range fails the check.
    const int typed = percentOfText(m_percent->currentText());
    // Example: with percent 40 and "60" typed but not yet taken, 60 is applied as if chosen today;
    // "150" or "abc" stores 150 or -1 as typed.
    if (typed != m_completion.percent) {
        if (typed >= 0 && typed <= 100)
            values.completion.percentChosen(typed, today().date());
        else
            values.completion.percent = typed;
    }
    // The completed date is read only while its box is ticked; otherwise the working copy's date
    // stays.
    values.completion.completedChecked = m_completedCheck->isChecked();
    if (values.completion.completedChecked)
        values.completion.completed = m_completedDate->date();
    values.hasReminder = m_reminder->isChecked();
    values.reminderTime = EntryTypedTime(m_reminderTime->currentText());
    values.resource = m_resource->currentText();
    values.contacts = m_contacts->text();
    values.categories = m_categories->text();
    values.isPrivate = m_private->isChecked();
    // The body is stored both as rich text and as plain text.
    values.bodyRich = m_body->richText();
    values.bodyPlain = m_body->plainText();
    values.totalWork = m_totalWork->value();
    values.actualWork = m_actualWork->value();
    values.mileage = m_mileage->text();
    values.billing = m_billing->text();
    values.companies = m_companies->text();
    return values;
}

// Both signals of the start fields arrive here. The dates' own rules run on the new value, then
// every date is shown again as it came out.
void TFrmTaskEntry::startEdited()
{
    if (m_filling)
        return;
    m_dates.startChanged(m_startDate->date(), m_startCheck->isChecked());
    showDates();
}

void TFrmTaskEntry::dueEdited()
{
    if (m_filling)
        return;
    m_dates.dueChanged(m_dueDate->date(), m_dueCheck->isChecked());
    // Logs the span held in m_dates after the change.
    log(QStringLiteral("DueDateChange: ") + QString::number(m_dates.span));
    showDates();
    // A due-date change also tells m_state that the reminder was touched.
    m_state.reminderTouched();
}

void TFrmTaskEntry::reminderEdited()
{
    if (m_filling)
        return;
    // Only the reminder date lives in m_dates; the tick and time are read from their controls when
    // values() runs.
    m_dates.reminder = m_reminderDate->date();
    m_state.reminderTouched();
    updateEnabled();
}

void TFrmTaskEntry::statusEdited(int status)
{
    // A status change applies with today's date and redraws every completion field, the percent
    // included.
    m_completion.statusChosen(status, today().date());
    showCompletion();
}

void TFrmTaskEntry::percentEdited()
{
    if (m_filling)
        return;
    const int percent = percentOfText(m_percent->currentText());
    // A text out of range stays for the check on saving to report.
    if (percent < 0 || percent > 100 || percent == m_completion.percent)
        return;
    // Example: with 40 shown, typing "60%" applies 60, while typing "40" again or "150" leaves
    // everything as it is.
    m_completion.percentChosen(percent, today().date());
    showCompletion();
}

void TFrmTaskEntry::completedEdited(bool checked)
{
    // clicked carries the new check state, and the toggle applies with today as the date.
    m_completion.completedToggled(checked, today().date());
    showCompletion();
}

void TFrmTaskEntry::markComplete()
{
    // The typed values are read before the working copy is marked, so m_state.MarkComplete gets
    // the form as it stood.
    TaskEntryValues typed = values();
    // A date already ticked as completed is kept; otherwise today is used.
    const QDate day = typed.completion.completedChecked ? typed.completion.completed : today().date();
    m_completion.completedToggled(true, day);
    showCompletion();
    updateEnabled();
    // The reminder button is switched off explicitly after updateEnabled.
    m_reminderButton->setEnabled(false);
    // The window closes only when m_state reports success; otherwise it stays open with the marked
    // fields shown.
    if (m_state.MarkComplete(typed))
        closeDecided();
}

void TFrmTaskEntry::navigate(EntryStep step)
{
    // The typed values go along with the step; on success the form shows the record m_state now
    // holds.
    if (m_state.Navigate(step, values()))
        fillControls(m_state.loaded());
}

void TFrmTaskEntry::editRecurrence()
{
    const TaskEntryValues typed = values();
    if (m_state.RunRecurrence(typed, this)) {
        // The dates come from the row; what was typed elsewhere stays.
        TaskEntryValues merged = typed;
        merged.dates = m_state.loaded().dates;
        // Besides the dates, the reminder tick and time are also taken from the reloaded record
        // before the controls are refilled.
        merged.hasReminder = m_state.loaded().hasReminder;
        merged.reminderTime = m_state.loaded().reminderTime;
        fillControls(merged);
    }
    // The banner is refreshed whatever the recurrence dialog returned.
    showInformation();
}

void TFrmTaskEntry::editReminder()
{
    const TaskEntryValues typed = values();
    if (!m_state.RunReminder(this))
        return;
    // Only the reminder tick, date and time come from the record; every other typed field stays on
    // the form.
    TaskEntryValues merged = typed;
    merged.hasReminder = m_state.loaded().hasReminder;
    merged.dates.reminder = m_state.loaded().dates.reminder;
    merged.reminderTime = m_state.loaded().reminderTime;
    fillControls(merged);
}

} // namespace velmora
