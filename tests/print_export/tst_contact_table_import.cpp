// Contacts from a CSV or TSV file another program wrote: the default
// mapping from its header, a mapping the user changed, a second import
// adding nothing (FileAs and e-mail match), a changed row updating its
// contact, and a file cut inside a quoted field refused by line.

#include "tests/calendar/calendar_database.h"
#include "velmora/print_export/contact_table_import.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A byte-order mark, CRLF rows and eight columns. Ada's company is quoted because of its comma,
// and her notes hold doubled quotes and a line break inside quotes. Zoë's row holds only names and
// e-mail; one row holds only a company, and the last holds only the unmapped colour column.
const QByteArray kCsv = "\xEF\xBB\xBF"
                        "First Name,Last Name,E-mail Address,Mobile Phone,Company,Notes,Birthday,Favourite colour\r\n"
                        "Ada,Lovelace,ada@example.com,+44 20 7946 0001,\"Analytical, Ltd.\",\"Likes \"\"engines\"\"\nand "
                        "poetry\",1815-12-10,green\r\n"
                        "Zoë,Ünal,zoe@example.com,,,,,\r\n"
                        ",,,,Acme Corp,,,\r\n"
                        ",,,,,,,blue\r\n";

// Returns the path even when the file could not be written, so a failed write shows up in the
// import, not here.
QString writeFile(Sandbox& sandbox, const QString& name, const QByteArray& bytes)
{
    const QString path = sandbox.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TestContactTableImport : public QObject {
    Q_OBJECT

private slots:
    void defaultMappingKnowsCommonNames();
    void importsWithTheMapping_data();
    void importsWithTheMapping();
    void secondImportAddsNothingAndChangesUpdate();
    void cutFileIsRefusedByLine();
};

// The default mapping is matched from header names to the importable fields of this database.
void TestContactTableImport::defaultMappingKnowsCommonNames()
{
    CalendarDatabase db;
    const QStringList fields = ContactImportFields(*db.dm().ADOConnectionVelmora());
    // "LastName" is taken as written, while "Favourite colour" has no field and the second e-mail
    // header finds its field already taken, so both map to nothing.
    const ContactColumnMapping mapping = DefaultContactMapping(
        {"First Name", "LastName", "E-mail Address", "Mobile Phone", "Business Fax", "Notes", "Favourite colour",
         "Email"},
        fields);
    QCOMPARE(mapping.fields, (QStringList{"FirstName", "LastName", "Email1Address", "MobileTelephoneNumber",
                                          "BusinessFaxNumber", "Body", "", ""}));
}

// Each row names whether the user changed the mapping and the Ada row expected as text.
void TestContactTableImport::importsWithTheMapping_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("adaRow");
    QTest::addRow("default mapping")
        << false << "Lovelace, Ada|Ada Lovelace|+44 20 7946 0001||Analytical, Ltd.|Likes \"engines\"\nand poetry";
    // The user sends the mobile column to the home phone and leaves the notes out.
    QTest::addRow("changed mapping") << true << "Lovelace, Ada|Ada Lovelace||+44 20 7946 0001|Analytical, Ltd.|";
}

// Reads the header, builds the default mapping, optionally changes it, then imports.
void TestContactTableImport::importsWithTheMapping()
{
    QFETCH(bool, changed);
    QFETCH(QString, adaRow);
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "people.csv", kCsv);
    const ContactTable table = ReadContactTable(path);
    QVERIFY(table.error.isEmpty());
    ContactColumnMapping mapping =
        DefaultContactMapping(table.headers, ContactImportFields(*db.dm().ADOConnectionVelmora()));
    // Index 3 is the Mobile Phone column and index 5 the Notes column; an empty field name leaves
    // a column out.
    if (changed) {
        mapping.fields[3] = QStringLiteral("HomeTelephoneNumber");
        mapping.fields[5].clear();
    }
    const ImportReport report = ImportContactTable(db.dm(), path, mapping);
    // Four data rows: three imported, and the row holding only a colour is skipped, since that
    // column is unmapped.
    QCOMPARE(report.summary(), QStringLiteral("3 imported, 0 updated, 1 skipped"));
    // Row numbers count the header as row 1, so the fourth data row is row 5.
    QVERIFY2(report.skipReasons.value(0).startsWith(QStringLiteral("Row 5 has no name")),
             qPrintable(report.skipReasons.join('\n')));
    // FileAs is built as "Last, First"; the doubled quotes come back as single ones and the line
    // break inside the quotes is kept.
    QCOMPARE(db.value(QStringLiteral("SELECT FileAs || '|' || FullName || '|' || IFNULL(MobileTelephoneNumber, '') || '|' "
                                     "|| IFNULL(HomeTelephoneNumber, '') || '|' || CompanyName || '|' || IFNULL(Body, '') "
                                     "FROM Contacts WHERE FirstName = 'Ada'"))
                 .toString(),
             adaRow);
    // The ISO birthday text is stored as a date.
    QCOMPARE(DateTime::fromDays(db.value(QStringLiteral("SELECT Birthday FROM Contacts WHERE FirstName = 'Ada'")).toDouble())
                 .date(),
             QDate(1815, 12, 10));
    // Names with letters outside ASCII survive the byte-order mark and UTF-8 reading; the
    // company-only row is filed under its company.
    QCOMPARE(db.value(QStringLiteral("SELECT group_concat(FileAs, ';') FROM (SELECT FileAs FROM Contacts ORDER BY FileAs)"))
                 .toString(),
             QStringLiteral("Acme Corp;Lovelace, Ada;Ünal, Zoë"));
}

void TestContactTableImport::secondImportAddsNothingAndChangesUpdate()
{
    CalendarDatabase db;
    const QString path = writeFile(db.sandbox(), "people.csv", kCsv);
    const ContactTable table = ReadContactTable(path);
    const ContactColumnMapping mapping =
        DefaultContactMapping(table.headers, ContactImportFields(*db.dm().ADOConnectionVelmora()));
    // First import of the CSV with its default mapping.
    QVERIFY(ImportContactTable(db.dm(), path, mapping).succeeded());
    // A second import finds every row again, so all four are skipped (three known plus the
    // nameless one) and no contact is added.
    QCOMPARE(ImportContactTable(db.dm(), path, mapping).summary(), QStringLiteral("0 imported, 0 updated, 4 skipped"));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 3);

    // Tab-separated this time, Zoë with a phone number now.
    const QByteArray tsv = "First Name\tLast Name\tE-mail Address\tMobile Phone\r\n"
                           "Zoë\tÜnal\tzoe@example.com\t+90 555 0101\r\n";
    // A .txt file with tabs; the separator is told from the content.
    const QString second = writeFile(db.sandbox(), "people.txt", tsv);
    const ContactTable tabs = ReadContactTable(second);
    // Four headers shows the tabs were taken as separators.
    QCOMPARE(tabs.headers.size(), 4);
    const ImportReport report = ImportContactTable(
        db.dm(), second, DefaultContactMapping(tabs.headers, ContactImportFields(*db.dm().ADOConnectionVelmora())));
    // Zoë is found again by FileAs and e-mail, so her new phone number updates the existing
    // contact.
    QCOMPARE(report.summary(), QStringLiteral("0 imported, 1 updated, 0 skipped"));
    QCOMPARE(db.value(QStringLiteral("SELECT MobileTelephoneNumber FROM Contacts WHERE FileAs = 'Ünal, Zoë'")).toString(),
             QStringLiteral("+90 555 0101"));
    // Still three contacts.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 3);
}

void TestContactTableImport::cutFileIsRefusedByLine()
{
    CalendarDatabase db;
    const QString path =
        writeFile(db.sandbox(), "cut.csv", "First Name,Notes\r\nAda,plain\r\nAlan,\"starts here\r\nand never ends");
    const ContactTable table = ReadContactTable(path);
    // The mapping is given directly: the file's headers, then the field each one fills.
    const ImportReport report = ImportContactTable(db.dm(), path, {{"First Name", "Notes"}, {"FirstName", "Body"}});
    QVERIFY(!report.succeeded());
    QCOMPARE(report.errorLine, 3);
    // Ada's good row is not written either.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 0);
}

// Supplies main() for the test executable.
QTEST_MAIN(TestContactTableImport)
#include "tst_contact_table_import.moc"
