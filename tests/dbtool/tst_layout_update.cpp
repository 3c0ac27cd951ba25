// The 4.0 layout update: what it adds to an older ITask, and that a current
// file is left as it is.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "tests/support/database_digest.h"
#include "tests/support/database_samples.h"
#include "tests/support/sandbox.h"
#include "tools/dbtool/dm_database_manager.h"

#include <QtTest>

using namespace velmora;
using namespace velmora::test;

// The update is checked at two levels: the text built for the missing ITask columns, and whole
// files of the older and current layouts run through TDMDatabaseManager.
class TestLayoutUpdate : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the ITask column names already present and the text MissingColumnsText should
    // build for the first update entry. Each missing column appears as " [Name]  datetime", joined
    // by commas, Anniversary before Birthday. The text is empty when nothing is missing.
    void missingColumnsText_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::addRow("both missing") << QStringList{QStringLiteral("ITaskID")}
                                      << QStringLiteral(" [Anniversary]  datetime, [Birthday]  datetime");
        QTest::addRow("only Birthday there") << QStringList{QStringLiteral("Birthday")}
                                             << QStringLiteral(" [Anniversary]  datetime");
        // Names in other letter case still count as present, so nothing is left to add.
        QTest::addRow("names compared without case") << QStringList{QStringLiteral("anniversary"), QStringLiteral("BIRTHDAY")}
                                                     << QString();
    }
    void missingColumnsText()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        // QList::value(0) gives a default entry instead of failing if LayoutUpdateList is empty,
        // so the comparison fails rather than crashes.
        QCOMPARE(MissingColumnsText(LayoutUpdateList().value(0).columns, existing), expected);
    }

    // An older file must get exactly one ALTER statement for both columns. The columns must really
    // exist with the declared type. The two sample rows must survive, and user_version must end at
    // kSchemaVersion.
    void olderFileGetsTheColumnsAndKeepsItsRows()
    {
        const Sandbox sandbox;
        const QString path = sandbox.path() + QStringLiteral("/older.mdb");
        makeOlderLayoutDatabase(path);
        TDMDatabaseManager module(path);
        module.ConnectToServer();
        const QStringList statements = module.UpdateDB30To40();
        // The manager's connection is closed before a second connection opens the same file for
        // the checks.
        module.Disconnect();
        QCOMPARE(statements,
                 QStringList(QStringLiteral("ALTER table ITask ADD  [Anniversary]  datetime, [Birthday]  datetime")));

        auto connection = DbConnection::open(path);
        const QStringList columns = connection->columnNames(QStringLiteral("ITask"));
        QVERIFY(columns.contains(QStringLiteral("Anniversary")));
        QVERIFY(columns.contains(QStringLiteral("Birthday")));
        QCOMPARE(connection->scalar(QStringLiteral("SELECT type FROM pragma_table_info('ITask') WHERE name = 'Birthday'")).toString(),
                 QLatin1String(kDateTimeColumnType));
        QCOMPARE(connection->scalar(QStringLiteral("SELECT count(*) FROM ITask")).toInt(), 2);
        QCOMPARE(connection->scalar(QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    }

    void fileWithOnlyBirthdayGetsAnniversary()
    {
        const Sandbox sandbox;
        const QString path = sandbox.path() + QStringLiteral("/half.mdb");
        makeOlderLayoutDatabase(path);
        // Adding Birthday by hand leaves only Anniversary for the update, which must then build a
        // one-column statement.
        DbConnection::open(path)->execute(QStringLiteral("ALTER TABLE ITask ADD Birthday datetime"));
        TDMDatabaseManager module(path);
        module.ConnectToServer();
        QCOMPARE(module.UpdateDB30To40(), QStringList(QStringLiteral("ALTER table ITask ADD  [Anniversary]  datetime")));
    }

    // The current file is compared both by digest and by raw bytes, so even a write that changes
    // no data fails the test.
    void currentFileIsLeftAlone()
    {
        const Sandbox sandbox;
        const QString path = sandbox.path() + QStringLiteral("/current.mdb");
        makeDemoDatabase(path);
        const QByteArray before = fileBytes(path);
        const auto digest = databaseDigest(path);
        {
            // The inner scope destroys the manager before the comparisons, so anything it does on
            // teardown is covered too.
            TDMDatabaseManager module(path);
            module.ConnectToServer();
            QVERIFY(module.UpdateDB30To40().isEmpty());
        }
        QCOMPARE(databaseDigest(path), digest);
        QCOMPARE(fileBytes(path), before);
    }

    // Connecting to a file that does not exist must throw, and it must not create the file as a
    // side effect.
    void missingFileDoesNotConnect()
    {
        const Sandbox sandbox;
        TDMDatabaseManager module(sandbox.path() + QStringLiteral("/none.mdb"));
        QVERIFY_THROWS_EXCEPTION(std::exception, module.ConnectToServer());
        QVERIFY(!QFile::exists(sandbox.path() + QStringLiteral("/none.mdb")));
    }
};

QTEST_GUILESS_MAIN(TestLayoutUpdate)
#include "tst_layout_update.moc"
