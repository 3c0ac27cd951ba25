// Contacts to and from vCard files: cards written by hand the way other
// address books write them (3.0 with folding and quoted-printable, 4.0 with
// TYPE parameters, 2.1 in another character set, a byte-order mark and bare
// line feeds) land in the right columns; malformed files import nothing and
// name their line; a second import adds nothing; our own cards survive a
// trip through a new database unchanged and another vCard reader reads them.

#include "datastore/database_schema.h"
#include "datastore/link_segments.h"
#include "platform/sqlite_statement.h"
#include "tests/calendar/calendar_database.h"
#include "velmora/print_export/contact_vcard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

using Expected = QMap<QString, QVariantMap>; // FileAs -> column -> shown text

// Returns an empty path when the file cannot be opened or not all bytes were written.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Gives an empty array when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored contacts by FileAs, every column as text: dates as ISO dates,
// the picture as its base64, nulls left out.
Expected storedContacts(TDMVelmora& dm)
{
    Expected contacts;
    platform::SqliteStatement rows(dm.ADOConnectionVelmora()->handle(), "SELECT * FROM Contacts");
    while (rows.step()) {
        QVariantMap columns;
        for (int i = 0; i < rows.columnCount(); ++i) {
            const QString name = rows.columnName(i);
            // ContactID and TimeModified are left out so that contacts from two databases, or from
            // two runs, can be compared.
            if (rows.isNull(i) || name == QLatin1String("ContactID") || name == QLatin1String("TimeModified"))
                continue;
            // Dates are stored as day counts and shown as ISO dates; the picture is stored as
            // bytes and shown as base64.
            if (name == QLatin1String("Birthday") || name == QLatin1String("Anniversary"))
                columns.insert(name, DateTime::fromDays(rows.real(i)).date().toString(Qt::ISODate));
            else if (name == QLatin1String("Icon"))
                columns.insert(name, QString::fromLatin1(rows.blob(i).toBase64()));
            else
                columns.insert(name, rows.text(i));
        }
        // Keyed by FileAs, so two contacts with the same FileAs would collapse into one entry.
        contacts.insert(columns.value(QStringLiteral("FileAs")).toString(), columns);
    }
    return contacts;
}

// Counts the rows of Contacts through the database connection.
qint64 contactCount(TDMVelmora& dm)
{
    return dm.ADOConnectionVelmora()->scalar(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toLongLong();
}

// The columns a card set, with what they hold; the rest must be empty, so a
// value landing in the wrong column is caught too.
void compareContact(const QVariantMap& stored, const QVariantMap& expected)
{
    // Columns allowed to hold "0" without the test listing them.
    static const QStringList defaults{QStringLiteral("MailingAddressIndicator"), QStringLiteral("Private")};
    // A column expected but not stored reads as an empty string, so it fails unless the expected
    // text is empty too.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(stored.value(it.key()).toString(), it.value().toString());
    // Any stored column that is not expected fails, unless it is one of the defaults holding "0".
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (expected.contains(it.key())
            || (defaults.contains(it.key()) && it.value().toString() == QLatin1String("0")))
            continue;
        QFAIL(qPrintable(QStringLiteral("%1 holds \"%2\"").arg(it.key(), it.value().toString())));
    }
}

// An RFC 2426 style card: folded lines, a quoted-printable note whose soft
// line break is not indented, escaped separators, types in either case.
const QByteArray kVersion3 =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Doe;John;Quincy;Mr.;Jr.\r\n"
    "FN:John Q. Doe\r\n"
    "ORG:Example\\, Inc.;Sales\r\n"
    "TITLE:Sales Manager\r\n"
    "TEL;TYPE=WORK,VOICE:+1-555-0100\r\n"
    "TEL;TYPE=work;TYPE=voice:+1-555-0199\r\n"
    "TEL;TYPE=HOME:+1-555-0101\r\n"
    "TEL;TYPE=CELL:+1-555-0102\r\n"
    "TEL;TYPE=WORK,FAX:+1-555-0103\r\n"
    "TEL;TYPE=pager:+1-555-0104\r\n"
    "TEL;TYPE=car:+1-555-0105\r\n"
    "TEL;TYPE=isdn:+1-555-0106\r\n"
    "EMAIL;TYPE=INTERNET,PREF:john@example.com\r\n"
    "EMAIL;TYPE=INTERNET:jdoe@home.example\r\n"
    "ADR;TYPE=WORK:;Suite 5;100 Main St;Springfield;IL;62701;USA\r\n"
    "ADR;TYPE=HOME:PO Box 7;;12 Elm Rd\\nBack door;Shelbyville;IL;62565;\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Likes caf=C3=A9 au lait=0D=0A=\r\n"
    "and tea\r\n"
    "URL:http://www.example.com/~jdoe\r\n"
    "BDAY:1970-04-15\r\n"
    "X-ANNIVERSARY:19950610\r\n"
    "CATEGORIES:Business,Key Customer\r\n"
    "NICKNAME:Johnny\r\n"
    "X-MS-SPOUSE:Jane Doe\r\n"
    "X-UNKNOWN-THING;X-PARAM=1:ignored\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
    " EAYABgAA\r\n"
    "UID:5d3b-0001\r\n"
    "END:VCARD\r\n";

// The RFC 6350 example card: quoted TYPE lists, tel: URIs, a date without a
// year (no column can hold it, so it is kept in the notes), a data: photo.
const QByteArray kVersion4 =
    "BEGIN:VCARD\n"
    "VERSION:4.0\n"
    "FN:Simon Perreault\n"
    "N:Perreault;Simon;;;ing. jr,M.Sc.\n"
    "BDAY:--0203\n"
    "ANNIVERSARY:20090808T1430-0500\n"
    "GENDER:M\n"
    "LANG;PREF=1:fr\n"
    "ORG:Viagenie;\n"
    "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102\n"
    "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-262-6501\n"
    "EMAIL;TYPE=work:simon.perreault@viagenie.ca\n"
    "GEO;TYPE=work:geo:46.772673,-71.282945\n"
    "ADR;TYPE=work:;Suite D2-630;2875 Laurier;Quebec;QC;G1V 2M2;Canada\n"
    "URL;TYPE=home:http://nomis80.org\n"
    "PHOTO:data:image/png;base64,iVBORw0KGgo=\n"
    "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\n"
    "END:VCARD\n";

// Three cards after a byte-order mark with bare line feeds: one plain, one
// without a name, one of version 2.1 in ISO-8859-1 with bare type names.
const QByteArray kSeveral = "\xEF\xBB\xBF"
                            "BEGIN:VCARD\n"
                            "VERSION:3.0\n"
                            "FN:Ann Lee\n"
                            "EMAIL:ann@example.org\n"
                            "TEL:555 1000\n"
                            "END:VCARD\n"
                            "\n"
                            "BEGIN:VCARD\n"
                            "VERSION:3.0\n"
                            "TEL:555 2000\n"
                            "END:VCARD\n"
                            "BEGIN:VCARD\n"
                            "VERSION:2.1\n"
                            "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\n"
                            "TEL;HOME;VOICE:555 3000\n"
                            "TEL;HOME:555 3001\n"
                            "TEL;HOME;FAX:555 3002\n"
                            "ADR;DOM;POSTAL:;;Hauptstr. 1;Berlin;;10115;Germany\n"
                            "END:VCARD\n";

// The same cards further on in a file: no byte-order mark there.
const QByteArray kSeveralInside = kSeveral.mid(3);

} // namespace

// Each test builds its own database and temporary directory.
class TestContactVCard : public QObject {
    Q_OBJECT
private slots:
    void cardsFillTheirColumns_data();
    void cardsFillTheirColumns();
    void malformedFileImportsNothing_data();
    void malformedFileImportsNothing();
    void secondImportAddsNothing();
    void ourCardsSurviveARoundTrip();
    void anotherReaderReadsOurCards();
};

// Each row is a file, the import summary expected and the contacts it should store, every column
// listed.
void TestContactVCard::cardsFillTheirColumns_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<Expected>("contacts");

    // From the 3.0 card: the ORG units give company and department, with "\," unescaped. The two
    // WORK voice numbers fill the first and second business phone. The ADR parts make the composed
    // address with CRLF. The quoted-printable soft break "=" at a line end joins "and tea". The
    // folded PHOTO lines join into one base64 text. The X-UNKNOWN-THING value must land nowhere.
    Expected doe;
    doe[QStringLiteral("John Q. Doe")] = QVariantMap{
        {"LastName", "Doe"},
        {"FirstName", "John"},
        {"MiddleName", "Quincy"},
        {"Title", "Mr."},
        {"Suffix", "Jr."},
        {"FullName", "John Q. Doe"},
        {"FileAs", "John Q. Doe"},
        {"CompanyName", "Example, Inc."},
        {"Department", "Sales"},
        {"JobTitle", "Sales Manager"},
        {"BusinessTelephoneNumber", "+1-555-0100"},
        {"Business2TelephoneNumber", "+1-555-0199"},
        {"HomeTelephoneNumber", "+1-555-0101"},
        {"MobileTelephoneNumber", "+1-555-0102"},
        {"BusinessFaxNumber", "+1-555-0103"},
        {"PagerNumber", "+1-555-0104"},
        {"CarTelephoneNumber", "+1-555-0105"},
        {"ISDNNumber", "+1-555-0106"},
        {"Email1Address", "john@example.com"},
        {"Email2Address", "jdoe@home.example"},
        {"BusinessAddressStreet", "Suite 5\r\n100 Main St"},
        {"BusinessAddressCity", "Springfield"},
        {"BusinessAddressState", "IL"},
        {"BusinessAddressPostalCode", "62701"},
        {"BusinessAddressCountry", "USA"},
        {"BusinessAddress", "Suite 5\r\n100 Main St\r\nSpringfield IL 62701\r\nUSA"},
        {"HomeAddressPostOfficeBox", "PO Box 7"},
        {"HomeAddressStreet", "12 Elm Rd\r\nBack door"},
        {"HomeAddressCity", "Shelbyville"},
        {"HomeAddressState", "IL"},
        {"HomeAddressPostalCode", "62565"},
        {"HomeAddress", "12 Elm Rd\r\nBack door\r\nShelbyville IL 62565"},
        {"Body", QString::fromUtf8("Likes caf\xC3\xA9 au lait\r\nand tea")},
        {"WebPage", "http://www.example.com/~jdoe"},
        {"Birthday", "1970-04-15"},
        {"Anniversary", "1995-06-10"},
        {"Categories", "Business, Key Customer"},
        {"Nickname", "Johnny"},
        {"Spouse", "Jane Doe"},
        {"Icon", "/9j/4AAQSkZJRgABAQEAYABgAA=="},
        {"LinkInfo", FormatLinkSegment(QString::fromLatin1(kInterchangeUidTag), QStringLiteral("5d3b-0001"))},
    };
    // One card, imported.
    QTest::addRow("3.0, folded, quoted-printable") << kVersion3 << QStringLiteral("1 imported, 0 updated, 0 skipped")
                                                   << doe;

    // From the 4.0 card: the comma list in the suffix becomes spaces. tel: prefixes are dropped
    // but ";ext=102" is kept. "cell" in a quoted TYPE list means mobile. The date-and-time
    // ANNIVERSARY keeps only its date. The yearless BDAY goes into the notes. The data: photo
    // keeps its base64 part. GENDER, LANG and GEO land nowhere.
    Expected simon;
    simon[QStringLiteral("Simon Perreault")] = QVariantMap{
        {"LastName", "Perreault"},
        {"FirstName", "Simon"},
        {"Suffix", "ing. jr M.Sc."},
        {"FullName", "Simon Perreault"},
        {"FileAs", "Simon Perreault"},
        {"CompanyName", "Viagenie"},
        {"BusinessTelephoneNumber", "+1-418-656-9254;ext=102"},
        {"MobileTelephoneNumber", "+1-418-262-6501"},
        {"Email1Address", "simon.perreault@viagenie.ca"},
        {"BusinessAddressStreet", "Suite D2-630\r\n2875 Laurier"},
        {"BusinessAddressCity", "Quebec"},
        {"BusinessAddressState", "QC"},
        {"BusinessAddressPostalCode", "G1V 2M2"},
        {"BusinessAddressCountry", "Canada"},
        {"BusinessAddress", "Suite D2-630\r\n2875 Laurier\r\nQuebec QC G1V 2M2\r\nCanada"},
        {"WebPage", "http://nomis80.org"},
        {"Anniversary", "2009-08-08"},
        {"Body", "Birthday: --0203"},
        {"Icon", "iVBORw0KGgo="},
        {"LinkInfo", FormatLinkSegment(QString::fromLatin1(kInterchangeUidTag),
                                       QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"))},
    };
    // One card, imported.
    QTest::addRow("4.0, TYPE lists, ANNIVERSARY") << kVersion4 << QStringLiteral("1 imported, 0 updated, 0 skipped")
                                                  << simon;

    // From the three cards: Ann's untyped TEL is the other phone. The nameless card is skipped.
    // The 2.1 card's quoted-printable N is read as ISO-8859-1. Its bare HOME, HOME and HOME;FAX
    // types fill home, second home and home fax. Its DOM;POSTAL address becomes the other address.
    Expected several;
    several[QStringLiteral("Ann Lee")] = QVariantMap{{"FullName", "Ann Lee"},
                                                     {"FileAs", "Ann Lee"},
                                                     {"Email1Address", "ann@example.org"},
                                                     {"OtherTelephoneNumber", "555 1000"}};
    // With no FN, the full name and FileAs are built as "First Last" from N.
    const QString mueller = QString::fromUtf8("J\xC3\xBCrgen M\xC3\xBCller");
    several[mueller] = QVariantMap{{"LastName", QString::fromUtf8("M\xC3\xBCller")},
                                   {"FirstName", QString::fromUtf8("J\xC3\xBCrgen")},
                                   {"FullName", mueller},
                                   {"FileAs", mueller},
                                   {"HomeTelephoneNumber", "555 3000"},
                                   {"Home2TelephoneNumber", "555 3001"},
                                   {"HomeFaxNumber", "555 3002"},
                                   {"OtherAddressStreet", "Hauptstr. 1"},
                                   {"OtherAddressCity", "Berlin"},
                                   {"OtherAddressPostalCode", "10115"},
                                   {"OtherAddressCountry", "Germany"}};
    // Two imported, the nameless card skipped.
    QTest::addRow("several cards, BOM and LF, 2.1 in ISO-8859-1")
        << kSeveral << QStringLiteral("2 imported, 0 updated, 1 skipped") << several;
}

void TestContactVCard::cardsFillTheirColumns()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, summary);
    QFETCH(Expected, contacts);
    CalendarDatabase db;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("cards.vcf"), file);
    const ImportReport report = ImportContactsFromVCard(db.dm(), path);
    QCOMPARE(report.summary(), summary);
    if (report.skipped > 0)
        QCOMPARE(report.skipReasons,
                 QStringList{"The card on line 8 has no name (FN or N); give it one to import it."});
    const Expected stored = storedContacts(db.dm());
    // Same FileAs keys, so no contact is missing or extra.
    QCOMPARE(stored.keys(), contacts.keys());
    for (auto it = contacts.begin(); it != contacts.end(); ++it)
        compareContact(stored.value(it.key()), it.value());
}

// Each row is a file, the line its error is expected on and words the error must contain.
void TestContactVCard::malformedFileImportsNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("saying");
    const QByteArray good = "BEGIN:VCARD\nVERSION:3.0\nFN:Good Card\nEND:VCARD\n";
    QTest::addRow("cut short") << good + "BEGIN:VCARD\nVERSION:3.0\nFN:Cut\nTEL:1" << 5 << QStringLiteral("has no END:VCARD");
    QTest::addRow("next card before END") << good + "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\n" << 5
                                          << QStringLiteral("no END:VCARD before the next card");
    QTest::addRow("a line that is no property")
        << good + "BEGIN:VCARD\nFN:A\nthis line has no colon\nEND:VCARD\n" << 7 << QStringLiteral("is not a vCard property");
    QTest::addRow("not UTF-8 and no CHARSET") << good + "BEGIN:VCARD\nFN:M\xFCller\nEND:VCARD\n" << 6
                                              << QStringLiteral("is not UTF-8");
    QTest::addRow("unknown CHARSET") << good + "BEGIN:VCARD\nFN;CHARSET=X-NOPE:A\nEND:VCARD\n" << 6
                                     << QStringLiteral("character set \"X-NOPE\" is unknown");
    QTest::addRow("property outside a card") << good + "FN:Stray\n" << 5 << QStringLiteral("stands outside BEGIN:VCARD");
}

void TestContactVCard::malformedFileImportsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, saying);
    CalendarDatabase db;
    QTemporaryDir dir;
    const ImportReport report = ImportContactsFromVCard(db.dm(), writeFile(dir, QStringLiteral("bad.vcf"), file));
    QVERIFY(!report.succeeded());
    QCOMPARE(report.errorLine, line);
    QVERIFY2(report.error.contains(saying), qPrintable(report.error));
    QVERIFY(report.summary().startsWith(QStringLiteral("Line %1: ").arg(line)));
    // Nothing is stored, not even the good card.
    QCOMPARE(report.imported + report.updated, 0);
    QCOMPARE(contactCount(db.dm()), 0);
}

void TestContactVCard::secondImportAddsNothing()
{
    CalendarDatabase db;
    QTemporaryDir dir;
    // One card with a UID, two without (found again by FileAs and e-mail).
    const QString path = writeFile(dir, QStringLiteral("cards.vcf"), kVersion3 + kVersion4 + kSeveralInside);
    // Five cards, one without a name, so four imported and one skipped.
    QCOMPARE(ImportContactsFromVCard(db.dm(), path).summary(), QStringLiteral("4 imported, 0 updated, 1 skipped"));
    const Expected first = storedContacts(db.dm());
    int calls = 0;
    // The callback only counts calls; done never exceeds total, so it never stops the import.
    const ImportReport again = ImportContactsFromVCard(db.dm(), path, [&calls](int done, int total) {
        ++calls;
        return done <= total;
    });
    // Known cards are counted as updated, not skipped, on the second run.
    QCOMPARE(again.summary(), QStringLiteral("0 imported, 4 updated, 1 skipped"));
    // One call per card, the skipped card included.
    QCOMPARE(calls, 5);
    // The update leaves every stored column as it was.
    QCOMPARE(storedContacts(db.dm()), first);

    // A cancelled import leaves nothing behind.
    CalendarDatabase other;
    // Stops when three cards are done.
    const ImportReport cancelled =
        ImportContactsFromVCard(other.dm(), path, [](int done, int) { return done < 3; });
    // Reported as cancelled, and the cards done before stopping are not kept.
    QVERIFY(cancelled.cancelled);
    QCOMPARE(contactCount(other.dm()), 0);
}

void TestContactVCard::ourCardsSurviveARoundTrip()
{
    CalendarDatabase db;
    QTemporaryDir dir;
    // The same five cards, four stored.
    const QString imported = writeFile(dir, QStringLiteral("in.vcf"), kVersion3 + kVersion4 + kSeveralInside);
    QVERIFY(ImportContactsFromVCard(db.dm(), imported).succeeded());
    // What no other program's card carries, and texts that need escaping.
    db.dm().ADOConnectionVelmora()->execute(
        QStringLiteral("UPDATE Contacts SET OfficeLocation = 'B2; room 4', Email1DisplayName = 'Ann (work)', "
                       "MailingAddressIndicator = 1, Private = 1, User1 = 'a\\b', OtherFaxNumber = '9', "
                       "Body = 'Line one, with comma\r\nLine two; semicolon' WHERE FileAs = 'Ann Lee'"));
    // An empty id list exports every contact.
    const QString firstOut = dir.filePath(QStringLiteral("first.vcf"));
    QString error;
    QVERIFY2(ExportContactsToVCard(db.dm(), firstOut, {}, &error), qPrintable(error));
    const QByteArray first = readFile(firstOut);
    // Every contact got a UID, kept for the next export.
    const Expected exported = storedContacts(db.dm());
    for (const QVariantMap& contact : exported)
        QVERIFY(!LinkSegmentValue(contact.value(QStringLiteral("LinkInfo")).toString(),
                                  QString::fromLatin1(kInterchangeUidTag))
                     .isEmpty());
    // Split on LF: every physical line must end with CR, and the empty text after the final line
    // feed is allowed.
    for (const QByteArray& line : first.split('\n')) {
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        QVERIFY(line.isEmpty() || line.endsWith('\r'));
    }
    // Four cards written, one per contact.
    QCOMPARE(first.count("BEGIN:VCARD"), 4);

    QTemporaryDir second;
    const QString copyPath = second.filePath(QStringLiteral("copy.mdb"));
    // A new database from the schema, opened directly instead of through CalendarDatabase.
    createDatabase(copyPath);
    TDMVelmora copy(copyPath);
    // Nothing skipped: every exported card has a name.
    QCOMPARE(ImportContactsFromVCard(copy, firstOut).summary(), QStringLiteral("4 imported, 0 updated, 0 skipped"));
    const QString secondOut = dir.filePath(QStringLiteral("second.vcf"));
    QVERIFY(ExportContactsToVCard(copy, secondOut, {}, &error));
    // The export from the copy must match the first export character for character.
    QCOMPARE(QString::fromUtf8(readFile(secondOut)), QString::fromUtf8(first));
    // Every stored column, UIDs and the fields set above included, survives the trip.
    QCOMPARE(storedContacts(copy), exported);

    // Only the chosen contacts.
    const int annId = copy.ADOConnectionVelmora()
                          ->scalar(QStringLiteral("SELECT ContactID FROM Contacts WHERE FileAs = 'Ann Lee'"))
                          .toInt();
    // Only Ann's card is written over the earlier file.
    QVERIFY(ExportContactsToVCard(copy, secondOut, {annId}, &error));
    const QByteArray one = readFile(secondOut);
    QCOMPARE(one.count("BEGIN:VCARD"), 1);
    QVERIFY(one.contains("FN:Ann Lee\r\n"));
    // Comma, semicolon and line break in the notes are escaped as \, \; and \n.
    QVERIFY(one.contains("NOTE:Line one\\, with comma\\nLine two\\; semicolon\r\n"));
    // A column other programs do not carry is written as an X-VELMORA- property, escaped the same
    // way.
    QVERIFY(one.contains("X-VELMORA-OFFICELOCATION:B2\\; room 4\r\n"));
}

void TestContactVCard::anotherReaderReadsOurCards()
{
    CalendarDatabase db;
    QTemporaryDir dir;
    // The 3.0 card and the three-card file: three contacts are stored and exported.
    QVERIFY(ImportContactsFromVCard(db.dm(), writeFile(dir, QStringLiteral("in.vcf"), kVersion3 + kSeveralInside))
                .succeeded());
    const QString out = dir.filePath(QStringLiteral("out.vcf"));
    QString error;
    QVERIFY(ExportContactsToVCard(db.dm(), out, {}, &error));
    // Prints, for each card, its FN, the family part of N, its phone numbers sorted as text and
    // its e-mail addresses.
    const char script[] = R"(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    tels = sorted(t.value for t in card.contents.get('tel', []))
    mails = [m.value for m in card.contents.get('email', [])]
    print(card.fn.value + '|' + card.n.value.family + '|' + ','.join(tels) + '|' + ','.join(mails))
)";
    QProcess python;
    // The script is passed with -c and the file's path becomes sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), out});
    // Waits at most 30 seconds for the script.
    QVERIFY(python.waitForFinished(30000));
    // Any traceback, such as a card it cannot parse or a missing vobject module, fails here with
    // its text shown.
    QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // card.n must exist for every card, so Ann's card, which had no N on import, is written with
    // an empty family part; Müller has no e-mail, hence the trailing bar.
    QCOMPARE(lines, (QStringList{
                        "Ann Lee||555 1000|ann@example.org",
                        "John Q. Doe|Doe|+1-555-0100,+1-555-0101,+1-555-0102,+1-555-0103,+1-555-0104,+1-555-0105,"
                        "+1-555-0106,+1-555-0199|john@example.com,jdoe@home.example",
                        QString::fromUtf8("J\xC3\xBCrgen M\xC3\xBCller|M\xC3\xBCller|555 3000,555 3001,555 3002|"),
                    }));
}

// Supplies main() for the test executable.
QTEST_MAIN(TestContactVCard)
#include "tst_contact_vcard.moc"
