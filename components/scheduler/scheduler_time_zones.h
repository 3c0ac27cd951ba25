#pragma once
// The time zones the calendar's time rulers offer, in one fixed order: the
// settings store a zone by its index in this list.

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora {

struct SchedulerTimeZone {
    QByteArray id;       // the IANA name
    QString displayName; // "(UTC+01:00) Europe/Berlin"
};

// Every zone the system knows, ordered by offset, then name.
const QList<SchedulerTimeZone>& SchedulerTimeZoneList();
// The zone's offset from local time now, in minutes; 0 for -1 (the system's
// zone) and for an index outside the list.
int SchedulerTimeZoneOffsetMinutes(int zoneIndex);

} // namespace velmora
