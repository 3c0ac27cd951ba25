/*
 * Runs one note as a frameless top-level window on the desktop, editing the record with its NoteID
 * in the data module's notes query, which the notes list also uses. locateNote makes that record
 * current before each read or write, reopening the whole query when the record is not in the
 * current result. start loads the note, inserting a record first for a new note so that it has an
 * id. SaveNote writes the text, colour and window geometry back, and closing saves once, guarded
 * by m_saved, then emits noteClosed. The window listens on the window bus under its text so that
 * WM_ShowNote can bring it forward, and its colour drives a generated style sheet.
 */
#include "velmora/contacts_notes/frm_notes_entry.h"

#include "components/dm_print.h"
#include "components/printable.h"
#include "components/web_address_links.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/window_bus.h"
#include "velmora/contacts_notes/note_colors.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/shell/dm_velmora.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSizeGrip>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kNoteKey = QStringLiteral("NoteID");
const QString kListCaption = QStringLiteral("Notes");
// Message sent to the window captioned "Notes", the list, when New Note is chosen in a note.
constexpr int kWmNew = 2132;
// Amounts given to NoteShade for the header colour: the first while the window is active, the
// second while it is not.
constexpr int kActiveShade = 28;
constexpr int kInactiveShade = 56;
constexpr int kHeaderHeight = 26;
// Place of a new note: left 80, top 78, 237 wide and 203 high.
const QRect kNewNotePlace(80, 78, 237, 203);

// The note's text handed to the print module: the text area prints itself.
class NoteTextPrintable : public Printable {
public:
    // Holds only a reference, so the document must outlive the printable; printNote keeps both
    // within one call.
    explicit NoteTextPrintable(const QTextDocument& document) : m_document(document) {}
    void printPages(QPrinter* printer, const QString& /*reportTitle*/) override { m_document.print(printer); }

private:
    const QTextDocument& m_document;
};

// A small folded-corner sheet, drawn so it follows the note's colour.
QPixmap noteIcon(const QColor& paper)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge = NoteShade(paper, 110);
    QPolygonF sheet;
    sheet << QPointF(2.5, 2.5) << QPointF(13.5, 2.5) << QPointF(13.5, 9.5) << QPointF(9.5, 13.5)
          << QPointF(2.5, 13.5);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(paper.lighter(104));
    painter.drawPolygon(sheet);
    painter.drawLine(QPointF(9.5, 13.5), QPointF(9.5, 9.5));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 9.5));
    painter.drawLine(QPointF(5, 6), QPointF(11, 6));
    painter.drawLine(QPointF(5, 9), QPointF(8, 9));
    return icon;
}

} // namespace

// The window has no parent and deletes itself on close. Widgets come first, then the bus listener,
// the event filters and the actions; start runs last because it ticks the colour actions by name
// and fills the text area and the status label.
TFrmNotesEntry::TFrmNotesEntry(TDMVelmora& dm, Mode mode, qint64 noteId)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_dm(dm), m_mode(mode), m_noteId(noteId)
{
    setObjectName(QStringLiteral("TFrmNotesEntry"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(150, 135);
    setAutoFillBackground(false);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Header"));
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(6, 0, 2, 0);
    headerRow->setSpacing(4);
    m_icon = new QLabel(m_header);
    m_icon->setObjectName(QStringLiteral("NoteIcon"));
    m_icon->setToolTip(tr("Double-click to save and close"));
    m_dragStrip = new QWidget(m_header);
    m_dragStrip->setObjectName(QStringLiteral("DragStrip"));
    m_dragStrip->setCursor(Qt::SizeAllCursor);
    m_menuButton = new QToolButton(m_header);
    m_menuButton->setObjectName(QStringLiteral("NoteMenu"));
    m_menuButton->setText(QStringLiteral("\u22EF"));
    m_menuButton->setToolTip(tr("Note commands"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("CloseImage"));
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setToolTip(tr("Save and close"));
    m_close->setAutoRaise(true);
    headerRow->addWidget(m_icon);
    headerRow->addWidget(m_dragStrip, 1);
    headerRow->addWidget(m_menuButton);
    headerRow->addWidget(m_close);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("NoteText"));
    m_text->setAcceptRichText(false);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->document()->setDocumentMargin(6);
    WebAddressLinks::attach(m_text);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setContentsMargins(8, 2, 8, 3);
    QFont small = m_status->font();
    // The status line uses 85% of the normal font size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_status->setFont(small);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_text, 1);
    // Without a frame the note is sized by the grip in its corner.
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(bottom);

    m_listener = std::make_unique<platform::WindowBusListener>();
    // Messages posted to this window's caption over the bus go to runMessage.
    connect(m_listener.get(), &platform::WindowBusListener::posted, this,
            [this](int message, qint64 wParam, qint64 lParam) { runMessage(message, wParam, lParam); });
    // Mouse events on the drag strip and the icon are routed through eventFilter, so dragging them
    // moves the frameless window.
    m_dragStrip->installEventFilter(this);
    m_icon->installEventFilter(this);
    connect(m_close, &QToolButton::clicked, this, &TFrmNotesEntry::saveAndClose);
    buildActions();
    start();
}

TFrmNotesEntry::~TFrmNotesEntry() = default;

// Every command is a direct child action of the window and is found later by name through
// action(). WindowShortcut makes its keys work anywhere in the note window without the menu being
// open.
QAction* TFrmNotesEntry::addCommand(const QString& name, const QString& text, const QKeySequence& keys,
                                    const std::function<void()>& run)
{
    auto* command = new QAction(text, this);
    command->setObjectName(name);
    if (!keys.isEmpty()) {
        command->setShortcut(keys);
        command->setShortcutContext(Qt::WindowShortcut);
    }
    connect(command, &QAction::triggered, this, [run] { run(); });
    addAction(command);
    return command;
}

void TFrmNotesEntry::buildActions()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("NoteCommands"));
    menu->addAction(addCommand(QStringLiteral("NewNote"), tr("&New Note"), QKeySequence(Qt::CTRL | Qt::Key_N),
                               [] { SendMessageToWindow(kListCaption, kWmNew, 0, 0); }));
    menu->addAction(addCommand(QStringLiteral("Save"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                               [this] { SaveNote(); }));
    menu->addAction(addCommand(QStringLiteral("SaveAs"), tr("Save &As..."), {}, [this] { saveAs(); }));
    menu->addAction(addCommand(QStringLiteral("Print"), tr("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P),
                               [this] { printNote(); }));
    menu->addSeparator();
    menu->addAction(addCommand(QStringLiteral("Categories"), tr("Categor&ies..."), {}, [this] { editCategories(); }));
    QMenu* colors = menu->addMenu(tr("&Color"));
    // The group makes the colour commands exclusive, so ticking one unticks the others.
    auto* colorGroup = new QActionGroup(this);
    for (const NoteColor& color : NoteColors()) {
        QAction* choose = addCommand(color.name, color.name, {}, [this, ref = color.colorRef] { setNoteColor(ref); });
        choose->setCheckable(true);
        QPixmap swatch(14, 14);
        swatch.fill(NotePaintColor(color.colorRef));
        choose->setIcon(QIcon(swatch));
        colorGroup->addAction(choose);
        colors->addAction(choose);
    }
    // Transparent does its work through toggled, which calls setTransparent with the new check
    // state.
    QAction* transparent = addCommand(QStringLiteral("Transparent"), tr("&Transparent"), {}, [] {});
    transparent->setCheckable(true);
    connect(transparent, &QAction::toggled, this, &TFrmNotesEntry::setTransparent);
    menu->addAction(transparent);
    menu->addSeparator();
    menu->addAction(addCommand(QStringLiteral("Delete"), tr("&Delete"), {}, [this] { deleteNote(); }));
    // Escape saves and closes, like the close button and a double-click on the icon.
    menu->addAction(addCommand(QStringLiteral("SaveAndClose"), tr("Save && &Close"), QKeySequence(Qt::Key_Escape),
                               [this] { saveAndClose(); }));
    m_menuButton->setMenu(menu);
    // Right-clicking the header pops up the same menu at the mouse.
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(m_header->mapToGlobal(at)); });
}

QAction* TFrmNotesEntry::action(const QString& name) const
{
    // Only direct children are searched, which is where addCommand puts the commands.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Scans the top-level windows. A window that has already saved, such as one that is closing or has
// deleted its note, is not returned, so a fresh window is made instead.
TFrmNotesEntry* TFrmNotesEntry::openWindowOf(qint64 noteId)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* note = qobject_cast<TFrmNotesEntry*>(window);
        if (note && note->noteId() == noteId && !note->m_saved)
            return note;
    }
    return nullptr;
}

bool TFrmNotesEntry::locateNote()
{
    DataSet* notes = m_dm.qryNotes();
    // A pending edit is finished first so that locate can move the record.
    if (notes->isActive() && notes->isEditing())
        notes->checkBrowseMode();
    if (notes->isActive() && notes->locate(kNoteKey, m_noteId))
        return true;
    // The list may show a found subset; the note is looked for in them all.
    m_dm.OpenQuery(notes);
    return notes->locate(kNoteKey, m_noteId);
}

// In new mode an empty record is inserted and posted so that it gets its NoteID; a second edit
// then sets the new-note colour, and the window takes kNewNotePlace. In open mode the geometry
// comes from the record's Left, Top, Width and Height fields. Either way the note is located again
// before its colour and text are read. The early returns leave only the lambda, so the colour
// ticks and applyColor below still run.
void TFrmNotesEntry::start()
{
    DataSet* notes = m_dm.qryNotes();
    RunReportingErrors(this, [&] {
        if (!notes->isActive())
            m_dm.OpenQuery(notes);
        if (m_mode == NewNote) {
            notes->checkBrowseMode();
            notes->insert();
            if (!PostEdition(notes))
                return;
            m_noteId = notes->fieldByName(kNoteKey).asInteger();
            notes->edit();
            notes->fieldByName(QStringLiteral("Color")).setValue(NewNoteColorRef());
            PostEdition(notes);
            notes->checkBrowseMode();
            setGeometry(kNewNotePlace);
        } else if (locateNote()) {
            setGeometry(int(notes->fieldByName(QStringLiteral("Left")).asInteger()),
                        int(notes->fieldByName(QStringLiteral("Top")).asInteger()),
                        int(notes->fieldByName(QStringLiteral("Width")).asInteger()),
                        int(notes->fieldByName(QStringLiteral("Height")).asInteger()));
        }
        if (!locateNote())
            return;
        m_colorRef = int(notes->fieldByName(QStringLiteral("Color")).asInteger());
        const QString body = notes->fieldByName(QStringLiteral("Body")).asString();
        m_text->setPlainText(body);
        // The text becomes the caption, so the window starts listening on the bus under its note's
        // text.
        setCaption(body);
        showModified();
        SendDebugMessage(QStringLiteral("TFrmNotesEntry"), kTraceLevel,
                         QStringLiteral("TFrmNotesEntry.FormShow Show Tag: ") + QString::number(m_noteId));
    });
    for (const NoteColor& color : NoteColors())
        if (QAction* choose = action(color.name))
            choose->setChecked(color.colorRef == m_colorRef);
    applyColor();
    // Loading the text does not count as a change.
    m_text->document()->setModified(false);
}

// Sets the title and re-registers the bus listener under the new text. An unchanged caption keeps
// the current listener; an empty text, as for a new note, leaves the window unreachable over the
// bus.
void TFrmNotesEntry::setCaption(const QString& text)
{
    setWindowTitle(text);
    if (m_listener->isListening() && m_listener->caption() == text)
        return;
    m_listener->close();
    // Another window may hold the same caption (two notes with one text);
    // this one is then reached through the list only.
    if (!text.isEmpty())
        m_listener->listen(text);
}

void TFrmNotesEntry::showModified()
{
    const Field* modified = m_dm.qryNotes()->findField(QStringLiteral("TimeModified"));
    // Empty when the query has no TimeModified field or its value is null.
    m_status->setText(modified && !modified->isNull() ? DateTimeText(modified->asDateTime()) : QString());
}

QString TFrmNotesEntry::statusText() const
{
    return m_status->text();
}

QColor TFrmNotesEntry::paintColor() const
{
    return NotePaintColor(m_colorRef);
}

QColor TFrmNotesEntry::dragStripColor() const
{
    // The header is shaded by kActiveShade when the window is active and by kInactiveShade
    // otherwise.
    return NoteShade(paintColor(), isActiveWindow() ? kActiveShade : kInactiveShade);
}

// Builds the style sheet from the paper colour: %1 is the paper, %2 the header shade, %3 a darker
// shade for button and status text, %4 the selection, and %5 the hover background derived from the
// header shade. The icon is redrawn in the same colour.
void TFrmNotesEntry::applyColor()
{
    const QColor paper = paintColor();
    const QString sheet = QStringLiteral(
                              "TFrmNotesEntry { background: %1; }"
                              "QTextEdit#NoteText { background: %1; color: #202020; border: none; "
                              "selection-background-color: %4; }"
                              "QLabel#StatusBar { background: %1; color: %3; }"
                              "QWidget#Header, QWidget#DragStrip { background: %2; }"
                              "QToolButton { border: none; color: %3; font-size: 13px; padding: 0 4px; }"
                              "QToolButton:hover { background: %5; border-radius: 3px; }"
                              "QToolButton::menu-indicator { image: none; }")
                              .arg(paper.name(), dragStripColor().name(), NoteShade(paper, 120).name(),
                                   NoteShade(paper, 40).name(), NoteShade(dragStripColor(), 24).name());
    setStyleSheet(sheet);
    m_icon->setPixmap(noteIcon(paper));
    update();
}

void TFrmNotesEntry::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Paints the window background and a one-pixel border. The rectangle is shrunk by one on the
    // right and bottom so the border stays inside the window.
    painter.fillRect(rect(), paintColor());
    painter.setPen(NoteShade(paintColor(), 70));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFrmNotesEntry::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Activation changes the header shade, so the colours are applied again.
    if (event->type() == QEvent::ActivationChange)
        applyColor();
}

void TFrmNotesEntry::runMessage(int message, qint64 /*wParam*/, qint64 /*lParam*/)
{
    // Only WM_ShowNote is handled, and the parameters are ignored. A hidden window is shown and a
    // visible one focuses its text; either way it is raised and activated.
    if (message != WM_ShowNote)
        return;
    if (isHidden())
        show();
    else
        m_text->setFocus();
    raise();
    activateWindow();
}

void TFrmNotesEntry::SaveNote()
{
    DataSet* notes = m_dm.qryNotes();
    RunReportingErrors(this, [&] {
        // The note is located with the query's controls disabled, and they are enabled again
        // before anything is written.
        notes->disableControls();
        const bool found = locateNote();
        notes->enableControls();
        if (!found)
            return;
        const QString text = m_text->toPlainText().trimmed();
        // A new note whose trimmed text is empty, such as "  \n ", is deleted rather than saved,
        // and m_saved keeps closeEvent from saving it again. An opened note whose text is cleared
        // is saved with an empty body.
        if (m_mode == NewNote && text.isEmpty()) {
            DeleteARecord(notes);
            m_saved = true;
            return;
        }
        // The window geometry, the colour and the trimmed text are written; the text goes to both
        // Body and Subject.
        notes->edit();
        notes->fieldByName(QStringLiteral("Height")).setValue(height());
        notes->fieldByName(QStringLiteral("Left")).setValue(x());
        notes->fieldByName(QStringLiteral("Top")).setValue(y());
        notes->fieldByName(QStringLiteral("Width")).setValue(width());
        notes->fieldByName(QStringLiteral("Color")).setValue(m_colorRef);
        notes->fieldByName(QStringLiteral("Body")).setValue(text);
        notes->fieldByName(QStringLiteral("Subject")).setValue(text);
        // Only after a successful post does the caption follow the new text and the document count
        // as unchanged.
        if (PostEdition(notes)) {
            notes->checkBrowseMode();
            setCaption(text);
            showModified();
            m_text->document()->setModified(false);
        }
    });
}

void TFrmNotesEntry::saveAndClose()
{
    // close() reaches closeEvent, where the saving is done.
    close();
}

void TFrmNotesEntry::closeEvent(QCloseEvent* event)
{
    // m_saved makes the window save its note at most once, even if closing is asked for again. The
    // listener is closed so the caption no longer answers, and noteClosed carries the note's id.
    if (!m_saved) {
        SaveNote();
        m_saved = true;
    }
    m_listener->close();
    event->accept();
    emit noteClosed(m_noteId);
}

void TFrmNotesEntry::deleteNote()
{
    // The question stays on top and defaults to No.
    platform::MessageBoxRequest ask;
    ask.caption = QStringLiteral("Confirm");
    ask.text = tr("Do you want to delete this note entry?");
    ask.icon = platform::DialogIcon::Question;
    ask.buttons = platform::DialogButtons::YesNo;
    ask.defaultButton = platform::DialogButton::No;
    ask.topmost = true;
    ask.owner = this;
    if (platform::showMessageBox(ask) != platform::DialogButton::Yes)
        return;
    // The record is deleted only if it can still be located; m_saved is set either way, so closing
    // does not write it back.
    RunReportingErrors(this, [this] {
        if (locateNote())
            DeleteARecord(m_dm.qryNotes());
    });
    m_saved = true;
    close();
}

int TFrmNotesEntry::runDialog(QDialog& dialog)
{
    // A runner set by the owner, such as the notes list's, runs the dialog; without one the dialog
    // runs modally.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void TFrmNotesEntry::editCategories()
{
    QString current;
    // The picker starts with the note's current categories, or none if the note cannot be located.
    if (locateNote())
        current = m_dm.qryNotes()->fieldByName(QStringLiteral("Categories")).asString();
    TFrmCategories picker(m_dm.qryCategories(), this);
    picker.setCategoryText(current);
    if (runDialog(picker) != QDialog::Accepted || picker.cancelled())
        return;
    RunReportingErrors(this, [&] {
        // The note is located again after the dialog, because the shared query's current record
        // may have moved while the dialog was open.
        if (!locateNote())
            return;
        DataSet* notes = m_dm.qryNotes();
        notes->edit();
        notes->fieldByName(QStringLiteral("Categories")).setValue(picker.categoryText());
        PostEdition(notes);
        notes->checkBrowseMode();
    });
}

void TFrmNotesEntry::setNoteColor(int colorRef)
{
    // A colour choice is saved at once, and SaveNote writes the text and geometry with it.
    m_colorRef = colorRef;
    applyColor();
    SaveNote();
}

void TFrmNotesEntry::setTransparent(bool on)
{
    // The window is 80% opaque when on. The signal blocker stops the check change from firing
    // toggled and calling this method again.
    setWindowOpacity(on ? 0.8 : 1.0);
    if (QAction* transparent = action(QStringLiteral("Transparent"))) {
        const QSignalBlocker quiet(transparent);
        transparent->setChecked(on);
    }
}

void TFrmNotesEntry::printNote()
{
    RunReportingErrors(this, [this] {
        TDMPrint printing;
        // The text area's own document is printed as it stands, whether saved or not.
        NoteTextPrintable printable(*m_text->document());
        printing.PrintControl(&printable, this);
    });
}

QString TFrmNotesEntry::saveAsText() const
{
    DataSet* notes = m_dm.qryNotes();
    QString modified;
    QString categories;
    // The record is located without reopening the query; if it is not found, the time and
    // categories stay empty.
    if (notes->isActive() && notes->locate(kNoteKey, m_noteId)) {
        const Field& time = notes->fieldByName(QStringLiteral("TimeModified"));
        modified = time.isNull() ? QString() : DateTimeText(time.asDateTime());
        categories = notes->fieldByName(QStringLiteral("Categories")).asString();
    }
    // The file text is a Time Modify line, a blank line, a Categories line, then the note as
    // shown. The strings are passed as UTF-8 bytes for the %s fields.
    return QString::asprintf("Time Modify:         %s\r\n\r\nCategories:          %s\r\n%s",
                             modified.toUtf8().constData(), categories.toUtf8().constData(),
                             m_text->toPlainText().toUtf8().constData());
}

void TFrmNotesEntry::saveAs()
{
    platform::OpenFileRequest request;
    request.caption = tr("Save As");
    // The request's folder is the note's trimmed first line, cut to 60 characters: "Shopping
    // list\nmilk" gives "Shopping list".
    request.folder = m_text->toPlainText().trimmed().section(QLatin1Char('\n'), 0, 0).left(60);
    request.filter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
    request.owner = this;
    const QString path = platform::askSaveFileName(request);
    if (!path.isEmpty())
        saveTextAs(path);
}

bool TFrmNotesEntry::saveTextAs(const QString& path)
{
    // Nothing is written unless mayOverwrite agrees.
    if (!platform::mayOverwrite(path, this))
        return false;
    QFile file(path);
    // Opening truncates an existing file. A failed open is reported with the path and the system's
    // reason, and false is returned.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowWarning(tr("The note could not be written to %1: %2\r\nChoose another folder or file name and save "
                       "again.")
                        .arg(path, file.errorString()));
        return false;
    }
    // The text is written as UTF-8.
    file.write(saveAsText().toUtf8());
    return true;
}

bool TFrmNotesEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the icon saves and closes.
    if (watched == m_icon && event->type() == QEvent::MouseButtonDblClick) {
        saveAndClose();
        return true;
    }
    if (watched == m_dragStrip || watched == m_icon) {
        // Press, move and release on the strip or the icon are handled as if they happened on the
        // window itself, and they are consumed; other events pass on.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress: mousePressEvent(mouse); return true;
        case QEvent::MouseMove: mouseMoveEvent(mouse); return true;
        case QEvent::MouseButtonRelease: mouseReleaseEvent(mouse); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmNotesEntry::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag, which begins at the pointer's global position.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragFrom = event->globalPosition().toPoint();
}

void TFrmNotesEntry::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // The window moves by how far the pointer moved since the last event: from (100, 100) to (110,
    // 95) it moves 10 right and 5 up. The anchor is then reset so the next move adds only its own
    // distance.
    move(pos() + (at - m_dragFrom));
    m_dragFrom = at;
}

void TFrmNotesEntry::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    // Any button release ends the drag.
    m_dragging = false;
}

} // namespace velmora
