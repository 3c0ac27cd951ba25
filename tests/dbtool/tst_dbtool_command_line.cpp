// velmora_dbtool's command-line modes as a script runs them: the installed
// database or --db, exit codes, one-line reasons, and no row lost.

#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace velmora::test;

namespace {

ProgramResult dbtool(const Sandbox& sandbox, const QStringList& arguments)
{
    return runProgram(sandbox, QStringLiteral("velmora_dbtool"), arguments, 60000);
}

bool oneLine(const QString& text)
{
    return text.endsWith(QLatin1Char('\n')) && text.count(QLatin1Char('\n')) == 1;
}

using Clock = std::chrono::steady_clock;

// Another program of the suite: commits numbered rows into WriterLog, one
// a transaction, and notes when each commit came back.
class CommittingWriter {
public:
    // The worker thread starts inside the constructor's initializer, which works only because
    // m_thread is declared after every member the thread touches, so the flag, counter, mutex and
    // vector are already constructed when it first runs.
    explicit CommittingWriter(const QString& path)
        : m_thread([this, path] {
              sqlite3* db = nullptr;
              sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
              // The 10000 ms busy timeout lets an insert wait out a lock held briefly by a dbtool
              // run instead of failing at once; an insert that still fails is counted in
              // m_failures.
              sqlite3_busy_timeout(db, 10000);
              qint64 next = 1;
              while (!m_stop) {
                  // Row n stores the value n, and next only advances after a commit comes back, so
                  // a failed insert is retried with the same number and the committed numbers run
                  // 1, 2, 3 without gaps.
                  const QByteArray sql = "INSERT INTO WriterLog VALUES (" + QByteArray::number(next) + ")";
                  if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                      std::lock_guard guard(m_mutex);
                      // Pushed under the lock because lastCommittedBefore reads the vector from
                      // the test thread; push order is commit order, so index n - 1 belongs to row
                      // n.
                      m_commits.push_back(Clock::now());
                      ++next;
                  } else {
                      ++m_failures;
                  }
                  // The 2 ms pause leaves the database unlocked between commits so dbtool runs can
                  // get in.
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              sqlite3_close_v2(db);
          })
    {
    }
    ~CommittingWriter() { stop(); }
    // Sets the flag and joins; the loop only sees the flag at its next check, so one more insert
    // may still commit. A second call finds the thread no longer joinable and returns, which lets
    // the destructor call it after an explicit stop.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Inserts that did not return SQLITE_OK; the writer test expects none.
    int failures() const { return m_failures; }
    // The number of the last row whose commit came back before the moment (0: none).
    qint64 lastCommittedBefore(Clock::time_point moment)
    {
        std::lock_guard guard(m_mutex);
        // Times are appended in commit order from a steady clock, so the vector is ascending and
        // lower_bound finds how many commits came back strictly before the moment, which is the
        // number of the last such row. Example: commits at 1, 3 and 5 ms with a moment at 4 ms
        // give index 2, so row 2; a moment of exactly 3 ms gives 1, because a commit at the moment
        // itself does not count.
        return std::lower_bound(m_commits.begin(), m_commits.end(), moment) - m_commits.begin();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_failures{0};
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_commits; // [n - 1]: when row n committed
    std::thread m_thread;
};

// Reads every WriterLog number in ascending order through its own read-only connection; an empty
// table gives an empty list, which the writer test treats as a failure.
QList<qint64> writerRows(const QString& path)
{
    QList<qint64> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Waits up to 10000 ms for a writer's or a dbtool run's lock rather than giving up on the
    // read.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT n FROM WriterLog ORDER BY n", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.append(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
}

// A run the test started beside others, and when it started.
struct Run {
    QStringList arguments;
    std::unique_ptr<ProgramProcess> process;
    // Set by start just before launch; a refused restore gets a new value when it is run again.
    Clock::time_point started;
    // Set by the test once waitForFinished returns, so it can lie later than the real exit, above
    // all when the runs went one after another.
    Clock::time_point ended;
};

// Builds the process for run.arguments and notes the time immediately before launching it.
void start(const Sandbox& sandbox, Run& run)
{
    run.process = std::make_unique<ProgramProcess>(sandbox, QStringLiteral("velmora_dbtool"), run.arguments);
    run.started = Clock::now();
    QVERIFY(run.process->start());
}

// A run refused for another run beside it, or for the writer, says so and
// that the user may try again.
bool refusedForAnother(const QString& err)
{
    // A match on either phrase alone is enough, so the rest of the refusal line may be worded
    // freely.
    return err.contains(QStringLiteral("Wait until it has finished, then try again."))
        || err.contains(QStringLiteral("other programs kept writing to it while it was being compacted"));
}

} // namespace

class TestDbtoolCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh sandbox with the demo database at the installed path, and m_original
    // keeps the digest that every "no row lost" comparison uses.
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_installed = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        makeDemoDatabase(m_installed);
        m_original = databaseDigest(m_installed);
    }
    // Dropping the sandbox after each test discards whatever files the test left in it.
    void cleanup() { m_sandbox.reset(); }

    void roundTripKeepsEveryRow_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("whileReading");
        // Either the tool finds the installed database by itself, or the file is moved into a
        // folder whose name has a space, named with --db, and read by another connection the whole
        // time.
        QTest::addRow("installed database") << true << false;
        QTest::addRow("--db, while another connection reads") << false << true;
    }
    void roundTripKeepsEveryRow()
    {
        QFETCH(bool, installed);
        QFETCH(bool, whileReading);
        QString database = m_installed;
        QStringList where;
        // The installed file is renamed away, so a run that ignored --db and went to the installed
        // path would find no database and fail.
        if (!installed) {
            database = m_sandbox->path() + QStringLiteral("/other place/Velmora.db");
            QDir().mkpath(QFileInfo(database).absolutePath());
            QVERIFY(QFile::rename(m_installed, database));
            where = {QStringLiteral("--db"), database};
        }
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        std::thread reader;
        if (whileReading) {
            // The reader loops on a count of ITask with a 10000 ms busy timeout and counts every
            // call that does not succeed; it holds stop, failures and database by reference, so it
            // has to be joined before they go out of scope.
            reader = std::thread([&] {
                sqlite3* db = nullptr;
                sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_busy_timeout(db, 10000);
                while (!stop) {
                    if (sqlite3_exec(db, "SELECT count(*) FROM ITask", nullptr, nullptr, nullptr) != SQLITE_OK)
                        ++failures;
                }
                sqlite3_close_v2(db);
            });
        }
        const QString backup = m_sandbox->path() + QStringLiteral("/backups/first.bak");
        ProgramResult result = dbtool(*m_sandbox, QStringList{QStringLiteral("--backup"), backup} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("Backed up")));

        // Contacts and the rows with a nonzero IsTask are deleted directly, so the database
        // differs from the backup and only a real restore can bring the digest back.
        sqlite3* writer = nullptr;
        sqlite3_open_v2(QFile::encodeName(database).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(writer, "DELETE FROM Contacts; DELETE FROM ITask WHERE IsTask <> 0", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close_v2(writer);

        // The compaction runs on the thinned file; the restore after it must replace that file
        // completely.
        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--compact")} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--restore"), backup} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("Restored")));
        stop = true;
        if (reader.joinable())
            reader.join();
        // Checked after the join: the reader met no error during the backup, the compaction or the
        // restore.
        QCOMPARE(failures.load(), 0);
        QCOMPARE(databaseDigest(database), m_original);
        // The restore read the backup without changing it.
        QCOMPARE(databaseDigest(backup), m_original);

        // A second compaction, now of the full restored file, must also keep every row.
        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--compact")} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(databaseDigest(database), m_original);
        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--check")} + where);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains(QStringLiteral(": ok")));
    }

    void badBackupIsRefused_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("reason");
        // A damaged copy must be refused as "malformed", a file that is no database at all with
        // that phrase.
        QTest::addRow("damaged") << true << QStringLiteral("malformed");
        QTest::addRow("not a database") << false << QStringLiteral("not a database");
    }
    void badBackupIsRefused()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, reason);
        const QString backup = m_sandbox->path() + QStringLiteral("/bad.bak");
        if (damaged)
            makeDamagedCopy(m_installed, backup);
        else
            makeNonDatabaseFile(backup);
        // The bytes are kept to show that a refused restore leaves the installed file untouched,
        // not even in part.
        const QByteArray before = fileBytes(m_installed);
        const ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--restore"), backup});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(reason), qPrintable(result.err));
        // The single line starts with the program's name, so a script can tell which tool spoke.
        QVERIFY(result.err.startsWith(QStringLiteral("velmora_dbtool: Refused to restore")));
        QCOMPARE(fileBytes(m_installed), before);
    }

    void checkTellsSoundFromDamaged()
    {
        const QString damaged = m_sandbox->path() + QStringLiteral("/damaged.mdb");
        makeDamagedCopy(m_installed, damaged);
        // The damaged copy is named with --db; the run after it has no --db and checks the
        // installed file, whose whole output must be its path followed by ": ok".
        ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--check"), QStringLiteral("--db"), damaged});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err), qPrintable(result.err));
        result = dbtool(*m_sandbox, {QStringLiteral("--check")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, m_installed + QStringLiteral(": ok\n"));
    }

    void missingDatabaseFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // BACKUP is a placeholder, replaced in the test by a path inside the sandbox, which exists
        // only at run time.
        QTest::addRow("backup") << QStringList{QStringLiteral("--backup"), QStringLiteral("BACKUP")};
        QTest::addRow("compact") << QStringList{QStringLiteral("--compact")};
        QTest::addRow("check") << QStringList{QStringLiteral("--check")};
    }
    void missingDatabaseFails()
    {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(QStringLiteral("BACKUP"), m_sandbox->path() + QStringLiteral("/b.bak"));
        // With the installed file gone, each mode must exit 1 with one line naming the missing
        // path and create neither the database nor the backup file.
        QVERIFY(QFile::remove(m_installed));
        const ProgramResult result = dbtool(*m_sandbox, arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(m_installed), qPrintable(result.err));
        QVERIFY(!QFile::exists(m_installed));
        QVERIFY(!QFile::exists(m_sandbox->path() + QStringLiteral("/b.bak")));
    }

    void writerHeldPastTheTimeOutIsReported()
    {
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        // A good backup is made first, so the restore below can fail only for the lock, not for
        // its source.
        QCOMPARE(dbtool(*m_sandbox, {QStringLiteral("--backup"), backup}).exitCode, 0);
        sqlite3* writer = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_installed).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock, and the uncommitted delete keeps it held while
        // dbtool runs synchronously, so the restore has to give up by itself and report the file
        // as in use.
        QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM Notes", nullptr, nullptr, nullptr), SQLITE_OK);
        const ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--restore"), backup});
        // Rolling back discards the delete, so a digest equal to m_original shows that the refused
        // restore changed nothing either.
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(writer);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(QStringLiteral("is in use")), qPrintable(result.err));
        QCOMPARE(databaseDigest(m_installed), m_original);
    }

    // Restores and compactions, one after another or started together,
    // while another program commits a row every few milliseconds: a run
    // that says it succeeded stuck, and nothing committed outside a restore
    // is ever lost.
    void runsBesideAWriterLoseNoCommittedRow_data()
    {
        // Either each run waits for the previous one, or all three start at once and may refuse
        // each other.
        QTest::addColumn<bool>("together");
        QTest::addRow("one after another") << false;
        QTest::addRow("started together") << true;
    }
    void runsBesideAWriterLoseNoCommittedRow()
    {
        QFETCH(bool, together);
        {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(m_installed).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            // WriterLog exists and is empty when the backup below is taken, so each restore rolls
            // the log back to no rows and the surviving numbers begin after the last one committed
            // before that restore.
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE WriterLog (n INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close_v2(db);
        }
        const QString backup = m_sandbox->path() + QStringLiteral("/empty log.bak");
        QCOMPARE(dbtool(*m_sandbox, {QStringLiteral("--backup"), backup}).exitCode, 0);

        // The writer starts only after the backup, so its first row is 1, and it keeps committing
        // through all six rounds.
        CommittingWriter writer(m_installed);
        int refusals = 0;
        // Six rounds of three runs each give the 18 runs the closing message counts.
        for (int round = 0; round < 6; ++round) {
            std::vector<Run> runs(3);
            runs[0].arguments = {QStringLiteral("--compact")};
            runs[1].arguments = {QStringLiteral("--restore"), backup};
            runs[2].arguments = {QStringLiteral("--compact")};
            // Odd rounds put the restore first: compact, restore, compact on even rounds and
            // restore, compact, compact on odd ones.
            if (round % 2)
                std::swap(runs[0], runs[1]);
            for (Run& run : runs) {
                start(*m_sandbox, run);
                // Run one after another, each run must finish before the next starts; started
                // together, all three are only waited for in the loop below.
                if (!together)
                    QVERIFY(run.process->waitForFinished(30000));
            }
            Clock::time_point restoreStarted;
            for (Run& run : runs) {
                QVERIFY(run.process->waitForFinished(30000));
                run.ended = Clock::now();
                const bool restore = run.arguments.first() == QLatin1String("--restore");
                // A failed run must exit 1 with one of the refusal texts; a refused compaction is
                // only counted, while a refused restore is run again, as a user would, once all
                // three have finished.
                if (run.process->exitCode() != 0) {
                    const QString err = run.process->standardError();
                    QVERIFY2(run.process->exitCode() == 1 && refusedForAnother(err), qPrintable(err));
                    ++refusals;
                    if (!restore)
                        continue;
                    // The user tries again once the others are done.
                    for (Run& other : runs)
                        QVERIFY(other.process->waitForFinished(30000));
                    // The retry's start and end replace the refused run's, so the checks below
                    // measure from the restore that took effect.
                    run.started = Clock::now();
                    const ProgramResult again = dbtool(*m_sandbox, run.arguments);
                    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
                    run.ended = Clock::now();
                } else {
                    QVERIFY(run.process->standardOutput().startsWith(restore ? QStringLiteral("Restored")
                                                                            : QStringLiteral("Compacted")));
                }
                // Each round has exactly one restore, so restoreStarted is always set before the
                // checks.
                if (restore)
                    restoreStarted = run.started;
            }
            // Starts at the clock's epoch, so the maximum over the three runs is the latest end.
            Clock::time_point allEnded;
            for (const Run& run : runs)
                allEnded = std::max(allEnded, run.ended);
            // The 30 ms pause lets the writer commit more rows after the runs, so the last check
            // covers rows written once everything was quiet.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));

            // Taken before the read, so every row committed before this moment must be in what
            // writerRows returns.
            const Clock::time_point reading = Clock::now();
            const QList<qint64> rows = writerRows(m_installed);
            // The first and last rows found, the last row committed before the read, and the
            // count, shown in any failure message.
            const QString seen = QStringLiteral("round %1: rows %2..%3 of %4 (%5 rows)")
                                     .arg(round)
                                     .arg(rows.value(0))
                                     .arg(rows.isEmpty() ? 0 : rows.last())
                                     .arg(writer.lastCommittedBefore(reading))
                                     .arg(rows.size());
            QVERIFY2(!rows.isEmpty(), qPrintable(seen));
            // No hole: a compaction lost nothing.
            QVERIFY2(rows.last() - rows.first() + 1 == rows.size(), qPrintable(seen));
            // The restore stuck: nothing from before it came back.
            QVERIFY2(rows.first() > writer.lastCommittedBefore(restoreStarted), qPrintable(seen));
            // Every row committed after the runs is there, up to the last.
            QVERIFY2(rows.first() <= writer.lastCommittedBefore(allEnded) + 1, qPrintable(seen));
            QVERIFY2(rows.last() >= writer.lastCommittedBefore(reading), qPrintable(seen));
        }
        // Stopping the writer first lets the final --check run with no inserts beside it.
        writer.stop();
        QCOMPARE(writer.failures(), 0);
        // Refusals depend on timing, so their number is only reported, never asserted.
        qInfo("%d of 18 runs were refused for another beside them", refusals);
        QCOMPARE(dbtool(*m_sandbox, {QStringLiteral("--check")}).exitCode, 0);
    }

    // Reading writes nothing, so a file whose folder cannot be written is
    // read by each program that only reads it.
    void databaseThatCannotBeWrittenBesideIsRead_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Reading is exercised through velmora_dbtool's --check and --backup and through
        // velmora_cli's agenda for a date range.
        QTest::addRow("check") << QStringLiteral("velmora_dbtool") << QStringList{QStringLiteral("--check")};
        QTest::addRow("backup") << QStringLiteral("velmora_dbtool") << QStringList{QStringLiteral("--backup"), QStringLiteral("BACKUP")};
        QTest::addRow("agenda") << QStringLiteral("velmora_cli")
                                << QStringList{QStringLiteral("agenda"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
    }
    void databaseThatCannotBeWrittenBesideIsRead()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        arguments.replaceInStrings(QStringLiteral("BACKUP"), backup);
        // blockLogIndex is applied before the bytes are kept; each program must still exit 0 with
        // some output and leave the file byte for byte as it was.
        blockLogIndex(m_installed);
        const QByteArray before = fileBytes(m_installed);
        const ProgramResult result = runProgram(*m_sandbox, program, arguments, 60000);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(!result.out.isEmpty());
        QCOMPARE(fileBytes(m_installed), before);
        // A backup made this way must still hold every original row.
        if (arguments.contains(QStringLiteral("--backup")))
            QCOMPARE(databaseDigest(backup), m_original);
    }

    void fileTheSuiteCannotUseFailsTheCheckAndItsBackupWarns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("finding");
        // Three unusable files: one of zero bytes, a copy without the Reminders table, and a copy
        // with one page zeroed.
        QTest::addRow("zero bytes") << QStringLiteral("empty") << QStringLiteral("holds no tables at all");
        QTest::addRow("Reminders dropped") << QStringLiteral("dropped") << QStringLiteral("lacks the tables Reminders.");
        QTest::addRow("one page zeroed") << QStringLiteral("damaged") << QString();
    }
    void fileTheSuiteCannotUseFailsTheCheckAndItsBackupWarns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, finding);
        const QString file = m_sandbox->path() + QStringLiteral("/unusable.mdb");
        if (kind == QLatin1String("empty")) {
            // The temporary QFile creates the empty file and closes it when it is destroyed at the
            // end of the statement.
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("dropped")) {
            QVERIFY(QFile::copy(m_installed, file));
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            QCOMPARE(sqlite3_exec(db, "DROP TABLE Reminders", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close_v2(db);
        } else {
            makeCopyWithOnePageZeroed(m_installed, file);
        }
        // --check must fail with one line naming the finding.
        ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--check"), QStringLiteral("--db"), file});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(finding), qPrintable(result.err));

        const QString backup = m_sandbox->path() + QStringLiteral("/of unusable.bak");
        // --backup still writes the copy but exits 1, with one warning line naming the same
        // finding.
        result = dbtool(*m_sandbox, {QStringLiteral("--backup"), backup, QStringLiteral("--db"), file});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.startsWith(QStringLiteral("velmora_dbtool: warning: "))
                     && result.err.contains(finding),
                 qPrintable(result.err));
        QVERIFY(QFile::exists(backup)); // kept: it may still be the best copy there is
    }

    void badArgumentsShowUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("backup without a file") << QStringList{QStringLiteral("--backup")};
        // Each row is malformed: a mode without its file, two modes, --db with no mode or no path,
        // or an option a mode does not take.
        QTest::addRow("two modes") << QStringList{QStringLiteral("--compact"), QStringLiteral("--check")};
        QTest::addRow("db alone") << QStringList{QStringLiteral("--db"), QStringLiteral("x.mdb")};
        QTest::addRow("db without a path") << QStringList{QStringLiteral("--check"), QStringLiteral("--db")};
        QTest::addRow("demo with backup") << QStringList{QStringLiteral("--backup"), QStringLiteral("b.bak"), QStringLiteral("--demo")};
        QTest::addRow("create with db") << QStringList{QStringLiteral("--create"), QStringLiteral("n.mdb"), QStringLiteral("--db"), QStringLiteral("x.mdb")};
    }
    void badArgumentsShowUsage()
    {
        QFETCH(QStringList, arguments);
        const QByteArray before = fileBytes(m_installed);
        const ProgramResult result = dbtool(*m_sandbox, arguments);
        // Exit code 2, unlike the 1 of a failed run, marks bad arguments; the usage text names
        // --restore FILE, and the installed file is left alone.
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains(QStringLiteral("--restore FILE")));
        QCOMPARE(fileBytes(m_installed), before);
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    QString m_installed;
    // The digest of the demo database as init made it.
    QMap<QString, TableDigest> m_original;
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application, since these tests only start
// processes and read files.
QTEST_GUILESS_MAIN(TestDbtoolCommandLine)
#include "tst_dbtool_command_line.moc"
