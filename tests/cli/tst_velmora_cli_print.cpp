// velmora_cli print: a list of the sample database printed to a PDF as its
// window prints it, the database file untouched, and the refusals.

#include "datastore/db_connection.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using velmora::DbConnection;
using velmora::test::ProgramResult;

// Every test function shares one demo database, made once in initTestCase, and runs velmora_cli
// print as a separate process against it. Each check is on the process's exit code, its stdout and
// stderr, the text pulled back out of the PDF, and the database file's bytes.
class TestVelmoraCliPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sandbox.reset(); }

    void printsAListInItsWindowsOrder_data();
    void printsAListInItsWindowsOrder();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void unwritableOutputIsAnError();

private:
    // Runs velmora_cli inside the sandbox and allows it 60 seconds. Callers pass --db themselves,
    // so the program never looks for a database of its own.
    ProgramResult cli(const QStringList& arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"), arguments, 60000);
    }
    // Returns one value per row of the given query, which must name its output column V, in the
    // order the query yields them.
    QStringList column(const QString& sql)
    {
        auto db = DbConnection::openForReading(m_path);
        QStringList values;
        // The query is wrapped in SQLite's group_concat so one scalar call returns the whole
        // column as a single '|'-joined string.
        const QString all = db->scalar(QStringLiteral("SELECT group_concat(V, '|') FROM (") + sql + QLatin1Char(')')).toString();
        // group_concat gives NULL when there are no rows, and that arrives here as an empty
        // string. Splitting it would yield one empty name, so the list is left empty instead.
        if (!all.isEmpty())
            values = all.split(QLatin1Char('|'));
        return values;
    }

    // Created in initTestCase and released in cleanupTestCase, so the sample file outlives every
    // test function in between.
    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
};

void TestVelmoraCliPrint::initTestCase()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    // The clock is pinned before the database is made, so the demo records are built around the
    // same day on every run.
    m_sandbox->setFakeNow(QStringLiteral("2026-03-10T09:00:00"));
    m_path = m_sandbox->path() + QStringLiteral("/sample.mdb");
    // If making the sample fails here, every later test in the class fails with it.
    const ProgramResult created = velmora::test::runProgram(
        *m_sandbox, QStringLiteral("velmora_dbtool"), {QStringLiteral("--create"), m_path, QStringLiteral("--demo")}, 60000);
    QCOMPARE(created.exitCode, 0);
}

void TestVelmoraCliPrint::printsAListInItsWindowsOrder_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("namesInOrder");
    QTest::addColumn<bool>("pictures"); // colour swatches or icons on the page
    // Each row gives the list's name on the command line, the title the PDF must show, and a query
    // whose V column yields the names in the order the window sorts them.
    QTest::newRow("locations") << "locations" << "Velmora - Locations"
                               << "SELECT Name AS V FROM Places WHERE Name <> '[None]' ORDER BY Name COLLATE NOCASE"
                               << true;
    // The regions are sorted by Description, descending, but the PDF is searched for their Name,
    // so the names must appear in that description order.
    QTest::newRow("regions") << "regions" << "Velmora - Regions"
                             << "SELECT Name AS V FROM Regions WHERE Name <> '[None]' "
                                "ORDER BY Description COLLATE NOCASE DESC"
                             << true;
    // The resources list is drawn from Users and checked by FullName.
    QTest::newRow("resources") << "resources" << "Velmora - Resources"
                               << "SELECT FullName AS V FROM Users ORDER BY FullName COLLATE NOCASE" << true;
    // By the note's text; a cell shows the first line of a longer note.
    QTest::newRow("notes") << "notes" << "Velmora - Notes"
                           << "SELECT substr(substr(Body, 1, instr(Body || char(10), char(10)) - 1), 1, 10) AS V "
                              "FROM Notes ORDER BY Body"
                           << true;
    // Under a heading per region, each region's holidays by name.
    QTest::newRow("holidays") << "holidays" << "Velmora - Holidays"
                              << "SELECT V FROM (SELECT 'Region : ' || PlaceName AS V, PlaceName AS R, 0 AS K "
                                 "FROM Holidays WHERE Name <> '[None]' GROUP BY PlaceName "
                                 "UNION ALL SELECT Name, PlaceName, 1 FROM Holidays WHERE Name <> '[None]') "
                                 "ORDER BY R, K, V COLLATE NOCASE"
                              << false;
}

void TestVelmoraCliPrint::printsAListInItsWindowsOrder()
{
    QFETCH(QString, what);
    QFETCH(QString, title);
    QFETCH(QString, namesInOrder);
    QFETCH(bool, pictures);
    // Holds the database's bytes from before the print, so the comparison further down can show
    // that printing wrote nothing to the file.
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const QString out = m_sandbox->path() + QLatin1Char('/') + what + QStringLiteral(".pdf");
    const ProgramResult result = cli({QStringLiteral("print"), what, out, QStringLiteral("--db"), m_path});
    // Stderr must carry no "velmora_cli:" message even when the exit code is 0. Stderr is shown if
    // it does.
    QVERIFY2(!result.err.contains(QStringLiteral("velmora_cli:")), qPrintable(result.err));
    QCOMPARE(result.exitCode, 0);
    const QStringList names = column(namesInOrder);
    // At least two names are needed, or the order check below proves nothing.
    QVERIFY(names.size() >= 2);
    // The holidays' "Region : " headings are not rows. For example, 7 names of which 2 are
    // headings must be reported as "5 rows".
    const int rows = int(names.size() - names.filter(QRegularExpression(QStringLiteral("^Region : "))).size());
    QVERIFY2(result.out.contains(QStringLiteral("%1 rows").arg(rows)), qPrintable(result.out));

    const QString text = velmora::test::PdfText(out);
    QVERIFY2(text.contains(title), qPrintable(text));
    // The search for each name starts just after the previous match, so every name must occur
    // after the one before it. A repeated name must occur twice.
    qsizetype at = -1;
    for (const QString& name : names) {
        const qsizetype next = text.indexOf(name, at + 1);
        QVERIFY2(next > at, qPrintable(name + QStringLiteral(" missing or out of order in:\n") + text));
        at = next;
    }
    // The same QFile is reopened; its bytes must equal the snapshot.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);

    // The colour swatches (and the resources' icons) are on the page too.
    if (!pictures)
        return;
    // pdfimages -list prints one line per embedded image. If the tool cannot be started,
    // waitForFinished returns false and the test fails.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
    QVERIFY(images.waitForFinished(20000));
    QVERIFY2(images.readAllStandardOutput().contains(" image "), "no pictures in the PDF");
}

void TestVelmoraCliPrint::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // Each row gives the arguments and a fragment that must appear in stderr, naming the problem.
    QTest::addRow("unknown list") << QStringList{"print", "invoices", "out.pdf"} << "invoices is no list";
    QTest::addRow("no output") << QStringList{"print", "locations"} << "expected WHAT and OUT.pdf";
    QTest::addRow("bad date") << QStringList{"print", "locations", "out.pdf", "--date", "2026-02-30"}
                              << "2026-02-30 does not exist";
    QTest::addRow("unknown option") << QStringList{"print", "locations", "out.pdf", "--landscape"}
                                    << "unknown option --landscape";
}

void TestVelmoraCliPrint::badArgumentsShowUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    // The --db option is appended to the fetched copy of the arguments, after the print arguments.
    const ProgramResult result = cli(arguments << QStringLiteral("--db") << m_path);
    // A usage error exits with 2, unlike the failed write further down, which exits with 1.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(problem), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("velmora_cli print WHAT OUT.pdf")), qPrintable(result.err));
    // The relative out.pdf is checked in this test process's working directory.
    QVERIFY(!QFile::exists(QStringLiteral("out.pdf")));
}

void TestVelmoraCliPrint::unwritableOutputIsAnError()
{
    // The folder in this path does not exist, and the program must report that rather than create
    // it.
    const QString out = m_sandbox->path() + QStringLiteral("/no/such/folder/list.pdf");
    const ProgramResult result = cli({QStringLiteral("print"), QStringLiteral("regions"), out, QStringLiteral("--db"), m_path});
    // An unwritable output is a runtime failure, so the exit code is 1, not the usage code 2.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("does not exist")), qPrintable(result.err));
}

QTEST_MAIN(TestVelmoraCliPrint)
#include "tst_velmora_cli_print.moc"
