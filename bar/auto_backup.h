#pragma once
// The launcher bar's automatic database backup: its settings, the date of
// the last backup, the once-per-run due rule, and taking the copy.

#include "foundation/date_time.h"

#include <QString>

namespace velmora {

class ConfigIni;

inline constexpr char kAutoBackupSection[] = "AutoBackupDB";
// Under kProductRootKey.
inline constexpr char kAutoBackupDateKey[] = "Velmora Topbar\\AutoBackupDBDate";
inline constexpr char kAutoBackupDateValue[] = "Auto Backup DB Date";

struct AutoBackupSettings {
    bool isAutoBackupDB = true; // "IsAutoBackupDB"
    int everyDay = 7;           // "EveryDay"
    QString folder;             // "AutoBackupDBFilePath", default install root + "Backup/"

    static AutoBackupSettings read(const ConfigIni& ini);
};

class AutoBackup {
public:
    // Reads the settings and the last backup date; a date that is missing or
    // 0 is stored as today (a failed write shows "Failed to write registry.").
    explicit AutoBackup(const ConfigIni& ini);
    // For tests and callers that already hold the settings.
    explicit AutoBackup(AutoBackupSettings settings);

    const AutoBackupSettings& settings() const { return m_settings; }
    bool pending() const { return m_pending; }
    DateTime lastBackupDate() const { return m_lastBackupDate; }

    // Timer step: while pending, backs up when due, and clears pending in any
    // case, so a run considers the backup only once. True when a copy was
    // written.
    bool considerOnce();
    // Whole days since the last backup are at least "EveryDay".
    bool isDue() const;
    // Takes the backup now; on success stores now as the backup date. True
    // when the copy was written. Failures are only logged.
    bool run();

    // Install root + "Data/VelmoraV2.mdb".
    static QString sourcePath();
    // "VelmoraV2 YYYY_MM_DD.bak"
    static QString backupFileName(DateTime day);
    QString destinationPath(DateTime day) const;

    // The stored date; 0 when missing or unreadable (logged).
    static DateTime ReadAutoBackupDate();
    // False (and the "Warning" box) when the store cannot be written.
    static bool WriteAutoBackupDate(DateTime value);

private:
    void initialiseDate();
    AutoBackupSettings m_settings;
    bool m_pending = true;
    DateTime m_lastBackupDate;
};

} // namespace velmora
