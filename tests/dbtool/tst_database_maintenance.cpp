// The database manager's file work: backup, restore and compact keep every
// row, a bad backup or a busy file never touches the database, and the check
// tells a sound file from a damaged one.

#include "platform/exception.h"
#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/sandbox.h"
#include "tools/dbtool/database_file_check.h"
#include "tools/dbtool/database_maintenance.h"
#include "tools/dbtool/maintenance_lock.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// A connection of its own, as another program of the suite would hold.
struct OtherConnection {
    // Handle opened by the constructor; the foreign-database case below reopens it directly, and
    // the installed case sets it to null after closing it so the destructor does not close it
    // twice.
    sqlite3* db = nullptr;
    explicit OtherConnection(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE the file must already exist. When it does not, as with the
        // missing foreign backup, the open fails and leaves a handle that only needs closing.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A locked database is retried for up to ten seconds before a call reports SQLITE_BUSY, so
        // short locks taken by maintenance do not count as failed reads.
        sqlite3_busy_timeout(db, 10000);
    }
    // Closing a null handle does nothing, which the test that nulls db relies on.
    ~OtherConnection() { sqlite3_close_v2(db); }
    // Runs every statement in the text in order, stops at the first error and returns SQLite's
    // result code, so one QCOMPARE against SQLITE_OK covers a whole script.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    qint64 count(const char* table)
    {
        sqlite3_stmt* statement = nullptr;
        // The table name is pasted into the SQL, so only fixed names are passed.
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        // Stays -1 whenever no row comes back, for example when preparing fails on a missing table
        // or a busy file; ReaderThread counts that as a failure.
        qint64 value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
};

// Reads the whole time on its own connection and counts what went wrong.
class ReaderThread {
public:
    // The thread starts inside the member initializer, so the atomics it uses must already exist:
    // they are declared before m_thread for that reason.
    explicit ReaderThread(const QString& path)
        : m_thread([this, path] {
              OtherConnection connection(path);
              // Reads in a tight loop on its own connection until stop() sets the flag.
              while (!m_stop) {
                  if (connection.count("ITask") < 0)
                      ++m_failures;
                  // Counted even when the read failed, so the constructor's wait below always ends
                  // once the thread has tried a first read.
                  ++m_reads;
              }
          })
    {
        // Waits until the connection is open and one read has happened, so reading truly overlaps
        // the maintenance step the test runs next.
        while (m_reads == 0)
            std::this_thread::yield();
    }
    // Joining here is required: destroying a joinable std::thread terminates the program.
    ~ReaderThread() { stop(); }
    // Can be called more than once; after the first join the thread is no longer joinable.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Call after stop() for a final number; while the thread runs it is only a snapshot.
    int failures() const { return m_failures; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_reads{0};
    std::thread m_thread;
};

// Each value picks how the bad backup file is made in the data-driven restore test.
enum class BadBackup { Damaged, NotADatabase, ForeignDatabase, Missing };

// Each value picks how the file given to check() is made unusable.
enum class Unusable { ZeroBytes, TableDropped, Damaged };

// Each value picks the kind of non-file entry placed at the backup destination.
enum class NotAFile { Folder, Pipe, Device };

// The scratch files beside the database, whoever left them.
QStringList scratchBeside(const QString& database)
{
    const QFileInfo info(database);
    // Matches names that start with the database file name plus .compact or .restore, so leftovers
    // such as "VelmoraV2.mdb.compact-wal" or "VelmoraV2.mdb.restore-Xy34Zw.part-journal" are all
    // found; folders are left out.
    return info.absoluteDir().entryList({info.fileName() + QStringLiteral(".compact*"),
                                         info.fileName() + QStringLiteral(".restore*")},
                                        QDir::Files);
}

} // namespace

class TestDatabaseMaintenance : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function, so each test starts with a fresh sandbox and
    // demo database.
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_database = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        makeDemoDatabase(m_database);
        // Digest of the untouched database, compared later to show that rows survived backup,
        // restore or compaction.
        m_original = databaseDigest(m_database);
    }
    // Runs after each test function and destroys the sandbox together with its files.
    void cleanup() { m_sandbox.reset(); }

    void worksOnTheInstalledDatabaseByDefault()
    {
        // A default-constructed instance must point at the installed database inside the sandbox.
        const DatabaseMaintenance maintenance;
        QCOMPARE(maintenance.databasePath(), m_database);
        // The date goes into the file name as year, month and day joined by underscores, under the
        // Backup folder.
        QCOMPARE(DatabaseMaintenance::DefaultBackupPath(QDate(2026, 3, 2)),
                 m_sandbox->installRoot() + QStringLiteral("Backup/VelmoraV2 2026_03_02.bak"));
    }

    void backupThenRestoreKeepsEveryRow()
    {
        const DatabaseMaintenance maintenance;
        // Neither folder above the file exists yet, so backupTo has to create them.
        const QString backup = m_sandbox->installRoot() + QStringLiteral("Backup/nested/copy.bak");
        {
            ReaderThread reader(m_database);
            maintenance.backupTo(backup);
            // Read while the thread is still running; the destructor stops it when the block ends.
            QCOMPARE(reader.failures(), 0);
        }
        QCOMPARE(databaseDigest(backup), m_original);
        QVERIFY(DatabaseFileProblem(backup).isEmpty());

        // The database changes after the backup; the restore brings back the backed-up rows.
        {
            OtherConnection writer(m_database);
            // Deletes the even task IDs and adds a category, so the digest must now differ from
            // the original.
            QCOMPARE(writer.exec("DELETE FROM ITask WHERE ITaskID % 2 = 0; INSERT INTO Categories (Name) VALUES ('Later')"),
                     SQLITE_OK);
        }
        QVERIFY(databaseDigest(m_database) != m_original);
        {
            ReaderThread reader(m_database);
            maintenance.restoreFrom(backup);
            // Stopped before reading the count so the number is final.
            reader.stop();
            QCOMPARE(reader.failures(), 0);
        }
        QCOMPARE(databaseDigest(m_database), m_original);
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".restore")));
        // A sound database gives exactly one finding, "ok".
        QCOMPARE(maintenance.check(), QStringList(QStringLiteral("ok")));
    }

    void restoreLeavesAnOpenSnapshotAloneAndLaterReadsSeeTheBackup()
    {
        const QString backup = m_sandbox->path() + QStringLiteral("/before.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        OtherConnection other(m_database);
        QCOMPARE(other.exec("DELETE FROM ITask"), SQLITE_OK);
        QCOMPARE(other.count("ITask"), qint64(0));

        OtherConnection reader(m_database);
        // A deferred BEGIN takes its snapshot at the first read, which the count on the next line
        // makes, before the restore runs.
        QCOMPARE(reader.exec("BEGIN"), SQLITE_OK);
        QCOMPARE(reader.count("ITask"), qint64(0));
        DatabaseMaintenance(m_database).restoreFrom(backup);
        // Restoring must not change what an open read transaction already sees.
        QCOMPARE(reader.count("ITask"), qint64(0)); // its snapshot stands
        QCOMPARE(reader.exec("COMMIT"), SQLITE_OK);
        // Once the transaction ends, the next read sees the backed-up rows again.
        QCOMPARE(reader.count("ITask"), m_original.value(QStringLiteral("ITask")).rows);
        QCOMPARE(other.count("ITask"), m_original.value(QStringLiteral("ITask")).rows);
    }

    void restoreIntoAMissingDatabaseCreatesIt()
    {
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        const QString fresh = m_sandbox->path() + QStringLiteral("/elsewhere/VelmoraV2.mdb");
        // Neither the database nor its folder exists, so the restore has to create both.
        DatabaseMaintenance(fresh).restoreFrom(backup);
        QCOMPARE(databaseDigest(fresh), m_original);
    }

    void compactKeepsEveryRowAndGivesBackFreeSpace()
    {
        {
            OtherConnection writer(m_database);
            // 400 random blobs of 4000 bytes each come to about 1.6 MB; dropping the table leaves
            // those pages free inside the file.
            QCOMPARE(writer.exec("CREATE TABLE Scrap (Payload BLOB);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                                 " INSERT INTO Scrap SELECT randomblob(4000) FROM n;"
                                 "DROP TABLE Scrap;"),
                     SQLITE_OK);
        }
        const qint64 before = QFileInfo(m_database).size();
        {
            ReaderThread reader(m_database);
            DatabaseMaintenance(m_database).compact();
            reader.stop();
            QCOMPARE(reader.failures(), 0);
        }
        { OtherConnection settle(m_database); } // the last connection folds the log into the file
        QCOMPARE(databaseDigest(m_database), m_original);
        // With about 1.6 MB freed, a shrink of more than 1,000,000 bytes leaves room for page
        // overhead.
        QVERIFY2(QFileInfo(m_database).size() < before - 1000000,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(m_database).size())));
        // Compaction must remove its scratch copy once it has finished.
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".compact")));
        QCOMPARE(DatabaseMaintenance(m_database).check(), QStringList(QStringLiteral("ok")));
    }

    void badBackupIsRefusedAndTheDatabaseStaysAsItWas_data()
    {
        QTest::addColumn<BadBackup>("kind");
        QTest::addColumn<QString>("reason");
        // Second column: text the error message must contain for that kind of backup.
        QTest::addRow("damaged") << BadBackup::Damaged << QStringLiteral("malformed");
        QTest::addRow("not a database") << BadBackup::NotADatabase << QStringLiteral("not a database");
        QTest::addRow("another program's database") << BadBackup::ForeignDatabase << QStringLiteral("lacks the tables");
        QTest::addRow("missing") << BadBackup::Missing << QStringLiteral("does not exist");
    }
    void badBackupIsRefusedAndTheDatabaseStaysAsItWas()
    {
        QFETCH(BadBackup, kind);
        QFETCH(QString, reason);
        const QString backup = m_sandbox->path() + QStringLiteral("/bad.bak");
        switch (kind) {
        case BadBackup::Damaged: makeDamagedCopy(m_database, backup); break;
        case BadBackup::NotADatabase: makeNonDatabaseFile(backup); break;
        case BadBackup::ForeignDatabase: {
            // This read-write open fails because the file does not exist yet, so the handle is
            // closed and the file is opened again with CREATE.
            OtherConnection foreign(backup + QString());
            sqlite3_close_v2(foreign.db);
            sqlite3_open_v2(QFile::encodeName(backup).constData(), &foreign.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            // A valid SQLite file that holds only a table unknown to the suite.
            QCOMPARE(foreign.exec("CREATE TABLE Recipes (Name TEXT); INSERT INTO Recipes VALUES ('Soup')"), SQLITE_OK);
            break;
        }
        case BadBackup::Missing: break;
        }
        // Raw bytes of the database, used to prove that the failed restore wrote nothing to it.
        const QByteArray before = fileBytes(m_database);
        try {
            DatabaseMaintenance(m_database).restoreFrom(backup);
            QFAIL("the bad backup was restored");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
            // The error must fit on a single line.
            QVERIFY(!error.message().contains(QLatin1Char('\n')));
        }
        QCOMPARE(fileBytes(m_database), before);
        // No log file may appear, so the refused restore must not have opened the database in WAL
        // mode.
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral("-wal")));
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".restore")));
    }

    void busyWriterMakesRestoreAndCompactGiveUp_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addRow("restore") << true;
        QTest::addRow("compact") << false;
    }
    void busyWriterMakesRestoreAndCompactGiveUp()
    {
        QFETCH(bool, restore);
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        DatabaseMaintenance maintenance(m_database);
        maintenance.backupTo(backup);
        OtherConnection writer(m_database);
        // BEGIN IMMEDIATE takes the write lock at once and keeps it, because the transaction stays
        // open while the maintenance step runs.
        QCOMPARE(writer.exec("BEGIN IMMEDIATE; DELETE FROM Contacts"), SQLITE_OK);
        // Makes the maintenance step give up after 300 ms instead of waiting for the writer.
        maintenance.setBusyTimeoutMs(300);
        try {
            if (restore)
                maintenance.restoreFrom(backup);
            else
                maintenance.compact();
            QFAIL("the database was replaced under a writer");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(QStringLiteral("is in use")), qPrintable(error.message()));
        }
        // ROLLBACK succeeding shows the writer's transaction survived, and the deleted contacts
        // come back, so the digest must match the original.
        QCOMPARE(writer.exec("ROLLBACK"), SQLITE_OK);
        QCOMPARE(databaseDigest(m_database), m_original);
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".restore")));
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".compact")));
    }

    void backupOntoTheDatabaseItselfIsRefused()
    {
        const QByteArray before = fileBytes(m_database);
        // Both directions are refused when the source and the destination are the same file.
        QVERIFY_THROWS_EXCEPTION(Exception, DatabaseMaintenance(m_database).backupTo(m_database));
        QVERIFY_THROWS_EXCEPTION(Exception, DatabaseMaintenance(m_database).restoreFrom(m_database));
        QCOMPARE(fileBytes(m_database), before);
    }

    void checkTellsSoundFromDamaged()
    {
        QCOMPARE(DatabaseMaintenance(m_database).check(), QStringList(QStringLiteral("ok")));
        const QString damaged = m_sandbox->path() + QStringLiteral("/damaged.mdb");
        makeDamagedCopy(m_database, damaged);
        bool reported = false;
        try {
            reported = DatabaseMaintenance(damaged).check() != QStringList(QStringLiteral("ok"));
        } catch (const Exception&) {
            // Either outcome counts: findings other than "ok", or an exception.
            reported = true; // the damage stops the check itself
        }
        QVERIFY(reported);
        // The standalone file check must also report something for the damaged copy.
        QVERIFY(!DatabaseFileProblem(damaged).isEmpty());
    }

    // A second restore or compaction of the same file waits its turn: it
    // is refused, and the file is not touched.
    void secondRunIsRefusedWhileOneHoldsTheFile()
    {
        // The restore attempt below needs a source file.
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        const QByteArray before = fileBytes(m_database);
        {
            // Holding the lock for this block stands for a run that is still going.
            const MaintenanceLock running(m_database);
            for (bool restore : {true, false}) {
                try {
                    if (restore)
                        DatabaseMaintenance(m_database).restoreFrom(backup);
                    else
                        DatabaseMaintenance(m_database).compact();
                    QFAIL("a second run went ahead");
                } catch (const Exception& error) {
                    QVERIFY2(error.message().contains(QStringLiteral("Wait until it has finished, then try again.")),
                             qPrintable(error.message()));
                }
            }
            QCOMPARE(fileBytes(m_database), before);
        }
        // After the lock is released at the end of the block, a run goes ahead and rows are kept.
        DatabaseMaintenance(m_database).compact();
        QCOMPARE(databaseDigest(m_database), m_original);
    }

    // A run killed part way leaves its scratch files; the next run clears them.
    void scratchLeftByAKilledRunIsCleared_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addRow("restore") << true;
        QTest::addRow("compact") << false;
    }
    void scratchLeftByAKilledRunIsCleared()
    {
        QFETCH(bool, restore);
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        // Fixed names and names with random-looking suffixes, all matched by scratchBeside's
        // patterns.
        for (const char* left : {".compact", ".compact-wal", ".restore", ".restore.part", ".compact-Ab12Cd",
                                 ".restore-Xy34Zw.part-journal"}) {
            QFile file(m_database + QLatin1String(left));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left by a killed run");
        }
        if (restore)
            DatabaseMaintenance(m_database).restoreFrom(backup);
        else
            DatabaseMaintenance(m_database).compact();
        // One run of either kind must clear all six leftovers.
        QCOMPARE(scratchBeside(m_database), QStringList());
        QCOMPARE(databaseDigest(m_database), m_original);
    }

    // A WAL database takes pages of its own size only.
    void restoreFromABackupWithAnotherPageSize()
    {
        const QString backup = m_sandbox->path() + QStringLiteral("/small pages.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        {
            OtherConnection small(backup);
            // The page size set here takes effect through the VACUUM that follows.
            QCOMPARE(small.exec("PRAGMA page_size = 1024; VACUUM"), SQLITE_OK);
        }
        OtherConnection open(m_database); // keeps the database in WAL mode with its log
        // Deleting the notes makes the live database differ from the backup until the restore
        // runs.
        QCOMPARE(open.exec("PRAGMA journal_mode=WAL; DELETE FROM Notes"), SQLITE_OK);
        DatabaseMaintenance(m_database).restoreFrom(backup);
        // A connection left open across the restore must read the restored rows afterwards.
        QCOMPARE(open.count("Notes"), m_original.value(QStringLiteral("Notes")).rows);
        QCOMPARE(databaseDigest(m_database), m_original);
        QCOMPARE(DatabaseMaintenance(m_database).check(), QStringList(QStringLiteral("ok")));
    }

    void checkRefusesWhatTheSuiteCannotUse_data()
    {
        QTest::addColumn<Unusable>("kind");
        QTest::addColumn<QString>("finding");
        QTest::addRow("zero bytes") << Unusable::ZeroBytes << QStringLiteral("holds no tables at all");
        QTest::addRow("Reminders dropped") << Unusable::TableDropped << QStringLiteral("lacks the tables Reminders.");
        // An empty finding skips the substring check further down, and contains() with an empty
        // string is true, so the backup's problem text only has to be non-empty.
        QTest::addRow("one page zeroed") << Unusable::Damaged << QString();
    }
    void checkRefusesWhatTheSuiteCannotUse()
    {
        QFETCH(Unusable, kind);
        QFETCH(QString, finding);
        const QString file = m_sandbox->path() + QStringLiteral("/unusable.mdb");
        switch (kind) {
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        case Unusable::ZeroBytes: QVERIFY(QFile(file).open(QIODevice::WriteOnly)); break;
        case Unusable::TableDropped:
            QVERIFY(QFile::copy(m_database, file));
            // The temporary connection is closed as soon as this statement ends.
            QCOMPARE(OtherConnection(file).exec("DROP TABLE Reminders"), SQLITE_OK);
            break;
        case Unusable::Damaged: makeCopyWithOnePageZeroed(m_database, file); break;
        }
        QStringList findings;
        try {
            findings = DatabaseMaintenance(file).check();
        } catch (const Exception& error) {
            // Folded into findings so the checks below treat both outcomes the same way.
            findings = QStringList(error.message()); // the damage stops the check itself
        }
        QVERIFY(findings != QStringList(QStringLiteral("ok")));
        if (kind != Unusable::Damaged)
            QVERIFY2(findings.join(QLatin1Char('\n')).contains(finding), qPrintable(findings.join(QLatin1Char('\n'))));

        // A backup of it is made, and says what is wrong with it.
        const QString backup = m_sandbox->path() + QStringLiteral("/of unusable.bak");
        // backupTo returns an empty string for a sound database; here it must copy the file anyway
        // and describe what is wrong with it.
        const QString problem = DatabaseMaintenance(file).backupTo(backup);
        QVERIFY2(!problem.isEmpty() && problem.contains(finding), qPrintable(problem));
    }

    void backupWritesThroughALinkToItsFile()
    {
        const QString target = m_sandbox->path() + QStringLiteral("/real/backup.bak");
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        // Gives the link an existing target that is not a database, so the backup must overwrite
        // it.
        makeNonDatabaseFile(target); // an older backup the link leads to
        const QString link = m_sandbox->path() + QStringLiteral("/latest.bak");
        QVERIFY(QFile::link(target, link));
        // Writing through the link must keep the link in place, put the copy into its target and
        // report no problem.
        QCOMPARE(DatabaseMaintenance(m_database).backupTo(link), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(databaseDigest(target), m_original);
        // Only the backup file may remain in the target's folder, with no temporary files.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files), QStringList(QStringLiteral("backup.bak")));
    }

    void backupOntoWhatIsNoFileIsRefused_data()
    {
        QTest::addColumn<NotAFile>("kind");
        QTest::addRow("folder") << NotAFile::Folder;
        QTest::addRow("named pipe") << NotAFile::Pipe;
        QTest::addRow("device") << NotAFile::Device;
    }
    void backupOntoWhatIsNoFileIsRefused()
    {
        QFETCH(NotAFile, kind);
        QString destination = m_sandbox->path() + QStringLiteral("/not a file");
        switch (kind) {
        case NotAFile::Folder: QVERIFY(QDir().mkpath(destination)); break;
        case NotAFile::Pipe: QCOMPARE(::mkfifo(QFile::encodeName(destination).constData(), 0600), 0); break;
        case NotAFile::Device:
            // A node of its own, like /dev/null: a fault here must not replace the machine's.
            if (::mknod(QFile::encodeName(destination).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
            break;
        }
        struct stat before {};
        // lstat looks at the entry itself, so a later replacement shows up as a changed inode or
        // mode.
        QCOMPARE(::lstat(QFile::encodeName(destination).constData(), &before), 0);
        try {
            DatabaseMaintenance(m_database).backupTo(destination);
            QFAIL("the backup replaced what is no file");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(QStringLiteral("choose a file name for the backup")), qPrintable(error.message()));
        }
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(destination).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        // The refused backup must leave no partial file beside the destination.
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral(".part")));
    }

    // Renaming a copy over a database whose log lies beside it would have
    // the old log replayed onto the copy.
    void backupOntoADatabaseInUseIsRefused_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addRow("the installed database") << true;
        QTest::addRow("a database with its log") << false;
    }
    void backupOntoADatabaseInUseIsRefused()
    {
        QFETCH(bool, installed);
        const QString other = m_sandbox->path() + QStringLiteral("/other.mdb");
        makeDemoDatabase(other);
        QString source = other;
        QString destination = m_database;
        // In the second row the installed database is the source and the demo copy is the
        // destination.
        if (!installed)
            std::swap(source, destination);
        OtherConnection user(destination);
        // WAL mode and a delete give the destination a log file and rows that differ from the
        // source.
        QCOMPARE(user.exec("PRAGMA journal_mode=WAL; DELETE FROM Notes"), SQLITE_OK);
        if (installed)
            sqlite3_close_v2(std::exchange(user.db, nullptr)); // in use or not, it is the live file
        else
            QVERIFY(QFileInfo::exists(destination + QStringLiteral("-wal")));
        // Taken after the delete, so a backup that went through would show up as a change.
        const auto rowsBefore = databaseDigest(destination);
        try {
            DatabaseMaintenance(source).backupTo(destination);
            QFAIL("the backup went over a database in use");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(QStringLiteral("use Restore")), qPrintable(error.message()));
        }
        QCOMPARE(databaseDigest(destination), rowsBefore);
        // The refused destination must still pass the check.
        QCOMPARE(DatabaseMaintenance(destination).check(), QStringList(QStringLiteral("ok")));
    }

    // Reading writes nothing, so a file whose folder cannot be written is
    // checked and backed up.
    void databaseThatCannotBeWrittenBesideIsRead()
    {
        // After this call, check and backup must still succeed and the database bytes must stay
        // the same.
        blockLogIndex(m_database);
        const QByteArray before = fileBytes(m_database);
        QCOMPARE(DatabaseMaintenance(m_database).check(), QStringList(QStringLiteral("ok")));
        const QString backup = m_sandbox->path() + QStringLiteral("/from read-only.bak");
        QCOMPARE(DatabaseMaintenance(m_database).backupTo(backup), QString());
        QCOMPARE(databaseDigest(backup), m_original);
        QCOMPARE(fileBytes(m_database), before);
    }

private:
    // Made in init() and dropped in cleanup(), so the sandbox lives for exactly one test function.
    std::unique_ptr<Sandbox> m_sandbox;
    QString m_database;
    // Row digest of the freshly made demo database, keyed by table name, with .rows giving each
    // table's row count.
    QMap<QString, TableDigest> m_original;
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestDatabaseMaintenance)
#include "tst_database_maintenance.moc"
