// The main program as a real process in a sandbox: the database retry box,
// the single-instance check, what it publishes for the other programs, and
// the messages other programs send its window.

#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kVelmora = QStringLiteral("Velmora");
const QString kCenter = QStringLiteral("Velmora Center");
const QString kStartTitle = QStringLiteral("Velmora Standard");

QString databasePath(const Sandbox& sandbox)
{
    return sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
}

// Answers for the boxes of started programs, written while they wait.
class AnswerFile {
public:
    explicit AnswerFile(Sandbox& sandbox) : m_path(sandbox.path() + QStringLiteral("/answers"))
    {
        QFile(m_path).open(QIODevice::WriteOnly);
        sandbox.setDialogAnswers(QStringLiteral("file:") + m_path);
    }
    void answer(const QString& name)
    {
        QFile file(m_path);
        file.open(QIODevice::Append);
        file.write(name.toUtf8() + ",");
    }

private:
    QString m_path;
};

// A database made and then moved away, as a user might by mistake.
class MovedDatabase {
public:
    explicit MovedDatabase(const Sandbox& sandbox)
        : m_path(databasePath(sandbox)), m_away(sandbox.path() + QStringLiteral("/away.mdb"))
    {
        createDatabase(m_path);
        QFile::rename(m_path, m_away);
    }
    bool putBack() { return QFile::rename(m_away, m_path); }

private:
    QString m_path;
    QString m_away;
};

// Retry boxes asked so far: each is traced before it waits for its answer.
int retriesAsked(const DebugCapture& debug)
{
    return int(debug.messages().filter(QStringLiteral("To Continue?")).size());
}

QString settingText(const QString& key, const QString& name)
{
    RegistryKey registry;
    if (!registry.openKeyReadOnly(QLatin1String(kProductRootKey) + QLatin1Char('\\') + key))
        return QStringLiteral("<no key>");
    return registry.valueExists(name) ? registry.readString(name) : QStringLiteral("<no value>");
}

} // namespace

class TestVelmoraProgram : public QObject {
    Q_OBJECT

private slots:
    void missingDatabaseAnsweredNoEndsWithoutAWindow();
    void missingDatabasePutBackAndAnsweredYesStarts();
    void databaseWithoutTheTablesIsOneFailureToOpen_data();
    void databaseWithoutTheTablesIsOneFailureToOpen();
    void secondCopyDuringStartupEndsSilently();
    void secondCopyAfterTheWindowIsUpIsNotStopped();
    void answersOtherPrograms();
};

void TestVelmoraProgram::missingDatabaseAnsweredNoEndsWithoutAWindow()
{
    Sandbox sandbox;
    sandbox.setDialogAnswers(QStringLiteral("no"));
    const ProgramResult result = runProgram(sandbox, kVelmora, {});
    QCOMPARE(result.exitCode, 0);
    const auto boxes = readDialogLog(sandbox.dialogsLogPath());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Confirm"));
    const QString text = boxes.first().text;
    QVERIFY2(text.contains(QStringLiteral("\r\nBefore proceed, \r\n1, Make sure the database exist there; ")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\r\n\r\nTo Continue?")), qPrintable(text));
    QVERIFY2(!text.startsWith(QStringLiteral("\r\n")), qPrintable(text)); // the provider's reason comes first
    QCOMPARE(boxes.first().answer, QStringLiteral("no"));
    QVERIFY(!WindowExists(kCenter));
    // Published before the open was tried, so the other programs find the path.
    QCOMPARE(settingText(QStringLiteral("Connection String"), QStringLiteral("Velmora Center DatabaseUsed")),
             QStringLiteral("0"));
}

void TestVelmoraProgram::missingDatabasePutBackAndAnsweredYesStarts()
{
    Sandbox sandbox;
    MovedDatabase database(sandbox);
    AnswerFile answers(sandbox);
    DebugCapture debug;

    ProgramProcess velmora(sandbox, kVelmora);
    QVERIFY(velmora.start());
    QTRY_COMPARE_WITH_TIMEOUT(retriesAsked(debug), 1, 20000);
    answers.answer(QStringLiteral("yes")); // still missing: asked again
    QTRY_COMPARE_WITH_TIMEOUT(retriesAsked(debug), 2, 20000);
    QVERIFY(database.putBack());
    // And OK for the boxes saying the bar and the tips viewer are not installed here.
    answers.answer(QStringLiteral("yes,ok,ok,ok"));
    QVERIFY(velmora.waitForCaption(kCenter, 20000));
    QCOMPARE(retriesAsked(debug), 2);

    QCOMPARE(settingText(QStringLiteral("Connection String"), QStringLiteral("Velmora Center DatabaseUsed")),
             QStringLiteral("0"));
    QCOMPARE(ReadConnectionString(kCenter), BuildConnectionString(GetDefaultDatabasePath(QStringLiteral("VelmoraV2.mdb"))));

    QVERIFY(SendMessageToWindow(kCenter, WM_CloseFormSilently, 0, 0));
    QVERIFY(velmora.waitForFinished(20000));
    QCOMPARE(velmora.exitCode(), 0);
}

void TestVelmoraProgram::databaseWithoutTheTablesIsOneFailureToOpen_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<QString>("reason");
    QTest::addRow("zero-byte file") << false << QStringLiteral("is not a Velmora database: it holds no tables at all.");
    QTest::addRow("another program's database") << true
                                                << QStringLiteral("is not a Velmora database: it lacks the tables ITask, ");
}

// Such a file opens as SQLite; it must be refused as a whole, once, and
// the program must end as after any other failure to open.
void TestVelmoraProgram::databaseWithoutTheTablesIsOneFailureToOpen()
{
    QFETCH(bool, foreign);
    QFETCH(QString, reason);
    Sandbox sandbox;
    QVERIFY(QDir().mkpath(sandbox.installRoot() + QStringLiteral("Data")));
    if (foreign) {
        auto db = DbConnection::open(databasePath(sandbox), true);
        db->execute(QStringLiteral("CREATE TABLE Recipes (Name TEXT)"));
    } else {
        QFile file(databasePath(sandbox));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    sandbox.setDialogAnswers(QStringLiteral("no"));
    const ProgramResult result = runProgram(sandbox, kVelmora, {});

    QVERIFY2(!result.err.contains(QStringLiteral("terminate")), qPrintable(result.err));
    QCOMPARE(result.exitCode, 0); // a crash reports its signal here
    const auto boxes = readDialogLog(sandbox.dialogsLogPath());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("Confirm"));
    const QString text = boxes.first().text;
    // The file and what is wrong with it come first.
    QVERIFY2(text.startsWith(QLatin1Char('\'')), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("VelmoraV2.mdb' ") + reason), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\r\nBefore proceed, \r\n") + DatabaseAdvice()
                           + QStringLiteral("\r\n\r\nTo Continue?")),
             qPrintable(text));
    QVERIFY(!WindowExists(kCenter));
}

// The second copy ends; the first, still in its retry box, comes forward.
void TestVelmoraProgram::secondCopyDuringStartupEndsSilently()
{
    Sandbox sandbox;
    MovedDatabase database(sandbox);
    AnswerFile answers(sandbox);
    DebugCapture debug;

    // The first copy waits in its retry box, still titled "Velmora Standard".
    ProgramProcess first(sandbox, kVelmora);
    QVERIFY(first.start());
    QTRY_COMPARE_WITH_TIMEOUT(retriesAsked(debug), 1, 20000);
    QVERIFY(WindowExists(kStartTitle));

    const ProgramResult second = runProgram(sandbox, kVelmora, {});
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(retriesAsked(debug), 1); // it opened nothing, asked nothing
    QVERIFY(first.running());
    // The first copy heard the request, and keeps it for its main window.
    QTRY_VERIFY(debug.contains(QStringLiteral("A second start asked this copy to come forward.")));

    QVERIFY(database.putBack());
    answers.answer(QStringLiteral("yes,ok,ok,ok"));
    QVERIFY(first.waitForCaption(kCenter, 20000));
    // The start title is given up once the main window carries the caption.
    QTRY_VERIFY(!WindowExists(kStartTitle));
    QVERIFY(SendMessageToWindow(kCenter, WM_CloseFormSilently, 0, 0));
    QVERIFY(first.waitForFinished(20000));
}

void TestVelmoraProgram::secondCopyAfterTheWindowIsUpIsNotStopped()
{
    Sandbox sandbox;
    createDatabase(databasePath(sandbox));
    ProgramProcess first(sandbox, kVelmora);
    QVERIFY(first.start());
    QVERIFY(first.waitForCaption(kCenter, 20000));

    ProgramProcess second(sandbox, kVelmora);
    QVERIFY(second.start());
    QVERIFY(!second.waitForFinished(3000));
    QVERIFY(second.running());
    second.terminate();
    QVERIFY(SendMessageToWindow(kCenter, WM_CloseFormSilently, 0, 0));
    QVERIFY(first.waitForFinished(20000));
}

void TestVelmoraProgram::answersOtherPrograms()
{
    Sandbox sandbox;
    createDatabase(databasePath(sandbox));
    platform::WindowBusListener bar;
    QVERIFY(bar.listen(QStringLiteral("Velmora TopBar")));
    QSignalSpy barPosts(&bar, &platform::WindowBusListener::posted);
    DebugCapture debug;

    ProgramProcess velmora(sandbox, kVelmora);
    QVERIFY(velmora.start());
    QVERIFY(velmora.waitForCaption(kCenter, 20000));

    // With the bar up, the window only tells it, and starts nothing.
    QTRY_VERIFY(!barPosts.isEmpty());
    QCOMPARE(barPosts.first().at(0).toInt(), 2038);
    barPosts.clear();

    QVERIFY(SendMessageToWindow(kCenter, WM_ShowFormSilently, 0, 0));
    QTRY_VERIFY(!barPosts.isEmpty());
    QCOMPARE(barPosts.first().at(0).toInt(), 2142);
    QTRY_VERIFY(debug.contains(QStringLiteral("ShowFormSilently is called!")));

    QVERIFY(SendStringMessageToWindow(kCenter, QStringLiteral("Hello from the bar"), 0));
    QVERIFY(SendMessageToWindow(kCenter, WM_ReminderChanged, 0, 0));
    QTRY_VERIFY(debug.contains(QStringLiteral("ReloadQuery")));

    QVERIFY(SendMessageToWindow(kCenter, WM_CloseFormSilently, 0, 0));
    QVERIFY(velmora.waitForFinished(20000));
    QCOMPARE(velmora.exitCode(), 0);
    // Closing keeps where the window was and which list was last active.
    QCOMPARE(settingText(QStringLiteral("Velmora Center\\VelmoraMainForm"), QStringLiteral("CurrentActiveForm")),
             QStringLiteral("Calendar"));
    QCOMPARE(settingText(QStringLiteral("Velmora Center\\VelmoraMainForm"), QStringLiteral("WindowState")),
             QStringLiteral("wsNormal"));
}

QTEST_MAIN(TestVelmoraProgram)
#include "tst_velmora_program.moc"
