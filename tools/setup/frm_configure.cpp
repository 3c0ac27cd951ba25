/*
 * Builds the configuration dialog: a group bar on the left, seven stacked pages, and Help, Apply,
 * OK and Cancel buttons. The bar's items either switch the visible page or, for ids from
 * kStyleCommand up, restyle the bar itself. Settings are loaded into the widgets once, on the
 * first show, from a ConfigIni the dialog keeps until done. Apply and OK collect the widgets back
 * through shownSettings and write them group by group. The content and tone samples are recomposed
 * on each click of a box or tone, and auditions go through ConfigureVoice.
 */
#include "tools/setup/frm_configure.h"

#include "foundation/comm_settings.h"
#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"
#include "platform/file_dialogs.h"
#include "platform/window_bus.h"
#include "tools/setup/autostart_entry.h"
#include "components/color_box.h"
#include "tools/setup/configure_samples.h"
#include "tools/setup/configure_test_mail.h"
#include "tools/setup/group_bar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
const QString kChannel = QStringLiteral("Configure");
// Sent to the top bar's window after the TopBar keys are written, with both parameters zero.
constexpr int kTopBarSettingsChanged = 2037;
// A style item carries kStyleCommand plus its GroupBar style, so any command of 100 or more is a
// style and command minus 100 is its value. Page numbers must therefore stay below 100.
constexpr int kStyleCommand = 100; // group bar items that set the bar's own look
const QString kHelpTopic = QStringLiteral("Velmora Configurations\\Configurations.htm");

// Sample texts are composed with CR LF line breaks; the box shows lines.
QString shownText(QString text)
{
    // Replacing CR LF first turns each pair into one break; a lone CR left over then becomes LF
    // too. For example, "a\r\nb\rc" shows as three lines.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QCheckBox* checkBox(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPlainTextEdit* sampleBox(const QString& name)
{
    // Created without a parent; adding it to a page's layout gives it one.
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}
} // namespace

TFrmConfigure::TFrmConfigure(const ConfigureCommandLine& commandLine, QWidget* parent)
    : QDialog(parent), m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("TFrmConfigure"));
    setWindowTitle(QStringLiteral("Configurations"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The child geometry below is absolute against this fixed size. The bar fills the left 149
    // pixels at full height, the pages start at x 161, and the buttons share one row at y 344.
    setFixedSize(503, 382);

    m_groupBar = new GroupBar(this);
    m_groupBar->setGeometry(0, 0, 149, 382);
    QTreeWidgetItem* notification = m_groupBar->addGroup(QStringLiteral("Notification"));
    m_groupBar->addItem(notification, QStringLiteral("Content"), ContentPage);
    m_groupBar->addItem(notification, QStringLiteral("Tone"), TonePage);
    m_groupBar->addItem(notification, QStringLiteral("Speech"), SpeechPage);
    QTreeWidgetItem* display = m_groupBar->addGroup(QStringLiteral("Display"));
    m_groupBar->addItem(display, QStringLiteral("Top Bar"), BarLookPage);
    QTreeWidgetItem* system = m_groupBar->addGroup(QStringLiteral("System"));
    m_groupBar->addItem(system, QStringLiteral("System"), SystemPage);
    m_groupBar->addItem(system, QStringLiteral("Database Backup"), BackupPage);
    m_groupBar->addItem(system, QStringLiteral("E-Mail"), MailPage);
    QTreeWidgetItem* styles = m_groupBar->addGroup(QStringLiteral("GroupBar Styles"));
    m_groupBar->addItem(styles, QStringLiteral("Category View"), kStyleCommand + GroupBar::CategoryView);
    m_groupBar->addItem(styles, QStringLiteral("Task List"), kStyleCommand + GroupBar::TaskList);
    m_groupBar->addItem(styles, QStringLiteral("Outlook"), kStyleCommand + GroupBar::Outlook);
    // For example, choosing Outlook sends 100 plus GroupBar::Outlook, which the first branch turns
    // back into that style. Choosing Tone sends TonePage, which becomes the stack index.
    connect(m_groupBar, &GroupBar::commandChosen, this, [this](int command) {
        if (command >= kStyleCommand)
            m_groupBar->setBarStyle(command - kStyleCommand);
        else
            showPage(command);
    });

    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(161, 8, 332, 316);
    // The pages must be added in the order of the Page values, because showPage passes the bar's
    // command straight to setCurrentIndex.
    m_pages->addWidget(buildContentPage());
    m_pages->addWidget(buildTonePage());
    m_pages->addWidget(buildSpeechPage());
    m_pages->addWidget(buildBarLookPage());
    m_pages->addWidget(buildSystemPage());
    m_pages->addWidget(buildBackupPage());
    m_pages->addWidget(buildMailPage());

    auto* applyButton = new QPushButton(QStringLiteral("Apply"), this);
    applyButton->setObjectName(QStringLiteral("Apply"));
    applyButton->setGeometry(237, 344, 80, 25);
    // A failed apply is reported and the window stays, so nothing the user
    // set is lost by closing it.
    connect(applyButton, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { apply(); }); });
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OK"));
    okButton->setGeometry(325, 344, 80, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] {
        // OK closes only when apply finished without an exception. Cancel's close still ends in
        // done, which writes only the bar style.
        if (RunReportingErrors(this, [this] { apply(); }))
            close();
    });
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    cancelButton->setGeometry(413, 344, 80, 25);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("Help"));
    helpButton->setGeometry(161, 344, 68, 25);
    connect(helpButton, &QPushButton::clicked, this, [] { ShowHelpFile(kHelpTopic); });
}

TFrmConfigure::~TFrmConfigure() = default;

QWidget* TFrmConfigure::buildPage(const QString& heading, QWidget* body)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* title = new QLabel(heading);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: #0A246A; border-bottom: 1px solid #808080; padding-bottom: 3px;"));
    layout->addWidget(title);
    layout->addWidget(body, 1);
    return page;
}

QPushButton* TFrmConfigure::auditionButton(Page page)
{
    auto* button = new QPushButton(QStringLiteral("Audition"));
    // The Page value is appended so that each page's button gets its own object name.
    button->setObjectName(QStringLiteral("Audition%1").arg(page));
    // The page is captured by value, so one slot serves all three buttons and auditionClicked
    // picks the text box.
    connect(button, &QPushButton::clicked, this, [this, page] { auditionClicked(page); });
    return button;
}

QWidget* TFrmConfigure::buildContentPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Notification Content"));
    auto* boxes = new QGridLayout(group);
    m_taskAbstract = checkBox(QStringLiteral("Task Abstract"), QStringLiteral("TaskAbstract"), group);
    m_place = checkBox(QStringLiteral("Task Place"), QStringLiteral("Place"), group);
    m_taskType = checkBox(QStringLiteral("Task Type"), QStringLiteral("TaskType"), group);
    m_taskDetail = checkBox(QStringLiteral("Task Details"), QStringLiteral("TaskDetail"), group);
    m_notifyPerson = checkBox(QStringLiteral("Person to be notify"), QStringLiteral("NotifyPerson"), group);
    boxes->addWidget(m_taskAbstract, 0, 0);
    boxes->addWidget(m_place, 0, 1);
    boxes->addWidget(m_taskType, 1, 0);
    boxes->addWidget(m_taskDetail, 1, 1);
    boxes->addWidget(m_notifyPerson, 2, 0, 1, 2);
    // clicked fires only on user clicks, not on setChecked. That is why loadSettings refreshes the
    // samples explicitly after setting the boxes.
    for (QCheckBox* box : {m_taskAbstract, m_place, m_taskType, m_taskDetail, m_notifyPerson})
        connect(box, &QCheckBox::clicked, this, &TFrmConfigure::refreshContentSample);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(auditionButton(ContentPage));
    layout->addLayout(row);
    m_contentSample = sampleBox(QStringLiteral("ContentSample"));
    layout->addWidget(m_contentSample, 1);
    return buildPage(QStringLiteral("Configuration for Content"), body);
}

QWidget* TFrmConfigure::buildTonePage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Tones"));
    auto* choices = new QVBoxLayout(group);
    // The button ids 0 to 2 are both the stored Sentence value and the tone passed to the sample
    // texts.
    m_tones = new QButtonGroup(this);
    const QStringList tones{QStringLiteral("Secretary Tone"), QStringLiteral("Servant Tone"), QStringLiteral("Robot Tone")};
    for (int i = 0; i < tones.size(); ++i) {
        auto* choice = new QRadioButton(tones.at(i), group);
        choice->setObjectName(QStringLiteral("Sentence%1").arg(i));
        m_tones->addButton(choice, i);
        choices->addWidget(choice);
    }
    // Checked at build time so that a tone is selected even when loadSettings skips the speech
    // settings or finds an unknown Sentence.
    m_tones->button(0)->setChecked(true);
    // idClicked, like clicked, is not emitted by setChecked.
    connect(m_tones, &QButtonGroup::idClicked, this, &TFrmConfigure::refreshToneSample);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(auditionButton(TonePage));
    layout->addLayout(row);
    m_toneSample = sampleBox(QStringLiteral("ToneSample"));
    layout->addWidget(m_toneSample, 1);
    return buildPage(QStringLiteral("Configuration for Tone"), body);
}

QWidget* TFrmConfigure::buildSpeechPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("&Attributes"));
    auto* grid = new QGridLayout(group);

    m_rate = new QSlider(Qt::Horizontal, group);
    m_rate->setObjectName(QStringLiteral("Rate"));
    // A stored rate outside -10 to 10 is clamped by the slider, and apply writes the clamped value
    // back.
    m_rate->setRange(-10, 10);
    m_rate->setTickPosition(QSlider::TicksBelow);
    m_rateValue = new QLabel(QStringLiteral("0"), group);
    m_rateValue->setMinimumWidth(24);
    // Keeps the number beside the slider in step while the user drags.
    connect(m_rate, &QSlider::valueChanged, m_rateValue, [this](int value) { m_rateValue->setNum(value); });
    grid->addWidget(new QLabel(QStringLiteral("Rate"), group), 0, 0);
    grid->addWidget(m_rate, 0, 1, 1, 3);
    grid->addWidget(m_rateValue, 0, 4);

    m_volume = new QSlider(Qt::Horizontal, group);
    m_volume->setObjectName(QStringLiteral("Volume"));
    // The slider clamps the volume to 0 to 100 in the same way, for example a stored 150 becomes
    // 100.
    m_volume->setRange(0, 100);
    m_volume->setTickPosition(QSlider::TicksBelow);
    m_volume->setTickInterval(10);
    m_volumeValue = new QLabel(QStringLiteral("100"), group);
    connect(m_volume, &QSlider::valueChanged, m_volumeValue, [this](int value) { m_volumeValue->setNum(value); });
    grid->addWidget(new QLabel(QStringLiteral("Volume"), group), 1, 0);
    // The 0 and 100 captions sit in row 2, under the first and last columns the slider spans.
    grid->addWidget(new QLabel(QStringLiteral("0"), group), 2, 1);
    grid->addWidget(m_volume, 1, 1, 1, 3);
    auto* hundred = new QLabel(QStringLiteral("100"), group);
    hundred->setAlignment(Qt::AlignRight);
    grid->addWidget(hundred, 2, 3);
    grid->addWidget(m_volumeValue, 1, 4);

    m_voiceList = new QComboBox(group);
    m_voiceList->setObjectName(QStringLiteral("Voice"));
    grid->addWidget(new QLabel(QStringLiteral("Voice"), group), 3, 0);
    grid->addWidget(m_voiceList, 3, 1, 1, 4);
    layout->addWidget(group);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(auditionButton(SpeechPage));
    layout->addLayout(row);
    // Free text that the user can edit and audition; it is never written to the ini.
    m_speechText = new QPlainTextEdit(QStringLiteral("My Task Manager can talk!"));
    m_speechText->setObjectName(QStringLiteral("SpeechText"));
    layout->addWidget(m_speechText, 1);
    return buildPage(QStringLiteral("Configuration for Speech"), body);
}

QWidget* TFrmConfigure::buildBarLookPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Information Bar"));
    auto* form = new QFormLayout(group);
    m_alphaBlend = checkBox(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlend"), group);
    // toggled fires on setChecked as well, so loading a changed value also updates the enabled
    // state.
    connect(m_alphaBlend, &QCheckBox::toggled, this, &TFrmConfigure::updateEnabling);
    form->addRow(m_alphaBlend);
    m_alphaBlendValue = new QSpinBox(group);
    m_alphaBlendValue->setObjectName(QStringLiteral("AlphaBlendValue"));
    // A stored value outside 0 to 255 is clamped here before apply writes it back.
    m_alphaBlendValue->setRange(0, 255);
    form->addRow(QStringLiteral("AlphaBlend Value:"), m_alphaBlendValue);
    m_textColor = new ColorBox(group);
    m_textColor->setObjectName(QStringLiteral("TextColor"));
    form->addRow(QStringLiteral("Text Color:"), m_textColor);
    m_backgroundColor = new ColorBox(group);
    m_backgroundColor->setObjectName(QStringLiteral("TextBackgroundColor"));
    form->addRow(QStringLiteral("Background Color:"), m_backgroundColor);
    layout->addWidget(group);
    layout->addStretch();
    return buildPage(QStringLiteral("Configuration for Top Bar"), body);
}

QWidget* TFrmConfigure::buildSystemPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral(" Start Up "));
    auto* inner = new QVBoxLayout(group);
    m_autoStart = checkBox(QStringLiteral("Auto Start When Windows Startup"), QStringLiteral("AutoStart"), group);
    inner->addWidget(m_autoStart);
    layout->addWidget(group);
    layout->addStretch();
    return buildPage(QStringLiteral("Configuration for System"), body);
}

QWidget* TFrmConfigure::buildBackupPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_autoBackup = checkBox(QStringLiteral("Auto Backup Database"), QStringLiteral("IsAutoBackupDB"), body);
    connect(m_autoBackup, &QCheckBox::toggled, this, &TFrmConfigure::updateEnabling);
    layout->addWidget(m_autoBackup);

    auto* backupTo = new QGroupBox(QStringLiteral(" Bakup To "));
    auto* folderRow = new QHBoxLayout(backupTo);
    m_backupFolder = new QLineEdit(backupTo);
    m_backupFolder->setObjectName(QStringLiteral("AutoBackupDBFilePath"));
    auto* browse = new QPushButton(QStringLiteral("..."), backupTo);
    browse->setObjectName(QStringLiteral("Browse"));
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this, &TFrmConfigure::browseBackupFolder);
    folderRow->addWidget(m_backupFolder);
    folderRow->addWidget(browse);
    layout->addWidget(backupTo);
    // Kept so that updateEnabling can switch the whole folder group with the check box.
    m_backupTo = backupTo;

    auto* schedule = new QGroupBox(QStringLiteral(" Schedule "));
    auto* scheduleRow = new QHBoxLayout(schedule);
    m_everyDay = new QLineEdit(schedule);
    m_everyDay->setObjectName(QStringLiteral("EveryDay"));
    m_everyDay->setFixedWidth(48);
    scheduleRow->addWidget(new QLabel(QStringLiteral("Every"), schedule));
    scheduleRow->addWidget(m_everyDay);
    scheduleRow->addWidget(new QLabel(QStringLiteral("day(s)"), schedule));
    scheduleRow->addStretch();
    layout->addWidget(schedule);
    m_schedule = schedule;
    layout->addStretch();
    return buildPage(QStringLiteral("Configuration for Database Backup"), body);
}

QWidget* TFrmConfigure::buildMailPage()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4); // three groups and the button share a small page

    auto* mailGroup = new QGroupBox(QStringLiteral("Mail Information"));
    auto* mailForm = new QFormLayout(mailGroup);
    mailForm->setContentsMargins(8, 4, 8, 4);
    m_mailAddress = new QLineEdit(mailGroup);
    m_mailAddress->setObjectName(QStringLiteral("MailEMail"));
    mailForm->addRow(QStringLiteral("E-Mail Address:"), m_mailAddress);
    layout->addWidget(mailGroup);

    auto* serverGroup = new QGroupBox(QStringLiteral("Server Information"));
    auto* serverForm = new QFormLayout(serverGroup);
    serverForm->setContentsMargins(8, 4, 8, 4);
    m_mailServer = new QLineEdit(serverGroup);
    m_mailServer->setObjectName(QStringLiteral("MailSMTP"));
    serverForm->addRow(QStringLiteral("Outgoing mail server (SMTP):"), m_mailServer);
    layout->addWidget(serverGroup);

    auto* outgoing = new QGroupBox(QStringLiteral("Outgoing Server"));
    auto* outgoingForm = new QFormLayout(outgoing);
    outgoingForm->setContentsMargins(8, 4, 8, 4);
    outgoingForm->setVerticalSpacing(3);
    // The caption is wider than the page, and a check box does not wrap its
    // text: a wrapping label beside an empty box, which clicks the box.
    const QString authenticationCaption = QStringLiteral("My outgoing server (SMTP) requires authentication.");
    m_requireAuthentication = checkBox(QString(), QStringLiteral("RequireAuthentication"), outgoing);
    // The box has no text of its own, so the caption is given to it as its accessible name.
    m_requireAuthentication->setAccessibleName(authenticationCaption);
    connect(m_requireAuthentication, &QCheckBox::toggled, this, &TFrmConfigure::updateEnabling);
    // Styled in the window text colour without underline so the link reads as plain text.
    // Activating it clicks the box, and the box's toggled signal then runs updateEnabling.
    auto* authenticationText = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color: palette(window-text); text-decoration: none\">%1</a>")
            .arg(authenticationCaption.toHtmlEscaped()),
        outgoing);
    authenticationText->setObjectName(QStringLiteral("RequireAuthenticationText"));
    authenticationText->setWordWrap(true);
    // Reserves two lines so the wrapped caption is not cut off at its minimum height.
    authenticationText->setMinimumHeight(2 * authenticationText->fontMetrics().lineSpacing());
    connect(authenticationText, &QLabel::linkActivated, m_requireAuthentication, &QCheckBox::click);
    auto* authenticationRow = new QHBoxLayout;
    // Top alignment keeps the box level with the caption's first line.
    authenticationRow->addWidget(m_requireAuthentication, 0, Qt::AlignTop);
    authenticationRow->addWidget(authenticationText, 1);
    outgoingForm->addRow(authenticationRow);
    m_logOnUsing = new QLabel(QStringLiteral("Log on using:"), outgoing);
    outgoingForm->addRow(m_logOnUsing);
    m_userName = new QLineEdit(outgoing);
    m_userName->setObjectName(QStringLiteral("OutgoingServerUserName"));
    m_userNameLabel = new QLabel(QStringLiteral("User Name:"), outgoing);
    outgoingForm->addRow(m_userNameLabel, m_userName);
    m_password = new QLineEdit(outgoing);
    m_password->setObjectName(QStringLiteral("OutgoingServerPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordLabel = new QLabel(QStringLiteral("Password:"), outgoing);
    outgoingForm->addRow(m_passwordLabel, m_password);
    layout->addWidget(outgoing);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* test = new QPushButton(QStringLiteral("Test"));
    test->setObjectName(QStringLiteral("Test"));
    connect(test, &QPushButton::clicked, this, &TFrmConfigure::testMailClicked);
    row->addWidget(test);
    layout->addLayout(row);
    return buildPage(QStringLiteral("Configuration for E-Mail"), body);
}

void TFrmConfigure::showEvent(QShowEvent* event)
{
    // Only the first show centres the dialog, loads the settings and starts the listener. A later
    // show keeps the widgets as the user left them.
    if (!m_loaded) {
        m_loaded = true;
        // Centres the dialog on the primary screen's available area; without a primary screen it
        // stays where it is.
        if (const QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        activateWindow();
        loadSettings();
        // The listener is registered under the window title. If that caption is already taken,
        // only a trace is sent and the dialog works as usual.
        m_listener = new platform::WindowBusListener(this);
        if (!m_listener->listen(windowTitle()))
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("TFrmConfigure: the caption is already taken."));
    }
    QDialog::showEvent(event);
}

void TFrmConfigure::loadSettings()
{
    // The ini lives from here until done. apply does nothing before it exists, and done writes the
    // style only while it does.
    m_ini = std::make_unique<ConfigIni>();
    const ConfigureSettings settings = ConfigureSettings::read(*m_ini);
    // When the speech engine is not run, the notification widgets keep their build-time values and
    // their group is hidden. apply then skips writeNotification, so those keys keep what the ini
    // holds.
    m_runSpeechEngine = GetSystemSetting().runSpeechEngine;
    if (m_runSpeechEngine) {
        m_taskAbstract->setChecked(settings.taskAbstract);
        m_taskType->setChecked(settings.taskType);
        m_place->setChecked(settings.place);
        m_taskDetail->setChecked(settings.taskDetail);
        m_notifyPerson->setChecked(settings.notifyPerson);

        m_rate->setValue(settings.rate);
        // The label is set directly as well, because valueChanged is not emitted when the stored
        // value equals the slider's current one.
        m_rateValue->setNum(m_rate->value());
        m_volume->setValue(settings.volume);
        m_volumeValue->setNum(m_volume->value());
        // Kept for shownSettings, which writes it back unchanged when no voice could be listed.
        m_storedVoice = settings.voice;
        m_voiceList->clear();
        m_voiceList->addItems(m_voice.loadVoices());
        // Index 0 is chosen first, so an out-of-range stored voice still selects something. For
        // example, a stored 5 with three voices listed selects the first voice.
        if (m_voiceList->count() > 0) {
            m_voiceList->setCurrentIndex(0);
            if (settings.voice >= 0 && settings.voice < m_voiceList->count())
                m_voiceList->setCurrentIndex(settings.voice);
        }

        // button returns null for an id it does not hold, so a stored Sentence of 7 leaves the
        // build-time tone checked.
        if (QAbstractButton* tone = m_tones->button(settings.sentence))
            tone->setChecked(true);
        // Needed because setChecked does not emit idClicked. It also recomposes the content sample
        // for the loaded boxes and tone.
        refreshToneSample();
    } else {
        // The group is found by its caption, which must match the text given to addGroup in the
        // constructor.
        m_groupBar->group(QStringLiteral("Notification"))->setHidden(true);
    }

    m_alphaBlend->setChecked(settings.alphaBlend);
    m_alphaBlendValue->setValue(settings.alphaBlendValue);
    m_textColor->setColorRef(settings.textColor);
    m_backgroundColor->setColorRef(settings.textBackgroundColor);

    // The start-up box reflects the system's autostart entry for this program, not a value in the
    // ini.
    m_autoStart->setChecked(AutostartEntry::startsProgram(m_commandLine.autostartProgram()));

    m_mailAddress->setText(settings.mail.senderAddress);
    m_mailServer->setText(settings.mail.smtpServer);
    m_userName->setText(settings.mail.userName);
    m_password->setText(settings.mail.password);
    m_requireAuthentication->setChecked(settings.mail.requireAuthentication);

    m_autoBackup->setChecked(settings.isAutoBackupDB);
    m_backupFolder->setText(settings.autoBackupDBFilePath);
    // Puts the cursor at position 0 so a long path shows its beginning.
    m_backupFolder->setCursorPosition(0);
    m_everyDay->setText(settings.everyDay);
    // Called once after all the checks are set, because toggled is not emitted for a box whose
    // state did not change.
    updateEnabling();

    m_groupBar->setBarStyle(settings.groupBarStyle);
    // The dialog always opens on the System page, which stays visible even when the Notification
    // group is hidden.
    showPage(SystemPage);
}

ConfigureSettings TFrmConfigure::shownSettings() const
{
    ConfigureSettings s;
    s.taskAbstract = m_taskAbstract->isChecked();
    s.taskType = m_taskType->isChecked();
    s.place = m_place->isChecked();
    s.taskDetail = m_taskDetail->isChecked();
    s.notifyPerson = m_notifyPerson->isChecked();
    s.rate = m_rate->value();
    s.volume = m_volume->value();
    // Without any voice listed the stored choice stays as it was.
    s.voice = m_voiceList->count() > 0 ? m_voiceList->currentIndex() : m_storedVoice;
    // checkedId is -1 when no tone is checked, which is stored as 0.
    s.sentence = std::max(0, m_tones->checkedId());
    s.alphaBlend = m_alphaBlend->isChecked();
    s.alphaBlendValue = m_alphaBlendValue->value();
    s.textColor = m_textColor->colorRef();
    s.textBackgroundColor = m_backgroundColor->colorRef();
    s.mail.senderAddress = m_mailAddress->text();
    s.mail.smtpServer = m_mailServer->text();
    s.mail.userName = m_userName->text();
    s.mail.password = m_password->text();
    s.mail.requireAuthentication = m_requireAuthentication->isChecked();
    s.isAutoBackupDB = m_autoBackup->isChecked();
    s.autoBackupDBFilePath = m_backupFolder->text();
    s.everyDay = m_everyDay->text();
    s.groupBarStyle = m_groupBar->barStyle();
    return s;
}

bool TFrmConfigure::autoStartChecked() const
{
    return m_autoStart->isChecked();
}

void TFrmConfigure::apply()
{
    // Before the first show there is no ini, and nothing is written.
    if (!m_ini)
        return;
    const ConfigureSettings settings = shownSettings();
    // The Notify and Speech keys are written only when loadSettings filled their widgets from the
    // ini.
    if (m_runSpeechEngine)
        settings.writeNotification(*m_ini);
    settings.writeTopBar(*m_ini);
    // Sent right after the TopBar keys and before the autostart step, to the window captioned
    // barCaption.
    SendMessageToWindow(m_commandLine.barCaption, kTopBarSettingsChanged, 0, 0);
    // A failure here is left to the application's error report, and the
    // remaining settings of this press are not written.
    if (m_autoStart->isChecked())
        AutostartEntry::install(m_commandLine.autostartName(), m_commandLine.autostartProgram());
    else
        AutostartEntry::remove();
    // Mail and backup come after the autostart step, so they are written only when that step
    // returned normally.
    settings.writeMail(*m_ini);
    settings.writeBackup(*m_ini);
}

void TFrmConfigure::showPage(int page)
{
    // A command outside the stack's range leaves the current page unchanged.
    if (page >= 0 && page < m_pages->count())
        m_pages->setCurrentIndex(page);
}

void TFrmConfigure::refreshToneSample()
{
    // Both samples depend on the tone, so a tone change refreshes the tone sample and then the
    // content sample.
    m_toneSample->setPlainText(shownText(ToneSampleText(std::max(0, m_tones->checkedId()))));
    refreshContentSample();
}

void TFrmConfigure::refreshContentSample()
{
    ReadingOptions options;
    options.taskAbstract = m_taskAbstract->isChecked();
    options.taskType = m_taskType->isChecked();
    options.taskDetail = m_taskDetail->isChecked();
    options.place = m_place->isChecked();
    options.notifyPerson = m_notifyPerson->isChecked();
    // The options come from the boxes as currently shown, not from the ini, so unsaved choices are
    // previewed.
    m_contentSample->setPlainText(shownText(ContentSampleText(options, std::max(0, m_tones->checkedId()))));
}

void TFrmConfigure::updateEnabling()
{
    m_alphaBlendValue->setEnabled(m_alphaBlend->isChecked());
    const bool backup = m_autoBackup->isChecked();
    m_backupTo->setEnabled(backup);
    m_schedule->setEnabled(backup);
    const bool login = m_requireAuthentication->isChecked();
    // The label, both captions and both fields follow the authentication box together.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_logOnUsing, m_userNameLabel, m_userName, m_passwordLabel, m_password})
        widget->setEnabled(login);
}

void TFrmConfigure::auditionClicked(Page page)
{
    // Every page other than Content and Tone uses the free speech text; only these three pages
    // have an audition button.
    const QPlainTextEdit* box = page == ContentPage ? m_contentSample : page == TonePage ? m_toneSample : m_speechText;
    // The voice index is the list position, which matches ConfigureVoice's list because the combo
    // was filled from loadVoices. Without the speech engine, loadVoices is never called and
    // audition does nothing.
    m_voice.audition(box->toPlainText(), m_voiceList->currentIndex(), m_volume->value(), m_rate->value());
}

void TFrmConfigure::testMailClicked()
{
    // Shows the wait cursor while the send blocks, and restores it after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The mail settings are built from the page, not the ini, so unsaved edits are what get
    // tested.
    EmailSettings settings;
    settings.senderAddress = m_mailAddress->text();
    settings.smtpServer = m_mailServer->text();
    settings.requireAuthentication = m_requireAuthentication->isChecked();
    settings.password = m_password->text();
    settings.userName = m_userName->text();
    SendTestMail(settings);
    QApplication::restoreOverrideCursor();
}

void TFrmConfigure::browseBackupFolder()
{
    // A save dialog is used to pick a place, and only the folder of the chosen name is kept, with
    // a trailing slash. For example, choosing "D:/Backups/db.bak" sets "D:/Backups/".
    platform::OpenFileRequest request;
    request.owner = this;
    request.folder = m_backupFolder->text();
    request.filter = QStringLiteral("Backup Files(*.bak)|*.bak|All Files(*.*)|*.*");
    request.confirmOverwrite = true;
    const QString chosen = platform::askSaveFileName(request);
    // A cancelled dialog returns an empty or blank name, and the field is left unchanged.
    if (chosen.trimmed().isEmpty())
        return;
    m_backupFolder->setText(QFileInfo(chosen.trimmed()).absolutePath() + QLatin1Char('/'));
}

void TFrmConfigure::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the same help topic as the Help button, and the key is not passed on to the dialog.
    if (event->key() == Qt::Key_F1) {
        ShowHelpFile(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmConfigure::done(int result)
{
    // Runs on every close, accepted or not, and writes only the group bar style. A failure is
    // logged rather than shown, so closing always goes ahead.
    if (m_ini) {
        ConfigureSettings style;
        style.groupBarStyle = m_groupBar->barStyle();
        try {
            style.writeGroupBarStyle(*m_ini);
        } catch (const std::exception& error) {
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("GroupBarStyle not written: ") + QString::fromUtf8(error.what()));
        }
        // With the ini released, a later apply returns at once and a second done writes nothing.
        m_ini.reset();
    }
    QDialog::done(result);
}

} // namespace velmora
