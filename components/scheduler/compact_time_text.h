#pragma once
// Times of day where room is short (rulers, event boxes): hours and minutes
// only, in the locale's 12- or 24-hour habit.

#include "foundation/date_time.h"

#include <QString>
#include <QTime>

namespace velmora {

QString CompactTimeText(QTime time);
inline QString CompactTimeText(DateTime moment)
{
    return CompactTimeText(moment.time());
}

} // namespace velmora
