#pragma once
// A new appointment made in one step, without the editor, through the same
// queries, record rules and reminder rules the editor uses.

#include "foundation/date_time.h"

#include <QString>

#include <optional>

namespace velmora {

class TDMVelmora;

struct QuickAppointment {
    DateTime start;
    int minutes = 30;
    QString subject;
    std::optional<int> remindMinutes; // none: no reminder
    bool allDay = false;
    qint64 userId = 0; // 0: the new record's default resource
};

// The new ITaskID; 0 when the row could not be written (the reason was
// reported through the data module's usual boxes).
qint64 AddQuickAppointment(TDMVelmora& dm, const QuickAppointment& appointment);

// Tells the running programs of the session: the calendar shows the item,
// the main window rereads its items, a shown reminder window searches again.
void AnnounceNewAppointment(qint64 taskId);

} // namespace velmora
