// The contact editor: FileAs proposals, the web page's scheme, boxes left
// empty keeping the stored values, the switchable address, phone and e-mail
// boxes writing only their own fields, the "Check Phone Number" dialog, and
// the picture taken from a file.

#include "datastore/dataset.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/contacts_notes/contact_entry_state.h"
#include "velmora/contacts_notes/frm_check_phone_number.h"
#include "velmora/contacts_notes/frm_contact_entry.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Inserts one Contacts row from a column-to-value map and returns the id that the tests then use
// as ContactID. QVariantMap iterates in key order, so names and values stay paired. For example,
// {{"FileAs","Old"},{"FullName","Old"}} becomes "INSERT INTO Contacts (FileAs,FullName) VALUES
// (?1,?2)".
qint64 addContact(CalendarDatabase& db, const QVariantMap& columns)
{
    QStringList names;
    QStringList places;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        values << it.value();
        // The placeholder number is read after the value is appended, so the nth value gets ?n.
        places << QStringLiteral("?%1").arg(values.size());
    }
    return db.insert(QStringLiteral("INSERT INTO Contacts (%1) VALUES (%2)")
                         .arg(names.join(QLatin1Char(',')), places.join(QLatin1Char(','))),
                     values);
}

QString column(CalendarDatabase& db, qint64 id, const QString& name)
{
    // The column name is pasted into the SQL text, so only literal names from the tests belong
    // here. A NULL column converts to an empty QString, which is why absent fields compare equal
    // to QString().
    return db.value(QStringLiteral("SELECT %1 FROM Contacts WHERE ContactID = ?1").arg(name), {id}).toString();
}

// Opens the editor on the contact (mode 1), lets the test act, then saves
// and closes.
void editContact(CalendarDatabase& db, qint64 id, const std::function<void(TFrmContactEntry&)>& act)
{
    // The editor opens on the dataset's current row, so the contact must be located first. QVERIFY
    // returns from this helper on failure, and the editor is then never run.
    DataSet* contacts = db.dm().qryContacts();
    db.dm().OpenQuery(contacts);
    QVERIFY(contacts->locate(QStringLiteral("ContactID"), id));
    // The hook runs while the editor is shown, performs the test's steps and then saves and
    // closes. This means every change made in act is written before run returns.
    TFrmContactEntry::setShowHook([&act](TFrmContactEntry& editor) {
        act(editor);
        editor.action(QStringLiteral("ActionSaveClose"))->trigger();
    });
    TFrmContactEntry editor(db.dm());
    // run(1) opens an existing contact; the true result means it returned normally after the
    // scripted save and close.
    QVERIFY(editor.run(1));
    // Clearing the hook keeps a later editor from reusing a lambda that holds a reference to act,
    // which is gone once this function returns.
    TFrmContactEntry::setShowHook({});
}

// Replaces the whole text with real key events, so the box goes through the same path as user
// input rather than a bare setText.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    // keyClicks with an empty string would type nothing and leave the old text selected, so
    // clearing needs an explicit Delete.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own CalendarDatabase, and the helpers above install and remove the editor's
// show hook around one run, so no test depends on another.
class TestContactEntry : public QObject {
    Q_OBJECT
private slots:
    void fileAsProposals_data();
    void fileAsProposals();
    void typedNamesProposeTheFileAs();
    void webPageGetsItsScheme_data();
    void webPageGetsItsScheme();
    void emptyBoxesKeepTheStoredValues();
    void storedTitleJoinsTheChoices();
    void otherAddressLeavesBusinessUntouched();
    void phoneBoxesWriteTheirKind_data();
    void phoneBoxesWriteTheirKind();
    void pictureIsTakenFromTheFile();
    void movingToAnotherContactSavesFirst();
    void closingAsksOnlyWhenChanged_data();
    void closingAsksOnlyWhenChanged();
    void editorPages();
};

void TestContactEntry::fileAsProposals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("text");
    // With no current FileAs, the first-then-last order comes first and is also the chosen text.
    QTest::addRow("first and last") << "John" << "Smith" << "" << QStringList{"John Smith", "Smith John"}
                                    << "John Smith";
    // A comma in the current FileAs flips both the order of the choices and the chosen text:
    // "Smith, John" yields "Smith John" first.
    QTest::addRow("a comma puts the last name first")
        << "John" << "Smith" << "Smith, John" << QStringList{"Smith John", "John Smith"} << "Smith John";
    // With one name missing, both choices are still produced, and both equal the name that is
    // present.
    QTest::addRow("last name only") << "" << "Smith" << "" << QStringList{"Smith", "Smith"} << "Smith";
    // The name is trimmed, and a current value without a comma ("x") falls back to the
    // first-then-last order.
    QTest::addRow("first name only, blanks around") << " Ann " << "" << "x" << QStringList{"Ann", "Ann"} << "Ann";
}

void TestContactEntry::fileAsProposals()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, current);
    QFETCH(QStringList, choices);
    QFETCH(QString, text);
    // ProposeFileAs is a plain function of the three strings, so these rows check it without
    // opening the editor.
    const FileAsProposal proposal = ProposeFileAs(first, last, current);
    QCOMPARE(proposal.choices, choices);
    QCOMPARE(proposal.text, text);
}

void TestContactEntry::typedNamesProposeTheFileAs()
{
    CalendarDatabase db;
    // The stored "Old" FileAs has no comma, so the proposals below keep the first-then-last order
    // of the first data row.
    const qint64 id = addContact(db, {{"FileAs", "Old"}, {"FullName", "Old"}});
    editContact(db, id, [](TFrmContactEntry& editor) {
        // Typing the last name alone already proposes a FileAs, before any first name exists.
        type(editor.lastNameEdit(), QStringLiteral("Smith"));
        QCOMPARE(editor.fileAsBox()->currentText(), QStringLiteral("Smith"));
        type(editor.firstNameEdit(), QStringLiteral("John"));
        // The proposal is rebuilt on each name change, and the combo box is refilled with exactly
        // the two choices.
        QCOMPARE(editor.fileAsBox()->currentText(), QStringLiteral("John Smith"));
        QCOMPARE(editor.fileAsBox()->count(), 2);
        QCOMPARE(editor.fileAsBox()->itemText(1), QStringLiteral("Smith John"));
    });
    // The proposed FileAs replaces the stored "Old", and FullName is rebuilt from the typed names
    // as well.
    QCOMPARE(column(db, id, QStringLiteral("FileAs")), QStringLiteral("John Smith"));
    QCOMPARE(column(db, id, QStringLiteral("FullName")), QStringLiteral("John Smith"));
    QCOMPARE(column(db, id, QStringLiteral("LastName")), QStringLiteral("Smith"));
}

void TestContactEntry::webPageGetsItsScheme_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addRow("no scheme") << "" << "www.example.org" << "http://www.example.org";
    QTest::addRow("blanks around, no scheme") << "" << "  example.org " << "http://example.org";
    QTest::addRow("scheme in capitals stays") << "" << "HTTP://Example.org" << "HTTP://Example.org";
    // Clearing the box does not clear the stored page: an empty box means "keep".
    QTest::addRow("cleared keeps the stored page") << "http://old.example" << "" << "http://old.example";
}

void TestContactEntry::webPageGetsItsScheme()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    CalendarDatabase db;
    // An empty stored value is inserted as a NULL QVariant, so the column is NULL rather than an
    // empty string.
    const qint64 id = addContact(db, {{"FileAs", "Web"}, {"WebPage", stored.isEmpty() ? QVariant() : stored}});
    editContact(db, id, [&](TFrmContactEntry& editor) {
        type(editor.webPageEdit(), typed);
        // Key clicks do not move the focus away, so the end of editing is signalled by hand to
        // trigger the scheme completion.
        emit editor.webPageEdit()->editingFinished();
        // The box is checked only when something was typed. In the cleared case the box stays
        // empty while the stored page survives.
        if (!typed.trimmed().isEmpty())
            QCOMPARE(editor.webPageEdit()->text(), saved);
    });
    QCOMPARE(column(db, id, QStringLiteral("WebPage")), saved);
}

void TestContactEntry::emptyBoxesKeepTheStoredValues()
{
    CalendarDatabase db;
    // Every column that is blanked below is first given a value, so each can be checked for
    // survival.
    const qint64 id = addContact(db, {{"FileAs", "Smith, John"},
                                      {"FullName", "John Smith"},
                                      {"Title", "Dr."},
                                      {"Suffix", "Jr."},
                                      {"Categories", "Business"},
                                      {"WebPage", "http://smith.example"}});
    editContact(db, id, [](TFrmContactEntry& editor) {
        QCOMPARE(editor.fileAsBox()->currentText(), QStringLiteral("Smith, John"));
        QCOMPARE(editor.titleBox()->currentText(), QStringLiteral("Dr."));
        // A title of blanks only counts as empty, just like a truly empty box.
        editor.titleBox()->setEditText(QStringLiteral("  "));
        editor.suffixBox()->setEditText(QString());
        editor.categoriesEdit()->clear();
        editor.webPageEdit()->clear();
        // Even the FileAs and its derived FullName keep their stored values when the box is
        // emptied.
        editor.fileAsBox()->setEditText(QString());
    });
    // Each cleared box leaves its column exactly as inserted.
    for (const auto& [name, value] : QList<std::pair<QString, QString>>{{"Title", "Dr."},
                                                                         {"Suffix", "Jr."},
                                                                         {"Categories", "Business"},
                                                                         {"WebPage", "http://smith.example"},
                                                                         {"FileAs", "Smith, John"},
                                                                         {"FullName", "John Smith"}})
        QCOMPARE(column(db, id, name), value);
}

void TestContactEntry::storedTitleJoinsTheChoices()
{
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Rev"}, {"Title", "Rev."}, {"Suffix", "II"}});
    editContact(db, id, [](TFrmContactEntry& editor) {
        // The stored "Rev." is appended as the seventh and last item, after six other choices.
        QCOMPARE(editor.titleBox()->count(), 7);
        QCOMPARE(editor.titleBox()->itemText(6), QStringLiteral("Rev."));
        // A stored suffix that is already a choice is not added a second time, so the count stays
        // at the list's own size.
        QCOMPARE(editor.suffixBox()->count(), 5); // "II" is one of them already
        editor.titleBox()->setEditText(QStringLiteral("Prof."));
    });
    QCOMPARE(column(db, id, QStringLiteral("Title")), QStringLiteral("Prof."));
}

void TestContactEntry::otherAddressLeavesBusinessUntouched()
{
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Moved"},
                                      {"BusinessAddressStreet", "1 Main St"},
                                      {"BusinessAddressCity", "Springfield"},
                                      {"OtherAddressStreet", "9 Side Rd"}});
    editContact(db, id, [](TFrmContactEntry& editor) {
        QCOMPARE(editor.addressButton()->text(), QStringLiteral("Business..."));
        QCOMPARE(editor.streetEdit()->toPlainText(), QStringLiteral("1 Main St"));
        // Switching the kind reloads the address boxes from that kind's columns, starting with the
        // street.
        editor.chooseAddressKind(QStringLiteral("Other"));
        QCOMPARE(editor.addressButton()->text(), QStringLiteral("Other..."));
        QCOMPARE(editor.streetEdit()->toPlainText(), QStringLiteral("9 Side Rd"));
        // OtherAddressCity was never set, so the city box reads empty after the switch and does
        // not keep Springfield.
        QCOMPARE(editor.cityEdit()->text(), QString());
        type(editor.cityEdit(), QStringLiteral("Paris"));
        editor.streetEdit()->setPlainText(QStringLiteral("10 Side Rd"));
        // The e-mail pair follows its label the same way.
        editor.chooseEmailKind(QStringLiteral("E-mail 3"));
        // The button caption shows the chosen e-mail slot, and the box below it now edits
        // Email3Address.
        QCOMPARE(editor.emailButton()->text(), QStringLiteral("E-mail 3..."));
        type(editor.emailEdit(), QStringLiteral("third@example.org"));
    });
    // Edits made after the switch land only in the Other columns.
    QCOMPARE(column(db, id, QStringLiteral("OtherAddressCity")), QStringLiteral("Paris"));
    QCOMPARE(column(db, id, QStringLiteral("OtherAddressStreet")), QStringLiteral("10 Side Rd"));
    // The Business columns, loaded first and never edited, keep their values.
    QCOMPARE(column(db, id, QStringLiteral("BusinessAddressStreet")), QStringLiteral("1 Main St"));
    QCOMPARE(column(db, id, QStringLiteral("BusinessAddressCity")), QStringLiteral("Springfield"));
    QCOMPARE(column(db, id, QStringLiteral("Email3Address")), QStringLiteral("third@example.org"));
    // Only the chosen e-mail slot is written, and Email1Address stays NULL.
    QCOMPARE(column(db, id, QStringLiteral("Email1Address")), QString());
}

void TestContactEntry::phoneBoxesWriteTheirKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("saved");
    // The area code is trimmed and put in parentheses before the trimmed number: " 030 " with "
    // 1234 567 " gives "(030) 1234 567".
    QTest::addRow("area code") << "Pager" << "PagerNumber" << " 030 " << true << "(030) 1234 567";
    // An area code of blanks only adds nothing, so the saved text is just the trimmed number.
    QTest::addRow("no area code") << "TTY/TDD" << "TTYTDDTelephoneNumber" << "  " << true << "1234 567";
    // Rejecting the dialog leaves the box, and so the stored number, as it was.
    QTest::addRow("cancelled keeps the number") << "Business" << "BusinessTelephoneNumber" << "030" << false
                                                << "555 1000";
}

void TestContactEntry::phoneBoxesWriteTheirKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, area);
    QFETCH(bool, accept);
    QFETCH(QString, saved);
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Phone"}, {"BusinessTelephoneNumber", "555 1000"}});
    QString label;
    // The run hook stands in for the modal dialog. It records the dialog's first label, fills in
    // the area code and returns the scripted result.
    TFrmCheckPhoneNumber::setRunHook([&](TFrmCheckPhoneNumber& dialog) {
        label = dialog.findChild<QLabel*>()->text();
        dialog.areaCodeEdit()->setText(area);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });
    editContact(db, id, [&](TFrmContactEntry& editor) {
        QCOMPARE(editor.phoneButton(0)->text(), QStringLiteral("Business..."));
        QCOMPARE(editor.phoneEdit(0)->text(), QStringLiteral("555 1000"));
        // The Business row stays on the loaded number; the other rows switch the first phone box
        // to a kind with no stored number and type one.
        if (kind != QLatin1String("Business")) {
            editor.choosePhoneKind(0, kind);
            QCOMPARE(editor.phoneButton(0)->text(), kind + QStringLiteral("..."));
            QCOMPARE(editor.phoneEdit(0)->text(), QString());
            type(editor.phoneEdit(0), QStringLiteral(" 1234 567 "));
        }
        // The check dialog works on the first phone box's current text and kind; when accepted, it
        // writes the formatted number back into the box.
        editor.checkPhoneNumber(0);
        QCOMPARE(editor.phoneEdit(0)->text(), saved);
    });
    TFrmCheckPhoneNumber::setRunHook({});
    // The dialog's label is the phone kind followed by a colon, for example "Pager:".
    QCOMPARE(label, kind + QLatin1Char(':'));
    QCOMPARE(column(db, id, field), saved);
    // In every row, including the cancelled one, the Business number stays "555 1000".
    QCOMPARE(column(db, id, QStringLiteral("BusinessTelephoneNumber")), QStringLiteral("555 1000"));
}

void TestContactEntry::pictureIsTakenFromTheFile()
{
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Face"}});
    // The picture is a real JPEG file, so the stored bytes can be compared with the file on disk.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("face.jpg"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(0x3b, 0x82, 0xf6));
    QVERIFY(image.save(photo, "JPG"));
    ScriptedFileDialogs files;
    // The scripted file dialog returns this path to the editor's single file question.
    files.queueAnswer(photo);
    editContact(db, id, [](TFrmContactEntry& editor) { editor.choosePicture(); });
    QCOMPARE(files.asked().size(), 1);
    // The filter is passed in the "description|pattern" form shown here.
    QCOMPARE(files.asked().first().filter, QStringLiteral("JPEG Image Files (*.jpg)|*.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The Icon column holds the file's bytes exactly as read, not a re-encoded image.
    QCOMPARE(db.value(QStringLiteral("SELECT Icon FROM Contacts WHERE ContactID = ?1"), {id}).toByteArray(),
             file.readAll());
}

void TestContactEntry::movingToAnotherContactSavesFirst()
{
    CalendarDatabase db;
    const qint64 adams = addContact(db, {{"FileAs", "Adams"}, {"FullName", "Adams"}});
    const qint64 baker = addContact(db, {{"FileAs", "Baker"}, {"FullName", "Baker"}, {"Title", "Dr."}});
    editContact(db, adams, [](TFrmContactEntry& editor) {
        editor.categoriesEdit()->setText(QStringLiteral("Work"));
        // Moving to the next contact saves the pending Categories on Adams first; the end of the
        // test confirms the column.
        editor.action(QStringLiteral("ActionNext"))->trigger();
        QCOMPARE(editor.fileAsBox()->currentText(), QStringLiteral("Baker"));
        QCOMPARE(editor.titleBox()->currentText(), QStringLiteral("Dr."));
        // Baker's empty Categories box shows the boxes are reloaded on each move and nothing
        // carries over from Adams.
        QCOMPARE(editor.categoriesEdit()->text(), QString());
        // The editor's contact id follows the dataset's current row after the move.
        QCOMPARE(editor.state().contactId(), editor.state().contacts()->fieldByName(QStringLiteral("ContactID")).asInteger());
        editor.suffixBox()->setEditText(QStringLiteral("III"));
        // Going back to the first contact saves Baker's suffix, and the reload shows the saved
        // "Work" on Adams.
        editor.action(QStringLiteral("ActionFirst"))->trigger();
        QCOMPARE(editor.fileAsBox()->currentText(), QStringLiteral("Adams"));
        QCOMPARE(editor.categoriesEdit()->text(), QStringLiteral("Work"));
    });
    QCOMPARE(column(db, adams, QStringLiteral("Categories")), QStringLiteral("Work"));
    QCOMPARE(column(db, baker, QStringLiteral("Suffix")), QStringLiteral("III"));
    // Baker's Categories stays NULL, so Adams's text was not written to the wrong row.
    QCOMPARE(column(db, baker, QStringLiteral("Categories")), QString());
}

void TestContactEntry::closingAsksOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("savedTitle");
    QTest::addColumn<QString>("savedNickname");
    // Case and blanks make no change.
    QTest::addRow("nothing changed") << " dr. " << "" << int(platform::DialogButton::Yes) << false << "Dr." << "";
    // A real title change asks on close, and Yes saves it.
    QTest::addRow("title changed, yes") << "Prof." << "" << int(platform::DialogButton::Yes) << true << "Prof." << "";
    // No closes without saving, so the stored "Dr." stays.
    QTest::addRow("title changed, no") << "Prof." << "" << int(platform::DialogButton::No) << true << "Dr." << "";
    // A box bound directly to a column, found by its object name, counts as a change just like the
    // title.
    QTest::addRow("bound box changed, no") << "Dr." << "Jack" << int(platform::DialogButton::No) << true << "Dr."
                                           << "";
    QTest::addRow("bound box changed, yes") << "Dr." << "Jack" << int(platform::DialogButton::Yes) << true << "Dr."
                                            << "Jack";
}

void TestContactEntry::closingAsksOnlyWhenChanged()
{
    QFETCH(QString, title);
    QFETCH(QString, nickname);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, savedTitle);
    QFETCH(QString, savedNickname);
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Smith"}, {"FullName", "Smith"}, {"Title", "Dr."}});
    // Opens and positions the contacts dataset by hand, because this test closes with the question
    // instead of the save-and-close used by editContact.
    db.dm().OpenQuery(db.dm().qryContacts());
    QVERIFY(db.dm().qryContacts()->locate(QStringLiteral("ContactID"), id));
    // One answer is queued for every row. In the unchanged row it is never used, which the count
    // of shown dialogs checks.
    db.dialogs().queueAnswers({platform::DialogButton(answer)});
    TFrmContactEntry::setShowHook([&](TFrmContactEntry& editor) {
        editor.titleBox()->setEditText(title);
        if (!nickname.isEmpty())
            type(editor.findChild<QLineEdit*>(QStringLiteral("Nickname")), nickname);
        // ActionClose asks "save?" only when something differs from the stored values.
        editor.action(QStringLiteral("ActionClose"))->trigger();
    });
    TFrmContactEntry editor(db.dm());
    QVERIFY(editor.run(1));
    TFrmContactEntry::setShowHook({});
    // A question is shown once when something changed and never when nothing did.
    QCOMPARE(db.dialogs().shown().size(), asked ? 1 : 0);
    QCOMPARE(column(db, id, QStringLiteral("Title")), savedTitle);
    QCOMPARE(column(db, id, QStringLiteral("Nickname")), savedNickname);
}

void TestContactEntry::editorPages()
{
    CalendarDatabase db;
    const qint64 id = addContact(db, {{"FileAs", "Smith, John"},
                                      {"FirstName", "John"},
                                      {"LastName", "Smith"},
                                      {"Title", "Dr."},
                                      {"CompanyName", "Acme Corporation"},
                                      {"JobTitle", "Head of Research"},
                                      {"BusinessTelephoneNumber", "+1 555 0100"},
                                      {"MobileTelephoneNumber", "+1 555 0199"},
                                      {"BusinessAddressStreet", "1 Main St\r\nSuite 200"},
                                      {"BusinessAddressCity", "Springfield"},
                                      {"Email1Address", "john.smith@acme.example"},
                                      {"WebPage", "http://acme.example"},
                                      {"Nickname", "Jack"},
                                      {"Categories", "Business, Key Customer"}});
    editContact(db, id, [](TFrmContactEntry& editor) {
        // A fixed window size keeps the screenshots of both pages comparable.
        editor.resize(920, 760);
        SaveScreenshot(editor, QStringLiteral("contact_editor_general"));
        editor.pages()->setCurrentIndex(1);
        SaveScreenshot(editor, QStringLiteral("contact_editor_details"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Contact Entry"));
        // The General tab's caption ends with a space, and the comparison keeps it.
        QCOMPARE(editor.pages()->tabText(0), QStringLiteral("General "));
        QCOMPARE(editor.pages()->tabText(1), QStringLiteral("Details"));
    });
    // Saving after only viewing the pages leaves a loaded bound value such as Nickname intact.
    QCOMPARE(column(db, id, QStringLiteral("Nickname")), QStringLiteral("Jack"));
}

// QTEST_MAIN provides main and creates the application object that these widget tests need.
QTEST_MAIN(TestContactEntry)
#include "tst_contact_entry.moc"
