#pragma once
// How one event is drawn wherever it shows: a rounded box in a wash of its
// label colour with the label's bar on the left, text that reads on the
// fill, struck out when the item is complete.

#include "components/scheduler/scheduler_event.h"

#include <QRectF>

class QPainter;

namespace velmora {

class SchedulerLook;

struct EventBoxStyle {
    bool selected = false;
    bool ghost = false;        // the would-be place during a drag
    bool complete = false;     // struck out
    bool singleLine = false;   // month and year bars: time and caption on one line
    bool showTime = true;
    bool continuesBefore = false;
    bool continuesAfter = false;
};

void PaintEventBox(QPainter& painter, SchedulerLook& look, const QRectF& rect, const SchedulerEvent& event,
                   const EventBoxStyle& style);

} // namespace velmora
