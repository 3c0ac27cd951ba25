#pragma once
// The hint of an event: "start-end caption (location)", then the message on
// a line of its own; times in the short format.

#include "components/scheduler/scheduler_event.h"

#include <QString>

namespace velmora {

QString EventHintText(const SchedulerEvent& event);

} // namespace velmora
