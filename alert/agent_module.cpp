/*
 * Drives an animated character for a reminder. The settings slot gives a file path, and the first
 * load that succeeds creates one character, which is kept for the object's life. Each run refills
 * its five commands, shows it, plays two animations and speaks the text. A command the user picks
 * is traced on the debug channel and posted by caption to the reminder window as a string message.
 * A load failure is shown in the exception box with the advice text and makes the run return
 * false.
 */
#include "alert/agent_module.h"

#include "components/media/agent_character.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("Agent");
const QString kLoadAdvice = QStringLiteral(
    "To success starting agent:\r\n1, Make sure the agent file exist there; \r\n2, Make sure you have installed the "
    "software completely; \r\n3, Make sure the agent can play the specify actions.");

// Built once on the first call. Each name serves as the command's name and both captions, and it
// is the exact string the reminder window's command handler compares against.
const QStringList& commandNames()
{
    static const QStringList names{QStringLiteral("Play"), QStringLiteral("Play All"), QStringLiteral("Dismiss"),
                                   QStringLiteral("Dismiss All"), QStringLiteral("Snooze")};
    return names;
}

} // namespace

TDMAgent::TDMAgent(QObject* parent) : QObject(parent) {}

TDMAgent::~TDMAgent()
{
    if (m_character) {
        m_character->clearCommands();
        m_character->stopAll();
        m_character->hide();
    }
}

QString TDMAgent::commandTarget() { return QStringLiteral("Velmora Message"); }

AgentCharacter* TDMAgent::character() const { return m_character.get(); }

bool TDMAgent::RunAgentSequence(int agentChar, const QString& text)
{
    const QString path = ReadAgentCharacter(agentChar);
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("DoReminderWays, AgentChar, strFileName: ") + QString::number(agentChar)
                         + QStringLiteral(", ") + path);
    m_lastChar = agentChar;
    // An empty path means the slot names no character: the run counts as done rather than failed,
    // and no character is created.
    if (path.isEmpty())
        return true;

    try {
        // One character per run: later reminders are spoken by the first one
        // loaded, whatever slot they name.
        if (!m_character) {
            m_character = std::make_unique<AgentCharacter>(AgentCharacter::resolvedPath(path));
            m_character->setObjectName(QStringLiteral("InformChar"));
            connect(m_character.get(), &AgentCharacter::commandChosen, this, [](const QString& name) {
                SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("MessageAgentCommand, UserInput: ") + name);
                SendStringMessageToWindow(commandTarget(), name, 0);
            });
        }
        // Cleared before the commands are added again, so repeated runs on the kept character do
        // not stack duplicate commands.
        m_character->clearCommands();
        for (const QString& name : commandNames())
            m_character->addCommand(name, name, name, true, true);
        m_character->setLanguage(QStringLiteral("en-US"));
        m_character->showCharacter();
        m_character->play(QStringLiteral("GetAttention"));
        m_character->play(QStringLiteral("Read"));
        m_character->speak(text);
    } catch (const std::exception& error) {
        // Only std::exception failures are caught here; the box shows the path and the advice, and
        // false tells the caller to stop using the agent.
        CommShowException(error, QStringLiteral("Can not load the specified agent: ") + path, kLoadAdvice, true);
        return false;
    }
    return true;
}

} // namespace velmora

// Compiled here so that this class links without the rest of the library.
#include "moc_agent_module.cpp"
