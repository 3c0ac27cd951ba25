// velmora_cli agenda as a real process on a small database built here: plain
// items, a weekly series with a changed and a deleted occurrence, a task and
// a second user's item; the sample set; and what it does with bad input.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "foundation/date_time.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using velmora::DateTime;
using velmora::DbConnection;
using velmora::test::ProgramResult;

namespace {

double days(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(year, month, day, hour, minute).toDays();
}

} // namespace

class TestVelmoraCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_sandbox.reset(); }

    void agendaListsEveryOccurrenceInOrder_data();
    void agendaListsEveryOccurrenceInOrder();
    void agendaLeavesTheFileUnchanged();
    void sampleDatabaseGivesAnAgenda();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void missingDatabaseIsReported();
    void daysThatDoNotExistAreNamed_data();
    void daysThatDoNotExistAreNamed();
    void subjectsArePrintedWholeAndEscaped();
    void failedOutputIsAnError();

private:
    ProgramResult cli(const QStringList& arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"), arguments, 60000);
    }
    // Inserts one ITask row and returns its new ID. IsRecurring is set from state, so any non-zero
    // state marks the row recurring; a pattern of 0 is stored as NULL rather than as 0.
    qint64 addItem(DbConnection& db, const QString& subject, double start, double due, qint64 user, bool isTask = false,
                   int state = 0, qint64 parent = 0, qint64 pattern = 0)
    {
        db.execute(QStringLiteral("INSERT INTO ITask (Subject, StartDate, DueDate, UserID, IsTask, RecurrenceState, "
                                  "ParentID, IRecurrencePatternID, IsRecurring) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {subject, start, due, user, isTask, state, parent, pattern ? QVariant(pattern) : QVariant(),
                    state != 0});
        return db.lastInsertRowId();
    }

    // Recreated by init and dropped by cleanup, so each test function gets a fresh sandbox and a
    // fresh database.
    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
    qint64 m_owner = 0;
    qint64 m_other = 0;
    // Maps the short names used in the data tables to the ITask IDs they got here, because the
    // printed agenda lines carry those IDs.
    QMap<QString, qint64> m_ids;
};

void TestVelmoraCli::init()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    m_path = m_sandbox->path() + QStringLiteral("/agenda.mdb");
    velmora::createDatabase(m_path);
    auto db = DbConnection::open(m_path);
    // Relies on createDatabase leaving at least one user; the lowest ID is taken as the owner, and
    // Bea is added after it as the second user.
    m_owner = db->scalar(QStringLiteral("SELECT MIN(UserID) FROM Users")).toLongLong();
    db->execute(QStringLiteral("INSERT INTO Users (FullName) VALUES ('Bea')"));
    m_other = db->lastInsertRowId();

    // Appointments on the same day, 10:00 and 12:00, give a fixed order when both are listed.
    m_ids[QStringLiteral("dentist")] = addItem(*db, QStringLiteral("Dentist"), days(2024, 3, 5, 10), days(2024, 3, 5, 11), m_owner);
    m_ids[QStringLiteral("lunch")] = addItem(*db, QStringLiteral("Lunch with Bea"), days(2024, 3, 5, 12), days(2024, 3, 5, 13), m_other);
    // A task spanning two days; it is expected once, under its start day, with 00:00 times.
    m_ids[QStringLiteral("taxes")] = addItem(*db, QStringLiteral("File taxes"), days(2024, 3, 6), days(2024, 3, 8), m_owner, true);
    // Starts on 24 March and ends after midnight, so it shows whether TO includes the whole of its
    // day.
    m_ids[QStringLiteral("late")] = addItem(*db, QStringLiteral("Late call"), days(2024, 3, 24, 23, 30), days(2024, 3, 25, 0, 15), m_owner);
    // Starts at 00:00 the day after the ranges end and is never expected, so anything at or after
    // that midnight must be left out.
    addItem(*db, QStringLiteral("Next month"), days(2024, 3, 25), days(2024, 3, 25, 1), m_owner);
    // Ends inside the range but starts the evening before it and is never expected, so items are
    // picked by their start, not by overlap.
    addItem(*db, QStringLiteral("Last month"), days(2024, 3, 3, 23, 59), days(2024, 3, 4, 0, 30), m_owner);

    // Mondays at 9:00 for an hour, from 4 March on; the master row's own
    // times differ from its pattern's on purpose.
    db->execute(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                               "PatternStartDate, NoEndDate, Occurrences, StartTime, EndTime, Duration) "
                               "VALUES (1, 1, 2, ?, 1, 10, ?, ?, 60)"),
                {days(2024, 3, 4), DateTime::fromParts(1899, 12, 30, 9).toDays(),
                 DateTime::fromParts(1899, 12, 30, 10).toDays()});
    const qint64 pattern = db->lastInsertRowId();
    // The expected master line reads 09:00 to 10:00, so the occurrence times must come from the
    // pattern, not from this row's 07:00 to 07:30.
    const qint64 master = addItem(*db, QStringLiteral("Team meeting"), days(2024, 3, 4, 7), days(2024, 3, 4, 7, 30),
                                  m_owner, false, 1, 0, pattern);
    m_ids[QStringLiteral("master")] = master;
    // 11 March moved to Tuesday afternoon; 18 March deleted.
    const qint64 changed = addItem(*db, QStringLiteral("Team meeting, moved"), days(2024, 3, 12, 14),
                                   days(2024, 3, 12, 15), m_owner, false, 4, master);
    m_ids[QStringLiteral("changed")] = changed;
    // OriginalDate ties the moved row to the 11 March 9:00 occurrence it replaces, so that
    // occurrence is printed only as the moved row on 12 March.
    db->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) VALUES (?, ?, ?, 0)"),
                {changed, master, days(2024, 3, 11, 9)});
    // This row still has in-range times and the owner as user, so only the IsDeleted flag below
    // keeps it, and the 18 March occurrence, out of the agenda.
    const qint64 deleted = addItem(*db, QStringLiteral("Team meeting"), days(2024, 3, 18, 9), days(2024, 3, 18, 10),
                                   m_owner, false, 3, master);
    db->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) VALUES (?, ?, ?, 1)"),
                {deleted, master, days(2024, 3, 18, 9)});
}

void TestVelmoraCli::agendaListsEveryOccurrenceInOrder_data()
{
    QTest::addColumn<bool>("onlyOwner");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected"); // names in m_ids, in order
    // Sorted by start: 4 March 9:00, 5 March 10:00 and 12:00, 6 March, 12 March 14:00, 24 March
    // 23:30; the 18 March and 25 March meetings are absent.
    const QStringList all{"master", "dentist", "lunch", "taxes", "changed", "late"};
    QTest::addRow("every user") << false << QStringLiteral("2024-03-24") << all;
    QStringList owner = all;
    owner.removeAll(QStringLiteral("lunch"));
    QTest::addRow("one user") << true << QStringLiteral("2024-03-24") << owner;
    // FROM equals TO, so a single day is a valid range; the 3 March evening item is still
    // excluded.
    QTest::addRow("one day") << false << QStringLiteral("2024-03-04") << QStringList{"master"};
}

void TestVelmoraCli::agendaListsEveryOccurrenceInOrder()
{
    QFETCH(bool, onlyOwner);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    // An unknown name gives ID 0, which would make the expected line fail to match rather than
    // throw.
    const auto id = [&](const char* name) { return QString::number(m_ids.value(QLatin1String(name))); };
    const QMap<QString, QString> lines{
        {"master", "2024-03-04 09:00\t2024-03-04 10:00\t" + id("master") + "\tTeam meeting"},
        {"dentist", "2024-03-05 10:00\t2024-03-05 11:00\t" + id("dentist") + "\tDentist"},
        {"lunch", "2024-03-05 12:00\t2024-03-05 13:00\t" + id("lunch") + "\tLunch with Bea"},
        {"taxes", "2024-03-06 00:00\t2024-03-08 00:00\t" + id("taxes") + "\tFile taxes"},
        {"changed", "2024-03-12 14:00\t2024-03-12 15:00\t" + id("changed") + "\tTeam meeting, moved"},
        {"late", "2024-03-24 23:30\t2024-03-25 00:15\t" + id("late") + "\tLate call"},
    };
    QStringList arguments{QStringLiteral("agenda"), QStringLiteral("2024-03-04"), to, QStringLiteral("--db"), m_path};
    // Without --user every user's items are listed; with it, Bea's lunch drops out.
    if (onlyOwner)
        arguments << QStringLiteral("--user") << QString::number(m_owner);
    const ProgramResult result = cli(arguments);
    // Checked before the exit code so that a failure shows the program's own message.
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    QString wanted;
    // Every line, the last included, ends in a newline; there is no header or footer.
    for (const QString& name : expected)
        wanted += lines.value(name) + QLatin1Char('\n');
    QCOMPARE(result.out, wanted);
}

// Compares every byte of the file before and after a run over all of 2024, so a read that writes
// to the database fails here.
void TestVelmoraCli::agendaLeavesTheFileUnchanged()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QCOMPARE(cli({QStringLiteral("agenda"), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"),
                  QStringLiteral("--db"), m_path})
                 .exitCode,
             0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
}

void TestVelmoraCli::sampleDatabaseGivesAnAgenda()
{
    // Set before either program runs, so the tool that builds the sample data and the agenda both
    // see the same fixed time.
    m_sandbox->setFakeNow(QStringLiteral("2024-03-10T09:00:00"));
    const QString path = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
    // Removed first so --create builds the file from nothing instead of meeting an existing one.
    QFile::remove(path);
    const ProgramResult created = velmora::test::runProgram(
        *m_sandbox, QStringLiteral("velmora_dbtool"), {QStringLiteral("--create"), path, QStringLiteral("--demo")}, 60000);
    QCOMPARE(created.exitCode, 0);

    // Without --db: the installed database.
    const ProgramResult result = cli({QStringLiteral("agenda"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() > 20, qPrintable(result.out));
    // Start dates must fall in March 2024 while end dates may not; the subject may not contain a
    // tab, so each line has exactly four fields.
    static const QRegularExpression shape(
        QStringLiteral("^(2024-03-\\d\\d \\d\\d:\\d\\d)\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\t\\d+\t[^\t]*$"));
    QString previous;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // Plain string comparison orders these timestamps correctly because each has a fixed
        // width; the empty first value is less than any of them.
        QVERIFY2(previous <= match.captured(1), qPrintable(line));
        previous = match.captured(1);
    }
}

void TestVelmoraCli::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("nothing") << QStringList{};
    QTest::addRow("unknown command") << QStringList{"list", "2024-03-01", "2024-03-02"};
    QTest::addRow("one day only") << QStringList{"agenda", "2024-03-01"};
    QTest::addRow("three days") << QStringList{"agenda", "2024-03-01", "2024-03-02", "2024-03-03"};
    // Listed here as well as in the next table: here only the usage text is checked, there the
    // stated reason.
    QTest::addRow("no such month") << QStringList{"agenda", "2024-13-01", "2024-12-02"};
    QTest::addRow("not a date") << QStringList{"agenda", "yesterday", "2024-03-02"};
    QTest::addRow("from after to") << QStringList{"agenda", "2024-03-02", "2024-03-01"};
    QTest::addRow("user not a number") << QStringList{"agenda", "2024-03-01", "2024-03-02", "--user", "Bea"};
    // With --db appended, --user is followed by "--db", so this case passes only if that word is
    // also refused as a user value.
    QTest::addRow("user without value") << QStringList{"agenda", "2024-03-01", "2024-03-02", "--user"};
    QTest::addRow("unknown option") << QStringList{"agenda", "2024-03-01", "2024-03-02", "--all"};
}

void TestVelmoraCli::badArgumentsShowUsage()
{
    QFETCH(QStringList, arguments);
    // --db is appended to every row, so even "nothing" has arguments: a database but no command.
    const ProgramResult result = cli(arguments << QStringLiteral("--db") << m_path);
    // Argument errors exit with 2; a missing database and failed output exit with 1.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("Usage: velmora_cli agenda FROM TO")), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

void TestVelmoraCli::missingDatabaseIsReported()
{
    const QString missing = m_sandbox->path() + QStringLiteral("/nowhere.mdb");
    const ProgramResult result =
        cli({QStringLiteral("agenda"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-02"), QStringLiteral("--db"), missing});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("no database file at ") + missing), qPrintable(result.err));
    // Reporting the missing file must not create an empty one in its place.
    QVERIFY(!QFile::exists(missing));
}

void TestVelmoraCli::daysThatDoNotExistAreNamed_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("reason");
    QTest::addRow("30 February") << QStringList{"2027-02-30", "2027-03-02"}
                                 << QStringLiteral("2027-02-30 does not exist: 2027-02 has 28 days");
    QTest::addRow("29 February of a common year")
        << QStringList{"2027-01-01", "2027-02-29"} << QStringLiteral("2027-02-29 does not exist: 2027-02 has 28 days");
    QTest::addRow("month 13") << QStringList{"2024-13-01", "2024-12-02"}
                              << QStringLiteral("2024-13-01 does not exist: there is no month 13");
    QTest::addRow("year 0") << QStringList{"0000-01-01", "2024-12-02"}
                            << QStringLiteral("0000-01-01 does not exist: the years begin at 0001");
    // A leading minus is not read as a year; the whole text is refused as badly formed.
    QTest::addRow("a year before the era") << QStringList{"-2026-01-01", "2026-01-02"}
                                           << QStringLiteral("-2026-01-01: days are written YYYY-MM-DD");
    // The bad day is the TO argument, so the message must name whichever argument is wrong.
    QTest::addRow("a five-digit year") << QStringList{"2024-01-01", "12024-01-01"}
                                       << QStringLiteral("12024-01-01: days are written YYYY-MM-DD");
    QTest::addRow("past the calendar's end")
        << QStringList{"3999-12-01", "4000-01-31"}
        << QStringLiteral("4000-01-31 lies after 3999-12-31, the last day the calendar holds");
}

// Each refusal names the day and why it is none, not only the format.
void TestVelmoraCli::daysThatDoNotExistAreNamed()
{
    QFETCH(QStringList, days);
    QFETCH(QString, reason);
    // The days go between the command and --db, in the positions FROM and TO.
    const ProgramResult result = cli(QStringList{QStringLiteral("agenda")} << days << QStringLiteral("--db") << m_path);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("Usage: velmora_cli agenda FROM TO")), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

// A subject may hold anything: a NUL must not cut the agenda, and control
// characters (an escape sequence, a line break) must not reach the terminal
// or split the line.
void TestVelmoraCli::subjectsArePrintedWholeAndEscaped()
{
    {
        // The block ends db's lifetime before the program opens the same file.
        auto db = DbConnection::open(m_path);
        const QString subject = QStringLiteral("a\\b\tc\nd\re") + QChar(0) + QStringLiteral("f\x1b[31mred") + QChar(0x85)
            + QStringLiteral("g\u00e9h");
        db->execute(QStringLiteral("UPDATE ITask SET Subject = ? WHERE ITaskID = ?"), {subject, m_ids.value("dentist")});
    }
    // Same day as lunch, so the line after the edited one shows the output was not cut or split.
    const ProgramResult result = cli({QStringLiteral("agenda"), QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"),
                                      QStringLiteral("--db"), m_path});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    const QString id = QString::number(m_ids.value(QStringLiteral("dentist")));
    const QString lunch = QString::number(m_ids.value(QStringLiteral("lunch")));
    QCOMPARE(result.out, QStringLiteral("2024-03-05 10:00\t2024-03-05 11:00\t") + id
                             + QStringLiteral("\ta\\\\b\\tc\\nd\\re\\0f\\x1b[31mred\\u0085g\u00e9h\n"
                                              "2024-03-05 12:00\t2024-03-05 13:00\t")
                             + lunch + QStringLiteral("\tLunch with Bea\n"));
}

// Output that cannot be written (a full disk) is a failure, said on stderr.
void TestVelmoraCli::failedOutputIsAnError()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    // Runs the program directly instead of through cli, because standard output must go to a file.
    QProcess process;
    process.setProcessEnvironment(m_sandbox->processEnvironment());
    // Every write to /dev/full fails, so every write of the agenda fails.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(velmora::test::builtProgram(QStringLiteral("velmora_cli")),
                  {QStringLiteral("agenda"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
                   QStringLiteral("--db"), m_path});
    QVERIFY(process.waitForFinished(60000));
    // NormalExit shows the failed write is handled and reported, not a crash or a signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("the agenda could not be written in full")), qPrintable(err));
}

QTEST_MAIN(TestVelmoraCli)
#include "tst_velmora_cli.moc"
