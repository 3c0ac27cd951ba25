// velmora_cli add: one appointment written as the editor writes it, seen by
// the agenda, with its reminder timed before the start; bad input refused
// in one line without touching the file.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "foundation/clock.h"
#include "foundation/date_time.h"
#include "foundation/window_messages.h"
#include "tests/support/debug_capture.h"
#include "tests/support/database_digest.h"
#include "tests/support/program_process.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace velmora;
using velmora::test::ProgramResult;

class TestVelmoraCliAdd : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_sandbox.reset(); }

    void addedAppointmentIsInTheAgenda();
    void remindWritesTheReminderBeforeTheStart();
    void allDayCoversTheDay();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void reminderReachesTheAlertWindow();

private:
    // Takes the arguments by value and always appends --db with the sandbox database, so the token
    // after a caller's last argument is --db. The bad-input table relies on this for a bare
    // --remind. The call waits up to 60000 for the program to end.
    ProgramResult cli(QStringList arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_cli"),
                                         arguments << QStringLiteral("--db") << m_path, 60000);
    }
    // Opens a new read connection for each query, so every call sees whatever the separate CLI
    // process has written by then.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        return DbConnection::openForReading(m_path)->scalar(sql, values);
    }
    // A missing or unreadable file hashes to an empty array, which still compares equal to another
    // empty result.
    QByteArray fileHash() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }

    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
    // Lowest UserID in the freshly created database, passed to --user wherever a valid user is
    // needed.
    qint64 m_user = 0;
};

void TestVelmoraCliAdd::init()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    // Fixes "now" at 08:00 on 1 March 2027. The reminder test relies on its appointment falling on
    // that same day.
    m_sandbox->setFakeNow(QStringLiteral("2027-03-01T08:00:00"));
    m_path = m_sandbox->path() + QStringLiteral("/items.mdb");
    createDatabase(m_path);
    // Read right after createDatabase, so it names a user row that creation itself made.
    m_user = DbConnection::openForReading(m_path)->scalar(QStringLiteral("SELECT MIN(UserID) FROM Users")).toLongLong();
}

void TestVelmoraCliAdd::addedAppointmentIsInTheAgenda()
{
    const ProgramResult added = cli({QStringLiteral("add"), QStringLiteral("2027-03-02 14:00"), QStringLiteral("90"),
                                     QStringLiteral("Quarterly review")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    bool isNumber = false;
    // The CLI prints only the new item's id on stdout. Trimming drops the trailing newline before
    // the number is parsed.
    const qint64 id = added.out.trimmed().toLongLong(&isNumber);
    QVERIFY2(isNumber && id > 0, qPrintable(added.out));
    QCOMPARE(value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1 AND IsTask = 0"), {id}).toString(),
             QStringLiteral("Quarterly review"));
    // The end is derived as start plus minutes: 14:00 plus 90 gives 15:30 on the same day.
    QCOMPARE(DateTime::fromDays(value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {id}).toDouble()),
             DateTime::fromParts(2027, 3, 2, 15, 30));
    // Without --remind, no reminder is set.
    QCOMPARE(value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 0);
    // The record rules ran: a resource and the reminder information.
    QVERIFY(value(QStringLiteral("SELECT UserID FROM ITask WHERE ITaskID = ?1"), {id}).toLongLong() > 0);

    // An agenda whose start and end are both 2 March must list the new subject.
    const ProgramResult agenda =
        cli({QStringLiteral("agenda"), QStringLiteral("2027-03-02"), QStringLiteral("2027-03-02")});
    QCOMPARE(agenda.exitCode, 0);
    QVERIFY2(agenda.out.contains(QStringLiteral("Quarterly review")), qPrintable(agenda.out));
}

void TestVelmoraCliAdd::remindWritesTheReminderBeforeTheStart()
{
    // With --remind 15 and an explicit --user, the reminder time should be 09:30 minus 15 minutes,
    // which is 09:15.
    const ProgramResult added = cli({QStringLiteral("add"), QStringLiteral("2027-03-01 09:30"), QStringLiteral("45"),
                                     QStringLiteral("Dentist"), QStringLiteral("--remind"), QStringLiteral("15"),
                                     QStringLiteral("--user"), QString::number(m_user)});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const qint64 id = added.out.trimmed().toLongLong();
    QCOMPARE(value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 1);
    // The appointment reaches its reminder row through ReminderID, which is then used to query
    // Reminders.
    const qint64 reminder = value(QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ?1"), {id}).toLongLong();
    QVERIFY(reminder > 0);
    QCOMPARE(DateTime::fromDays(
                 value(QStringLiteral("SELECT ReminderTime FROM Reminders WHERE ReminderID = ?1"), {reminder}).toDouble()),
             DateTime::fromParts(2027, 3, 1, 9, 15));
    QCOMPARE(value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"), {reminder})
                 .toInt(),
             15);
    // Due today, so it is marked for today's search.
    QCOMPARE(value(QStringLiteral("SELECT IsTodayReminder FROM Reminders WHERE ReminderID = ?1"), {reminder}).toInt(), 1);
    // ReminderInfo on the appointment must be filled in as well as the Reminders row.
    QVERIFY(!value(QStringLiteral("SELECT ReminderInfo FROM ITask WHERE ITaskID = ?1"), {id}).toString().isEmpty());
}

void TestVelmoraCliAdd::allDayCoversTheDay()
{
    // An all-day add given 10:00 and 60 minutes is stretched over the whole day, from 00:00 on 5
    // March to 00:00 on 6 March. The given time and length are not kept.
    const ProgramResult added = cli({QStringLiteral("add"), QStringLiteral("2027-03-05 10:00"), QStringLiteral("60"),
                                     QStringLiteral("Fair"), QStringLiteral("--all-day")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const qint64 id = added.out.trimmed().toLongLong();
    QCOMPARE(value(QStringLiteral("SELECT IsAllDayEvent FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 1);
    QCOMPARE(DateTime::fromDays(value(QStringLiteral("SELECT StartDate FROM ITask WHERE ITaskID = ?1"), {id}).toDouble()),
             DateTime::fromParts(2027, 3, 5));
    QCOMPARE(DateTime::fromDays(value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {id}).toDouble()),
             DateTime::fromParts(2027, 3, 6));
}

// Each row gives arguments the CLI must reject, plus a fragment its single error line must
// contain. 2027-02-30 and 25:00 are well-formed digits that name no real day or hour.
void TestVelmoraCliAdd::badInputWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addRow("unreadable date") << QStringList{"add", "03/01/2027 09:30", "45", "Dentist"} << "YYYY-MM-DD HH:MM";
    QTest::addRow("no such day") << QStringList{"add", "2027-02-30 09:30", "45", "Dentist"} << "YYYY-MM-DD HH:MM";
    QTest::addRow("no such hour") << QStringList{"add", "2027-03-01 25:00", "45", "Dentist"} << "YYYY-MM-DD HH:MM";
    QTest::addRow("zero minutes") << QStringList{"add", "2027-03-01 09:30", "0", "Dentist"} << "MINUTES";
    QTest::addRow("negative minutes") << QStringList{"add", "2027-03-01 09:30", "-5", "Dentist"} << "MINUTES";
    QTest::addRow("empty subject") << QStringList{"add", "2027-03-01 09:30", "45", "  "} << "subject";
    QTest::addRow("unknown user") << QStringList{"add", "2027-03-01 09:30", "45", "Dentist", "--user", "9999"}
                                  << "no user 9999";
    QTest::addRow("user no number") << QStringList{"add", "2027-03-01 09:30", "45", "Dentist", "--user", "kim"}
                                    << "user";
    QTest::addRow("remind no number") << QStringList{"add", "2027-03-01 09:30", "45", "Dentist", "--remind", "soon"}
                                      << "--remind";
    QTest::addRow("remind negative") << QStringList{"add", "2027-03-01 09:30", "45", "Dentist", "--remind", "-15"}
                                     << "--remind";
    // cli() appends --db right after the bare --remind, so the expected message names that token.
    QTest::addRow("remind missing") << QStringList{"add", "2027-03-01 09:30", "45", "Dentist", "--remind"}
                                    << "--db";
    // Three positional arguments leave SUBJECT missing.
    QTest::addRow("too few") << QStringList{"add", "2027-03-01 09:30", "45"} << "SUBJECT";
}

void TestVelmoraCliAdd::badInputWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    // The file is checked two ways, as raw bytes through SHA-1 and as a digest of the database
    // contents. Both are compared after the run.
    const QByteArray before = fileHash();
    const auto digest = velmora::test::databaseDigest(m_path);
    const ProgramResult result = cli(arguments);
    // Refusal means exit code 2, exactly one line on stderr (no newline left after trimming), and
    // nothing on stdout.
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY2(result.err.contains(problem), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
    QCOMPARE(fileHash(), before);
    QCOMPARE(velmora::test::databaseDigest(m_path), digest);
}

// The launcher bar and the alert program run on one fake clock; the added
// appointment's reminder is shown when that clock passes 09:15.
void TestVelmoraCliAdd::reminderReachesTheAlertWindow()
{
    const QString alertCaption = QStringLiteral("Velmora Message");
    const QString searchEnds = QStringLiteral("TDMReminder.GetReminders: Stop running!");
    constexpr int kWait = 15000;
    velmora::test::Sandbox& sandbox = *m_sandbox;
    // The add below calls runProgram directly rather than cli(), so no --db is given. The test
    // expects its reminder to appear in this install-root database, which rows reads.
    const QString installed = sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
    velmora::test::ReminderRows rows(installed);
    // The configuration is written before the bar is started.
    QFile config(sandbox.installRoot() + QStringLiteral("Config/Config.INI"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[StartUp]\nAutoLoadVelmora=0\n\n[AutoBackupDB]\nIsAutoBackupDB=0\n");
    config.close();
    const QString clockFile = sandbox.path() + QStringLiteral("/clock");
    // The shared clock starts at 09:00, fifteen minutes before the reminder time.
    QVERIFY(FileClock::write(clockFile, DateTime::fromParts(2027, 3, 1, 9, 0)));
    sandbox.setEnv("VELMORA_FAKE_CLOCK_FILE", clockFile);
    // Clears the fixed time set in init. From here on, the test moves time only through the clock
    // file.
    sandbox.setFakeNow(QString());
    velmora::test::DebugCapture capture;
    // Counts debug lines that mark the end of a reminder search; each finished search adds one.
    auto searches = [&] { return capture.messages().filter(searchEnds).size(); };

    velmora::test::ProgramProcess bar(sandbox, QStringLiteral("velmora_bar"));
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(QStringLiteral("Velmora TopBar")));
    // Waiting for exactly one finished search means the bar is already running its searches before
    // the appointment is added.
    QTRY_VERIFY_WITH_TIMEOUT(searches() == 1, kWait); // nothing due at start

    const ProgramResult added = velmora::test::runProgram(
        sandbox, QStringLiteral("velmora_cli"),
        {QStringLiteral("add"), QStringLiteral("2027-03-01 09:30"), QStringLiteral("45"), QStringLiteral("Dentist"),
         QStringLiteral("--remind"), QStringLiteral("15")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    // Adding alone must not raise the alert while the clock still reads 09:00.
    QVERIFY(!WindowExists(alertCaption));

    // Moves the clock to two seconds before 09:15, then waits up to kWait for the alert window.
    QVERIFY(FileClock::write(clockFile, DateTime::fromParts(2027, 3, 1, 9, 14, 58)));
    QVERIFY(bar.waitForCaption(alertCaption, kWait));
    // The queued notification row and its subject tie the alert to the appointment just added.
    QTRY_COMPARE_WITH_TIMEOUT(rows.queuedCount(), qint64(1), kWait);
    QCOMPARE(rows.connection().scalar(QStringLiteral("SELECT Subject FROM TempNotification")).toString(),
             QStringLiteral("Dentist"));

    // Closes the alert by message and waits for it to go, then stops the bar before cleanup resets
    // the sandbox.
    SendMessageToWindow(alertCaption, WM_CloseFormSilently, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!WindowExists(alertCaption), kWait);
    bar.terminate();
}

QTEST_MAIN(TestVelmoraCliAdd)
#include "tst_velmora_cli_add.moc"
