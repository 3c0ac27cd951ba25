#pragma once
// The agenda workload: a database file of many items over 2023 and 2024,
// the same on every run, for the agenda benchmark and for timing
// velmora_cli against the sqlite3 shell.

#include <QString>

namespace velmora::bench {

// Creates the file with `items` ITask rows: `series` series masters
// (weekly, fortnightly, every third day or monthly, no end, started
// between January 2023 and June 2024), each with one changed and one deleted
// occurrence row and their Exceptions rows; the rest plain appointments and
// tasks of two users spread over the two years.
void WriteAgendaWorkload(const QString& path, int items, int series);

} // namespace velmora::bench
