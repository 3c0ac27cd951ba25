// The ways of telling the user of a reminder, each with its real component:
// mail to a loopback SMTP server, programs started for real, computer
// actions recorded, speech and sound played into a private null sound sink.

#include "alert/email_settings.h"
#include "alert/notification_popup.h"
#include "alert/reminder_ways.h"
#include "components/media/sound_player.h"
#include "alert/speech_module.h"
#include "foundation/config_ini.h"
#include "platform/exception.h"
#include "platform/power_actions.h"
#include "platform/speech_voice.h"
#include "tests/support/debug_capture.h"
#include "tests/support/null_sound_server.h"
#include "tests/support/program_process.h"
#include "tests/support/recording_voice.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/smtp_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSoundEffect>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Each test builds the same reminder with annCallsBob, sets its ReminderMethod bit mask and a few
// fields, and passes it to ReminderWays::DoReminderWays. The results are then read back through
// recorders: mails received by a loopback SmtpServer, the file the helper program writes, the
// power-action log, captured debug messages and scripted dialog boxes. Every test makes its own
// WaysFixture. The fixture's destructor uninstalls the power recorder and any speech voice factory
// the test installed, so nothing carries into the next test. One null sound server, started in
// initTestCase, is shared by the two tests that play real audio, and they skip when it failed to
// start.
const QString kSender = QStringLiteral("reminders@example.com");
// The single reminder every test starts from. Its 14:45 notify time appears in the expected texts
// as "15 to 15", and its two recipients, separated by "; ", are expected as two separate envelope
// recipients.
RecReminder annCallsBob(int ways)
{
    RecReminder r;
    r.ReminderID = 7;
    r.ReminderMethod = ways;
    r.UserName = QStringLiteral("Ann");
    r.TaskName = QStringLiteral("Call Bob");
    r.CategoryName = QStringLiteral("[None]");
    r.PlaceName = QStringLiteral("Office");
    r.TaskDescription = QStringLiteral("About the contract");
    r.NotifyTime = DateTime::fromParts(2026, 3, 2, 14, 45);
    r.RecipientsTo = QStringLiteral("bob@example.com; carol@example.com");
    return r;
}

// The expected mail body for annCallsBob. The greeting ends in CRLF and there are two spaces
// before "Good luck!", so decodedBody must not trim anything inside the text.
const QString kAnnText = QStringLiteral(
    "Ann, \r\nthere is 1 task for you. Call Bob. Its detail is: About the contract. Please go to Office at 15 to 15.  "
    "Good luck!");

// Stores SMTP settings through a fresh ConfigIni, which the tests rely on ReminderWays reading
// back when it sends. Authentication is always marked as required, even when methodZeroDoesNothing
// passes an empty user and password.
void writeMailSettings(const QString& server, const QString& user, const QString& password)
{
    EmailSettings settings;
    settings.smtpServer = server;
    settings.senderAddress = kSender;
    settings.userName = user;
    settings.password = password;
    settings.requireAuthentication = true;
    ConfigIni ini;
    settings.write(ini);
}

// Returns the body in the same form whatever the transfer encoding. A base64 body is decoded as
// UTF-8, and the header name is matched case-insensitively. Any other body loses one trailing
// CRLF, because kAnnText has none.
QString decodedBody(const ReceivedMail& mail)
{
    if (mail.header(QStringLiteral("Content-Transfer-Encoding")).compare(QStringLiteral("base64"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(QByteArray::fromBase64(mail.body().toLatin1()));
    QString body = mail.body();
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    return body;
}

// Splits on '\n' and drops empty entries, so a trailing newline adds no line. A file that cannot
// be opened reads as an empty list, so an unwritten power log reads as no actions.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A short 16-bit mono tone, enough to be seen playing.
void writeWave(const QString& path, int msecs)
{
    // samples = rate * msecs / 1000. For example, 200 ms gives 4410 samples, which is 8820 bytes
    // at two bytes per sample.
    const int rate = 22050;
    const int samples = rate * msecs / 1000;
    QByteArray data;
    data.resize(samples * 2);
    // A 440 Hz sine at amplitude 8000 out of 32767, stored little-endian, two bytes per sample.
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray wave;
    // Both lambdas append a little-endian field to the header, so the header fields must be
    // written in exactly this order.
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wave.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wave.append(b, 2); };
    // The canonical 44-byte header. The RIFF size is 36 + data because it counts everything after
    // the first eight bytes. Then come the fmt chunk length 16, format 1 (PCM), one channel, the
    // rate, a byte rate of rate * 2, block align 2, and 16 bits per sample.
    wave.append("RIFF");
    u32(quint32(36 + data.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wave.append("data");
    u32(quint32(data.size()));
    wave.append(data);
    QFile file(path);
    // On failure, QVERIFY returns only from this void helper. The test is marked failed, but the
    // caller keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wave);
}

// The ways with everything that reaches outside recorded in the sandbox.
struct WaysFixture {
    // Declared first so it is constructed before power and argsFile, whose initialisers use its
    // path.
    Sandbox sandbox;
    // Collects debug output; tests poll it with contains() because some messages arrive after
    // DoReminderWays returns.
    DebugCapture capture;
    // Records boxes with their caption and text, read through shown().
    ScriptedDialogs dialogs;
    // Writes each power action as a line of power.log, which powerActions reads back.
    platform::RecordingPowerActions power{sandbox.path() + QStringLiteral("/power.log")};
    // The helper program is given this path through an environment variable. The file existing
    // means the helper ran, and programThenBehavior checks what it wrote there.
    QString argsFile = sandbox.path() + QStringLiteral("/helper-args.txt");

    WaysFixture()
    {
        // Routes the platform's power actions to the recorder for the fixture's whole life.
        platform::installPowerActions(&power);
        sandbox.setEnv("VELMORA_HELPER_ARGS_FILE", argsFile);
    }
    ~WaysFixture()
    {
        platform::installPowerActions(nullptr);
        platform::installSpeechVoiceFactory({});
    }
    QStringList powerActions() const { return linesOf(power.file()); }
    bool helperRan() const { return QFile::exists(argsFile); }
};

} // namespace

// QtTest runs the private slots in declaration order. Each _data slot supplies the rows its test
// fetches with QFETCH.
class TestReminderWays : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mailArrivesWithLogin();
    void failingMailLeavesLaterWaysRunning_data();
    void failingMailLeavesLaterWaysRunning();
    void programThenBehavior_data();
    void programThenBehavior();
    void behaviorWithoutProgram();
    void relativeProgramIsUnderTheInstallRoot();
    void methodZeroDoesNothing();
    void popupCutsTitleAndText_data();
    void popupCutsTitleAndText();
    void enginesGateSpeechAndAgent_data();
    void enginesGateSpeechAndAgent();
    void failingVoiceIsReportedOncePerRun_data();
    void failingVoiceIsReportedOncePerRun();
    void speechReallySpeaks();
    void soundReallyPlays();

private:
    // Lives across all tests. m_soundStarted records whether it came up, and the two real-audio
    // tests skip without it.
    std::unique_ptr<NullSoundServer> m_sound;
    bool m_soundStarted = false;
};

void TestReminderWays::initTestCase()
{
    // Started before anything in this process touches sound, so that Qt's
    // audio and the speech daemon both find it.
    m_sound = std::make_unique<NullSoundServer>();
    // A failed start only warns, so the tests that need no sound still run.
    m_soundStarted = m_sound->start();
    if (!m_soundStarted)
        qWarning("no private sound server: %s", qPrintable(m_sound->errorString()));
}

void TestReminderWays::mailArrivesWithLogin()
{
    WaysFixture fixture;
    SmtpServer server(QStringLiteral("ann"), QStringLiteral("s3cret"));
    QVERIFY(server.start());
    writeMailSettings(server.address(), QStringLiteral("ann"), QStringLiteral("s3cret"));

    // Default settings leave both speech engines off.
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(annCallsBob(kWayEMail));

    // Blocks until the server holds the given number of mails or gives up.
    QVERIFY(server.waitForMails(1));
    const ReceivedMail mail = server.received().first();
    QCOMPARE(mail.authUser, QStringLiteral("ann"));
    QCOMPARE(mail.authMechanism, QStringLiteral("LOGIN"));
    QCOMPARE(mail.mailFrom, kSender);
    QCOMPARE(mail.recipients, (QStringList{"bob@example.com", "carol@example.com"}));
    QCOMPARE(mail.header(QStringLiteral("Subject")), QStringLiteral("Call Bob"));
    QCOMPARE(decodedBody(mail), kAnnText);
    // Polled, because the message may be logged after the call returns.
    QTRY_VERIFY(fixture.capture.contains(QStringLiteral("iReminderWays: 8")));

    // The module stays for the next reminder.
    auto* module = ways.email();
    QVERIFY(module);
    // A second email reminder must reuse the same module, compared by pointer, and must raise no
    // box.
    ways.DoReminderWays(annCallsBob(kWayEMail));
    QVERIFY(server.waitForMails(2));
    QCOMPARE(ways.email(), module);
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

void TestReminderWays::failingMailLeavesLaterWaysRunning_data()
{
    QTest::addColumn<QString>("server");
    // In the "auth" row a server runs that accepts only "right", while the settings send "wrong".
    // In the "closed" row the address points at SmtpServer::closedPort with no server behind it.
    QTest::addRow("wrong password") << "auth";
    QTest::addRow("nothing listens") << "closed";
}

void TestReminderWays::failingMailLeavesLaterWaysRunning()
{
    QFETCH(QString, server);
    WaysFixture fixture;
    SmtpServer smtp(QStringLiteral("ann"), QStringLiteral("right"));
    // Starts as the closed port and is replaced only for the "auth" row.
    QString address = QStringLiteral("127.0.0.1:%1").arg(SmtpServer::closedPort());
    if (server == QLatin1String("auth")) {
        QVERIFY(smtp.start());
        address = smtp.address();
    }
    writeMailSettings(address, QStringLiteral("ann"), QStringLiteral("wrong"));
    const QString wave = fixture.sandbox.path() + QStringLiteral("/bell.wav");
    writeWave(wave, 200);

    // Four ways at once, checking that a failed mail does not stop sound, program, behavior or
    // popup. Behavior 4 maps to ShutDownSafely, as the programThenBehavior table shows.
    RecReminder reminder = annCallsBob(kWayEMail | kWaySound | kWayProgram | kWayPopup);
    reminder.ReminderMedia = wave;
    reminder.ApplicationPath = builtProgram(QStringLiteral("velmora_test_helper"));
    reminder.Behavior = 4;
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);

    // Both rows expect the same connection-failure text with the address, including the one that
    // fails on the password.
    QTRY_VERIFY(fixture.capture.contains(QStringLiteral("CommShowException: Fail to connect to SMTP Server: ") + address));
    QVERIFY(!fixture.capture.contains(QStringLiteral("SendMail: Mail has been sent")));
    QVERIFY(ways.sound());
    QTRY_VERIFY(fixture.capture.contains(QStringLiteral("Play: ") + wave));
    QTRY_VERIFY(fixture.helperRan());
    QCOMPARE(fixture.powerActions(), QStringList{QStringLiteral("ShutDownSafely")});
    QVERIFY(ways.popup());
    // Exactly one box is shown, and it carries the mail failure.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QVERIFY(fixture.dialogs.shown().first().text.startsWith(QStringLiteral("Fail to connect to SMTP Server: ") + address));
}

void TestReminderWays::programThenBehavior_data()
{
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("action");
    QTest::addRow("0 none") << 0 << "";
    QTest::addRow("1 log off") << 1 << "LogOffSafely";
    QTest::addRow("2 power off") << 2 << "PowerOffSafely";
    QTest::addRow("3 restart") << 3 << "RebootSafely";
    QTest::addRow("4 shut down") << 4 << "ShutDownSafely";
    QTest::addRow("5 forced log off") << 5 << "LogOffByForce";
    QTest::addRow("6 forced power off") << 6 << "PowerOffByForce";
    QTest::addRow("7 forced restart") << 7 << "RebootByForce";
    QTest::addRow("8 forced shut down") << 8 << "ShutDownByForce";
    QTest::addRow("9 unknown") << 9 << "";
}

void TestReminderWays::programThenBehavior()
{
    QFETCH(int, behavior);
    QFETCH(QString, action);
    WaysFixture fixture;
    RecReminder reminder = annCallsBob(kWayProgram);
    const QString helper = builtProgram(QStringLiteral("velmora_test_helper"));
    // The path is padded with blanks on both sides, which must be trimmed before the program is
    // started.
    reminder.ApplicationPath = QStringLiteral("  ") + helper + QStringLiteral(" ");
    reminder.Behavior = behavior;
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);

    // Started without parameters, in its own folder, not waited for.
    QTRY_VERIFY(fixture.helperRan());
    // Polled, because the helper runs unwaited and may not have finished writing yet.
    QTRY_COMPARE(linesOf(fixture.argsFile), QStringList{QFileInfo(helper).absolutePath()});
    QCOMPARE(fixture.powerActions(), action.isEmpty() ? QStringList() : QStringList{action});
    // The behavior number is logged for every row, including 0 and the unknown 9.
    QTRY_VERIFY(fixture.capture.messages().contains(QStringLiteral("TDMReminder.DoReminderWays: %1").arg(behavior)));
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

void TestReminderWays::behaviorWithoutProgram()
{
    WaysFixture fixture;
    RecReminder reminder = annCallsBob(kWayProgram);
    // A path of only blanks and a tab counts as no program: nothing is opened and no box appears,
    // but the reboot still follows.
    reminder.ApplicationPath = QStringLiteral(" \t ");
    reminder.Behavior = 3;
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);
    QCOMPARE(fixture.powerActions(), QStringList{QStringLiteral("RebootSafely")});
    QVERIFY(fixture.sandbox.recordedShellOpens().isEmpty());
    QVERIFY2(fixture.dialogs.shown().isEmpty(), "a blank program path is not an error");

    // A program the shell cannot find is reported, and the action still follows.
    reminder.ApplicationPath = fixture.sandbox.path() + QStringLiteral("/missing-program");
    reminder.Behavior = 1;
    ways.DoReminderWays(reminder);
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.shown().first().caption, QStringLiteral("Error"));
    QVERIFY(fixture.dialogs.shown().first().text.startsWith(QStringLiteral("The specified file was not found.")));
    // The second action is appended after the first, so the log holds both in order.
    QCOMPARE(fixture.powerActions(), (QStringList{QStringLiteral("RebootSafely"), QStringLiteral("LogOffSafely")}));
}

// The sample reminders name "Help/Velmora/index.htm": a file shipped below
// the install root, wherever the program was started from.
void TestReminderWays::relativeProgramIsUnderTheInstallRoot()
{
    WaysFixture fixture;
    const QString shipped = fixture.sandbox.installRoot() + QStringLiteral("Help/Velmora/index.htm");
    QVERIFY(QDir().mkpath(QFileInfo(shipped).absolutePath()));
    QFile page(shipped);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    const QString elsewhere = fixture.sandbox.path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    const QString before = QDir::currentPath();
    // Moving the working directory means a lookup relative to it would miss the shipped file. The
    // directory is restored straight after the call, before any check can return early.
    QVERIFY(QDir::setCurrent(elsewhere));

    RecReminder reminder = annCallsBob(kWayProgram);
    reminder.ApplicationPath = QStringLiteral("Help/Velmora/index.htm");
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);
    QDir::setCurrent(before);

    QVERIFY2(fixture.dialogs.shown().isEmpty(),
             qPrintable(fixture.dialogs.shown().isEmpty() ? QString() : fixture.dialogs.shown().first().text));
    const QStringList opened = fixture.sandbox.recordedShellOpens();
    QCOMPARE(opened.size(), 1);
    // Each recorded shell open ends with a tab and the absolute target. The relative name must
    // therefore resolve under the install root, not under the working directory.
    QVERIFY2(opened.first().endsWith(QStringLiteral("\t") + QFileInfo(shipped).absoluteFilePath()), qPrintable(opened.first()));
}

void TestReminderWays::methodZeroDoesNothing()
{
    // Every way is made able to act: a server, both engines on, a voice that would fail, the
    // helper, a behavior and a media path. Method 0, and then kWayWindow alone, must still trigger
    // none of them.
    WaysFixture fixture;
    SmtpServer server;
    QVERIFY(server.start());
    writeMailSettings(server.address(), QString(), QString());
    ReminderWaySettings settings;
    settings.runSpeechEngine = true;
    settings.runAgentEngine = true;
    VoiceLog voice{.failure = VoiceLog::SpeakFails};
    platform::installSpeechVoiceFactory(recordingVoiceFactory(voice));

    RecReminder reminder = annCallsBob(0);
    reminder.ApplicationPath = builtProgram(QStringLiteral("velmora_test_helper"));
    reminder.Behavior = 3;
    reminder.ReminderMedia = QStringLiteral("/nonexistent.wav");
    ReminderWays ways(settings);
    ways.DoReminderWays(reminder);
    reminder.ReminderMethod = kWayWindow; // the window is not a way of its own here
    ways.DoReminderWays(reminder);

    QTRY_VERIFY(fixture.capture.contains(QStringLiteral("iReminderWays: 1")));
    QVERIFY(fixture.capture.contains(QStringLiteral("iReminderWays: 0")));
    // The voice factory was never called.
    QCOMPARE(voice.made, 0);
    QVERIFY(!ways.speech() && !ways.agent() && !ways.email() && !ways.sound() && !ways.popup());
    QVERIFY(fixture.powerActions().isEmpty());
    // Gives a wrongly started helper time to write its file before its absence is checked.
    QTest::qWait(300);
    QVERIFY(!fixture.helperRan());
    QVERIFY(server.received().isEmpty());
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

void TestReminderWays::popupCutsTitleAndText_data()
{
    QTest::addColumn<int>("subjectLength");
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<int>("titleShown");
    QTest::addColumn<int>("textShown");
    QTest::addRow("both longer than the popup") << 20 << 200 << 16 << 185;
    QTest::addRow("both exactly fit") << 16 << 185 << 16 << 185;
    QTest::addRow("both shorter") << 5 << 40 << 5 << 40;
}

void TestReminderWays::popupCutsTitleAndText()
{
    QFETCH(int, subjectLength);
    QFETCH(int, bodyLength);
    QFETCH(int, titleShown);
    QFETCH(int, textShown);
    WaysFixture fixture;
    // Every character differs from its neighbours, so a cut one place off shows.
    const auto numbered = [](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + i % 26);
        return text;
    };
    RecReminder reminder = annCallsBob(kWayPopup);
    reminder.TaskName = numbered(subjectLength);
    reminder.TaskDescription = numbered(bodyLength);
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);

    QVERIFY(ways.popup());
    // Exactly one popup window, whose labels are found by the object names "title" and "text". Its
    // size is a fixed 260 by 150.
    QCOMPARE(ways.popup()->windows().size(), 1);
    const QWidget* popup = ways.popup()->windows().first();
    QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("title"))->text(), reminder.TaskName.left(titleShown));
    QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("text"))->text(), reminder.TaskDescription.left(textShown));
    QCOMPARE(popup->size(), QSize(260, 150));
}

void TestReminderWays::enginesGateSpeechAndAgent_data()
{
    QTest::addColumn<bool>("speechOn");
    QTest::addColumn<bool>("agentOn");
    QTest::addRow("both off") << false << false;
    QTest::addRow("speech only") << true << false;
    QTest::addRow("agent only") << false << true;
}

void TestReminderWays::enginesGateSpeechAndAgent()
{
    QFETCH(bool, speechOn);
    QFETCH(bool, agentOn);
    WaysFixture fixture;
    // Keys written here are picked up by ReminderWaySettings::read. Place 0 switches off the place
    // option, while taskDetail stays on because it was never written.
    ConfigIni ini;
    ini.writeInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 3);
    ini.writeInteger(QStringLiteral("Speech"), QStringLiteral("Volume"), 40);
    ini.writeInteger(QStringLiteral("Speech"), QStringLiteral("Voice"), 1);
    ini.writeInteger(QStringLiteral("Speech"), QStringLiteral("Sentence"), 2);
    ini.writeInteger(QStringLiteral("Notify"), QStringLiteral("Place"), 0);
    VoiceLog log;
    platform::installSpeechVoiceFactory(recordingVoiceFactory(log));

    ReminderWaySettings settings = ReminderWaySettings::read();
    QVERIFY2(!settings.runSpeechEngine && !settings.runAgentEngine, "an engine value never written counts as off");
    QCOMPARE(settings.sentence, 2);
    QVERIFY(!settings.options.place && settings.options.taskDetail);
    // The engine flags are set only after reading, because the file never holds them.
    settings.runSpeechEngine = speechOn;
    settings.runAgentEngine = agentOn;
    ReminderWays ways(settings);
    ways.DoReminderWays(annCallsBob(kWaySpeech | kWayAgent));
    // Run twice so that a single voice creation (made == 1) alongside two spoken texts shows the
    // voice is reused.
    ways.DoReminderWays(annCallsBob(kWaySpeech | kWayAgent));

    QCOMPARE(bool(ways.speech()), speechOn);
    QCOMPARE(log.made, speechOn ? 1 : 0);
    QCOMPARE(bool(ways.agent()), agentOn);
    if (speechOn) {
        QCOMPARE(log.voice, 1);
        QCOMPARE(log.volume, 40);
        QCOMPARE(log.rate, 3);
        // No place appears because Place is 0. Voice 1, volume 40 and rate 3 reach the voice
        // unchanged.
        const QString text = QStringLiteral(
            "Attention, Ann. \r\n You got 1 mission. A new mission: Call Bob. It should be executed at 15 to 15. Its "
            "detail is: About the contract.  Prepare for it.");
        QCOMPARE(log.spoken, (QStringList{text, text}));
    }
    QVERIFY2(fixture.dialogs.shown().isEmpty(), "a switched-off engine is skipped without a word");
}

void TestReminderWays::failingVoiceIsReportedOncePerRun_data()
{
    QTest::addColumn<bool>("failAtCreation");
    QTest::addColumn<QString>("reason");
    // NoEngine fails when the voice is created, SpeakFails when it speaks. Each row's reason must
    // appear in the warning.
    QTest::addRow("no engine") << true << "No speech engine is installed.";
    QTest::addRow("engine fails to speak") << false << "The audio device is gone.";
}

void TestReminderWays::failingVoiceIsReportedOncePerRun()
{
    QFETCH(bool, failAtCreation);
    QFETCH(QString, reason);
    WaysFixture fixture;
    VoiceLog voice{.failure = failAtCreation ? VoiceLog::NoEngine : VoiceLog::SpeakFails};
    platform::installSpeechVoiceFactory(recordingVoiceFactory(voice));
    ReminderWaySettings settings;
    settings.runSpeechEngine = true;
    ReminderWays ways(settings);
    RecReminder reminder = annCallsBob(kWaySpeech | kWayProgram);
    reminder.Behavior = 1;
    // Two runs must give one warning, one creation attempt and speechAvailable false. The failed
    // voice is not retried. Behavior 1 still logs off on both runs, so a speech failure does not
    // stop the later ways.
    ways.DoReminderWays(reminder);
    ways.DoReminderWays(reminder);

    const auto& shown = fixture.dialogs.shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QStringLiteral("Warning"));
    QVERIFY(shown[0].text.startsWith(QStringLiteral("Can not start the text to speech engine.\r\nReason: ") + reason));
    QVERIFY(shown[0].text.contains(QStringLiteral(
        "To success starting to speak:\r\n1, Make sure you have installed SAPI5.1 successfully; \r\n2, Make sure you "
        "have installed the software completely. ")));
    QVERIFY(!ways.speechAvailable());
    QCOMPARE(voice.made, 1);
    QCOMPARE(fixture.powerActions(), (QStringList{QStringLiteral("LogOffSafely"), QStringLiteral("LogOffSafely")}));
}

void TestReminderWays::speechReallySpeaks()
{
    if (!m_soundStarted)
        QSKIP(qPrintable(QStringLiteral("no private sound server: ") + m_sound->errorString()));
    WaysFixture fixture;
    // Waits until no stream is left from earlier tests, so any new sink input belongs to this one.
    QTRY_VERIFY_WITH_TIMEOUT(m_sound->sinkInputs().isEmpty(), 10000); // nothing left playing from before
    ReminderWaySettings settings;
    settings.runSpeechEngine = true;
    ReminderWays ways(settings);
    ways.DoReminderWays(annCallsBob(kWaySpeech));

    QVERIFY2(fixture.dialogs.shown().isEmpty(),
             qPrintable(fixture.dialogs.shown().isEmpty() ? QString() : fixture.dialogs.shown().first().text));
    QVERIFY(ways.speechAvailable());
    QVERIFY(ways.speech());
    QVERIFY(!ways.speech()->voice().voiceNames().isEmpty());
    // The daemon renders the text and opens a stream on the null sink.
    QTRY_VERIFY_WITH_TIMEOUT(ways.speech()->voice().isSpeaking() || !m_sound->sinkInputs().isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sound->sinkInputs().isEmpty(), 20000);
    // Stopped so the speech stream does not linger into the next test's checks.
    ways.speech()->voice().stop();
}

void TestReminderWays::soundReallyPlays()
{
    if (!m_soundStarted)
        QSKIP(qPrintable(QStringLiteral("no private sound server: ") + m_sound->errorString()));
    WaysFixture fixture;
    const QString wave = fixture.sandbox.path() + QStringLiteral("/chime.wav");
    // Three seconds long, so the tone is still playing when it is polled.
    writeWave(wave, 3000);
    RecReminder reminder = annCallsBob(kWaySound);
    reminder.ReminderMedia = wave;
    QTRY_VERIFY_WITH_TIMEOUT(m_sound->sinkInputs().isEmpty(), 10000); // nothing left playing from before
    ReminderWays ways(ReminderWaySettings{});
    ways.DoReminderWays(reminder);

    QVERIFY(ways.sound());
    // The spy is attached before polling. Its second argument tells whether the sound played
    // successfully.
    QSignalSpy finished(ways.sound(), &SoundPlayer::finished);
    QTRY_VERIFY_WITH_TIMEOUT(!ways.sound()->effects().isEmpty() && ways.sound()->effects().first()->isPlaying(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sound->sinkInputs().isEmpty(), 10000);
    // Played to its end, then let go.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QCOMPARE(finished.first().at(1).toBool(), true);
    // After finishing, the player holds no effects.
    QVERIFY(ways.sound()->effects().isEmpty());

    // A file that cannot be loaded is let go too, without a box.
    ways.DoReminderWays([&] {
        RecReminder missing = reminder;
        missing.ReminderMedia = fixture.sandbox.path() + QStringLiteral("/missing.wav");
        return missing;
    }());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
    QCOMPARE(finished.at(1).at(1).toBool(), false);

    // A relative name is a sound shipped below the install root.
    QDir(fixture.sandbox.installRoot()).mkpath(QStringLiteral("Sounds"));
    writeWave(fixture.sandbox.installRoot() + QStringLiteral("Sounds/bell.wav"), 200);
    ways.DoReminderWays([&] {
        RecReminder shipped = reminder;
        shipped.ReminderMedia = QStringLiteral("Sounds/bell.wav");
        return shipped;
    }());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 10000);
    QCOMPARE(finished.at(2).at(1).toBool(), true);

    // Nor is a reminder without a sound file kept waiting.
    reminder.ReminderMedia = QStringLiteral("  ");
    ways.DoReminderWays(reminder);
    // Compared without waiting, so a blank media path must emit finished during the call itself,
    // bringing the total to four.
    QCOMPARE(finished.size(), 4);
    QVERIFY(ways.sound()->effects().isEmpty());
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

// Creates the application and runs the slots. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestReminderWays)
#include "tst_reminder_ways.moc"
