// The bar's automatic backup: when it is due, what it writes (a sound copy
// even while another program posts), and the date it keeps.

#include "bar/auto_backup.h"
#include "datastore/db_connection.h"
#include "foundation/config_ini.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QtTest>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Tests AutoBackup inside the test process. It covers the backup file name and paths,
// AutoBackupSettings read from ConfigIni with their defaults, and the due rule against a stored
// last-backup date. It also covers the copy made from an SQLite source while another process
// writes to it. Before each test, init builds a new Sandbox, a FakeClock fixed at kNow,
// ScriptedDialogs and a DebugCapture of the log. Helpers write and read the stored date in a
// registry-style key, so a test can give the last backup any age.
const DateTime kNow = DateTime::fromParts(2007, 3, 9, 10, 15, 0);

QString dateKeyPath()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Topbar\\AutoBackupDBDate");
}

void storeBackupDate(DateTime value)
{
    RegistryKey key;
    key.openKey(dateKeyPath(), true);
    key.writeDateTime(QStringLiteral("Auto Backup DB Date"), value);
}

DateTime storedBackupDate()
{
    // Returns a default DateTime when the key can't be opened or the value is absent.
    RegistryKey key;
    if (!key.openKeyReadOnly(dateKeyPath()) || !key.valueExists(QStringLiteral("Auto Backup DB Date")))
        return {};
    return key.readDateTime(QStringLiteral("Auto Backup DB Date"));
}

qint64 scalar(DbConnection& db, const char* sql)
{
    // Returns the first value of the query as a 64-bit integer.
    return db.scalar(QString::fromLatin1(sql)).toLongLong();
}

} // namespace

class TestAutoBackup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_clock = std::make_unique<FakeClock>(kNow);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_log = std::make_unique<DebugCapture>();
    }
    // Frees the objects in the reverse order of init, so the sandbox outlives the clock, dialogs
    // and log capture.
    void cleanup()
    {
        m_log.reset();
        m_dialogs.reset();
        m_clock.reset();
        m_sandbox.reset();
    }

    void backupFileName()
    {
        // The name is built from the date part: 2007-03-09 gives "VelmoraV2 2007_03_09.bak".
        QCOMPARE(AutoBackup::backupFileName(kNow), QStringLiteral("VelmoraV2 2007_03_09.bak"));
        QCOMPARE(AutoBackup::sourcePath(), m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb"));
    }

    void settingsAndDefaults()
    {
        ConfigIni ini;
        // With nothing written, backup is on, runs every 7 days and goes to installRoot +
        // "Backup/".
        AutoBackupSettings settings = AutoBackupSettings::read(ini);
        QVERIFY(settings.isAutoBackupDB);
        QCOMPARE(settings.everyDay, 7);
        QCOMPARE(settings.folder, m_sandbox->installRoot() + QStringLiteral("Backup/"));

        ini.writeBool(QStringLiteral("AutoBackupDB"), QStringLiteral("IsAutoBackupDB"), false);
        ini.writeInteger(QStringLiteral("AutoBackupDB"), QStringLiteral("EveryDay"), 3);
        ini.writeString(QStringLiteral("AutoBackupDB"), QStringLiteral("AutoBackupDBFilePath"), QStringLiteral("/elsewhere"));
        settings = AutoBackupSettings::read(ini);
        QVERIFY(!settings.isAutoBackupDB);
        QCOMPARE(settings.everyDay, 3);
        QCOMPARE(settings.folder, QStringLiteral("/elsewhere"));
        // Switched off, a run never considers it.
        AutoBackup backup(ini);
        QVERIFY(!backup.pending());
    }

    // No date stored yet: the constructor stores today's date part and uses it as the last backup.
    // pending() is true until considerOnce runs. That call makes no backup, since zero days have
    // passed.
    void firstStartStoresToday()
    {
        createDatabase(10);
        AutoBackup backup{ConfigIni()};
        QCOMPARE(backup.lastBackupDate(), kNow.datePart());
        QCOMPARE(storedBackupDate(), kNow.datePart());
        QVERIFY(backup.pending());
        QVERIFY(!backup.considerOnce());
        QVERIFY(!backup.pending());
        QVERIFY(QDir(m_sandbox->installRoot() + QStringLiteral("Backup")).isEmpty());
    }

    void dueRule_data()
    {
        QTest::addColumn<int>("everyDay");
        QTest::addColumn<qint64>("ageMsecs");
        QTest::addColumn<bool>("due");
        constexpr qint64 day = DateTime::kMsecsPerDay;
        // The cases fix the rule to age >= everyDay days. Exactly 7 days is due but one minute
        // less is not, and with everyDay 0 an age of 0 is already due.
        QTest::addRow("one minute short of 7 days") << 7 << 7 * day - 60000 << false;
        QTest::addRow("exactly 7 days") << 7 << 7 * day << true;
        QTest::addRow("30 days") << 7 << 30 * day << true;
        QTest::addRow("every day, after one") << 1 << day << true;
        QTest::addRow("every day, same day") << 1 << day - 1 << false;
        QTest::addRow("every 0 days") << 0 << qint64(0) << true;
    }
    void dueRule()
    {
        QFETCH(int, everyDay);
        QFETCH(qint64, ageMsecs);
        QFETCH(bool, due);
        // Stored before the AutoBackup is built, since the constructor reads the date.
        storeBackupDate(kNow.addMsecs(-ageMsecs));
        AutoBackup backup(AutoBackupSettings{true, everyDay, m_sandbox->installRoot() + QStringLiteral("Backup/")});
        QCOMPARE(backup.isDue(), due);
    }

    void backsUpWhileAnotherProgramPosts()
    {
        createDatabase(0);
        storeBackupDate(kNow.addDays(-7));
        ConfigIni ini;
        const QString folder = m_sandbox->path() + QStringLiteral("/backups/nested");
        ini.writeString(QStringLiteral("AutoBackupDB"), QStringLiteral("AutoBackupDBFilePath"), folder);

        // The helper keeps writing Items rows into the source. Waiting for "posted 200" means at
        // least 200 rows are written before the backup starts copying, with up to 60 seconds
        // allowed.
        ProgramProcess poster(*m_sandbox, QStringLiteral("velmora_test_helper"),
                              {QStringLiteral("post-items"), AutoBackup::sourcePath(), QStringLiteral("100000"),
                               QStringLiteral("x")});
        QVERIFY(poster.start());
        QVERIFY(poster.waitForOutput(QStringLiteral("posted 200\n"), 60000));

        AutoBackup backup(ini);
        // A backup that was made returns true, creates the nested folder, and stores the full kNow
        // with its 10:15 time, not just the date part.
        QVERIFY(backup.considerOnce());
        QVERIFY(!backup.pending());
        const QString destination = folder + QStringLiteral("/VelmoraV2 2007_03_09.bak");
        QCOMPARE(backup.destinationPath(kNow), destination);
        QVERIFY(QFileInfo::exists(destination));
        QCOMPARE(storedBackupDate(), kNow);
        QCOMPARE(backup.lastBackupDate(), kNow);
        QTRY_VERIFY(m_log->contains(QStringLiteral("Access AutoBackupDB->strSrcFile: ") + AutoBackup::sourcePath()
                                    + QStringLiteral("\n strDstFile: ") + destination));

        {
            // A plain file with a rollback journal (header bytes 18 and 19),
            // so it opens on its own wherever it is copied.
            QFile raw(destination);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            const QByteArray header = raw.read(20);
            QCOMPARE(int(header.at(18)), 1);
            QCOMPARE(int(header.at(19)), 1);
        }
        {
            // One state of the file: every row up to some commit, none torn.
            auto copy = DbConnection::open(destination);
            QCOMPARE(copy->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // Row count, max(Amount), the number of distinct Amounts and the AUTOINCREMENT counter
            // all match. Together this shows the copy holds one run of inserts with no row missing
            // or repeated.
            const qint64 rows = scalar(*copy, "SELECT count(*) FROM Items");
            QVERIFY2(rows >= 200, qPrintable(QString::number(rows)));
            QCOMPARE(scalar(*copy, "SELECT max(Amount) FROM Items"), rows);
            QCOMPARE(scalar(*copy, "SELECT count(DISTINCT Amount) FROM Items"), rows);
            QCOMPARE(scalar(*copy, "SELECT seq FROM sqlite_sequence WHERE name = 'Items'"), rows);
        }
        poster.killHard();
        // Checks that no file with the .part suffix is left beside the finished backup.
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral(".part")));

        // Later the same day an existing backup is replaced, with the same rows as the file.
        QTRY_VERIFY(m_log->contains(QStringLiteral("Access AutoBackupDB")));
        // Clears the captured log, so the checks below see only what the second run writes.
        m_log->clear();
        // run() is called directly, outside the once-per-run rule. The existing-file question goes
        // to the log rather than a dialog, and the file is replaced by a full copy: same Items
        // count as the source, plus the 3 Lines rows.
        QVERIFY(backup.run());
        QTRY_VERIFY(m_log->contains(QStringLiteral("The backup database file [") + destination
                                    + QStringLiteral("] already exists,\r\nDo you want to delete the backup file?")));
        auto source = DbConnection::open(AutoBackup::sourcePath());
        auto copy = DbConnection::open(destination);
        QCOMPARE(copy->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(scalar(*copy, "SELECT count(*) FROM Items"), scalar(*source, "SELECT count(*) FROM Items"));
        QCOMPARE(scalar(*copy, "SELECT count(*) FROM Lines"), 3);
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void notTwiceOnTheSameDay()
    {
        createDatabase(5);
        // The last backup is 8 days old, so the first considerOnce backs up.
        storeBackupDate(kNow.addDays(-8));
        {
            AutoBackup first{ConfigIni()};
            QVERIFY(first.considerOnce());
            // Considered once per run, however long the bar runs.
            m_clock->set(kNow.addDays(20));
            QVERIFY(!first.considerOnce());
        }
        m_clock->set(kNow.addSecs(3600));
        // One hour later a new instance reads kNow as the last backup and is not due.
        AutoBackup again{ConfigIni()};
        QCOMPARE(again.lastBackupDate(), kNow);
        QVERIFY(!again.isDue());
        QVERIFY(!again.considerOnce());
        QCOMPARE(storedBackupDate(), kNow);

        // Seven whole days after the stored time the next start backs up again.
        m_clock->set(kNow.addDays(7));
        AutoBackup week{ConfigIni()};
        QVERIFY(week.considerOnce());
        QCOMPARE(storedBackupDate(), kNow.addDays(7));
        QVERIFY(QFileInfo::exists(m_sandbox->installRoot() + QStringLiteral("Backup/VelmoraV2 2007_03_16.bak")));
    }

    void missingSourceStoresNoDate()
    {
        // No source database is created in this test, so the backup fails before copying, and the
        // date 10 days back stays stored.
        const DateTime last = kNow.addDays(-10);
        storeBackupDate(last);
        AutoBackup backup{ConfigIni()};
        QVERIFY(!backup.considerOnce());
        QCOMPARE(storedBackupDate(), last);
        QTRY_VERIFY(m_log->contains(QStringLiteral("Database file [") + AutoBackup::sourcePath()
                                    + QStringLiteral("] does not exist!")));
        QVERIFY(QDir(m_sandbox->installRoot() + QStringLiteral("Backup")).isEmpty());
    }

    void failedCopyKeepsTheDate()
    {
        // Not a database: the copy fails, is logged, and the next start tries again.
        QFile source(AutoBackup::sourcePath());
        QVERIFY(source.open(QIODevice::WriteOnly));
        // 4096 'x' bytes: a file with content that is not an SQLite database.
        source.write(QByteArray(4096, 'x'));
        source.close();
        const DateTime last = kNow.addDays(-10);
        storeBackupDate(last);
        // An earlier backup of the same day is replaced only by a whole copy.
        QFile earlier(m_sandbox->installRoot() + QStringLiteral("Backup/VelmoraV2 2007_03_09.bak"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        AutoBackup backup{ConfigIni()};
        QVERIFY(!backup.considerOnce());
        QCOMPARE(storedBackupDate(), last);
        QTRY_VERIFY(m_log->contains(QStringLiteral("Fail to backup the database file to [")));
        QTRY_VERIFY(m_log->contains(QStringLiteral("Reason: ")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // The earlier backup keeps its content and is still the only file, so the failed copy
        // leaves no other file in the folder.
        QCOMPARE(QDir(m_sandbox->installRoot() + QStringLiteral("Backup")).entryList(QDir::Files).size(), 1);
    }

    void folderThatCannotBeMade()
    {
        createDatabase(1);
        storeBackupDate(kNow.addDays(-10));
        // blocker is a plain file, so a folder path below it can't be created.
        QFile blocker(m_sandbox->path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = blocker.fileName() + QStringLiteral("/Backup");
        AutoBackup backup(AutoBackupSettings{true, 7, folder});
        // run() returns false, logs the folder it couldn't make and keeps the stored date.
        QVERIFY(!backup.run());
        QTRY_VERIFY(m_log->contains(QStringLiteral("Fail to create dir [") + folder + QStringLiteral("]")));
        QCOMPARE(storedBackupDate(), kNow.addDays(-10));
    }

    void unwritableStoreWarns()
    {
        // A folder where the settings file should be: nothing can be read or written.
        m_sandbox->setEnv("VELMORA_HKCU", m_sandbox->path());
        AutoBackup backup(AutoBackupSettings{true, 7, m_sandbox->installRoot() + QStringLiteral("Backup/")});
        // Building AutoBackup shows one "Warning" box, then uses today's date part as the last
        // backup.
        QCOMPARE(m_dialogs->shown().size(), 1);
        QCOMPARE(m_dialogs->shown()[0].caption, QStringLiteral("Warning"));
        QCOMPARE(m_dialogs->shown()[0].text, QStringLiteral("Failed to write registry."));
        QCOMPARE(backup.lastBackupDate(), kNow.datePart());
    }

private:
    void createDatabase(int rows)
    {
        auto db = DbConnection::open(AutoBackup::sourcePath(), true);
        db->execute(QStringLiteral(
            "CREATE TABLE Items (ItemID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Amount INTEGER, "
            "Done BOOLEAN DEFAULT 0, Due DATETIME, Notes LONGTEXT, Price DOUBLE, Picture BLOB, Code TEXT)"));
        db->execute(QStringLiteral("CREATE TABLE Lines (LineID INTEGER PRIMARY KEY AUTOINCREMENT, ItemID INTEGER, Text TEXT)"));
        // Three Lines rows with ItemID 0, 1 and 2. The copy test later expects exactly these 3.
        for (int i = 0; i < 3; ++i)
            db->execute(QStringLiteral("INSERT INTO Lines (ItemID, Text) VALUES (?1, ?2)"), {i, QStringLiteral("line")});
        // All Items rows are written in one transaction, with Amount 1..rows: createDatabase(5)
        // gives Amount 1 to 5.
        db->beginTransaction();
        for (int i = 1; i <= rows; ++i)
            db->execute(QStringLiteral("INSERT INTO Items (Name, Amount) VALUES (?1, ?2)"), {QStringLiteral("seed"), i});
        db->commit();
    }

    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DebugCapture> m_log;
};

QTEST_MAIN(TestAutoBackup)
#include "tst_auto_backup.moc"
