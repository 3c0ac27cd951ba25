/*
 * Works out control enabling from the ticked ways and the engine switches. Read aloud and the
 * agent way follow their engines alone. The agent list also needs the agent way ticked. The mail,
 * wave and execute fields follow their own bits.
 */
#include "velmora/reminders/reminder_way_enabling.h"

#include "velmora/reminders/reminder_settings.h"

namespace velmora::center {

ReminderWayEnabling EnablingOf(int ways, const EngineSwitches& engines)
{
    ReminderWayEnabling enabling;
    enabling.readAloud = engines.runSpeechEngine;
    enabling.agentWay = engines.runAgentEngine;
    enabling.agentList = engines.runAgentEngine && (ways & wayAgent);
    enabling.recipients = ways & wayMail;
    enabling.waveFile = ways & wayWave;
    enabling.executeGroup = ways & wayExecute;
    return enabling;
}

} // namespace velmora::center
