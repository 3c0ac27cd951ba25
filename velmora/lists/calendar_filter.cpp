/*
 * Reads, writes and applies the calendar's privacy filter, whose two values live under the Options
 * key. Reading and writing go through the settings batch helpers, which log under the FrmFilter
 * channel.
 */
#include "velmora/lists/calendar_filter.h"

#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmFilter");

QString optionsKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
}

} // namespace

CalendarFilter ReadCalendarFilter()
{
    CalendarFilter filter;
    // The lambda fills filter in place, so any field it does not reach keeps the struct's default.
    readSettingsBatch(kChannel, optionsKey(), QStringLiteral("Failed to get information from Registry."),
                      [&](RegistryKey& key) {
                          filter.applyFilter = key.readBool(QStringLiteral("ApplyFilter"));
                          filter.filterPrivate = key.readInteger(QStringLiteral("FilterPrivate"));
                      });
    return filter;
}

bool WriteCalendarFilter(const CalendarFilter& filter)
{
    // The result is simply whatever writeSettingsBatch reports.
    return writeSettingsBatch(kChannel, optionsKey(), QStringLiteral("Failed to write registry about Filter."),
                              [&](RegistryKey& key) {
                                  key.writeBool(QStringLiteral("ApplyFilter"), filter.applyFilter);
                                  key.writeInteger(QStringLiteral("FilterPrivate"), filter.filterPrivate);
                              });
}

bool PassesPrivacyFilter(const CalendarFilter& filter, bool isPrivate)
{
    // With the filter off, every item shows, whatever FilterPrivate holds.
    if (!filter.applyFilter)
        return true;
    // Example: filterPrivate 1 hides a private item (false), 2 hides a public one, and a stored 5
    // falls to default and shows both.
    switch (filter.filterPrivate) {
    case kHidePrivateEvents: return !isPrivate;
    case kDisplayPrivateEventsOnly: return isPrivate;
    default: return true;
    }
}

} // namespace velmora
