// velmora_cli print day|week|month|year and export: the calendar of a small
// database printed as its window prints it, each appointment on its day, and
// its events written to files another program reads back.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "foundation/date_time.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/pdf_words.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace velmora;
using velmora::test::ProgramResult;

// All tests share one database built once in initTestCase, and each writes output to a file of its
// own name. January 2027 holds three single appointments and a Yoga series with one moved and one
// deleted occurrence.
class TestVelmoraCliCalendar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sandbox.reset(); }

    void monthPutsEachAppointmentOnItsDay();
    void viewsPrintTheirPeriod_data();
    void viewsPrintTheirPeriod();
    void excelExportHoldsOneRowPerOccurrence();
    void textExportAsTable();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();

private:
    // Appends --db to every call, so the error cases also run against the shared database.
    ProgramResult cli(QStringList arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"),
                                         arguments << QStringLiteral("--db") << m_path, 60000);
    }
    // Every date in these tests lies in January 2027; hour and minute default to midnight.
    static DateTime at(int day, int hour = 0, int minute = 0)
    {
        return DateTime::fromParts(2027, 1, day, hour, minute);
    }

    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
};

void TestVelmoraCliCalendar::initTestCase()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    // Fixes "now" at 10 January 2027, inside the month every test prints or exports.
    m_sandbox->setFakeNow(QStringLiteral("2027-01-10T09:00:00"));
    m_path = m_sandbox->path() + QStringLiteral("/calendar.mdb");
    createDatabase(m_path);
    // A writable connection: rows are inserted directly, without going through the CLI.
    const auto db = DbConnection::open(m_path);
    const QVariant user = db->scalar(QStringLiteral("SELECT MIN(UserID) FROM Users"));
    // Inserts one appointment (IsTask 0) for the lowest user and returns its row id from
    // last_insert_rowid. The series setup needs that id to link rows.
    const auto appointment = [&](const QString& subject, DateTime start, DateTime finish) {
        db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID) "
                                   "VALUES (0, ?1, ?2, ?3, ?4)"),
                    {subject, start.toDays(), finish.toDays(), user});
        return db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    };
    appointment(QStringLiteral("Budget"), at(15, 10), at(15, 11));
    appointment(QStringLiteral("Dentist"), at(4, 16), at(4, 17));
    appointment(QStringLiteral("Inventory"), at(28, 9), at(28, 12));
    // Yoga on Wednesdays at 18:00, six times from 6 January; the 13th moved
    // to Thursday the 14th, the 20th deleted.
    db->execute(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                               "PatternStartDate, NoEndDate, EndType, Occurrences, StartTime, Duration) "
                               "VALUES (1, 1, 8, ?1, 0, 2, 6, ?2, 60)"),
                {at(6).toDays(), at(6, 18).timePart().toDays()});
    // StartTime stores only the time part of 18:00, and Duration is 60 minutes, matching the
    // 18:00–19:00 master row. Six weekly dates from 6 January are the 6th, 13th, 20th and 27th,
    // then 3 and 10 February.
    const QVariant pattern = db->scalar(QStringLiteral("SELECT last_insert_rowid()"));
    // The master Yoga row carries the first occurrence's times and is linked to the pattern
    // afterwards.
    const qint64 yoga = appointment(QStringLiteral("Yoga"), at(6, 18), at(6, 19));
    db->execute(QStringLiteral("UPDATE ITask SET IsRecurring = 1, RecurrenceState = 1, IRecurrencePatternID = ?1 "
                               "WHERE ITaskID = ?2"),
                {pattern, yoga});
    // Each exception is its own ITask row pointing at the master through ParentID, plus an
    // Exceptions row keyed by the occurrence's original start. Only state 3 sets IsDeleted.
    const auto occurrence = [&](DateTime original, int state, DateTime start) {
        const qint64 id = appointment(QStringLiteral("Yoga"), start, start.addMinutes(60));
        db->execute(QStringLiteral("UPDATE ITask SET IsRecurring = 1, RecurrenceState = ?1, ParentID = ?2 "
                                   "WHERE ITaskID = ?3"),
                    {state, yoga, id});
        db->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) "
                                   "VALUES (?1, ?2, ?3, ?4)"),
                    {id, yoga, original.toDays(), state == 3 ? 1 : 0});
    };
    // The moved occurrence: original 13 January, new start 14 January 18:00, one hour long through
    // addMinutes(60).
    occurrence(at(13, 18), 4, at(14, 18));
    // The deleted occurrence: its start equals the original 20 January, and IsDeleted becomes 1.
    occurrence(at(20, 18), 3, at(20, 18));
}

void TestVelmoraCliCalendar::monthPutsEachAppointmentOnItsDay()
{

    const QString out = m_sandbox->path() + QStringLiteral("/month.pdf");
    // --date 15 January picks the month to print.
    const ProgramResult result = cli({QStringLiteral("print"), QStringLiteral("month"), out, QStringLiteral("--date"),
                                      QStringLiteral("2027-01-15")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QList<QList<velmora::test::PdfWord>> pages = velmora::test::PdfWords(out);
    QVERIFY(!pages.isEmpty());
    const velmora::test::PdfMonthGrid grid(pages.first(), 31, 5); // 1 January 2027 is a Friday
    QVERIFY(grid.complete());
    QCOMPARE(grid.countIn(15, QStringLiteral("Budget")), 1);
    QCOMPARE(grid.countIn(4, QStringLiteral("Dentist")), 1);
    QCOMPARE(grid.countIn(28, QStringLiteral("Inventory")), 1);
    // Of the six occurrences, January shows Yoga on the 6th, 14th and 27th. The moved one appears
    // on its new day, and none appears on its original 13th or on the deleted 20th.
    for (int day : {6, 14, 27})
        QVERIFY2(grid.countIn(day, QStringLiteral("Yoga")) == 1, qPrintable(QString::number(day)));
    for (int day : {13, 20})
        QCOMPARE(grid.countIn(day, QStringLiteral("Yoga")), 0);
    QVERIFY(velmora::test::PdfText(out).contains(QStringLiteral("January 2027")));
}

void TestVelmoraCliCalendar::viewsPrintTheirPeriod_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    // For 14 January, the day view is titled with that Thursday and shows the moved Yoga. The week
    // of 10–16 January holds Yoga on the 14th and Budget on the 15th. The year view is checked
    // only for its title.
    QTest::newRow("day") << "day" << "Thursday, 14 January 2027" << QStringList{"Yoga"};
    QTest::newRow("week") << "week" << "10–16 January 2027" << QStringList{"Yoga", "Budget"};
    QTest::newRow("year") << "year" << "2027" << QStringList{};
}

void TestVelmoraCliCalendar::viewsPrintTheirPeriod()
{
    QFETCH(QString, view);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    const QString out = m_sandbox->path() + QLatin1Char('/') + view + QStringLiteral(".pdf");
    const ProgramResult result =
        cli({QStringLiteral("print"), view, out, QStringLiteral("--date"), QStringLiteral("2027-01-14")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // simplified() collapses runs of whitespace, so a title broken across lines still matches.
    const QString text = velmora::test::PdfText(out).simplified();
    QVERIFY2(text.contains(title), qPrintable(text));
    for (const QString& caption : captions)
        QVERIFY2(text.contains(caption), qPrintable(caption));
}

void TestVelmoraCliCalendar::excelExportHoldsOneRowPerOccurrence()
{
    const QString out = m_sandbox->path() + QStringLiteral("/january.xlsx");
    // 1 to 31 January yields six events: Dentist, Budget, Inventory and three Yoga occurrences.
    const ProgramResult result = cli({QStringLiteral("export"), QStringLiteral("xlsx"), QStringLiteral("2027-01-01"),
                                      QStringLiteral("2027-01-31"), out, QStringLiteral("--table")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("6 events")), qPrintable(result.out));

    // Read back by a spreadsheet reader of its own: subject, start and end of every row.
    QProcess python;
    // The script finds the subject, start and end columns by header name, ignoring case, so column
    // order in the workbook does not matter. It prints month-day and times for each data row.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "rows = list(sheet.iter_rows(values_only=True))\n"
                                 "head = [str(h).lower() for h in rows[0]]\n"
                                 "s = next(i for i, h in enumerate(head) if h in ('subject', 'caption'))\n"
                                 "b = next(i for i, h in enumerate(head) if h.startswith('start'))\n"
                                 "e = next(i for i, h in enumerate(head) if h.startswith('end') or "
                                 "h.startswith('finish'))\n"
                                 "for r in rows[1:]:\n"
                                 "    print(r[s], r[b].strftime('%m-%d %H:%M'), r[e].strftime('%H:%M'))\n"),
                  out});
    QVERIFY(python.waitForFinished(30000));
    // A Python failure, such as no header matching and next() raising StopIteration, shows up as
    // non-empty stderr.
    QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
    const QStringList rows = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    // Rows are compared in order, so the export must list events by start time.
    QCOMPARE(rows, QStringList({"Dentist 01-04 16:00 17:00", "Yoga 01-06 18:00 19:00", "Yoga 01-14 18:00 19:00",
                                "Budget 01-15 10:00 11:00", "Yoga 01-27 18:00 19:00", "Inventory 01-28 09:00 12:00"}));
}

void TestVelmoraCliCalendar::textExportAsTable()
{
    const QString out = m_sandbox->path() + QStringLiteral("/fortnight.txt");
    // 4 to 15 January covers Dentist on the 4th, Yoga on the 6th and the moved 14th, and Budget on
    // the 15th.
    const ProgramResult result = cli({QStringLiteral("export"), QStringLiteral("txt"), QStringLiteral("2027-01-04"),
                                      QStringLiteral("2027-01-15"), out, QStringLiteral("--table")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splits on LF or CRLF, so either line ending passes.
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split(QRegularExpression(QStringLiteral("\r?\n")));
    QCOMPARE(lines.size(), 5); // the header and four events
    // Every line, the header included, must be tab-separated.
    for (const QString& line : lines)
        QVERIFY(line.contains(QLatin1Char('\t')));
    QVERIFY(lines.at(1).contains(QStringLiteral("Dentist")));
    QVERIFY(lines.at(4).contains(QStringLiteral("Budget")));
}

void TestVelmoraCliCalendar::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // Each row pairs bad arguments with its specific complaint; the usage line is checked
    // separately for all of them.
    QTest::addRow("unknown format") << QStringList{"export", "pdf", "2027-01-01", "2027-01-31", "out.pdf"}
                                    << "pdf is no export format";
    QTest::addRow("missing output") << QStringList{"export", "xml", "2027-01-01", "2027-01-31"}
                                    << "expected FORMAT, FROM, TO and OUT";
    QTest::addRow("reversed days") << QStringList{"export", "xml", "2027-02-01", "2027-01-31", "out.xml"}
                                   << "FROM lies after TO";
    // 2027 is not a leap year, so 29 February does not exist.
    QTest::addRow("bad day") << QStringList{"print", "month", "out.pdf", "--date", "2027-02-29"}
                             << "2027-02-29 does not exist";
}

void TestVelmoraCliCalendar::badArgumentsShowUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const ProgramResult result = cli(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(problem), qPrintable(result.err));
    // Every refusal must also print the export usage, whether the failing command was export or
    // print.
    QVERIFY2(result.err.contains(QStringLiteral("velmora_cli export FORMAT FROM TO OUT")), qPrintable(result.err));
}

QTEST_MAIN(TestVelmoraCliCalendar)
#include "tst_velmora_cli_calendar.moc"
