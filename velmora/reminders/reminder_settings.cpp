/*
 * Moves reminder settings between a ReminderSettings value and the reminder row's fields, and
 * judges them before they are stored. ReminderMethod holds ReminderWay bits, AgentChar a position
 * in the character list, and Behavior an index into BehaviorNames.
 */
#include "velmora/reminders/reminder_settings.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "foundation/program_paths.h"

#include <QFileInfo>

namespace velmora::center {

QString MsnMultiActionsText()
{
    return QStringLiteral("CustomNote=MSNRemindFrm;ActionName=Action_Win_MSN;isCustomNote=1\r\n");
}

QStringList BehaviorNames()
{
    return {QStringLiteral("Nothing"),
            QStringLiteral("Computer Log Off Safely"),
            QStringLiteral("Computer Power Off Safely"),
            QStringLiteral("Computer Reboot Safely"),
            QStringLiteral("Computer Shutdown Safely"),
            QStringLiteral("Computer Log Off By Force"),
            QStringLiteral("Computer Power Off By Force"),
            QStringLiteral("Computer Reboot By Force"),
            QStringLiteral("Computer Shutdown By Force")};
}

int ReminderMethodOf(int ways)
{
    // For example, 0 is stored as 1 (popup), while 24 (mail and wave) is kept as 24.
    return ways == 0 ? wayPopupWindow : ways;
}

QString ReminderSettingsProblem(const ReminderSettings& settings)
{
    // The checks run in order, and the first problem found is the one returned.
    if ((settings.ways & wayAgent) && settings.agentChar < 0)
        return QStringLiteral("Please select an agent character.");
    // Several addresses may be typed; one at sign anywhere is enough here,
    // the mail server judges the rest.
    if ((settings.ways & wayMail) && !settings.recipients.contains(QLatin1Char('@')))
        return QStringLiteral("Please enter a valid EMail address.");
    // The alert program finds a relative name below the install root, so
    // the check looks where it will.
    if ((settings.ways & wayWave) && !QFileInfo(ShippedFilePath(settings.media)).isFile())
        return QStringLiteral("Please enter a valid media file.");
    // Execute passes with either a program path or a behavior other than "Nothing". For example,
    // behavior 3 with an empty path is accepted.
    if ((settings.ways & wayExecute) && settings.behavior == 0 && settings.applicationPath.trimmed().isEmpty())
        return QStringLiteral("Please specify the application to execute or action to do.");
    return QString();
}

ReminderSettings ReadReminderSettings(const DataSet& reminders)
{
    ReminderSettings settings;
    // Read as stored, so a row holding 0 shows no way ticked.
    settings.ways = int(integerField(reminders, QStringLiteral("ReminderMethod")));
    settings.agentChar = int(integerField(reminders, QStringLiteral("AgentChar")));
    settings.behavior = int(integerField(reminders, QStringLiteral("Behavior")));
    settings.recipients = textField(reminders, QStringLiteral("RecipientsTo"));
    settings.media = textField(reminders, QStringLiteral("ReminderMedia"));
    settings.applicationPath = textField(reminders, QStringLiteral("ApplicationPath"));
    return settings;
}

void WriteReminderSettings(DataSet& reminders, const ReminderSettings& settings)
{
    // Stored through ReminderMethodOf, so a reminder saved with nothing ticked comes back as a
    // popup.
    reminders.fieldByName(QStringLiteral("ReminderMethod")).setValue(ReminderMethodOf(settings.ways));
    reminders.fieldByName(QStringLiteral("AgentChar")).setValue(settings.agentChar);
    reminders.fieldByName(QStringLiteral("Behavior")).setValue(settings.behavior);
    reminders.fieldByName(QStringLiteral("RecipientsTo")).setValue(settings.recipients);
    reminders.fieldByName(QStringLiteral("ReminderMedia")).setValue(settings.media);
    reminders.fieldByName(QStringLiteral("ApplicationPath")).setValue(settings.applicationPath);
    // When the MSN way is not ticked, MultiActions keeps whatever the row already held.
    if (settings.ways & wayMsnMessage)
        reminders.fieldByName(QStringLiteral("MultiActions")).setValue(MsnMultiActionsText());
}

} // namespace velmora::center
