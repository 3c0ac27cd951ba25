/*
 * Shows a table beside the calendar of the task rows that IsOpenOrCompletedToday accepts, with a
 * first row for adding a new task. CalendarTaskRows reads those rows into plain records sorted by
 * importance, and fill lays them out below the new-item row. m_rows keeps the records, so grid row
 * r maps to m_rows[r - 1]. Edits to subject or importance are posted back through PostToITask,
 * which edits or appends a task row. Dragging out carries the current task's key, and dropping a
 * calendar appointment asks for a new task made from it.
 */
#include "velmora/calendar/calendar_task_grid.h"

#include "components/image_lists.h"
#include "components/scheduler/event_drag_mime.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/record_walk.h"
#include "datastore/task_completion.h"
#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/locale_snapshot.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace velmora {

namespace {

// The order must match the header labels set in the constructor; several columns are hidden and
// only hold values.
enum Column {
    ColTaskFlag,
    ColRecurring,
    ColReminder,
    ColImportance,
    ColComplete,
    ColSubject,
    ColDueText,
    ColDueDate,
    ColTaskId,
    ColCategories,
    ColCategoriesText,
    ColumnCount
};

// Row 0 is always the new-item row, so every task sits one row below its index in m_rows.
constexpr int kNewItemRow = 0;
const QString kNewItemText = QStringLiteral("Click here to add a new task");

// Importance 0 shows a down arrow, 2 shows "!", and anything else shows nothing. cellEdited
// compares edits against this text.
QString importanceText(int importance)
{
    switch (importance) {
    case 0: return QStringLiteral("\u2193");
    case 2: return QStringLiteral("!");
    default: return {};
    }
}

} // namespace

std::vector<CalendarTaskRow> CalendarTaskRows(DataSet* tasks)
{
    // Rows are collected in dataset order and then sorted stably, so tasks of equal importance
    // keep that order.
    std::vector<CalendarTaskRow> rows;
    const auto field = [&](const char* name) { return tasks->findField(QLatin1String(name)); };
    ForEachRecord(tasks, [&] {
        if (!IsOpenOrCompletedToday(tasks))
            return;
        CalendarTaskRow row;
        // Missing optional fields give a task that is not recurring, has no reminder, is not
        // complete and has importance 1.
        row.isRecurring = field("IsRecurring") && field("IsRecurring")->asBoolean();
        row.hasReminder = field("HasReminder") && field("HasReminder")->asBoolean();
        row.importance = field("Importance") ? int(field("Importance")->asInteger()) : 1;
        row.isComplete = field("IsComplete") && field("IsComplete")->asBoolean();
        row.subject = tasks->fieldByName(QStringLiteral("Subject")).asString();
        // A null due date leaves dueDate empty; the short text is set only when there is a date
        // part.
        if (Field* due = field("DueDate"); due && !due->isNull()) {
            row.dueDate = due->asDateTime();
            if (row.dueDate.hasDatePart())
                row.dueText = LocaleSnapshot::current().toString(row.dueDate.date(), QLocale::ShortFormat);
        }
        row.taskId = tasks->fieldByName(QStringLiteral("ITaskID")).asInteger();
        if (Field* categories = field("Categories"))
            row.categories = categories->asString();
        rows.push_back(std::move(row));
    });
    // The grid keeps the importance column sorted, most important first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CalendarTaskRow& a, const CalendarTaskRow& b) { return a.importance > b.importance; });
    return rows;
}

// A complete task is struck out even when overdue. Otherwise, a due date before today shows it in
// red.
GridCellStyle CalendarTaskRowStyle(const CalendarTaskRow& row)
{
    if (row.isComplete)
        return GridCellStyles::StrikeOut;
    if (row.dueDate.hasDatePart() && row.dueDate.datePart() < today())
        return GridCellStyles::Red;
    return {};
}

CalendarTaskGrid::CalendarTaskGrid(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("TaskGrid"));
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels({QString(), QString(), QString(), QStringLiteral("!"), QString(),
                               QStringLiteral("Subject"), QStringLiteral("Due Date"), QStringLiteral("Due Date"),
                               QStringLiteral("Task ID"), QStringLiteral("Categories"),
                               QStringLiteral("Categories")});
    // The box beside the navigator is narrow: the flags show as the
    // subject's icon and the due day in its short form.
    for (int hidden :
         {ColTaskFlag, ColRecurring, ColReminder, ColDueText, ColTaskId, ColCategories, ColCategoriesText})
        setColumnHidden(hidden, true);
    horizontalHeaderItem(ColComplete)->setIcon(TaskDetailIcon(TaskDetailImage::ToDoDone));
    horizontalHeaderItem(ColComplete)->setToolTip(QStringLiteral("Complete"));
    horizontalHeaderItem(ColImportance)->setToolTip(QStringLiteral("Importance"));
    horizontalHeaderItem(ColDueDate)->setText(QStringLiteral("Due"));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ColSubject, QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(18);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setRowCount(1);
    setRow(kNewItemRow, {});

    connect(this, &QTableWidget::cellChanged, this, &CalendarTaskGrid::cellEdited);
    // m_filling silences this signal while fill rebuilds the grid. The new-item row, or a row past
    // m_rows, reports 0.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling)
            emit taskFocused(row > kNewItemRow && row - 1 < int(m_rows.size()) ? m_rows[row - 1].taskId : 0);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // A double-click on the subject edits it through the edit triggers; a double-click
        // elsewhere opens the task.
        if (row > kNewItemRow && column != ColSubject)
            emit openRequested();
    });
}

// Replaces every cell of the row with new items, so earlier icons and text do not carry over. Only
// subject and importance are editable, and the new-item row cannot be dragged.
void CalendarTaskGrid::setRow(int gridRow, const CalendarTaskRow& row)
{
    const bool newItem = gridRow == kNewItemRow;
    const GridCellStyle style = newItem ? GridCellStyle{} : CalendarTaskRowStyle(row);
    for (int column = 0; column < ColumnCount; ++column) {
        auto* item = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!newItem)
            flags |= Qt::ItemIsDragEnabled;
        if (column == ColSubject || column == ColImportance)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (style.text.isValid())
            item->setForeground(style.text);
        if (style.strikeOut) {
            QFont font = item->font();
            font.setStrikeOut(true);
            item->setFont(font);
        }
        setItem(gridRow, column, item);
    }
    // cellEdited recognises the untouched new-item row by this text.
    if (newItem) {
        QTableWidgetItem* subject = item(gridRow, ColSubject);
        subject->setData(Qt::DisplayRole, QString());
        subject->setData(Qt::ToolTipRole, kNewItemText);
        subject->setData(Qt::UserRole, kNewItemText);
        subject->setForeground(palette().color(QPalette::PlaceholderText));
        subject->setText(kNewItemText);
        QFont font = subject->font();
        font.setItalic(true);
        subject->setFont(font);
        return;
    }
    item(gridRow, ColTaskFlag)->setData(Qt::DisplayRole, row.isTask);
    if (row.isRecurring)
        item(gridRow, ColRecurring)->setIcon(StatusIcon(1));
    if (row.hasReminder)
        item(gridRow, ColReminder)->setIcon(TaskDetailIcon(TaskDetailImage::Reminder));
    // The subject shows the reminder icon in preference to the recurring one.
    if (row.hasReminder)
        item(gridRow, ColSubject)->setIcon(TaskDetailIcon(TaskDetailImage::Reminder));
    else if (row.isRecurring)
        item(gridRow, ColSubject)->setIcon(StatusIcon(1));
    item(gridRow, ColImportance)->setText(importanceText(row.importance));
    item(gridRow, ColImportance)->setData(Qt::UserRole, row.importance);
    item(gridRow, ColComplete)->setCheckState(row.isComplete ? Qt::Checked : Qt::Unchecked);
    item(gridRow, ColSubject)->setText(row.subject);
    item(gridRow, ColSubject)->setToolTip(row.subject);
    item(gridRow, ColDueText)->setText(row.dueText);
    if (row.dueDate.hasDatePart()) {
        const QDate due = row.dueDate.date();
        // Shows day and short month, and adds a two-digit year only when the due date is outside
        // the current year.
        item(gridRow, ColDueDate)->setText(
            QLocale().toString(due, due.year() == today().date().year() ? QStringLiteral("d MMM")
                                                                         : QStringLiteral("d MMM yy")));
        item(gridRow, ColDueDate)->setData(Qt::UserRole, row.dueDate.toQDateTime());
        item(gridRow, ColDueDate)->setToolTip(row.dueText);
    }
    item(gridRow, ColTaskId)->setData(Qt::DisplayRole, row.taskId);
    item(gridRow, ColCategories)->setText(row.categories);
    item(gridRow, ColCategoriesText)->setText(row.categories);
}

// The current task is read before the rows are cleared, and the cursor is put back on it if it is
// still listed. m_tasks is kept as the dataset that later edits post to.
void CalendarTaskGrid::fill(DataSet* tasks)
{
    m_tasks = tasks;
    m_filling = true;
    const qint64 current = currentTaskId();
    m_rows = CalendarTaskRows(tasks);
    clearContents();
    setRowCount(int(m_rows.size()) + 1);
    setRow(kNewItemRow, {});
    int focus = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        setRow(int(i) + 1, m_rows[i]);
        if (m_rows[i].taskId == current)
            focus = int(i) + 1;
    }
    if (focus > 0)
        setCurrentCell(focus, ColSubject);
    m_filling = false;
}

qint64 CalendarTaskGrid::currentTaskId() const
{
    const int row = currentRow();
    // Gives 0 for the new-item row, for no current row, or for a row past m_rows.
    return row > kNewItemRow && row - 1 < int(m_rows.size()) ? m_rows[row - 1].taskId : 0;
}

QList<qint64> CalendarTaskGrid::selectedTaskIds() const
{
    QList<qint64> ids;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex& index : rows)
        if (index.row() > kNewItemRow && index.row() - 1 < int(m_rows.size()))
            ids.append(m_rows[index.row() - 1].taskId);
    // With no task rows selected, the current task alone is used.
    if (ids.isEmpty() && currentTaskId() != 0)
        ids.append(currentTaskId());
    return ids;
}

// Edits the row with taskId, or appends a row when taskId is 0; an unknown key is logged and gives
// 0. A blank subject or importance leaves that field as it is. Importance text holding a number is
// stored as that number, "!" stores 2, and any other text stores 1. Returns the row's key after
// posting, or 0 when PostEdition fails.
qint64 CalendarTaskGrid::PostToITask(DataSet* tasks, qint64 taskId, const QString& subject, const QString& importance)
{
    if (!tasks || !tasks->isActive())
        return 0;
    if (taskId != 0) {
        if (!tasks->locate(QStringLiteral("ITaskID"), taskId)) {
            SendDebugMessage(QStringLiteral("FrmCalendar"), kTraceLevel, QStringLiteral("PostToITask : Fail to locate strITaskID, strSubject: ") + QString::number(taskId)
                      + QStringLiteral(", ") + subject);
            return 0;
        }
        tasks->edit();
    } else {
        tasks->append();
    }
    if (!subject.trimmed().isEmpty())
        tasks->fieldByName(QStringLiteral("Subject")).setValue(subject);
    if (!importance.trimmed().isEmpty()) {
        bool number = false;
        const int value = importance.trimmed().toInt(&number);
        tasks->fieldByName(QStringLiteral("Importance")).setValue(number ? value
                                                                         : importance.trimmed() == QStringLiteral("!")
                                                                               ? 2
                                                                               : 1);
    }
    if (!PostEdition(tasks))
        return 0;
    tasks->checkBrowseMode();
    return tasks->fieldByName(QStringLiteral("ITaskID")).asInteger();
}

void CalendarTaskGrid::cellEdited(int gridRow, int column)
{
    if (m_filling || (column != ColSubject && column != ColImportance))
        return;
    QTableWidgetItem* subjectItem = item(gridRow, ColSubject);
    QTableWidgetItem* importanceItem = item(gridRow, ColImportance);
    QString subject = subjectItem ? subjectItem->text() : QString();
    // The new-item row posts only once it holds a real subject.
    if (gridRow == kNewItemRow && (subject == kNewItemText || subject.trimmed().isEmpty()))
        return;
    const qint64 taskId = gridRow > kNewItemRow && gridRow - 1 < int(m_rows.size()) ? m_rows[gridRow - 1].taskId : 0;
    QString importance = importanceItem ? importanceItem->text() : QString();
    // An unchanged importance text is blanked so that the stored value stays. Otherwise the down
    // arrow shown for 0 is neither a number nor "!", and would post as 1.
    if (gridRow > kNewItemRow && importance == importanceText(m_rows[gridRow - 1].importance))
        importance.clear();
    // taskId 0 from the new-item row makes PostToITask append a task.
    const qint64 posted = PostToITask(m_tasks, taskId, subject, importance);
    if (posted != 0)
        emit taskPosted(posted);
}

QStringList CalendarTaskGrid::mimeTypes() const
{
    return {kTaskMimeType, kEventMimeType};
}

// Only the current task is dragged, whatever else is selected, and its subject goes along as text.
QMimeData* CalendarTaskGrid::mimeData(const QList<QTableWidgetItem*>&) const
{
    const qint64 taskId = currentTaskId();
    if (taskId == 0)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kTaskMimeType, QByteArray::number(taskId));
    data->setText(m_rows[currentRow() - 1].subject);
    return data;
}

void CalendarTaskGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // Only calendar event drags are accepted, so the grid's own task drags are not dropped back
    // onto it.
    if (event->mimeData()->hasFormat(kEventMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CalendarTaskGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kEventMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CalendarTaskGrid::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kEventMimeType)) {
        event->ignore();
        return;
    }
    const std::optional<EventDragPayload> payload = ReadEventMime(event->mimeData());
    if (!payload) {
        event->ignore();
        return;
    }
    // The calendar keeps the appointment where it was: only a new task comes of it.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit appointmentDropped(payload->taskId.toLongLong(), payload->start, payload->finish);
}

void CalendarTaskGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the current task when no cell is being edited; on the new-item row it falls
    // through to the table.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState
        && currentTaskId() != 0) {
        emit openRequested();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace velmora
