/*
 * Decides whether the periodic upgrade check is due. If it is, and the user has not switched
 * reminders off, it starts the upgrade manager through the shell. Every due check stores today's
 * date, whatever its outcome.
 */
#include "bar/upgrade_check.h"

#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"
#include "foundation/shell_run.h"
#include "foundation/upgrade_settings.h"

#include <cstdlib>

namespace velmora {

namespace {

constexpr std::int64_t kDaysBetweenChecks = 14;
constexpr int kNormalWindow = 1;

} // namespace

bool IsUpgradeCheckDue(DateTime lastCheck, DateTime today)
{
    // Whole weeks are compared, so the check is due at 14 or more days apart: 13 days gives 1 week
    // and is not due, while 14 to 20 days give 2 weeks and are. The absolute difference counts a
    // clock set back just like one set forward.
    const std::int64_t days = std::llabs(today.dayNumber() - lastCheck.dayNumber());
    return days / 7 >= kDaysBetweenChecks / 7;
}

UpgradeCheckResult RunUpgradeCheck(QWidget* owner, const QString& upgradeManager)
{
    const DateTime day = today();
    if (!IsUpgradeCheckDue(GetLastAutoUpgradeDate(), day))
        return UpgradeCheckResult::NotDue;

    UpgradeCheckResult result = UpgradeCheckResult::SwitchedOff;
    if (ReadShowUpgradeManager()) {
        // An empty path stands for the default upgrade manager location.
        const QString program = upgradeManager.isEmpty() ? UpgradeManagerPath() : upgradeManager;
        SendDebugMessage(QStringLiteral("TopBar"), kTraceLevel, QStringLiteral("Upgrade check: starting ") + program);
        result = ShellRun(owner, QStringLiteral("Open"), program, kNormalWindow) ? UpgradeCheckResult::Started
                                                                                 : UpgradeCheckResult::StartFailed;
    }
    SetLastAutoUpgradeDate(day);
    return result;
}

} // namespace velmora
