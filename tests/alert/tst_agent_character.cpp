// The agent character and the agent way: loading characters, playing their
// animations, the speech balloon and voice, and the five commands reaching
// the reminder window over the bus.

#include "components/media/agent_character.h"
#include "alert/agent_module.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"
#include "platform/settings_store.h"
#include "platform/speech_voice.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/recording_voice.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// The character folder in the source tree; tests load it in place, and only copyCharacter
// duplicates it.
const QString kShipped = QStringLiteral(VELMORA_AGENTS_SOURCE_DIR "/Tock");
// Animation sequences run on timers, so a whole sequence gets up to 15 seconds.
constexpr int kSequenceTimeout = 15000;


void writeCharacterSetting(int slot, const QString& value)
{
    // Slots are stored 1-based: slot 0 writes "Character1", slot 2 writes "Character3".
    platform::SettingsStore().writeText(QLatin1String(kAgentsInformationKey),
                                        QStringLiteral("Character") + QString::number(slot + 1), value);
}

// A copy of the shipped character, optionally under another name.
void copyCharacter(const QString& target, const QString& name = QString())
{
    // A QVERIFY failing inside this void helper returns only from the helper; the calling test is
    // marked failed but goes on running.
    QDir().mkpath(target + QStringLiteral("/frames"));
    const QDir frames(kShipped + QStringLiteral("/frames"));
    for (const QString& file : frames.entryList(QDir::Files))
        QVERIFY(QFile::copy(frames.filePath(file), target + QStringLiteral("/frames/") + file));
    QFile source(kShipped + QStringLiteral("/character.json"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray json = source.readAll();
    if (!name.isEmpty())
        json.replace("\"Tock\"", "\"" + name.toUtf8() + "\"");
    QFile out(target + QStringLiteral("/character.json"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(json);
}

QAction* menuAction(QMenu* menu, const QString& text)
{
    // Matches the exact action text; null when absent, which callers catch with QVERIFY.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Right-clicks the character and returns the menu that popped up.
QMenu* openContextMenu(AgentCharacter* character)
{
    // The point is centred and 20 pixels above the bottom edge, inside the figure rather than the
    // balloon. sendEvent delivers at once, so findChild finds the menu only if the character made
    // it its own child; otherwise it returns null.
    const QPoint at(character->width() / 2, character->height() - 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, character->mapToGlobal(at));
    QApplication::sendEvent(character, &event);
    return character->findChild<QMenu*>();
}

} // namespace

class TestAgentCharacter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsShippedCharacter_data();
    void loadsShippedCharacter();
    void rejectsBrokenCharacter_data();
    void rejectsBrokenCharacter();
    void playsNamedFramesInOrder();
    void balloonShowsTextWhateverTheVoiceDoes_data();
    void balloonShowsTextWhateverTheVoiceDoes();

    void agentSequenceShowsAttentionReadsAndSpeaks();
    void eachCommandIsSentToReminderWindow_data();
    void eachCommandIsSentToReminderWindow();
    void emptySlotDoesNothing_data();
    void emptySlotDoesNothing();
    void badPathIsReportedAndFails();
    void firstCharacterSpeaksLaterReminders();
    void relativePathResolvesUnderAgents_data();
    void relativePathResolvesUnderAgents();
    void destroyingTheModuleTakesTheCharacterAway();

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DebugCapture> m_log;
    // Lives for the whole run because the voice factory is installed once in initTestCase and
    // records into this object.
    VoiceLog m_voice;
};

void TestAgentCharacter::initTestCase()
{
    // init resets m_voice by assignment, so the factory keeps the same object across tests.
    platform::installSpeechVoiceFactory(recordingVoiceFactory(m_voice));
}

void TestAgentCharacter::init()
{
    // Every test gets a fresh sandbox, dialog script and debug capture; cleanup drops them in
    // reverse order.
    m_sandbox = std::make_unique<Sandbox>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_log = std::make_unique<DebugCapture>();
    m_voice = VoiceLog();
}

void TestAgentCharacter::cleanup()
{
    m_log.reset();
    m_dialogs.reset();
    m_sandbox.reset();
}

void TestAgentCharacter::loadsShippedCharacter_data()
{
    QTest::addColumn<QString>("path");
    // Three spellings of one character path must all load the same character.
    QTest::addRow("folder") << kShipped;
    QTest::addRow("descriptor file") << kShipped + QStringLiteral("/character.json");
    QTest::addRow("folder with trailing slash") << kShipped + QLatin1Char('/');
}

void TestAgentCharacter::loadsShippedCharacter()
{
    QFETCH(QString, path);
    AgentCharacter character(path);
    QCOMPARE(character.characterName(), QStringLiteral("Tock"));
    // 128x144 is the shipped descriptor's frame size, and each required animation needs at least
    // two frames.
    QCOMPARE(character.frameSize(), QSize(128, 144));
    for (const QString& name : AgentCharacter::requiredAnimations())
        QVERIFY2(character.frameFiles(name).size() >= 2, qPrintable(name));
    // Loading alone shows nothing; the figure appears with showCharacter.
    QVERIFY(!character.isVisible());
}

void TestAgentCharacter::rejectsBrokenCharacter_data()
{
    // A row with "" creates no folder; "-" creates the folder and images but no character.json.
    QTest::addColumn<QString>("descriptor"); // "-" writes no descriptor, "" no folder at all
    QTest::addColumn<QString>("reason");

    const QString frames = QStringLiteral("\"frames\": [\"a.png\"]");
    // Builds a descriptor with Show, GetAttention, Read and Idle all using a.png; %2 inserts the
    // Speak entry with its trailing comma, or nothing, so the rows below differ only in Speak.
    const auto allFive = [&](const QString& speak) {
        return QStringLiteral("{\"name\": \"Bad\", \"frameWidth\": 8, \"frameHeight\": 8, \"animations\": {"
                              "\"Show\": {%1}, \"GetAttention\": {%1}, \"Read\": {%1}, %2 \"Idle\": {%1}}}")
            .arg(frames, speak);
    };
    QTest::addRow("missing folder") << "" << "does not exist";
    QTest::addRow("no descriptor") << "-" << "has no readable character.json";
    QTest::addRow("not JSON") << "{\"name\": \"Bad\", " << "is not valid JSON";
    QTest::addRow("no name") << "{\"frameWidth\": 8, \"frameHeight\": 8}" << "gives no name";
    QTest::addRow("no frame size") << "{\"name\": \"Bad\"}" << "needs a frameWidth and frameHeight";
    QTest::addRow("Speak missing") << allFive(QString()) << "has no \"Speak\" animation";
    QTest::addRow("frame missing") << allFive(QStringLiteral("\"Speak\": {\"frames\": [\"gone.png\"]},"))
                                   << "frame \"gone.png\" of the animation \"Speak\"";
    QTest::addRow("animation without frames") << allFive(QStringLiteral("\"Speak\": {\"frames\": []},"))
                                              << "\"Speak\" of \"Bad\" has no frames";
    QTest::addRow("frame of another size") << allFive(QStringLiteral("\"Speak\": {\"frames\": [\"big.png\"]},"))
                                           << "is 16x16 pixels, not 8x8";
    QTest::addRow("zero interval") << allFive(QStringLiteral("\"Speak\": {\"interval\": 0, \"frames\": [\"a.png\"]},"))
                                   << "needs a positive interval";
}

void TestAgentCharacter::rejectsBrokenCharacter()
{
    QFETCH(QString, descriptor);
    QFETCH(QString, reason);

    const QString folder = m_sandbox->path() + QStringLiteral("/Bad");
    // a.png is 8x8 to match frameWidth and frameHeight, and big.png is 16x16 for the size-mismatch
    // row.
    if (!descriptor.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QImage small(8, 8, QImage::Format_ARGB32);
        small.fill(Qt::red);
        QVERIFY(small.save(folder + QStringLiteral("/a.png")));
        QImage big(16, 16, QImage::Format_ARGB32);
        big.fill(Qt::blue);
        QVERIFY(big.save(folder + QStringLiteral("/big.png")));
        if (descriptor != QLatin1String("-")) {
            QFile file(folder + QStringLiteral("/character.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(descriptor.toUtf8());
        }
    }
    // The loader reports a broken character by throwing, and the reason is matched as a substring,
    // so the wording around it can change.
    try {
        AgentCharacter character(folder);
        QFAIL("a broken character loaded");
    } catch (const Exception& error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TestAgentCharacter::playsNamedFramesInOrder()
{
    AgentCharacter character(kShipped);
    QList<int> readFrames;
    QStringList finished;
    QStringList files;
    connect(&character, &AgentCharacter::frameShown, this, [&](const QString& animation, int index) {
        // Only Read frames are recorded, with the file shown at each one.
        if (animation == QLatin1String("Read")) {
            readFrames << index;
            files << character.currentFrameFile();
        }
    });
    connect(&character, &AgentCharacter::animationFinished, this, [&](const QString& name) { finished << name; });

    // The expected order shows play queuing Read behind the Show that showCharacter starts.
    character.showCharacter();
    character.play(QStringLiteral("Read"));
    QTRY_COMPARE_WITH_TIMEOUT(finished, (QStringList{QStringLiteral("Show"), QStringLiteral("Read")}), kSequenceTimeout);
    QCOMPARE(files, character.frameFiles(QStringLiteral("Read")));
    // The indices must run 0 to n-1 with none skipped or repeated: three frames give [0, 1, 2].
    QList<int> expected;
    for (int i = 0; i < files.size(); ++i)
        expected << i;
    QCOMPARE(readFrames, expected);

    // With nothing left to do the character idles.
    QTRY_COMPARE(character.currentAnimation(), QStringLiteral("Idle"));
    QVERIFY(!character.isBusy());
    // An animation the character lacks throws.
    QVERIFY_THROWS_EXCEPTION(Exception, character.play(QStringLiteral("Juggle")));
}

void TestAgentCharacter::balloonShowsTextWhateverTheVoiceDoes_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("spoken");
    // The CRLF and the double space check that balloon and voice get the text unchanged, with
    // nothing trimmed or joined.
    const QString text = QStringLiteral("Ann, \r\nthere is 1 task for you. Call Bob.  Good luck!");
    QTest::addRow("voice speaks") << int(VoiceLog::None) << QStringList{text};
    QTest::addRow("no speech engine") << int(VoiceLog::NoEngine) << QStringList();
    QTest::addRow("voice fails to speak") << int(VoiceLog::SpeakFails) << QStringList();
}

void TestAgentCharacter::balloonShowsTextWhateverTheVoiceDoes()
{
    QFETCH(int, failure);
    QFETCH(QStringList, spoken);
    // The failure mode is set before the character exists; NoEngine and SpeakFails both leave
    // nothing spoken, yet the balloon must still appear.
    m_voice.failure = VoiceLog::Failure(failure);
    const QString text = QStringLiteral("Ann, \r\nthere is 1 task for you. Call Bob.  Good luck!");

    AgentCharacter character(kShipped);
    character.showCharacter();
    // Taken before speaking, to prove the figure does not move on screen once the balloon is
    // added.
    const QPoint figureBefore = character.pos();
    QVERIFY(!character.isBalloonVisible());
    character.speak(text);
    QTRY_VERIFY_WITH_TIMEOUT(character.isBalloonVisible(), kSequenceTimeout);
    QCOMPARE(character.balloonText(), text);
    QCOMPARE(character.currentAnimation(), QStringLiteral("Speak"));
    QCOMPARE(m_voice.spoken, spoken);

    // The balloon sits above the figure, which stays where it was on screen.
    const QRect balloon = character.balloonRect();
    QVERIFY(!balloon.isEmpty());
    // The widget height is the balloon, a 14-pixel gap and the frame; with a 60-pixel balloon and
    // 144-pixel frames the widget is 218 high and moves up by 74.
    QCOMPARE(character.height(), balloon.height() + 14 + character.frameSize().height());
    QCOMPARE(character.pos().y() + balloon.height() + 14, figureBefore.y());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The balloon, mapped to screen coordinates, must fit inside the primary screen's available
    // area.
    QVERIFY(screen.contains(QRect(character.mapToGlobal(balloon.topLeft()), balloon.size())));
    if (failure != VoiceLog::None)
        QVERIFY(m_log->contains(QStringLiteral("the voice failed, the balloon goes on")));
}

void TestAgentCharacter::agentSequenceShowsAttentionReadsAndSpeaks()
{
    writeCharacterSetting(0, kShipped);
    TDMAgent agent;
    const QString text = QStringLiteral("Attention, Ann. \r\n You got 1 mission.");
    // Success returns true and plays Show, GetAttention and Read before the balloon and voice.
    QVERIFY(agent.RunAgentSequence(0, text));
    AgentCharacter* character = agent.character();
    QVERIFY(character);
    QCOMPARE(character->objectName(), QStringLiteral("InformChar"));
    QStringList finished;
    connect(character, &AgentCharacter::animationFinished, this, [&](const QString& name) { finished << name; });

    QVERIFY(character->isVisible());
    // All five commands in this order, and the language en-US, are expected of the character the
    // module loads.
    QCOMPARE(character->commandNames(), (QStringList{QStringLiteral("Play"), QStringLiteral("Play All"),
                                                     QStringLiteral("Dismiss"), QStringLiteral("Dismiss All"),
                                                     QStringLiteral("Snooze")}));
    QCOMPARE(character->language(), QStringLiteral("en-US"));
    QTRY_VERIFY_WITH_TIMEOUT(character->isBalloonVisible(), kSequenceTimeout);
    QCOMPARE(finished, (QStringList{QStringLiteral("Show"), QStringLiteral("GetAttention"), QStringLiteral("Read")}));
    QCOMPARE(character->balloonText(), text);
    QCOMPARE(m_voice.spoken, QStringList{text});
    // The module logs the slot number and the path it read.
    QVERIFY(m_log->messages().contains(QStringLiteral("DoReminderWays, AgentChar, strFileName: 0, ") + kShipped));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAgentCharacter::eachCommandIsSentToReminderWindow_data()
{
    QTest::addColumn<QString>("command");
    for (const char* name : {"Play", "Play All", "Dismiss", "Dismiss All", "Snooze"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestAgentCharacter::eachCommandIsSentToReminderWindow()
{
    QFETCH(QString, command);
    // The test listens under the caption the agent sends its commands to; listen fails if another
    // listener holds that caption's lock.
    platform::WindowBusListener reminderWindow;
    QVERIFY(reminderWindow.listen(QStringLiteral("Velmora Message")));
    QList<QByteArray> received;
    connect(&reminderWindow, &platform::WindowBusListener::copyData, this,
            [&](qint64, const QByteArray& data) { received << data; });

    writeCharacterSetting(0, kShipped);
    TDMAgent agent;
    QVERIFY(agent.RunAgentSequence(0, QStringLiteral("Call Bob.")));
    QMenu* menu = openContextMenu(agent.character());
    QVERIFY(menu);
    // The menu pops up through the event loop, hence the retrying wait.
    QTRY_VERIFY(menu->isVisible());
    QAction* action = menuAction(menu, command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();

    QTRY_COMPARE(received.size(), 1);
    // The payload is the command's UTF-8 bytes and one terminating NUL: "Play All" arrives as 9
    // bytes.
    QCOMPARE(received.first(), command.toUtf8() + '\0');
    QCOMPARE(CopyDataText(received.first()), command);
    QVERIFY(m_log->messages().contains(QStringLiteral("MessageAgentCommand, UserInput: ") + command));
}

void TestAgentCharacter::emptySlotDoesNothing_data()
{
    QTest::addColumn<QString>("value"); // "-": nothing written
    QTest::addRow("nothing stored") << "-";
    QTest::addRow("NULL") << "NULL";
    QTest::addRow("empty text") << "";
}

void TestAgentCharacter::emptySlotDoesNothing()
{
    QFETCH(QString, value);
    // Three forms of an empty slot: no key, the literal text "NULL" and empty text. Each must
    // count as success with no character, no dialog and an empty path in the log.
    if (value != QLatin1String("-"))
        writeCharacterSetting(2, value);
    TDMAgent agent;
    QVERIFY(agent.RunAgentSequence(2, QStringLiteral("Call Bob.")));
    QVERIFY(!agent.character());
    QVERIFY(m_dialogs->shown().isEmpty());
    QVERIFY(m_log->messages().contains(QStringLiteral("DoReminderWays, AgentChar, strFileName: 2, ")));
}

void TestAgentCharacter::badPathIsReportedAndFails()
{
    // A folder that does not exist: the sequence returns false, shows one Warning box and speaks
    // nothing.
    const QString path = m_sandbox->path() + QStringLiteral("/Nobody");
    writeCharacterSetting(0, path);
    TDMAgent agent;
    QVERIFY(!agent.RunAgentSequence(0, QStringLiteral("Call Bob.")));
    QVERIFY(!agent.character());
    QCOMPARE(m_dialogs->shown().size(), 1);
    const auto& box = m_dialogs->shown().first();
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    // The box text uses CRLF line breaks; its start names the path twice, the reason quoting it.
    QVERIFY2(box.text.startsWith(QStringLiteral("Can not load the specified agent: ") + path
                                 + QStringLiteral("\r\nReason: The agent character \"") + path
                                 + QStringLiteral("\" does not exist.")),
             qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral(
        "To success starting agent:\r\n1, Make sure the agent file exist there; \r\n2, Make sure you have installed the "
        "software completely; \r\n3, Make sure the agent can play the specify actions.")));
    QVERIFY(m_voice.spoken.isEmpty());
}

void TestAgentCharacter::firstCharacterSpeaksLaterReminders()
{
    const QString other = m_sandbox->path() + QStringLiteral("/Tick");
    // A second, differently named character, so reusing the first one can be told apart from
    // loading the second.
    copyCharacter(other, QStringLiteral("Tick"));
    writeCharacterSetting(0, kShipped);
    writeCharacterSetting(1, other);
    writeCharacterSetting(2, m_sandbox->path() + QStringLiteral("/Nobody"));

    TDMAgent agent;
    QVERIFY(agent.RunAgentSequence(0, QStringLiteral("First.")));
    AgentCharacter* first = agent.character();
    // The first reminder must be spoken before the next sequence starts.
    QTRY_COMPARE_WITH_TIMEOUT(m_voice.spoken, QStringList{QStringLiteral("First.")}, kSequenceTimeout);

    QVERIFY(agent.RunAgentSequence(1, QStringLiteral("Second.")));
    // Once a character is held, later slots reuse it: the same object, still named Tock.
    QCOMPARE(agent.character(), first);
    QCOMPARE(first->characterName(), QStringLiteral("Tock"));
    // A slot whose file is gone is not even looked at once a character is held.
    QVERIFY(agent.RunAgentSequence(2, QStringLiteral("Third.")));
    QCOMPARE(first->commandNames().size(), 5);
    // Three reminders are spoken one after another, so the wait allows three sequence timeouts.
    QTRY_COMPARE_WITH_TIMEOUT(m_voice.spoken,
                              (QStringList{QStringLiteral("First."), QStringLiteral("Second."), QStringLiteral("Third.")}),
                              3 * kSequenceTimeout);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAgentCharacter::relativePathResolvesUnderAgents_data()
{
    QTest::addColumn<QString>("value");
    // Relative values resolve under the install root's Agents folder, whether they name the folder
    // or its descriptor.
    QTest::addRow("folder name") << "Tock";
    QTest::addRow("descriptor") << "Tock/character.json";
}

void TestAgentCharacter::relativePathResolvesUnderAgents()
{
    QFETCH(QString, value);
    copyCharacter(m_sandbox->installRoot() + QStringLiteral("Agents/Tock"));
    writeCharacterSetting(0, value);
    TDMAgent agent;
    QVERIFY(agent.RunAgentSequence(0, QStringLiteral("Call Bob.")));
    QVERIFY(agent.character());
    // canonicalPath resolves links and dot segments, so only the folder actually used is compared.
    QCOMPARE(QDir(agent.character()->folder()).canonicalPath(),
             QDir(m_sandbox->installRoot() + QStringLiteral("Agents/Tock")).canonicalPath());
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAgentCharacter::destroyingTheModuleTakesTheCharacterAway()
{
    writeCharacterSetting(0, kShipped);
    auto agent = std::make_unique<TDMAgent>();
    QVERIFY(agent->RunAgentSequence(0, QStringLiteral("Call Bob.")));
    QVERIFY(agent->character()->isVisible());
    // No event loop turn follows the reset, so the character must be gone at once, not merely
    // scheduled for deletion.
    agent.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<AgentCharacter*>(widget));
}

// QTEST_MAIN provides the QApplication that the character's widgets and menus need.
QTEST_MAIN(TestAgentCharacter)
#include "tst_agent_character.moc"
