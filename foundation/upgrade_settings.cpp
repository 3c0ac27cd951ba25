/*
 * Reads and writes the two upgrade values under the auto-upgrade registry key. The writes and the
 * show-flag read go through the settings batch helpers, each with a lambda that touches one value.
 * The date read opens the key itself, read-only, and turns any std::exception into a trace on the
 * CommUnit channel plus a default DateTime.
 */
#include "foundation/upgrade_settings.h"

#include "foundation/debug_agent.h"
#include "foundation/registry_key.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "platform/exception.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("CommUnit");
const QString kDateValue = QStringLiteral("Auto Upgrade Date");
const QString kShowValue = QStringLiteral("Show Upgrade Manager");

// An empty key means the default key and any other key is used as given, so the reader and the
// writer of the show flag fall back to the same key.
QString keyOrDefault(const QString& key)
{
    return key.isEmpty() ? AutoUpgradeKey() : key;
}

} // namespace

QString AutoUpgradeKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Auto Upgrade");
}

DateTime GetLastAutoUpgradeDate()
{
    try {
        RegistryKey key;
        // A missing key is not an error: it yields the default DateTime without a trace.
        if (!key.openKeyReadOnly(AutoUpgradeKey()))
            return DateTime();
        return key.readDateTime(kDateValue);
    } catch (const std::exception& error) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("GetLastAutoUpgradeDate: ==== E X C E P T I O N====") + Exception::messageOf(error)
                             + QStringLiteral("\r\n") + QString::number(Exception::helpContextOf(error)));
        return DateTime();
    }
}

void SetLastAutoUpgradeDate(DateTime date)
{
    writeSettingsBatch(kChannel, AutoUpgradeKey(),
                       QStringLiteral("Failed to write registry about SetLastAutoUpgradeDate."),
                       [&](RegistryKey& key) { key.writeDateTime(kDateValue, date); });
}

bool ReadShowUpgradeManager(const QString& key)
{
    // Starts true, so the flag reads as true whenever the lambda does not get to assign it.
    bool show = true;
    readSettingsBatch(kChannel, keyOrDefault(key), QStringLiteral("Failed to get ShowUpgradeManager from Registry."),
                      [&](RegistryKey& registry) { show = registry.readBool(kShowValue); });
    return show;
}

void WriteShowUpgradeManager(bool show, const QString& key)
{
    writeSettingsBatch(kChannel, keyOrDefault(key),
                       QStringLiteral("Failed to write registry about ShowUpgradeManager."),
                       [&](RegistryKey& registry) { registry.writeBool(kShowValue, show); });
}

} // namespace velmora
