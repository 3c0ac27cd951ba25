#pragma once
// Reminders that fell due while no search ran (the machine was off or
// asleep), found so the next start can show them instead of the daily
// marking dropping them without a word.

#include "alert/queue_entry.h"

#include <vector>

namespace velmora {

class DbConnection;

// One-time reminders (no series master, no deleted occurrence, no complete
// task) whose time lies in [fromDay, today), never notified and not in the
// queue, as queue entries marked missed, earliest first. A reminder shared by
// several items counts once, for its first item.
std::vector<QueueEntry> FindMissedReminders(DbConnection& connection, DateTime fromDay, DateTime today);

} // namespace velmora
