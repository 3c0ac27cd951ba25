#pragma once
// What the configuration tool edits in Config.INI, with the defaults it shows
// for missing or unreadable values, and the writes of each group of keys.

#include "alert/email_settings.h"

#include <QString>

namespace velmora {

class ConfigIni;

struct ConfigureSettings {
    // "Notify": only a stored 1 counts as checked here, although the alert
    // program includes a part whose key is missing.
    bool taskAbstract = false;
    bool taskType = false;
    bool place = false;
    bool taskDetail = false;
    bool notifyPerson = false;

    // "Speech"
    int rate = 0;
    int volume = 100;
    int voice = 0;
    int sentence = 0;

    // "TopBar": colours as stored, 0x00BBGGRR.
    bool alphaBlend = true;
    int alphaBlendValue = 188;
    int textColor = 65280;
    int textBackgroundColor = 0;

    // "EMail", the password deciphered.
    EmailSettings mail;

    // "AutoBackupDB": the days kept as text, since they are stored as typed.
    bool isAutoBackupDB = false;
    QString autoBackupDBFilePath;
    QString everyDay = QStringLiteral("7");

    // "LocalFormSettings"
    int groupBarStyle = 0;

    static ConfigureSettings read(const ConfigIni& ini);

    void writeNotification(ConfigIni& ini) const; // "Notify" and "Speech"
    void writeTopBar(ConfigIni& ini) const;
    void writeMail(ConfigIni& ini) const;
    void writeBackup(ConfigIni& ini) const;
    void writeGroupBarStyle(ConfigIni& ini) const;
};

} // namespace velmora
