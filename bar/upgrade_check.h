#pragma once
// The launcher bar's start-up look at upgrades: at most once in two weeks it
// starts the upgrade manager, which does the talking to the server.

#include "foundation/date_time.h"

#include <QString>

class QWidget;

namespace velmora {

// Due when today and the last check are two whole weeks or more apart, in
// either direction (a clock set back must not silence the check for good).
bool IsUpgradeCheckDue(DateTime lastCheck, DateTime today);

enum class UpgradeCheckResult {
    NotDue,       // nothing started, nothing written
    SwitchedOff,  // due, but the user asked not to be reminded; today stored
    Started,      // the upgrade manager was started; today stored
    StartFailed,  // the shell's error box was shown; today stored all the same
};

// Runs the check; the manager is started from upgradeManager (the bar's own
// folder by default) with the owner's window behind its error box.
UpgradeCheckResult RunUpgradeCheck(QWidget* owner, const QString& upgradeManager = QString());

} // namespace velmora
