#pragma once
// What the reminder window's actions do to the queue and the reminders:
// dismiss, dismiss all, snooze, play and play all, without a window.

#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

namespace velmora {

class TDMReminder;

// The snooze list's texts, in order ("5 minutes" ... "2 weeks").
const QStringList& SnoozeChoices();

class ReminderActions {
public:
    explicit ReminderActions(TDMReminder& module) : m_module(module) {}

    // Each acts on the current row of qryTempNotification. The ones that
    // return bool say whether the window should now close (queue empty).
    bool Dismiss();
    // Every entry marked notified and removed, the data closed, the main
    // program told; the window closes after it.
    void DismissAll();
    bool Snooze(int minutes);
    void Play();
    void PlayAll();
    // Closing the window by any means: every queued reminder marked notified.
    void CloseQueue();

    // The snooze list index for an entry's SnoozeTime (0 when not listed).
    static int SnoozeIndexFor(int snoozeMinutes);
    // "Monday, <date and time>" of the entry's StartTime.
    static QString DueText(DateTime startTime);

private:
    TDMReminder& m_module;
};

} // namespace velmora
