/*
 * Edits one reminder row for the item that the items dataset stands on. The constructor opens the
 * reminders query and looks up the item's ReminderID: it edits that row, or it appends a new row
 * when there is none. It then loads the row's settings into the controls. The way boxes drive
 * updateEnabling. OK checks the settings, posts the reminder row and then links it to the item.
 * Remove cancels the edit and calls SetReminderLink. m_pending and m_closed make done() cancel an
 * unfinished edit and remember the recipients once, on whichever path closes the dialog.
 */
#include "velmora/reminders/frm_reminder.h"

#include "components/image_lists.h"
#include "components/media/sound_player.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "foundation/agent_character_list.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/program_paths.h"
#include "foundation/shell_run.h"
#include "platform/file_dialogs.h"
#include "velmora/reminders/frm_agent_configure.h"
#include "velmora/reminders/recipients_history.h"
#include "velmora/reminders/reminder_way_enabling.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/suite_programs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::center {

namespace {

// Channel name that the test action uses for its trace messages.
const QString kChannel = QStringLiteral("FrmReminder");

// One hook for all dialogs, held in a function-local static. While it is empty, Run shows the
// dialog to the user.
TFrmReminder::RunHook& runHook()
{
    static TFrmReminder::RunHook hook;
    return hook;
}

// Ties a ReminderWay bit to its picture and its check box caption.
struct WayRow {
    ReminderWay way;
    ReminderWayImage image;
    const char* caption;
};

// The rows in the order the dialog lists them: the plain ways first, then
// those that need something more.
constexpr WayRow kWayRows[] = {
    {wayPopupWindow, ReminderWayImage::Popup, "Pop up a notification window"},
    {wayMsnMessage, ReminderWayImage::MsnMessage, "Pop up MSN Message"},
    {wayReadAloud, ReminderWayImage::ReadAloud, "Read notification content"},
    {wayAgent, ReminderWayImage::Agent, "Pop up an agent"},
    {wayMail, ReminderWayImage::Mail, "Send notification mails to"},
    {wayWave, ReminderWayImage::Wave, "Play wave"},
    {wayExecute, ReminderWayImage::Execute, "Execute application"},
};

// With autoDefault off, Enter in a field goes to the default OK button and not to the button
// beside the field.
QPushButton* sideButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// A way's field with its buttons beside it at their own width.
QHBoxLayout* fieldRow(QWidget* field, std::initializer_list<QPushButton*> buttons)
{
    // Stretch 1 gives the field all the extra width, so the buttons keep their own size.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(field, 1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace

void TFrmReminder::setRunHook(RunHook hook) { runHook() = std::move(hook); }

// The dialog lives on the stack, so its result is read before it is destroyed. If the hook leaves
// the dialog open, reject closes it through done(), and the result stays whatever the hook left it
// (1 unless OK or Remove ran).
int TFrmReminder::Run(TDMVelmora& dm, DataSet* items, QWidget* parent)
{
    TFrmReminder dialog(dm, items, parent);
    if (runHook()) {
        runHook()(dialog);
        if (!dialog.m_closed)
            dialog.reject();
    } else {
        dialog.exec();
    }
    return dialog.reminderResult();
}

// m_engines is read once here, so the engine switches stay fixed for the life of the dialog.
TFrmReminder::TFrmReminder(TDMVelmora& dm, DataSet* items, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_items(items), m_reminders(dm.qryReminders()), m_engines(GetSystemSetting())
{
    setModal(true);
    m_sound = new SoundPlayer(this);
    buildControls();

    // The query must be open before moveToKey can search it for the item's reminder.
    m_dm.OpenQuery(m_reminders);
    const qint64 reminderId = integerField(*m_items, QStringLiteral("ReminderID"));
    // A new reminder is used when the item has no positive ReminderID, or when its ID is not
    // found. For example, an ID of 42 that is missing from the query gives an appended row and the
    // "Add Reminder" title.
    m_newReminder = reminderId <= 0 || !moveToKey(*m_reminders, QStringLiteral("ReminderID"), reminderId);
    if (m_newReminder)
        m_reminders->append();
    else
        beginEditing(*m_reminders);
    // Appended or edited, the row stays unposted until OK posts it or done() cancels it.
    m_pending = true;
    setWindowTitle(m_newReminder ? QStringLiteral("Add Reminder") : QStringLiteral("Modify Reminder"));

    const ReminderSettings stored = ReadReminderSettings(*m_reminders);
    // The stored recipients are added to the history so that showSettings can select them as an
    // existing item.
    const QStringList history = WithRecipients(ReadRecipientsHistory(), stored.recipients);
    m_recipients->addItems(history);
    // fillAgentList drops a stored position that is outside the current list, leaving no character
    // selected.
    fillAgentList(stored.agentChar);
    showSettings(stored);
    // Called directly because setChecked emits toggled only when a box changes. With every way
    // unticked, no signal fires, and the controls would otherwise keep their default enabling.
    updateEnabling();
}

// A dialog destroyed without closing still goes through done(), so its pending edit is cancelled
// and its recipients are remembered.
TFrmReminder::~TFrmReminder()
{
    if (!m_closed)
        done(m_result);
}

void TFrmReminder::buildControls()
{
    m_information = new QLabel(
        QStringLiteral("Reminder can remind you of an upcoming item in minutes, hours or days before it occurs by "
                       "displaying a dialog box and playing a sound file and other notification methods. You can "
                       "choose one or several reminder methods from the following list:"),
        this);
    m_information->setWordWrap(true);

    // Column 0 holds the picture, column 1 the check box, and column 2 the way's field with its
    // buttons.
    auto* ways = new QGridLayout;
    ways->setHorizontalSpacing(8);
    ways->setVerticalSpacing(6);
    ways->setColumnStretch(2, 1);
    ways->setColumnMinimumWidth(2, 320);
    int row = 0;
    for (const WayRow& entry : kWayRows) {
        auto* picture = new QToolButton(this);
        picture->setIcon(ReminderWayIcon(entry.image));
        picture->setIconSize(QSize(20, 20));
        picture->setAutoRaise(true);
        picture->setFocusPolicy(Qt::NoFocus);
        auto* box = new QCheckBox(QString::fromLatin1(entry.caption), this);
        picture->setToolTip(box->text());
        // Clicking the picture toggles its box only while the box is enabled, so a way switched
        // off by its engine cannot be ticked this way.
        connect(picture, &QToolButton::clicked, box, [box] {
            if (box->isEnabled())
                box->toggle();
        });
        connect(box, &QCheckBox::toggled, this, &TFrmReminder::updateEnabling);
        m_wayBoxes[entry.way] = box;
        m_wayPictures[entry.way] = picture;
        ways->addWidget(picture, row, 0);
        ways->addWidget(box, row, 1);
        ++row;
    }
    // Gives a way's position in kWayRows, so its field lands on the same grid row as its check
    // box. For example, wayAgent is row 3, wayMail row 4 and wayWave row 5. It gives -1 for a way
    // that is not listed.
    const auto rowOf = [](ReminderWay way) {
        int index = 0;
        for (const WayRow& entry : kWayRows) {
            if (entry.way == way)
                return index;
            ++index;
        }
        return -1;
    };

    m_agentList = new QComboBox(this);
    m_agentConfigure = sideButton(QStringLiteral("Configure..."), this);
    ways->addLayout(fieldRow(m_agentList, {m_agentConfigure}), rowOf(wayAgent), 2);

    m_recipients = new QComboBox(this);
    // With NoInsert, typed recipients are not added to the list; they reach the history only when
    // done() calls RememberRecipients.
    m_recipients->setEditable(true);
    m_recipients->setInsertPolicy(QComboBox::NoInsert);
    m_recipients->lineEdit()->setPlaceholderText(QStringLiteral("name@example.com, ..."));
    m_mailConfigure = sideButton(QStringLiteral("Configure..."), this);
    ways->addLayout(fieldRow(m_recipients, {m_mailConfigure}), rowOf(wayMail), 2);

    m_waveFile = new QLineEdit(this);
    m_openFile = sideButton(QStringLiteral("Open File..."), this);
    m_playMusic = sideButton(QStringLiteral("Play Music"), this);
    ways->addLayout(fieldRow(m_waveFile, {m_openFile, m_playMusic}), rowOf(wayWave), 2);

    m_executeGroup = new QGroupBox(QStringLiteral("Execute"), this);
    m_application = new QLineEdit(m_executeGroup);
    m_openApplication = sideButton(QStringLiteral("Open Application..."), m_executeGroup);
    m_test = sideButton(QStringLiteral("Test"), m_executeGroup);
    m_behavior = new QComboBox(m_executeGroup);
    m_behavior->addItems(BehaviorNames());
    auto* executeGrid = new QGridLayout(m_executeGroup);
    executeGrid->setHorizontalSpacing(8);
    executeGrid->setColumnStretch(1, 1);
    auto* executeLabel = new QLabel(QStringLiteral("Execute:"), m_executeGroup);
    executeLabel->setBuddy(m_application);
    auto* makeLabel = new QLabel(QStringLiteral("Make:"), m_executeGroup);
    makeLabel->setBuddy(m_behavior);
    executeGrid->addWidget(executeLabel, 0, 0);
    executeGrid->addLayout(fieldRow(m_application, {m_openApplication, m_test}), 0, 1);
    executeGrid->addWidget(makeLabel, 1, 0);
    executeGrid->addWidget(m_behavior, 1, 1, Qt::AlignLeft);
    // After the loop, row is 7, one past the last way. The Execute group sits there below the
    // "Execute application" box and spans columns 1 and 2.
    ways->addWidget(m_executeGroup, row, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    m_remove = buttons->addButton(QStringLiteral("&Remove Reminder"), QDialogButtonBox::DestructiveRole);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_help = buttons->addButton(QDialogButtonBox::Help);
    m_ok->setDefault(true);
    // Only OK stays default, so Enter never triggers Remove, Cancel or Help.
    for (QPushButton* button : {m_remove, m_cancel, m_help}) {
        button->setAutoDefault(false);
        button->setIcon(QIcon()); // text buttons alike, whatever the style adds
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(m_information);
    layout->addLayout(ways);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFrmReminder::ActionOkExecute);
    connect(m_remove, &QPushButton::clicked, this, &TFrmReminder::ActionRemoveExecute);
    // Cancel goes through reject and so through done(), which cancels the pending row.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TFrmReminder::ActionHelpExecute);
    connect(m_openFile, &QPushButton::clicked, this, &TFrmReminder::ActionOpenFileExecute);
    connect(m_playMusic, &QPushButton::clicked, this, &TFrmReminder::ActionPlayMusicExecute);
    connect(m_openApplication, &QPushButton::clicked, this, &TFrmReminder::ActionOpenApplicationExecute);
    connect(m_test, &QPushButton::clicked, this, &TFrmReminder::ActionTestApplicationExecute);
    connect(m_agentConfigure, &QPushButton::clicked, this, &TFrmReminder::ActionAgentConfigureExecute);
    connect(m_mailConfigure, &QPushButton::clicked, this, &TFrmReminder::ActionMailConfigureExecute);
}

// Each entry shows the character's name and keeps its file both as item data and as a tooltip.
void TFrmReminder::fillAgentList(int selected)
{
    m_agentList->clear();
    for (const QString& file : ReadAgentCharacterList()) {
        m_agentList->addItem(AgentCharacterName(file), file);
        m_agentList->setItemData(m_agentList->count() - 1, file, Qt::ToolTipRole);
    }
    // A position outside the list selects nothing. For example, position 5 with three characters
    // gives -1, which OK then refuses if the agent way is ticked.
    m_agentList->setCurrentIndex(selected >= 0 && selected < m_agentList->count() ? selected : -1);
}

void TFrmReminder::showSettings(const ReminderSettings& settings)
{
    // A Behavior value outside 0..8 is shown as "Nothing".
    m_behavior->setCurrentIndex(settings.behavior >= 0 && settings.behavior < m_behavior->count() ? settings.behavior
                                                                                                  : 0);
    m_waveFile->setText(settings.media);
    m_application->setText(settings.applicationPath);
    // findText gives -1 for text that is not in the history, which clears the selection;
    // setEditText then shows the text anyway.
    m_recipients->setCurrentIndex(m_recipients->findText(settings.recipients));
    m_recipients->setEditText(settings.recipients);
    // Each box is ticked when its bit is set in the row's ReminderMethod.
    for (const auto& [way, box] : m_wayBoxes)
        box->setChecked(settings.ways & way);
}

void TFrmReminder::updateEnabling()
{
    // Works from the boxes as they are now ticked, not from the stored row.
    const ReminderWayEnabling enabling = EnablingOf(settings().ways, m_engines);
    m_wayBoxes.at(wayReadAloud)->setEnabled(enabling.readAloud);
    m_wayPictures.at(wayReadAloud)->setEnabled(enabling.readAloud);
    m_wayBoxes.at(wayAgent)->setEnabled(enabling.agentWay);
    m_wayPictures.at(wayAgent)->setEnabled(enabling.agentWay);
    m_agentList->setEnabled(enabling.agentList);
    m_agentConfigure->setEnabled(enabling.agentWay);
    m_recipients->setEnabled(enabling.recipients);
    m_waveFile->setEnabled(enabling.waveFile);
    m_openFile->setEnabled(enabling.waveFile);
    m_playMusic->setEnabled(enabling.waveFile);
    m_executeGroup->setEnabled(enabling.executeGroup);
}

ReminderSettings TFrmReminder::settings() const
{
    ReminderSettings settings;
    for (const auto& [way, box] : m_wayBoxes) {
        if (box->isChecked())
            settings.ways |= way;
    }
    // currentIndex is -1 when the agent list is empty or nothing is selected.
    settings.agentChar = m_agentList->currentIndex();
    settings.behavior = m_behavior->currentIndex();
    settings.recipients = m_recipients->currentText();
    settings.media = m_waveFile->text();
    settings.applicationPath = m_application->text();
    return settings;
}

void TFrmReminder::ActionOkExecute()
{
    const ReminderSettings chosen = settings();
    // Checks before anything is written. On a problem, the warning is shown and the dialog stays
    // open with the row still pending.
    const QString problem = ReminderSettingsProblem(chosen);
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        return;
    }
    // WriteReminderSettings needs the row to be in editing.
    beginEditing(*m_reminders);
    WriteReminderSettings(*m_reminders, chosen);
    // A failed post has reread the reminders: the row this dialog edited is
    // no longer current, so nothing more may be written through it.
    const bool stored = PostEdition(m_reminders);
    // The post has either stored the row or reread the query, so done() must not cancel anything
    // afterwards.
    m_pending = false;
    // A failed post closes the dialog as cancelled, with the result still 1.
    if (!stored) {
        reject();
        return;
    }
    // The item takes the ReminderID of the reminder row after it is posted, so a newly appended
    // row's ID is the one linked.
    beginEditing(*m_items);
    m_items->fieldByName(QStringLiteral("ReminderID")).setValue(m_reminders->fieldByName(QStringLiteral("ReminderID")).value());
    m_items->fieldByName(QStringLiteral("HasReminder")).setValue(true);
    if (!PostEdition(m_items)) {
        reject();
        return;
    }
    // The result is set before accept, which closes the dialog through done().
    m_result = 0;
    accept();
}

// Cancelling first means nothing typed into the row is stored. Clearing m_pending keeps done()
// from cancelling again. The result is 0 even when the reminder was new and was never stored.
void TFrmReminder::ActionRemoveExecute()
{
    if (m_pending && m_reminders->isEditing())
        m_reminders->cancel();
    m_pending = false;
    m_dm.SetReminderLink(m_items, m_reminders, false);
    m_result = 0;
    accept();
}

void TFrmReminder::ActionOpenFileExecute()
{
    platform::OpenFileRequest request;
    // Filter given as description|pattern pairs. The dialog starts in the Sounds folder below the
    // install root.
    request.filter = QStringLiteral("Wave Files(*.wav)|*.wav|All Files(*.*)|*.*");
    request.folder = InstallRoot() + QStringLiteral("Sounds");
    request.owner = this;
    const QString file = platform::askOpenFileName(request);
    // A cancelled file dialog gives an empty name, which leaves the field as it was.
    if (!file.isEmpty())
        m_waveFile->setText(file);
}

void TFrmReminder::ActionOpenApplicationExecute()
{
    platform::OpenFileRequest request;
    request.filter = QStringLiteral(
        "Exe Files(*.exe;*.com;*.bat)|*.exe;*.com;*.bat|Music Files(*.mp3;*.wma;*.mdi;*.midi;*.wav)|*.mp3;*.wma;*.mdi;"
        "*.midi;*.wav|Office Files(*.doc;*.ppt;*.xls)|*.doc;*.ppt;*.xls|All Files(*.*)|*.*");
    request.owner = this;
    const QString file = platform::askOpenFileName(request);
    if (!file.isEmpty())
        m_application->setText(file);
}

void TFrmReminder::ActionTestApplicationExecute()
{
    const QString path = m_application->text();
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("ActionTestApplicationExecute: ") + path);
    // The path goes through ShippedFilePath, so a relative name is looked for below the install
    // root, as the settings check does.
    ShellRun(this, QStringLiteral("Open"), ShippedFilePath(path));
}

void TFrmReminder::ActionPlayMusicExecute()
{
    m_sound->Play(ShippedFilePath(m_waveFile->text()));
}

void TFrmReminder::ActionAgentConfigureExecute()
{
    // A result of 0 means the character list was stored. The list is reloaded at the same
    // position, not the same file, so a reordered list can select another character.
    if (TFrmAgentConfigure::Run(this) == 0)
        fillAgentList(m_agentList->currentIndex());
}

void TFrmReminder::ActionMailConfigureExecute()
{
    OpenConfigurations(this);
}

void TFrmReminder::ActionHelpExecute()
{
    // The help page depends on whether the item is a task.
    ShowHelpFile(booleanField(*m_items, QStringLiteral("IsTask")) ? QStringLiteral("Velmora Agent\\SetAReminderForATask.htm")
                                                                   : QStringLiteral("Velmora Agent\\SetReminder.htm"));
}

void TFrmReminder::done(int code)
{
    // Only the first close does the cancel and recipients work; any later call goes straight to
    // QDialog.
    if (m_closed) {
        QDialog::done(code);
        return;
    }
    m_closed = true;
    if (m_pending) {
        m_pending = false;
        if (m_reminders->isEditing())
            m_reminders->cancel();
    }
    // Recipients are remembered on every close, including Cancel and Remove.
    RememberRecipients(m_recipients->currentText());
    QDialog::done(code);
}

} // namespace velmora::center
