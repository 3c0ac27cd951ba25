#pragma once
// Side-by-side placement of a day's timed events: events that overlap share
// the width of their cluster in columns, so none hides another.

#include "components/scheduler/scheduler_event.h"

#include <vector>

namespace velmora {

struct OverlapSlot {
    int column = 0;      // 0 is the leftmost
    int columnCount = 1; // columns of the event's cluster of overlapping events
    bool operator==(const OverlapSlot&) const = default;
};

// The slot of each event, in the order given. An event ending when another
// starts does not overlap it; an event without length still takes a column.
std::vector<OverlapSlot> OverlapLayout(const std::vector<SchedulerEvent>& events);

} // namespace velmora
