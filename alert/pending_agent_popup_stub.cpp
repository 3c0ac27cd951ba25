// Placeholder so the alert library links until the agent and the popup land; removed when they do.

#include "alert/agent_module.h"
#include "alert/notification_popup.h"
#include "alert/reminder_ways.h"
#include "foundation/debug_agent.h"

#include <QWidget>

namespace velmora {

class AgentCharacter {};

TDMAgent::TDMAgent(QObject* parent) : QObject(parent) {}
TDMAgent::~TDMAgent() = default;

// Records the character and logs the call with its text, then reports success for any input.
bool TDMAgent::RunAgentSequence(int agentChar, const QString& text)
{
    m_lastChar = agentChar;
    SendDebugMessage(QStringLiteral("DMAgent"), kTraceLevel,
                     QStringLiteral("RunAgentSequence (placeholder): %1, %2").arg(QString::number(agentChar), text));
    return true;
}

AgentCharacter* TDMAgent::character() const
{
    return nullptr;
}

// Returns the same fixed name every time.
QString TDMAgent::commandTarget()
{
    return QStringLiteral("Velmora Message");
}

struct NotificationPopup::Impl {};

NotificationPopup::NotificationPopup(QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {}
NotificationPopup::~NotificationPopup() = default;

// Show does nothing, and windows() below lists nothing, so callers never see a popup from this
// build.
void NotificationPopup::Show(const QString&, const QString&, int, int) {}

QList<QWidget*> NotificationPopup::windows() const
{
    return {};
}

} // namespace velmora
