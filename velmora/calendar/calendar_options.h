#pragma once
// The calendar's settings: the "Options" values it applies (shared with the
// options dialog) and its own "Calendar" key of view and navigator values.

#include "components/scheduler/scheduler_types.h"
#include "velmora/lists/calendar_filter.h"

#include <QString>
#include <QTime>

namespace velmora {

struct CalendarOptions {
    // 1 Sunday .. 7 Saturday; 0 for the system's first day of the week.
    int firstDayOfWeek = 1;
    int workDays = 62; // DayOfWeekMask bits, Monday to Friday
    QTime workStart = QTime(8, 0);
    QTime workFinish = QTime(17, 0);
    bool exportToTable = false;
    bool exportAllEvents = false;
    bool displayWorkTime = false;
    bool vertSplitter = false;
    bool customizeColorToDraw = false;
    int calendarDefaultView = -1;
    SchedulerGradients gradients;
    CalendarFilter filter;
    SchedulerTimeZones timeZones;
};

// Reads "Options" in its stored order; a missing value ends the reading
// (logged) and the values after it keep their defaults.
CalendarOptions ReadCalendarOptions();
// The time-zone values alone (message 2206); a missing value ends the
// reading there and what follows keeps what zones held.
SchedulerTimeZones ReadCalendarTimeZones(SchedulerTimeZones zones = {});

// "8:00 AM", "17:30" and the like; invalid when it is no time of day.
QTime TimeOfDayFromText(const QString& text);

struct CalendarViewSettings {
    int lastOpenView = 1;
    int navigatorColumns = 1;
    int navigatorRows = 1;
    bool navigatorVisible = true;
    int timeScale = 30;
};

CalendarViewSettings ReadCalendarViewSettings();
bool WriteCalendarViewSettings(const CalendarViewSettings& settings);

// The view codes 1..6 (7, go to today, is no view).
int ViewCodeOf(SchedulerViewKind kind);
std::optional<SchedulerViewKind> ViewOfCode(int code);

} // namespace velmora
