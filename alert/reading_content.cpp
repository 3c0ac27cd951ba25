/*
 * Builds the sentences spoken or sent for a reminder. GenerateRecNotifyContent copies the
 * reminder's fields into a TRecNotifyContent and drops "[None]" categories and places.
 * GenerateReadingContent then opens with a tone-specific greeting, appends each part that is both
 * enabled in ReadingOptions and non-blank, and ends with the tone's closing phrase.
 * ReadingOptions::fromConfig reads the switches from the Notify section, and both generators log
 * to the DMReminder channel.
 */
#include "alert/reading_content.h"

#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMReminder");
const QString kNone = QStringLiteral("[None]");

// A category or place the user never chose is stored as "[None]"; it is not
// worth reading aloud.
QString unlessNone(const QString& value)
{
    return value.trimmed() == kNone ? QString() : value;
}

bool wanted(bool option, const QString& text)
{
    // A part is read only when it is switched on and has non-whitespace text, so a detail of only
    // spaces is skipped even when enabled.
    return option && !text.trimmed().isEmpty();
}

QString opening(const TRecNotifyContent& content, int tone)
{
    // The wording is singular only when the count is exactly one; a count of 0 takes the plural
    // form.
    const bool single = content.iTaskCount == 1;
    QString text;
    switch (tone) {
    case 0:
        text = (single ? QStringLiteral("%1, \r\nthere is %2 task for you. ")
                       : QStringLiteral("%1, \r\nthere are %2 tasks for you. "))
                   .arg(content.strPersonName, QString::number(content.iTaskCount));
        break;
    case 1:
        text = (single ? QStringLiteral("Hello, master. \r\nYou have %1 great task. ")
                       : QStringLiteral("Hello, master. \r\nYou have %1 great tasks. "))
                   .arg(content.iTaskCount);
        break;
    default:
        text = (single ? QStringLiteral("Attention, %1. \r\n You got %2 mission. ")
                       : QStringLiteral("Attention, %1. \r\n You got %2 missions. "))
                   .arg(content.strPersonName, QString::number(content.iTaskCount));
        break;
    }
    // With more than one task the opening also says which one this is; for example, count 3 and
    // number 2 add "Number 2! ".
    if (!single)
        text += QStringLiteral("Number %1! ").arg(content.iTaskNumber);
    return text;
}

} // namespace

ReadingOptions ReadingOptions::fromConfig(const ConfigIni& config)
{
    const QString section = QStringLiteral("Notify");
    // A missing key counts as on (default 1); any stored value other than 1, including 2, turns
    // the part off.
    const auto on = [&](const char* key) { return config.readInteger(section, QLatin1String(key), 1) == 1; };
    ReadingOptions options;
    options.taskAbstract = on("TaskAbstract");
    options.taskType = on("TaskType");
    options.taskDetail = on("TaskDetail");
    options.place = on("Place");
    options.notifyPerson = on("NotifyPerson");
    return options;
}

QString ReadingOpening(const TRecNotifyContent& content, int tone)
{
    // The range check keeps opening's default branch, which would treat any tone as 2, from
    // answering for tones outside 0 to 2.
    return tone >= 0 && tone <= 2 ? opening(content, tone) : QString();
}

TRecNotifyContent GenerateRecNotifyContent(const RecReminder& reminder)
{
    TRecNotifyContent content;
    content.strPersonName = reminder.UserName;
    content.strTaskAbstract = reminder.TaskName;
    content.strTaskType = unlessNone(reminder.CategoryName);
    content.strPlace = unlessNone(reminder.PlaceName);
    content.strDetail = reminder.TaskDescription;
    content.iHour = reminder.NotifyTime.hour();
    content.iMinute = reminder.NotifyTime.minute();
    // A single reminder always reads as task 1 of 1, so the opening takes its singular form and
    // carries no number.
    content.iTaskCount = 1;
    content.iTaskNumber = 1;
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("GenerateRecNotifyContent, strTaskAbstract, strDetail: %1, %2")
                         .arg(content.strTaskAbstract, content.strDetail));
    return content;
}

QString TimeInWords(int hour, int minute)
{
    // The hour is used as given, in 24-hour form, so 21:00 reads "21 o'clock".
    if (minute == 0)
        return QStringLiteral("%1 o'clock").arg(hour);
    if (minute == 30)
        return QStringLiteral("half past %1").arg(hour);
    // Past the half hour the minutes count down to the next hour. 14:45 gives "15 to 15", and
    // after 23 the hour wraps to 0, so 23:50 gives "10 to 0".
    if (minute > 30)
        return QStringLiteral("%1 to %2").arg(60 - minute).arg(hour == 23 ? 0 : hour + 1);
    return QStringLiteral("%1 past %2").arg(minute).arg(hour);
}

QString GenerateReadingContent(const TRecNotifyContent& content, const ReadingOptions& options, int tone)
{
    QString text;
    if (tone >= 0 && tone <= 2) {
        // The time is worked out for every tone, but only some sentences use it: tone 0 only with
        // a place, tone 1 only with the abstract, and tone 2 always.
        const QString time = TimeInWords(content.iHour, content.iMinute);
        text = opening(content, tone);
        const bool abstract = wanted(options.taskAbstract, content.strTaskAbstract);
        const bool type = wanted(options.taskType, content.strTaskType);
        const bool detail = wanted(options.taskDetail, content.strDetail);
        const bool place = wanted(options.place, content.strPlace);
        switch (tone) {
        case 0:
            if (abstract)
                text += content.strTaskAbstract + QStringLiteral(". ");
            if (type)
                text += QStringLiteral("It is a ") + content.strTaskType + QStringLiteral(" task . ");
            if (detail)
                text += QStringLiteral("Its detail is: ") + content.strDetail + QStringLiteral(". ");
            if (place)
                text += QStringLiteral("Please go to ") + content.strPlace + QStringLiteral(" at ") + time + QStringLiteral(". ");
            text += QStringLiteral(" Good luck!");
            break;
        case 1:
            if (abstract)
                text += QStringLiteral("you plan to ") + content.strTaskAbstract + QStringLiteral(" at ") + time + QStringLiteral(". ");
            if (type)
                text += QStringLiteral("The type of the plan is: ") + content.strTaskType + QStringLiteral(". ");
            if (detail)
                text += QStringLiteral("Its detail is: ") + content.strDetail + QStringLiteral(". ");
            if (place)
                text += QStringLiteral("The place you should go to is: ") + content.strPlace + QStringLiteral(". ");
            text += QStringLiteral(" May you be happy.");
            break;
        default:
            if (abstract)
                text += QStringLiteral("A new mission: ") + content.strTaskAbstract + QStringLiteral(". ");
            // Tone 2 states the time even when every optional part is left out.
            text += QStringLiteral("It should be executed at ") + time + QStringLiteral(". ");
            if (type)
                text += QStringLiteral("It's a ") + content.strTaskType + QStringLiteral(" mission. ");
            if (detail)
                text += QStringLiteral("Its detail is: ") + content.strDetail + QStringLiteral(". ");
            if (place)
                text += QStringLiteral("You should go to ") + content.strPlace + QStringLiteral(". ");
            text += QStringLiteral(" Prepare for it.");
            break;
        }
    }
    // An unknown tone still logs, and the function returns an empty string.
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("GenerateReadingContent, strText:") + text);
    return text;
}

} // namespace velmora
