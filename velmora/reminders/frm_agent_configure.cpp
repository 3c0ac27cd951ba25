/*
 * A dialog that edits the list of agent characters kept in the settings. The constructor fills the
 * list from ReadAgentCharacterList: each item shows AgentCharacterName and stores the full path in
 * Qt::UserRole. Add, Remove and Test work only on the list, and only OK writes characterFiles()
 * back and sets the result to 0. Run builds the dialog, either executes it or hands it to an
 * installed hook, and returns configureResult(). RegisterAgentConfigureCommand links Run to the
 * main dialog registry.
 */
#include "velmora/reminders/frm_agent_configure.h"

#include "foundation/agent_character_list.h"
#include "foundation/help.h"
#include "foundation/message_boxes.h"
#include "foundation/program_paths.h"
#include "platform/file_dialogs.h"
#include "velmora/reminders/agent_character_files.h"
#include "velmora/reminders/dm_agent.h"
#include "velmora/shell/main_dialog_registry.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::center {

namespace {

// How long Test keeps a local event loop running after a successful Play. setPlayHoldMsecs changes
// it for every dialog.
int g_playHoldMsecs = 10000;

const QString kPlayAdvice = QStringLiteral(
    "To success starting to play agent:\r\n1, Make sure the agent file exist there; \r\n2, Make sure you have "
    "installed the software completely; \r\n3, Make sure the agent engine is switched on in the configurations.");

// The page that tells how characters are made and where to put them: our
// characters are folders of pictures, not a format found on the web.
const QString kCharacterPage = QStringLiteral("Common\\AgentCharacters.htm");

// The href is a placeholder; clicking only emits linkActivated, and the constructor connects all
// three links to the same help page.
QLabel* linkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

void TFrmAgentConfigure::setPlayHoldMsecs(int msecs) { g_playHoldMsecs = msecs; }

namespace {

// A function-local static shared by every Run and empty until setRunHook sets it.
TFrmAgentConfigure::RunHook& runHook()
{
    static TFrmAgentConfigure::RunHook hook;
    return hook;
}

} // namespace

void TFrmAgentConfigure::setRunHook(RunHook hook) { runHook() = std::move(hook); }

int TFrmAgentConfigure::Run(QWidget* parent)
{
    TFrmAgentConfigure dialog(parent);
    // With a hook set, exec is never called; the hook drives the dialog and the result is read
    // afterwards.
    if (runHook())
        runHook()(dialog);
    else
        dialog.exec();
    return dialog.configureResult();
}

TFrmAgentConfigure::TFrmAgentConfigure(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Agent Configure"));
    setModal(true);

    auto* intro = new QLabel(QStringLiteral("Characters:"), this);
    m_list = new QListWidget(this);
    m_list->setMinimumSize(300, 200);
    m_list->setSpacing(2);
    intro->setBuddy(m_list);

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_test = new QPushButton(QStringLiteral("&Test"), this);
    // Stops Enter from pressing whichever of these buttons has the focus.
    for (QPushButton* button : {m_add, m_remove, m_test})
        button->setAutoDefault(false);
    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_remove);
    side->addSpacing(12);
    side->addWidget(m_test);
    side->addStretch();

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_learnLink = linkLabel(QStringLiteral("Learn more about Microsoft Agent"), this);
    m_moreLink = linkLabel(QStringLiteral("Get more agent characters"), this);
    m_customLink = linkLabel(QStringLiteral("Create custom Microsoft Agent characters"), this);
    auto* links = new QVBoxLayout;
    links->setSpacing(4);
    links->addWidget(m_learnLink);
    links->addWidget(m_moreLink);
    links->addWidget(m_customLink);
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(12);
    linkRow->addWidget(picture, 0, Qt::AlignTop);
    linkRow->addLayout(links, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    m_help = buttons->button(QDialogButtonBox::Help);
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon(QIcon()); // text buttons alike, whatever the style adds

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(intro, 0, 0);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(side, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addLayout(grid, 1);
    layout->addLayout(linkRow);
    layout->addWidget(buttons);

    // The stored order is kept, and the first row is selected so that Remove and Test have a
    // target.
    for (const QString& file : ReadAgentCharacterList())
        addCharacter(file);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    updateButtons();

    connect(m_add, &QPushButton::clicked, this, &TFrmAgentConfigure::ActionAddExecute);
    connect(m_remove, &QPushButton::clicked, this, &TFrmAgentConfigure::ActionRemoveExecute);
    connect(m_test, &QPushButton::clicked, this, &TFrmAgentConfigure::ActionTestExecute);
    connect(m_ok, &QPushButton::clicked, this, &TFrmAgentConfigure::ActionOkExecute);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpFile(QStringLiteral("Common\\AgentConfigure.htm")); });
    // The Add button's state depends only on the count, which the add and remove paths update
    // themselves.
    connect(m_list, &QListWidget::currentRowChanged, this, &TFrmAgentConfigure::updateButtons);
    for (QLabel* link : {m_learnLink, m_moreLink, m_customLink})
        connect(link, &QLabel::linkActivated, this, &TFrmAgentConfigure::openCharacterPage);
}

// Returns the stored paths, not the names shown, in row order.
QStringList TFrmAgentConfigure::characterFiles() const
{
    QStringList files;
    for (int row = 0; row < m_list->count(); ++row)
        files << m_list->item(row)->data(Qt::UserRole).toString();
    return files;
}

// The list widget owns the item; the name is shown and the full path appears as the tooltip.
void TFrmAgentConfigure::addCharacter(const QString& file)
{
    auto* item = new QListWidgetItem(AgentCharacterName(file), m_list);
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
}

void TFrmAgentConfigure::updateButtons()
{
    // The settings keep ten characters; an eleventh would be dropped unseen.
    m_add->setEnabled(m_list->count() < kAgentCharacterSlots);
}

void TFrmAgentConfigure::openCharacterPage()
{
    ShowHelpFile(kCharacterPage);
}

void TFrmAgentConfigure::ActionAddExecute()
{
    platform::OpenFileRequest request;
    request.caption = QStringLiteral("Add a new character file");
    request.filter = AgentCharacterFilter();
    // The shipped characters are where a user looks first.
    request.folder = m_pickFolder.isEmpty() ? InstallRoot() + QStringLiteral("Agents") : m_pickFolder;
    request.owner = this;
    const QString file = platform::askOpenFileName(request);
    if (file.isEmpty())
        return;
    m_pickFolder = InstallRoot() + QStringLiteral("Agents");
    // Duplicates are matched by exact path string. The count is checked again because the button's
    // state alone does not bar a call.
    if (file.trimmed().isEmpty() || characterFiles().contains(file) || m_list->count() >= kAgentCharacterSlots)
        return;
    addCharacter(file);
    m_list->setCurrentRow(m_list->count() - 1);
    updateButtons();
}

void TFrmAgentConfigure::ActionRemoveExecute()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("Please select one character to remove."));
        return;
    }
    // takeItem returns ownership, so the item must be deleted here.
    delete m_list->takeItem(row);
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(row, m_list->count() - 1));
    updateButtons();
}

void TFrmAgentConfigure::ActionTestExecute()
{
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowWarning(QStringLiteral("Please select one character to test."));
        return;
    }
    const QString file = m_list->item(row)->data(Qt::UserRole).toString();
    // Only the shape of the path is checked here; Play does the actual loading.
    if (!IsAgentCharacterFile(file)) {
        ShowWarning(QStringLiteral("Please specify a valid character file with extension of \".json\"."));
        return;
    }
    try {
        // A local agent, so the destructor stops and hides the character when the try block ends;
        // a load failure still switches the agent off for the run through Play.
        TDMAgent agent;
        if (agent.Play(file, QStringLiteral("Great, I can play and read."))) {
            // A local loop rather than a sleep, so the dialog keeps handling events while the
            // character plays.
            QEventLoop wait;
            QTimer::singleShot(g_playHoldMsecs, &wait, &QEventLoop::quit);
            wait.exec();
        }
    } catch (const std::exception& error) {
        CommShowException(error, QStringLiteral("Can not play the agent."), kPlayAdvice, true);
    }
}

void TFrmAgentConfigure::ActionOkExecute()
{
    // Writes the list even when it is unchanged; Cancel rejects without writing anything.
    WriteAgentCharacterList(characterFiles());
    m_result = 0;
    accept();
}

void RegisterAgentConfigureCommand()
{
    // The result of Run is not used by the registered action.
    RegisterMainDialog(MainAction::AgentConfigure, [](QWidget* parent) { TFrmAgentConfigure::Run(parent); });
}

} // namespace velmora::center
