// The database manager's file work: backup, restore and compact keep every
// row, a bad backup or a busy file never touches the database, and the check
// tells a sound file from a damaged one.

#include "platform/exception.h"
#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/sandbox.h"
#include "tools/dbtool/database_file_check.h"
#include "tools/dbtool/database_maintenance.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

// A connection of its own, as another program of the suite would hold.
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 10000);
    }
    ~OtherConnection() { sqlite3_close_v2(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    qint64 count(const char* table)
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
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
    explicit ReaderThread(const QString& path)
        : m_thread([this, path] {
              OtherConnection connection(path);
              while (!m_stop) {
                  if (connection.count("ITask") < 0)
                      ++m_failures;
                  ++m_reads;
              }
          })
    {
        while (m_reads == 0)
            std::this_thread::yield();
    }
    ~ReaderThread() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int failures() const { return m_failures; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_reads{0};
    std::thread m_thread;
};

enum class BadBackup { Damaged, NotADatabase, ForeignDatabase, Missing };

} // namespace

class TestDatabaseMaintenance : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_database = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        makeDemoDatabase(m_database);
        m_original = databaseDigest(m_database);
    }
    void cleanup() { m_sandbox.reset(); }

    void worksOnTheInstalledDatabaseByDefault()
    {
        const DatabaseMaintenance maintenance;
        QCOMPARE(maintenance.databasePath(), m_database);
        QCOMPARE(DatabaseMaintenance::DefaultBackupPath(QDate(2026, 3, 2)),
                 m_sandbox->installRoot() + QStringLiteral("Backup/VelmoraV2 2026_03_02.bak"));
    }

    void backupThenRestoreKeepsEveryRow()
    {
        const DatabaseMaintenance maintenance;
        const QString backup = m_sandbox->installRoot() + QStringLiteral("Backup/nested/copy.bak");
        {
            ReaderThread reader(m_database);
            maintenance.backupTo(backup);
            QCOMPARE(reader.failures(), 0);
        }
        QCOMPARE(databaseDigest(backup), m_original);
        QVERIFY(DatabaseFileProblem(backup).isEmpty());

        // The database changes after the backup; the restore brings back the backed-up rows.
        {
            OtherConnection writer(m_database);
            QCOMPARE(writer.exec("DELETE FROM ITask WHERE ITaskID % 2 = 0; INSERT INTO Categories (Name) VALUES ('Later')"),
                     SQLITE_OK);
        }
        QVERIFY(databaseDigest(m_database) != m_original);
        {
            ReaderThread reader(m_database);
            maintenance.restoreFrom(backup);
            reader.stop();
            QCOMPARE(reader.failures(), 0);
        }
        QCOMPARE(databaseDigest(m_database), m_original);
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".restore")));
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
        QCOMPARE(reader.exec("BEGIN"), SQLITE_OK);
        QCOMPARE(reader.count("ITask"), qint64(0));
        DatabaseMaintenance(m_database).restoreFrom(backup);
        QCOMPARE(reader.count("ITask"), qint64(0)); // its snapshot stands
        QCOMPARE(reader.exec("COMMIT"), SQLITE_OK);
        QCOMPARE(reader.count("ITask"), m_original.value(QStringLiteral("ITask")).rows);
        QCOMPARE(other.count("ITask"), m_original.value(QStringLiteral("ITask")).rows);
    }

    void restoreIntoAMissingDatabaseCreatesIt()
    {
        const QString backup = m_sandbox->path() + QStringLiteral("/copy.bak");
        DatabaseMaintenance(m_database).backupTo(backup);
        const QString fresh = m_sandbox->path() + QStringLiteral("/elsewhere/VelmoraV2.mdb");
        DatabaseMaintenance(fresh).restoreFrom(backup);
        QCOMPARE(databaseDigest(fresh), m_original);
    }

    void compactKeepsEveryRowAndGivesBackFreeSpace()
    {
        {
            OtherConnection writer(m_database);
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
        QVERIFY2(QFileInfo(m_database).size() < before - 1000000,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(m_database).size())));
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".compact")));
        QCOMPARE(DatabaseMaintenance(m_database).check(), QStringList(QStringLiteral("ok")));
    }

    void badBackupIsRefusedAndTheDatabaseStaysAsItWas_data()
    {
        QTest::addColumn<BadBackup>("kind");
        QTest::addColumn<QString>("reason");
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
            OtherConnection foreign(backup + QString());
            sqlite3_close_v2(foreign.db);
            sqlite3_open_v2(QFile::encodeName(backup).constData(), &foreign.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            QCOMPARE(foreign.exec("CREATE TABLE Recipes (Name TEXT); INSERT INTO Recipes VALUES ('Soup')"), SQLITE_OK);
            break;
        }
        case BadBackup::Missing: break;
        }
        const QByteArray before = fileBytes(m_database);
        try {
            DatabaseMaintenance(m_database).restoreFrom(backup);
            QFAIL("the bad backup was restored");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
            QVERIFY(!error.message().contains(QLatin1Char('\n')));
        }
        QCOMPARE(fileBytes(m_database), before);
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
        QCOMPARE(writer.exec("BEGIN IMMEDIATE; DELETE FROM Contacts"), SQLITE_OK);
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
        QCOMPARE(writer.exec("ROLLBACK"), SQLITE_OK);
        QCOMPARE(databaseDigest(m_database), m_original);
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".restore")));
        QVERIFY(!QFileInfo::exists(m_database + QStringLiteral(".compact")));
    }

    void backupOntoTheDatabaseItselfIsRefused()
    {
        const QByteArray before = fileBytes(m_database);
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
            reported = true; // the damage stops the check itself
        }
        QVERIFY(reported);
        QVERIFY(!DatabaseFileProblem(damaged).isEmpty());
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    QString m_database;
    QMap<QString, TableDigest> m_original;
};

QTEST_GUILESS_MAIN(TestDatabaseMaintenance)
#include "tst_database_maintenance.moc"
