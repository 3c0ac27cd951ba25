/*
 * A list window of appointments: a read-only grid over rows built from the appointments and
 * recurrence patterns for the chosen view, with a memo label above it showing the focused item's
 * reminder text, and a toolbar of commands. refill is the hub. It reopens the queries, filtered by
 * the find text, rebuilds the rows, sets category grouping, restores the focused ITaskID and
 * updates status and action states. Commands first put the shared data module queries on the
 * focused item through locateCurrent, then open editors, clone, copy or delete, and refill
 * afterwards so the grid shows the result.
 */
#include "velmora/calendar/frm_appointment.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/find_panel.h"
#include "components/grid_styles.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_info.h"
#include "datastore/task_clone.h"
#include "foundation/comm_settings.h"
#include "foundation/message_boxes.h"
#include "foundation/wait_cursor.h"
#include "foundation/window_messages.h"
#include "velmora/calendar/appointment_editors.h"
#include "velmora/calendar/appointment_properties.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/lists/category_picker.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/lists/item_view_rows.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/frm_velmora_names.h"
#include "velmora/shell/value_lists.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace velmora {

using namespace frm_velmora;

namespace {

const QString kCaption = QStringLiteral("Appointments");
// Editor modes passed in AppointmentEditorRequest: 1 edits the located item, 2 makes a new one.
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;
// The editor's result for a deleted item; afterEditor refills on it just as on 0.
constexpr int kDeletedResult = 3;

// Values of the Recurrence column, keyed by PatternType. The row query's COALESCE gives -1 to an
// appointment without a pattern, so it shows (None). Two codes share Monthly and two share Yearly.
const ValueList& recurrenceKindValues()
{
    static const ValueList values{{QStringLiteral("(None)"), -1},  {QStringLiteral("Daily"), 0},
                                  {QStringLiteral("Weekly"), 1},   {QStringLiteral("Monthly"), 2},
                                  {QStringLiteral("Monthly"), 3},  {QStringLiteral("Yearly"), 5},
                                  {QStringLiteral("Yearly"), 6}};
    return values;
}

QIcon statusIcon(int index)
{
    return StatusIcon(index);
}

// A narrow column that shows the value's image and, where the width allows,
// its name.
GridColumn imageColumn(const QString& field, const QString& caption, const ValueList& values, int width = 30)
{
    GridColumn column{field, caption, width};
    column.editor = GridColumnEditor::imageCombo(values, statusIcon);
    column.alignment = Qt::AlignCenter;
    return column;
}

} // namespace

// Memo, grid and toolbar are built before the first refill, because refill uses all three. A
// stored view code that maps to no view falls back to All.
TFrmAppointment::TFrmAppointment(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : GridListWindow(kCaption,
                     {kAppointmentFormKey, tr("Look for:"), QStringLiteral("AppointmentGrid"),
                      QStringLiteral("CalendarGridBackground")},
                     parent, presence)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmAppointment"));
    // The extra select adds the item's recurrence type as PatternType, -1 when there is no
    // pattern.
    m_rows = std::make_unique<ItemViewRows>(m_dm.ADOConnectionVelmora(), QStringLiteral("AppointmentViewRows"),
                                            QStringLiteral("COALESCE(IRecurrencePattern.RecurrenceType, -1) AS "
                                                           "PatternType"));
    m_memo = new QLabel(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setWordWrap(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_memo->setContentsMargins(10, 6, 10, 6);
    m_memo->setStyleSheet(QStringLiteral("QLabel#Memo { background: palette(alternate-base); "
                                         "border-bottom: 1px solid palette(mid); }"));
    // The memo sits above the grid and is hidden while it is empty (see focusedChanged).
    insertAboveGrid(m_memo);
    buildGrid();
    buildToolBar();

    const std::optional<AppointmentView> stored = AppointmentViewOfCode(ReadFormCurrentView(kAppointmentFormKey));
    m_view = stored.value_or(AppointmentView::All);
    RunReportingErrors(this, [this] { refill(); });
}

TFrmAppointment::~TFrmAppointment() = default;

void TFrmAppointment::buildGrid()
{
    QList<GridColumn> columns;
    GridColumn recurrence{QStringLiteral("PatternType"), tr("Recurrence"), 90};
    recurrence.editor = GridColumnEditor::imageCombo(recurrenceKindValues());
    columns << recurrence;
    columns << imageColumn(QStringLiteral("IsRecurring"), QStringLiteral(" "), IsRecurringAppointmentImages());
    columns << imageColumn(QStringLiteral("HasReminder"), QStringLiteral(" "), HasReminderImages());
    GridColumn complete{QStringLiteral("IsComplete"), tr("IsComplete"), 76};
    complete.alignment = Qt::AlignCenter;
    columns << complete;
    GridColumn importance{QStringLiteral("Importance"), tr("Importance"), 90};
    importance.editor = GridColumnEditor::imageCombo(PriorityValues(), statusIcon);
    columns << importance;
    columns << GridColumn{QStringLiteral("Subject"), tr("Subject"), 200};
    columns << GridColumn{QStringLiteral("PlaceName"), tr("Location"), 110};
    GridColumn start{QStringLiteral("StartDate"), tr("Start Time"), 150};
    start.editor = GridColumnEditor::plain(GridEditorKind::DateTimeReadOnly);
    columns << start;
    GridColumn end{QStringLiteral("DueDate"), tr("End Time"), 150};
    end.editor = GridColumnEditor::plain(GridEditorKind::DateTimeReadOnly);
    columns << end;
    columns << GridColumn{QStringLiteral("ReminderInfo"), tr("Reminder Info"), 200};
    columns << GridColumn{QStringLiteral("Categories"), tr("Categories"), 110};
    columns << GridColumn{QStringLiteral("ViewCategory"), tr("Categories"), 110, false};
    columns << GridColumn{QStringLiteral("ITaskID"), tr("ITaskID"), 60, false};
    GridColumn resource{QStringLiteral("UserID"), tr("Resource"), 110};
    resource.editor = GridColumnEditor::lookup(m_dm.qryUsers(), ResourceLookup());
    columns << resource;
    // Every column is read-only, so the grid never edits a value in place.
    for (GridColumn& column : columns)
        column.readOnly = true;

    gridModel()->setColumns(columns);
    // Rows whose IsComplete value is non-zero are struck out; a row set without that field draws
    // normally.
    gridModel()->setRowStyler([](const DataSet& rows, int position) {
        const Field* complete = rows.findField(QStringLiteral("IsComplete"));
        return complete && rows.valueAt(position, complete->index()).toInt() != 0 ? GridRowStyle::StrikeOut
                                                                                  : GridRowStyle::Normal;
    });
    gridModel()->setDataSet(m_rows->dataSet());
    grid()->setGridModel(gridModel());
    grid()->setGridStyleSheet(ReadOnlyStyleSheet());
    grid()->header()->setStretchLastSection(true);
    // The saved layout is restored only after the columns are set, so there are columns to apply
    // it to.
    restoreGridLayout();
    // Each move of the current row updates the memo, status text and actions.
    connect(m_rows->dataSet(), &DataSet::currentChanged, this, &TFrmAppointment::focusedChanged);
    // A double click on a category group row does nothing; only item rows open.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!gridModel()->isGroupRow(index))
            openCurrent();
    });
}

void TFrmAppointment::buildToolBar()
{
    auto* newMenu = new QMenu(this);
    newMenu->setObjectName(QStringLiteral("NewMenu"));
    const QStringList kinds{tr("New &Appointment"), tr("New All Day &Event"), tr("New &Recurring Appointment"),
                            tr("New Recurring E&vent")};
    // Kinds 1 to 4 follow the order of kinds: appointment, all-day event, recurring appointment,
    // recurring event. Only kind 1 gets Ctrl+N, and a plain click on the button also makes kind 1.
    for (int kind = 1; kind <= 4; ++kind) {
        QAction* made = addCommand(QStringLiteral("New%1").arg(kind), kinds[kind - 1],
                                   kind == 1 ? QKeySequence(Qt::CTRL | Qt::Key_N) : QKeySequence(),
                                   [this, kind] { newAppointment(kind); });
        newMenu->addAction(made);
    }
    auto* newButton = new QToolButton(toolBar());
    newButton->setObjectName(QStringLiteral("NewButton"));
    newButton->setText(tr("&New"));
    newButton->setIcon(ToolBarIcon(ToolBarImage::New));
    newButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    newButton->setMenu(newMenu);
    connect(newButton, &QToolButton::clicked, this, [this] { newAppointment(1); });
    toolBar()->addWidget(newButton);

    auto place = [this](QAction* command, ToolBarImage image, bool named) {
        placeOnToolBar(toolBar(), command, ToolBarIcon(image), named);
    };
    place(addCommand(QStringLiteral("Open"), tr("&Open"), QKeySequence(Qt::Key_Return), [this] { openCurrent(); }),
          ToolBarImage::Open, true);
    place(addCommand(QStringLiteral("Delete"), tr("&Delete"), QKeySequence(Qt::Key_Delete),
                     [this] { runCommand(ListCommand::Delete); }),
          ToolBarImage::Delete, true);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Clone"), tr("Clone"), {}, [this] { cloneCurrent(); }), ToolBarImage::New, false);
    place(addCommand(QStringLiteral("Categories"), tr("Categor&ies..."), {}, [this] { editCategories(); }),
          ToolBarImage::Properties, false);
    place(addCommand(QStringLiteral("Properties"), tr("Properties..."), {}, [this] { onProperties(); }),
          ToolBarImage::Properties, false);
    // After copying the located record, updateActions runs so Paste can become enabled.
    place(addCommand(QStringLiteral("Copy"), tr("&Copy"), {}, [this] {
              if (locateCurrent())
                  m_dm.CopyDBRecord(m_dm.qryAppointments());
              updateActions();
          }),
          ToolBarImage::Copy, false);
    // The list is refilled only when a record was actually pasted.
    place(addCommand(QStringLiteral("Paste"), tr("&Paste"), {}, [this] {
              RunReportingErrors(this, [this] {
                  if (m_dm.PasteDBRecord(m_dm.qryAppointments()))
                      refill();
              });
          }),
          ToolBarImage::Paste, false);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Refresh"), tr("&Refresh"), QKeySequence(Qt::Key_F5),
                     [this] { runCommand(ListCommand::Refresh); }),
          ToolBarImage::Refresh, false);
    place(addCommand(QStringLiteral("Print"), tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                     [this] { print(false); }),
          ToolBarImage::Print, false);
    place(addCommand(QStringLiteral("PrintPreview"), tr("Print Pre&view"), {}, [this] { print(true); }),
          ToolBarImage::PrintPreview, false);
    QAction* find = findPanel()->makeToggleAction(this, false);
    place(find, ToolBarImage::Find, true);
}


// Changing the view refills at once; refill stores the view while the window is visible.
void TFrmAppointment::setView(AppointmentView view)
{
    m_view = view;
    RunReportingErrors(this, [this] { refill(); });
}

// A message that maps to no view is ignored.
void TFrmAppointment::onView(int message)
{
    if (const std::optional<AppointmentView> view = AppointmentViewOfMessage(message))
        setView(*view);
}

// Without find text the query opens unfiltered. Otherwise it keeps the appointments whose Subject
// contains the text, with both sides lower-cased. For example, the text "Rev" keeps "Code review".
void TFrmAppointment::reopenAppointments()
{
    DataSet* appointments = m_dm.qryAppointments();
    if (findPanel()->text().isEmpty()) {
        m_dm.OpenQuery(appointments);
        return;
    }
    // The text is a value, never part of the SQL, and is found as it stands:
    // a quote or a percent sign in it is just a character.
    appointments->setParameter(QStringLiteral("FindText"), findPanel()->text());
    m_dm.OpenQuery(appointments, QString(), QStringLiteral("instr(lower(Subject), lower(:FindText)) > 0"));
}

// The focused ITaskID is taken before the queries are reopened and looked up again afterwards;
// when it is 0 or no longer listed, the first row is focused. Rows are grouped by ViewCategory
// only in the ByCategory view, and the Categories column is hidden there. The view is stored only
// while the window is visible, so the refill run by the constructor does not write it.
void TFrmAppointment::refill()
{
    const qint64 keep = currentTaskId();
    const WaitCursor wait;
    reopenAppointments();
    m_dm.OpenQuery(m_dm.qryRecurrences());
    const QList<ItemViewRow> rows = AppointmentViewRows(m_dm.qryAppointments(), m_dm.qryRecurrences(), m_view);
    m_rows->fill(rows);
    const bool byCategory = m_view == AppointmentView::ByCategory;
    const int categoryColumn = gridModel()->columnOfField(QStringLiteral("ViewCategory"));
    grid()->groupByColumn(byCategory ? categoryColumn : -1);
    grid()->setColumnHidden(gridModel()->columnOfField(QStringLiteral("Categories")), byCategory);
    if (keep == 0 || !selectTaskId(keep))
        m_rows->dataSet()->first();
    focusedChanged();
    updateActions();
    if (isVisible())
        WriteFormCurrentView(kAppointmentFormKey, int(m_view));
}

// Returns 0 when the rows are closed, empty or have no current record (recNo 0), so callers can
// read 0 as "nothing focused".
qint64 TFrmAppointment::currentTaskId() const
{
    DataSet* rows = m_rows->dataSet();
    if (!rows->isActive() || rows->isEmpty() || rows->recNo() == 0)
        return 0;
    return rows->fieldByName(QStringLiteral("ITaskID")).asInteger();
}

bool TFrmAppointment::selectTaskId(qint64 taskId)
{
    return m_rows->dataSet()->isActive() && m_rows->dataSet()->locate(QStringLiteral("ITaskID"), taskId);
}

QString TFrmAppointment::memoText() const
{
    return m_memo->text();
}

// Puts the data module's appointment, reminder and recurrence queries on the focused item's rows.
// Every command that reads or edits the item calls this first. It returns false when nothing is
// focused.
bool TFrmAppointment::locateCurrent()
{
    const qint64 id = currentTaskId();
    if (id == 0)
        return false;
    return LocateITaskSubTables(QStringLiteral("ITaskID"), id, m_dm.qryAppointments(), m_dm.qryReminders(),
                                m_dm.qryRecurrences());
}

// Reminder info is read only when the focused item's rows can be located; otherwise the memo
// empties and hides. The status text reads current row/listed rows:appointment records, for
// example 3/12:40 when the third of 12 listed rows is focused and the query holds 40 records.
void TFrmAppointment::focusedChanged()
{
    QString memo;
    if (currentTaskId() != 0 && locateCurrent())
        memo = GetReminderInfo(m_dm.qryAppointments(), m_dm.qryRecurrences(), m_dm.qryReminders());
    m_memo->setText(memo);
    m_memo->setVisible(!memo.isEmpty());
    DataSet* rows = m_rows->dataSet();
    const int row = rows->isActive() ? rows->recNo() : 0;
    const int count = rows->isActive() ? rows->recordCount() : 0;
    sendStatusText(QStringLiteral("%1/%2:%3").arg(row).arg(count).arg(m_dm.qryAppointments()->recordCount()));
    updateActions();
}

// Item commands need a focused item. Paste depends only on what the data module can paste into the
// appointments query.
void TFrmAppointment::updateActions()
{
    const bool hasRows = currentTaskId() != 0;
    for (const char* name : {"Open", "Delete", "Clone", "Categories", "Properties", "Copy", "Print", "PrintPreview"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
    if (QAction* paste = action(QStringLiteral("Paste")))
        paste->setEnabled(m_dm.CanPasteDBRecord(m_dm.qryAppointments()));
}

void TFrmAppointment::newAppointment(int kind)
{
    AppointmentEditorRequest request;
    request.mode = kNewMode;
    request.kind = kind;
    const AppointmentEditorResult result = CurrentCalendarEditors().openAppointment(m_dm, request, this);
    afterEditor(kNewMode, result);
}

// An all-day item opens as kind 2 and any other as kind 1, the same kinds as the New menu's first
// two entries.
void TFrmAppointment::openCurrent()
{
    if (!locateCurrent())
        return;
    AppointmentEditorRequest request;
    request.mode = kEditMode;
    const Field* allDay = m_dm.qryAppointments()->findField(QStringLiteral("IsAllDayEvent"));
    request.kind = allDay && allDay->asBoolean() ? 2 : 1;
    const AppointmentEditorResult result = CurrentCalendarEditors().openAppointment(m_dm, request, this);
    afterEditor(kEditMode, result);
}

// Only result 0 and the deleted result refill the list and inform the calendar; any other result
// changes nothing. After result 0 the edited item is focused again by its ITaskID.
// NotifyCalendarOfEdit receives the mode as well as the result.
void TFrmAppointment::afterEditor(int mode, const AppointmentEditorResult& result)
{
    if (result.result != 0 && result.result != kDeletedResult)
        return;
    RunReportingErrors(this, [&] {
        refill();
        if (result.result == 0)
            selectTaskId(result.taskId);
    });
    NotifyCalendarOfEdit(result, mode);
}

// CloneTask is given the recurrence and reminder queries too, and returns the copy's ITaskID, or 0
// when nothing was copied. The "Copy Of " prefix goes on the appointments query's current row. The
// list is then refilled, focused on the copy, and the calendar is told of the copy as a new item
// with result 0.
void TFrmAppointment::cloneCurrent()
{
    if (!locateCurrent())
        return;
    RunReportingErrors(this, [this] {
        DataSet* appointments = m_dm.qryAppointments();
        const qint64 copy = CloneTask(appointments, m_dm.qryRecurrences(), m_dm.qryReminders(), true, true);
        if (copy == 0)
            return;
        PrefixField(appointments, QStringLiteral("Subject"), QStringLiteral("Copy Of "));
        refill();
        selectTaskId(copy);
        AppointmentEditorResult made;
        made.result = 0;
        made.taskId = copy;
        NotifyCalendarOfEdit(made, kNewMode);
    });
}

// The picker starts from the focused item's categories, but the chosen text is written to every
// selected row, each matched through the grid's ITaskID column. A rejected dialog or a cancelled
// pick writes nothing.
void TFrmAppointment::editCategories()
{
    if (!locateCurrent())
        return;
    TFrmCategories picker(m_dm.qryCategories(), this);
    picker.setCategoryText(m_dm.qryAppointments()->fieldByName(QStringLiteral("Categories")).asString());
    if (runDialog(picker) != QDialog::Accepted || picker.cancelled())
        return;
    RunReportingErrors(this, [&] {
        const int keyColumn = gridModel()->columnOfField(QStringLiteral("ITaskID"));
        m_dm.SetFieldOfSelectedRows(m_dm.qryAppointments(), grid(), QStringLiteral("ITaskID"), keyColumn,
                                    QStringLiteral("Categories"), picker.categoryText());
        refill();
    });
}

// Deletes all selected rows by their ITaskID column, not just the focused one, then refills.
void TFrmAppointment::onDelete()
{
    if (currentTaskId() == 0)
        return;
    RunReportingErrors(this, [this] {
        const int keyColumn = gridModel()->columnOfField(QStringLiteral("ITaskID"));
        m_dm.DeleteSelectedEntries(m_dm.qryAppointments(), grid(), QStringLiteral("ITaskID"), keyColumn, true);
        refill();
    });
}

// Refresh also reopens the reminders and the to-do list appointments, which refill alone does not
// reopen.
void TFrmAppointment::onRefresh()
{
    RunReportingErrors(this, [this] {
        m_dm.OpenQuery(m_dm.qryReminders());
        m_dm.OpenQuery(m_dm.qryToDoListAppointments());
        refill();
    });
}

void TFrmAppointment::onProperties()
{
    if (locateCurrent())
        ShowAppointmentProperties(m_dm, this);
}

// Each time the window is shown it refills, so changes made elsewhere appear.
void TFrmAppointment::showEvent(QShowEvent* event)
{
    GridListWindow::showEvent(event);
    RunReportingErrors(this, [this] { refill(); });
}

// The view and this window's caption, as the main form's active form, are stored before the base
// class hides the window.
void TFrmAppointment::hideEvent(QHideEvent* event)
{
    WriteFormCurrentView(kAppointmentFormKey, int(m_view));
    WriteCurrentActiveForm(kMainFormKey, kCaption);
    GridListWindow::hideEvent(event);
}

} // namespace velmora
