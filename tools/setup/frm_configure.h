#pragma once
// TFrmConfigure: the "Configurations" window, where the user edits what the
// reminder ways say and how, the launcher bar's look, starting at logon, the
// outgoing mail server and the automatic database backup.

#include "tools/setup/configure_command_line.h"
#include "tools/setup/configure_settings.h"
#include "tools/setup/configure_voice.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace velmora {

class ColorBox;
class ConfigIni;
class GroupBar;

namespace platform {
class WindowBusListener;
}

class TFrmConfigure : public QDialog {
    Q_OBJECT
public:
    enum Page { ContentPage, TonePage, SpeechPage, BarLookPage, SystemPage, BackupPage, MailPage };

    explicit TFrmConfigure(const ConfigureCommandLine& commandLine, QWidget* parent = nullptr);
    ~TFrmConfigure() override;

    // What the controls hold now, in the form it is stored.
    ConfigureSettings shownSettings() const;
    bool autoStartChecked() const;
    bool runSpeechEngine() const { return m_runSpeechEngine; }

    GroupBar* groupBar() const { return m_groupBar; }
    QStackedWidget* pageBook() const { return m_pages; }
    QPlainTextEdit* contentSample() const { return m_contentSample; }
    QPlainTextEdit* toneSample() const { return m_toneSample; }
    QPlainTextEdit* speechText() const { return m_speechText; }

public slots:
    // "Apply": writes the settings, tells the bar, sets the autostart entry.
    // An error stops it where it happened and is raised; the Apply and OK
    // buttons report it as an unhandled error.
    void apply();
    void auditionClicked(Page page);
    void testMailClicked();
    void browseBackupFolder();
    void showPage(int page);
    // Closing in any way keeps the group bar's look for the next start.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPage(const QString& heading, QWidget* body);
    QWidget* buildContentPage();
    QWidget* buildTonePage();
    QWidget* buildSpeechPage();
    QWidget* buildBarLookPage();
    QWidget* buildSystemPage();
    QWidget* buildBackupPage();
    QWidget* buildMailPage();
    QPushButton* auditionButton(Page page);

    void loadSettings();
    void refreshToneSample();
    void refreshContentSample();
    void updateEnabling();

    ConfigureCommandLine m_commandLine;
    std::unique_ptr<ConfigIni> m_ini;
    ConfigureVoice m_voice;
    bool m_runSpeechEngine = false;
    bool m_loaded = false;
    int m_storedVoice = 0;
    platform::WindowBusListener* m_listener = nullptr;

    GroupBar* m_groupBar = nullptr;
    QStackedWidget* m_pages = nullptr;

    QCheckBox* m_taskAbstract = nullptr;
    QCheckBox* m_place = nullptr;
    QCheckBox* m_taskType = nullptr;
    QCheckBox* m_taskDetail = nullptr;
    QCheckBox* m_notifyPerson = nullptr;
    QPlainTextEdit* m_contentSample = nullptr;

    QButtonGroup* m_tones = nullptr;
    QPlainTextEdit* m_toneSample = nullptr;

    QSlider* m_rate = nullptr;
    QLabel* m_rateValue = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeValue = nullptr;
    QComboBox* m_voiceList = nullptr;
    QPlainTextEdit* m_speechText = nullptr;

    QCheckBox* m_alphaBlend = nullptr;
    QSpinBox* m_alphaBlendValue = nullptr;
    ColorBox* m_textColor = nullptr;
    ColorBox* m_backgroundColor = nullptr;

    QCheckBox* m_autoStart = nullptr;

    QCheckBox* m_autoBackup = nullptr;
    QWidget* m_backupTo = nullptr;
    QWidget* m_schedule = nullptr;
    QLineEdit* m_backupFolder = nullptr;
    QLineEdit* m_everyDay = nullptr;

    QLineEdit* m_mailAddress = nullptr;
    QLineEdit* m_mailServer = nullptr;
    QCheckBox* m_requireAuthentication = nullptr;
    QLabel* m_logOnUsing = nullptr;
    QLabel* m_userNameLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace velmora
