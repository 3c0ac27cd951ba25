// velmora_cli import and export: a weekly series with a deleted and a
// moved occurrence written to an .ics, read into a new database, gives the
// same agenda, and a reader of its own (python's icalendar with
// recurring_ical_events) expands the file to the same lines; bad input is
// refused with exit 2, one line, and nothing written.

#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace velmora;
using velmora::test::ProgramResult;

namespace {

// Holds three VEVENTs. The first is a Monday-and-Wednesday 09:00–09:30 series until 10 February,
// with 11 January excluded and a 5-minute display alarm. The second is an override moving the 13
// January occurrence to 11:00 on the 14th. The third is an all-day first-Monday event repeated
// three times from 1 February.
const QByteArray kSeries = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:weekly@example.com\r\nDTSTAMP:20270101T000000Z\r\n"
                           "DTSTART:20270104T090000\r\nDTEND:20270104T093000\r\nSUMMARY:Stand-up\r\n"
                           "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20270210T235959\r\nEXDATE:20270111T090000\r\n"
                           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                           "END:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:weekly@example.com\r\nDTSTAMP:20270101T000000Z\r\n"
                           "RECURRENCE-ID:20270113T090000\r\nDTSTART:20270114T110000\r\nDTEND:20270114T113000\r\n"
                           "SUMMARY:Stand-up (moved)\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:review@example.com\r\nDTSTAMP:20270101T000000Z\r\n"
                           "DTSTART;VALUE=DATE:20270201\r\nDTEND;VALUE=DATE:20270202\r\nSUMMARY:Review day\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=1MO;COUNT=3\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

// The agenda lines without the item keys, which differ between databases.
QStringList withoutKeys(const QString& agenda)
{
    QStringList lines;
    for (const QString& line : agenda.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields = line.split(QLatin1Char('\t'));
        // Lines with four or more tab fields lose the third, so "start, end, key, subject" becomes
        // "start, end, subject". Shorter lines pass unchanged.
        if (fields.size() >= 4)
            fields.removeAt(2);
        lines << fields.join(QLatin1Char('\t'));
    }
    // Sorting makes the comparison independent of the order in which each database lists events.
    lines.sort();
    return lines;
}

// Expands every event between 1 January and 1 June 2027. Zone-aware times are converted to local
// time and stripped of the zone, and all-day dates get 00:00. Lines come out sorted, in the same
// start, end and subject layout that withoutKeys produces.
const char kExpand[] = R"(
import sys, datetime, icalendar, recurring_ical_events
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
def text(value):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            value = value.astimezone().replace(tzinfo=None)
        return value.strftime('%Y-%m-%d %H:%M')
    return value.strftime('%Y-%m-%d 00:00')
lines = []
for event in recurring_ical_events.of(calendar).between(datetime.date(2027, 1, 1), datetime.date(2027, 6, 1)):
    lines.append(text(event['DTSTART'].dt) + '\t' + text(event['DTEND'].dt) + '\t' + str(event['SUMMARY']))
print('\n'.join(sorted(lines)))
)";

} // namespace

// initTestCase imports the series once and exports it. Every later test reads m_first or
// m_exported, so each depends on that setup having passed.
class TestVelmoraCliInterchange : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sandbox.reset(); }

    void calendarRoundTripKeepsTheAgenda();
    void otherReaderExpandsOurFileTheSame();
    void tableExportWritesEveryRow();
    void badInputIsRefused_data();
    void badInputIsRefused();

private:
    // Unlike the other CLI helpers, this one appends no --db, so each call names its own database.
    // It waits up to 120000.
    ProgramResult cli(const QStringList& arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"), arguments, 120000);
    }
    // Creates the database through velmora_dbtool. An empty path means creation failed.
    QString newDatabase(const QString& name)
    {
        const QString path = m_sandbox->path() + QLatin1Char('/') + name;
        const ProgramResult created = velmora::test::runProgram(
            *m_sandbox, QStringLiteral("velmora_dbtool"), {QStringLiteral("--create"), path}, 60000);
        return created.exitCode == 0 ? path : QString();
    }
    // Returns the path even when the file could not be opened for writing.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_sandbox->path() + QLatin1Char('/') + name;
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_first;
    QString m_exported;
};

void TestVelmoraCliInterchange::initTestCase()
{
    // A zone with summer time, so the file must describe it in full.
    qputenv("TZ", "Europe/Berlin");
    // TZ is set before the sandbox is made and before any program runs.
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    m_sandbox->setFakeNow(QStringLiteral("2027-01-02T09:00:00"));
    m_first = newDatabase(QStringLiteral("first.mdb"));
    QVERIFY(!m_first.isEmpty());
    const ProgramResult imported =
        cli({QStringLiteral("import"), file(QStringLiteral("series.ics"), kSeries), QStringLiteral("--db"), m_first});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // Three imported matches the three VEVENT blocks in kSeries.
    QCOMPARE(imported.out.trimmed(), QStringLiteral("3 imported, 0 updated, 0 skipped"));
    m_exported = m_sandbox->path() + QStringLiteral("/exported.ics");
    const ProgramResult exported = cli({QStringLiteral("export"), QStringLiteral("appointments"), QStringLiteral("ics"),
                                        m_exported, QStringLiteral("--db"), m_first});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // The export counts two appointments, one per series, although the imported file held three
    // VEVENTs.
    QCOMPARE(exported.out.trimmed(), QStringLiteral("2 appointments written to %1").arg(m_exported));
}

void TestVelmoraCliInterchange::calendarRoundTripKeepsTheAgenda()
{
    const QString second = newDatabase(QStringLiteral("second.mdb"));
    const ProgramResult imported = cli({QStringLiteral("import"), m_exported, QStringLiteral("--db"), second});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QCOMPARE(imported.out.trimmed(), QStringLiteral("3 imported, 0 updated, 0 skipped"));

    const QStringList range{QStringLiteral("agenda"), QStringLiteral("2027-01-01"), QStringLiteral("2027-05-31"),
                            QStringLiteral("--db")};
    // The same agenda range is run on the original and on the re-imported database.
    const ProgramResult before = cli(QStringList(range) << m_first);
    const ProgramResult after = cli(QStringList(range) << second);
    QCOMPARE(before.exitCode, 0);
    const QStringList lines = withoutKeys(before.out);
    // Mondays and Wednesdays to 10 February, less the deleted 11th, with the
    // 13th moved to the 14th; and three first Mondays.
    QCOMPARE(lines.size(), 11 + 3);
    QVERIFY2(lines.contains(QStringLiteral("2027-01-14 11:00\t2027-01-14 11:30\tStand-up (moved)")),
             qPrintable(lines.join('\n')));
    // Checks the raw output, keys included, for the excluded date.
    QVERIFY(!before.out.contains(QStringLiteral("2027-01-11 09:00")));
    QCOMPARE(withoutKeys(after.out), lines);

    // The same file again adds nothing.
    const ProgramResult again = cli({QStringLiteral("import"), m_exported, QStringLiteral("--db"), second});
    // Only the first output line is compared, so anything printed after it is ignored. All three
    // events must be skipped.
    QCOMPARE(again.out.section(QLatin1Char('\n'), 0, 0), QStringLiteral("0 imported, 0 updated, 3 skipped"));
}

void TestVelmoraCliInterchange::otherReaderExpandsOurFileTheSame()
{
    QProcess python;
    // Passes the script with -c and the exported file as sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kExpand), m_exported});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList expanded =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const ProgramResult agenda = cli({QStringLiteral("agenda"), QStringLiteral("2027-01-01"),
                                      QStringLiteral("2027-05-31"), QStringLiteral("--db"), m_first});
    // Exact match: the Python expansion must give the same sorted lines as the agenda with keys
    // removed.
    QCOMPARE(expanded, withoutKeys(agenda.out));

    // The zone is described in full, winter and summer time.
    QFile text(m_exported);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    QVERIFY(bytes.contains("BEGIN:VTIMEZONE"));
    QVERIFY(bytes.contains("TZID:Europe/Berlin"));
    QVERIFY(bytes.contains("BEGIN:STANDARD"));
    QVERIFY(bytes.contains("BEGIN:DAYLIGHT"));
    // The series start must carry the zone ID, not a UTC or floating time.
    QVERIFY(bytes.contains("DTSTART;TZID=Europe/Berlin:20270104T090000"));
    QVERIFY(bytes.contains("EXDATE"));
    QVERIFY(bytes.contains("RECURRENCE-ID"));
    QVERIFY(bytes.contains("TRIGGER:-PT5M"));
}

void TestVelmoraCliInterchange::tableExportWritesEveryRow()
{
    const QString out = m_sandbox->path() + QStringLiteral("/appointments.csv");
    const ProgramResult exported = cli({QStringLiteral("export"), QStringLiteral("appointments"), QStringLiteral("csv"),
                                        out, QStringLiteral("--db"), m_first});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // The two series and their two occurrence rows.
    QCOMPARE(exported.out.trimmed(), QStringLiteral("4 appointments written to %1").arg(out));
}

void TestVelmoraCliInterchange::badInputIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // "@" marks a path inside the sandbox. Rewritten paths starting with "out" are recorded as
    // files that must not appear.
    QTest::addRow("import of a missing file") << QStringList{"import", "nowhere.ics"} << "there is no file";
    QTest::addRow("import of an unknown type") << QStringList{"import", "@notes.doc"} << ".doc";
    QTest::addRow("import of a malformed calendar") << QStringList{"import", "@broken.ics"} << "Line 2";
    QTest::addRow("import without a file") << QStringList{"import"} << "expected one FILE";
    QTest::addRow("contacts as iCalendar") << QStringList{"export", "contacts", "ics", "@out.ics"} << "vCard";
    QTest::addRow("tasks as vCard") << QStringList{"export", "tasks", "vcf", "@out.vcf"} << "contacts only";
    QTest::addRow("an unknown format") << QStringList{"export", "notes", "pdf", "@out.pdf"} << "csv, tsv, xlsx";
    QTest::addRow("no output file") << QStringList{"export", "tasks", "csv"} << "KIND, FORMAT and OUT";
}

void TestVelmoraCliInterchange::badInputIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    // Both input files are rewritten for every data row.
    file(QStringLiteral("notes.doc"), "text");
    file(QStringLiteral("broken.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Cut");
    // The database size is taken before the run; a refused command must leave it unchanged.
    const qint64 before = QFileInfo(m_first).size();
    QStringList written;
    for (QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('@'))) {
            // For example, "@out.ics" becomes the sandbox path plus "/out.ics" and is added to
            // written, while "@notes.doc" is rewritten but not added.
            argument = m_sandbox->path() + QLatin1Char('/') + argument.mid(1);
            if (argument.startsWith(m_sandbox->path() + QStringLiteral("/out")))
                written << argument;
        }
    }
    const ProgramResult result = cli(arguments << QStringLiteral("--db") << m_first);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    // The error must fit on one line and stdout must stay empty, alongside exit code 2.
    QCOMPARE(result.err.trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY2(result.err.contains(problem), qPrintable(result.err));
    for (const QString& path : written)
        QVERIFY(!QFile::exists(path));
    QCOMPARE(QFileInfo(m_first).size(), before);
}

QTEST_MAIN(TestVelmoraCliInterchange)
#include "tst_velmora_cli_interchange.moc"
