#pragma once
// The text that is read aloud, spoken by the agent and mailed for a
// reminder, in one of three tones.

#include "alert/rec_reminder.h"

#include <QString>

namespace velmora {

class ConfigIni;

struct TRecNotifyContent {
    QString strPersonName;
    QString strTaskAbstract;
    QString strTaskType; // empty for "[None]"
    QString strPlace;    // empty for "[None]"
    QString strDetail;
    int iHour = 0;
    int iMinute = 0;
    int iTaskCount = 1;
    int iTaskNumber = 1;
};

// Which parts go into the text: the "Notify" section of Config.INI.
struct ReadingOptions {
    bool taskAbstract = true;
    bool taskType = true;
    bool taskDetail = true;
    bool place = true;
    bool notifyPerson = true; // read, never used
    static ReadingOptions fromConfig(const ConfigIni& config);
};

TRecNotifyContent GenerateRecNotifyContent(const RecReminder& reminder);
// "9 o'clock", "half past 9", "15 to 15", "5 past 9".
QString TimeInWords(int hour, int minute);
// The sentence a composed text opens with (naming the person in tones 0
// and 2); empty for a tone other than 0, 1 and 2.
QString ReadingOpening(const TRecNotifyContent& content, int tone);
// Tone 0, 1 or 2; any other tone gives an empty text.
QString GenerateReadingContent(const TRecNotifyContent& content, const ReadingOptions& options, int tone);

} // namespace velmora
