/*
 * Keeps the time and subject of the nearest reminder the bar knows of today, and turns them into
 * the bar's countdown, hint and tray texts. Reports arrive as copy-data whose number carries the
 * reminder ID above kNextReminderDataOffset; receiveReport keeps a report only when it is earlier
 * than the stored time. checkFiring, called from the timer, says when that time has come and
 * resets the stored time to the end of the day. That end-of-day time is the resting state that
 * isResting and the texts test for.
 */
#include "bar/next_reminder_tracker.h"

#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/window_messages.h"

#include <cstdlib>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TopBar");
const QString kComingText = QStringLiteral(": A New Schedule Coming!");
// A time text that cannot be read still wakes the alert program before the
// day ends.
const DateTime kUnreadableTime = DateTime::fromParts(1899, 12, 30, 23, 59, 59);

} // namespace

NextReminderTracker::NextReminderTracker() : m_dtNextNotifyTime(endOfDay(today())) {}

DateTime NextReminderTracker::endOfDay(DateTime day)
{
    // The last millisecond of the given day: 23:59:59.999.
    return day.datePart().addDays(1).addMsecs(-1);
}

void NextReminderTracker::log(const QString& text) const
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

QString NextReminderTracker::stateText() const
{
    return QString::number(m_iNextReminderID) + QStringLiteral(", ") + DateTimeText(m_dtNextNotifyTime);
}

void NextReminderTracker::setNotificationsOn(bool on)
{
    m_notificationsOn = on;
    log(QStringLiteral("ActionPreventNotificationExecute: iNextReminderID, dtNextNotifyTime: ") + stateText());
}

bool NextReminderTracker::receiveReport(qint64 dataNumber, const QString& text)
{
    if (dataNumber < kNextReminderDataOffset)
        return false;

    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    DateTime timeOfDay;
    QString subject;
    // A text without a blank is read as due now, with no subject.
    if (blank < 0) {
        timeOfDay = now().timePart();
    } else {
        const QString timeText = text.left(blank);
        timeOfDay = IsTimeText(timeText) ? TimeOfText(timeText) : kUnreadableTime;
        subject = text.mid(blank + 1).trimmed();
    }
    const DateTime candidate = today() + timeOfDay;
    log(QStringLiteral("ShowTrackingStatus: Receive dtTemp: ") + DateTimeText(candidate));
    log(QStringLiteral("ShowTrackingStatus: dtNextNotifyTime: ") + DateTimeText(m_dtNextNotifyTime));

    // Only an earlier time replaces the stored one: with 23:59:59.999 stored, "09:30 Meeting" is
    // taken, and a later "10:00 Call" is then refused.
    if (candidate >= m_dtNextNotifyTime)
        return false;
    m_iNextReminderID = int(dataNumber - kNextReminderDataOffset);
    m_dtNextNotifyTime = candidate;
    m_strNextReminderInfo = subject;
    return true;
}

bool NextReminderTracker::receiveCopyData(qint64 dataNumber, const QByteArray& data)
{
    return receiveReport(dataNumber, CopyDataText(data));
}

bool NextReminderTracker::checkFiring()
{
    if (!m_notificationsOn)
        return false;
    const DateTime current = now();
    // Fires when the stored time is unset, already passed, or on another day than now, so a time
    // left from yesterday fires on the first tick after midnight.
    const bool fire = m_dtNextNotifyTime <= DateTime() || current > m_dtNextNotifyTime
        || m_dtNextNotifyTime.datePart() != current.datePart();
    if (!fire)
        return false;
    // Reset to the end of the current day, so the bar rests until a new report comes.
    m_dtNextNotifyTime = endOfDay(current);
    log(QStringLiteral("TimerTopBarTimer: iNextReminderID, dtNextNotifyTime: ") + stateText());
    return true;
}

bool NextReminderTracker::isResting() const
{
    return m_dtNextNotifyTime == endOfDay(today());
}

std::optional<qint64> NextReminderTracker::countdownMinutes() const
{
    if (isResting())
        return std::nullopt;
    // llabs counts an overdue time the same as an upcoming one, and the division truncates, so 4
    // minutes 59 seconds shows as 4.
    const qint64 minutes = std::llabs((m_dtNextNotifyTime - now()).msecs()) / DateTime::kMsecsPerMinute;
    if (minutes > kCountdownMinutes)
        return std::nullopt;
    return minutes;
}

QString NextReminderTracker::countdownText() const
{
    const auto minutes = countdownMinutes();
    if (!minutes)
        return {};
    log(QStringLiteral("Countdown minutes: %1").arg(*minutes));
    return QString::number(*minutes) + kComingText;
}

QString NextReminderTracker::dueInText(DateTime from, DateTime to)
{
    const qint64 seconds = std::llabs((to - from).msecs()) / 1000;
    // The fields are not zero-padded: 3725 seconds give "1:2:5".
    return QString::asprintf("%d:%d:%d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

QString NextReminderTracker::hintText() const
{
    const DateTime current = now();
    if (isResting())
        return QStringLiteral("Velmora, my work partner.\r") + DateTimeText(current) + QStringLiteral(", ")
            + DayNameText(current, true);
    return QStringLiteral("Due Time: ") + TimeTextHMS(m_dtNextNotifyTime, false) + QStringLiteral("\r")
        + QStringLiteral("Due in ") + dueInText(current, m_dtNextNotifyTime) + QStringLiteral("\r")
        + m_strNextReminderInfo;
}

QString NextReminderTracker::reminderInformationText() const
{
    return QString::asprintf("Next Reminder: %s\r\nDue Time:      %s\r\nDue In:     %s",
                             qUtf8Printable(m_strNextReminderInfo),
                             qUtf8Printable(TimeTextHMS(m_dtNextNotifyTime, false)),
                             qUtf8Printable(dueInText(now(), m_dtNextNotifyTime)));
}

QString NextReminderTracker::trayTip(const QString& hint)
{
    if (hint.size() <= kTrayTipLength)
        return hint;
    // The three dots replace the last three characters, so the result is exactly kTrayTipLength
    // long.
    return hint.left(kTrayTipLength - 3) + QStringLiteral("...");
}

} // namespace velmora
