#pragma once
// The in-memory records of the alert service: one reminder to perform, and
// the next reminder that is not due yet (what the launcher bar is told).

#include "foundation/date_time.h"

#include <QString>

namespace velmora {

// ReminderMethod bits: which ways tell the user of a reminder.
inline constexpr int kWayWindow = 1;   // never consulted: the window always shows
inline constexpr int kWaySpeech = 2;
inline constexpr int kWayAgent = 4;
inline constexpr int kWayEMail = 8;
inline constexpr int kWaySound = 16;
inline constexpr int kWayProgram = 32;
inline constexpr int kWayPopup = 64;

struct RecReminder {
    qint64 ReminderID = 0;
    int ReminderMethod = 0;
    int Behavior = 0;
    int AgentChar = 0;
    DateTime ReminderNewTime;
    DateTime NotifyTime; // the start of the item or occurrence reminded of
    QString ReminderMedia;
    QString ApplicationPath;
    QString RecipientsTo;
    QString UserName;
    QString TaskName;
    QString CategoryName;
    QString PlaceName;
    QString TaskDescription;
};

struct RecNextReminder {
    DateTime dtNextNotifyTime; // the end of today when reset
    qint64 iNextReminderID = 0;
    QString strSubject;
};

} // namespace velmora
