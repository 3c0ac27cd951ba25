#pragma once
// What a reminder row says about how to remind: the ways ticked, the agent,
// the computer action, the recipients, the wave file and the program; read
// from and written to the row, and checked before it is stored.

#include <QString>
#include <QStringList>

namespace velmora {
class DataSet;
}

namespace velmora::center {

// The bits of ReminderMethod.
enum ReminderWay {
    wayPopupWindow = 1,
    wayReadAloud = 2,
    wayAgent = 4,
    wayMail = 8,
    wayWave = 16,
    wayExecute = 32,
    wayMsnMessage = 64,
};

// What MultiActions holds once the small message window was chosen.
QString MsnMultiActionsText();

// The texts of Behavior 0..8, "Nothing" first.
QStringList BehaviorNames();

struct ReminderSettings {
    int ways = 0;       // ReminderWay bits as ticked
    int agentChar = -1; // position in the character list; -1 none
    int behavior = 0;
    QString recipients;
    QString media;
    QString applicationPath;
};

// The bits to store: the ticked ones, or a plain popup when none is.
int ReminderMethodOf(int ways);

// The warning that refuses the settings, or empty when they can be stored.
QString ReminderSettingsProblem(const ReminderSettings& settings);

ReminderSettings ReadReminderSettings(const DataSet& reminders);
// Writes the settings into the reminder row, which must be editing;
// MultiActions only when the small message window is chosen.
void WriteReminderSettings(DataSet& reminders, const ReminderSettings& settings);

} // namespace velmora::center
