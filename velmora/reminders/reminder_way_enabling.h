#pragma once
// Which of the reminder dialog's controls the user can use, from the ways
// ticked and the reminder engines switched on.

#include "foundation/comm_settings.h"

namespace velmora::center {

struct ReminderWayEnabling {
    bool readAloud = false;    // the way and its picture button
    bool agentWay = false;     // the way and its picture button
    bool agentList = false;
    bool recipients = false;
    bool waveFile = false;     // the file, "Open File..." and "Play Music"
    bool executeGroup = false; // path, "Make:", "Open Application...", "Test"
};

ReminderWayEnabling EnablingOf(int ways, const EngineSwitches& engines);

} // namespace velmora::center
