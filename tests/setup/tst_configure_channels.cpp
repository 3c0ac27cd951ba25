// What the configuration tool says and sends: the sample texts, auditions
// through the voice layer with its once-per-run failure report, and the test
// mail against a real SMTP server on loopback.

#include "alert/speech_module.h"
#include "foundation/config_ini.h"
#include "foundation/settings_keys.h"
#include "platform/exception.h"
#include "platform/settings_store.h"
#include "platform/speech_voice.h"
#include "tests/support/recording_voice.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/smtp_server.h"
#include "tools/setup/configure_command_line.h"
#include "tools/setup/configure_samples.h"
#include "tools/setup/configure_test_mail.h"
#include "tools/setup/frm_configure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Each test builds its own fixture: a sandbox, a recorder of message boxes and a recorder of what
// the voice layer is asked to say. Members are destroyed in reverse order, so the voice log and
// the dialogs go before the sandbox.
struct ChannelsFixture {
    Sandbox sandbox;
    ScriptedDialogs dialogs;
    VoiceLog voice;

    ChannelsFixture()
    {
        // Sets the product's "Run Speech Engine" value to "True", so the window under test treats
        // speech as switched on and shows its speech pages.
        platform::SettingsStore().writeText(QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information"),
                                            QStringLiteral("Run Speech Engine"), QStringLiteral("True"));
        // From here on, every voice the platform layer makes writes into the voice log instead of
        // reaching audio. The destructor installs an empty factory, so the recorder does not stay
        // installed once the fixture is gone.
        platform::installSpeechVoiceFactory(recordingVoiceFactory(voice));
    }
    ~ChannelsFixture() { platform::installSpeechVoiceFactory({}); }

    // Replaces the whole Config.INI at its default path with text. QVERIFY returns only from
    // writeIni, so a failed open is recorded as a failure while the calling test goes on.
    void writeIni(const QString& text) const
    {
        QFile file(ConfigIni::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Counts only boxes captioned "Information" whose text is exactly SpeechFailureText(). Tests
    // pair this count with the total of shown boxes to prove that no other box came up.
    int speechFailureBoxes() const
    {
        int count = 0;
        for (const auto& box : dialogs.shown())
            if (box.caption == QLatin1String("Information") && box.text == SpeechFailureText())
                ++count;
        return count;
    }
};

ConfigureCommandLine barCommandLine()
{
    // The program name comes first, then the caption split at its blank into "Velmora" and
    // "TopBar", as the bar passes it.
    return ConfigureCommandLine::parse({QStringLiteral("velmora_bar"), QStringLiteral("Velmora"), QStringLiteral("TopBar")});
}

// The argument order (abstract, type, detail, place, person) differs from Config.INI, where Place
// comes before TaskDetail. Check each call against this parameter list, not the INI.
ReadingOptions optionsOf(bool abstract, bool type, bool detail, bool place, bool person)
{
    ReadingOptions options;
    options.taskAbstract = abstract;
    options.taskType = type;
    options.taskDetail = detail;
    options.place = place;
    options.notifyPerson = person;
    return options;
}

} // namespace

class TestConfigureChannels : public QObject {
    Q_OBJECT

private slots:
    void toneSamples_data();
    void toneSamples();
    void contentSamples_data();
    void contentSamples();
    void clickingToneAndBoxesRefreshesTheSamples();
    void auditionSpeaksEachPageWithTheChosenVoice();
    void speechFailureIsToldOnceAndSilencesTheRun_data();
    void speechFailureIsToldOnceAndSilencesTheRun();
    void testMailArrivesWithLogin();
    void testMailWithoutServerReportsTheConnection();
};

void TestConfigureChannels::toneSamples_data()
{
    // Tone indexes 0 to 2 each have a fixed text, compared exactly: the "\r\n", the double blanks
    // and the blank after the robot's break all count. Index 3 is out of range and gives an empty
    // string.
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("text");
    QTest::addRow("secretary") << 0 << QStringLiteral("Jack, \r\nthere are 2 tasks for you.  Good luck!");
    QTest::addRow("servant") << 1 << QStringLiteral("Hello, master. \r\nYou have 2 great tasks.  May you be happy.");
    QTest::addRow("robot") << 2 << QStringLiteral("Attention, Jack. \r\n You got 2 missions.  Prepare for it.");
    QTest::addRow("unknown") << 3 << QString();
}

void TestConfigureChannels::toneSamples()
{
    QFETCH(int, tone);
    QFETCH(QString, text);
    QCOMPARE(ToneSampleText(tone), text);
}

void TestConfigureChannels::contentSamples_data()
{
    // All rows describe one sample meeting in Meeting Room 109 at half past 9. The person option
    // adds the tone's greeting, with the count in the singular. Without it, the text starts
    // straight with the first chosen task part.
    QTest::addColumn<ReadingOptions>("options");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("text");

    const ReadingOptions all = optionsOf(true, true, true, true, true);
    QTest::addRow("secretary, everything")
        << all << 0
        << QStringLiteral("Jack, \r\nthere is 1 task for you. Have a meeting. It is a Meeting task . Its detail is: Make "
                          "presentation about current project progress. Please go to Meeting Room 109 at half past 9.  Good luck!");
    QTest::addRow("secretary, without the person")
        << optionsOf(true, false, false, true, false) << 0
        << QStringLiteral("Have a meeting. Please go to Meeting Room 109 at half past 9.  Good luck!");
    QTest::addRow("servant, without the person")
        << optionsOf(true, true, false, false, false) << 1
        << QStringLiteral("you plan to Have a meeting at half past 9. The type of the plan is: Meeting.  May you be happy.");
    QTest::addRow("robot, nothing chosen but the person")
        << optionsOf(false, false, false, false, true) << 2
        << QStringLiteral("Attention, Jack. \r\n You got 1 mission. It should be executed at half past 9.  Prepare for it.");
    // With nothing chosen, the robot tone still says the time sentence and its closing; only the
    // task parts and the greeting drop out.
    QTest::addRow("robot, nothing chosen")
        << optionsOf(false, false, false, false, false) << 2
        << QStringLiteral("It should be executed at half past 9.  Prepare for it.");
}

void TestConfigureChannels::contentSamples()
{
    QFETCH(ReadingOptions, options);
    QFETCH(int, tone);
    QFETCH(QString, text);
    QCOMPARE(ContentSampleText(options, tone), text);
}

void TestConfigureChannels::clickingToneAndBoxesRefreshesTheSamples()
{
    ChannelsFixture fixture;
    // Sentence=2 makes the robot tone the starting choice, and all five content boxes start
    // checked.
    fixture.writeIni(QStringLiteral("[Notify]\nTaskAbstract=1\nTaskType=1\nPlace=1\nTaskDetail=1\nNotifyPerson=1\n"
                                    "[Speech]\nSentence=2\n"));
    TFrmConfigure form(barCommandLine());
    form.show();
    // The sample boxes give their text back with "\n" breaks, so each expected "\r\n" is folded
    // before comparing.
    const auto lines = [](const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    QCOMPARE(form.toneSample()->toPlainText(), lines(ToneSampleText(2)));
    QCOMPARE(form.contentSample()->toPlainText(), lines(ContentSampleText(optionsOf(true, true, true, true, true), 2)));

    // Choosing the secretary tone refreshes both samples at once, the content sample included.
    form.findChild<QRadioButton*>(QStringLiteral("Sentence0"))->click();
    QCOMPARE(form.toneSample()->toPlainText(), lines(ToneSampleText(0)));
    QCOMPARE(form.contentSample()->toPlainText(), lines(ContentSampleText(optionsOf(true, true, true, true, true), 0)));

    // Both boxes start checked, so these two clicks clear them. The expected options differ from
    // "all five" only in detail and person.
    form.findChild<QCheckBox*>(QStringLiteral("NotifyPerson"))->click();
    form.findChild<QCheckBox*>(QStringLiteral("TaskDetail"))->click();
    QCOMPARE(form.contentSample()->toPlainText(), lines(ContentSampleText(optionsOf(true, true, false, true, false), 0)));
}

void TestConfigureChannels::auditionSpeaksEachPageWithTheChosenVoice()
{
    ChannelsFixture fixture;
    // Voice=2 picks the third of the three voices the recorder lists. Sentence=1 is the servant
    // tone, and only TaskAbstract and NotifyPerson are on.
    fixture.writeIni(QStringLiteral("[Notify]\nTaskAbstract=1\nNotifyPerson=1\n[Speech]\nRate=-3\nVolume=55\nVoice=2\nSentence=1\n"));
    TFrmConfigure form(barCommandLine());
    form.show();
    auto* voices = form.findChild<QComboBox*>(QStringLiteral("Voice"));
    QCOMPARE(voices->count(), 3);
    QCOMPARE(voices->currentText(), QStringLiteral("Gamma"));

    // Each page has its own audition button, named "Audition" followed by the page number. The
    // speech page speaks its text box, whose starting text is the sentence below, using the rate,
    // volume and voice read from Config.INI.
    form.findChild<QPushButton*>(QStringLiteral("Audition%1").arg(TFrmConfigure::SpeechPage))->click();
    QCOMPARE(fixture.voice.spoken, QStringList{QStringLiteral("My Task Manager can talk!")});
    QCOMPARE(fixture.voice.voice, 2);
    QCOMPARE(fixture.voice.volume, 55);
    QCOMPARE(fixture.voice.rate, -3);

    // The voice is read from the combo box at each audition, so index 0 holds for the next two
    // presses.
    voices->setCurrentIndex(0);
    form.findChild<QPushButton*>(QStringLiteral("Audition%1").arg(TFrmConfigure::ContentPage))->click();
    form.findChild<QPushButton*>(QStringLiteral("Audition%1").arg(TFrmConfigure::TonePage))->click();
    QCOMPARE(fixture.voice.spoken.size(), 3);
    QCOMPARE(fixture.voice.spoken.at(1), form.contentSample()->toPlainText());
    // With the servant tone, one task and the person option on, the greeting counts "1 great task"
    // and the break arrives as "\n".
    QVERIFY(fixture.voice.spoken.at(1).startsWith(QStringLiteral("Hello, master. \nYou have 1 great task. you plan to Have a meeting")));
    QCOMPARE(fixture.voice.spoken.at(2), form.toneSample()->toPlainText());
    QCOMPARE(fixture.voice.voice, 0);

    // An emptied text box is not spoken.
    form.speechText()->clear();
    form.findChild<QPushButton*>(QStringLiteral("Audition%1").arg(TFrmConfigure::SpeechPage))->click();
    // The spoken count stays at 3, and no box is shown for the empty text either.
    QCOMPARE(fixture.voice.spoken.size(), 3);
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

void TestConfigureChannels::speechFailureIsToldOnceAndSilencesTheRun_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("voicesListed");
    // NoEngine leaves the voice list empty. The other two failures come only when selecting or
    // speaking, so all three voices are still listed.
    QTest::addRow("no engine") << int(VoiceLog::NoEngine) << 0;
    QTest::addRow("voice refused") << int(VoiceLog::SelectFails) << 3;
    QTest::addRow("speaking fails") << int(VoiceLog::SpeakFails) << 3;
}

void TestConfigureChannels::speechFailureIsToldOnceAndSilencesTheRun()
{
    QFETCH(int, failure);
    QFETCH(int, voicesListed);

    ChannelsFixture fixture;
    fixture.voice.failure = VoiceLog::Failure(failure);
    fixture.writeIni(QStringLiteral("[Speech]\nVoice=1\n"));
    TFrmConfigure form(barCommandLine());
    form.show();
    QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("Voice"))->count(), voicesListed);

    auto* audition = form.findChild<QPushButton*>(QStringLiteral("Audition%1").arg(TFrmConfigure::SpeechPage));
    // Three auditions give a single failure box and nothing spoken: after the first failure, the
    // rest of the run stays silent.
    audition->click();
    audition->click();
    audition->click();
    QCOMPARE(fixture.speechFailureBoxes(), 1);
    // A total of 1 proves that no other box was shown beside the failure box.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QVERIFY(fixture.voice.spoken.isEmpty());

    // With no voice listed the stored choice is kept.
    form.apply();
    // With no engine, the list is empty and the stored "1" is kept. In the other rows, Voice=1
    // selects index 1, which apply writes back as the same "1".
    QCOMPARE(ConfigIni().readString(QStringLiteral("Speech"), QStringLiteral("Voice")), QStringLiteral("1"));
}

void TestConfigureChannels::testMailArrivesWithLogin()
{
    ChannelsFixture fixture;
    // A local SMTP server that accepts only this user name and password. Its own address goes into
    // the SMTP field.
    SmtpServer server(QStringLiteral("ann"), QStringLiteral("s3cret"));
    QVERIFY(server.start());
    TFrmConfigure form(barCommandLine());
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("MailEMail"))->setText(QStringLiteral("ann@example.com"));
    form.findChild<QLineEdit*>(QStringLiteral("MailSMTP"))->setText(server.address());
    form.findChild<QCheckBox*>(QStringLiteral("RequireAuthentication"))->setChecked(true);
    form.findChild<QLineEdit*>(QStringLiteral("OutgoingServerUserName"))->setText(QStringLiteral("ann"));
    form.findChild<QLineEdit*>(QStringLiteral("OutgoingServerPassword"))->setText(QStringLiteral("s3cret"));
    // "Test" sends to the sender address itself, so both the recipient and MAIL FROM are the
    // MailEMail value.
    form.findChild<QPushButton*>(QStringLiteral("Test"))->click();

    QVERIFY(server.waitForMails(1));
    const ReceivedMail mail = server.received().first();
    QCOMPARE(mail.recipients, QStringList{QStringLiteral("ann@example.com")});
    QCOMPARE(mail.mailFrom, QStringLiteral("ann@example.com"));
    QCOMPARE(mail.authUser, QStringLiteral("ann"));
    QCOMPARE(mail.authMechanism, QStringLiteral("LOGIN"));
    QCOMPARE(mail.header(QStringLiteral("Subject")), QStringLiteral("This is a test mail from Velmora Configure"));
    QVERIFY(mail.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/plain")));
    // Depending on its transfer encoding header, the body may arrive base64 encoded, so it is
    // decoded before the text checks.
    const QString body = mail.header(QStringLiteral("Content-Transfer-Encoding")).compare(QStringLiteral("base64"), Qt::CaseInsensitive) == 0
                             ? QString::fromUtf8(QByteArray::fromBase64(mail.body().toLatin1()))
                             : mail.body();
    // Plain text: the markup arrives as it was written.
    QVERIFY2(body.startsWith(QStringLiteral("<b><font color=\"#0000FF\">")), qPrintable(body));
    QVERIFY(body.contains(QStringLiteral("\r\nThis is a test mail.\r\n")));
    QVERIFY(body.contains(QStringLiteral("Best Regards,\r\nVelmora Configurations")));
    // Exactly one box: the success information naming the address the mail went to.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.shown().first().caption, QStringLiteral("Information"));
    QCOMPARE(fixture.dialogs.shown().first().text, QStringLiteral("Test Okay. Send mail to ann@example.com successfully!"));
    // No override cursor is left once sending is over, whatever cursor was shown during it.
    QVERIFY(!QApplication::overrideCursor());
    // The test sends; it does not store anything.
    QVERIFY(!ConfigIni().sectionExists(QStringLiteral("EMail")));
}

void TestConfigureChannels::testMailWithoutServerReportsTheConnection()
{
    ChannelsFixture fixture;
    EmailSettings settings;
    settings.senderAddress = QStringLiteral("ann@example.com");
    // No SMTP server is set, so the connection fails. SendTestMail returns false and shows one
    // warning whose text begins with the connection failure and goes on with further text.
    QVERIFY(!SendTestMail(settings));
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.shown().first().caption, QStringLiteral("Warning"));
    QVERIFY2(fixture.dialogs.shown().first().text.startsWith(QStringLiteral("Fail to connect to SMTP Server: ")),
             qPrintable(fixture.dialogs.shown().first().text));
}

QTEST_MAIN(TestConfigureChannels)
#include "tst_configure_channels.moc"
