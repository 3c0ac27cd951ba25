#pragma once
// The launcher bar's idea of the next reminder: when to wake the alert
// program, what that reminder is, and the texts that tell the user about it.

#include "foundation/date_time.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// A copy-data report whose data number is this or more names the next
// reminder; the number minus this is the reminder's id.
inline constexpr qint64 kNextReminderDataOffset = 999999;
// Tray tips longer than this are cut (to kTrayTipLength - 3 and "...").
inline constexpr int kTrayTipLength = 64;
// The label counts down once the next reminder is this many minutes away.
inline constexpr qint64 kCountdownMinutes = 10;

class NextReminderTracker {
public:
    // Rests at the end of today, with no reminder and notifications on.
    NextReminderTracker();

    DateTime dtNextNotifyTime() const { return m_dtNextNotifyTime; }
    int iNextReminderID() const { return m_iNextReminderID; }
    QString strNextReminderInfo() const { return m_strNextReminderInfo; }

    // "No Notification" is the opposite of this. Changing it is logged.
    bool notificationsOn() const { return m_notificationsOn; }
    void setNotificationsOn(bool on);

    // A next-reminder report ("h:m:s subject"). Only a time earlier than the
    // one held replaces it. True when it did (the hints need refreshing);
    // reports with a data number below kNextReminderDataOffset are ignored.
    bool receiveReport(qint64 dataNumber, const QString& text);
    // The same from the raw copy-data bytes (text up to the terminating zero).
    bool receiveCopyData(qint64 dataNumber, const QByteArray& data);

    // One timer tick's firing rule: true when the alert program is to be
    // started now. Firing rests the time at the end of today and is logged.
    // Never fires while notifications are off.
    bool checkFiring();

    // Whether the time held is the resting value (the end of today).
    bool isResting() const;
    // Whole minutes to the next reminder while it is at most
    // kCountdownMinutes away (and the time is not resting).
    std::optional<qint64> countdownMinutes() const;
    // "N: A New Schedule Coming!" while counting down (logged), else empty.
    QString countdownText() const;
    // The hint of the label, panel and form.
    QString hintText() const;
    // The text of "Reminder Information...".
    QString reminderInformationText() const;

    // A span as "%d:%d:%d" (whole hours, minutes, seconds; no leading zeros).
    static QString dueInText(DateTime from, DateTime to);
    // The tray icon's tip: longer texts cut to 61 characters and "...".
    static QString trayTip(const QString& hint);
    // 23:59:59.999 of the day.
    static DateTime endOfDay(DateTime day);

private:
    void log(const QString& text) const;
    QString stateText() const;

    DateTime m_dtNextNotifyTime;
    int m_iNextReminderID = 0;
    QString m_strNextReminderInfo;
    bool m_notificationsOn = true;
};

} // namespace velmora
