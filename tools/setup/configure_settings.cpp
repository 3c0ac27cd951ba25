/*
 * Reads every setting the configuration tool edits from the ini in one pass, and writes them back
 * one group at a time. read starts from a default ConfigureSettings and replaces each field with
 * its stored value. It passes the same defaults the struct declares, so a missing key yields the
 * value the dialog would show anyway. The write methods are separate so the caller chooses which
 * groups to store, and the group bar style has a write of its own.
 */
#include "tools/setup/configure_settings.h"

#include "foundation/config_ini.h"
#include "foundation/program_paths.h"

namespace velmora {

namespace {
const QString kNotify = QStringLiteral("Notify");
const QString kSpeech = QStringLiteral("Speech");
const QString kTopBar = QStringLiteral("TopBar");
const QString kBackup = QStringLiteral("AutoBackupDB");
const QString kLocal = QStringLiteral("LocalFormSettings");

// A key counts as checked only when it holds exactly 1. A stored 2, or a missing key read with the
// default 0, leaves the box unchecked.
bool checkedIn(const ConfigIni& ini, const char* key)
{
    return ini.readInteger(kNotify, QLatin1String(key), 0) == 1;
}
} // namespace

ConfigureSettings ConfigureSettings::read(const ConfigIni& ini)
{
    ConfigureSettings s;
    s.taskAbstract = checkedIn(ini, "TaskAbstract");
    s.taskType = checkedIn(ini, "TaskType");
    s.place = checkedIn(ini, "Place");
    s.taskDetail = checkedIn(ini, "TaskDetail");
    s.notifyPerson = checkedIn(ini, "NotifyPerson");

    // The rate defaults to 0 and the volume to 100, the same values the struct starts with.
    s.rate = ini.readInteger(kSpeech, QStringLiteral("Rate"), 0);
    s.volume = ini.readInteger(kSpeech, QStringLiteral("Volume"), 100);
    s.voice = ini.readInteger(kSpeech, QStringLiteral("Voice"), 0);
    s.sentence = ini.readInteger(kSpeech, QStringLiteral("Sentence"), 0);

    s.alphaBlend = ini.readBool(kTopBar, QStringLiteral("AlphaBlend"), true);
    s.alphaBlendValue = ini.readInteger(kTopBar, QStringLiteral("AlphaBlendValue"), 188);
    // 65280 is 0x00FF00, which is green in the 0x00BBGGRR layout the colours are stored in.
    s.textColor = ini.readInteger(kTopBar, QStringLiteral("TextColor"), 65280);
    s.textBackgroundColor = ini.readInteger(kTopBar, QStringLiteral("TextBackgroundColor"), 0);

    // EmailSettings reads and writes its own group, so this struct only holds it between read and
    // writeMail.
    s.mail = EmailSettings::read(ini);

    s.isAutoBackupDB = ini.readBool(kBackup, QStringLiteral("IsAutoBackupDB"), false);
    // The default folder is "Backup/" appended to InstallRoot().
    s.autoBackupDBFilePath = ini.readString(kBackup, QStringLiteral("AutoBackupDBFilePath"),
                                            InstallRoot() + QStringLiteral("Backup/"));
    // The days are kept as text, so whatever the ini holds comes back unchanged, numeric or not.
    s.everyDay = ini.readString(kBackup, QStringLiteral("EveryDay"), QStringLiteral("7"));

    s.groupBarStyle = ini.readInteger(kLocal, QStringLiteral("GroupBarStyle"), 0);
    return s;
}

void ConfigureSettings::writeNotification(ConfigIni& ini) const
{
    // The flags go out as 1 or 0 so that checkedIn reads them back as they were set.
    ini.writeInteger(kNotify, QStringLiteral("TaskAbstract"), taskAbstract ? 1 : 0);
    ini.writeInteger(kNotify, QStringLiteral("TaskType"), taskType ? 1 : 0);
    ini.writeInteger(kNotify, QStringLiteral("Place"), place ? 1 : 0);
    ini.writeInteger(kNotify, QStringLiteral("TaskDetail"), taskDetail ? 1 : 0);
    ini.writeInteger(kNotify, QStringLiteral("NotifyPerson"), notifyPerson ? 1 : 0);
    ini.writeInteger(kSpeech, QStringLiteral("Rate"), rate);
    ini.writeInteger(kSpeech, QStringLiteral("Volume"), volume);
    ini.writeInteger(kSpeech, QStringLiteral("Voice"), voice);
    ini.writeInteger(kSpeech, QStringLiteral("Sentence"), sentence);
}

void ConfigureSettings::writeTopBar(ConfigIni& ini) const
{
    ini.writeBool(kTopBar, QStringLiteral("AlphaBlend"), alphaBlend);
    ini.writeInteger(kTopBar, QStringLiteral("AlphaBlendValue"), alphaBlendValue);
    ini.writeInteger(kTopBar, QStringLiteral("TextColor"), textColor);
    ini.writeInteger(kTopBar, QStringLiteral("TextBackgroundColor"), textBackgroundColor);
}

void ConfigureSettings::writeMail(ConfigIni& ini) const
{
    mail.write(ini);
}

void ConfigureSettings::writeBackup(ConfigIni& ini) const
{
    ini.writeBool(kBackup, QStringLiteral("IsAutoBackupDB"), isAutoBackupDB);
    // Only the folder path is trimmed. everyDay is written exactly as typed, blank or not.
    ini.writeString(kBackup, QStringLiteral("AutoBackupDBFilePath"), autoBackupDBFilePath.trimmed());
    ini.writeString(kBackup, QStringLiteral("EveryDay"), everyDay);
}

void ConfigureSettings::writeGroupBarStyle(ConfigIni& ini) const
{
    ini.writeInteger(kLocal, QStringLiteral("GroupBarStyle"), groupBarStyle);
}

} // namespace velmora
