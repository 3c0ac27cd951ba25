#pragma once
// Finding the item an earlier import (or export) stored for a UID: every
// item keeps the UID and SEQUENCE of its file in LinkInfo.

#include "velmora/print_export/calendar_item.h"

#include <optional>

namespace velmora {

class DbConnection;

struct StoredCalendarItem {
    qint64 id = 0; // ITaskID, or NoteID for a journal entry
    int sequence = 0;
};

// The appointment or task (a series' master, never one of its occurrence
// rows), or the note, of that kind with the UID.
std::optional<StoredCalendarItem> FindStoredCalendarItem(DbConnection& db, CalendarItemKind kind, const QString& uid);

} // namespace velmora
