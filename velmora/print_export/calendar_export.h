#pragma once
// The calendar, the tasks and the notes written as one iCalendar file:
// every item (not what a view or filter shows), each series with its
// deleted and changed occurrences, reminders as alarms, times in this
// computer's zone with the zone's full description.

#include <QString>

namespace velmora {

class TDMVelmora;

enum class CalendarParts { Appointments = 1, Tasks = 2, Notes = 4, All = 7 };

struct CalendarExportResult {
    int events = 0;
    int tasks = 0;
    int notes = 0;
    QString error; // nothing was written when set
    bool ok() const { return error.isEmpty(); }
    // "N events, M tasks and K notes written to PATH".
    QString summary(const QString& path) const;
};

// Items without a UID get one, stored with them, so that the file imported
// elsewhere and back finds them again.
CalendarExportResult ExportCalendarFile(TDMVelmora& dm, const QString& path, int parts = int(CalendarParts::All));

} // namespace velmora
