// The agent character list in the settings store, the "Agent Configure"
// dialog that edits it, and the main program's agent player that tries a
// character, with the shipped character and a recording voice.

#include "components/media/agent_character.h"
#include "foundation/agent_character_list.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "platform/speech_voice.h"
#include "tests/reminders/reminder_dialog_fixture.h"
#include "tests/support/recording_voice.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/reminders/dm_agent.h"
#include "velmora/reminders/frm_agent_configure.h"
#include "velmora/shell/main_dialog_registry.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace velmora;
using velmora::center::TDMAgent;
using velmora::center::RegisterAgentConfigureCommand;
using velmora::center::TFrmAgentConfigure;
using velmora::test::ReminderDialogFixture;

namespace {

// The shipped character's folder; tests pass either the folder itself or the folder plus
// /character.json.
const QString kShipped = QStringLiteral(VELMORA_AGENTS_SOURCE_DIR "/Tock");

// Reads all ten slots as stored, including the NULL text that marks unused ones.
// ReadAgentCharacterList, unlike this, stops at the first unused slot. An empty list means the key
// could not be opened.
QStringList storedSlots()
{
    RegistryKey key;
    QStringList values;
    if (!key.openKeyReadOnly(QLatin1String(kAgentsInformationKey)))
        return values;
    for (int slot = 1; slot <= 10; ++slot)
        values << key.readString(QStringLiteral("Character") + QString::number(slot));
    return values;
}

// Gives count distinct descriptor paths; the dialog shows each one as its folder name, Character
// 1, Character 2 and so on.
QStringList paths(int count)
{
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files << QStringLiteral("/opt/agents/Character %1/character.json").arg(i);
    return files;
}

QStringList shownNames(const TFrmAgentConfigure& dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.characterList()->count(); ++row)
        names << dialog.characterList()->item(row)->text();
    return names;
}

} // namespace

class TestAgentConfigure : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listIsWrittenWithNullsAndReadUpToThem_data();
    void listIsWrittenWithNullsAndReadUpToThem();
    void listEndsAtAMissingKeyOrValue();
    void dialogShowsNamesAndStoresPathsOnOk();
    void mainWindowCommandRunsTheDialog();
    void addTakesNewPickedFilesOnly();
    void removeMovesTheSelectionOn();
    void testRefusesWhatIsNoCharacter_data();
    void testRefusesWhatIsNoCharacter();
    void playerNeedsTheAgentEngine();
    void playerShowsTheCharacterReadingTheText();
    void characterThatCannotLoadSwitchesTheAgentOff();
    void screenshot();

private:
    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    test::VoiceLog m_voice;
};

// Each test gets a fresh sandbox and recorders for message boxes and spoken text. It also clears
// the run-wide agent switch-off that a failed load sets, since later tests expect the agent to be
// usable again.
void TestAgentConfigure::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_sandbox->setEnv("VELMORA_SHELL_OPEN", QStringLiteral("record:") + m_sandbox->shellLogPath());
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    m_voice = {};
    platform::installSpeechVoiceFactory(test::recordingVoiceFactory(m_voice));
    TDMAgent::resetAgentForRun();
    TFrmAgentConfigure::setPlayHoldMsecs(0);
}

void TestAgentConfigure::cleanup()
{
    platform::installSpeechVoiceFactory({});
    m_dialogs.reset();
    m_sandbox.reset();
}

void TestAgentConfigure::listIsWrittenWithNullsAndReadUpToThem_data()
{
    QTest::addColumn<int>("count");
    QTest::addRow("none") << 0;
    QTest::addRow("three") << 3;
    QTest::addRow("all ten") << 10;
}

void TestAgentConfigure::listIsWrittenWithNullsAndReadUpToThem()
{
    QFETCH(int, count);
    // A longer list stood there before: what is not written again must end.
    WriteAgentCharacterList(paths(10));
    WriteAgentCharacterList(paths(count));
    // For count 3 the expected slots are the three paths followed by seven NULL texts; for all ten
    // there is no NULL at all.
    QStringList expected = paths(count);
    while (expected.size() < 10)
        expected << QStringLiteral("NULL");
    QCOMPARE(storedSlots(), expected);
    QCOMPARE(ReadAgentCharacterList(), paths(count));

    // An eleventh file has no slot.
    WriteAgentCharacterList(paths(11));
    QCOMPARE(ReadAgentCharacterList(), paths(10));
}

// A fresh sandbox has no character key, so the list is empty. Slots 1 and 2 are then filled and
// slot 4 written with slot 3 absent; reading stops at the gap and never reaches slot 4.
void TestAgentConfigure::listEndsAtAMissingKeyOrValue()
{
    QVERIFY(ReadAgentCharacterList().isEmpty());
    ReminderDialogFixture::setCharacters({QStringLiteral("Tock"), QStringLiteral("/opt/owl.acs")});
    RegistryKey key;
    QVERIFY(key.openKey(QLatin1String(kAgentsInformationKey), true));
    key.writeString(QStringLiteral("Character4"), QStringLiteral("/opt/after-a-gap"));
    QCOMPARE(ReadAgentCharacterList(), QStringList({QStringLiteral("Tock"), QStringLiteral("/opt/owl.acs")}));
}

void TestAgentConfigure::dialogShowsNamesAndStoresPathsOnOk()
{
    // The displayed name is the folder for a character.json or for a path ending in a slash, and
    // the file name for anything else, as the three expected names show.
    const QStringList files{QStringLiteral("/opt/agents/Tock/character.json"), QStringLiteral("/opt/agents/Owl/"),
                            QStringLiteral("/opt/old/merlin.acs")};
    ReminderDialogFixture::setCharacters(files);
    TFrmAgentConfigure dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Agent Configure"));
    QCOMPARE(shownNames(dialog), QStringList({QStringLiteral("Tock"), QStringLiteral("Owl"), QStringLiteral("merlin.acs")}));
    QCOMPARE(dialog.characterFiles(), files);
    // configureResult starts at 1, and OK turns it to 0.
    QCOMPARE(dialog.configureResult(), 1);

    dialog.characterList()->setCurrentRow(1);
    dialog.removeButton()->click();
    dialog.okButton()->click();
    QCOMPARE(dialog.configureResult(), 0);
    // Removing row 1, the Owl folder, and pressing OK stores the remaining two paths in slots 1
    // and 2 and NULL in slot 3.
    QCOMPARE(storedSlots().mid(0, 3), QStringList({files[0], files[2], QStringLiteral("NULL")}));

    // Cancel stores nothing.
    TFrmAgentConfigure again;
    again.characterList()->setCurrentRow(0);
    again.removeButton()->click();
    again.reject();
    // reject keeps the result at 1, and the stored list still has the two paths that OK left.
    QCOMPARE(again.configureResult(), 1);
    QCOMPARE(ReadAgentCharacterList(), QStringList({files[0], files[2]}));
}

void TestAgentConfigure::mainWindowCommandRunsTheDialog()
{
    // The command registers an opener for the action. The test copies it out, registers an empty
    // opener so the registry holds nothing from this test, and then runs the copy.
    RegisterAgentConfigureCommand();
    const MainDialogOpener open = FindMainDialog(MainAction::AgentConfigure);
    RegisterMainDialog(MainAction::AgentConfigure, {});
    QVERIFY(open);

    QWidget mainWindow;
    QStringList seen;
    // The run hook receives the dialog when it would run, so the test can check the title and that
    // the main window became its parent without blocking.
    TFrmAgentConfigure::setRunHook([&](TFrmAgentConfigure& dialog) {
        seen << dialog.windowTitle();
        QCOMPARE(dialog.parentWidget(), &mainWindow);
    });
    open(&mainWindow);
    TFrmAgentConfigure::setRunHook({});
    QCOMPARE(seen, QStringList{QStringLiteral("Agent Configure")});
}

void TestAgentConfigure::addTakesNewPickedFilesOnly()
{
    ReminderDialogFixture::setCharacters({QStringLiteral("/opt/agents/Tock/character.json")});
    test::ScriptedFileDialogs files;
    files.queueAnswer(QStringLiteral("/opt/agents/Tock/character.json")); // already there
    files.queueAnswer(QStringLiteral("/opt/agents/Owl/character.json"));
    files.queueAnswer(QString());                                         // cancelled
    files.queueAnswer(QStringLiteral("   "));
    TFrmAgentConfigure dialog;
    // The four picks in order: the path already listed is skipped, Owl is added and becomes the
    // current row, and the cancelled pick and the whitespace answer add nothing. None of them
    // raises a message.
    for (int pick = 0; pick < 4; ++pick)
        dialog.addButton()->click();
    QCOMPARE(shownNames(dialog), QStringList({QStringLiteral("Tock"), QStringLiteral("Owl")}));
    QCOMPARE(dialog.characterList()->currentRow(), 1);
    QCOMPARE(files.asked().size(), 4);
    QCOMPARE(files.asked()[0].caption, QStringLiteral("Add a new character file"));
    // The picker opens in the install root's Agents folder; installRoot is expected to end with a
    // separator, since the two are joined directly.
    QCOMPARE(files.asked()[1].folder, m_sandbox->installRoot() + QStringLiteral("Agents"));
    QVERIFY(m_dialogs->shown().isEmpty());

    // Ten characters fill every slot: no more can be added.
    ReminderDialogFixture::setCharacters(paths(10));
    TFrmAgentConfigure full;
    QVERIFY(!full.addButton()->isEnabled());
    full.characterList()->setCurrentRow(0);
    // Removing one of the ten frees a slot and enables Add again.
    full.removeButton()->click();
    QVERIFY(full.addButton()->isEnabled());
}

void TestAgentConfigure::removeMovesTheSelectionOn()
{
    // Starting from Character 1 to 3, removing row 0 selects Character 2, now at row 0. Removing
    // Character 3 at row 1, the last, moves the selection back to Character 2, and removing that
    // empties the list without a message.
    ReminderDialogFixture::setCharacters(paths(3));
    TFrmAgentConfigure dialog;
    dialog.characterList()->setCurrentRow(0);
    dialog.removeButton()->click();
    QCOMPARE(dialog.characterList()->currentItem()->text(), QStringLiteral("Character 2"));
    dialog.characterList()->setCurrentRow(1);
    dialog.removeButton()->click();
    QCOMPARE(dialog.characterList()->currentItem()->text(), QStringLiteral("Character 2"));
    dialog.removeButton()->click();
    QCOMPARE(dialog.characterList()->count(), 0);
    QVERIFY(m_dialogs->shown().isEmpty());

    // Remove with nothing left to remove is the only case that warns.
    dialog.removeButton()->click();
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown()[0].text, QStringLiteral("Please select one character to remove."));
}

void TestAgentConfigure::testRefusesWhatIsNoCharacter_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");
    QTest::addRow("nothing selected") << "" << "Please select one character to test.";
    QTest::addRow("old character file") << "/opt/agents/merlin.acs"
                                        << "Please specify a valid character file with extension of \".json\".";
    QTest::addRow("folder without a character") << "@sandbox"
                                                << "Please specify a valid character file with extension of \".json\".";
    // An upper-case CHARACTER.JSON is accepted, while an .acs file is refused with the same text
    // as a folder without a descriptor.
    QTest::addRow("descriptor, any case") << "/opt/agents/Owl/CHARACTER.JSON" << "";
    QTest::addRow("character folder") << "@shipped" << "";
}

void TestAgentConfigure::testRefusesWhatIsNoCharacter()
{
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    // Data rows hold placeholders for paths known only at run time: the sandbox folder, which has
    // no character.json, and the shipped character folder.
    if (file == QLatin1String("@sandbox"))
        file = m_sandbox->path();
    if (file == QLatin1String("@shipped"))
        file = kShipped;
    // The engine is off: a character that passes is not played.
    if (!file.isEmpty())
        ReminderDialogFixture::setCharacters({file});
    TFrmAgentConfigure dialog;
    // Row -1 leaves nothing selected when no character was stored.
    dialog.characterList()->setCurrentRow(file.isEmpty() ? -1 : 0);
    dialog.testButton()->click();
    // A character that passes gives no message at all.
    if (refusal.isEmpty()) {
        QVERIFY(m_dialogs->shown().isEmpty());
        return;
    }
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown()[0].caption, QStringLiteral("Warning"));
    QCOMPARE(m_dialogs->shown()[0].text, refusal);
}

void TestAgentConfigure::playerNeedsTheAgentEngine()
{
    TDMAgent agent;
    // With no engine switch written, the player refuses even the shipped character and creates
    // none. With the agent engine on, an empty path fails without any message.
    QVERIFY(!agent.Play(kShipped, QStringLiteral("Hello")));
    QVERIFY(!agent.character());
    ReminderDialogFixture::setEngines(false, true);
    QVERIFY(!agent.Play(QString(), QStringLiteral("Hello")));
    QVERIFY(!agent.character());
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAgentConfigure::playerShowsTheCharacterReadingTheText()
{
    ReminderDialogFixture::setEngines(false, true);
    TDMAgent agent;
    // The descriptor is expected to set the character's object name and language. The balloon and
    // the recorded voice must both show the text, and the character must hide again on its own
    // within 20 seconds.
    QVERIFY(agent.Play(kShipped + QStringLiteral("/character.json"), QStringLiteral("Great, I can play and read.")));
    QVERIFY(agent.character());
    QCOMPARE(agent.character()->objectName(), QStringLiteral("InformChar"));
    QCOMPARE(agent.character()->language(), QStringLiteral("en-US"));
    QTRY_VERIFY(agent.character()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(agent.character()->balloonText(), QStringLiteral("Great, I can play and read."), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_voice.spoken.contains(QStringLiteral("Great, I can play and read.")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!agent.character()->isVisible(), 20000);
    QVERIFY(m_dialogs->shown().isEmpty());

    // The dialog's "&Test" plays the selected one the same way.
    ReminderDialogFixture::setCharacters({kShipped});
    TFrmAgentConfigure dialog;
    dialog.characterList()->setCurrentRow(0);
    dialog.testButton()->click();
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAgentConfigure::characterThatCannotLoadSwitchesTheAgentOff()
{
    ReminderDialogFixture::setEngines(false, true);
    const QString missing = m_sandbox->path() + QStringLiteral("/Gone/character.json");
    TDMAgent agent;
    // One message is expected. The flag set here lasts for the whole run, which is why init calls
    // resetAgentForRun.
    QVERIFY(!agent.Play(missing, QStringLiteral("Hello")));
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY2(m_dialogs->shown()[0].text.startsWith(QStringLiteral("Can not load the specified agent: ") + missing),
             qPrintable(m_dialogs->shown()[0].text));
    QVERIFY(m_dialogs->shown()[0].text.contains(QStringLiteral("To success starting agent:")));
    QVERIFY(TDMAgent::agentDisabledForRun());

    // For the rest of the run even a good character stays away, unreported.
    TDMAgent another;
    QVERIFY(!another.Play(kShipped, QStringLiteral("Hello")));
    QCOMPARE(m_dialogs->shown().size(), 1);
}

void TestAgentConfigure::screenshot()
{
    // Saves an image of the dialog listing the shipped character and Owl, taken after the window
    // is shown on screen.
    ReminderDialogFixture::setCharacters({kShipped + QStringLiteral("/character.json"),
                                          QStringLiteral("/opt/agents/Owl/character.json")});
    TFrmAgentConfigure dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("agent_configure"));
}

QTEST_MAIN(TestAgentConfigure)
#include "tst_agent_configure.moc"
