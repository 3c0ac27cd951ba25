#pragma once
// The agenda: every appointment and task occurrence that starts within a
// range of days, series expanded, read straight from the file.

#include "foundation/date_time.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace velmora {

class DbConnection;

struct AgendaItem {
    DateTime start;
    DateTime finish;
    qint64 taskId = 0; // the row that holds it: the item, the master, or the changed occurrence
    QString subject;
    bool operator==(const AgendaItem&) const = default;
};

// One occurrence as the agenda streams it: the subject is the stored UTF-8
// text, valid only during the visit.
struct AgendaEntry {
    DateTime start;
    DateTime finish;
    qint64 taskId = 0;
    std::string_view subject;
};

// Visits the occurrences starting on the days from..to (both whole days,
// included), of one user when userId is given, ordered by start, then
// ITaskID; a visitor returning false stops the walk. Plain items at their
// StartDate; series at their pattern's times, without the days their
// occurrence rows stand for; changed occurrences at their own times;
// deleted ones never. Only reads, and holds each series' current window
// of days, never the whole answer.
void ForEachAgendaEntry(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId,
                        const std::function<bool(const AgendaEntry&)>& visit);

// The same occurrences gathered.
std::vector<AgendaItem> Agenda(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId = {});
std::vector<AgendaItem> Agenda(DbConnection& connection, DateTime from, DateTime to,
                               std::optional<qint64> userId = {});

// Appends "YYYY-MM-DD HH:MM<TAB>YYYY-MM-DD HH:MM<TAB>ITaskID<TAB>Subject\n",
// the subject's control characters escaped (AppendPrintable).
void AppendAgendaLine(std::string& out, const AgendaEntry& entry);

} // namespace velmora
