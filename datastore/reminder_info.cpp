/*
 * Builds the hint text shown for an item. It is made of a recurrence sentence from the item's
 * pattern row and a reminder sentence from its reminder row, joined by a line break when both
 * exist. Each part moves the pattern or reminder dataset it is given to the item's key before
 * reading it, so the position of those datasets changes. InstallReminderInfoProvider captures the
 * two dataset pointers in the provider it registers, and that provider then works on whatever item
 * it is handed.
 */
#include "datastore/reminder_info.h"

#include "datastore/data_channels.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/post_handlers.h"
#include "datastore/record_lookup.h"
#include "foundation/clock.h"
#include "foundation/code_names.h"
#include "foundation/agent_character_list.h"
#include "foundation/comm_settings.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/locale_snapshot.h"
#include "foundation/week_masks.h"


namespace velmora {

namespace {

QString shortDateText(DateTime value)
{
    return LocaleSnapshot::current().toString(value.date(), QLocale::ShortFormat);
}

// Tasks without a due date have nothing to be due on; writing a count of days
// from 1899 would be nonsense.
QString dueText(const DataSet& item)
{
    // EndDate is used when the dataset has it; DueDate otherwise.
    const Field* due = item.findField(QStringLiteral("EndDate"));
    if (!due)
        due = item.findField(QStringLiteral("DueDate"));
    if (!due || due->isNull() || !due->asDateTime().hasDatePart())
        return {};
    // days is positive when the due day is in the past. Due 3 days ago gives 3 and "Overdue by 3
    // days."; due in 1 day gives -1 and "Due tomorrow."; due in 5 days gives "Due in 5 days.".
    const qint64 days = today().dayNumber() - due->asDateTime().dayNumber();
    const qint64 count = days < 0 ? -days : days;
    const QString amount = QString::number(count) + (count > 1 ? QStringLiteral(" days") : QStringLiteral(" day"));
    if (days >= 2)
        return QStringLiteral("Overdue by ") + amount + QLatin1Char('.');
    if (days == 1)
        return QStringLiteral("Due yesterday.");
    if (days == 0)
        return QStringLiteral("Due today.");
    if (days == -1)
        return QStringLiteral("Due tomorrow.");
    return QStringLiteral("Due in ") + amount + QLatin1Char('.');
}

QString rangeText(const DataSet& patterns, bool timed)
{
    // The start date is shown in the locale's short format, while the end date is shown as the
    // field's own text.
    QString text = QStringLiteral("effective ") + shortDateText(dateTimeField(patterns, QStringLiteral("PatternStartDate")));
    const Field* end = patterns.findField(QStringLiteral("PatternEndDate"));
    // The end is added only when the pattern has an end and that field holds a value.
    if (!booleanField(patterns, QStringLiteral("NoEndDate")) && end && !end->isNull())
        text += QStringLiteral(" until ") + end->asString();
    // Times appear only when asked for; GetHintOfRecurrence asks for them for timed appointments,
    // not for tasks or all-day events.
    if (timed)
        text += QStringLiteral(" from ") + ShortTimeText(dateTimeField(patterns, QStringLiteral("StartTime")))
            + QStringLiteral(" to ") + ShortTimeText(dateTimeField(patterns, QStringLiteral("EndTime")));
    return text;
}

QString ruleText(const DataSet& patterns)
{
    const int type = int(integerField(patterns, QStringLiteral("RecurrenceType")));
    const qint64 interval = integerField(patterns, QStringLiteral("Interval"));
    const int mask = int(integerField(patterns, QStringLiteral("DayOfWeekMask")));
    const QString i = QString::number(interval);
    const QString w = WeekMaskText(mask, type);
    const QString d = QString::number(integerField(patterns, QStringLiteral("DayOfMonth")));
    const QString k = InstanceName(int(integerField(patterns, QStringLiteral("Instance"))));
    const QString mo = MonthName(int(integerField(patterns, QStringLiteral("MonthOfYear"))));
    // A weekday series is recognised by an interval of 0 together with exactly the weekday mask.
    const bool everyWeekday = interval == 0 && mask == kWeekdayMask;
    // Types 0, 1, 2, 3, 5 and 6 read as daily, weekly, a day of the month, an instance in the
    // month, a day of the year and an instance in the year. Any other type gives empty text, which
    // the caller drops. For example, type 2 with interval 3 and day 15 gives "day 15 of every 3
    // months".
    switch (type) {
    case 0:
        if (everyWeekday)
            return QStringLiteral("every weekday");
        return interval == 1 ? QStringLiteral("every day") : QStringLiteral("every ") + i + QStringLiteral(" days");
    case 1:
        if (interval == 1)
            return QStringLiteral("every ") + w;
        if (everyWeekday)
            return QStringLiteral("every weekday");
        return QStringLiteral("every ") + i + QStringLiteral(" weeks on ") + w;
    case 2:
        if (interval == 1)
            return QStringLiteral("day ") + d + QStringLiteral(" of every month");
        return QStringLiteral("day ") + d + QStringLiteral(" of every ") + i + QStringLiteral(" months");
    case 3:
        if (interval == 1)
            return QStringLiteral("the ") + k + QLatin1Char(' ') + w + QStringLiteral(" of every month");
        return QStringLiteral("the ") + k + QLatin1Char(' ') + w + QStringLiteral(" of every ") + i
            + QStringLiteral(" months");
    case 5: return QStringLiteral("every ") + mo + QLatin1Char(' ') + d;
    case 6: return QStringLiteral("the ") + k + QLatin1Char(' ') + w + QStringLiteral(" of ") + mo;
    default: return {};
    }
}

QString behaviorText(qint64 behavior)
{
    // Codes 1 to 8 pick the power action and whether it is forced; any other value adds nothing.
    // Each text ends in a space.
    switch (behavior) {
    case 1: return QStringLiteral("Make computer log off safely. ");
    case 2: return QStringLiteral("Make computer power off safely. ");
    case 3: return QStringLiteral("Make computer reboot safely. ");
    case 4: return QStringLiteral("Make computer shutdown safely. ");
    case 5: return QStringLiteral("Make computer log off by force. ");
    case 6: return QStringLiteral("Make computer power off by force. ");
    case 7: return QStringLiteral("Make computer reboot by force. ");
    case 8: return QStringLiteral("Make computer shutdown by force. ");
    default: return {};
    }
}

} // namespace

QString GetReminderInfo(DataSet* item, DataSet* patterns, DataSet* reminders)
{
    // All three datasets must be active, or no hint is produced at all.
    if (!IsDataSetActive(item) || !IsDataSetActive(patterns) || !IsDataSetActive(reminders))
        return {};
    const QString recurrence = GetHintOfRecurrence(item, patterns);
    // The reminder's full date is written only when there is no recurrence line; otherwise only
    // its time is shown.
    const QString reminder = GetReminderHint(item, reminders, recurrence.isEmpty());
    if (!recurrence.isEmpty() && !reminder.isEmpty())
        return recurrence + QStringLiteral("\r\n") + reminder;
    return recurrence + reminder;
}

QString GetHintOfRecurrence(DataSet* item, DataSet* patterns)
{
    // Only a series master gets a recurrence hint.
    if (!IsDataSetActive(item) || !IsDataSetActive(patterns) || !IsSeriesMaster(*item))
        return {};
    const qint64 patternId = integerField(*item, QStringLiteral("IRecurrencePatternID"));
    SendDebugMessage(QString::fromLatin1(kChannelAccessUnit), kTraceLevel,
                     QStringLiteral("GetHintOfRecurrence, iRecurrenceID: ") + QString::number(patternId));
    // When no pattern row has the item's key, the hint is empty.
    if (!moveToKey(*patterns, QStringLiteral("IRecurrencePatternID"), patternId))
        return {};
    const bool isTask = booleanField(*item, QStringLiteral("IsTask"), true);
    const bool allDay = booleanField(*item, QStringLiteral("IsAllDayEvent"));

    QString rule = ruleText(*patterns);
    // A task "Starts" and an appointment "Occurs"; the verb is added only when there is a rule
    // sentence.
    if (!rule.isEmpty())
        rule.prepend(isTask ? QStringLiteral("Starts ") : QStringLiteral("Occurs "));
    QStringList parts;
    if (isTask)
        parts << dueText(*item);
    parts << rule << rangeText(*patterns, !isTask && !allDay);
    // Empty parts, such as the due text of a task with no due date, are dropped before joining, so
    // no doubled spaces appear.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString GetReminderHint(DataSet* item, DataSet* reminders, bool fullDate)
{
    if (!IsDataSetActive(item) || !IsDataSetActive(reminders) || !booleanField(*item, QStringLiteral("HasReminder")))
        return {};
    // When there is no reminder row with the item's ReminderID, nothing is shown.
    if (!moveToKey(*reminders, QStringLiteral("ReminderID"), integerField(*item, QStringLiteral("ReminderID"))))
        return {};
    const DateTime at = dateTimeField(*reminders, QStringLiteral("ReminderNewTime"));
    QString text = QStringLiteral("Reminder At ")
        + (fullDate ? shortDateText(at) + QLatin1Char(' ') + ShortTimeText(at) : ShortTimeText(at))
        + QStringLiteral("; ");
    // ReminderMethod is a set of bit flags, and each set bit adds its own clause in this fixed
    // order; for example, 6 adds the read-aloud clause and the agent clause.
    const qint64 method = integerField(*reminders, QStringLiteral("ReminderMethod"));
    if (method & 64)
        text += QStringLiteral("Pop up a MSN Message Box; ");
    if (method & 2)
        text += QStringLiteral("Read the notification content; ");
    if (method & 4)
        text += QStringLiteral("Popup an agent: ")
            + AgentCharacterName(ReadAgentCharacter(int(integerField(*reminders, QStringLiteral("AgentChar")))))
            + QStringLiteral("; ");
    // Recipients are shown only when the dataset has that field at all.
    if ((method & 8) && reminders->findField(QStringLiteral("RecipientsTo")))
        text += QStringLiteral("Send mail to ") + textField(*reminders, QStringLiteral("RecipientsTo"))
            + QStringLiteral("; ");
    const QString media = textField(*reminders, QStringLiteral("ReminderMedia"));
    // The media and application clauses also need a non-empty path; the media path is tested after
    // trimming.
    if ((method & 16) && !media.trimmed().isEmpty())
        text += QStringLiteral("Play ") + media + QStringLiteral("; ");
    const QString application = textField(*reminders, QStringLiteral("ApplicationPath"));
    if ((method & 32) && !application.isEmpty())
        text += QStringLiteral("Execute ") + application + QStringLiteral("; ");
    // The behavior text always comes last in the hint.
    return text + behaviorText(integerField(*reminders, QStringLiteral("Behavior")));
}

void InstallReminderInfoProvider(DataSet* patterns, DataSet* reminders)
{
    setReminderInfoProvider([patterns, reminders](DataSet& item) {
        return GetReminderInfo(&item, patterns, reminders);
    });
}

} // namespace velmora
