// The "Configurations" window over a sandboxed Config.INI: the keys it
// writes and reads back, the engine switch, the autostart entry, the message
// to the bar and the group bar.

#include "foundation/cipher.h"
#include "foundation/config_ini.h"
#include "foundation/program_paths.h"
#include "foundation/settings_keys.h"
#include "platform/exception.h"
#include "platform/settings_store.h"
#include "platform/speech_voice.h"
#include "platform/window_bus.h"
#include "tests/support/recording_voice.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tools/setup/autostart_entry.h"
#include "components/color_box.h"
#include "tools/setup/configure_command_line.h"
#include "tools/setup/frm_configure.h"
#include "tools/setup/group_bar.h"

#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A sandbox with the speech switch set and a voice that never reaches audio.
struct ConfigureFixture {
    // Each test builds its own sandbox, box recorder and voice recorder. Reverse destruction order
    // drops the recorders before the sandbox.
    Sandbox sandbox;
    ScriptedDialogs dialogs;
    VoiceLog voice;

    // runSpeechEngine is written as "True" or "False" to the product's "Run Speech Engine" value.
    // With false, the window hides its Notification group.
    explicit ConfigureFixture(bool runSpeechEngine = true)
    {
        platform::SettingsStore().writeText(QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information"),
                                            QStringLiteral("Run Speech Engine"),
                                            runSpeechEngine ? QStringLiteral("True") : QStringLiteral("False"));
        platform::installSpeechVoiceFactory(recordingVoiceFactory(voice));
    }
    // Installs an empty voice factory, so the recorder is not left installed after the fixture's
    // voice log is gone.
    ~ConfigureFixture() { platform::installSpeechVoiceFactory({}); }

    static ConfigureCommandLine barCommandLine()
    {
        // The program name, then the caption in two words, as the bar passes it.
        return ConfigureCommandLine::parse({QStringLiteral("velmora_bar"), QStringLiteral("Velmora"), QStringLiteral("TopBar")});
    }
    void writeIni(const QString& text) const
    {
        // Truncates Config.INI and writes the given text. A failed open is recorded by QVERIFY,
        // which returns only from this helper.
        QFile file(ConfigIni::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
};

template <typename T>
T* control(const QWidget& form, const QString& name)
{
    // Looks a child up by object name. qFatal ends the whole run if it is missing, so a renamed
    // control stops the tests with its name rather than a null pointer crash later.
    T* found = form.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Every control away from its default.
void fillControls(TFrmConfigure& form)
{
    control<QCheckBox>(form, QStringLiteral("TaskAbstract"))->setChecked(true);
    control<QCheckBox>(form, QStringLiteral("TaskType"))->setChecked(false);
    control<QCheckBox>(form, QStringLiteral("Place"))->setChecked(true);
    control<QCheckBox>(form, QStringLiteral("TaskDetail"))->setChecked(false);
    control<QCheckBox>(form, QStringLiteral("NotifyPerson"))->setChecked(true);
    control<QSlider>(form, QStringLiteral("Rate"))->setValue(-4);
    control<QSlider>(form, QStringLiteral("Volume"))->setValue(40);
    control<QComboBox>(form, QStringLiteral("Voice"))->setCurrentIndex(2);
    // The tone is chosen by clicking Sentence1, so it is stored as Sentence "1".
    control<QRadioButton>(form, QStringLiteral("Sentence1"))->click();
    control<QSpinBox>(form, QStringLiteral("AlphaBlendValue"))->setValue(200);
    // AlphaBlend is turned off while its value is 200. The value is still written, and reads back
    // with its spin box disabled.
    control<QCheckBox>(form, QStringLiteral("AlphaBlend"))->setChecked(false);
    auto* text = control<ColorBox>(form, QStringLiteral("TextColor"));
    // Colours are picked by name but stored as numbers. The rows of applyWritesEveryKey_data
    // expect 65535 for Yellow and 8388608 for Navy.
    text->setCurrentIndex(text->findText(QStringLiteral("Yellow")));
    auto* background = control<ColorBox>(form, QStringLiteral("TextBackgroundColor"));
    background->setCurrentIndex(background->findText(QStringLiteral("Navy")));
    control<QLineEdit>(form, QStringLiteral("MailEMail"))->setText(QStringLiteral("ann@example.com"));
    control<QLineEdit>(form, QStringLiteral("MailSMTP"))->setText(QStringLiteral("mail.example.com:2525"));
    // With RequireAuthentication on, the user name and password are stored; the password is stored
    // enciphered.
    control<QCheckBox>(form, QStringLiteral("RequireAuthentication"))->setChecked(true);
    control<QLineEdit>(form, QStringLiteral("OutgoingServerUserName"))->setText(QStringLiteral("ann"));
    control<QLineEdit>(form, QStringLiteral("OutgoingServerPassword"))->setText(QStringLiteral("s3cret"));
    control<QCheckBox>(form, QStringLiteral("IsAutoBackupDB"))->setChecked(true);
    // The blanks around the folder are trimmed on apply, so the stored path is the inner text.
    control<QLineEdit>(form, QStringLiteral("AutoBackupDBFilePath"))->setText(QStringLiteral("  /srv/backups/velmora/  "));
    // "ten" is not a number, yet EveryDay is stored and shown exactly as typed.
    control<QLineEdit>(form, QStringLiteral("EveryDay"))->setText(QStringLiteral("ten"));
}

} // namespace

class TestFrmConfigure : public QObject {
    Q_OBJECT

private slots:
    void applyWritesEveryKey_data();
    void applyWritesEveryKey();
    void appliedSettingsComeBackIntoTheWindow();
    void missingNotifySectionShowsBoxesUncheckedAndWritesZeros();
    void unreadableValuesShowDefaults();
    void speechSwitchOffHidesAndKeepsNotification();
    void autostartEntryFollowsTheBox();
    void backupFolderIsTheFolderOfTheChosenFile();
    void autostartFailureStopsTheRestOfApply();
    void applyTellsTheBarOnItsCaption();
    void groupBarItemsShowTheirPages_data();
    void groupBarItemsShowTheirPages();
    void groupBarStyleIsKeptAfterCancel();
    void failedApplyIsReportedAndTheWindowGoesOn_data();
    void failedApplyIsReportedAndTheWindowGoesOn();
    void helpOpensTheConfigurationTopic_data();
    void helpOpensTheConfigurationTopic();
};

void TestFrmConfigure::applyWritesEveryKey_data()
{
    // Each row names one key that apply must write after fillControls, with its expected stored
    // text. The row name is "section/key".
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    const auto row = [](const char* section, const char* key, const QString& stored) {
        QTest::addRow("%s/%s", section, key) << QString::fromLatin1(section) << QString::fromLatin1(key) << stored;
    };
    row("Notify", "TaskAbstract", QStringLiteral("1"));
    row("Notify", "TaskType", QStringLiteral("0"));
    row("Notify", "Place", QStringLiteral("1"));
    row("Notify", "TaskDetail", QStringLiteral("0"));
    row("Notify", "NotifyPerson", QStringLiteral("1"));
    row("Speech", "Rate", QStringLiteral("-4"));
    row("Speech", "Volume", QStringLiteral("40"));
    row("Speech", "Voice", QStringLiteral("2"));
    row("Speech", "Sentence", QStringLiteral("1"));
    row("TopBar", "AlphaBlend", QStringLiteral("0"));
    row("TopBar", "AlphaBlendValue", QStringLiteral("200"));
    row("TopBar", "TextColor", QStringLiteral("65535"));
    row("TopBar", "TextBackgroundColor", QStringLiteral("8388608"));
    row("EMail", "MailEMail", QStringLiteral("ann@example.com"));
    row("EMail", "MailSMTP", QStringLiteral("mail.example.com:2525"));
    row("EMail", "OutgoingServerUserName", QStringLiteral("ann"));
    row("EMail", "OutgoingServerPassword", QStringLiteral("s3cret")); // deciphered keyed by "ann"
    row("EMail", "RequireAuthentication", QStringLiteral("1"));
    row("AutoBackupDB", "IsAutoBackupDB", QStringLiteral("1"));
    row("AutoBackupDB", "AutoBackupDBFilePath", QStringLiteral("/srv/backups/velmora/"));
    row("AutoBackupDB", "EveryDay", QStringLiteral("ten"));
}

void TestFrmConfigure::applyWritesEveryKey()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);

    // Every row starts from a fresh sandbox, so the key checked was written by this one apply
    // alone.
    ConfigureFixture fixture;
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    fillControls(form);
    control<QPushButton>(form, QStringLiteral("Apply"))->click();

    const ConfigIni ini;
    QVERIFY2(ini.valueExists(section, key), qPrintable(section + QLatin1Char('/') + key));
    QString value = ini.readString(section, key);
    // The stored password must differ from the clear text, and DecodeText keyed by the user name
    // must turn it back into the clear text.
    if (key == QLatin1String("OutgoingServerPassword")) {
        QVERIFY(value != stored); // never stored in clear
        value = DecodeText(value, QStringLiteral("ann"));
    }
    QCOMPARE(value, stored);
    // Only the keys of the window, nothing more.
    const QHash<QString, int> keyCounts{{QStringLiteral("Notify"), 5}, {QStringLiteral("Speech"), 4},
                                        {QStringLiteral("TopBar"), 4}, {QStringLiteral("EMail"), 5},
                                        {QStringLiteral("AutoBackupDB"), 3}};
    // These counts equal the number of rows per section above (5, 4, 4, 5 and 3). A section
    // holding any key that has no row fails here.
    QCOMPARE(ini.keys(section).size(), keyCounts.value(section));
}

void TestFrmConfigure::appliedSettingsComeBackIntoTheWindow()
{
    ConfigureFixture fixture;
    {
        // The first window lives in its own block, so it is destroyed before the second one reads
        // Config.INI.
        TFrmConfigure form(ConfigureFixture::barCommandLine());
        form.show();
        fillControls(form);
        // OK applies and then hides the window.
        control<QPushButton>(form, QStringLiteral("OK"))->click();
        QVERIFY(!form.isVisible());
    }
    TFrmConfigure again(ConfigureFixture::barCommandLine());
    again.show();
    // shownSettings gives back what the controls show. The password comes back deciphered, equal
    // to the one typed.
    const ConfigureSettings shown = again.shownSettings();
    QCOMPARE(shown.taskAbstract, true);
    QCOMPARE(shown.taskType, false);
    QCOMPARE(shown.place, true);
    QCOMPARE(shown.taskDetail, false);
    QCOMPARE(shown.notifyPerson, true);
    QCOMPARE(shown.rate, -4);
    QCOMPARE(shown.volume, 40);
    QCOMPARE(shown.voice, 2);
    QCOMPARE(control<QComboBox>(again, QStringLiteral("Voice"))->currentText(), QStringLiteral("Gamma"));
    QCOMPARE(shown.sentence, 1);
    QCOMPARE(shown.alphaBlend, false);
    QCOMPARE(shown.alphaBlendValue, 200);
    // With AlphaBlend off, its value spin box stays disabled after loading.
    QVERIFY(!control<QSpinBox>(again, QStringLiteral("AlphaBlendValue"))->isEnabled());
    QCOMPARE(control<ColorBox>(again, QStringLiteral("TextColor"))->currentText(), QStringLiteral("Yellow"));
    QCOMPARE(control<ColorBox>(again, QStringLiteral("TextBackgroundColor"))->currentText(), QStringLiteral("Navy"));
    QCOMPARE(shown.mail.senderAddress, QStringLiteral("ann@example.com"));
    QCOMPARE(shown.mail.smtpServer, QStringLiteral("mail.example.com:2525"));
    QCOMPARE(shown.mail.userName, QStringLiteral("ann"));
    QCOMPARE(shown.mail.password, QStringLiteral("s3cret"));
    QCOMPARE(shown.mail.requireAuthentication, true);
    // With RequireAuthentication on, the password field is enabled after loading.
    QVERIFY(control<QLineEdit>(again, QStringLiteral("OutgoingServerPassword"))->isEnabled());
    QCOMPARE(shown.isAutoBackupDB, true);
    QCOMPARE(shown.autoBackupDBFilePath, QStringLiteral("/srv/backups/velmora/"));
    QCOMPARE(shown.everyDay, QStringLiteral("ten"));
    // A newly opened window always starts on the System page.
    QCOMPARE(again.pageBook()->currentIndex(), int(TFrmConfigure::SystemPage));
}

void TestFrmConfigure::missingNotifySectionShowsBoxesUncheckedAndWritesZeros()
{
    ConfigureFixture fixture;
    // Only a Speech section exists, so every Notify key is missing.
    fixture.writeIni(QStringLiteral("[Speech]\nRate=2\n"));
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    const QStringList keys{QStringLiteral("TaskAbstract"), QStringLiteral("TaskType"), QStringLiteral("Place"),
                           QStringLiteral("TaskDetail"), QStringLiteral("NotifyPerson")};
    for (const QString& key : keys)
        QVERIFY2(!control<QCheckBox>(form, key)->isChecked(), qPrintable(key));
    // apply writes "0" for each missing Notify key, and writes Rate back as it was read.
    form.apply();
    const ConfigIni ini;
    for (const QString& key : keys)
        QCOMPARE(ini.readString(QStringLiteral("Notify"), key), QStringLiteral("0"));
    QCOMPARE(ini.readString(QStringLiteral("Speech"), QStringLiteral("Rate")), QStringLiteral("2"));
}

void TestFrmConfigure::unreadableValuesShowDefaults()
{
    ConfigureFixture fixture;
    // None of these values is one the window reads as valid. Place=2 is not taken as checked, and
    // TextBackgroundColor is absent.
    fixture.writeIni(QStringLiteral("[Notify]\nTaskAbstract=yes\nPlace=2\n[Speech]\nVolume=loud\nVoice=7\n"
                                    "[TopBar]\nAlphaBlend=maybe\nAlphaBlendValue=x\nTextColor=green\n"
                                    "[AutoBackupDB]\nIsAutoBackupDB=often\n"));
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    const ConfigureSettings shown = form.shownSettings();
    QCOMPARE(shown.taskAbstract, false);
    QCOMPARE(shown.place, false);
    // An unreadable volume shows 100 and an unreadable blend value shows 188, while an unreadable
    // AlphaBlend shows checked.
    QCOMPARE(shown.volume, 100);
    // Voice=7 is past the three listed voices, so the combo box keeps index 0.
    QCOMPARE(shown.voice, 0); // an index past the list leaves the first voice
    QCOMPARE(shown.alphaBlend, true);
    QCOMPARE(shown.alphaBlendValue, 188);
    QCOMPARE(control<ColorBox>(form, QStringLiteral("TextColor"))->currentText(), QStringLiteral("Lime"));
    QCOMPARE(control<ColorBox>(form, QStringLiteral("TextBackgroundColor"))->currentText(), QStringLiteral("Black"));
    QCOMPARE(shown.isAutoBackupDB, false);
    // With no stored path, the folder is "Backup/" under the install root. EveryDay shows "7" and
    // is disabled, because backup is off.
    QCOMPARE(shown.autoBackupDBFilePath, fixture.sandbox.installRoot() + QStringLiteral("Backup/"));
    QCOMPARE(shown.everyDay, QStringLiteral("7"));
    QVERIFY(!control<QLineEdit>(form, QStringLiteral("EveryDay"))->isEnabled());
}

void TestFrmConfigure::speechSwitchOffHidesAndKeepsNotification()
{
    ConfigureFixture fixture(false);
    // Every Notify box and every Speech key holds a non-default value, so a default written over
    // them would show.
    const QString notify = QStringLiteral("[Notify]\nTaskAbstract=1\nTaskType=1\nPlace=1\nTaskDetail=1\nNotifyPerson=1\n"
                                          "[Speech]\nRate=3\nVolume=90\nVoice=1\nSentence=2\n");
    fixture.writeIni(notify);
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    // With the engine switched off, the Notification group is hidden while Display stays visible.
    QVERIFY(form.groupBar()->group(QStringLiteral("Notification"))->isHidden());
    QVERIFY(!form.groupBar()->group(QStringLiteral("Display"))->isHidden());
    // apply still runs with the group hidden. The Notify and Speech keys keep exactly their stored
    // values, and the TopBar section is written.
    form.apply();
    const ConfigIni ini;
    for (const QString& key : {QStringLiteral("TaskAbstract"), QStringLiteral("TaskType"), QStringLiteral("Place"),
                               QStringLiteral("TaskDetail"), QStringLiteral("NotifyPerson")})
        QCOMPARE(ini.readString(QStringLiteral("Notify"), key), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Speech"), QStringLiteral("Rate")), QStringLiteral("3"));
    QCOMPARE(ini.readString(QStringLiteral("Speech"), QStringLiteral("Volume")), QStringLiteral("90"));
    QCOMPARE(ini.readString(QStringLiteral("Speech"), QStringLiteral("Voice")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Speech"), QStringLiteral("Sentence")), QStringLiteral("2"));
    QVERIFY(ini.valueExists(QStringLiteral("TopBar"), QStringLiteral("AlphaBlend")));
}

void TestFrmConfigure::backupFolderIsTheFolderOfTheChosenFile()
{
    ConfigureFixture fixture;
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    // The window is never shown; Browse works on a hidden form too.
    auto* folder = control<QLineEdit>(form, QStringLiteral("AutoBackupDBFilePath"));
    folder->setText(QStringLiteral("/srv/old/"));
    ScriptedFileDialogs pickers;
    // The picker answers the first ask with this file. The second ask has no queued answer and is
    // treated as cancelled.
    pickers.queueAnswer(QStringLiteral("/srv/backups/velmora/Velmora.bak"));
    control<QPushButton>(form, QStringLiteral("Browse"))->click();
    QCOMPARE(pickers.asked().size(), 1);
    // The picker starts in the folder currently typed, and filters with the pipe-separated backup
    // pattern.
    QCOMPARE(pickers.asked().at(0).folder, QStringLiteral("/srv/old/"));
    QCOMPARE(pickers.asked().at(0).filter, QStringLiteral("Backup Files(*.bak)|*.bak|All Files(*.*)|*.*"));
    // Only the folder of the chosen file is kept, with its trailing "/"; the file name is dropped.
    QCOMPARE(folder->text(), QStringLiteral("/srv/backups/velmora/"));
    // Cancelled: the folder stays.
    control<QPushButton>(form, QStringLiteral("Browse"))->click();
    QCOMPARE(folder->text(), QStringLiteral("/srv/backups/velmora/"));
}

void TestFrmConfigure::autostartEntryFollowsTheBox()
{
    ConfigureFixture fixture;
    // The entry sits in the sandbox's config/autostart folder, under a lower-case name joined by a
    // dash.
    const QString entry = fixture.sandbox.path() + QStringLiteral("/config/autostart/velmora-topbar.desktop");
    QCOMPARE(AutostartEntry::path(), entry);
    {
        TFrmConfigure form(ConfigureFixture::barCommandLine());
        form.show();
        // A fresh sandbox has no entry, so the box starts unchecked.
        QVERIFY(!form.autoStartChecked());
        control<QCheckBox>(form, QStringLiteral("AutoStart"))->setChecked(true);
        // Applying with the box on writes a desktop entry. Its Exec line quotes the program folder
        // plus the program name taken from the command line.
        form.apply();
    }
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    QVERIFY(lines.contains(QStringLiteral("[Desktop Entry]")));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Velmora TopBar")));
    QVERIFY2(lines.contains(QStringLiteral("Exec=\"") + ProgramFolder() + QStringLiteral("velmora_bar\"")),
             qPrintable(lines.join(QLatin1Char('|'))));
    {
        // The entry of another program does not count as this one's.
        TFrmConfigure other(ConfigureCommandLine::parse({QStringLiteral("/opt/else/Velmora"), QStringLiteral("Velmora TopBar")}));
        other.show();
        QVERIFY(!other.autoStartChecked());
    }
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    QVERIFY(form.autoStartChecked());
    control<QCheckBox>(form, QStringLiteral("AutoStart"))->setChecked(false);
    // Unchecking and applying removes the file. A second apply with no file left raises nothing.
    form.apply();
    QVERIFY(!QFile::exists(entry));
    form.apply(); // nothing left to remove
    QVERIFY(!QFile::exists(entry));
}

void TestFrmConfigure::autostartFailureStopsTheRestOfApply()
{
    ConfigureFixture fixture;
    // A file where the autostart folder belongs.
    QDir().mkpath(fixture.sandbox.path() + QStringLiteral("/config"));
    QFile blocker(fixture.sandbox.path() + QStringLiteral("/config/autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    fillControls(form);
    control<QCheckBox>(form, QStringLiteral("AutoStart"))->setChecked(true);
    // The entry cannot be written below a file, so apply raises velmora::Exception.
    QVERIFY_THROWS_EXCEPTION(velmora::Exception, form.apply());
    const ConfigIni ini;
    // TopBar keys are written before the autostart entry, and the EMail and AutoBackupDB sections
    // after it. So only TopBar reached Config.INI.
    QCOMPARE(ini.readString(QStringLiteral("TopBar"), QStringLiteral("AlphaBlendValue")), QStringLiteral("200"));
    QVERIFY(!ini.sectionExists(QStringLiteral("EMail")));
    QVERIFY(!ini.sectionExists(QStringLiteral("AutoBackupDB")));
}

void TestFrmConfigure::applyTellsTheBarOnItsCaption()
{
    ConfigureFixture fixture;
    // The listener takes the caption "Velmora TopBar", which the form addresses its message to.
    platform::WindowBusListener bar;
    QVERIFY(bar.listen(QStringLiteral("Velmora TopBar")));
    QSignalSpy posted(&bar, &platform::WindowBusListener::posted);

    // The caption arrives split in blanks, as the bar's command line gives it.
    TFrmConfigure form(ConfigureCommandLine::parse({QStringLiteral("velmora_bar"), QStringLiteral("Velmora"),
                                                    QStringLiteral("TopBar ")}));
    form.show();
    control<QCheckBox>(form, QStringLiteral("AlphaBlend"))->setChecked(false);
    form.apply();
    // QTRY_COMPARE waits, because the message arrives through the event loop rather than during
    // apply.
    QTRY_COMPARE(posted.count(), 1);
    // Exactly one message: number 2037 with both parameters 0.
    QCOMPARE(posted.first().at(0).toInt(), 2037);
    QCOMPARE(posted.first().at(1).toLongLong(), 0);
    QCOMPARE(posted.first().at(2).toLongLong(), 0);
    // The bar reads the new look when the message arrives.
    QCOMPARE(ConfigIni().readString(QStringLiteral("TopBar"), QStringLiteral("AlphaBlend")), QStringLiteral("0"));
}

void TestFrmConfigure::groupBarItemsShowTheirPages_data()
{
    QTest::addColumn<QString>("item");
    // Each row gives the group bar item text, the page index it shows, and the heading that page's
    // first label carries.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("heading");
    QTest::addRow("Content") << QStringLiteral("Content") << int(TFrmConfigure::ContentPage) << QStringLiteral("Configuration for Content");
    QTest::addRow("Tone") << QStringLiteral("Tone") << int(TFrmConfigure::TonePage) << QStringLiteral("Configuration for Tone");
    QTest::addRow("Speech") << QStringLiteral("Speech") << int(TFrmConfigure::SpeechPage) << QStringLiteral("Configuration for Speech");
    QTest::addRow("Top Bar") << QStringLiteral("Top Bar") << int(TFrmConfigure::BarLookPage) << QStringLiteral("Configuration for Top Bar");
    QTest::addRow("System") << QStringLiteral("System") << int(TFrmConfigure::SystemPage) << QStringLiteral("Configuration for System");
    QTest::addRow("Database Backup") << QStringLiteral("Database Backup") << int(TFrmConfigure::BackupPage)
                                     << QStringLiteral("Configuration for Database Backup");
    QTest::addRow("E-Mail") << QStringLiteral("E-Mail") << int(TFrmConfigure::MailPage) << QStringLiteral("Configuration for E-Mail");
}

void TestFrmConfigure::groupBarItemsShowTheirPages()
{
    QFETCH(QString, item);
    QFETCH(int, page);
    QFETCH(QString, heading);

    ConfigureFixture fixture;
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    // Click positions come from item rectangles, which need the window laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window starts on the System page. Moving to the Mail page first makes the System click
    // actually change the page.
    if (page == TFrmConfigure::SystemPage)
        form.showPage(TFrmConfigure::MailPage);
    GroupBar* bar = form.groupBar();
    QTreeWidgetItem* entry = bar->item(item);
    QVERIFY(entry);
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(entry).center());
    QCOMPARE(form.pageBook()->currentIndex(), page);
    // The first QLabel found on the shown page is its heading.
    const QList<QLabel*> labels = form.pageBook()->currentWidget()->findChildren<QLabel*>();
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first()->text(), heading);
}

void TestFrmConfigure::groupBarStyleIsKeptAfterCancel()
{
    ConfigureFixture fixture;
    {
        TFrmConfigure form(ConfigureFixture::barCommandLine());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The bar starts in CategoryView.
        QCOMPARE(form.groupBar()->barStyle(), int(GroupBar::CategoryView));
        GroupBar* bar = form.groupBar();
        // Clicking the "Outlook" item changes the style of the bar itself, not the page shown.
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(QStringLiteral("Outlook"))).center());
        QCOMPARE(bar->barStyle(), int(GroupBar::Outlook));
        control<QCheckBox>(form, QStringLiteral("IsAutoBackupDB"))->setChecked(true);
        // Cancel discards the backup box change, but the bar style is still saved.
        control<QPushButton>(form, QStringLiteral("Cancel"))->click();
    }
    const ConfigIni ini;
    // The Outlook style is saved as "2" under LocalFormSettings.
    QCOMPARE(ini.readString(QStringLiteral("LocalFormSettings"), QStringLiteral("GroupBarStyle")), QStringLiteral("2"));
    QVERIFY(!ini.sectionExists(QStringLiteral("AutoBackupDB"))); // Cancel applies nothing else
    TFrmConfigure again(ConfigureFixture::barCommandLine());
    again.show();
    // A reopened window reads that value and shows the Outlook style again.
    QCOMPARE(again.groupBar()->barStyle(), int(GroupBar::Outlook));
}

// A failure that makes "Apply" raise, and how to take it away again.
struct ApplyFailure {
    // block puts the fault in place before a press, and unblock takes it away again. autoStart
    // says whether the AutoStart box must be on, so that apply tries to write the autostart entry.
    std::function<void(const Sandbox&)> block;
    std::function<void(const Sandbox&)> unblock;
    bool autoStart = false;
};
// Q_DECLARE_METATYPE lets ApplyFailure be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(ApplyFailure)

namespace {

// A file where a folder belongs: even root cannot write below it.
void putFileAt(const QString& path)
{
    // Any folder already at path is removed first, so the file can take its place.
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile blocker(path);
    // The empty file is closed when blocker goes out of scope. A failed open is recorded by
    // QVERIFY, which returns only from this helper.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

// A file in place of the folder that folder() names.
ApplyFailure blockedFolder(const std::function<QString(const Sandbox&)>& folder, bool autoStart)
{
    // unblock removes only the file, so the press after it must create the folder itself.
    return {[folder](const Sandbox& sandbox) { putFileAt(folder(sandbox)); },
            [folder](const Sandbox& sandbox) { QFile::remove(folder(sandbox)); }, autoStart};
}

ApplyFailure unwritableConfigIni()
{
    // Puts a file where the Config folder under the install root belongs, with AutoStart left off.
    // The rows name this case "unwritable Config.INI".
    return blockedFolder([](const Sandbox& sandbox) { return sandbox.installRoot() + QStringLiteral("Config"); }, false);
}

ApplyFailure blockedAutostartFolder()
{
    // Puts a file where the autostart folder belongs, and turns AutoStart on so apply reaches it.
    return blockedFolder([](const Sandbox& sandbox) { return sandbox.path() + QStringLiteral("/config/autostart"); }, true);
}

} // namespace

void TestFrmConfigure::failedApplyIsReportedAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<ApplyFailure>("failure");
    // Each fault is tried with both buttons, because OK must also stay open when its apply fails.
    QTest::addRow("Apply, unwritable Config.INI") << QStringLiteral("Apply") << unwritableConfigIni();
    QTest::addRow("OK, unwritable Config.INI") << QStringLiteral("OK") << unwritableConfigIni();
    QTest::addRow("Apply, autostart folder blocked") << QStringLiteral("Apply") << blockedAutostartFolder();
    QTest::addRow("OK, autostart folder blocked") << QStringLiteral("OK") << blockedAutostartFolder();
}

void TestFrmConfigure::failedApplyIsReportedAndTheWindowGoesOn()
{
    QFETCH(QString, button);
    QFETCH(ApplyFailure, failure);

    ConfigureFixture fixture;
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    fillControls(form);
    // AutoStart follows the failure, so the Config.INI rows never touch the autostart folder.
    control<QCheckBox>(form, QStringLiteral("AutoStart"))->setChecked(failure.autoStart);
    // The fault is put in place after the controls are filled and before the press.
    failure.block(fixture.sandbox);

    control<QPushButton>(form, button)->click();
    // The failure shows one Warning box, whose text starts with "System Error", a break and the
    // reason.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    const auto& box = fixture.dialogs.shown().first();
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    QVERIFY2(box.text.startsWith(QStringLiteral("System Error\r\nReason: ")), qPrintable(box.text));
    QVERIFY(form.isVisible()); // OK does not close on a failed apply

    // Once the cause is gone the same press writes everything.
    failure.unblock(fixture.sandbox);
    // The same button pressed again, now with the fault removed.
    control<QPushButton>(form, button)->click();
    // Still one box: the successful press shows nothing.
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    // On success OK closes the window, while Apply leaves it open.
    QCOMPARE(form.isVisible(), button == QStringLiteral("Apply"));
    const ConfigIni ini;
    // Keys from sections written late in apply are present, so the whole apply ran this time.
    QCOMPARE(ini.readString(QStringLiteral("EMail"), QStringLiteral("MailEMail")), QStringLiteral("ann@example.com"));
    QCOMPARE(ini.readString(QStringLiteral("AutoBackupDB"), QStringLiteral("EveryDay")), QStringLiteral("ten"));
}

void TestFrmConfigure::helpOpensTheConfigurationTopic_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addRow("&Help button") << false;
    QTest::addRow("F1") << true;
}

void TestFrmConfigure::helpOpensTheConfigurationTopic()
{
    QFETCH(bool, byKey);

    ConfigureFixture fixture;
    // The help topic page for this window, under the install root's help folder.
    const QString topic = fixture.sandbox.installRoot()
        + QStringLiteral("Help/Velmora/HTML/Velmora Configurations/Configurations.htm");
    // Both the help index and the topic are created empty. The check below expects only the topic
    // to be opened.
    for (const QString& page : {fixture.sandbox.installRoot() + QStringLiteral("Help/Velmora/index.htm"), topic}) {
        QDir().mkpath(QFileInfo(page).absolutePath());
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TFrmConfigure form(ConfigureFixture::barCommandLine());
    form.show();
    auto* help = control<QPushButton>(form, QStringLiteral("Help"));
    // The "&" makes H the button's mnemonic. F1 is tested as a separate row.
    QCOMPARE(help->text(), QStringLiteral("&Help"));
    if (byKey)
        QTest::keyClick(&form, Qt::Key_F1);
    else
        help->click();
    // The sandbox records each shell open as verb, tab and path. Exactly one open, of the topic
    // page, is expected.
    QCOMPARE(fixture.sandbox.recordedShellOpens(), QStringList{QStringLiteral("open\t") + topic});
    // Opening help shows no box and leaves the window open.
    QVERIFY(fixture.dialogs.shown().isEmpty());
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestFrmConfigure)
#include "tst_frm_configure.moc"
