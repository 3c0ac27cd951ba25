// Contacts, appointments, tasks and notes written as CSV, TSV, Excel and a
// one-table database, each read back by another reader (python's csv
// module, openpyxl, sqlite3): a header row of every field, every row, dates
// as ISO text, and a value holding a comma, a quote, a line break and
// non-ASCII text unchanged.

#include "tests/calendar/calendar_database.h"
#include "velmora/print_export/table_export.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

// Registers both enums with Qt's metatype system, which QTest::addColumn and QFETCH need to carry
// them as data-table columns.
Q_DECLARE_METATYPE(velmora::ExportKind)
Q_DECLARE_METATYPE(velmora::TableFormat)

namespace {

// Stored in one field of each kind. Its comma and double quotes force CSV quoting with doubled
// quotes, its bare LF must stay inside those quotes, and its non-ASCII letters test the encoding.
const QString kTricky = QStringLiteral("Smith, \"Bob\"\nÜnal – Café");

// Prints {"header": [...], "rows": [[...], ...]} with every cell as text.
const char kReadBack[] = R"(
import sys, json, csv, io, sqlite3
kind, path = sys.argv[1], sys.argv[2]
def text(value):
    if value is None:
        return ''
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)
if kind == 'xlsx':
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    rows = [[text(cell) for cell in row] for row in sheet.iter_rows(values_only=True)]
elif kind == 'db':
    db = sqlite3.connect(path)
    tables = [row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
    cursor = db.execute('SELECT * FROM "%s"' % tables[0])
    rows = [[column[0] for column in cursor.description]] + [[text(v) for v in row] for row in cursor]
    rows[0] = [tables[0] + ':' + rows[0][0]] + rows[0][1:]
else:
    raw = open(path, 'rb').read()
    data = raw.decode('utf-8-sig')
    rows = list(csv.reader(io.StringIO(data, newline=''), delimiter='\t' if kind == 'tsv' else ','))
print(json.dumps({'header': rows[0], 'rows': rows[1:]}))
)";

} // namespace

class TestTableExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsBackWhole_data();
    void readsBackWhole();
    void lineEndsAndByteOrderMark_data();
    void lineEndsAndByteOrderMark();

private:
    std::unique_ptr<CalendarDatabase> m_db;
};

void TestTableExport::initTestCase()
{
    m_db = std::make_unique<CalendarDatabase>();
    CalendarDatabase& db = *m_db;
    // The first contact carries the tricky text in FileAs and a birthday stored as a day count,
    // which the export is expected to write as the text 1815-12-10.
    db.insert(QStringLiteral("INSERT INTO Contacts (FirstName, LastName, FileAs, Email1Address, Body, Birthday) "
                             "VALUES ('Ada', 'Lovelace', ?1, 'ada@example.com', 'plain', ?2)"),
              {kTricky, DateTime::fromParts(1815, 12, 10).toDays()});
    db.insert(QStringLiteral("INSERT INTO Contacts (FirstName, LastName, FileAs) VALUES ('Alan', 'Turing', 'Turing, Alan')"));
    // The tricky appointment and task are added before any other item of their kind, so each is
    // the first row the test expects in its export.
    db.addAppointment(kTricky, DateTime::fromParts(2027, 1, 8, 9, 30), DateTime::fromParts(2027, 1, 8, 10, 0));
    db.addTask(kTricky, DateTime::fromParts(2027, 1, 9));
    db.addTask(QStringLiteral("Second"), DateTime::fromParts(2027, 1, 10));
    db.insert(QStringLiteral("INSERT INTO Notes (Subject, Body) VALUES (?1, 'x')"), {kTricky});
}

void TestTableExport::readsBackWhole_data()
{
    QTest::addColumn<ExportKind>("kind");
    QTest::addColumn<TableFormat>("format");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");    // holds the tricky value
    QTest::addColumn<QString>("dateField"); // holds a date of the first row
    QTest::addColumn<QString>("date");
    // Each row gives the export kind and format, the kReadBack branch that reads it, the table
    // whose columns the header must match, the field expected to hold kTricky in the first row,
    // and a date field with its ISO text; notes leave the date empty to skip that check.
    QTest::addRow("contacts as CSV (DOS)") << ExportKind::Contacts << TableFormat::CsvDos << "csv" << "Contacts"
                                           << "FileAs" << "Birthday" << "1815-12-10";
    QTest::addRow("contacts as Excel") << ExportKind::Contacts << TableFormat::Excel << "xlsx" << "Contacts" << "FileAs"
                                       << "Birthday" << "1815-12-10";
    QTest::addRow("appointments as TSV (Windows)") << ExportKind::Appointments << TableFormat::TsvWindows << "tsv"
                                                   << "ITask" << "Subject" << "StartDate" << "2027-01-08T09:30:00";
    // For an appointment the end time, 10:00, is expected under DueDate, and its start under
    // StartDate in the TSV row above.
    QTest::addRow("appointments as Access") << ExportKind::Appointments << TableFormat::Access << "db" << "ITask"
                                            << "Subject" << "DueDate" << "2027-01-08T10:00:00";
    QTest::addRow("tasks as CSV (Windows)") << ExportKind::Tasks << TableFormat::CsvWindows << "csv" << "ITask"
                                            << "Subject" << "DueDate" << "2027-01-09";
    QTest::addRow("tasks as Excel") << ExportKind::Tasks << TableFormat::Excel << "xlsx" << "ITask" << "Subject"
                                    << "DueDate" << "2027-01-09";
    QTest::addRow("notes as TSV (DOS)") << ExportKind::Notes << TableFormat::TsvDos << "tsv" << "Notes" << "Subject"
                                        << "" << "";
    QTest::addRow("notes as Access") << ExportKind::Notes << TableFormat::Access << "db" << "Notes" << "Subject" << ""
                                     << "";
}

void TestTableExport::readsBackWhole()
{
    QFETCH(ExportKind, kind);
    QFETCH(TableFormat, format);
    QFETCH(QString, reader);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, dateField);
    QFETCH(QString, date);

    auto opened = DbConnection::open(m_db->path());
    DbConnection& connection = *opened;
    // The file name depends only on the format, so the two Excel rows and the two Access rows
    // write to the same path in turn.
    const QString path = m_db->sandbox().path() + QStringLiteral("/export.") + TableFormatSuffix(format);
    const TableExportResult result = ExportTable(connection, kind, format, path);
    QVERIFY2(result.ok(), qPrintable(result.error));

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReadBack), reader, path});
    // Allows the reader up to 60 seconds; a non-zero exit shows Python's stderr, for example when
    // openpyxl cannot be imported.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QStringList header;
    for (const QJsonValue& name : read.value(QStringLiteral("header")).toArray())
        header << name.toString();
    // The database reader prefixed the first column name with the table name and a colon. The
    // table must be named after the export kind, and the prefix is cut off before the header is
    // compared.
    if (reader == QLatin1String("db")) {
        QCOMPARE(header.first().section(QLatin1Char(':'), 0, 0), ExportKindName(kind));
        header.first() = header.first().section(QLatin1Char(':'), 1);
    }
    QCOMPARE(header, connection.columnNames(table));

    // Appointments and tasks share ITask, so the expected count filters on IsTask: for
    // appointments the query becomes SELECT COUNT(*) FROM ITask WHERE IsTask = 0.
    const QString where = kind == ExportKind::Appointments ? QStringLiteral(" WHERE IsTask = 0")
        : kind == ExportKind::Tasks                       ? QStringLiteral(" WHERE IsTask <> 0")
                                                          : QString();
    const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where)).toInt());
    // The first exported row is expected to be the item inserted first, the one holding kTricky. A
    // field missing from the header gives index -1, QJsonArray::at then returns an undefined value
    // and the comparison fails.
    const QJsonArray first = rows.first().toArray();
    QCOMPARE(first.at(header.indexOf(field)).toString(), kTricky);
    if (!dateField.isEmpty())
        QCOMPARE(first.at(header.indexOf(dateField)).toString(), date);
}

void TestTableExport::lineEndsAndByteOrderMark_data()
{
    QTest::addColumn<TableFormat>("format");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addRow("CSV (DOS)") << TableFormat::CsvDos << false;
    QTest::addRow("CSV (Windows)") << TableFormat::CsvWindows << true;
    QTest::addRow("TSV (DOS)") << TableFormat::TsvDos << false;
    QTest::addRow("TSV (Windows)") << TableFormat::TsvWindows << true;
}

void TestTableExport::lineEndsAndByteOrderMark()
{
    QFETCH(TableFormat, format);
    QFETCH(bool, byteOrderMark);
    auto connection = DbConnection::open(m_db->path());
    const QString path = m_db->sandbox().path() + QStringLiteral("/notes.txt");
    QVERIFY(ExportTable(*connection, ExportKind::Notes, format, path).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), byteOrderMark);
    // Every record ends in CRLF; the line break inside the quoted value stays as it was.
    QVERIFY(bytes.endsWith("\r\n"));
    // The notes table has one row, so exactly two CRLFs are expected, one after the header and one
    // after the record. kTricky's bare LF inside its quotes adds none; had it become CRLF, the
    // count would be three.
    QCOMPARE(bytes.count("\r\n"), 2);
}

QTEST_MAIN(TestTableExport)
#include "tst_table_export.moc"
