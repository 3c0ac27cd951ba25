// Placeholder for the reminder ways, removed when the ways land: it lets the search link and only logs.
#include "alert/agent_module.h"
#include "alert/email_module.h"
#include "alert/notification_popup.h"
#include "alert/reminder_ways.h"
#include "foundation/debug_agent.h"

#include <QWidget>

namespace velmora {

class TDMSpeech {};
class SoundPlayer {};
class AgentCharacter {};

TDMAgent::TDMAgent(QObject* parent) : QObject(parent) {}
TDMAgent::~TDMAgent() = default;

struct NotificationPopup::Impl {};
NotificationPopup::NotificationPopup(QObject* parent) : QObject(parent) {}
NotificationPopup::~NotificationPopup() = default;

ReminderWaySettings ReminderWaySettings::read()
{
    return {};
}

ReminderWays::ReminderWays(const ReminderWaySettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

ReminderWays::~ReminderWays() = default;

void ReminderWays::DoReminderWays(const RecReminder& reminder)
{
    SendDebugMessage(QStringLiteral("ReminderWays"), kTraceLevel,
                     QStringLiteral("iReminderWays: ") + QString::number(reminder.ReminderMethod));
}

} // namespace velmora
