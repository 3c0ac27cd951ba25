#pragma once
// The settings every view of the calendar's control reads.

#include "components/scheduler/scheduler_types.h"
#include "foundation/week_masks.h"

#include <QTime>

namespace velmora {

struct SchedulerViewOptions {
    int firstDayOfWeek = 1; // 1 Sunday .. 7 Saturday
    QTime workStart{8, 0};
    QTime workFinish{17, 0};
    int workDays = kWeekdayMask;
    bool workTimeOnly = false;
    int timeScale = 30; // minutes per line of the time ruler
    bool showWeekNumbers = false;
    bool allowOverlap = true;
    SchedulerTimeZones timeZones;
};

} // namespace velmora
