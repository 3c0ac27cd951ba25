// Handing files, links and programs to the shell, and the error box that
// explains a failure.
#include "foundation/shell_run.h"
#include "platform/shell_launcher.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QtTest>

using namespace velmora;

// The slots are declared here and defined below, and each _data table feeds the slot of the same
// name without the suffix.
class TestShellRun : public QObject {
    Q_OBJECT
private slots:
    void failuresExplainThemselves_data();
    void failuresExplainThemselves();
    void documentsAndLinksGoToTheDesktop_data();
    void documentsAndLinksGoToTheDesktop();
    void programsStartInTheirFolderWithTheirParameters();
    void quotedParameterArrivesWhole_data();
    void quotedParameterArrivesWhole();
    void everyResultCodeHasItsText();
};

void TestShellRun::failuresExplainThemselves_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // An empty file name reports the same reason as a missing file.
    QTest::addRow("missing file") << "missing.wav" << "The specified file was not found.";
    QTest::addRow("missing folder") << "no/such/folder/run.sh" << "The specified path was not found.";
    QTest::addRow("empty name") << "" << "The specified file was not found.";
}

void TestShellRun::failuresExplainThemselves()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    // On failure ShellRun returns false and shows exactly one Error box, and that box is topmost.
    QVERIFY(!ShellRun(nullptr, QStringLiteral("open"), file, 1, sandbox.path()));
    QCOMPARE(dialogs.shown().size(), 1);
    const auto& box = dialogs.shown().first();
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QVERIFY(box.topmost);
    // The box text is the reason, three CR LF pairs, and then the advice, which names the file
    // just as it was passed.
    QCOMPARE(box.text,
             reason + "\r\n\r\n\r\nTo success executing this application: \r\n1, please make sure that " + file
                 + "\r\n   is not corrupted or deleted, or \r\n2, you have installed this application or component "
                   "properly, or \r\n3, the file has been associated with the right application, or \r\n4, your "
                   "computer is not locked.\r\n\r\nPlease take corrective actions and try again.");
    // A failed run hands nothing to the desktop.
    QVERIFY(sandbox.recordedShellOpens().isEmpty());
}

void TestShellRun::documentsAndLinksGoToTheDesktop_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("opened"); // "<doc>" stands for the document's full path
    QTest::addRow("document") << "open" << "<doc>" << "<doc>";
    // The verb "Open" and an empty verb both work for links.
    QTest::addRow("web page") << "Open" << "https://www.quorvane.com/velmora" << "https://www.quorvane.com/velmora";
    // A mail link with a capitalized scheme and a blank after the colon is opened as lowercase
    // mailto with no blank.
    QTest::addRow("support mail") << "" << "MailTo: support@quorvane.com" << "mailto:support@quorvane.com";
    QTest::addRow("file link") << "" << "file://<doc>" << "<doc>";
}

void TestShellRun::documentsAndLinksGoToTheDesktop()
{
    QFETCH(QString, verb);
    QFETCH(QString, file);
    QFETCH(QString, opened);
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    const QString document = sandbox.path() + QStringLiteral("/notes.txt");
    QFile doc(document);
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.close();

    // QString::replace changes file in place, so the row's placeholder becomes the real path
    // before the call.
    QVERIFY(ShellRun(nullptr, verb, file.replace(QStringLiteral("<doc>"), document)));
    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(sandbox.recordedShellOpens(), QStringList{QStringLiteral("open\t") + opened.replace("<doc>", document)});
}

void TestShellRun::programsStartInTheirFolderWithTheirParameters()
{
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    const QString written = sandbox.path() + QStringLiteral("/args.txt");
    // The helper is started directly. Its write-args command writes its working folder and then
    // each argument to the given file, one per line.
    QVERIFY(ShellRun(nullptr, QStringLiteral("open"), test::builtProgram(QStringLiteral("velmora_test_helper")), 1,
                     sandbox.installRoot(), QStringLiteral("write-args \"%1\" first \"second word\"").arg(written)));
    QVERIFY(dialogs.shown().isEmpty());
    // The lambda reads the file afresh on each call and gives an empty string while the file
    // cannot be opened.
    auto contents = [&written] {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The program runs on its own, so QTRY_VERIFY polls until two line breaks have been written,
    // separating the folder and the two arguments.
    QTRY_VERIFY(contents().count(QLatin1Char('\n')) == 2);
    const QStringList lines = contents().split(QLatin1Char('\n'));
    // canonicalPath puts both folders in the same form before they are compared.
    QCOMPARE(QDir(lines.value(0)).canonicalPath(), QDir(sandbox.installRoot()).canonicalPath());
    // The double quotes keep "second word" together as one argument.
    QCOMPARE(lines.mid(1), (QStringList{"first", "second word"}));
    QVERIFY(sandbox.recordedShellOpens().isEmpty()); // a program is started, not handed to the desktop
}

void TestShellRun::quotedParameterArrivesWhole_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addRow("plain") << QStringLiteral("/opt/velmora/bin/velmora_bar");
    QTest::addRow("blanks") << QStringLiteral("/opt/My Velmora/bin/velmora bar");
    // The rows test blanks inside the parameter, blanks at both ends, and a double quote inside
    // it.
    QTest::addRow("blanks at the ends") << QStringLiteral(" /opt/velmora ");
    QTest::addRow("a quote") << QStringLiteral("/opt/Velmora \"3\"/bin/velmora_bar");
}

void TestShellRun::quotedParameterArrivesWhole()
{
    QFETCH(QString, parameter);
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    const QString written = sandbox.path() + QStringLiteral("/args.txt");
    // QuoteShellParameter wraps each value so that it reaches the program as one argument, exactly
    // as given.
    QVERIFY(ShellRun(nullptr, QStringLiteral("open"), test::builtProgram(QStringLiteral("velmora_test_helper")), 1,
                     sandbox.installRoot(),
                     QStringLiteral("write-args ") + QuoteShellParameter(written) + QLatin1Char(' ')
                         + QuoteShellParameter(parameter) + QStringLiteral(" last")));
    QVERIFY(dialogs.shown().isEmpty());
    auto contents = [&written] {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY(contents().count(QLatin1Char('\n')) == 2);
    // Skipping the first line, which is the working folder, leaves the two arguments.
    QCOMPARE(contents().split(QLatin1Char('\n')).mid(1), (QStringList{parameter, QStringLiteral("last")}));
}

void TestShellRun::everyResultCodeHasItsText()
{
    // Each code listed here must have a text, and QVERIFY2 names the code that fails.
    for (int code : {0, 2, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32})
        QVERIFY2(!ShellErrorText(code).isEmpty(), qPrintable(QString::number(code)));
    // Codes 1, 4 and 33 and the success value give empty text.
    for (int code : {1, 4, 33, platform::kShellSuccess})
        QVERIFY(ShellErrorText(code).isEmpty());
}

QTEST_MAIN(TestShellRun)
#include "tst_shell_run.moc"
