/*
 * TDMAgent creates a single AgentCharacter on the first Play call and sends the commands the user
 * chooses to commandTarget(). Each Play then shows the character, plays its animations, speaks the
 * text and hides it again. g_agentDisabled is shared by every TDMAgent in the process: a load
 * failure sets it, and from then on Play returns false at once until resetAgentForRun clears it.
 */
#include "velmora/reminders/dm_agent.h"

#include "components/media/agent_character.h"
#include "foundation/comm_settings.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/window_messages.h"

namespace velmora::center {

namespace {

const QString kChannel = QStringLiteral("DMAgent");
const QString kLoadAdvice = QStringLiteral(
    "To success starting agent:\r\n1, Make sure the agent file exist there; \r\n2, Make sure you have installed the "
    "software completely; \r\n3, Make sure the agent can play the specify actions.");

// Set only by the catch in Play and cleared only by resetAgentForRun.
bool g_agentDisabled = false;

} // namespace

TDMAgent::TDMAgent(QObject* parent) : QObject(parent) {}

TDMAgent::~TDMAgent()
{
    // Stops the character and hides it before the unique_ptr deletes it.
    if (m_character) {
        m_character->stopAll();
        m_character->hide();
    }
}

bool TDMAgent::agentDisabledForRun() { return g_agentDisabled; }

void TDMAgent::resetAgentForRun() { g_agentDisabled = false; }

bool TDMAgent::Play(const QString& characterFile, const QString& text)
{
    // The agent engine setting is read again on every call, so switching it changes the next Play.
    if (g_agentDisabled || !GetSystemSetting().runAgentEngine || characterFile.isEmpty())
        return false;
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("DoReminderWays, AgentChar, strFileName: ") + characterFile);
    try {
        // The character is built once for each TDMAgent, so a later Play with another file still
        // uses the first character.
        if (!m_character) {
            m_character = std::make_unique<AgentCharacter>(AgentCharacter::resolvedPath(characterFile));
            m_character->setObjectName(QStringLiteral("InformChar"));
            // The lambda captures nothing; every chosen command becomes a string message to the
            // main window.
            connect(m_character.get(), &AgentCharacter::commandChosen, this, [](const QString& command) {
                SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("MessageAgentCommand, UserInput: ") + command);
                SendStringMessageToWindow(commandTarget(), command, 0);
            });
        }
        m_character->setLanguage(QStringLiteral("en-US"));
        m_character->showCharacter();
        m_character->play(QStringLiteral("GetAttention"));
        m_character->play(QStringLiteral("Read"));
        m_character->speak(text);
        m_character->hideCharacter();
    } catch (const std::exception& error) {
        CommShowException(error, QStringLiteral("Can not load the specified agent: ") + characterFile, kLoadAdvice,
                          true);
        g_agentDisabled = true;
        return false;
    }
    return true;
}

} // namespace velmora::center
