// The main program's reminder dialog over a real database and settings
// store: what OK, "&Remove Reminder" and Cancel leave in the Reminders and
// ITask rows, the refusals of OK, the recipients history, which controls the
// ways and engines allow, and the commands beside the ways.

#include "foundation/comm_settings.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/reminders/reminder_dialog_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/reminders/frm_agent_configure.h"
#include "velmora/reminders/frm_reminder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace velmora;
using velmora::center::TFrmReminder;
using velmora::test::ReminderDialogFixture;

namespace {

// Runs the editors' entry to the dialog with the actions standing in for the user.
int runDialog(TDMVelmora& dm, DataSet* items, const std::function<void(TFrmReminder&)>& actions)
{
    // The hook is installed only around this one call and cleared after it, so a later
    // RunReminderDialog does not run a lambda whose captured locals are gone. As the tests below
    // expect, the result is 0 when OK or a removal closed the dialog and 1 otherwise.
    TFrmReminder::setRunHook(actions);
    const int result = RunReminderDialog(dm, items, nullptr);
    TFrmReminder::setRunHook({});
    return result;
}

// A new row starts with the plain popup ticked; these tests choose for themselves.
void untickAll(TFrmReminder& dialog)
{
    // Lists all seven ways; a way added to the dialog must be added here too, or tests would not
    // start from nothing ticked.
    for (center::ReminderWay way : {center::wayPopupWindow, center::wayReadAloud, center::wayAgent, center::wayMail,
                                    center::wayWave, center::wayExecute, center::wayMsnMessage})
        dialog.wayBox(way)->setChecked(false);
}

// The MultiActions text expected once the MSN message way has been stored with OK.
const QString kMsnText = QStringLiteral("CustomNote=MSNRemindFrm;ActionName=Action_Win_MSN;isCustomNote=1\r\n");

} // namespace

class TestFrmReminder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okWithNoWayAddsAPopupReminderAndLinksIt();
    void msnMessageTextStaysWhenTheWayIsUntickedLater();
    void okRefusesIncompleteWays_data();
    void okRefusesIncompleteWays();
    void removeReminderUnlinksAndDeletesTheRow();
    void cancelWritesNothing();
    void recipientsHistoryOffersAndKeepsNewTexts();
    void enginesDecideTheSpeechAndAgentWays_data();
    void enginesDecideTheSpeechAndAgentWays();
    void tickedWaysEnableWhatTheyNeed();
    void commandsBesideTheWays();
    void agentConfigureReloadsTheListOnlyWhenConfirmed();
    void helpOpensTheItemsPage_data();
    void helpOpensTheItemsPage();
    void screenshot();

private:
    std::unique_ptr<ReminderDialogFixture> m_f;
};

void TestFrmReminder::init()
{
    m_f = std::make_unique<ReminderDialogFixture>();
    // Points shell opens at the sandbox's log, which recordedShellOpens reads back in the help and
    // command tests.
    m_f->sandbox().setEnv("VELMORA_SHELL_OPEN", QStringLiteral("record:") + m_f->sandbox().shellLogPath());
}

void TestFrmReminder::cleanup()
{
    // The agent-configure hook set in agentConfigureReloadsTheListOnlyWhenConfirmed is cleared
    // only here.
    TFrmReminder::setRunHook({});
    center::TFrmAgentConfigure::setRunHook({});
    m_f.reset();
}

void TestFrmReminder::okWithNoWayAddsAPopupReminderAndLinksIt()
{
    QString caption;
    // A failed QVERIFY inside a hook returns only from the lambda. The failure is still recorded,
    // and the dialog is then left open and counts as cancelled.
    const int result = runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        caption = dialog.windowTitle();
        QVERIFY(dialog.isNewReminder());
        QVERIFY(!dialog.informationLabel()->isHidden());
        QVERIFY(dialog.informationLabel()->text().startsWith(QStringLiteral("Reminder can remind you")));
        untickAll(dialog);
        dialog.okButton()->click();
    });
    // Even with every way unticked, OK stores a reminder whose ReminderMethod is 1 and links it to
    // the item through ReminderID and HasReminder. Reopening the item shows this as the popup way
    // ticked.
    QCOMPARE(result, 0);
    QCOMPARE(caption, QStringLiteral("Add Reminder"));
    const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
    QVERIFY(reminderId > 0);
    QCOMPARE(m_f->itemValue(m_f->appointmentId, QStringLiteral("HasReminder")).toInt(), 1);
    QCOMPARE(m_f->reminderRows(), 1);
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), 1);
    QVERIFY(m_f->dialogs().shown().isEmpty());

    // Opened again on the same item it edits that row.
    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        caption = dialog.windowTitle();
        QVERIFY(!dialog.isNewReminder());
        QVERIFY(dialog.wayBox(center::wayPopupWindow)->isChecked());
        dialog.okButton()->click();
    });
    // The second run edits the linked row: the caption changes and no second Reminders row
    // appears.
    QCOMPARE(caption, QStringLiteral("Modify Reminder"));
    QCOMPARE(m_f->reminderRows(), 1);
}

void TestFrmReminder::msnMessageTextStaysWhenTheWayIsUntickedLater()
{
    runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder& dialog) {
        untickAll(dialog);
        dialog.wayBox(center::wayMsnMessage)->setChecked(true);
        dialog.okButton()->click();
    });
    const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), 64);
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("MultiActions")).toString(), kMsnText);

    runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder& dialog) {
        QVERIFY(dialog.wayBox(center::wayMsnMessage)->isChecked());
        dialog.wayBox(center::wayMsnMessage)->setChecked(false);
        dialog.wayBox(center::wayPopupWindow)->setChecked(true);
        dialog.okButton()->click();
    });
    // Unticking MSN and choosing the popup changes ReminderMethod but leaves the MultiActions text
    // that the first OK wrote.
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), 1);
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("MultiActions")).toString(), kMsnText);
}

void TestFrmReminder::okRefusesIncompleteWays_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("text");    // recipients, wave file or program as the way needs
    QTest::addColumn<int>("choice");      // agent position or behaviour
    QTest::addColumn<QString>("refusal"); // empty: stored

    // In the agent cases choice is a position in the one-character list, -1 meaning none. A mail
    // text passes with one at sign anywhere, even beside a name without one. An existing empty
    // wave file passes while a folder does not. Execute passes with a program, or with only a
    // behaviour chosen, here index 3.
    QTest::addRow("agent without a character") << int(center::wayAgent) << "" << -1
                                               << "Please select an agent character.";
    QTest::addRow("agent with a character") << int(center::wayAgent) << "" << 0 << "";
    QTest::addRow("mail without an at sign") << int(center::wayMail) << "bob.example.com" << 0
                                             << "Please enter a valid EMail address.";
    QTest::addRow("mail, blank") << int(center::wayMail) << "" << 0 << "Please enter a valid EMail address.";
    QTest::addRow("mail, one at sign among several") << int(center::wayMail) << "a@b, c" << 0 << "";
    QTest::addRow("wave file missing") << int(center::wayWave) << "/no/such/chime.wav" << 0
                                       << "Please enter a valid media file.";
    QTest::addRow("wave file is a folder") << int(center::wayWave) << "@folder" << 0
                                           << "Please enter a valid media file.";
    QTest::addRow("wave file there") << int(center::wayWave) << "@file" << 0 << "";
    QTest::addRow("execute nothing, blank path") << int(center::wayExecute) << "   " << 0
                                                 << "Please specify the application to execute or action to do.";
    QTest::addRow("execute a program") << int(center::wayExecute) << "/usr/bin/true" << 0 << "";
    QTest::addRow("only a computer action") << int(center::wayExecute) << "" << 3 << "";
}

void TestFrmReminder::okRefusesIncompleteWays()
{
    QFETCH(int, way);
    QFETCH(QString, text);
    QFETCH(int, choice);
    QFETCH(QString, refusal);
    // The agent engine is on and one character is stored, so the agent way is usable and only the
    // chosen position decides.
    ReminderDialogFixture::setEngines(false, true);
    ReminderDialogFixture::setCharacters({QStringLiteral("/opt/agents/Tock/character.json")});
    if (text == QLatin1String("@file")) {
        text = m_f->sandbox().path() + QStringLiteral("/chime.wav");
        // Creates an empty file; QFile closes it when it leaves the block.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (text == QLatin1String("@folder")) {
        text = m_f->sandbox().path();
    }

    bool closedByOk = false;
    const int result = runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        untickAll(dialog);
        dialog.wayBox(center::ReminderWay(way))->setChecked(true);
        // Each control the chosen way does not use is cleared, so only the tested way's own entry
        // can decide the outcome.
        dialog.agentList()->setCurrentIndex(way == center::wayAgent ? choice : -1);
        dialog.recipientsList()->setEditText(way == center::wayMail ? text : QString());
        dialog.waveFileEdit()->setText(way == center::wayWave ? text : QString());
        dialog.applicationEdit()->setText(way == center::wayExecute ? text : QString());
        dialog.behaviorList()->setCurrentIndex(way == center::wayExecute ? choice : 0);
        dialog.okButton()->click();
        // Read before the hook returns, while the dialog still exists.
        closedByOk = dialog.reminderResult() == 0;
    });

    if (refusal.isEmpty()) {
        QVERIFY(closedByOk);
        QCOMPARE(result, 0);
        QVERIFY(m_f->dialogs().shown().isEmpty());
        const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
        // With a single way ticked, the stored ReminderMethod is expected to equal that way's
        // value.
        QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), way);
        return;
    }
    // A refused OK keeps the dialog open, so the run ends as cancelled with one warning. Neither a
    // Reminders row nor a link is written.
    QCOMPARE(result, 1);
    QCOMPARE(m_f->dialogs().shown().size(), 1);
    QCOMPARE(m_f->dialogs().shown()[0].caption, QStringLiteral("Warning"));
    QCOMPARE(m_f->dialogs().shown()[0].text, refusal);
    QCOMPARE(m_f->reminderRows(), 0);
    QVERIFY(m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).isNull());
}

void TestFrmReminder::removeReminderUnlinksAndDeletesTheRow()
{
    // A plain OK on the task stores the default popup reminder.
    runDialog(m_f->dm(), m_f->task(), [](TFrmReminder& dialog) { dialog.okButton()->click(); });
    QCOMPARE(m_f->reminderRows(), 1);

    const int result = runDialog(m_f->dm(), m_f->task(), [](TFrmReminder& dialog) {
        dialog.wayBox(center::wayMsnMessage)->setChecked(true);
        // Remove is expected to override the way ticked just before it: the row is deleted, the
        // task is unlinked, and the result is 0 as for OK.
        dialog.removeButton()->click();
    });
    QCOMPARE(result, 0);
    QCOMPARE(m_f->reminderRows(), 0);
    QVERIFY(m_f->itemValue(m_f->taskId, QStringLiteral("ReminderID")).isNull());
    QCOMPARE(m_f->itemValue(m_f->taskId, QStringLiteral("HasReminder")).toInt(), 0);

    // Removing a reminder that was never stored leaves nothing either.
    QCOMPARE(runDialog(m_f->dm(), m_f->task(), [](TFrmReminder& dialog) { dialog.removeButton()->click(); }), 0);
    QCOMPARE(m_f->reminderRows(), 0);
    QCOMPARE(m_f->itemValue(m_f->taskId, QStringLiteral("HasReminder")).toInt(), 0);
}

void TestFrmReminder::cancelWritesNothing()
{
    // A new reminder, cancelled by the button or by leaving the dialog open.
    QCOMPARE(runDialog(m_f->dm(), m_f->appointment(),
                       [](TFrmReminder& dialog) {
                           dialog.wayBox(center::wayMsnMessage)->setChecked(true);
                           dialog.cancelButton()->click();
                       }),
             1);
    // A hook that closes nothing leaves the dialog open until the run ends, and that run also
    // returns 1.
    QCOMPARE(runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder&) {}), 1);
    QCOMPARE(m_f->reminderRows(), 0);
    QVERIFY(m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).isNull());

    // An existing one keeps what it held.
    runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder& dialog) { dialog.okButton()->click(); });
    const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
    QCOMPARE(runDialog(m_f->dm(), m_f->appointment(),
                       [](TFrmReminder& dialog) {
                           dialog.wayBox(center::wayMsnMessage)->setChecked(true);
                           // Ticking MSN and rejecting leaves the stored row as OK wrote it:
                           // method 1 and no MultiActions text, unlike the OK case in
                           // msnMessageTextStaysWhenTheWayIsUntickedLater.
                           dialog.reject();
                       }),
             1);
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), 1);
    QVERIFY(m_f->reminderValue(reminderId, QStringLiteral("MultiActions")).toString().isEmpty());
}

void TestFrmReminder::recipientsHistoryOffersAndKeepsNewTexts()
{
    // The history is one settings text with entries separated by CRLF. Each entry is offered as a
    // list item, and the text typed before OK is appended as one more entry, commas and all.
    WriteEMailList(QStringLiteral("ann@example.com\r\nbob@example.com"));
    QStringList offered;
    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        for (int i = 0; i < dialog.recipientsList()->count(); ++i)
            offered << dialog.recipientsList()->itemText(i);
        dialog.wayBox(center::wayMail)->setChecked(true);
        dialog.recipientsList()->setEditText(QStringLiteral("carl@example.com, dora@example.com"));
        dialog.okButton()->click();
    });
    QCOMPARE(offered, QStringList({QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")}));
    QCOMPARE(ReadEMailList(),
             QStringLiteral("ann@example.com\r\nbob@example.com\r\ncarl@example.com, dora@example.com"));

    // A known text and a blank one add nothing; a text typed before Cancel is kept.
    for (const QString& typed : {QStringLiteral("bob@example.com"), QStringLiteral("  ")}) {
        // These runs are on the task, which has no stored reminder, so only the typed text can
        // reach the history.
        runDialog(m_f->dm(), m_f->task(), [&](TFrmReminder& dialog) {
            dialog.recipientsList()->setEditText(typed);
            dialog.cancelButton()->click();
        });
    }
    // Two CRLFs means the history still holds exactly its three entries.
    QCOMPARE(ReadEMailList().count(QStringLiteral("\r\n")), 2);
    runDialog(m_f->dm(), m_f->task(), [&](TFrmReminder& dialog) {
        dialog.recipientsList()->setEditText(QStringLiteral("eve@example.com"));
        dialog.cancelButton()->click();
    });
    QVERIFY(ReadEMailList().endsWith(QStringLiteral("\r\neve@example.com")));

    // The stored row's recipients are offered even when the history lost them.
    const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
    // The history is then cut back to ann alone by writing the settings text directly under the
    // Reminder Information key.
    RegistryKey key;
    QVERIFY(key.openKey(QLatin1String(kProductRootKey) + QStringLiteral("\\Reminder Information"), true));
    key.writeString(QStringLiteral("EMail List"), QStringLiteral("ann@example.com"));
    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        // Two items are expected: ann from the history and the stored RecipientsTo text, which
        // also fills the edit field. Cancel leaves that column unchanged.
        QCOMPARE(dialog.recipientsList()->count(), 2);
        QCOMPARE(dialog.recipientsList()->currentText(), QStringLiteral("carl@example.com, dora@example.com"));
        dialog.cancelButton()->click();
    });
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("RecipientsTo")).toString(),
             QStringLiteral("carl@example.com, dora@example.com"));
}

void TestFrmReminder::enginesDecideTheSpeechAndAgentWays_data()
{
    QTest::addColumn<bool>("speech");
    QTest::addColumn<bool>("agent");
    QTest::addRow("both off") << false << false;
    QTest::addRow("speech only") << true << false;
    QTest::addRow("agent only") << false << true;
    QTest::addRow("both on") << true << true;
}

void TestFrmReminder::enginesDecideTheSpeechAndAgentWays()
{
    QFETCH(bool, speech);
    QFETCH(bool, agent);
    ReminderDialogFixture::setEngines(speech, agent);
    ReminderDialogFixture::setCharacters({QStringLiteral("/opt/agents/Tock/character.json")});
    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        // Read aloud follows the speech switch and agent follows the agent switch, for both the
        // tick box and its picture button.
        QCOMPARE(dialog.wayBox(center::wayReadAloud)->isEnabled(), speech);
        QCOMPARE(dialog.wayPicture(center::wayReadAloud)->isEnabled(), speech);
        QCOMPARE(dialog.wayBox(center::wayAgent)->isEnabled(), agent);
        QCOMPARE(dialog.wayPicture(center::wayAgent)->isEnabled(), agent);
        untickAll(dialog);
        // A picture button ticks its way only where the way can be used.
        dialog.wayPicture(center::wayAgent)->click();
        QCOMPARE(dialog.wayBox(center::wayAgent)->isChecked(), agent);
        QCOMPARE(dialog.agentList()->isEnabled(), agent);
        dialog.okButton()->click();
    });
    const qint64 reminderId = m_f->itemValue(m_f->appointmentId, QStringLiteral("ReminderID")).toLongLong();
    // The hook chooses no agent, so with the agent engine on the list must already start on its
    // character for OK to pass and store 4. Otherwise the unticked dialog falls back to 1.
    QCOMPARE(m_f->reminderValue(reminderId, QStringLiteral("ReminderMethod")).toInt(), agent ? 4 : 1);
}

void TestFrmReminder::tickedWaysEnableWhatTheyNeed()
{
    ReminderDialogFixture::setEngines(true, true);
    runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder& dialog) {
        // The flags in order: agent list, recipients, wave file edit, play button, execute group.
        const auto enabled = [&] {
            return QList<bool>{dialog.agentList()->isEnabled(), dialog.recipientsList()->isEnabled(),
                               dialog.waveFileEdit()->isEnabled(), dialog.playMusicButton()->isEnabled(),
                               dialog.executeGroup()->isEnabled()};
        };
        // Nothing is enabled at first, since a new reminder ticks only the popup, which needs no
        // control.
        QCOMPARE(enabled(), QList<bool>({false, false, false, false, false}));
        // The mail picture ticks mail, enabling the recipients, and the execute box enables its
        // group.
        dialog.wayPicture(center::wayMail)->click();
        dialog.wayBox(center::wayExecute)->setChecked(true);
        QCOMPARE(enabled(), QList<bool>({false, true, false, false, true}));
        dialog.wayBox(center::wayAgent)->setChecked(true);
        dialog.wayBox(center::wayWave)->setChecked(true);
        // A second click on the mail picture unticks mail again, so the recipients turn off while
        // agent, wave and execute stay on.
        dialog.wayPicture(center::wayMail)->click();
        QCOMPARE(enabled(), QList<bool>({true, false, true, true, true}));
        dialog.cancelButton()->click();
    });
}

void TestFrmReminder::commandsBesideTheWays()
{
    test::ScriptedFileDialogs files;
    const QString document = m_f->sandbox().path() + QStringLiteral("/agenda.txt");
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Only two answers are queued: the wave pick gets the first and the application pick the
    // second. The third pick finds none and counts as cancelled.
    files.queueAnswer(QStringLiteral("/music/chime.wav"));
    files.queueAnswer(document);

    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        dialog.wayBox(center::wayWave)->setChecked(true);
        dialog.wayBox(center::wayExecute)->setChecked(true);
        dialog.openFileButton()->click();
        QCOMPARE(dialog.waveFileEdit()->text(), QStringLiteral("/music/chime.wav"));
        dialog.openApplicationButton()->click();
        QCOMPARE(dialog.applicationEdit()->text(), document);
        // A cancelled pick leaves the field as it was.
        dialog.openFileButton()->click();
        QCOMPARE(dialog.waveFileEdit()->text(), QStringLiteral("/music/chime.wav"));

        // Test is expected to open the chosen document through the shell, and mail configure to
        // report the setup tool it looks for. No other message is expected, not even for the wave
        // file that does not exist.
        dialog.testButton()->click();
        dialog.mailConfigureButton()->click();
        dialog.cancelButton()->click();
    });
    QCOMPARE(files.asked().size(), 3);
    // File filters are written as description and pattern pairs joined by bars.
    QCOMPARE(files.asked()[0].filter, QStringLiteral("Wave Files(*.wav)|*.wav|All Files(*.*)|*.*"));
    QVERIFY(files.asked()[1].filter.startsWith(QStringLiteral("Exe Files(*.exe;*.com;*.bat)|")));
    QCOMPARE(m_f->sandbox().recordedShellOpens(), QStringList({QStringLiteral("open\t") + document}));
    // The configuration tool is looked for beside the running program.
    QCOMPARE(m_f->dialogs().shown().size(), 1);
    QVERIFY2(m_f->dialogs().shown()[0].text.contains(QCoreApplication::applicationDirPath()
                                                     + QStringLiteral("/velmora_setup")),
             qPrintable(m_f->dialogs().shown()[0].text));
}

void TestFrmReminder::agentConfigureReloadsTheListOnlyWhenConfirmed()
{
    ReminderDialogFixture::setEngines(false, true);
    ReminderDialogFixture::setCharacters({QStringLiteral("/opt/agents/Tock/character.json"),
                                          QStringLiteral("/opt/agents/owl.acs")});
    bool confirm = false;
    // The hook captures confirm by reference, so the second configure run sees it set. Each run
    // removes Tock, but only the confirmed one presses OK.
    center::TFrmAgentConfigure::setRunHook([&](center::TFrmAgentConfigure& configure) {
        configure.characterList()->setCurrentRow(0);
        configure.removeButton()->click();
        if (confirm)
            configure.okButton()->click();
    });
    runDialog(m_f->dm(), m_f->appointment(), [&](TFrmReminder& dialog) {
        QCOMPARE(dialog.agentList()->count(), 2);
        QCOMPARE(dialog.agentList()->itemText(0), QStringLiteral("Tock"));
        QCOMPARE(dialog.agentList()->itemText(1), QStringLiteral("owl.acs"));
        dialog.agentConfigureButton()->click();
        // Without OK the reminder dialog keeps its two names; after OK it reloads the stored list,
        // which now holds owl.acs alone.
        QCOMPARE(dialog.agentList()->count(), 2);
        confirm = true;
        dialog.agentConfigureButton()->click();
        QCOMPARE(dialog.agentList()->count(), 1);
        QCOMPARE(dialog.agentList()->itemText(0), QStringLiteral("owl.acs"));
        dialog.cancelButton()->click();
    });
}

void TestFrmReminder::helpOpensTheItemsPage_data()
{
    QTest::addColumn<bool>("task");
    QTest::addColumn<QString>("page");
    QTest::addRow("appointment") << false << "Velmora Agent/SetReminder.htm";
    QTest::addRow("task") << true << "Velmora Agent/SetAReminderForATask.htm";
}

void TestFrmReminder::helpOpensTheItemsPage()
{
    QFETCH(bool, task);
    QFETCH(QString, page);
    // Help pages are created empty under the install root; the third name climbs out of HTML to an
    // index in the Velmora help folder.
    const QString html = m_f->sandbox().installRoot() + QStringLiteral("Help/Velmora/HTML/");
    QVERIFY(QDir().mkpath(html + QStringLiteral("Velmora Agent")));
    for (const QString& name : {QStringLiteral("Velmora Agent/SetReminder.htm"),
                                QStringLiteral("Velmora Agent/SetAReminderForATask.htm"),
                                QStringLiteral("../index.htm")}) {
        QFile topic(html + name);
        QVERIFY(topic.open(QIODevice::WriteOnly));
    }
    runDialog(m_f->dm(), task ? m_f->task() : m_f->appointment(), [](TFrmReminder& dialog) {
        dialog.helpButton()->click();
    });
    const QStringList opened = m_f->sandbox().recordedShellOpens();
    // Exactly one shell open is expected, and it must end with the page for the item's kind.
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened[0].endsWith(page), qPrintable(opened[0]));
}

void TestFrmReminder::screenshot()
{
    ReminderDialogFixture::setEngines(true, true);
    ReminderDialogFixture::setCharacters({QStringLiteral("/opt/agents/Tock/character.json")});
    WriteEMailList(QStringLiteral("ann@example.com"));
    // The dialog is filled with the popup, agent, mail and execute ways and shown, so the saved
    // image has those entries in use; Cancel then stores nothing.
    runDialog(m_f->dm(), m_f->appointment(), [](TFrmReminder& dialog) {
        dialog.wayBox(center::wayPopupWindow)->setChecked(true);
        dialog.wayBox(center::wayAgent)->setChecked(true);
        dialog.agentList()->setCurrentIndex(0);
        dialog.wayBox(center::wayMail)->setChecked(true);
        dialog.recipientsList()->setEditText(QStringLiteral("ann@example.com"));
        dialog.wayBox(center::wayExecute)->setChecked(true);
        dialog.applicationEdit()->setText(QStringLiteral("/usr/bin/gnome-calculator"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        test::SaveScreenshot(dialog, QStringLiteral("reminder_dialog"));
        dialog.cancelButton()->click();
    });
}

QTEST_MAIN(TestFrmReminder)
#include "tst_frm_reminder.moc"
