/*
 * Lists the data module's notes query in a read-only grid with a find panel, and runs the note
 * commands from the tool bar. reopen opens the query, filtered by the find text when there is one,
 * and restores the focused note by NoteID. Every change of current record, data or selection then
 * pushes the status text and re-enables the commands. Notes are edited in separate top-level
 * TFrmNotesEntry windows that OpenNoteWindow finds or creates. Those windows work on the same
 * notes query, so its current record can move under this list, and each window makes the list
 * reopen when it closes.
 */
#include "velmora/contacts_notes/frm_notes.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/find_panel.h"
#include "components/grid_clipboard.h"
#include "components/grid_styles.h"
#include "components/image_lists.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "datastore/task_clone.h"
#include "foundation/comm_settings.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"
#include "velmora/contacts_notes/frm_notes_entry.h"
#include "velmora/contacts_notes/note_colors.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/value_lists.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace velmora {

namespace {

const QString kCaption = QStringLiteral("Notes");
// Field name of the note key, used to locate, clone, delete and select notes.
const QString kNoteKey = QStringLiteral("NoteID");
// Modes for OpenNoteWindow: edit needs a current note, new does not.
constexpr int kEditMode = 1;
constexpr int kNewMode = 2;

} // namespace

// The page is built before reopen runs, so the first status text and the enabled commands already
// see the grid and the named tool-bar actions.
TFrmNotes::TFrmNotes(TDMVelmora& dm, QWidget* parent, BusPresence presence)
    : GridListWindow(kCaption,
                     {kNoteFormKey, tr("Find &what:"), QStringLiteral("NoteGrid"), QStringLiteral("NoteGridBackground")},
                     parent, presence)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmNotes"));
    grid()->setWhatsThis(QStringLiteral("20200"));
    buildGrid();
    buildToolBar();
    RunReportingErrors(this, [this] { reopen(); });
}

TFrmNotes::~TFrmNotes() = default;

void TFrmNotes::buildGrid()
{
    // All four columns are made read-only below, so the grid never edits a note in place. The
    // editors only shape how Color, TimeModified and UserID are shown; UserID is shown through a
    // lookup into the users query.
    GridColumn color{QStringLiteral("Color"), tr("Color"), 48};
    color.editor = GridColumnEditor::color(false);
    GridColumn modified{QStringLiteral("TimeModified"), tr("Time Modified"), 210};
    modified.editor = GridColumnEditor::plain(GridEditorKind::DayDateTime);
    GridColumn body{QStringLiteral("Body"), tr("Note"), 360};
    GridColumn resource{QStringLiteral("UserID"), tr("Resource"), 120};
    resource.editor = GridColumnEditor::lookup(m_dm.qryUsers(), ResourceLookup());
    QList<GridColumn> columns{color, modified, body, resource};
    for (GridColumn& column : columns)
        column.readOnly = true;
    gridModel()->setColumns(columns);
    gridModel()->setDataSet(m_dm.qryNotes());
    grid()->setGridModel(gridModel());
    grid()->setGridStyleSheet(ReadOnlyStyleSheet());
    grid()->header()->setStretchLastSection(true);
    restoreGridLayout();
    // Sorting after the saved layout is restored makes the list open in Body order.
    gridModel()->sort(gridModel()->columnOfField(QStringLiteral("Body")), Qt::AscendingOrder);
    // A move of the current record, a change of data and a change of grid selection each refresh
    // the status text and the commands.
    connect(m_dm.qryNotes(), &DataSet::currentChanged, this, &TFrmNotes::selectionChanged);
    connect(m_dm.qryNotes(), &DataSet::dataChanged, this, &TFrmNotes::selectionChanged);
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFrmNotes::selectionChanged);
    // Double-click opens the current note's window, like Return on the Open command.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { OpenNoteWindow(kEditMode); });
}

void TFrmNotes::buildToolBar()
{
    auto place = [this](QAction* command, const QIcon& icon, bool named) {
        placeOnToolBar(toolBar(), command, icon, named);
    };
    place(addCommand(QStringLiteral("Add"), tr("New &Note"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     [this] { OpenNoteWindow(kNewMode); }),
          ToolBarIcon(ToolBarImage::New), true);
    place(addCommand(QStringLiteral("Open"), tr("&Open"), QKeySequence(Qt::Key_Return),
                     [this] { OpenNoteWindow(kEditMode); }),
          ToolBarIcon(ToolBarImage::Open), true);
    place(addCommand(QStringLiteral("Delete"), tr("&Delete"), QKeySequence(Qt::Key_Delete),
                     [this] { runCommand(ListCommand::Delete); }),
          ToolBarIcon(ToolBarImage::Delete), true);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Clone"), tr("Clone"), {}, [this] { cloneCurrent(); }),
          ToolBarIcon(ToolBarImage::New), false);
    place(addCommand(QStringLiteral("Categories"), tr("Categor&ies..."), {}, [this] { editCategories(); }),
          TaskDetailIcon(TaskDetailImage::Category), false);

    // The colour menu holds one command per note colour. Each is named after its colour so
    // updateActions can find it, and each carries the colour's reference value to setCurrentColor.
    auto* colorButton = new QToolButton(toolBar());
    colorButton->setObjectName(QStringLiteral("ColorButton"));
    colorButton->setText(tr("Color"));
    colorButton->setToolTip(tr("The colour of the current note"));
    colorButton->setPopupMode(QToolButton::InstantPopup);
    colorButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* colors = new QMenu(colorButton);
    for (const NoteColor& color : NoteColors()) {
        QAction* choose = addCommand(color.name, color.name, {}, [this, ref = color.colorRef] { setCurrentColor(ref); });
        QPixmap swatch(14, 14);
        swatch.fill(NotePaintColor(color.colorRef));
        choose->setIcon(QIcon(swatch));
        colors->addAction(choose);
    }
    colorButton->setMenu(colors);
    toolBar()->addWidget(colorButton);

    place(addCommand(QStringLiteral("Copy"), tr("&Copy"), {}, [] {}), ToolBarIcon(ToolBarImage::Copy), false);
    place(addCommand(QStringLiteral("Paste"), tr("&Paste"), {}, [] {}), ToolBarIcon(ToolBarImage::Paste), false);
    place(addCommand(QStringLiteral("CopyToClipboard"), tr("Copy to C&lipboard"), {}, [this] { copyToClipboard(); }),
          ToolBarIcon(ToolBarImage::Copy), false);
    toolBar()->addSeparator();
    place(addCommand(QStringLiteral("Refresh"), tr("&Refresh"), QKeySequence(Qt::Key_F5),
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
    // The find panel's own action shows or hides the panel.
    place(findPanel()->makeToggleAction(this, true), ToolBarIcon(ToolBarImage::Find), true);
    place(addCommand(QStringLiteral("AboutNote"), tr("About Note"), {},
                     [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Notes.htm")); }),
          ToolBarIcon(ToolBarImage::Help), false);
}

void TFrmNotes::reopen()
{
    DataSet* notes = m_dm.qryNotes();
    const qint64 keep = currentNoteId();
    // Without find text the whole query is opened; otherwise only notes whose Body contains the
    // text, ignoring case. For example, "MILK" finds "Buy milk" because both sides are lowered and
    // instr returns 5.
    if (findPanel()->text().isEmpty()) {
        m_dm.OpenQuery(notes);
    } else {
        // The text is a value, never part of the SQL, and is found as it
        // stands: a quote or a percent sign in it is just a character.
        notes->setParameter(QStringLiteral("FindText"), findPanel()->text());
        m_dm.OpenQuery(notes, QString(), QStringLiteral("instr(lower(Body), lower(:FindText)) > 0"));
    }
    // If the kept note is no longer in the result, for instance because the find text filters it
    // out, the first note becomes current.
    if (keep == 0 || !selectNoteId(keep))
        notes->first();
    selectionChanged();
}

qint64 TFrmNotes::currentNoteId() const
{
    DataSet* notes = m_dm.qryNotes();
    // An inactive or empty query, or record number 0, counts as no current note and gives 0.
    if (!notes->isActive() || notes->isEmpty() || notes->recNo() == 0)
        return 0;
    return notes->fieldByName(kNoteKey).asInteger();
}

bool TFrmNotes::selectNoteId(qint64 noteId)
{
    return m_dm.qryNotes()->isActive() && m_dm.qryNotes()->locate(kNoteKey, noteId);
}

// With 2 rows selected out of 10 and the fourth row focused, this gives "2/10:4"; with no focused
// row the last part is 0.
QString TFrmNotes::statusText() const
{
    DataSet* notes = m_dm.qryNotes();
    const int rows = notes->isActive() ? notes->recordCount() : 0;
    const int focused = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : -1;
    return QStringLiteral("%1/%2:%3").arg(grid()->selectedRowCount()).arg(rows).arg(focused + 1);
}

void TFrmNotes::selectionChanged()
{
    sendStatusText(statusText());
    updateActions();
}

void TFrmNotes::updateActions()
{
    // The record commands and every colour command follow whether a note is current.
    const bool hasRows = currentNoteId() != 0;
    for (const char* name : {"Save", "Open", "Delete", "Copy", "Paste", "Categories", "Clone", "CopyToClipboard"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(hasRows);
    for (const NoteColor& color : NoteColors())
        if (QAction* a = action(color.name))
            a->setEnabled(hasRows);
}

// The lookup order matters. An open window of this program for the note is brought forward first,
// then a window elsewhere answering under the note's text, and only then is a new window made. New
// mode skips both lookups; it still passes the current id, which the new window replaces with the
// id of the record it inserts.
TFrmNotesEntry* TFrmNotes::OpenNoteWindow(int mode)
{
    const qint64 noteId = currentNoteId();
    if (mode == kEditMode && noteId == 0)
        return nullptr;
    if (mode != kNewMode) {
        if (TFrmNotesEntry* open = TFrmNotesEntry::openWindowOf(noteId)) {
            open->runMessage(WM_ShowNote, 0, 0);
            return open;
        }
        // A note window answers under its text, so one this list did not
        // open (another program's among them) is brought forward rather than
        // opened twice. The list itself answers under its own caption.
        const QString body = m_dm.qryNotes()->fieldByName(QStringLiteral("Body")).asString();
        if (!body.isEmpty() && body != caption() && SendMessageToWindow(body, WM_ShowNote, 0, 0))
            return nullptr;
    }
    auto* note = new TFrmNotesEntry(m_dm, mode == kNewMode ? TFrmNotesEntry::NewNote : TFrmNotesEntry::OpenNote,
                                    noteId);
    // The window has no parent; it is given the list's dialog runner for its own dialogs.
    note->setDialogRunner(dialogRunner());
    // The list shows what the window changes once the window is gone.
    connect(note, &TFrmNotesEntry::noteClosed, this, [this] { RunReportingErrors(this, [this] { reopen(); }); });
    note->show();
    // The window has already located or inserted its note, so after the reread the list selects
    // that note, including a new one.
    RunReportingErrors(this, [&] {
        reopen();
        selectNoteId(note->noteId());
    });
    return note;
}

// CloneByKey returns the new key or 0, and the copy's Subject gets "Copy Of " in front. The list
// is reread after the attempt. The copy's window opens only if the copy is in the reread list,
// which the find text can prevent.
void TFrmNotes::cloneCurrent()
{
    const qint64 noteId = currentNoteId();
    if (noteId == 0)
        return;
    qint64 copy = 0;
    RunReportingErrors(this, [&] {
        DataSet* notes = m_dm.qryNotes();
        copy = CloneByKey(notes, kNoteKey, noteId);
        if (copy != 0)
            PrefixField(notes, QStringLiteral("Subject"), QStringLiteral("Copy Of "));
        reopen();
    });
    if (copy != 0 && selectNoteId(copy))
        OpenNoteWindow(kEditMode);
}

void TFrmNotes::editCategories()
{
    if (currentNoteId() == 0)
        return;
    TFrmCategories picker(m_dm.qryCategories(), this);
    // The picker starts with the current note's categories.
    picker.setCategoryText(m_dm.qryNotes()->fieldByName(QStringLiteral("Categories")).asString());
    if (runDialog(picker) != QDialog::Accepted || picker.cancelled())
        return;
    RunReportingErrors(this, [&] {
        // The chosen text is written to the Categories field of every selected row, not only the
        // current one, and the list is then reread.
        m_dm.SetFieldOfSelectedRows(m_dm.qryNotes(), grid(), kNoteKey, kRecordPositionColumn,
                                    QStringLiteral("Categories"), picker.categoryText());
        reopen();
    });
}

void TFrmNotes::setCurrentColor(int colorRef)
{
    if (currentNoteId() == 0)
        return;
    // Only the current note changes: it is put into edit, Color is set, the edit is posted, and
    // the query returns to browse mode.
    RunReportingErrors(this, [&] {
        DataSet* notes = m_dm.qryNotes();
        notes->edit();
        notes->fieldByName(QStringLiteral("Color")).setValue(colorRef);
        PostEdition(notes);
        notes->checkBrowseMode();
    });
}

void TFrmNotes::copyToClipboard()
{
    CopySelectedGridRows(*grid());
}

void TFrmNotes::onDelete()
{
    if (currentNoteId() == 0)
        return;
    RunReportingErrors(this, [this] {
        // Every selected row is deleted by its NoteID, then the list is reread.
        m_dm.DeleteSelectedEntries(m_dm.qryNotes(), grid(), kNoteKey, kRecordPositionColumn, true);
        reopen();
    });
}

void TFrmNotes::onSave()
{
    DataSet* notes = m_dm.qryNotes();
    // Only a record still in edit mode is posted.
    if (notes->isEditing())
        RunReportingErrors(this, [notes] { PostEdition(notes); });
}

void TFrmNotes::onRefresh()
{
    // When the Refresh command exists and is disabled, nothing is reread.
    if (QAction* refresh = action(QStringLiteral("Refresh")); refresh && !refresh->isEnabled())
        return;
    RunReportingErrors(this, [this] { reopen(); });
}

void TFrmNotes::showEvent(QShowEvent* event)
{
    GridListWindow::showEvent(event);
    // On each show the stored display style is applied, and the status text and commands are
    // pushed again. Showing the page does not reread the notes.
    onStyle(ReadDisplayStyle());
    selectionChanged();
}

} // namespace velmora
