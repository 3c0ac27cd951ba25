// velmora_dbtool's command-line modes as a script runs them: the installed
// database or --db, exit codes, one-line reasons, and no row lost.

#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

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

} // namespace

class TestDbtoolCommandLine : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_installed = m_sandbox->installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        makeDemoDatabase(m_installed);
        m_original = databaseDigest(m_installed);
    }
    void cleanup() { m_sandbox.reset(); }

    void roundTripKeepsEveryRow_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("whileReading");
        QTest::addRow("installed database") << true << false;
        QTest::addRow("--db, while another connection reads") << false << true;
    }
    void roundTripKeepsEveryRow()
    {
        QFETCH(bool, installed);
        QFETCH(bool, whileReading);
        QString database = m_installed;
        QStringList where;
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

        sqlite3* writer = nullptr;
        sqlite3_open_v2(QFile::encodeName(database).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(writer, "DELETE FROM Contacts; DELETE FROM ITask WHERE IsTask <> 0", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close_v2(writer);

        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--compact")} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        result = dbtool(*m_sandbox, QStringList{QStringLiteral("--restore"), backup} + where);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("Restored")));
        stop = true;
        if (reader.joinable())
            reader.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(databaseDigest(database), m_original);
        QCOMPARE(databaseDigest(backup), m_original);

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
        const QByteArray before = fileBytes(m_installed);
        const ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--restore"), backup});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(reason), qPrintable(result.err));
        QVERIFY(result.err.startsWith(QStringLiteral("velmora_dbtool: Refused to restore")));
        QCOMPARE(fileBytes(m_installed), before);
    }

    void checkTellsSoundFromDamaged()
    {
        const QString damaged = m_sandbox->path() + QStringLiteral("/damaged.mdb");
        makeDamagedCopy(m_installed, damaged);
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
        QTest::addRow("backup") << QStringList{QStringLiteral("--backup"), QStringLiteral("BACKUP")};
        QTest::addRow("compact") << QStringList{QStringLiteral("--compact")};
        QTest::addRow("check") << QStringList{QStringLiteral("--check")};
    }
    void missingDatabaseFails()
    {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(QStringLiteral("BACKUP"), m_sandbox->path() + QStringLiteral("/b.bak"));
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
        QCOMPARE(dbtool(*m_sandbox, {QStringLiteral("--backup"), backup}).exitCode, 0);
        sqlite3* writer = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_installed).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM Notes", nullptr, nullptr, nullptr), SQLITE_OK);
        const ProgramResult result = dbtool(*m_sandbox, {QStringLiteral("--restore"), backup});
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(writer);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(oneLine(result.err) && result.err.contains(QStringLiteral("is in use")), qPrintable(result.err));
        QCOMPARE(databaseDigest(m_installed), m_original);
    }

    void badArgumentsShowUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("backup without a file") << QStringList{QStringLiteral("--backup")};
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
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains(QStringLiteral("--restore FILE")));
        QCOMPARE(fileBytes(m_installed), before);
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    QString m_installed;
    QMap<QString, TableDigest> m_original;
};

QTEST_GUILESS_MAIN(TestDbtoolCommandLine)
#include "tst_dbtool_command_line.moc"
