/*
 * Builds a formatted-text frame: a QTextEdit with a format tool bar, an Insert menu and a status
 * label, laid out top to bottom in the constructor. The bar's actions and combo boxes reach the
 * text through mergeFormat. followSelection copies the caret's format back into them with their
 * signals blocked, so the two never feed each other. Text comes in through showText (from files,
 * fields, setContent or drops) and goes out through richText or plainText (to files, fields or the
 * printer). Each load or save clears the document's modified flag, which drives the status line
 * and the modificationChanged signal.
 */
#include "components/rich_text_frame.h"

#include "components/dm_print.h"
#include "components/image_lists.h"
#include "components/printable.h"
#include "components/web_address_links.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "platform/file_dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The document's inner margin, and the left and right padding of the status line, so the status
// text lines up with the text.
constexpr int kTextMargin = 6;
// The title of a new text, and of one never opened or saved.
const QString kUntitled = QStringLiteral("Untitled");
const QString kFileFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
const QString kDailyReport = QStringLiteral("[Highlights]\r\n\r\n[Lowlights]\r\n\r\n[To Do Next]\r\n");
const QString kSolutionReport =
    QStringLiteral("[Reason]\r\n\r\n[Result]\r\n\r\n[Process Ways]\r\n\r\n[Prevent Measurements]\r\n");

// Stored descriptions are whole HTML documents; anything else, even text
// with a tag-like piece in it, is the user's plain words.
bool isHtmlDocument(const QString& text)
{
    // Only the first 64 characters, trimmed and lowercased, are tested. "  <HTML><body>..." passes
    // the prefix test, while "a <b>b</b>" fails every branch because it does not start with '<'.
    const QString start = text.trimmed().left(64).toLower();
    return start.startsWith(QLatin1String("<!doctype html")) || start.startsWith(QLatin1String("<html"))
        || (start.startsWith(QLatin1Char('<')) && Qt::mightBeRichText(text));
}

void logTime(const char* what, const QElapsedTimer& timer)
{
    // Times go out at trace level under the class name, for example "LoadFromField: 3 ms".
    SendDebugMessage(QStringLiteral("TFmeEditor"), kTraceLevel,
                     QStringLiteral("%1: %2 ms").arg(QLatin1String(what)).arg(timer.elapsed()));
}

TFmeEditor::FontDialogHook& fontDialogHook()
{
    // One hook for the whole program, shared by every frame. It stays empty until
    // setFontDialogHook installs one.
    static TFmeEditor::FontDialogHook hook;
    return hook;
}

// The local files a drag carries, in their order.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    // No data or no URLs gives an empty list. Remote URLs are skipped, so a drag of web links
    // alone counts as no files.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The text prints itself; the printer's document name is the frame's title.
class DocumentPrintable final : public Printable {
public:
    // Keeps a reference to the document, not a copy, so it is valid only while the frame's editor
    // lives. printDocument creates it on the stack for one PrintControl call.
    DocumentPrintable(const QTextDocument& document, QString title) : m_document(document), m_title(std::move(title)) {}
    void printPages(QPrinter* printer, const QString& /*reportTitle*/) override
    {
        printer->setDocName(m_title);
        m_document.print(printer);
    }

private:
    const QTextDocument& m_document;
    QString m_title;
};

} // namespace

void TFmeEditor::setFontDialogHook(FontDialogHook hook)
{
    // chooseFont reads the shared hook on every call, so the change also reaches frames built
    // before it.
    fontDialogHook() = std::move(hook);
}

QAction* TFmeEditor::styleAction(const QString& name, const QString& tip, int image, const QKeySequence& keys)
{
    // The action is created as a child of the tool bar, so command() finds it by its object name
    // as well.
    QAction* action = m_tools->addAction(RichTextIcon(RichTextImage(image)), tip);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setCheckable(true);
    // Only bold, italic and underline pass keys. Strike-out, alignment and bullets get an empty
    // sequence and no shortcut.
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return action;
}

TFmeEditor::TFmeEditor(QWidget* parent) : QWidget(parent), m_title(kUntitled)
{
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("FormatBar"));
    m_tools->setIconSize(QSize(16, 16));
    m_tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar comes and goes with the focus; its room stays, so that the
    // text below it does not jump.
    QSizePolicy barPolicy = m_tools->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_tools->setSizePolicy(barPolicy);

    // Each command becomes a direct child of the tool bar, so command(name) finds it by the object
    // name given here.
    auto addCommand = [this](const QString& name, const QString& tip, const QIcon& icon, void (TFmeEditor::*run)()) {
        QAction* action = m_tools->addAction(icon, tip, this, run);
        action->setObjectName(name);
        action->setToolTip(tip);
    };
    addCommand(QStringLiteral("New"), tr("New"), ToolBarIcon(ToolBarImage::New), &TFmeEditor::newDocument);
    addCommand(QStringLiteral("Open"), tr("Open..."), ToolBarIcon(ToolBarImage::Open), &TFmeEditor::openDocument);
    addCommand(QStringLiteral("SaveAs"), tr("Save As..."), ToolBarIcon(ToolBarImage::Save),
               &TFmeEditor::saveDocumentAs);
    addCommand(QStringLiteral("Print"), tr("Print"), ToolBarIcon(ToolBarImage::Print), &TFmeEditor::printDocument);
    m_tools->addSeparator();

    m_font = new QFontComboBox(m_tools);
    m_font->setObjectName(QStringLiteral("FontName"));
    m_font->setToolTip(tr("Font"));
    m_font->setMaximumWidth(170);
    m_tools->addWidget(m_font);
    m_size = new QComboBox(m_tools);
    m_size->setObjectName(QStringLiteral("FontSize"));
    m_size->setToolTip(tr("Font size"));
    m_size->setEditable(true);
    // Each entry stores its points as item data. The box is editable, so a typed size also reaches
    // the textActivated handler below.
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        m_size->addItem(QString::number(points), points);
    m_size->setCurrentText(QStringLiteral("10"));
    m_tools->addWidget(m_size);
    addCommand(QStringLiteral("Font"), tr("Font..."), RichTextIcon(RichTextImage::Font), &TFmeEditor::chooseFont);
    m_tools->addSeparator();

    m_bold = styleAction(QStringLiteral("Bold"), tr("Bold"), int(RichTextImage::Bold), QKeySequence::Bold);
    m_italic = styleAction(QStringLiteral("Italic"), tr("Italic"), int(RichTextImage::Italic), QKeySequence::Italic);
    m_underline = styleAction(QStringLiteral("Underline"), tr("Underline"), int(RichTextImage::Underline),
                              QKeySequence::Underline);
    m_strikeOut = styleAction(QStringLiteral("StrikeOut"), tr("Strike Out"), int(RichTextImage::StrikeOut), {});
    m_tools->addSeparator();
    m_alignLeft = styleAction(QStringLiteral("AlignLeft"), tr("Align Left"), int(RichTextImage::AlignLeft), {});
    m_center = styleAction(QStringLiteral("Center"), tr("Center"), int(RichTextImage::AlignCenter), {});
    m_alignRight = styleAction(QStringLiteral("AlignRight"), tr("Align Right"), int(RichTextImage::AlignRight), {});
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the other two.
    auto* alignment = new QActionGroup(this);
    for (QAction* align : {m_alignLeft, m_center, m_alignRight})
        alignment->addAction(align);
    m_bullet = styleAction(QStringLiteral("Bullets"), tr("Bullets"), int(RichTextImage::Bullets), {});
    m_tools->addSeparator();

    auto* insert = new QToolButton(m_tools);
    insert->setObjectName(QStringLiteral("InsertButton"));
    insert->setText(tr("Insert"));
    insert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    insert->setPopupMode(QToolButton::InstantPopup);
    auto* insertMenu = new QMenu(insert);
    // Insert commands are children of the menu, not of the tool bar, so command() does not find
    // them. They are added to the frame as well, which lists them among its actions.
    auto addInsert = [&](const QString& name, const QString& text, void (TFmeEditor::*run)()) {
        QAction* command = insertMenu->addAction(text, this, run);
        command->setObjectName(name);
        addAction(command);
    };
    addInsert(QStringLiteral("InsertTimeStamp"), tr("Time Stamp"), &TFmeEditor::insertTimeStamp);
    addInsert(QStringLiteral("InsertDailyReport"), tr("Daily Report"), &TFmeEditor::insertDailyReport);
    addInsert(QStringLiteral("InsertSolutionReport"), tr("Solution Report"), &TFmeEditor::insertSolutionReport);
    insert->setMenu(insertMenu);
    m_tools->addWidget(insert);

    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("RichText"));
    m_edit->setAcceptRichText(true);
    m_edit->setTabChangesFocus(true);
    m_edit->document()->setDocumentMargin(kTextMargin);
    WebAddressLinks::attach(m_edit);
    // Dropped files are opened, not pasted as their names.
    m_edit->viewport()->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setContentsMargins(kTextMargin, 2, kTextMargin, 2);
    QFont statusFont = m_status->font();
    // The status text is 90% of the default size, so 10 pt becomes 9 pt.
    statusFont.setPointSizeF(statusFont.pointSizeF() * 0.9);
    m_status->setFont(statusFont);
    m_status->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tools);
    // The text area takes all spare height; the tool bar and the status line keep their natural
    // height.
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_status);

    // Each style toggle merges only its own attribute, so the selection's other attributes stay as
    // they are.
    connect(m_bold, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(m_strikeOut, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        mergeFormat(format);
    });
    connect(m_bullet, &QAction::toggled, this, &TFmeEditor::toggleBullets);
    // The chosen alignment goes to the paragraphs under the cursor, and focus is set back on the
    // text.
    connect(alignment, &QActionGroup::triggered, this, [this](QAction* chosen) {
        m_edit->setAlignment(chosen == m_center       ? Qt::AlignHCenter
                             : chosen == m_alignRight ? Qt::AlignRight
                                                      : Qt::AlignLeft);
        m_edit->setFocus();
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        // Text that is not a positive number, such as "abc" (read as 0) or "-2", is ignored and
        // leaves the format alone.
        const double points = text.toDouble();
        if (points <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(points);
        mergeFormat(format);
    });
    connect(m_font, &QFontComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        mergeFormat(format);
    });
    // A caret move changes both the format shown on the bar and the line and column in the status.
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        followSelection();
        updateStatus();
    });
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &TFmeEditor::followSelection);
    // The document's flag drives both the status line and the frame's own signal.
    connect(m_edit->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        updateStatus();
        emit modificationChanged(modified);
    });
    // Every focus change in the application is checked, so the bar follows the focus, including
    // into the frame's pop-ups.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // Setting up the document's font and margins is not a change of the text.
    setModified(false);
    followSelection();
    updateStatus();
    // Polished now, the hidden bar keeps the room it takes when shown.
    m_tools->ensurePolished();
    showToolBar(false);
}

void TFmeEditor::InitEditor(bool plainTextOnly, bool statusBar)
{
    // focusMoved reads this flag on every later focus change. The bar is shown at once only when
    // the focus is already inside the frame.
    m_plainTextOnly = plainTextOnly;
    // A plain-text frame has no bar, and no room kept for one.
    QSizePolicy barPolicy = m_tools->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(!plainTextOnly);
    m_tools->setSizePolicy(barPolicy);
    showToolBar(!plainTextOnly && isAncestorOf(QApplication::focusWidget()));
    // A plain-text frame also takes pasted formatted text as plain text.
    m_edit->setAcceptRichText(!plainTextOnly);
    m_status->setVisible(statusBar);
}

QAction* TFmeEditor::command(const QString& name) const
{
    // Looks only at direct children of the tool bar: the named commands and the style actions, not
    // the Insert entries. An unknown name gives nullptr.
    return m_tools->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TFmeEditor::focusMoved(QWidget* now)
{
    // The bar's own pop-ups (the font list, the Insert menu) are windows of
    // their own, yet still the frame's.
    bool inside = false;
    // Walks up the parent chain from the new focus widget. A null widget leaves inside false and
    // hides the bar.
    for (QWidget* widget = now; widget && !inside; widget = widget->parentWidget())
        inside = widget == this;
    showToolBar(inside && !m_plainTextOnly);
}

void TFmeEditor::showToolBar(bool shown)
{
    m_tools->setVisible(shown);
}

void TFmeEditor::newDocument()
{
    // A file opened read-only would otherwise leave the new text locked.
    m_edit->setReadOnly(false);
    m_edit->clear();
    m_edit->document()->setDocumentMargin(kTextMargin);
    m_title = kUntitled;
    // The empty text counts as unchanged, so the status line shows no "Modified".
    setModified(false);
}

void TFmeEditor::openDocument()
{
    // The picker may set readOnly through the pointer in the request. An empty path means Cancel,
    // and nothing changes.
    bool readOnly = false;
    platform::OpenFileRequest request;
    request.caption = tr("Open");
    request.folder = QCoreApplication::applicationDirPath();
    request.filter = kFileFilter;
    request.owner = this;
    request.readOnly = &readOnly;
    const QString path = platform::askOpenFileName(request);
    if (!path.isEmpty())
        LoadFromFile(path, readOnly);
}

bool TFmeEditor::LoadFromFile(const QString& path, bool readOnly)
{
    QFile file(path);
    // On failure the shown text, its title and its read-only state stay as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowWarning(tr("%1 could not be opened: %2\r\nCheck the file name and that you may read the file, then "
                       "open it again.")
                        .arg(path, file.errorString()));
        return false;
    }
    // The bytes are always decoded as UTF-8, whatever the extension. Only the HTML test picks
    // formatted or plain display.
    const QString text = QString::fromUtf8(file.readAll());
    showText(text, isHtmlDocument(text));
    // Read-only is set after showText, which has already loaded the text and cleared the modified
    // flag.
    m_edit->setReadOnly(readOnly);
    m_title = QFileInfo(path).fileName();
    return true;
}

void TFmeEditor::saveDocumentAs()
{
    platform::OpenFileRequest request;
    request.caption = tr("Save As");
    request.folder = QCoreApplication::applicationDirPath();
    request.filter = kFileFilter;
    request.owner = this;
    const QString path = platform::askSaveFileName(request);
    // Nothing is written on Cancel or when the overwrite question is declined.
    if (!path.isEmpty() && platform::mayOverwrite(path, this))
        SaveToFile(path);
}

bool TFmeEditor::SaveToFile(const QString& path)
{
    // Plain when the frame is plain-text only or the suffix is "txt" in any case. "notes.TXT" gets
    // the plain text, "notes.rtf" the HTML.
    const bool plain = m_plainTextOnly || QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = (plain ? plainText() : richText()).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves the old file in place and shows the warning.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowWarning(tr("%1 could not be written: %2\r\nChoose another folder or file name and save again.")
                        .arg(path, file.errorString()));
        return false;
    }
    // The title and the modified flag change only after a committed write.
    m_title = QFileInfo(path).fileName();
    setModified(false);
    return true;
}

void TFmeEditor::printDocument()
{
    DocumentPrintable printable(*m_edit->document(), m_title);
    TDMPrint().PrintControl(&printable, this);
}

void TFmeEditor::chooseFont()
{
    const QFont current = m_edit->currentFont();
    std::optional<QFont> chosen;
    // When a test hook is set, it answers instead of the dialog. nullopt from the hook, or Cancel
    // in the dialog, leaves the format alone.
    if (fontDialogHook()) {
        chosen = fontDialogHook()(current);
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, tr("Font"));
        if (ok)
            chosen = font;
    }
    if (!chosen)
        return;
    QTextCharFormat format;
    // setFont carries family, size, weight and style into the format at once.
    format.setFont(*chosen);
    mergeFormat(format);
}

bool TFmeEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only the text area's viewport is filtered; other objects go to the base class.
    if (watched != m_edit->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Drags without local files are not claimed, so the text edit's own drag and drop of text
        // still works.
        if (droppedFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Only the first file is loaded, and it is always editable; any further files are ignored.
        // Returning true keeps the text edit from inserting the file names.
        LoadFromFile(files.constFirst());
        return true;
    }
    default: return false;
    }
}

void TFmeEditor::showText(const QString& text, bool html)
{
    // Cleared first, so that no format of the old text carries over.
    m_edit->clear();
    if (html)
        m_edit->setHtml(text);
    else
        m_edit->setPlainText(text);
    m_edit->document()->setDocumentMargin(kTextMargin);
    // The caret starts at the top, so the first lines are in view.
    m_edit->moveCursor(QTextCursor::Start);
    // A load is not an edit, so the flag is cleared and the status line refreshed.
    setModified(false);
}

void TFmeEditor::setContent(const QString& text)
{
    // Qt's own guess decides here, without the leading '<' test that isHtmlDocument adds for files
    // and fields.
    showText(text, Qt::mightBeRichText(text));
}

QString TFmeEditor::richText() const
{
    // Qt's HTML export, which SaveToField stores and SaveToFile writes for any file not ending in
    // ".txt".
    return m_edit->toHtml();
}

QString TFmeEditor::plainText() const
{
    return m_edit->toPlainText();
}

bool TFmeEditor::isModified() const
{
    return m_edit->document()->isModified();
}

void TFmeEditor::setModified(bool modified)
{
    m_edit->document()->setModified(modified);
    // The status line is refreshed here directly, not only through the modificationChanged
    // handler.
    updateStatus();
}

QString TFmeEditor::statusText() const
{
    const QTextCursor cursor = m_edit->textCursor();
    // Block and position are counted from 0, shown from 1 and padded to three places. The caret at
    // the start gives "Line:   1   Col:   1".
    QString text = QString::asprintf("Line: %3d   Col: %3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    if (isModified())
        text += QStringLiteral("        Modified");
    return text;
}

bool TFmeEditor::LoadFromField(DataSet* query, const QString& fieldName)
{
    // A null or closed query, or a missing field, returns false and leaves the text as it is.
    const Field* field = query && query->isActive() ? query->findField(fieldName) : nullptr;
    if (!field)
        return false;
    QElapsedTimer timer;
    timer.start();
    // A null field shows as empty plain text.
    const QString stored = field->isNull() ? QString() : field->asString();
    showText(stored, isHtmlDocument(stored));
    logTime("LoadFromField", timer);
    return true;
}

bool TFmeEditor::SaveToField(DataSet* query, const QString& fieldName)
{
    // Unchanged text writes nothing and returns false, so an untouched description leaves the
    // record alone.
    if (!query || !query->isActive() || !isModified())
        return false;
    Field* field = query->findField(fieldName);
    if (!field)
        return false;
    QElapsedTimer timer;
    timer.start();
    // Edit state is entered only when the query is not already in it.
    if (!query->isEditing())
        query->edit();
    // Always the HTML, even in a plain-text frame.
    field->setValue(richText());
    // The flag is cleared after writing, so a second call without edits returns false.
    setModified(false);
    logTime("SaveToField", timer);
    return true;
}

void TFmeEditor::insertText(const QString& text)
{
    QString lines = text;
    // The templates use "\r\n". Each pair becomes one "\n", so every line ends in a single break.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(lines);
    // The moved cursor is put back, so the caret ends after the inserted text.
    m_edit->setTextCursor(cursor);
    m_edit->setFocus();
}

void TFmeEditor::insertTimeStamp()
{
    // The current time as DateTimeText formats it, inserted at the caret.
    insertText(DateTimeText(now()));
}

void TFmeEditor::insertDailyReport()
{
    insertText(kDailyReport);
}

void TFmeEditor::insertSolutionReport()
{
    insertText(kSolutionReport);
}

void TFmeEditor::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_edit->textCursor();
    // Without a selection, the word under the caret is formatted. On blank space the selection
    // stays empty.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // The format is also set as the caret's format, so text typed next takes it.
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void TFmeEditor::toggleBullets(bool on)
{
    QTextCursor cursor = m_edit->textCursor();
    QTextList* list = cursor.currentList();
    // Turning bullets on inside a list, or off outside one, changes nothing.
    if (on && !list) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (!on && list) {
        // The paragraph leaves the list and keeps its place.
        QTextBlockFormat block = cursor.blockFormat();
        list->remove(cursor.block());
        block.setIndent(0);
        // Object index -1 detaches the block format from the list object, and indent 0 undoes the
        // list's indent.
        block.setObjectIndex(-1);
        cursor.setBlockFormat(block);
    }
}

void TFmeEditor::followSelection()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    // The signals are blocked so that showing the caret's format does not emit toggled and merge
    // that format back into the text.
    const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_underline), b4(m_bullet), b5(m_size), b6(m_strikeOut),
        b7(m_font), b8(m_alignLeft), b9(m_center), b10(m_alignRight);
    // Weights above bold, such as Black, also show as bold.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    m_strikeOut->setChecked(format.fontStrikeOut());
    m_bullet->setChecked(m_edit->textCursor().currentList() != nullptr);
    const Qt::Alignment align = m_edit->alignment();
    m_center->setChecked(align & Qt::AlignHCenter);
    m_alignRight->setChecked(align & Qt::AlignRight);
    // Left is checked whenever neither center nor right is set, so justified text shows as left.
    m_alignLeft->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    // A point size of 0 means the format sets none, so the editor's font size stands in. 10.5 pt
    // is shown as "11" after rounding.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : m_edit->font().pointSizeF();
    m_size->setCurrentText(QString::number(qRound(points)));
    const QStringList families = format.fontFamilies().toStringList();
    // The format's first family, or else the editor's font family.
    m_font->setCurrentFont(QFont(families.isEmpty() ? m_edit->font().family() : families.first()));
}

void TFmeEditor::updateStatus()
{
    m_status->setText(statusText());
}

} // namespace velmora
