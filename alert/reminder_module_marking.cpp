// TDMReminder: the once-a-day marking of today's reminders, and the missed
// reminders queued before it.

#include "alert/daily_marking.h"
#include "alert/missed_reminders.h"
#include "alert/reminder_module.h"
#include "alert/reminder_module_log.h"
#include "datastore/db_connection.h"
#include "datastore/record_lookup.h"
#include "foundation/clock.h"
#include "foundation/registry_key.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"

#include <optional>

namespace velmora {

using namespace reminder_log;

namespace {

const QString kMarkDateValue = QStringLiteral("Run MarkTodayReminder Date");

QString productInformationKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information");
}

// The day the marking last ran; nothing when it never ran or cannot be read.
std::optional<DateTime> lastMarkingDay()
{
    try {
        RegistryKey key;
        if (key.openKeyReadOnly(productInformationKey()) && key.valueExists(kMarkDateValue))
            return key.readDateTime(kMarkDateValue).datePart();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

bool TDMReminder::HasMarkTodayReminder()
{
    const std::optional<DateTime> marked = lastMarkingDay();
    // An unreadable date counts as not marked.
    const bool result = marked && *marked == today();
    trace(QStringLiteral("HasMarkTodayReminder, Result: ") + boolText(result));
    return result;
}

void TDMReminder::SetMarkAfterMarkTodayReminder(DateTime value)
{
    trace(QStringLiteral("SetMarkAfterMarkTodayReminder, dtValue: ") + value.toIsoText());
    writeSettingsBatch(kChannel, productInformationKey(),
                       QStringLiteral("Failed to write registry about SetMarkAfterMarkTodayReminder."),
                       [&](RegistryKey& key) { key.writeDateTime(kMarkDateValue, value); });
}

void TDMReminder::QueueMissedReminders()
{
    const std::optional<DateTime> from = lastMarkingDay();
    // A first run ever has no day to look back to: old sample items are not
    // "missed".
    if (!m_showMissed || !from || *from >= today())
        return;
    const std::vector<QueueEntry> missed = FindMissedReminders(*m_connection, *from, today());
    trace(QStringLiteral("QueueMissedReminders, since, count: ") + from->toIsoText() + QStringLiteral(", ")
          + QString::number(missed.size()));
    if (missed.empty())
        return;
    AppendQueueEntries(*m_connection, missed);
    reopenQueue();
}

bool TDMReminder::MarkTodayReminders()
{
    if (HasMarkTodayReminder())
        return true;
    try {
        QueueMissedReminders();
    } catch (const std::exception& error) {
        // The day's reminders matter more than the missed ones: the marking
        // goes on.
        trace(QStringLiteral("QueueMissedReminders: ==== E X C E P T I O N==== ") + errorText(error));
    }
    const DayMarking marking = MarkDayReminders(*m_connection, now());
    if (!marking.anyReminderRows)
        return false;
    SetMarkAfterMarkTodayReminder(today());
    // The loaded queries hold only today's rows, which the marking changed.
    if (IsDataSetActive(m_qryReminders))
        reloadCandidates();
    return marking.todayHasReminders;
}

} // namespace velmora
