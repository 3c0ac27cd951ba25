#include "components/scheduler/overlap_layout.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace velmora {

namespace {

// An event without length is drawn with some height, so it must keep its own
// column against another at the same moment.
DateTime effectiveFinish(const SchedulerEvent& event)
{
    return std::max(event.finish, event.start.addMsecs(1));
}

} // namespace

std::vector<OverlapSlot> OverlapLayout(const std::vector<SchedulerEvent>& events)
{
    std::vector<OverlapSlot> placements(events.size());
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Longer events first among equal starts, so they take the left columns.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const SchedulerEvent& x = events[a];
        const SchedulerEvent& y = events[b];
        const DateTime xFinish = effectiveFinish(x);
        const DateTime yFinish = effectiveFinish(y);
        return std::tie(x.start, yFinish, x.id) < std::tie(y.start, xFinish, y.id);
    });

    std::vector<DateTime> columnFinish; // the last finish in each column of the open cluster
    std::vector<std::size_t> cluster;
    DateTime clusterFinish;
    const auto closeCluster = [&] {
        for (std::size_t index : cluster)
            placements[index].columnCount = int(columnFinish.size());
        cluster.clear();
        columnFinish.clear();
    };
    for (std::size_t index : order) {
        const SchedulerEvent& event = events[index];
        if (!cluster.empty() && event.start >= clusterFinish)
            closeCluster();
        const DateTime finish = effectiveFinish(event);
        auto free = std::find_if(columnFinish.begin(), columnFinish.end(),
                                 [&](DateTime columnEnd) { return columnEnd <= event.start; });
        if (free == columnFinish.end()) {
            columnFinish.push_back(finish);
            free = columnFinish.end() - 1;
        } else {
            *free = finish;
        }
        placements[index].column = int(free - columnFinish.begin());
        clusterFinish = cluster.empty() ? finish : std::max(clusterFinish, finish);
        cluster.push_back(index);
    }
    closeCluster();
    return placements;
}

} // namespace velmora
