/*
 * Implements the task list window: a read-only grid over a row set rebuilt from the tasks and
 * recurrences queries for the chosen view, with toolbar commands, a view menu and a help menu. The
 * grid drives the data module. Each focus change locates the same task id in qryTasks and in its
 * reminder and recurrence queries, so the editor, complete, clone, category, properties and copy
 * commands act on those queries' current record. Every change goes through refill, which reopens
 * the queries, rebuilds the rows, applies the view's columns and restores the selected task by id.
 * The view is read at construction and written on hide, on a view change, and on destruction when
 * the window listens on the bus.
 */
#include "velmora/tasks/frm_tasks.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/find_panel.h"
#include "components/grid_clipboard.h"
#include "components/grid_styles.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/mark_task_complete.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/task_clone.h"
#include "foundation/clock.h"
#include "foundation/comm_settings.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/wait_cursor.h"
#include "foundation/window_placement.h"
#include "foundation/window_messages.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/lists/item_view_rows.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"
#include "velmora/tasks/frm_task_property.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace velmora {

namespace {

const QString kCaption = QStringLiteral("Tasks");
const QString kMainCaption = QStringLiteral("Velmora Center");
// Message sent to the main window so its View menu follows this list; the view number travels as
// the first parameter.
constexpr int kWmTaskViewChecked = 2185;
// Editor request modes: kEditMode opens the located existing task and kNewMode starts a new one.
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;
// Pixel width of each picture column. buildGrid also leaves any column no wider than this at its
// own width.
constexpr int kImageWidth = 24;

// The list's images without its names, keyed by number: a flag column is
// only as wide as its picture, and the stored flags are 0 and 1. A flag that
// is off shows nothing, so the set ones stand out.
ValueList imagesOnly(const ValueList& values, bool flag)
{
    ValueList images;
    for (const ValueListItem& item : values) {
        const int value = item.value.toInt();
        // For example, with flag set a value of 0 gets kNoImage and 1 keeps its picture; with flag
        // clear, as for importance, every value keeps its picture.
        images.append({QString(), value, flag && value == 0 ? kNoImage : item.imageIndex});
    }
    return images;
}

GridColumn imageColumn(const QString& field, const QString& toolTip, const ValueList& values, bool flag)
{
    // The caption of a single space leaves the header blank; the name appears only as the header's
    // tooltip.
    GridColumn column{field, QStringLiteral(" "), kImageWidth};
    column.headerToolTip = toolTip;
    // Each image index is drawn with StatusIcon.
    column.editor =
        GridColumnEditor::imageCombo(imagesOnly(values, flag), [](int index) { return StatusIcon(index); });
    column.alignment = Qt::AlignCenter;
    return column;
}

GridColumn dateColumn(const QString& field, const QString& caption, int width)
{
    GridColumn column{field, caption, width};
    // The Date editor kind is also what makes buildGrid widen the column to fit a formatted date.
    column.editor = GridColumnEditor::plain(GridEditorKind::Date);
    return column;
}

} // namespace

TFrmTasks::TFrmTasks(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : GridListWindow(kCaption,
                     {kTaskFormKey, tr("Look for:"), QStringLiteral("TaskGrid"), QStringLiteral("TaskGridBackground")},
                     parent, presence)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmTasks"));
    // The window owns the row set through a unique_ptr; it lives on the Velmora connection under
    // its own name.
    m_rows = std::make_unique<ItemViewRows>(m_dm.ADOConnectionVelmora(), QStringLiteral("TaskViewRows"));
    buildGrid();
    buildToolBar();

    // A stored view code that names no view falls back to the default view.
    m_view = TaskViewOfCode(ReadFormCurrentView(kTaskFormKey)).value_or(kDefaultTaskView);
    // An error from the first fill is reported instead of escaping the constructor.
    RunReportingErrors(this, [this] { refill(); });
}

TFrmTasks::~TFrmTasks()
{
    // Only a listening instance writes the view on destruction; hideEvent writes it in every case.
    if (presence() == BusPresence::Listen)
        WriteFormCurrentView(kTaskFormKey, int(m_view));
}

void TFrmTasks::buildGrid()
{
    QList<GridColumn> columns;
    columns << imageColumn(QStringLiteral("IsRecurring"), tr("Recurring"), IsRecurringTaskImages(), true);
    columns << imageColumn(QStringLiteral("HasReminder"), tr("Reminder"), HasReminderImages(), true);
    // Unlike the other flag columns, Complete gets no image editor, only centring and a tooltip.
    GridColumn complete{QStringLiteral("IsComplete"), QStringLiteral(" "), kImageWidth};
    complete.alignment = Qt::AlignCenter;
    complete.headerToolTip = tr("Complete");
    columns << complete;
    // Too narrow for its name: the caption is the mark, the name its tip.
    columns << imageColumn(QStringLiteral("Importance"), tr("Importance"), PriorityValues(), false);
    columns.last().caption = QStringLiteral("!");
    columns << GridColumn{QStringLiteral("Subject"), tr("Subject"), 150};
    columns << dateColumn(QStringLiteral("StartDate"), tr("Start Date"), 80);
    GridColumn status{QStringLiteral("Status"), tr("Status"), 76};
    status.editor = GridColumnEditor::imageCombo(TaskStatusValues());
    columns << status;
    columns << dateColumn(QStringLiteral("DueDate"), tr("Due Date"), 80);
    GridColumn percent{QStringLiteral("PercentComplete"), tr("% Complete"), 54};
    percent.alignment = Qt::AlignRight | Qt::AlignVCenter;
    columns << percent;
    columns << dateColumn(QStringLiteral("DateCompleted"), tr("Date Completed"), 76);
    columns << GridColumn{QStringLiteral("Categories"), tr("Categories"), 100};
    // ViewCategory is the column showViewColumns groups on, and ITaskID is the key that
    // currentTaskId and the delete and category commands read.
    columns << GridColumn{QStringLiteral("ViewCategory"), tr("Categories"), 100, false};
    columns << GridColumn{QStringLiteral("ITaskID"), tr("ITaskID"), 60, false};
    GridColumn resource{QStringLiteral("UserID"), tr("Resource"), 110};
    // Resource shows the matching user from qryUsers instead of the raw UserID.
    resource.editor = GridColumnEditor::lookup(m_dm.qryUsers(), ResourceLookup());
    columns << resource;
    // The widths are the list's own; a caption that would not fit in the
    // user's font widens its column rather than being cut.
    const QFontMetrics header = grid()->header()->fontMetrics();
    // Width of a short-format date in the grid's font plus 16 pixels of margin; every date column
    // is made at least this wide.
    const int dateWidth = grid()->fontMetrics().horizontalAdvance(
                              QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat))
        + 16;
    // For example, a 54-pixel % Complete column whose caption measures 40 pixels becomes max(54,
    // 64) = 64. The 24-pixel picture columns are skipped because they are not wider than
    // kImageWidth.
    for (GridColumn& column : columns) {
        // Every column is read-only; tasks are changed through the editor and the commands, never
        // in the grid.
        column.readOnly = true;
        if (column.width > kImageWidth)
            column.width = std::max(column.width, header.horizontalAdvance(column.caption) + 24);
        if (column.editor && column.editor->kind() == GridEditorKind::Date)
            column.width = std::max(column.width, dateWidth);
    }

    gridModel()->setColumns(columns);
    // Each row is styled for the current view from its completion flag and due date. A null due
    // date becomes an empty DateTime, and a stored one is read as a day count through fromDays.
    gridModel()->setRowStyler([this](const DataSet& rows, int position) {
        const QVariant complete = rows.valueAt(position, rows.fieldByName(QStringLiteral("IsComplete")).index());
        const QVariant due = rows.valueAt(position, rows.fieldByName(QStringLiteral("DueDate")).index());
        return TaskRowStyle(m_view, complete.toInt() != 0,
                            due.isNull() ? DateTime() : DateTime::fromDays(due.toDouble()));
    });
    gridModel()->setDataSet(m_rows->dataSet());
    grid()->setGridModel(gridModel());
    grid()->setGridStyleSheet(ReadOnlyStyleSheet());
    grid()->header()->setStretchLastSection(true);
    // The saved layout is restored before the picture columns are fixed, so a stored width cannot
    // widen them.
    restoreGridLayout();
    // The flags are pictures of one size; wider they only waste room.
    for (const char* field : {"IsRecurring", "HasReminder", "IsComplete", "Importance"}) {
        const int column = gridModel()->columnOfField(QLatin1String(field));
        grid()->header()->setSectionResizeMode(column, QHeaderView::Fixed);
        grid()->header()->resizeSection(column, kImageWidth);
    }
    // Every move of the row set's current record runs focusedChanged, which keeps the queries on
    // the same task.
    connect(m_rows->dataSet(), &DataSet::currentChanged, this, &TFrmTasks::focusedChanged);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Group header rows carry no task, so double-clicking one opens nothing.
        if (!gridModel()->isGroupRow(index))
            openCurrent();
    });
}

void TFrmTasks::buildToolBar()
{
    auto place = [this](QAction* command, const QIcon& icon, bool named) {
        placeOnToolBar(toolBar(), command, icon, named);
    };
    place(addCommand(QStringLiteral("New"), tr("New T&ask"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newTask(); }),
          ToolBarIcon(ToolBarImage::New), true);
    place(addCommand(QStringLiteral("Open"), tr("&Open"), QKeySequence(Qt::Key_Return), [this] { openCurrent(); }),
          ToolBarIcon(ToolBarImage::Open), true);
    place(addCommand(QStringLiteral("MarkComplete"), tr("&Mark Complete"), QKeySequence(Qt::CTRL | Qt::Key_K),
                     [this] { markCurrentComplete(); }),
          TaskDetailIcon(TaskDetailImage::ToDoDone), true);
    place(addCommand(QStringLiteral("Delete"), tr("&Delete"), QKeySequence(Qt::Key_Delete),
                     [this] { runCommand(ListCommand::Delete); }),
          ToolBarIcon(ToolBarImage::Delete), true);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Clone"), tr("Clone"), {}, [this] { cloneCurrent(); }),
          ToolBarIcon(ToolBarImage::New), false);
    place(addCommand(QStringLiteral("Categories"), tr("Categor&ies..."), {}, [this] { editCategories(); }),
          TaskDetailIcon(TaskDetailImage::Category), false);
    place(addCommand(QStringLiteral("Properties"), tr("Properties..."), {}, [this] { showProperties(); }),
          ToolBarIcon(ToolBarImage::Properties), false);
    place(addCommand(QStringLiteral("Copy"), tr("Copy"), {}, [this] {
              // If the grid's task cannot be located, nothing is copied. The actions are refreshed
              // either way, so Paste can become enabled after a copy.
              if (locateCurrent())
                  m_dm.CopyDBRecord(m_dm.qryTasks());
              updateActions();
          }),
          ToolBarIcon(ToolBarImage::Copy), false);
    place(addCommand(QStringLiteral("Paste"), tr("Paste"), {}, [this] {
              RunReportingErrors(this, [this] {
                  // The list is refilled only when the paste reports success; errors are reported
                  // rather than thrown.
                  if (m_dm.PasteDBRecord(m_dm.qryTasks()))
                      refill();
              });
          }),
          ToolBarIcon(ToolBarImage::Paste), false);
    place(addCommand(QStringLiteral("CopyToClipboard"), tr("&Copy to Clipboard"), {},
                     [this] { CopySelectedGridRows(*grid()); }),
          ToolBarIcon(ToolBarImage::Copy), false);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Refresh"), tr("Refresh"), QKeySequence(Qt::Key_F5),
                     [this] { runCommand(ListCommand::Refresh); }),
          ToolBarIcon(ToolBarImage::Refresh), false);
    place(addCommand(QStringLiteral("Save"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                     [this] { runCommand(ListCommand::Save); }),
          ToolBarIcon(ToolBarImage::Save), false);
    place(addCommand(QStringLiteral("Print"), tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                     [this] { print(false); }),
          ToolBarIcon(ToolBarImage::Print), false);
    place(addCommand(QStringLiteral("PrintPreview"), tr("Print Pre&view"), {}, [this] { print(true); }),
          ToolBarIcon(ToolBarImage::PrintPreview), false);
    toolBar()->addSeparator();

    // The button shows the current view's caption as its text and opens the view menu on any
    // click.
    m_viewButton = new QToolButton(toolBar());
    m_viewButton->setObjectName(QStringLiteral("ViewButton"));
    m_viewButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_viewButton->setPopupMode(QToolButton::InstantPopup);
    buildViewMenu(m_viewButton);
    toolBar()->addWidget(m_viewButton);

    QAction* find = findPanel()->makeToggleAction(this, false);
    place(find, ToolBarIcon(ToolBarImage::Find), true);

    auto* help = new QToolButton(toolBar());
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setIcon(ToolBarIcon(ToolBarImage::Help));
    help->setToolTip(tr("Help"));
    help->setPopupMode(QToolButton::InstantPopup);
    buildHelpMenu(help);
    toolBar()->addWidget(help);
}

void TFrmTasks::buildViewMenu(QToolButton* button)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    m_viewActions = new QActionGroup(this);
    // Exclusive, so checking one view's action unchecks the previous one.
    m_viewActions->setExclusive(true);
    for (const TaskViewInfo& info : TaskViews()) {
        // Each action is named View plus the view number, which is how showViewColumns finds the
        // current view's action to check.
        QAction* choose = addCommand(QStringLiteral("View%1").arg(int(info.view)), info.caption, {},
                                     [this, view = info.view] { setView(view); });
        choose->setCheckable(true);
        m_viewActions->addAction(choose);
        menu->addAction(choose);
        // Separators after Detailed and ByCategory split the menu into groups.
        if (info.view == TaskView::Detailed || info.view == TaskView::ByCategory)
            menu->addSeparator();
    }
    button->setMenu(menu);
}

void TFrmTasks::buildHelpMenu(QToolButton* button)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("HelpMenu"));
    const QList<QPair<QString, QString>> topics{{tr("About Task"), QStringLiteral("Tasks.htm")},
                                                {tr("Create A Task"), QStringLiteral("CreateATask.htm")},
                                                {tr("Filters"), QStringLiteral("Filters.htm")},
                                                {tr("Find"), QStringLiteral("Find.htm")}};
    for (const auto& [caption, page] : topics)
        menu->addAction(caption, this, [page] { ShowHelpFile(QStringLiteral("Velmora Agent\\") + page); });
    button->setMenu(menu);
}


void TFrmTasks::setView(TaskView view)
{
    m_view = view;
    // The view is stored before the refill, so the choice persists even if the refill reports an
    // error.
    WriteFormCurrentView(kTaskFormKey, int(m_view));
    RunReportingErrors(this, [this] { refill(); });
}

void TFrmTasks::onView(int message)
{
    // Messages that name no view are ignored.
    if (const std::optional<TaskView> view = TaskViewOfMessage(message))
        setView(*view);
}

void TFrmTasks::reopenTasks()
{
    DataSet* tasks = m_dm.qryTasks();
    // An empty find box reopens the query with no filter.
    if (findPanel()->text().isEmpty()) {
        m_dm.OpenQuery(tasks);
        return;
    }
    // The text is a value, never part of the SQL, and is found as it stands:
    // a quote or a percent sign in it is just a character.
    tasks->setParameter(QStringLiteral("FindText"), findPanel()->text());
    // The filter is a case-insensitive substring match on Subject: finding "ab" matches "Lab
    // report".
    m_dm.OpenQuery(tasks, QString(), QStringLiteral("instr(lower(Subject), lower(:FindText)) > 0"));
}

void TFrmTasks::refill()
{
    // The id is taken before the queries reopen, because reopening replaces the rows it is read
    // from.
    const qint64 keep = currentTaskId();
    const WaitCursor wait;
    reopenTasks();
    // Recurrences are reopened too, because the view rows are built from both queries.
    m_dm.OpenQuery(m_dm.qryRecurrences());
    m_rows->fill(TaskViewRows(m_dm.qryTasks(), m_dm.qryRecurrences(), m_view));
    showViewColumns();
    // When no task was current, or it is absent from the new rows (for example, filtered out by
    // the find text), the first row becomes current.
    if (keep == 0 || !selectTaskId(keep))
        m_rows->dataSet()->first();
    // Run explicitly so the queries, status text and actions follow the new rows whether or not a
    // current-change signal fired.
    focusedChanged();
}

void TFrmTasks::showViewColumns()
{
    const TaskViewColumns shown = TaskViewColumnsOf(m_view);
    // Category views group on the hidden ViewCategory column; every other view passes -1.
    grid()->groupByColumn(shown.groupedByCategory ? gridModel()->columnOfField(QStringLiteral("ViewCategory")) : -1);
    grid()->setColumnHidden(gridModel()->columnOfField(QStringLiteral("DateCompleted")), !shown.dateCompleted);
    grid()->setColumnHidden(gridModel()->columnOfField(QStringLiteral("Categories")), !shown.categories);
    const TaskViewInfo& info = TaskViewInfoOf(m_view);
    if (QAction* chosen = action(QStringLiteral("View%1").arg(int(m_view))))
        chosen->setChecked(true);
    m_viewButton->setText(tr("View: %1").arg(info.caption));
    // The main window keeps its View menu in step with the list.
    if (presence() == BusPresence::Listen)
        SendMessageToWindow(kMainCaption, kWmTaskViewChecked, int(m_view), 0);
}

qint64 TFrmTasks::currentTaskId() const
{
    DataSet* rows = m_rows->dataSet();
    // Zero stands for "no task": an inactive or empty row set, or a record number of 0. Every
    // command treats 0 as nothing selected.
    if (!rows->isActive() || rows->isEmpty() || rows->recNo() == 0)
        return 0;
    return rows->fieldByName(QStringLiteral("ITaskID")).asInteger();
}

bool TFrmTasks::selectTaskId(qint64 taskId)
{
    // Returns false without locating when the row set is inactive; otherwise returns whether
    // locate found the id.
    return m_rows->dataSet()->isActive() && m_rows->dataSet()->locate(QStringLiteral("ITaskID"), taskId);
}

bool TFrmTasks::locateCurrent()
{
    const qint64 id = currentTaskId();
    if (id == 0)
        return false;
    // Moves qryTasks, qryReminders and qryRecurrences to this id, so the editors and commands that
    // read those queries see the grid's task.
    return LocateITaskSubTables(QStringLiteral("ITaskID"), id, m_dm.qryTasks(), m_dm.qryReminders(),
                                m_dm.qryRecurrences());
}

void TFrmTasks::focusedChanged()
{
    if (currentTaskId() != 0)
        locateCurrent();
    DataSet* rows = m_rows->dataSet();
    const int row = rows->isActive() ? rows->recNo() : 0;
    const int count = rows->isActive() ? rows->recordCount() : 0;
    // Status text is current row/rows shown:tasks in query; for example, 3/12:15 when the third of
    // 12 shown rows is current and the query holds 15 tasks.
    sendStatusText(QStringLiteral("%1/%2:%3").arg(row).arg(count).arg(m_dm.qryTasks()->recordCount()));
    updateActions();
}

void TFrmTasks::updateActions()
{
    const qint64 current = currentTaskId();
    const bool hasRows = current != 0;
    for (const char* name : {"Open", "Delete", "Clone", "Categories", "Properties", "Copy", "CopyToClipboard", "Print",
                             "PrintPreview"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
    if (QAction* complete = action(QStringLiteral("MarkComplete"))) {
        const Field* done = hasRows ? m_rows->dataSet()->findField(QStringLiteral("IsComplete")) : nullptr;
        // Off for a task the rows already mark complete; when there is no IsComplete field it
        // stays on for any task.
        complete->setEnabled(hasRows && !(done && done->asBoolean()));
    }
    if (QAction* paste = action(QStringLiteral("Paste")))
        paste->setEnabled(m_dm.CanPasteDBRecord(m_dm.qryTasks()));
}

void TFrmTasks::newTask()
{
    TaskEditorRequest request;
    request.mode = kNewMode;
    // The editor's result goes to afterEditor, which refills the list and, after a save, selects
    // the saved task.
    afterEditor(CurrentCalendarEditors().openTask(m_dm, request, this));
}

void TFrmTasks::openCurrent()
{
    if (!locateCurrent())
        return;
    TaskEditorRequest request;
    request.mode = kEditMode;
    afterEditor(CurrentCalendarEditors().openTask(m_dm, request, this));
}

void TFrmTasks::afterEditor(bool saved)
{
    DataSet* tasks = m_dm.qryTasks();
    // The id is read from qryTasks' current record before refill reopens that query and moves it;
    // with no save or no record it stays 0.
    const qint64 edited = saved && HasRecords(tasks) ? tasks->fieldByName(QStringLiteral("ITaskID")).asInteger() : 0;
    RunReportingErrors(this, [&] {
        refill();
        // Selecting after refill overrides refill's own restore of the previously current row, so
        // the task from the editor becomes current.
        if (edited != 0)
            selectTaskId(edited);
    });
}

void TFrmTasks::markCurrentComplete()
{
    if (!locateCurrent())
        return;
    RunReportingErrors(this, [this] {
        // Today's date is passed along with the task's recurrence and reminder queries.
        MarkTaskComplete(m_dm.qryTasks(), m_dm.qryRecurrences(), m_dm.qryReminders(), today());
        refill();
    });
}

void TFrmTasks::cloneCurrent()
{
    if (!locateCurrent())
        return;
    qint64 copy = 0;
    RunReportingErrors(this, [&] {
        DataSet* tasks = m_dm.qryTasks();
        // A result of 0 means nothing was cloned, so neither the subject prefix nor the editor
        // follows.
        copy = CloneTask(tasks, m_dm.qryRecurrences(), m_dm.qryReminders(), true, true);
        if (copy != 0)
            PrefixField(tasks, QStringLiteral("Subject"), QStringLiteral("Copy Of "));
    });
    if (copy == 0)
        return;
    TaskEditorRequest request;
    request.mode = kEditMode;
    // The request opens the copy with today as both start and due.
    request.start = today();
    request.due = today();
    CurrentCalendarEditors().openTask(m_dm, request, this);
    // The editor's result is not used: the list is refilled and the copy selected either way.
    RunReportingErrors(this, [&] {
        refill();
        selectTaskId(copy);
    });
}

void TFrmTasks::editCategories()
{
    if (!locateCurrent())
        return;
    TFrmCategories picker(m_dm.qryCategories(), this);
    // The picker starts from the located task's categories.
    picker.setCategoryText(m_dm.qryTasks()->fieldByName(QStringLiteral("Categories")).asString());
    // Nothing changes unless the dialog is accepted and the picker reports no cancel.
    if (runDialog(picker) != QDialog::Accepted || picker.cancelled())
        return;
    RunReportingErrors(this, [&] {
        const int keyColumn = gridModel()->columnOfField(QStringLiteral("ITaskID"));
        // The chosen text is written to every selected row, matched by the ITaskID grid column,
        // not only to the current task.
        m_dm.SetFieldOfSelectedRows(m_dm.qryTasks(), grid(), QStringLiteral("ITaskID"), keyColumn,
                                    QStringLiteral("Categories"), picker.categoryText());
        refill();
    });
}

void TFrmTasks::showProperties()
{
    if (!locateCurrent())
        return;
    // The box reads qryTasks' current record, which is why the task is located first.
    TFrmTaskProperty properties(m_dm, this);
    runDialog(properties);
}

void TFrmTasks::onDelete()
{
    if (currentTaskId() == 0)
        return;
    RunReportingErrors(this, [this] {
        const int keyColumn = gridModel()->columnOfField(QStringLiteral("ITaskID"));
        // Acts on all selected rows, identified through their ITaskID column.
        m_dm.DeleteSelectedEntries(m_dm.qryTasks(), grid(), QStringLiteral("ITaskID"), keyColumn, true);
        refill();
    });
}

void TFrmTasks::onSave()
{
    DataSet* tasks = m_dm.qryTasks();
    // Only a pending edit or insert is posted; in any other state there is nothing to save.
    if (tasks->state() == DataSetState::Edit || tasks->state() == DataSetState::Insert)
        PostEdition(tasks);
}

void TFrmTasks::onRefresh()
{
    RunReportingErrors(this, [this] {
        // Reminders and the to-do list tasks are reopened before the refill, because they are not
        // part of refill.
        m_dm.OpenQuery(m_dm.qryReminders());
        m_dm.OpenQuery(m_dm.qryToDoListTasks());
        refill();
    });
}

void TFrmTasks::showEvent(QShowEvent* event)
{
    GridListWindow::showEvent(event);
    // Each showing refills, so the list picks up changes made while it was hidden.
    RunReportingErrors(this, [this] { refill(); });
}

void TFrmTasks::hideEvent(QHideEvent* event)
{
    // Hiding stores the view and records this list as the active form under the main window's
    // placement name before the base class hides it.
    WriteFormCurrentView(kTaskFormKey, int(m_view));
    WriteCurrentActiveForm(QLatin1String(kMainWindowPlacementName), kCaption);
    GridListWindow::hideEvent(event);
}

} // namespace velmora
