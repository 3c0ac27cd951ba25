// The debug channel: the wire text a viewer receives, the stopwatch, and a
// real viewer process on both ends of the channel.

#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "platform/system_identity.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QTest>

using namespace velmora;
using velmora::test::DebugCapture;
using velmora::test::ProgramProcess;
using velmora::test::Sandbox;

// The slots are defined inline, and each _data slot feeds the slot of the same name without the
// suffix.
class TestDebugAgent : public QObject {
    Q_OBJECT

private slots:
    void wireText_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // The wire text is computer, user and channel, each followed by a blank, then CR LF and a
        // tab before the message.
        QTest::addRow("plain") << "desk" << "anna" << "CommUnit" << "Started"
                               << "desk anna CommUnit \r\n\tStarted";
        // A channel longer than 18 characters is cut to its first 18, while one of exactly 18 is
        // kept whole.
        QTest::addRow("channel of 25 cut to 18")
            << "desk" << "anna" << "ABCDEFGHIJKLMNOPQRSTUVWXY" << "m" << "desk anna ABCDEFGHIJKLMNOPQR \r\n\tm";
        QTest::addRow("channel of exactly 18")
            << "desk" << "anna" << "ABCDEFGHIJKLMNOPQR" << "m" << "desk anna ABCDEFGHIJKLMNOPQR \r\n\tm";
        // Line breaks inside the message pass through as they are.
        QTest::addRow("CR LF inside the message kept")
            << "desk" << "anna" << "EXCEPTION" << "first\r\nsecond" << "desk anna EXCEPTION \r\n\tfirst\r\nsecond";
        // Empty computer and user names are each replaced by the fixed text shown in the expected
        // column.
        QTest::addRow("unreadable names") << "" << "" << "Comm" << "x" << "Unkown Unkown Comm \r\n\tx";
        // An empty channel and message still keep every separator, which leaves two blanks in a
        // row.
        QTest::addRow("empty channel and message") << "desk" << "anna" << "" << "" << "desk anna  \r\n\t";
    }

    void wireText()
    {
        QFETCH(QString, computer);
        QFETCH(QString, user);
        QFETCH(QString, channel);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(DebugWireText(computer, user, channel, message), expected);
    }

    void viewerReceivesTheWireText_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("message");
        // The rows add a channel long enough to be cut, line breaks, and characters beyond ASCII
        // that must arrive unchanged.
        QTest::addRow("ordinary") << "DBComm" << "Open query: SELECT * FROM ITask";
        QTest::addRow("long channel") << "TFrmReminderSettingsDialog" << "shown";
        QTest::addRow("multi-line message") << "EXCEPTION" << "Post(): ==== E X C E P T I O N====\r\nboom\r\n0";
        QTest::addRow("non-ASCII") << "Comm" << QStringLiteral("Zürich – 東京");
    }

    void viewerReceivesTheWireText()
    {
        QFETCH(QString, channel);
        QFETCH(QString, message);
        Sandbox sandbox;
        // The DebugCapture acts as the viewer for as long as it lives, so a server is found and
        // the send succeeds.
        DebugCapture capture;
        QVERIFY(IsDebugServerPresent());
        QVERIFY(SendDebugMessage(channel, kDiagnosticLevel, message));
        // The capture receives the full wire text built from this machine's computer and user
        // names, with the channel cut to 18 characters. messages() and channels() give the
        // separate parts.
        QCOMPARE(capture.wireTexts(),
                 QStringList{DebugWireText(platform::computerName(), platform::userName(), channel.left(18),
                                           message)});
        QCOMPARE(capture.messages(), QStringList{message});
        QCOMPARE(capture.channels(), QStringList{channel.left(18)});
    }

    void noViewerMeansFalse()
    {
        // With neither a capture nor a viewer in the sandbox, no server is found and a send
        // returns false.
        Sandbox sandbox;
        QVERIFY(!IsDebugServerPresent());
        QVERIFY(!SendDebugMessage(QStringLiteral("Comm"), kTraceLevel, QStringLiteral("lost")));
        {
            // A send succeeds only while this capture exists.
            DebugCapture capture;
            QVERIFY(SendDebugMessage(QStringLiteral("Comm"), kTraceLevel, QStringLiteral("kept")));
        }
        QVERIFY(!IsDebugServerPresent()); // a viewer that went away is not found
        QVERIFY(!SendDebugMessage(QStringLiteral("Comm"), kTraceLevel, QStringLiteral("lost")));
    }

    void elapsedTimeIsMeasuredFromTheLastStart_data()
    {
        QTest::addColumn<qint64>("elapsedMsecs");
        QTest::addColumn<QString>("expected");
        // Elapsed time prints as hours:minutes:seconds and then milliseconds, with no zero
        // padding. For example, 3723004 ms is 1 h, 2 min, 3 s and 4 ms.
        QTest::addRow("one and a half seconds") << qint64(1500) << "Label takes time: 0:0:1 500ms.";
        QTest::addRow("nothing") << qint64(0) << "Label takes time: 0:0:0 0ms.";
        QTest::addRow("no leading zeros") << qint64(3723004) << "Label takes time: 1:2:3 4ms.";
    }

    void elapsedTimeIsMeasuredFromTheLastStart()
    {
        QFETCH(qint64, elapsedMsecs);
        QFETCH(QString, expected);
        Sandbox sandbox;
        DebugCapture capture;
        // The ManualClock is installed as the process clock, so StartTiming and LogElapsed read
        // time only from it.
        ManualClock clock(DateTime::fromParts(2024, 3, 5, 9, 0));
        Clock::install(&clock);
        // The two starts are 7000 ms apart. LogElapsed measures from the second one, so those
        // first 7 s do not appear in the result.
        StartTiming(QStringLiteral("first"));
        clock.advanceMsecs(7000);
        StartTiming(QStringLiteral("second"));
        clock.advanceMsecs(elapsedMsecs);
        LogElapsed(QStringLiteral("Label"));
        // Installing nullptr takes the local clock out before it goes out of scope.
        Clock::install(nullptr);
        QCOMPARE(capture.messages(), QStringList{expected});
        // The elapsed-time message goes out on its own fixed channel, not on the label.
        QCOMPARE(capture.channels(), QStringList{QStringLiteral("DebugAgent")});
    }

    void realViewerProcess()
    {
        Sandbox sandbox;
        // With no viewer running, the viewer program's --send mode exits with 1.
        QCOMPARE(velmora::test::runProgram(sandbox, QStringLiteral("velmora_debugview"),
                                           {QStringLiteral("--send"), QStringLiteral("Comm"), QStringLiteral("x")})
                     .exitCode,
                 1);

        ProgramProcess viewer(sandbox, QStringLiteral("velmora_debugview"));
        QVERIFY(viewer.start());
        // The viewer counts as ready once its window caption matches kDebugServerCaption, and
        // sends are made only after that.
        QVERIFY(viewer.waitForCaption(QString::fromLatin1(kDebugServerCaption)));
        QVERIFY(SendDebugMessage(QStringLiteral("TestChannel"), kTraceLevel, QStringLiteral("hello from the test")));
        // Only the part from the channel onward is matched, because the computer and user names
        // before it vary from machine to machine.
        QVERIFY(viewer.waitForOutput(QStringLiteral("TestChannel \r\n\thello from the test")));

        // Another program can send through the viewer binary's --send mode, and it exits 0 while a
        // viewer is present.
        const auto sent = velmora::test::runProgram(
            sandbox, QStringLiteral("velmora_debugview"),
            {QStringLiteral("--send"), QStringLiteral("CliChannel"), QStringLiteral("hello from a program")});
        QCOMPARE(sent.exitCode, 0);
        QVERIFY(viewer.waitForOutput(QStringLiteral("CliChannel \r\n\thello from a program")));

        // Any program may send: an escape sequence or a lone carriage return
        // is shown, never passed to the terminal.
        QVERIFY(SendDebugMessage(QStringLiteral("Hostile"), kTraceLevel,
                                 QStringLiteral("\x1b]0;owned\x07\x1b[2Jcleared\roverwritten") + QChar(0x9b)));
        QVERIFY(viewer.waitForOutput(
            QStringLiteral("Hostile \r\n\t\\x1b]0;owned\\x07\\x1b[2Jcleared\\roverwritten\\u009b")));
        QVERIFY(!viewer.standardOutput().contains(QChar(0x1b)));

        // A second viewer in the same session gives way to the first.
        const auto second = velmora::test::runProgram(sandbox, QStringLiteral("velmora_debugview"), {});
        // Exit code 1 is how the second viewer gives way.
        QCOMPARE(second.exitCode, 1);
    }

    void captureSeesTracesOfChildPrograms()
    {
        Sandbox sandbox;
        DebugCapture capture;
        // A send from a child program reaches the capture in this test process.
        const auto sent = velmora::test::runProgram(
            sandbox, QStringLiteral("velmora_debugview"),
            {QStringLiteral("--send"), QStringLiteral("Child"), QStringLiteral("from a child")});
        QCOMPARE(sent.exitCode, 0);
        QVERIFY(capture.contains(QStringLiteral("from a child")));
        QCOMPARE(capture.channels(), QStringList{QStringLiteral("Child")});
        // clear() drops everything captured so far.
        capture.clear();
        QVERIFY(capture.wireTexts().isEmpty());
    }
};

QTEST_MAIN(TestDebugAgent)
#include "tst_debug_agent.moc"
