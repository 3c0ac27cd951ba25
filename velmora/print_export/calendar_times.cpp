/*
 * Converts between libical times and local DateTime values. Zoned and UTC times go through seconds
 * since the epoch into local time, while floating times and dates are copied field by field.
 * Outgoing times are written in this computer's zone, built once from libical's built-in zones, or
 * in UTC when no such zone is found.
 */
#include "velmora/print_export/calendar_times.h"

#include <QTimeZone>

namespace velmora {

DateTime LocalTimeOf(const icaltimetype& time)
{
    if (time.is_date)
        return DateTime::fromParts(time.year, time.month, time.day);
    // A UTC time without a zone object gets the UTC zone, so both cases convert the same way.
    if (icaltime_is_utc(time) || time.zone) {
        const icaltimezone* zone = time.zone ? time.zone : icaltimezone_get_utc_timezone();
        const qint64 seconds = qint64(icaltime_as_timet_with_zone(time, zone));
        return DateTime::fromQDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
    }
    return DateTime::fromParts(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

icaltimezone* LocalCalendarZone()
{
    // Built on the first call and kept for the rest of the run. UTC and an empty or unknown zone
    // id give null, and callers then write times in UTC.
    static icaltimezone* const zone = []() -> icaltimezone* {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id.isEmpty() || id == "UTC" || id == "Etc/UTC")
            return nullptr;
        icaltimezone* builtin = icaltimezone_get_builtin_timezone(id.constData());
        if (!builtin)
            return nullptr;
        // The zone's rules since 1970 as recurring observances, the form
        // other programs read, under the zone's own name rather than
        // libical's path-like one.
        icalcomponent* description = icalcomponent_new_clone(icaltimezone_get_component(builtin));
        icaltimezone_truncate_vtimezone(description, icaltime_from_timet_with_zone(0, 0, icaltimezone_get_utc_timezone()),
                                        icaltime_null_time(), 1);
        if (icalproperty* tzid = icalcomponent_get_first_property(description, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, id.constData());
        icaltimezone* own = icaltimezone_new();
        icaltimezone_set_component(own, description);
        return own;
    }();
    return zone;
}

icaltimetype CalendarTimeOf(DateTime local, icaltimezone* zone)
{
    // Without a zone the local time is turned into the same moment in UTC.
    if (!zone) {
        const QDateTime utc = local.toQDateTime().toUTC();
        return icaltime_from_timet_with_zone(utc.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    }
    // With a zone the wall-clock fields are kept as they are and the zone is attached, so the
    // moment is whatever that zone makes of them.
    icaltimetype time = icaltime_null_time();
    const QDate date = local.date();
    const QTime clock = local.time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.hour = clock.hour();
    time.minute = clock.minute();
    time.second = clock.second();
    time.is_date = 0;
    time.zone = zone;
    return time;
}

icaltimetype CalendarDateOf(DateTime day)
{
    // A date-only value with no time and no zone.
    icaltimetype time = icaltime_null_date();
    const QDate date = day.date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.is_date = 1;
    return time;
}

} // namespace velmora
