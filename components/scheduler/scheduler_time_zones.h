#pragma once
// The time zones the calendar's time rulers offer, in one fixed order: the
// settings store a zone by its index in this list. The names are the ones
// users know from the desktop they came from; each maps to an IANA zone.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace velmora {

struct SchedulerTimeZone {
    QByteArray windowsId; // "W. Europe Standard Time"
    QString displayName;  // "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"
    QByteArray ianaId;    // "Europe/Berlin"; empty when Qt knows no zone for windowsId
    // False when there is no IANA zone or the system's zone data lacks it:
    // the entry keeps its index but is not offered.
    bool available = false;
};

// Every zone, in the stored order.
const QList<SchedulerTimeZone>& SchedulerTimeZoneList();
// The zone at a stored index; invalid (the system's zone) for -1, for an
// index outside the list and for an unavailable entry.
QTimeZone SchedulerTimeZoneAt(int index);
// The index of an available entry's display name, -1 when none has it.
int SchedulerTimeZoneIndexOf(const QString& displayName);
// An invalid zone stands for the system's zone.
QTimeZone SchedulerZoneOrSystem(const QTimeZone& zone);

// The wall-clock time in zone `to` at the moment that zone `from` shows
// `minuteOfDay` minutes after midnight of `day`. A time that zone `from`
// skips (the hour lost in spring) is taken with the offset before the
// change; a time it shows twice (autumn) is the first of the two.
QDateTime SchedulerZoneTime(QDate day, int minuteOfDay, const QTimeZone& from, const QTimeZone& to);

} // namespace velmora
