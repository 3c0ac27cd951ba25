// Starting the suite's programs from the bar: a running copy is brought
// forward by its caption, otherwise the program file beside the bar opens.

#include "bar/program_starter.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QtTest>

#include <memory>

using namespace velmora;
using namespace velmora::test;

// Tests ProgramStarter, which maps each BarProgram to an entry of program file, window caption,
// message and arguments, and starts it from a program folder. When a window answers to the entry's
// caption, start posts the entry's message to it and returns true. Otherwise it logs the path as
// loading and opens the file, and a missing file raises an "Error" box that ScriptedDialogs
// records. Entries without a caption skip the window lookup, and the metatype declaration lets
// BarProgram be used in the data-driven columns.
Q_DECLARE_METATYPE(velmora::BarProgram)

class TestProgramStarter : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_sandbox = std::make_unique<Sandbox>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_log = std::make_unique<DebugCapture>();
        // The trailing slash lets paths be built as folder plus file name.
        m_folder = m_sandbox->installRoot() + QStringLiteral("bin/");
    }
    void cleanup()
    {
        m_log.reset();
        m_dialogs.reset();
        m_sandbox.reset();
    }

    void table_data()
    {
        QTest::addColumn<BarProgram>("program");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("message");
        // Message 2147 goes to the alert, and every other entry with a caption uses 2140.
        QTest::addRow("center") << BarProgram::Center << "Velmora" << "Velmora Center" << 2140;
        QTest::addRow("alert") << BarProgram::Alert << "velmora_alert" << "Velmora Message" << 2147;
        QTest::addRow("database manager") << BarProgram::DatabaseManager << "velmora_dbtool"
                                          << "Velmora Database Manager" << 2140;
        QTest::addRow("outlook") << BarProgram::OutlookIntegration << "velmora_outlook"
                                 << "Velmora Outlook Integration" << 2140;
        QTest::addRow("project") << BarProgram::ProjectIntegration << "velmora_project"
                                 << "Velmora Project Integration" << 2140;
        QTest::addRow("quickbooks") << BarProgram::QuickBooksIntegration << "velmora_quickbooks"
                                    << "Velmora QuickBooks Integration" << 2140;
    }
    void table();

    // Both tests reuse the same rows through table_data.
    void runningCopyIsBroughtForward_data() { table_data(); }
    void runningCopyIsBroughtForward();

    void missingProgramShowsTheShellError_data() { table_data(); }
    void missingProgramShowsTheShellError();

    void programBesideTheBarIsStarted();
    void configurationsAndTipsAreNeverLookedFor();
    void configurationsGetsTheBarFileWholeFromAFolderWithABlank();
    void programExists();

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DebugCapture> m_log;
    QString m_folder;
};

void TestProgramStarter::table()
{
    QFETCH(BarProgram, program);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(int, message);
    const BarProgramEntry entry = ProgramStarter::entry(program);
    QCOMPARE(entry.programFile, file);
    QCOMPARE(entry.caption, caption);
    QCOMPARE(entry.message, message);
    QVERIFY(entry.arguments.isEmpty());
    // The path is the folder joined directly with the file name.
    QCOMPARE(ProgramStarter(nullptr, m_folder).programPath(program), m_folder + file);
}

void TestProgramStarter::runningCopyIsBroughtForward()
{
    QFETCH(BarProgram, program);
    QFETCH(QString, caption);
    QFETCH(int, message);
    platform::WindowBusListener running;
    // Listening under the caption makes the program look as if it is running.
    QVERIFY(running.listen(caption));
    QSignalSpy posted(&running, &platform::WindowBusListener::posted);

    ProgramStarter starter(nullptr, m_folder);
    // true means a running copy answered, and the message checked below is the one it received.
    QVERIFY(starter.start(program));
    QTRY_COMPARE(posted.size(), 1);
    QCOMPARE(posted[0][0].toInt(), message);
    QVERIFY(m_dialogs->shown().isEmpty());
    // Nothing was opened, so no loading line was logged.
    QVERIFY(!m_log->contains(QStringLiteral(" is loading ")));
}

void TestProgramStarter::missingProgramShowsTheShellError()
{
    QFETCH(BarProgram, program);
    QFETCH(QString, file);
    ProgramStarter starter(nullptr, m_folder);
    // With no running copy the path is logged as loading, and opening the absent file raises one
    // "Error" box that names the full path.
    QVERIFY(!starter.start(program));
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown()[0].caption, QStringLiteral("Error"));
    QVERIFY2(m_dialogs->shown()[0].text.contains(m_folder + file), qPrintable(m_dialogs->shown()[0].text));
    QTRY_VERIFY(m_log->contains(m_folder + file + QStringLiteral(" is loading ")));
}

void TestProgramStarter::programBesideTheBarIsStarted()
{
    // Installs an executable named velmora_dbtool in the folder; it records the lines it was
    // started with.
    StandInProgram databaseManager(*m_sandbox, m_folder, QStringLiteral("velmora_dbtool"));
    QVERIFY(databaseManager.installed());

    ProgramStarter starter(nullptr, m_folder);
    // Starting a file returns false too; only bringing a running copy forward returns true.
    QVERIFY(!starter.start(BarProgram::DatabaseManager));
    QVERIFY(m_dialogs->shown().isEmpty());
    const QStringList started = databaseManager.startLines();
    QVERIFY(!started.isEmpty());
    // The first recorded line must name the program folder, compared in canonical form because the
    // two spellings may differ.
    QCOMPARE(QDir(started.first()).canonicalPath(), QDir(m_folder).canonicalPath());
    QTRY_VERIFY(m_log->contains(m_folder + QStringLiteral("velmora_dbtool is loading ")));
}

void TestProgramStarter::configurationsAndTipsAreNeverLookedFor()
{
    QCOMPARE(ProgramStarter::TipsArguments(),
             QStringLiteral("VelmoraTips.txt Software\\Quorvane\\Velmora\\3.0\\Velmora Topbar\\Tips"));
    // Only the tips entry carries arguments: a file name and a registry path.
    QCOMPARE(ProgramStarter::entry(BarProgram::Tips).arguments, ProgramStarter::TipsArguments());

    // Whatever answers on the bus, these programs are opened.
    platform::WindowBusListener other;
    QVERIFY(other.listen(QStringLiteral("Velmora Configurations")));
    QSignalSpy posted(&other, &platform::WindowBusListener::posted);
    ProgramStarter starter(nullptr, m_folder);
    // An empty caption means no window is looked for, so even the listener under "Velmora
    // Configurations" gets nothing. With no files present, each start shows one error, in this
    // order.
    for (BarProgram program : {BarProgram::Configurations, BarProgram::Tips, BarProgram::Upgrade}) {
        QVERIFY(ProgramStarter::entry(program).caption.isEmpty());
        QVERIFY(!starter.start(program));
    }
    QCOMPARE(m_dialogs->shown().size(), 3);
    QVERIFY(m_dialogs->shown()[0].text.contains(m_folder + QStringLiteral("velmora_setup")));
    QVERIFY(m_dialogs->shown()[1].text.contains(m_folder + QStringLiteral("velmora_tips")));
    QVERIFY(m_dialogs->shown()[2].text.contains(m_folder + QStringLiteral("velmora_migrate")));
    // Lets queued posts arrive before they are counted.
    QCoreApplication::processEvents();
    QCOMPARE(posted.size(), 0);
}

// The configuration tool registers the file it is given for logon and
// answers the bar by the rest of its arguments; a blank in the install
// folder must not cut the file in two.
void TestProgramStarter::configurationsGetsTheBarFileWholeFromAFolderWithABlank()
{
    const QString folder = m_sandbox->path() + QStringLiteral("/My Velmora/bin/");
    StandInProgram setup(*m_sandbox, folder, QStringLiteral("velmora_setup"));
    QVERIFY(setup.installed());

    ProgramStarter starter(nullptr, folder);
    QVERIFY(!starter.start(BarProgram::Configurations));
    QVERIFY(m_dialogs->shown().isEmpty());
    // mid(1) skips the first recorded line, and the rest are the arguments.
    const QStringList arguments = setup.startLines().mid(1);
    // The bar's own executable name, placed in the install folder, must arrive as one argument
    // despite the blank in "My Velmora".
    QCOMPARE(arguments.value(0), folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The remaining arguments, joined with blanks, must spell the bar's caption, however they were
    // split.
    QCOMPARE(arguments.mid(1).join(QLatin1Char(' ')), QStringLiteral("Velmora TopBar"));
}

void TestProgramStarter::programExists()
{
    ProgramStarter starter(nullptr, m_folder);
    // Only a regular file counts: an absent file gives false, an empty file true, and a directory
    // of that name false.
    QVERIFY(!starter.programExists(BarProgram::QuickBooksIntegration));
    QFile file(m_folder + QStringLiteral("velmora_quickbooks"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(starter.programExists(BarProgram::QuickBooksIntegration));
    QVERIFY(!starter.programExists(BarProgram::ProjectIntegration));
    // A folder of that name is no program.
    QVERIFY(QDir(m_folder).mkdir(QStringLiteral("velmora_project")));
    QVERIFY(!starter.programExists(BarProgram::ProjectIntegration));
    // The default folder is the bar's own.
    QCOMPARE(ProgramStarter().programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

QTEST_MAIN(TestProgramStarter)
#include "tst_program_starter.moc"
