// velmora_dbtool as a real process: making a new database, with and without
// the sample set, never over an existing file, and what it does with bad input.

#include "foundation/date_time.h"
#include "tests/datastore/database_probe.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using velmora::DateTime;
using velmora::test::DatabaseProbe;
using velmora::test::ProgramResult;

// Each test function gets a fresh sandbox from init(), so a database left by one test cannot
// satisfy or spoil another.
class TestVelmoraDbtool : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<velmora::test::Sandbox>();
        // The database sits under the install root's Data folder.
        m_path = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        // Any file already at that path is removed, so every test starts with none there.
        QFile::remove(m_path);
    }
    void cleanup() { m_sandbox.reset(); }

    void createMakesAnEmptyDatabase();
    void demoFillsItAroundTheClocksDay_data();
    void demoFillsItAroundTheClocksDay();
    void existingFileIsRefusedAndUntouched();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();

private:
    // Runs velmora_dbtool in the current sandbox with a 60-second limit.
    ProgramResult dbtool(const QStringList& arguments)
    {
        return velmora::test::runProgram(*m_sandbox, QStringLiteral("velmora_dbtool"), arguments, 60000);
    }
    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    QString m_path;
};

void TestVelmoraDbtool::createMakesAnEmptyDatabase()
{
    // Without --demo, the new database gets only its built-in rows.
    const ProgramResult result = dbtool({QStringLiteral("--create"), m_path});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QStringLiteral("Created ") + m_path), qPrintable(result.out));
    // A successful create writes nothing to stderr.
    QCOMPARE(result.err, QString());

    DatabaseProbe probe(m_path);
    // SQLite's integrity check must return the single word "ok".
    QCOMPARE(probe.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // The fresh file holds exactly 1 user, 22 categories and no tasks or appointments.
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Users")), qint64(1));
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Categories")), qint64(22));
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask")), qint64(0));
}

void TestVelmoraDbtool::demoFillsItAroundTheClocksDay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Both orders of the options must give the same result.
    QTest::addRow("create then demo") << QStringList{"--create", "PATH", "--demo"};
    QTest::addRow("demo first") << QStringList{"--demo", "--create", "PATH"};
}

void TestVelmoraDbtool::demoFillsItAroundTheClocksDay()
{
    QFETCH(QStringList, arguments);
    // The PATH placeholder becomes the real path, so the data rows can stay fixed.
    arguments.replaceInStrings(QStringLiteral("PATH"), m_path);
    // The demo dates must follow this fake day, not the machine's.
    m_sandbox->setFakeNow(QStringLiteral("2024-06-12T09:00:00"));

    const ProgramResult result = dbtool(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());

    // The report tells what is in the file.
    const QRegularExpressionMatch appointments =
        QRegularExpression(QStringLiteral("(\\d+) appointments, (\\d+) tasks")).match(result.out);
    // The report must state both counts, as "N appointments, M tasks".
    QVERIFY2(appointments.hasMatch(), qPrintable(result.out));
    DatabaseProbe probe(m_path);
    // Only rows with RecurrenceState = 0 are counted, and each count must equal the report's
    // number.
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0 AND RecurrenceState = 0")),
             appointments.captured(1).toLongLong());
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND RecurrenceState = 0")),
             appointments.captured(2).toLongLong());

    // The program's day is the clock's, not the machine's.
    const DateTime today = DateTime::fromParts(2024, 6, 12);
    // The stored StartDate numbers are turned back into dates to bound the spread of the demo
    // data.
    const DateTime first = DateTime::fromDays(
        probe.value(QStringLiteral("SELECT MIN(StartDate) FROM ITask WHERE RecurrenceState = 0")).toDouble());
    const DateTime last = DateTime::fromDays(
        probe.value(QStringLiteral("SELECT MAX(StartDate) FROM ITask WHERE RecurrenceState = 0")).toDouble());
    // With the clock at 2024-06-12, the earliest start must fall in [2024-03-04, 2024-04-13) and
    // the latest in (2024-08-11, 2024-09-20]. A program using the machine's day would miss both
    // windows.
    QVERIFY2(first >= today.addDays(-100) && first < today.addDays(-60), qPrintable(first.toIsoText()));
    QVERIFY2(last > today.addDays(60) && last <= today.addDays(100), qPrintable(last.toIsoText()));
}

void TestVelmoraDbtool::existingFileIsRefusedAndUntouched()
{
    // The Data folder is made here, since init only removed the file.
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    {
        // The file is closed at the end of this block, so its bytes are on disk before
        // velmora_dbtool runs.
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own data\n");
    }
    const ProgramResult result = dbtool({QStringLiteral("--create"), m_path, QStringLiteral("--demo")});
    // Refusing to overwrite exits with 1 and names both the reason and the path.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("already exists")), qPrintable(result.err));
    QVERIFY2(result.err.contains(m_path), qPrintable(result.err));
    QCOMPARE(result.out, QString());

    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes are unchanged, so nothing was written over or appended.
    QCOMPARE(file.readAll(), QByteArray("the user's own data\n"));
}

void TestVelmoraDbtool::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Every row must be refused with the usage line and exit code 2.
    QTest::addRow("create without a path") << QStringList{"--create"};
    QTest::addRow("create followed by an option") << QStringList{"--create", "--demo"};
    QTest::addRow("demo alone") << QStringList{"--demo"};
    QTest::addRow("unknown option") << QStringList{"--create", "PATH", "--force"};
    // A second --create with a different path is refused, not taken as a second file to make.
    QTest::addRow("two paths") << QStringList{"--create", "PATH", "--create", "PATH2"};
    QTest::addRow("stray word") << QStringList{"--create", "PATH", "extra"};
}

void TestVelmoraDbtool::badArgumentsShowUsage()
{
    QFETCH(QStringList, arguments);
    // PATH2 is replaced first. Replacing PATH first would turn "PATH2" into the path with a "2"
    // after it.
    arguments.replaceInStrings(QStringLiteral("PATH2"), m_path + QStringLiteral(".second"));
    arguments.replaceInStrings(QStringLiteral("PATH"), m_path);

    const ProgramResult result = dbtool(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("Usage: velmora_dbtool --create PATH [--demo]")), qPrintable(result.err));
    // Neither path may exist after a refused run.
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(!QFile::exists(m_path + QStringLiteral(".second")));
}

QTEST_MAIN(TestVelmoraDbtool)
#include "tst_velmora_dbtool.moc"
