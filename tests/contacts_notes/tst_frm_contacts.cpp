// The contact list: cards in FileAs order with their rows, clone, the
// editor opened from the list (a new contact left with Esc, closed with the
// save question), the selected cards as text and saved as vCard, delete
// with its question, the main window's commands and the control styles.

#include "components/card_view.h"
#include "datastore/dataset.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/shell/display_look.h"
#include "velmora/contacts_notes/frm_contact_entry.h"
#include "velmora/contacts_notes/frm_contacts.h"

#include <QFile>
#include <QLineEdit>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Inserts a contact whose FileAs and FullName both equal fileAs, followed by the extra columns in
// key order. The return value is the id that the tests use as ContactID.
qint64 addContact(CalendarDatabase& db, const QString& fileAs, const QVariantMap& more = {})
{
    QStringList columns{QStringLiteral("FileAs"), QStringLiteral("FullName")};
    QVariantList values{fileAs, fileAs};
    for (auto it = more.begin(); it != more.end(); ++it) {
        columns << it.key();
        values << it.value();
    }
    QStringList places;
    // Placeholders run from ?1 to ?n to match the values; two fixed columns plus one extra give
    // ?1,?2,?3.
    for (int i = 1; i <= values.size(); ++i)
        places << QStringLiteral("?%1").arg(i);
    return db.insert(QStringLiteral("INSERT INTO Contacts (%1) VALUES (%2)")
                         .arg(columns.join(QLatin1Char(',')), places.join(QLatin1Char(','))),
                     values);
}

qint64 contactCount(CalendarDatabase& db)
{
    return db.value(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toLongLong();
}

QStringList cardCaptions(TFrmContacts& list)
{
    QStringList captions;
    // Captions are collected in display order, which is what the ordering tests compare.
    for (int card = 0; card < list.cards()->cardCount(); ++card)
        captions << list.cards()->cardContent(card).caption;
    return captions;
}

// What the editor was opened on, and how it was left.
struct EditorVisit {
    QString caption;
    qint64 contactId = 0;
};

// Scoped show hook: while it is alive, every contact editor that is shown is recorded and then
// handed to act. The destructor removes the hook so that no later editor reaches a destroyed
// object.
class EditorHook {
public:
    explicit EditorHook(std::function<void(TFrmContactEntry&)> act = {})
    {
        // The lambda captures this, so the object must stay in place and outlive every editor
        // shown while it exists.
        TFrmContactEntry::setShowHook([this, act](TFrmContactEntry& editor) {
            visits << EditorVisit{editor.windowTitle(), editor.state().contactId()};
            if (act)
                act(editor);
        });
    }
    ~EditorHook() { TFrmContactEntry::setShowHook({}); }
    QList<EditorVisit> visits;
};

QStringList storedFileAs(CalendarDatabase& db)
{
    // All stored FileAs values in sorted order, joined and split again. On an empty table
    // group_concat gives NULL, which SkipEmptyParts turns into an empty list.
    return db.value(QStringLiteral("SELECT group_concat(FileAs, '|') FROM (SELECT FileAs FROM Contacts ORDER BY FileAs)"))
        .toString()
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void clickCard(TFrmContacts& list, int card, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Clicks the centre of the card on the viewport, where the card view takes its mouse input;
    // with Ctrl the card is added to the selection.
    QTest::mouseClick(list.cards()->viewport(), Qt::LeftButton, modifiers, list.cards()->cardRect(card).center());
}

} // namespace

class TestFrmContacts : public QObject {
    Q_OBJECT
private slots:
    void cardsAreSortedByFileAs();
    void cloneIsACopyOfAndOpensTheEditor();
    void newContactLeftWithEscLeavesNoRow();
    void closingANewContactAsksToSave_data();
    void closingANewContactAsksToSave();
    void saveAsVCardWritesTheSelectedContacts();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void commandMessages_data();
    void commandMessages();
    void styleChangesTheToolBarAndTheCards_data();
    void styleChangesTheToolBarAndTheCards();
};

void TestFrmContacts::cardsAreSortedByFileAs()
{
    CalendarDatabase db;
    addContact(db, QStringLiteral("Zimmer, Anna"), {{"BusinessTelephoneNumber", "+49 30 1234"}});
    // The lower-case "adams" still sorts first, so the card order ignores case. A byte-wise sort
    // would put "Meyer" and "Zimmer" before it.
    addContact(db, QStringLiteral("adams, Ben"),
               {{"MobileTelephoneNumber", "555 0101"},
                {"Email1Address", "ben@example.org"},
                {"BusinessAddress", "1 Main St\r\nSpringfield IL 62701"},
                {"HomeFaxNumber", "555 0102"}});
    // JobTitle is stored but has no card row, so it must not show up below.
    addContact(db, QStringLiteral("Meyer, Carla"),
               {{"HomeTelephoneNumber", "555 0200"}, {"Email2Address", "carla@example.com"},
                {"JobTitle", "Not on the card"}});
    TFrmContacts list(db.dm());
    list.resize(1000, 460);
    list.show();
    QCOMPARE(cardCaptions(list), (QStringList{"adams, Ben", "Meyer, Carla", "Zimmer, Anna"}));
    // Empty rows are left out; the rows keep the card's order.
    const CardContent ben = list.cards()->cardContent(0);
    // The rows follow the card's own fixed order, not the order of the columns, and the line
    // breaks in BusinessAddress become ", ".
    QCOMPARE(ben.rows, (QList<std::pair<QString, QString>>{{"Mobile Phone", "555 0101"},
                                                           {"Home Fax", "555 0102"},
                                                           {"E-mail", "ben@example.org"},
                                                           {"Business", "1 Main St, Springfield IL 62701"}}));
    SaveScreenshot(list, QStringLiteral("contact_cards"));

    list.cards()->setCurrentCard(1);
    // The text gives the caption first, then one "Label: value" line for each filled row.
    QCOMPARE(list.selectedCardsText(), QStringLiteral("Meyer, Carla\nHome Phone: 555 0200\nE-mail 2: carla@example.com"));
    // A new contact takes its place in the order.
    addContact(db, QStringLiteral("Baker, Dan"));
    // After Refresh the current card is still Meyer, even though its index moves from 1 to 2.
    list.runCommand(ListCommand::Refresh);
    QCOMPARE(cardCaptions(list), (QStringList{"adams, Ben", "Baker, Dan", "Meyer, Carla", "Zimmer, Anna"}));
    QCOMPARE(list.cards()->cardContent(list.cards()->currentCard()).caption, QStringLiteral("Meyer, Carla"));
}

void TestFrmContacts::cloneIsACopyOfAndOpensTheEditor()
{
    CalendarDatabase db;
    const qint64 smith = addContact(db, QStringLiteral("Smith"), {{"CompanyName", "Acme"}, {"LastName", "Smith"}});
    addContact(db, QStringLiteral("Adams"));
    TFrmContacts list(db.dm());
    QVERIFY(list.selectContactId(smith));
    EditorHook hook([](TFrmContactEntry& editor) { editor.action(QStringLiteral("ActionSaveClose"))->trigger(); });
    // The clone is inserted first and then opened in the editor as an existing contact, so a
    // save-and-close keeps it.
    list.cloneCurrent();
    QCOMPARE(contactCount(db), 3);
    // The newest id is taken as the copy, which relies on ids that grow with each insert.
    const qint64 copy = db.value(QStringLiteral("SELECT MAX(ContactID) FROM Contacts")).toLongLong();
    // "Copy Of " is prefixed to both FullName and FileAs, while the other columns such as
    // CompanyName are copied unchanged.
    QCOMPARE(db.value(QStringLiteral("SELECT FullName || '|' || FileAs || '|' || CompanyName FROM Contacts "
                                     "WHERE ContactID = ?1"),
                      {copy})
                 .toString(),
             QStringLiteral("Copy Of Smith|Copy Of Smith|Acme"));
    QCOMPARE(db.value(QStringLiteral("SELECT FileAs FROM Contacts WHERE ContactID = ?1"), {smith}).toString(),
             QStringLiteral("Smith"));
    QCOMPARE(hook.visits.size(), 1);
    QCOMPARE(hook.visits[0].caption, QStringLiteral("Edit Contact Entry"));
    QCOMPARE(hook.visits[0].contactId, copy);
    // The list is re-read after the editor closes, and the copy sorts between the two originals.
    QCOMPARE(cardCaptions(list), (QStringList{"Adams", "Copy Of Smith", "Smith"}));
}

void TestFrmContacts::newContactLeftWithEscLeavesNoRow()
{
    CalendarDatabase db;
    addContact(db, QStringLiteral("Adams"));
    TFrmContacts list(db.dm());
    int rowsWhileOpen = 0;
    EditorHook hook([&](TFrmContactEntry& editor) {
        // The count is taken inside the hook, while the editor is open, to show that Add inserts
        // the row before the editor appears.
        rowsWhileOpen = int(contactCount(db));
        QTest::keyClicks(editor.firstNameEdit(), QStringLiteral("Typed"));
        // Esc on a new contact deletes the inserted row without asking, even though a name was
        // typed.
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    list.action(QStringLiteral("Add"))->trigger();
    QCOMPARE(hook.visits.size(), 1);
    QCOMPARE(hook.visits[0].caption, QStringLiteral("New Contact Entry"));
    QCOMPARE(rowsWhileOpen, 2); // the new contact exists while the editor is open
    QCOMPARE(contactCount(db), 1);
    QVERIFY(db.dialogs().shown().isEmpty());
    QCOMPARE(cardCaptions(list), QStringList{"Adams"});
}

void TestFrmContacts::closingANewContactAsksToSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("rows");
    QTest::addRow("yes keeps it") << int(platform::DialogButton::Yes) << qint64(1);
    QTest::addRow("no drops it") << int(platform::DialogButton::No) << qint64(0);
}

void TestFrmContacts::closingANewContactAsksToSave()
{
    QFETCH(int, answer);
    QFETCH(qint64, rows);
    CalendarDatabase db;
    TFrmContacts list(db.dm());
    db.dialogs().queueAnswers({platform::DialogButton(answer)});
    // Nothing typed: a new contact is offered for saving all the same.
    EditorHook hook([](TFrmContactEntry& editor) { editor.close(); });
    list.newContact();
    // Exactly one question is shown, with this text, caption and Yes/No buttons.
    QCOMPARE(db.dialogs().shown().size(), 1);
    const platform::MessageBoxRequest& asked = db.dialogs().shown().first();
    QCOMPARE(asked.text, QStringLiteral("Do you want to save?"));
    QCOMPARE(asked.caption, QStringLiteral("Confirm"));
    QCOMPARE(asked.buttons, platform::DialogButtons::YesNo);
    QCOMPARE(contactCount(db), rows);
}

void TestFrmContacts::saveAsVCardWritesTheSelectedContacts()
{
    CalendarDatabase db;
    addContact(db, QStringLiteral("Adams"), {{"Email1Address", "a@example.org"}});
    const qint64 baker = addContact(db, QStringLiteral("Baker"));
    TFrmContacts list(db.dm());
    QVERIFY(list.selectContactId(baker));
    QTemporaryDir dir;
    ScriptedFileDialogs files;
    // The chosen path has no extension, and the file is written as "picked.vcf".
    files.queueAnswer(dir.filePath(QStringLiteral("picked"))); // the extension is added
    list.action(QStringLiteral("SaveAsVCard"))->trigger();
    QCOMPARE(files.asked().size(), 1);
    QFile saved(dir.filePath(QStringLiteral("picked.vcf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray cards = saved.readAll();
    // Only the selected contact is written, as one vCard with CRLF line ends.
    QCOMPARE(cards.count("BEGIN:VCARD"), 1);
    QVERIFY(cards.contains("FN:Baker\r\n"));

    // Replacing a file is asked first; No leaves it.
    files.queueAnswer(saved.fileName());
    db.dialogs().queueAnswers({platform::DialogButton::No});
    list.cards()->clearSelection();
    list.saveAsVCard();
    QCOMPARE(db.dialogs().shown().size(), 1);
    QVERIFY(db.dialogs().shown().first().text.contains(QStringLiteral("picked.vcf already exists")));
    saved.close();
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // After No, the file still holds the earlier bytes, unchanged.
    QCOMPARE(saved.readAll(), cards);
}

void TestFrmContacts::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addRow("yes deletes the selected cards") << int(platform::DialogButton::Yes) << QStringList{"Baker"};
    QTest::addRow("no keeps them") << int(platform::DialogButton::No) << QStringList{"Adams", "Baker", "Carter"};
}

void TestFrmContacts::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    CalendarDatabase db;
    for (const char* name : {"Adams", "Baker", "Carter"})
        addContact(db, QString::fromLatin1(name));
    TFrmContacts list(db.dm());
    list.resize(900, 400);
    list.show();
    // Clicks need laid-out card rectangles, so the window must be exposed before the first click.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    clickCard(list, 0);
    // Ctrl-click adds Carter to Adams, so two cards are selected and Baker is not.
    clickCard(list, 2, Qt::ControlModifier);
    QCOMPARE(list.cards()->selectedRowCount(), 2);
    db.dialogs().queueAnswers({platform::DialogButton(answer)});
    list.action(QStringLiteral("Delete"))->trigger();
    QCOMPARE(db.dialogs().shown().size(), 1);
    // The message text is printed on failure to show which question was asked instead.
    QVERIFY2(db.dialogs().shown().first().text.startsWith(QStringLiteral("Do you want to delete all selected ")),
             qPrintable(db.dialogs().shown().first().text));
    // Both the table and the cards show the same survivors, so the list is re-read after the
    // delete.
    QCOMPARE(storedFileAs(db), left);
    QCOMPARE(cardCaptions(list), left);
}

// What each command message of the main window does to the list, which
// stands on Adams; Carter was added behind the list's back.
void TestFrmContacts::commandMessages_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("editFirst"); // an unsaved change to Adams's FileAs
    QTest::addColumn<QString>("editor"); // the editor's caption; empty: none opened
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"Adams", "Baker", "Carter"};
    QTest::addRow("2130 refresh") << 2130 << false << QString() << 0 << all << all;
    // Save writes the pending FileAs change without re-reading, so Carter stays in the table but
    // not in the list.
    QTest::addRow("2131 save") << 2131 << true << QString() << 0 << QStringList{"Adams Jr", "Baker", "Carter"}
                               << QStringList{"Adams Jr", "Baker"};
    // New and edit are left with Esc, so New drops its row and nothing is stored. The list
    // afterwards shows Carter too.
    QTest::addRow("2132 new") << 2132 << false << QStringLiteral("New Contact Entry") << 0 << all << all;
    // Delete asks once, removes Adams, the current contact, and the re-read list now includes
    // Carter.
    QTest::addRow("2133 delete") << 2133 << false << QString() << 1 << QStringList{"Baker", "Carter"}
                                 << QStringList{"Baker", "Carter"};
    QTest::addRow("2134 edit") << 2134 << false << QStringLiteral("Edit Contact Entry") << 0 << all << all;
}

void TestFrmContacts::commandMessages()
{
    QFETCH(int, message);
    QFETCH(bool, editFirst);
    QFETCH(QString, editor);
    QFETCH(int, asked);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    CalendarDatabase db;
    const qint64 adams = addContact(db, QStringLiteral("Adams"));
    addContact(db, QStringLiteral("Baker"));
    TFrmContacts list(db.dm());
    QVERIFY(list.selectContactId(adams));
    addContact(db, QStringLiteral("Carter"));
    if (editFirst) {
        DataSet* contacts = db.dm().qryContacts();
        contacts->edit();
        contacts->fieldByName(QStringLiteral("FileAs")).setValue(QStringLiteral("Adams Jr"));
    }
    // A Yes is queued for every row, but only the delete row uses it.
    db.dialogs().queueAnswers({platform::DialogButton::Yes});
    // The editor is left with Esc: a new contact is dropped, an open one kept.
    EditorHook hook([](TFrmContactEntry& editor) { QTest::keyClick(&editor, Qt::Key_Escape); });
    // The message number picks the command; both parameters are zero for these commands.
    list.runMessage(message, 0, 0);
    QCOMPARE(hook.visits.size(), editor.isEmpty() ? 0 : 1);
    if (!editor.isEmpty()) {
        QCOMPARE(hook.visits[0].caption, editor);
        // Only the edit command opens the editor on the current contact, Adams.
        if (message == 2134)
            QCOMPARE(hook.visits[0].contactId, adams);
    }
    QCOMPARE(db.dialogs().shown().size(), asked);
    QCOMPARE(storedFileAs(db), stored);
    QCOMPARE(cardCaptions(list), shown);
}

void TestFrmContacts::styleChangesTheToolBarAndTheCards_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("look");
    QTest::addRow("standard") << 0 << int(CardLook::Standard);
    // Styles 1 and 3 share the UltraFlat card look.
    QTest::addRow("enhanced") << 1 << int(CardLook::UltraFlat);
    QTest::addRow("flat") << 2 << int(CardLook::Flat);
    QTest::addRow("xp") << 3 << int(CardLook::UltraFlat);
    QTest::addRow("office") << 4 << int(CardLook::Office2003);
    // A style number outside 0 to 4 is treated like 4, giving the Office2003 look.
    QTest::addRow("unknown reads as the default") << 9 << int(CardLook::Office2003);
}

void TestFrmContacts::styleChangesTheToolBarAndTheCards()
{
    QFETCH(int, style);
    QFETCH(int, look);
    CalendarDatabase db;
    addContact(db, QStringLiteral("Adams, Ben"),
               {{"BusinessTelephoneNumber", "+1 217 555 0101"}, {"Email1Address", "ben@example.org"}});
    addContact(db, QStringLiteral("Meyer, Carla"), {{"MobileTelephoneNumber", "555 0200"}});
    addContact(db, QStringLiteral("Zimmer, Anna"),
               {{"HomeTelephoneNumber", "+49 30 1234"}, {"BusinessAddress", "Hauptstr. 1\r\n10115 Berlin"}});
    TFrmContacts list(db.dm());
    list.resize(900, 360);
    list.show();
    // Message 2207 carries the style number as its first parameter and restyles both the cards and
    // the tool bar.
    list.runMessage(2207, style, 0);
    QCOMPARE(int(list.cards()->look()), look);
    // The tool bar's sheet is taken from the same display-look table for the same style number.
    QCOMPARE(list.toolBar()->styleSheet(), displayLookOf(style).toolBarSheet);
    list.cards()->setCurrentCard(1);
    // One screenshot per style, with a card selected so the selection colour is visible.
    SaveScreenshot(list, QStringLiteral("contact_cards_style_%1").arg(style));
}

// QTEST_MAIN provides main and creates the application object that these widget tests need.
QTEST_MAIN(TestFrmContacts)
#include "tst_frm_contacts.moc"
