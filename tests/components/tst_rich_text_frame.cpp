// The formatted-text frame: what a stored description turns into (HTML
// formatted, anything else as plain words), writing back only a changed
// text, the tool bar following the selection and the focus, the document
// commands and dropped files, the inserted reports, and a click on a web
// address reaching the desktop's open.

#include "components/rich_text_frame.h"
#include "datastore/dataset.h"
#include "datastore/field.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_file_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// One appointment's row with its description, as the editors read it.
struct DescriptionRow {
    // Qt Test cases that drive a TFmeEditor frame from outside and check its visible result: the
    // shown text and its character formats, the modified flag, the tool bar actions, the document
    // title, the status line and the files written. DescriptionRow prepares one appointment row in
    // a CalendarDatabase and opens a DataSet on it, so that LoadFromField and SaveToField work
    // against a real query. FileFolder gives each case its own temporary folder for Open, Save As,
    // drops and printing. The scripted picker, message box, font-dialog hook and PDF printer stand
    // in for the desktop, so every case runs without a person answering anything.
    explicit DescriptionRow(CalendarDatabase& db, const QVariant& stored)
    {
        const qint64 id = db.addAppointment(QStringLiteral("Dentist"), DateTime::fromParts(2027, 1, 7, 9, 0),
                                            DateTime::fromParts(2027, 1, 7, 10, 0));
        // The description is written after the appointment is added, so the DataSet opened below
        // already sees the stored value exactly as given, a null QVariant included.
        db.insert(QStringLiteral("UPDATE ITask SET DescriptionRich = ?1 WHERE ITaskID = ?2"), {stored, id});
        // The row is selected by the new appointment's id, and the query is opened here so that
        // LoadFromField receives an open query unless a case closes it itself.
        rows = std::make_unique<DataSet>(db.dm().ADOConnectionVelmora());
        rows->setSql(QStringLiteral("SELECT * FROM ITask WHERE ITaskID = %1").arg(id));
        rows->open();
    }
    // Held in a unique_ptr so that cases can pass the raw pointer through get() and can close the
    // query while the row object lives on.
    std::unique_ptr<DataSet> rows;
};

// A folder of files for the frame to open, drop and write.
struct FileFolder {
    // Returns the full path of the written file, which cases pass straight to LoadFromFile or to
    // the picker.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        // A short or failed write stops the whole run, because every later step in a case depends
        // on that file's contents.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }
    // Gives an empty array when the file cannot be opened, so a compare against expected bytes
    // fails instead of crashing.
    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // Removed along with its contents when the FileFolder goes out of scope at the end of each
    // case.
    QTemporaryDir folder;
};

} // namespace

// Each slot builds its own frame and, where it needs one, its own database or folder, so no state
// passes from one case to the next.
class TestRichTextFrame : public QObject {
    Q_OBJECT
private slots:
    void loadFromFieldShowsHtmlFormattedAndTheRestPlain_data();
    void loadFromFieldShowsHtmlFormattedAndTheRestPlain();
    void loadFromFieldNeedsAnOpenQueryWithTheField();
    void saveToFieldWritesOnlyAChangedText();
    void toolBarFollowsTheSelection();
    void insertedReportsAndStatusLine();
    void clickOnAWebAddressOpensIt();
    void toolBarShowsWhileTheFrameHasTheFocus();
    void newEmptiesTheTextAsUntitled();
    void openLoadsTheChosenFile_data();
    void openLoadsTheChosenFile();
    void saveAsAsksBeforeReplacingAFile_data();
    void saveAsAsksBeforeReplacingAFile();
    void droppedFilesLoadTheFirst();
    void fontDialogFormatsTheSelection();
    void printCarriesTheDocumentTitle();
};

void TestRichTextFrame::loadFromFieldShowsHtmlFormattedAndTheRestPlain_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("boldFirstWord");
    // A tag inside ordinary words is expected to stay as literal characters, and only the row
    // wrapped in a doctype and an html element is expected to come out formatted.
    QTest::addRow("plain text with a tag in it") << QVariant(QStringLiteral("x < y & <b>not bold</b>"))
                                                 << QStringLiteral("x < y & <b>not bold</b>") << false;
    QTest::addRow("plain lines") << QVariant(QStringLiteral("first\nsecond")) << QStringLiteral("first\nsecond")
                                 << false;
    QTest::addRow("an HTML document")
        << QVariant(QStringLiteral("<!DOCTYPE HTML><html><body><p><b>Bring</b> the x-rays</p></body></html>"))
        << QStringLiteral("Bring the x-rays") << true;
    // A NULL field is expected to empty the frame, not to keep the text that was set before the
    // load.
    QTest::addRow("NULL") << QVariant() << QString() << false;
}

void TestRichTextFrame::loadFromFieldShowsHtmlFormattedAndTheRestPlain()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(bool, boldFirstWord);
    CalendarDatabase db;
    DescriptionRow row(db, stored);
    TFmeEditor frame;
    // The frame is filled first, so a load that left the old text in place would fail the compare,
    // most visibly for the NULL row.
    frame.setContent(QStringLiteral("left over from before"));
    QVERIFY(frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(frame.GetPlainText(), shown);
    // Loading counts as the frame's starting state, so it must not leave the frame marked as
    // modified.
    QVERIFY(!frame.isModified());
    // QTextCursor::charFormat reports the format of the character before the cursor, so one step
    // from the start reads the first character's format.
    QTextCursor first(frame.editor()->document());
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontWeight() >= QFont::Bold, boldFirstWord);
}

void TestRichTextFrame::loadFromFieldNeedsAnOpenQueryWithTheField()
{
    CalendarDatabase db;
    DescriptionRow row(db, QStringLiteral("kept"));
    TFmeEditor frame;
    frame.setContent(QStringLiteral("kept"));
    // Three ways to fail are tried in turn: a field the query lacks, a closed query and a null
    // pointer. Each one must return false.
    QVERIFY(!frame.LoadFromField(row.rows.get(), QStringLiteral("NoSuchField")));
    // The query is closed only after the missing-field attempt, so that first failure comes from
    // the field name alone.
    row.rows->close();
    QVERIFY(!frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QVERIFY(!frame.LoadFromField(nullptr, QStringLiteral("DescriptionRich")));
    QCOMPARE(frame.plainText(), QStringLiteral("kept"));
}

void TestRichTextFrame::saveToFieldWritesOnlyAChangedText()
{
    CalendarDatabase db;
    DescriptionRow row(db, QStringLiteral("as it was"));
    TFmeEditor frame;
    QVERIFY(frame.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    // Nothing was typed, so the save is expected to return false and leave the query in Browse
    // instead of starting an edit.
    QVERIFY(!frame.SaveToField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(row.rows->state(), DataSetState::Browse);

    // The cursor goes to the end first, so the insertion appends and the saved text becomes "as it
    // was, and more".
    frame.editor()->moveCursor(QTextCursor::End);
    frame.editor()->insertPlainText(QStringLiteral(", and more"));
    QVERIFY(frame.isModified());
    QVERIFY(frame.SaveToField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QVERIFY(!frame.isModified());
    // The save leaves the row in Edit without posting it, which is why the case posts it itself
    // before reading it back.
    QCOMPARE(row.rows->state(), DataSetState::Edit);
    row.rows->post();
    // A second frame reads the posted row, so the compare checks what reached the query and not
    // what the first frame still shows.
    TFmeEditor again;
    QVERIFY(again.LoadFromField(row.rows.get(), QStringLiteral("DescriptionRich")));
    QCOMPARE(again.plainText(), QStringLiteral("as it was, and more"));
}

// Moves the cursor through differently formatted runs and expects each tool bar action and the
// size box to mirror the format at that spot.
void TestRichTextFrame::toolBarFollowsTheSelection()
{
    TFmeEditor frame;
    frame.setContent(QStringLiteral("<p>plain <b><i>strong</i></b> <s>gone</s></p>"
                                    "<p align=\"center\"><span style=\"font-size:18pt\">Title</span></p>"
                                    "<ul><li>item</li></ul>"));
    struct Place {
        int block;
        int column;
        bool bold, italic, strike, centered, bullet;
        int points;
    };
    QTextEdit* text = frame.editor();
    // Columns count characters from the start of a block and sit inside a run, away from its
    // edges. In "plain strong gone", column 9 lies between the second and third letters of "st-r"
    // inside "strong", and column 15 lies inside "gone", so the characters on both sides share one
    // format.
    const QList<Place> places{
        {0, 2, false, false, false, false, false, 0},  {0, 9, true, true, false, false, false, 0},
        {0, 15, false, false, true, false, false, 0},  {1, 2, false, false, false, true, false, 18},
        {2, 2, false, false, false, false, true, 0},
    };
    for (const Place& place : places) {
        QTextCursor cursor(text->document()->findBlockByNumber(place.block));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, place.column);
        text->setTextCursor(cursor);
        const QString where = QStringLiteral("block %1 column %2").arg(place.block).arg(place.column);
        QVERIFY2(frame.boldAction()->isChecked() == place.bold, qPrintable(where));
        QVERIFY2(frame.italicAction()->isChecked() == place.italic, qPrintable(where));
        QVERIFY2(frame.strikeOutAction()->isChecked() == place.strike, qPrintable(where));
        QVERIFY2(frame.centerAction()->isChecked() == place.centered, qPrintable(where));
        // Left alignment and centring are checked as opposites: exactly one of the two actions
        // must be checked at every place.
        QVERIFY2(frame.alignLeftAction()->isChecked() == !place.centered, qPrintable(where));
        QVERIFY2(frame.bulletAction()->isChecked() == place.bullet, qPrintable(where));
        // A size of 0 in the table means the size box is not checked at that place.
        if (place.points > 0)
            QCOMPARE(frame.sizeBox()->currentText(), QString::number(place.points));
    }
    // A style chosen on the bar goes to the selection.
    QTextCursor word(text->document()->findBlockByNumber(0));
    // The cursor starts at the beginning of block 0 and selects to the end of "plain", so the
    // underline must land on that word's characters.
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    text->setTextCursor(word);
    frame.underlineAction()->trigger();
    QTextCursor inside(text->document()->findBlockByNumber(0));
    inside.movePosition(QTextCursor::NextCharacter);
    QVERIFY(inside.charFormat().fontUnderline());
    // A fixed size keeps the saved screenshot the same from one run to the next.
    frame.resize(560, 260);
    SaveScreenshot(frame, QStringLiteral("rich_text_frame"));
}

// Checks the status line text and the report templates the frame inserts.
void TestRichTextFrame::insertedReportsAndStatusLine()
{
    TFmeEditor frame; // a fresh frame is not "Modified"
    QCOMPARE(frame.statusText(), QStringLiteral("Line:   1   Col:   1"));
    frame.insertDailyReport();
    QCOMPARE(frame.plainText(), QStringLiteral("[Highlights]\n\n[Lowlights]\n\n[To Do Next]\n"));
    // The status line gains "Modified" only after an edit, as the fresh frame above shows without
    // it.
    QCOMPARE(frame.statusText(), QStringLiteral("Line:   6   Col:   1        Modified"));
    // The frame is emptied before each insertion so that each compare sees a single template.
    frame.setContent(QString());
    frame.insertSolutionReport();
    QCOMPARE(frame.plainText(), QStringLiteral("[Reason]\n\n[Result]\n\n[Process Ways]\n\n[Prevent Measurements]\n"));
    frame.setContent(QString());
    // The stamp depends on the clock, so only its presence and the modified flag are checked.
    frame.insertTimeStamp();
    QVERIFY(!frame.plainText().isEmpty());
    QVERIFY(frame.isModified());
}

// Expects hovering over a bare web address to show a pointing hand, and a click on it to select
// the address and pass it to the desktop's open with a scheme added.
void TestRichTextFrame::clickOnAWebAddressOpensIt()
{
    CalendarDatabase db; // its sandbox records what is handed to the desktop
    TFmeEditor frame;
    frame.resize(500, 200);
    frame.setContent(QStringLiteral("Tickets: www.example.org/tickets?id=7. Ask first."));
    frame.show();
    QTextEdit* text = frame.editor();
    QTextCursor onLink(text->document());
    // "Tickets: " takes nine characters, so position 15 falls inside the address.
    onLink.setPosition(15);
    const QPoint at = text->cursorRect(onLink).center();
    QTest::mouseMove(text->viewport(), at);
    // The hover is checked before the click, because the click alone would not show whether the
    // frame treats the spot as a link.
    QCOMPARE(text->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The selection stops before the full stop that follows the address, so punctuation after an
    // address is not part of the link.
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("www.example.org/tickets?id=7"));
    QCOMPARE(db.sandbox().recordedShellOpens(), QStringList{"open\thttp://www.example.org/tickets?id=7"});

    // Plain words beside it are text as ever.
    QTextCursor onWord(text->document());
    // Position 3 is inside "Tickets", ordinary text before the address.
    onWord.setPosition(3);
    const QPoint word = text->cursorRect(onWord).center();
    QTest::mouseMove(text->viewport(), word);
    QCOMPARE(text->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, word);
    // The count stays at one, so clicking a plain word hands nothing to the desktop.
    QCOMPARE(db.sandbox().recordedShellOpens().size(), 1);
}

// Places the frame under a line edit and moves the focus between them, expecting the tool bar to
// show only while the frame or one of its own controls has the focus.
void TestRichTextFrame::toolBarShowsWhileTheFrameHasTheFocus()
{
    QWidget window;
    auto* subject = new QLineEdit(&window);
    auto* frame = new TFmeEditor(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(subject);
    layout->addWidget(frame, 1);
    window.resize(560, 320);
    window.show();
    window.activateWindow();
    // The window must be active before setFocus calls can produce the focus changes that the frame
    // reacts to.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    subject->setFocus();
    QVERIFY(!frame->toolBar()->isVisible());
    // The text area's place is recorded while the bar is hidden, for the compare after the bar
    // shows.
    const QRect textPlace = frame->editor()->geometry();
    SaveScreenshot(window, QStringLiteral("rich_text_frame_unfocused"));

    frame->editor()->setFocus();
    QVERIFY(frame->toolBar()->isVisible());
    // Runs any pending layout now, so a shift of the text area caused by the bar would appear in
    // the compare that follows.
    layout->activate();
    // The bar's room was kept: the text stays where it was.
    QCOMPARE(frame->editor()->geometry(), textPlace);
    SaveScreenshot(window, QStringLiteral("rich_text_frame_focused"));

    // The bar's own boxes are the frame's too.
    frame->fontBox()->setFocus();
    QVERIFY(frame->toolBar()->isVisible());

    subject->setFocus();
    QVERIFY(!frame->toolBar()->isVisible());

    // A plain-text frame never shows it.
    frame->InitEditor(true, true);
    frame->editor()->setFocus();
    QVERIFY(!frame->toolBar()->isVisible());
}

// A frame loaded from a file and then typed in is expected to come back empty, untitled,
// unmodified and writable after the New command.
void TestRichTextFrame::newEmptiesTheTextAsUntitled()
{
    FileFolder files;
    TFmeEditor frame;
    QCOMPARE(frame.documentTitle(), QStringLiteral("Untitled"));
    // After a load, the title is the file's name without its folder.
    QVERIFY(frame.LoadFromFile(files.write(QStringLiteral("minutes.txt"), "kept apart"), true));
    QCOMPARE(frame.documentTitle(), QStringLiteral("minutes.txt"));
    frame.editor()->insertPlainText(QStringLiteral("typed"));

    // Commands are looked up by name and triggered like menu actions.
    frame.command(QStringLiteral("New"))->trigger();
    QCOMPARE(frame.plainText(), QString());
    QCOMPARE(frame.documentTitle(), QStringLiteral("Untitled"));
    QVERIFY(!frame.isModified());
    QVERIFY(!frame.editor()->isReadOnly());
}

// Each row gives a file name, its bytes, the read-only answer, the expected words and whether the
// first character is bold.
void TestRichTextFrame::openLoadsTheChosenFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("boldFirstWord");
    QTest::addRow("text file with a tag in it") << QStringLiteral("plan.txt") << QByteArray("Buy <b>milk</b>\nand bread")
                                                << false << QStringLiteral("Buy <b>milk</b>\nand bread") << false;
    QTest::addRow("rich text saved before") << QStringLiteral("plan.rtf")
                                            << QByteArray("<html><body><p><b>Bring</b> the keys</p></body></html>")
                                            << false << QStringLiteral("Bring the keys") << true;
    // This row also uses an upper-case extension, and its bytes must be read as UTF-8 to give the
    // expected words.
    QTest::addRow("UTF-8, read-only ticked") << QStringLiteral("notes.TXT") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e") << true
                                              << QStringLiteral("Gr\u00fc\u00dfe") << false;
}

// Opens a file through the picker, expecting its words, its name as title and the read-only
// choice, then a second Open that gets no file.
void TestRichTextFrame::openLoadsTheChosenFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readOnly);
    QFETCH(QString, shown);
    QFETCH(bool, boldFirstWord);
    FileFolder files;
    ScriptedFileDialogs pickers;
    // Only one answer is queued, so the second Open below finds none and behaves as a cancel.
    pickers.queueAnswer(files.write(name, bytes));
    pickers.answerReadOnly(readOnly);
    TFmeEditor frame;
    frame.setContent(QStringLiteral("before"));
    // The frame is modified before the Open, so the unmodified check afterwards shows that loading
    // resets the flag.
    frame.editor()->insertPlainText(QStringLiteral(" typed"));

    frame.command(QStringLiteral("Open"))->trigger();
    QCOMPARE(pickers.asked().size(), 1);
    // The picker receives its filter in the pipe-separated form, with description and pattern
    // alternating.
    QCOMPARE(pickers.asked().first().filter, QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
    QCOMPARE(frame.plainText(), shown);
    QCOMPARE(frame.documentTitle(), name);
    QCOMPARE(frame.editor()->isReadOnly(), readOnly);
    QVERIFY(!frame.isModified());
    QTextCursor first(frame.editor()->document());
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().fontWeight() >= QFont::Bold, boldFirstWord);

    // Cancelling the picker leaves the text.
    frame.command(QStringLiteral("Open"))->trigger();
    QCOMPARE(frame.plainText(), shown);
}

// The replace box may only appear when the file already exists. Only Yes writes. No and Cancel
// both leave the old bytes, the title and the modified flag unchanged.
void TestRichTextFrame::saveAsAsksBeforeReplacingAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<platform::DialogButton>("answer");
    QTest::addColumn<bool>("written");
    // With no file in place the answer is never used, since the box is not expected to appear.
    QTest::addRow("new file, not asked") << QStringLiteral("agenda.txt") << false << platform::DialogButton::No << true;
    QTest::addRow("existing, Yes") << QStringLiteral("agenda.txt") << true << platform::DialogButton::Yes << true;
    QTest::addRow("existing, No") << QStringLiteral("agenda.txt") << true << platform::DialogButton::No << false;
    QTest::addRow("existing, Cancel") << QStringLiteral("agenda.txt") << true << platform::DialogButton::Cancel << false;
    QTest::addRow("rich text file, Yes") << QStringLiteral("agenda.rtf") << true << platform::DialogButton::Yes << true;
}

void TestRichTextFrame::saveAsAsksBeforeReplacingAFile()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(platform::DialogButton, answer);
    QFETCH(bool, written);
    FileFolder files;
    // These bytes are compared afterwards to show that a refused save left the file untouched.
    const QByteArray before("the old agenda");
    if (exists)
        files.write(name, before);
    ScriptedFileDialogs pickers;
    pickers.queueAnswer(files.path(name));
    ScriptedDialogs boxes;
    boxes.queueAnswers({answer});
    TFmeEditor frame;
    // Formatted content with a bold first word, and appended words at the end, so the text to save
    // is modified and reads "Monday review, Tuesday".
    frame.setContent(QStringLiteral("<html><body><p><b>Monday</b> review</p></body></html>"));
    frame.editor()->moveCursor(QTextCursor::End);
    frame.editor()->insertPlainText(QStringLiteral(", Tuesday"));

    frame.command(QStringLiteral("SaveAs"))->trigger();
    // The replace box appears only for a file that exists.
    QCOMPARE(boxes.shown().size(), exists ? 1 : 0);
    if (exists) {
        // The question is "OK to overwrite " followed by the full path, with Yes, No and Cancel
        // buttons.
        QCOMPARE(boxes.shown().first().text, QStringLiteral("OK to overwrite ") + files.path(name));
        QCOMPARE(boxes.shown().first().buttons, platform::DialogButtons::YesNoCancel);
    }
    // A completed save clears the modified flag and makes the file name the title. A refused one
    // keeps both as they were.
    QCOMPARE(frame.isModified(), !written);
    QCOMPARE(frame.documentTitle(), written ? name : QStringLiteral("Untitled"));
    if (!written) {
        QCOMPARE(files.read(name), before);
        return;
    }
    // A text file takes the words; any other the formatted text, which opens formatted again.
    if (name.endsWith(QLatin1String(".txt"))) {
        QCOMPARE(files.read(name), QByteArray("Monday review, Tuesday"));
        return;
    }
    // A fresh frame loads the saved file, so the bold check covers the round trip from saving to
    // loading.
    TFmeEditor again;
    QVERIFY(again.LoadFromFile(files.path(name)));
    QCOMPARE(again.plainText(), QStringLiteral("Monday review, Tuesday"));
    QTextCursor first(again.editor()->document());
    first.movePosition(QTextCursor::NextCharacter);
    QVERIFY(first.charFormat().fontWeight() >= QFont::Bold);
}

// Sends a drag enter and a drop carrying two file addresses straight to the viewport, expecting
// only the first file to be loaded and to give its name as title.
void TestRichTextFrame::droppedFilesLoadTheFirst()
{
    FileFolder files;
    const QString first = files.write(QStringLiteral("first.txt"), "from the first file");
    const QString second = files.write(QStringLiteral("second.txt"), "from the second file");
    TFmeEditor frame;
    frame.resize(400, 200);
    frame.show();
    frame.setContent(QStringLiteral("before the drop"));
    QWidget* target = frame.editor()->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    const QPoint at = target->rect().center();

    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(frame.plainText(), QStringLiteral("from the first file"));
    QCOMPARE(frame.documentTitle(), QStringLiteral("first.txt"));

    // Dragged text is no file: the text area takes it as ever.
    QMimeData words;
    // Text that is not a file address goes through the text area's ordinary drop. Only containment
    // is checked, because where the words land depends on the drop point.
    words.setText(QStringLiteral(" and words"));
    QDragEnterEvent wordsEnter(at, Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &wordsEnter);
    QDropEvent wordsDrop(QPointF(at), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &wordsDrop);
    QVERIFY(frame.plainText().contains(QStringLiteral("and words")));
}

// Replaces the font dialog with a hook that records the font offered and returns a chosen one. The
// hook is static, so it is reset after use to keep it from reaching other cases.
void TestRichTextFrame::fontDialogFormatsTheSelection()
{
    QFont offered;
    // The lambda captures offered by reference, which is why the hook is cleared before this
    // function returns.
    TFmeEditor::setFontDialogHook([&offered](const QFont& current) -> std::optional<QFont> {
        offered = current;
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(20);
        chosen.setItalic(true);
        return chosen;
    });
    TFmeEditor frame;
    // In "plain large", NextWord moves to position 6 and EndOfWord selects "large" up to position
    // 11, so the 14-point run alone is selected.
    frame.setContent(QStringLiteral("<html><body><p>plain <span style=\"font-size:14pt\">large</span></p></body></html>"));
    QTextCursor word(frame.editor()->document());
    word.movePosition(QTextCursor::NextWord);
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    frame.editor()->setTextCursor(word);
    frame.command(QStringLiteral("Font"))->trigger();
    // Cleared right after the trigger, before any check can fail and return early.
    TFmeEditor::setFontDialogHook({});

    // The dialog is expected to open on the selection's font, the 14-point size and not the
    // default.
    QCOMPARE(offered.pointSize(), 14);
    QTextCursor inside(frame.editor()->document());
    // Position 8 lies inside "large" and position 2 inside "plain", one on each side of the
    // changed range.
    inside.setPosition(8);
    QCOMPARE(inside.charFormat().font().pointSize(), 20);
    QVERIFY(inside.charFormat().fontItalic());
    QCOMPARE(inside.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    QTextCursor before(frame.editor()->document());
    before.setPosition(2);
    QVERIFY(!before.charFormat().fontItalic());
}

// Prints a loaded file to a PDF and uses the external pdftotext and pdfinfo tools to check its
// words and its document title, skipping what cannot run when a tool is missing.
void TestRichTextFrame::printCarriesTheDocumentTitle()
{
    FileFolder files;
    PdfPrinting printing(files.path(QStringLiteral("printed.pdf")));
    TFmeEditor frame;
    QVERIFY(frame.LoadFromFile(files.write(QStringLiteral("packing list.txt"), "passport\ntickets")));
    frame.command(QStringLiteral("Print"))->trigger();
    // The print dialog is shown exactly once before the document reaches the printer.
    QCOMPARE(printing.dialogs().asked, 1);
    const QString text = printing.text();
    // A null text means the extraction tool could not run, which skips the case instead of failing
    // it.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QVERIFY2(text.contains(QStringLiteral("passport")) && text.contains(QStringLiteral("tickets")), qPrintable(text));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {printing.dialogs().path()});
    // If pdfinfo cannot start or exceed 30 seconds, the process is killed and waited for so that
    // it does not outlive the case, and the case is skipped.
    if (!info.waitForFinished(30000)) {
        info.kill();
        info.waitForFinished();
        QSKIP("pdfinfo is not installed");
    }
    QVERIFY2(info.readAllStandardOutput().contains("packing list.txt"), "the title is not the document's");
}

QTEST_MAIN(TestRichTextFrame)
#include "tst_rich_text_frame.moc"
