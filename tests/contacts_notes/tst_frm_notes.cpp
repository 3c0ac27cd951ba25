// The note list and the note windows: a blank new note leaves nothing
// behind, a note keeps its place and colour, an open note is only brought
// forward, the find box takes its text literally and remembers it, and the
// list's commands reach every selected note.

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "components/find_panel.h"
#include "datastore/dataset.h"
#include "foundation/comm_settings.h"
#include "foundation/date_time.h"
#include "foundation/locale_snapshot.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/contacts_notes/frm_notes.h"
#include "velmora/contacts_notes/frm_notes_entry.h"
#include "velmora/contacts_notes/note_colors.h"
#include "velmora/lists/frm_categories.h"
#include "velmora/shell/list_commands.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Inserts a note whose subject and body are both the given text, with the colour value fixed in
// the SQL and the database's user, and returns the new NoteID; the categories default to an empty
// string.
qint64 addNote(CalendarDatabase& db, const QString& body, const QString& categories = QString())
{
    return db.insert(QStringLiteral("INSERT INTO Notes (Subject, Body, Categories, Color, UserID) "
                                    "VALUES (?1, ?1, ?2, 65535, ?3)"),
                     {body, categories, db.userId()});
}

// Counts every row of Notes regardless of user, so a row left behind by a closed window is counted
// too.
int noteCount(CalendarDatabase& db)
{
    return db.value(QStringLiteral("SELECT COUNT(*) FROM Notes")).toInt();
}

// Reads the Body column of each row the list's grid model currently shows, in display order, so a
// find filter shortens the result.
QStringList shownBodies(TFrmNotes& list)
{
    QStringList bodies;
    DataSetGridModel* model = list.gridModel();
    const int body = model->columnOfField(QStringLiteral("Body"));
    for (int row = 0; row < model->rowCount(); ++row)
        bodies << model->index(row, body).data().toString();
    return bodies;
}

// Keeps only visible note windows among all top-level widgets, so hidden or closed notes are not
// counted.
QList<TFrmNotesEntry*> openNoteWindows()
{
    QList<TFrmNotesEntry*> notes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* note = qobject_cast<TFrmNotesEntry*>(window); note && note->isVisible())
            notes << note;
    return notes;
}

void closeAllNotes()
{
    for (TFrmNotesEntry* note : openNoteWindows())
        note->close();
    // Runs pending deferred deletions at once, because a test may never return to an event loop
    // before its list and database are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the note windows while the list and the database still exist: a
// window saves its note as it goes.
struct NotesClosedAtEnd {
    // Declared after the list and database in a test, so destruction in reverse order runs this
    // first, while both still exist.
    ~NotesClosedAtEnd() { closeAllNotes(); }
};

// Makes each note current in turn to learn its grid index, collecting the indexes first because
// each selectNoteId call moves the current row.
void selectRows(TFrmNotes& list, const QList<qint64>& noteIds)
{
    DataGrid* grid = list.grid();
    QModelIndexList rows;
    for (qint64 noteId : noteIds) {
        QVERIFY(list.selectNoteId(noteId));
        rows << grid->currentIndex();
    }
    // Starting from an empty selection leaves exactly the requested rows selected, all at once.
    grid->clearSelection();
    for (const QModelIndex& row : rows)
        grid->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestFrmNotes : public QObject {
    Q_OBJECT
private slots:
    void newNoteKeepsOnlyText_data();
    void newNoteKeepsOnlyText();
    void placementAndColourSurviveARestart();
    void openNoteIsOnlyBroughtForward();
    void aNoteWindowFoundByItsTextIsBroughtForward();
    void timeModifiedShowsTheWeekday_data();
    void timeModifiedShowsTheWeekday();
    void findTakesTheTextLiterallyAndRemembersIt();
    void categoriesGoToEverySelectedNote();
    void cloneCopiesTheNoteAndOpensIt();
    void statusTextCountsTheSelection();
    void deleteAsksFirst();
    void saveAsWritesPlainLinesAndAsksBeforeOverwriting();
    void threeNotesOnTheDesktop();
};

// Nothing typed and whitespace only both leave no row, while real text is trimmed at both ends but
// keeps its inner line break.
void TestFrmNotes::newNoteKeepsOnlyText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("body");
    QTest::addRow("nothing typed") << QString() << 0 << QString();
    QTest::addRow("only blanks and line breaks") << QStringLiteral("  \n\t \n") << 0 << QString();
    QTest::addRow("text, trimmed") << QStringLiteral("  Call the plumber\nabout the sink \n") << 1
                                   << QStringLiteral("Call the plumber\nabout the sink");
}

void TestFrmNotes::newNoteKeepsOnlyText()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QFETCH(QString, body);
    CalendarDatabase db;
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    // With an empty table this call opens a fresh note, and the check below shows its row is
    // already written while the window is open.
    TFrmNotesEntry* note = list.OpenNoteWindow(2);
    QVERIFY(note);
    // The note is in the table while its window is open.
    QCOMPARE(noteCount(db), 1);
    QCOMPARE(note->colorRef(), NewNoteColorRef());
    // A new note takes the new-note colour and a fixed starting rectangle.
    QCOMPARE(note->geometry(), QRect(80, 78, 237, 203));
    note->textArea()->setPlainText(typed);
    // Closing decides the row's fate: blank text removes it, any other text is saved.
    note->close();
    QCOMPARE(noteCount(db), rows);
    if (rows > 0) {
        // Body and Subject both receive the same trimmed text.
        QCOMPARE(db.value(QStringLiteral("SELECT Body FROM Notes")).toString(), body);
        QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM Notes")).toString(), body);
    }
    // The list's rows match the table after the close, so it shows no row for a discarded note.
    QCOMPARE(shownBodies(list).size(), rows);
}

void TestFrmNotes::placementAndColourSurviveARestart()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Dentist on Friday"));
    // The moved rectangle and colour differ from the new-note defaults, so reading them back later
    // proves they were stored.
    const QRect moved(300, 220, 260, 240);
    const int aqua = 16776960;
    {
        TFrmNotes list(db.dm());
        QVERIFY(list.selectNoteId(id));
        TFrmNotesEntry* note = list.OpenNoteWindow(1);
        QVERIFY(note);
        // The note is a frameless top-level window with no parent widget.
        QVERIFY(note->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!note->parentWidget());
        note->setGeometry(moved);
        note->setNoteColor(aqua);
        // Closing inside this scope saves the note while this list and the database still exist.
        closeAllNotes();
    }
    // A restart: every window and the list gone, the note opened again from
    // a fresh list.
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    TFrmNotesEntry* note = list.OpenNoteWindow(1);
    QVERIFY(note);
    QCOMPARE(note->geometry(), moved);
    QCOMPARE(note->colorRef(), aqua);
    QCOMPARE(note->textArea()->toPlainText(), QStringLiteral("Dentist on Friday"));
    QCOMPARE(note->windowTitle(), QStringLiteral("Dentist on Friday"));
    // Only the presence of status text is checked, not its wording.
    QVERIFY(!note->statusText().isEmpty());
    // The strip is a shade of the note's colour: 28 units darker while the
    // note is active, 56 while it is not.
    const QColor strip = note->dragStripColor();
    // Whether the window is active depends on the window system at that moment, so the expected
    // depth is chosen from its state when read.
    const int depth = note->isActiveWindow() ? 28 : 56;
    QCOMPARE(strip, NoteShade(note->paintColor(), depth));
}

void TestFrmNotes::openNoteIsOnlyBroughtForward()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Pick up the parcel"));
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    TFrmNotesEntry* first = list.OpenNoteWindow(1);
    QVERIFY(first);
    // Hidden, not closed: the window still exists for the list to find.
    first->hide();
    QVERIFY(list.selectNoteId(id));
    TFrmNotesEntry* again = list.OpenNoteWindow(1);
    // The second open returns the same window and makes it visible, leaving exactly one note
    // window shown.
    QCOMPARE(again, first);
    QVERIFY(first->isVisible());
    QCOMPARE(openNoteWindows().size(), 1);
    // The message, posted to the note's caption, shows a hidden note.
    first->hide();
    // The message is addressed by caption, which is the note's text, and the send must report
    // success.
    QVERIFY(SendMessageToWindow(QStringLiteral("Pick up the parcel"), WM_ShowNote, 0, 0));
    // The note acts on the message from the event loop, so events are processed before checking
    // visibility.
    QCoreApplication::processEvents();
    QVERIFY(first->isVisible());
}

// A window the list did not open (another program's) answers under the
// note's text: it is asked to come forward and no second window opens.
void TestFrmNotes::aNoteWindowFoundByItsTextIsBroughtForward()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Water the plants"));
    const qint64 other = addNote(db, QStringLiteral("Book the tickets"));
    // The listener takes the first note's text as its name before the list exists, acting as a
    // note window of another program.
    platform::WindowBusListener elsewhere;
    QVERIFY(elsewhere.listen(QStringLiteral("Water the plants")));
    QSignalSpy posted(&elsewhere, &platform::WindowBusListener::posted);
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    // The list finds that window by the note's text, posts WM_ShowNote to it and returns no window
    // of its own.
    QCOMPARE(list.OpenNoteWindow(1), nullptr);
    // The posted message reaches the listener only once events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(0).toInt(), WM_ShowNote);
    QVERIFY(openNoteWindows().isEmpty());
    // A note without such a window opens its own.
    QVERIFY(list.selectNoteId(other));
    TFrmNotesEntry* opened = list.OpenNoteWindow(1);
    QVERIFY(opened);
    QCOMPARE(opened->noteId(), other);
    // Events run again to show that opening the second note posted nothing more.
    QCoreApplication::processEvents();
    QCOMPARE(posted.size(), 1);
}

void TestFrmNotes::timeModifiedShowsTheWeekday_data()
{
    // Modification times are given as DateTime day counts, the form the TimeModified column holds.
    QTest::addColumn<double>("modified");
    QTest::addColumn<QString>("shown");
    QTest::addRow("afternoon") << DateTime::fromParts(2024, 6, 5, 14, 30).toDays()
                               << QStringLiteral("6/5/24 (Wednesday) 2:30 PM");
    QTest::addRow("a minute past midnight") << DateTime::fromParts(2024, 6, 9, 0, 1).toDays()
                                            << QStringLiteral("6/9/24 (Sunday) 12:01 AM");
    QTest::addRow("midnight leaves out the time") << DateTime::fromParts(2024, 6, 5).toDays()
                                                  << QStringLiteral("6/5/24 (Wednesday)");
}

void TestFrmNotes::timeModifiedShowsTheWeekday()
{
    QFETCH(double, modified);
    QFETCH(QString, shown);
    // The US English locale fixes month-day-year order and the AM/PM clock the expected strings
    // use.
    const LocaleSnapshot::Override american(QLocale(QLocale::English, QLocale::UnitedStates));
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Dentist"));
    // TimeModified is set after the insert because addNote does not write it.
    db.insert(QStringLiteral("UPDATE Notes SET TimeModified = ?1 WHERE NoteID = ?2"), {modified, id});
    TFrmNotes list(db.dm());
    DataSetGridModel* model = list.gridModel();
    const int column = model->columnOfField(QStringLiteral("TimeModified"));
    QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Time Modified"));
    QCOMPARE(model->index(0, column).data().toString(), shown);
}

void TestFrmNotes::findTakesTheTextLiterallyAndRemembersIt()
{
    CalendarDatabase db;
    // The bodies include an apostrophe, a percent sign and mixed-case matches, so searching for
    // them shows whether the text is matched as plain characters.
    for (const char* body : {"abc first", "Fix the xABCy bug", "Nothing here", "50% off at the baker's"})
        addNote(db, QString::fromLatin1(body));
    {
        TFrmNotes list(db.dm());
        QVERIFY(list.findPanel()->isHidden());
        // The apostrophe matches literally and finds only the note containing it.
        list.findNow(QStringLiteral("'s"));
        QCOMPARE(shownBodies(list), QStringList{"50% off at the baker's"});
        // The percent sign matches only the note that contains it, not every note as a wildcard
        // would.
        list.findNow(QStringLiteral("%"));
        QCOMPARE(shownBodies(list), QStringList{"50% off at the baker's"});
        // Matching ignores case: "abc" finds both "abc first" and "xABCy".
        list.findNow(QStringLiteral("abc"));
        QCOMPARE(shownBodies(list), (QStringList{"abc first", "Fix the xABCy bug"}));
        // The newest search stands first in the panel's history.
        QCOMPARE(list.findPanel()->items().value(0), QStringLiteral("abc"));
        // Hiding the panel shows every note again.
        QAction* find = list.action(QStringLiteral("Find"));
        // Checking then unchecking the Find action hides the panel and lifts the filter.
        find->setChecked(true);
        find->setChecked(false);
        QCOMPARE(shownBodies(list).size(), 4);
    }
    // Once the list is destroyed the history is stored under the notes form's key, latest search
    // first.
    QVERIFY(ReadFindItems(kNoteFormKey).startsWith(QStringLiteral("abc")));
    TFrmNotes reopened(db.dm());
    // A fresh list reads the stored history back into its panel.
    QCOMPARE(reopened.findPanel()->items().value(0), QStringLiteral("abc"));
}

void TestFrmNotes::categoriesGoToEverySelectedNote()
{
    CalendarDatabase db;
    const qint64 a = addNote(db, QStringLiteral("a"), QStringLiteral("Old"));
    const qint64 b = addNote(db, QStringLiteral("b"));
    const qint64 c = addNote(db, QStringLiteral("c"), QStringLiteral("Ideas"));
    const qint64 untouched = addNote(db, QStringLiteral("d"), QStringLiteral("Keep"));
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    list.resize(700, 300);
    list.show();
    // The runner replaces showing each dialog modally; only the category picker is answered, any
    // other dialog is rejected.
    list.setDialogRunner([](QDialog& dialog) {
        auto* picker = qobject_cast<TFrmCategories*>(&dialog);
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        // The answer is typed as semicolon-separated names in one order.
        picker->textBox()->setText(QStringLiteral("VIP; Business"));
        picker->okButton()->click();
        return int(QDialog::Accepted);
    });
    // Three of four notes are selected, two of them with categories already set.
    selectRows(list, {a, b, c});
    list.editCategories();
    // Each selected note gets the same value, sorted and joined by a comma and a space, replacing
    // whatever categories it had.
    for (qint64 note : {a, b, c})
        QCOMPARE(db.value(QStringLiteral("SELECT Categories FROM Notes WHERE NoteID = ?1"), {note}).toString(),
                 QStringLiteral("Business, VIP"));
    // The unselected note keeps its own categories.
    QCOMPARE(db.value(QStringLiteral("SELECT Categories FROM Notes WHERE NoteID = ?1"), {untouched}).toString(),
             QStringLiteral("Keep"));
}

void TestFrmNotes::cloneCopiesTheNoteAndOpensIt()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Renew the passport"), QStringLiteral("Personal"));
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    list.cloneCurrent();
    QCOMPARE(noteCount(db), 2);
    // The test takes the copy to be the row with the highest NoteID.
    const qint64 copy = db.value(QStringLiteral("SELECT MAX(NoteID) FROM Notes")).toLongLong();
    // The copy's subject carries a "Copy Of " prefix, while its categories are copied unchanged.
    QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM Notes WHERE NoteID = ?1"), {copy}).toString(),
             QStringLiteral("Copy Of Renew the passport"));
    QCOMPARE(db.value(QStringLiteral("SELECT Categories FROM Notes WHERE NoteID = ?1"), {copy}).toString(),
             QStringLiteral("Personal"));
    // Cloning opens a window for the copy only, not for the original.
    const QList<TFrmNotesEntry*> open = openNoteWindows();
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first()->noteId(), copy);
}

void TestFrmNotes::statusTextCountsTheSelection()
{
    CalendarDatabase db;
    const qint64 a = addNote(db, QStringLiteral("a"));
    const qint64 b = addNote(db, QStringLiteral("b"));
    const qint64 c = addNote(db, QStringLiteral("c"));
    // Times as the screenshot shows them, one at midnight.
    for (const auto& [note, modified] : {std::pair{a, DateTime::fromParts(2026, 12, 7, 9, 41)},
                                         std::pair{b, DateTime::fromParts(2026, 12, 10)},
                                         std::pair{c, DateTime::fromParts(2026, 12, 13, 18, 5)}})
        db.insert(QStringLiteral("UPDATE Notes SET TimeModified = ?1 WHERE NoteID = ?2"), {modified.toDays(), note});
    // The listener takes the name the list sends its status text to; copyData signals carry that
    // text.
    platform::WindowBusListener center;
    QVERIFY(center.listen(QStringLiteral("Velmora Center")));
    QSignalSpy told(&center, &platform::WindowBusListener::copyData);
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    list.resize(800, 300);
    list.show();
    selectRows(list, {a, c});
    // With a and c selected among three notes the list reports "2/3:3", and each status change is
    // also sent to the listener, decoded here by CopyDataText.
    QCOMPARE(list.statusText(), QStringLiteral("2/3:3"));
    QVERIFY(!told.isEmpty());
    QCOMPARE(CopyDataText(told.last().at(1).toByteArray()), QStringLiteral("2/3:3"));
    list.hide();
    // Hiding the list sends an empty status text.
    QCOMPARE(CopyDataText(told.last().at(1).toByteArray()), QString());
    SaveScreenshot(list, QStringLiteral("note_list"));
}

void TestFrmNotes::deleteAsksFirst()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Old shopping list"));
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    TFrmNotesEntry* note = list.OpenNoteWindow(1);
    // The scripted dialogs answer No to the next confirmation.
    db.dialogs().queueAnswers({platform::DialogButton::No});
    note->deleteNote();
    QCOMPARE(db.dialogs().shown().size(), 1);
    // Exactly one confirmation appears, with this text and caption and No as its default button.
    QCOMPARE(db.dialogs().shown().first().text, QStringLiteral("Do you want to delete this note entry?"));
    QCOMPARE(db.dialogs().shown().first().caption, QStringLiteral("Confirm"));
    QCOMPARE(db.dialogs().shown().first().defaultButton, platform::DialogButton::No);
    // No keeps both the row and the open window.
    QCOMPARE(noteCount(db), 1);
    QVERIFY(note->isVisible());
    db.dialogs().queueAnswers({platform::DialogButton::Yes});
    note->deleteNote();
    // Yes removes the row and closes the note's window.
    QCOMPARE(noteCount(db), 0);
    QVERIFY(openNoteWindows().isEmpty());
}

void TestFrmNotes::saveAsWritesPlainLinesAndAsksBeforeOverwriting()
{
    CalendarDatabase db;
    const qint64 id = addNote(db, QStringLiteral("Milk\nBread"), QStringLiteral("Home"));
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QVERIFY(list.selectNoteId(id));
    TFrmNotesEntry* note = list.OpenNoteWindow(1);
    // The file lies in the database's sandbox folder and is read back as UTF-8 text despite its
    // .rtf name.
    const QString path = db.sandbox().path() + QStringLiteral("/shopping.rtf");
    ScriptedFileDialogs files;
    // The scripted file dialog answers the save prompt with this path.
    files.queueAnswer(path);
    note->saveAs();
    QCOMPARE(files.asked().size(), 1);
    // The filter lists description and pattern pairs separated by bars.
    QCOMPARE(files.asked().first().filter, QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    written.close();
    // The file opens with a padded "Time Modify:" label; its value depends on the note's time, so
    // only the label is checked.
    QVERIFY2(text.startsWith(QStringLiteral("Time Modify:         ")), qPrintable(text));
    // Header lines end in CRLF, a blank line follows the time line, and the body follows the
    // Categories line with its own newline left as it was.
    QVERIFY(text.contains(QStringLiteral("\r\n\r\nCategories:          Home\r\nMilk\nBread")));

    // An existing file is replaced only after a Yes.
    for (platform::DialogButton answer : {platform::DialogButton::Cancel, platform::DialogButton::Yes}) {
        // Each round first writes "keep" into the file so an overwrite can be seen.
        QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write("keep");
        written.close();
        // Clearing the record leaves only this round's prompt in shown().
        db.dialogs().clear();
        db.dialogs().queueAnswers({answer});
        // saveTextAs returns true only after a Yes; Cancel leaves the file as it was.
        QCOMPARE(note->saveTextAs(path), answer == platform::DialogButton::Yes);
        QCOMPARE(db.dialogs().shown().size(), 1);
        QCOMPARE(db.dialogs().shown().first().text, QStringLiteral("OK to overwrite ") + path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll() == "keep", answer != platform::DialogButton::Yes);
        written.close();
    }
}

void TestFrmNotes::threeNotesOnTheDesktop()
{
    CalendarDatabase db;
    // Each tuple gives a note's text, its colour value and its screen rectangle.
    const QList<std::tuple<QString, int, QRect>> notes{
        {QStringLiteral("Call Anna back about the Friday dinner"), 65535, QRect(40, 40, 240, 200)},
        {QStringLiteral("Ideas for the garden:\n- raised beds\n- a bench under the apple tree\n"
                        "- see www.example.org/gardens"),
         32768, QRect(310, 70, 260, 230)},
        {QStringLiteral("Renew the car insurance before the 15th"), 16711935, QRect(150, 300, 250, 180)},
    };
    TFrmNotes list(db.dm());
    const NotesClosedAtEnd closeNotes;
    QList<TFrmNotesEntry*> windows;
    for (const auto& [body, color, place] : notes) {
        const qint64 id = addNote(db, body);
        // Colour and placement go straight into the table, as if saved earlier.
        db.insert(QStringLiteral("UPDATE Notes SET Color = ?1, Left = ?2, Top = ?3, Width = ?4, Height = ?5 "
                                 "WHERE NoteID = ?6"),
                  {color, place.x(), place.y(), place.width(), place.height(), id});
        // The rows were added after the list was built, so Refresh reloads it to see the new note
        // and its placement before selecting it.
        list.runCommand(ListCommand::Refresh);
        QVERIFY(list.selectNoteId(id));
        TFrmNotesEntry* note = list.OpenNoteWindow(1);
        QVERIFY(note);
        // The window opens at the stored rectangle.
        QCOMPARE(note->geometry(), place);
        windows << note;
    }
    QCOMPARE(openNoteWindows().size(), 3);
    // The desktop as the user sees it: each note where it stands.
    QPixmap desktop(620, 520);
    desktop.fill(QColor(0x3b, 0x4a, 0x5c));
    QPainter painter(&desktop);
    for (TFrmNotesEntry* note : windows)
        painter.drawPixmap(note->pos(), note->grab());
    painter.end();
    // The image is written only when VELMORA_SCREENSHOT_DIR is set, creating the folder if needed.
    if (const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        desktop.save(QDir(folder).filePath(QStringLiteral("note_windows.png")));
    }
}

QTEST_MAIN(TestFrmNotes)
#include "tst_frm_notes.moc"
