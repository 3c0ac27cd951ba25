// The import and export wizard driven page by page: each action's pages in
// order, an export of each kind (the type list following the kind) ending in
// the information box, the file Browse makes at once and the overwrite
// question only for files it did not write, a failed export that stays,
// the calendar import with its report, the CSV import through its column
// mapping, a refused file named by line; and a screenshot of every page.

#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/print_export/frm_import_export_wizard.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

using Wizard = TFrmImportExportWizard;
// Registers ExportKind with Qt's meta-type system so that QTest::addColumn<ExportKind> and QFETCH
// can carry it in data rows; without this the data-driven export test does not compile.
Q_DECLARE_METATYPE(velmora::ExportKind)

namespace {

// Writes the bytes to a file of that name inside the sandbox folder and returns its full path. If
// the file cannot be opened, the path is still returned with nothing written, so a later check on
// the wizard or the content fails instead.
QString writeFile(Sandbox& sandbox, const QString& name, const QByteArray& bytes)
{
    const QString path = sandbox.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// An iCalendar text with CRLF line ends holding one event and one to-do.
// calendarImportShowsItsReport counts both, which is where its expected "2 imported" comes from.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:one@example.com\r\nDTSTART:20270112T100000\r\n"
                             "DTEND:20270112T110000\r\nSUMMARY:Budget meeting\r\nEND:VEVENT\r\n"
                             "BEGIN:VTODO\r\nUID:two@example.com\r\nSUMMARY:Send the minutes\r\nEND:VTODO\r\n"
                             "END:VCALENDAR\r\n";

// The exact text of the information box shown after a successful export. Tests compare it whole,
// so any change to the wizard's wording must be copied here.
const QString kExportedText = QStringLiteral("The selected entries have been exported to file. \nand enter the name "
                                             "and path of the file you just created. Click OK.");

// Reads the whole file. A missing or unreadable file gives an empty array, so the contains and
// compare checks that use it fail rather than crash.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The wizard on its Step 2 page for a CSV export of the tasks.
void goToSaveAs(Wizard& wizard)
{
    wizard.chooseAction(Wizard::ExportToFile);
    wizard.Next();
    wizard.chooseExportKind(ExportKind::Tasks);
    // On failure QVERIFY returns only from this helper, so the calling test goes on running, but
    // QTest has already recorded the failure.
    QVERIFY(wizard.chooseFileType(QStringLiteral("Comma Separated Values (Windows)")));
    wizard.Next();
    // Confirms that the type choice was accepted and that Next really moved past the export-type
    // page.
    QCOMPARE(wizard.currentPage(), Wizard::SaveAs);
}

} // namespace

// QTest runs each private slot in declaration order. A slot ending in _data supplies rows for the
// slot of the same name, which then runs once per row.
class TestFrmImportExportWizard : public QObject {
    Q_OBJECT

private slots:
    void exportWritesTheChosenKindAndType_data();
    void exportWritesTheChosenKindAndType();
    void existingFileIsReplacedOnlyAfterYes();
    void browseMakesTheFileWithTheSummary();
    void okAsksOnlyAboutFilesBrowseDidNotWrite_data();
    void okAsksOnlyAboutFilesBrowseDidNotWrite();
    void failedExportStaysWithoutTheInformation();
    void calendarImportShowsItsReport();
    void otherProgramImportGoesThroughTheMapping();
    void malformedFileIsReportedWithItsLine();
    void vCardImportRunsFromItsPage();
};

// Four rows, one for each export kind. Each pairs a type name from the list with the suffix Browse
// is expected to add and a byte snippet that must appear in the written file. For example, the
// tasks row expects "csv" and the subject of the seeded task.
void TestFrmImportExportWizard::exportWritesTheChosenKindAndType_data()
{
    QTest::addColumn<ExportKind>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("contacts, Excel") << ExportKind::Contacts << "Microsoft Excel" << "xlsx" << QByteArray("PK");
    QTest::addRow("appointments, iCalendar") << ExportKind::Appointments << "iCalendar (.ics)" << "ics"
                                             << QByteArray("SUMMARY:Planning");
    QTest::addRow("tasks, CSV (DOS)") << ExportKind::Tasks << "Comma Separated Values (DOS)" << "csv"
                                      << QByteArray("Write the plan");
    QTest::addRow("notes, Access") << ExportKind::Notes << "Microsoft Access" << "db" << QByteArray("SQLite format 3");
}

void TestFrmImportExportWizard::exportWritesTheChosenKindAndType()
{
    QFETCH(ExportKind, kind);
    QFETCH(QString, type);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, content);
    // One record of each kind is seeded, so whichever kind a row exports, its result text should
    // report a count of 1.
    CalendarDatabase db;
    db.insert(QStringLiteral("INSERT INTO Contacts (FirstName, FileAs) VALUES ('Ada', 'Lovelace, Ada')"));
    db.addAppointment(QStringLiteral("Planning"), DateTime::fromParts(2027, 1, 7, 9, 0), DateTime::fromParts(2027, 1, 7, 10, 0));
    db.addTask(QStringLiteral("Write the plan"), DateTime::fromParts(2027, 1, 8));
    db.insert(QStringLiteral("INSERT INTO Notes (Subject) VALUES ('Ideas')"));

    // The wizard works on the database's dm(). show() is needed because screenshots are taken of
    // the visible widget.
    Wizard wizard(db.dm());
    wizard.show();
    QCOMPARE(wizard.currentPage(), Wizard::Welcome);
    QCOMPARE(wizard.pageTitle(), QStringLiteral("Welcome"));
    SaveScreenshot(wizard, QStringLiteral("wizard_1_welcome"));
    wizard.chooseAction(Wizard::ExportToFile);
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::ExportType);
    wizard.chooseExportKind(kind);
    // vCard is offered for contacts only, iCalendar for the rest.
    QCOMPARE(wizard.fileTypes().contains(QStringLiteral("vCard (.vcf)")), kind == ExportKind::Contacts);
    QCOMPARE(wizard.fileTypes().contains(QStringLiteral("iCalendar (.ics)")), kind != ExportKind::Contacts);
    // chooseFileType returns false when the name is not in the list offered for the current kind,
    // which fails the row here.
    QVERIFY(wizard.chooseFileType(type));
    // Screenshots are taken only in the contacts row, so each page image is saved once rather than
    // once per row.
    if (kind == ExportKind::Contacts)
        SaveScreenshot(wizard, QStringLiteral("wizard_2_export_type"));
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::SaveAs);
    // The chosen path has no suffix; Browse adds one from the chosen type. In the appointments
    // row, "<sandbox>/export" becomes "<sandbox>/export.ics", which is what the check on the path
    // below expects.
    const QString chosen = db.sandbox().path() + QStringLiteral("/export");
    // The queued answer stands in for the user's pick in the file dialog. asked() records the
    // caption and filter of each request in order.
    ScriptedFileDialogs pickers;
    pickers.queueAnswer(chosen);
    wizard.Browse();
    // value(0) gives a default entry when no dialog was asked, so a Browse that never opened the
    // picker fails this comparison instead of indexing out of range.
    QCOMPARE(pickers.asked().value(0).caption, QStringLiteral("Export As"));
    QVERIFY2(pickers.asked().value(0).filter.contains(QStringLiteral("*.") + suffix),
             qPrintable(pickers.asked().value(0).filter));
    const QString path = chosen + QLatin1Char('.') + suffix;
    QCOMPARE(wizard.fileName(), path);
    if (kind == ExportKind::Contacts)
        SaveScreenshot(wizard, QStringLiteral("wizard_3_save_as"));
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    // The summary must name both the chosen type and the final path with its suffix.
    QVERIFY2(wizard.summaryText().contains(type) && wizard.summaryText().contains(path), qPrintable(wizard.summaryText()));
    if (kind == ExportKind::Contacts)
        SaveScreenshot(wizard, QStringLiteral("wizard_4_export_summary"));
    wizard.Ok();
    // The expected text is the count 1 followed by the kind's name in lower case and "written".
    QVERIFY2(wizard.resultText().contains(QStringLiteral("1 %1 written").arg(ExportKindName(kind).toLower())),
             qPrintable(wizard.resultText()));
    QVERIFY(contentOf(path).contains(content));
    // The file Browse made is replaced without a question; the information
    // box is all that is shown, and the wizard closes.
    QCOMPARE(db.dialogs().shown().size(), 1);
    QCOMPARE(db.dialogs().shown().value(0).text, kExportedText);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

// First Ok runs with an empty name and must only warn and stay on Summary. Then a file that
// existed before the wizard is chosen: the first confirm is answered No and must leave it intact,
// and the second Ok, answered Yes, must overwrite it.
void TestFrmImportExportWizard::existingFileIsReplacedOnlyAfterYes()
{
    CalendarDatabase db;
    db.addTask(QStringLiteral("Write the plan"), DateTime::fromParts(2027, 1, 8));
    const QString path = writeFile(db.sandbox(), "tasks.csv", "keep me");
    Wizard wizard(db.dm());
    wizard.chooseAction(Wizard::ExportToFile);
    wizard.Next();
    wizard.chooseExportKind(ExportKind::Tasks);
    wizard.Next();
    // Clears whatever name the wizard proposed, so the empty-name check is what Ok meets.
    wizard.setFileName(QString());
    wizard.Next();
    wizard.Ok();
    QCOMPARE(db.dialogs().shown().value(0).text,
             QStringLiteral("To export information to file, you need enter an file name."));
    QCOMPARE(wizard.currentPage(), Wizard::Summary);

    wizard.Back();
    wizard.setFileName(path);
    wizard.Next();
    // Answers are used in order, one per question. The first Ok takes No and the second takes Yes.
    // The shown list then holds the empty-name warning at 0, the two confirms at 1 and 2, and the
    // information box at 3.
    db.dialogs().queueAnswers({platform::DialogButton::No, platform::DialogButton::Yes});
    wizard.Ok();
    QCOMPARE(db.dialogs().shown().value(1).caption, QStringLiteral("Confirm"));
    QVERIFY(db.dialogs().shown().value(1).text.startsWith(QStringLiteral("An external file with the same name already exists")));
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    kept.close();
    wizard.Ok();
    // Index 3 follows from that order: the information box comes after both confirmations.
    QCOMPARE(db.dialogs().shown().value(3).text, kExportedText);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(contentOf(path).contains("Write the plan"));
}

void TestFrmImportExportWizard::browseMakesTheFileWithTheSummary()
{
    CalendarDatabase db;
    db.addTask(QStringLiteral("Write the plan"), DateTime::fromParts(2027, 1, 8));
    ScriptedFileDialogs pickers;
    const QString chosen = db.sandbox().path() + QStringLiteral("/plan");
    pickers.queueAnswer(chosen);
    Wizard wizard(db.dm());
    goToSaveAs(wizard);
    wizard.Browse();
    // The filter lists label and pattern pairs separated by '|'. The suffix appended below is the
    // one from the first pattern.
    QCOMPARE(pickers.asked().value(0).filter, QStringLiteral("csv file(*.csv)|*.csv|txt file(*.txt)|*.txt"));
    const QString path = chosen + QStringLiteral(".csv");
    QCOMPARE(wizard.fileName(), path);
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    // The file holds the lines of the page that follows, written at Browse.
    QCOMPARE(QString::fromUtf8(contentOf(path)), wizard.summaryText() + QLatin1Char('\n'));
    QVERIFY(wizard.summaryText().contains(QStringLiteral("Save it as: ") + path));
}

// Three cases decide whether Ok asks before writing: a file Browse created itself, the same file
// rewritten by someone else afterwards, and a file that was already there.
void TestFrmImportExportWizard::okAsksOnlyAboutFilesBrowseDidNotWrite_data()
{
    QTest::addColumn<QByteArray>("before");  // the file before Browse; empty: none
    QTest::addColumn<QByteArray>("changed"); // written over it after Browse; empty: untouched
    QTest::addColumn<bool>("asked");
    QTest::addRow("made by Browse") << QByteArray() << QByteArray() << false;
    QTest::addRow("made by Browse, changed since") << QByteArray() << QByteArray("someone else's") << true;
    QTest::addRow("there before Browse") << QByteArray("keep me") << QByteArray() << true;
}

void TestFrmImportExportWizard::okAsksOnlyAboutFilesBrowseDidNotWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, changed);
    QFETCH(bool, asked);
    CalendarDatabase db;
    db.addTask(QStringLiteral("Write the plan"), DateTime::fromParts(2027, 1, 8));
    const QString path = db.sandbox().path() + QStringLiteral("/plan.csv");
    // Only the "there before Browse" row puts a file in place ahead of time.
    if (!before.isEmpty())
        writeFile(db.sandbox(), QStringLiteral("plan.csv"), before);
    ScriptedFileDialogs pickers;
    pickers.queueAnswer(path);
    Wizard wizard(db.dm());
    goToSaveAs(wizard);
    wizard.Browse();
    // Browse never writes over a file that was there.
    if (!before.isEmpty())
        QCOMPARE(contentOf(path), before);
    // Rewriting after Browse makes the file differ from what Browse wrote, so Ok treats it as not
    // its own.
    if (!changed.isEmpty())
        writeFile(db.sandbox(), QStringLiteral("plan.csv"), changed);
    wizard.Next();
    // No is queued for every row. It is used only where a question is shown, and it keeps the file
    // as it was.
    db.dialogs().queueAnswers({platform::DialogButton::No});
    wizard.Ok();
    if (asked) {
        QVERIFY(db.dialogs().shown().value(0).text.startsWith(QStringLiteral("An external file with the same name")));
        QCOMPARE(db.dialogs().shown().size(), 1);
        QCOMPARE(wizard.currentPage(), Wizard::Summary);
        // After No the file must be unchanged: the other writer's bytes in the "changed since"
        // row, or the original bytes in the "there before Browse" row.
        QCOMPARE(contentOf(path), before.isEmpty() ? changed : before);
    } else {
        QCOMPARE(db.dialogs().shown().value(0).text, kExportedText);
        QVERIFY(contentOf(path).contains("Write the plan"));
    }
}

// A write that cannot succeed must land on the Finished page with a "Nothing was exported." text,
// show no message box, leave the dialog Rejected, and still allow Back to Summary.
void TestFrmImportExportWizard::failedExportStaysWithoutTheInformation()
{
    CalendarDatabase db;
    db.addTask(QStringLiteral("Write the plan"), DateTime::fromParts(2027, 1, 8));
    Wizard wizard(db.dm());
    goToSaveAs(wizard);
    // The folder inside the sandbox does not exist, so the export cannot create the file.
    wizard.setFileName(db.sandbox().path() + QStringLiteral("/no such folder/plan.csv"));
    wizard.Next();
    wizard.Ok();
    QCOMPARE(wizard.currentPage(), Wizard::Finished);
    QVERIFY2(wizard.resultText().startsWith(QStringLiteral("Nothing was exported.")), qPrintable(wizard.resultText()));
    QVERIFY(db.dialogs().shown().isEmpty());
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    wizard.Back();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
}

void TestFrmImportExportWizard::calendarImportShowsItsReport()
{
    CalendarDatabase db;
    ScriptedFileDialogs pickers;
    const QString path = writeFile(db.sandbox(), "calendar.ics", kCalendar);
    pickers.queueAnswer(path);
    Wizard wizard(db.dm());
    wizard.show();
    wizard.chooseAction(Wizard::ImportCalendar);
    SaveScreenshot(wizard, QStringLiteral("wizard_6_welcome_import"));
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::ImportFile);
    wizard.Browse();
    QCOMPARE(pickers.asked().value(0).caption, QStringLiteral("Import"));
    // The import picker's filter must include *.vcs as well as the file's own .ics.
    QVERIFY(pickers.asked().value(0).filter.contains(QStringLiteral("*.vcs")));
    QCOMPARE(wizard.fileName(), path);
    SaveScreenshot(wizard, QStringLiteral("wizard_7_import_file"));
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    SaveScreenshot(wizard, QStringLiteral("wizard_8_import_summary"));
    wizard.Ok();
    QCOMPARE(wizard.currentPage(), Wizard::Finished);
    // The event and the to-do in kCalendar give the two imported entries. The count query below
    // shows that both end up in the ITask table.
    QCOMPARE(wizard.lastReport().summary(), QStringLiteral("2 imported, 0 updated, 0 skipped"));
    QVERIFY(wizard.resultText().startsWith(QStringLiteral("2 imported, 0 updated, 0 skipped.")));
    SaveScreenshot(wizard, QStringLiteral("wizard_9_import_done"));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toInt(), 2);
    // A second Ok on the Finished page closes the dialog as Accepted.
    wizard.Ok();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

void TestFrmImportExportWizard::otherProgramImportGoesThroughTheMapping()
{
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "people.csv",
                                   "Given,Surname,E-mail Address,Phone\r\nAda,Lovelace,ada@example.com,0101\r\n");
    Wizard wizard(db.dm());
    wizard.show();
    wizard.chooseAction(Wizard::ImportOther);
    wizard.Next();
    wizard.setFileName(path);
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::Mapping);
    // The automatic mapping gives one field per column, in column order, with an empty string
    // where no field matched; here that is Given and Phone.
    QCOMPARE(wizard.mapping().fields, (QStringList{"", "LastName", "Email1Address", ""}));
    // Index 0 is the Given column. The Phone column at index 3 is then mapped by hand to a field
    // it would not match by name.
    wizard.setMappedField(0, QStringLiteral("FirstName"));
    wizard.setMappedField(3, QStringLiteral("CarTelephoneNumber"));
    SaveScreenshot(wizard, QStringLiteral("wizard_10_mapping"));
    wizard.Next();
    // The summary lists each mapping as the column header, an arrow, and the field name.
    QVERIFY(wizard.summaryText().contains(QStringLiteral("Phone → CarTelephoneNumber")));
    wizard.Ok();
    QCOMPARE(wizard.lastReport().summary(), QStringLiteral("1 imported, 0 updated, 0 skipped"));
    // FileAs is expected to be built as last name, comma, first name from the two mapped columns,
    // joined here with the phone field to check both in one query.
    QCOMPARE(db.value(QStringLiteral("SELECT FileAs || '|' || CarTelephoneNumber FROM Contacts")).toString(),
             QStringLiteral("Lovelace, Ada|0101"));
}

void TestFrmImportExportWizard::malformedFileIsReportedWithItsLine()
{
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "cut.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Cut");
    Wizard wizard(db.dm());
    wizard.show();
    wizard.chooseAction(Wizard::ImportCalendar);
    wizard.Next();
    wizard.setFileName(path);
    wizard.Next();
    wizard.Ok();
    QCOMPARE(wizard.currentPage(), Wizard::Finished);
    QVERIFY2(wizard.resultText().startsWith(QStringLiteral("Nothing was imported.\nLine 2: ")), qPrintable(wizard.resultText()));
    SaveScreenshot(wizard, QStringLiteral("wizard_11_import_refused"));
    // Back to choose another file.
    wizard.Back();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    // A refused file must leave no partial rows behind.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask")).toInt(), 0);
}

void TestFrmImportExportWizard::vCardImportRunsFromItsPage()
{
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "people.vcf",
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\n"
                                   "EMAIL;TYPE=INTERNET:ada@example.com\r\nEND:VCARD\r\n");
    Wizard wizard(db.dm());
    wizard.chooseAction(Wizard::ImportVCard);
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::ImportFile);
    wizard.setFileName(path);
    wizard.Next();
    QCOMPARE(wizard.currentPage(), Wizard::Summary);
    wizard.Ok();
    QCOMPARE(wizard.currentPage(), Wizard::Finished);
    // The page tells what the vCard reader said, whatever it was.
    QVERIFY2(wizard.resultText().contains(wizard.lastReport().summary()), qPrintable(wizard.resultText()));
}

// QTEST_MAIN supplies main, which creates the application and runs every slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmImportExportWizard)
#include "tst_frm_import_export_wizard.moc"
