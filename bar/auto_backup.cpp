/*
 * Keeps the launcher bar's automatic copy of the database. The settings come from the
 * "AutoBackupDB" section of Config.INI, and the date of the last copy lives in the registry under
 * the product key. The bar's timer calls considerOnce, which at most once per run checks isDue and
 * then calls run. run copies the database file into the backup folder under a name built from
 * today's date and stores the new date only on success. The constructor sets the date up first,
 * because isDue measures from m_lastBackupDate.
 */
#include "bar/auto_backup.h"

#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/database_backup.h"
#include "foundation/clock.h"
#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/program_paths.h"
#include "foundation/registry_key.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "platform/exception.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("TopBar");
const QString kWriteFailure = QStringLiteral("Failed to write registry.");

QString dateKeyPath()
{
    // Joins the product root and the bar's sub-key with a backslash, so the date sits at the
    // root's Velmora Topbar\AutoBackupDBDate key.
    return QLatin1String(kProductRootKey) + QLatin1Char('\\') + QLatin1String(kAutoBackupDateKey);
}

void log(const QString& text)
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

} // namespace

AutoBackupSettings AutoBackupSettings::read(const ConfigIni& ini)
{
    const QString section = QLatin1String(kAutoBackupSection);
    AutoBackupSettings settings;
    settings.isAutoBackupDB = ini.readBool(section, QStringLiteral("IsAutoBackupDB"), settings.isAutoBackupDB);
    settings.everyDay = ini.readInteger(section, QStringLiteral("EveryDay"), settings.everyDay);
    settings.folder = ini.readString(section, QStringLiteral("AutoBackupDBFilePath"),
                                     InstallRoot() + QStringLiteral("Backup/"));
    // A folder made only of blanks is treated like a missing one, since the readString default
    // covers only an absent key.
    if (settings.folder.trimmed().isEmpty())
        settings.folder = InstallRoot() + QStringLiteral("Backup/");
    return settings;
}

AutoBackup::AutoBackup(const ConfigIni& ini) : AutoBackup(AutoBackupSettings::read(ini)) {}

AutoBackup::AutoBackup(AutoBackupSettings settings)
    : m_settings(std::move(settings)), m_pending(m_settings.isAutoBackupDB)
{
    initialiseDate();
}

void AutoBackup::initialiseDate()
{
    m_lastBackupDate = ReadAutoBackupDate();
    if (m_lastBackupDate <= DateTime()) {
        // A first start counts as a backup today, so the first copy waits
        // "EveryDay" days like every later one.
        m_lastBackupDate = today();
        WriteAutoBackupDate(m_lastBackupDate);
    }
}

DateTime AutoBackup::ReadAutoBackupDate()
{
    try {
        RegistryKey key;
        // A missing key or value is not an error: it returns the empty date, which initialiseDate
        // then replaces with today.
        if (!key.openKeyReadOnly(dateKeyPath()) || !key.valueExists(QLatin1String(kAutoBackupDateValue)))
            return {};
        return key.readDateTime(QLatin1String(kAutoBackupDateValue));
    } catch (const std::exception& error) {
        log(QStringLiteral("ReadAutoBackupDate: ") + Exception::messageOf(error));
        return {};
    }
}

bool AutoBackup::WriteAutoBackupDate(DateTime value)
{
    const bool written = writeSettingsBatch(kChannel, dateKeyPath(), kWriteFailure, [&](RegistryKey& key) {
        key.writeDateTime(QLatin1String(kAutoBackupDateValue), value);
    });
    if (!written)
        ShowMessageBox(mbWarning, kWriteFailure);
    return written;
}

bool AutoBackup::isDue() const
{
    // llabs makes a last date in the future count by its distance too. The division truncates, so
    // with EveryDay 7 a copy 6 days 23 hours old is not due, and EveryDay 0 or below is always
    // due.
    const qint64 wholeDays = std::llabs((now() - m_lastBackupDate).msecs()) / DateTime::kMsecsPerDay;
    return wholeDays >= m_settings.everyDay;
}

bool AutoBackup::considerOnce()
{
    if (!m_pending)
        return false;
    // Cleared before the check, so an attempt that fails or is not yet due is not retried until
    // the next start.
    m_pending = false;
    return isDue() && run();
}

QString AutoBackup::sourcePath()
{
    return GetDefaultDatabasePath(QLatin1String(kDatabaseFileName));
}

QString AutoBackup::backupFileName(DateTime day)
{
    return BackupFileNameFor(day.date());
}

QString AutoBackup::destinationPath(DateTime day) const
{
    return QDir(m_settings.folder).filePath(backupFileName(day));
}

bool AutoBackup::run()
{
    const QString source = sourcePath();
    const QString destination = destinationPath(now());
    // Checked before the folder is made, so a missing database leaves no empty backup folder
    // behind.
    if (!QFileInfo(source).isFile()) {
        log(QStringLiteral("Database file [") + source + QStringLiteral("] does not exist!"));
        return false;
    }
    if (QFileInfo::exists(destination)) {
        // Replaced below, and only by a whole copy.
        log(QStringLiteral("The backup database file [") + destination + QStringLiteral("] already exists,")
            + QStringLiteral("\r\n") + QStringLiteral("Do you want to delete the backup file?"));
    }
    if (!QDir().mkpath(m_settings.folder)) {
        log(QStringLiteral("Fail to create dir [") + m_settings.folder + QStringLiteral("]"));
        return false;
    }
    try {
        BackupDatabaseFile(source, destination);
    } catch (const std::exception& error) {
        log(QStringLiteral("Fail to backup the database file to [") + destination + QStringLiteral("].")
            + QStringLiteral("\r\n") + DatabaseAdvice());
        log(QStringLiteral("Reason: ") + Exception::messageOf(error));
        // The date stays, so the next start tries again.
        return false;
    }
    log(QStringLiteral("Access AutoBackupDB->strSrcFile: ") + source + QStringLiteral("\n strDstFile: ") + destination);
    // The new date is kept in memory and true is returned even when the registry write fails; that
    // failure only shows the warning box.
    m_lastBackupDate = now();
    WriteAutoBackupDate(m_lastBackupDate);
    return true;
}

} // namespace velmora
