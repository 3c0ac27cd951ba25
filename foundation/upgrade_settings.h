#pragma once
// The settings the launcher bar's upgrade check and the upgrade manager share
// under "Auto Upgrade": the day of the last due check and whether a due check
// may start the upgrade manager. None raises; failures are logged.

#include "foundation/date_time.h"

#include <QString>

namespace velmora {

// "Software\Quorvane\Velmora\3.0\Auto Upgrade", relative to HKEY_CURRENT_USER.
QString AutoUpgradeKey();

// "Auto Upgrade Date"; day 0 when the key is missing or the value unreadable.
DateTime GetLastAutoUpgradeDate();
void SetLastAutoUpgradeDate(DateTime date);

// "Show Upgrade Manager" from the given key, or from AutoUpgradeKey() when
// empty; true when missing or unreadable.
bool ReadShowUpgradeManager(const QString& key = QString());
void WriteShowUpgradeManager(bool show, const QString& key = QString());

} // namespace velmora
