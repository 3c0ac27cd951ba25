/*
 * Turns one libical component into a CalendarItem, or into a phrase saying why it is skipped.
 * ReadCalendarItem reads texts, flags and times, then the repeat rule with its EXDATEs, and
 * finally the first alarm through readAlarm, which needs the start and end already settled. Small
 * helpers map PRIORITY, STATUS and CATEGORIES onto the values that the item rows keep. Journal
 * entries stop after their start, so they carry no end, rule or reminder.
 */
#include "velmora/print_export/calendar_item_reader.h"

#include "velmora/lists/category_text.h"
#include "velmora/print_export/calendar_rules.h"
#include "velmora/print_export/calendar_times.h"

#include <QCryptographicHash>

#include <algorithm>

namespace velmora {

QString CalendarText(const char* text)
{
    // A null pointer from libical becomes an empty string.
    return QString::fromUtf8(text ? text : "");
}

CalendarItemKind CalendarItemKindOf(icalcomponent* component)
{
    switch (icalcomponent_isa(component)) {
    case ICAL_VTODO_COMPONENT: return CalendarItemKind::Todo;
    case ICAL_VJOURNAL_COMPONENT: return CalendarItemKind::Journal;
    default: return CalendarItemKind::Event;
    }
}

namespace {

// 1 high, 0 low, as the item editors keep Importance; 0 in the file means none given.
int importanceOf(int priority)
{
    // PRIORITY 3 gives 2, 7 gives 0, and 0, 5 or any out-of-range value gives 1.
    if (priority >= 1 && priority <= 4)
        return 2;
    if (priority >= 6 && priority <= 9)
        return 0;
    return 1;
}

int statusOf(icalproperty_status status, int percent)
{
    // Explicit in-process, completed and cancelled map to 1, 2 and 4. Any other status follows the
    // percentage: NEEDS-ACTION at 40% gives 1, at 0% gives 0.
    switch (status) {
    case ICAL_STATUS_INPROCESS: return 1;
    case ICAL_STATUS_COMPLETED: return 2;
    case ICAL_STATUS_CANCELLED: return 4;
    default: return percent > 0 ? 1 : 0;
    }
}

// The reminder of the first alarm: minutes before the start, or a moment.
void readAlarm(icalcomponent* component, CalendarItem& item)
{
    // Only the first VALARM, and only its first TRIGGER, are read.
    icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT);
    if (!alarm)
        return;
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return;
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    // An absolute trigger on an event with a start becomes minutes before that start: start 10:00
    // and trigger 09:45 give 15.
    if (!icaltime_is_null_time(value.time)) {
        const DateTime moment = LocalTimeOf(value.time);
        if (item.kind == CalendarItemKind::Todo || !item.start)
            item.alarmAt = moment;
        else
            item.alarmMinutes = (item.start->msecs() - moment.msecs()) / DateTime::kMsecsPerMinute;
        return;
    }
    // A relative trigger is a signed duration in seconds, negative before its anchor.
    qint64 seconds = icaldurationtype_as_int(value.duration);
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    // The anchor is the end when the trigger is RELATED=END, or when there is no start.
    const std::optional<DateTime> anchor = fromEnd || !item.start ? item.finish : item.start;
    if (item.kind == CalendarItemKind::Todo) {
        // A to-do with neither start nor due gets no reminder.
        if (anchor)
            item.alarmAt = anchor->addSecs(seconds);
        return;
    }
    // Shifts an end-related offset onto the start. For a 60-minute event with -PT15M from the end,
    // -900 + 3600 = 2700 seconds, which clamps to 0 minutes.
    if (fromEnd && item.start && item.finish)
        seconds += (item.finish->msecs() - item.start->msecs()) / 1000;
    // A start-related -PT30M gives 30. Triggers that fall after the start clamp to 0, a reminder
    // at the start.
    item.alarmMinutes = std::max<qint64>(0, -seconds / 60);
}

QString categoriesOf(icalcomponent* component)
{
    // Every CATEGORIES property is merged into one list before normalising.
    QStringList names;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_CATEGORIES_PROPERTY))
        names << SplitCategoryText(CalendarText(icalproperty_get_categories(property)));
    return NormalizeCategoryText(names.join(QLatin1Char(',')));
}

// The item the component stands for, or why it stands for none.
} // namespace

std::variant<CalendarItem, QString> ReadCalendarItem(icalcomponent* component)
{
    const CalendarItemKind kind = CalendarItemKindOf(component);
    CalendarItem item;
    item.kind = kind;
    item.uid = CalendarText(icalcomponent_get_uid(component)).trimmed();
    if (item.uid.isEmpty()) {
        // Made from the item's own text, so the same file gives the same UID
        // the next time it is imported.
        const QByteArray text(icalcomponent_as_ical_string(component));
        // The UID becomes "velmora-" followed by 40 hex digits of the SHA-1.
        item.uid = QStringLiteral("velmora-")
            + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
    }
    // Without a SEQUENCE property the sequence stays 0.
    if (icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY))
        item.sequence = icalcomponent_get_sequence(component);
    item.subject = CalendarText(icalcomponent_get_summary(component)).trimmed();
    item.body = CalendarText(icalcomponent_get_description(component));
    item.location = CalendarText(icalcomponent_get_location(component)).trimmed();
    item.categories = categoriesOf(component);
    if (icalproperty* priority = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY))
        item.importance = importanceOf(icalproperty_get_priority(priority));
    if (icalproperty* access = icalcomponent_get_first_property(component, ICAL_CLASS_PROPERTY)) {
        const icalproperty_class value = icalproperty_get_class(access);
        // CONFIDENTIAL is kept as private too.
        item.isPrivate = value == ICAL_CLASS_PRIVATE || value == ICAL_CLASS_CONFIDENTIAL;
    }
    if (icalproperty* transparency = icalcomponent_get_first_property(component, ICAL_TRANSP_PROPERTY))
        item.free = icalproperty_get_transp(transparency) == ICAL_TRANSP_TRANSPARENT;

    const icaltimetype start = icalcomponent_get_dtstart(component);
    if (!icaltime_is_null_time(start)) {
        item.start = LocalTimeOf(start);
        // A DATE-valued DTSTART marks the item as all-day.
        item.allDay = start.is_date;
    }
    if (kind == CalendarItemKind::Journal)
        return item;

    if (kind == CalendarItemKind::Event) {
        // This phrase follows the label, like every returned reason.
        if (!item.start)
            return QStringLiteral("has no start (DTSTART)");
        const icaltimetype end = icalcomponent_get_dtend(component);
        if (!icaltime_is_null_time(end))
            item.finish = LocalTimeOf(end);
        // A missing end, or one before the start, becomes the next day for all-day events and the
        // start itself otherwise.
        if (!item.finish || *item.finish < *item.start)
            item.finish = item.allDay ? item.start->addDays(1) : *item.start;
        // An all-day event whose end equals its start also ends a day later, so it always spans at
        // least one day.
        if (item.allDay && *item.finish <= *item.start)
            item.finish = item.start->addDays(1);
    } else {
        const icaltimetype due = icalcomponent_get_due(component);
        if (!icaltime_is_null_time(due))
            item.finish = LocalTimeOf(due);
        if (icalproperty* percent = icalcomponent_get_first_property(component, ICAL_PERCENTCOMPLETE_PROPERTY))
            item.percent = std::clamp(icalproperty_get_percentcomplete(percent), 0, 100);
        item.status = statusOf(icalcomponent_get_status(component), item.percent);
        if (icalproperty* completed = icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY))
            item.completed = LocalTimeOf(icalproperty_get_completed(completed));
        // A completed to-do is forced to 100%. When COMPLETED is absent, its completion time falls
        // back to due, then start, then a default DateTime.
        if (item.status == 2) {
            item.percent = 100;
            if (!item.completed)
                item.completed = item.finish ? *item.finish : item.start.value_or(DateTime());
        }
    }

    const icaltimetype recurrenceId = icalcomponent_get_recurrenceid(component);
    // A RECURRENCE-ID marks this component as a changed occurrence of a series.
    if (!icaltime_is_null_time(recurrenceId))
        item.recurrenceId = LocalTimeOf(recurrenceId);

    if (icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY))
        return QStringLiteral("repeats on single extra dates (RDATE), which a series cannot hold");
    if (icalproperty* rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)) {
        if (icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
            return QStringLiteral("has more than one repeat rule");
        // A to-do without DTSTART repeats from its due moment.
        const std::optional<DateTime> anchor = item.start ? item.start : item.finish;
        if (!anchor)
            return QStringLiteral("repeats but has no date");
        // The length in minutes is 0 unless both ends are known.
        const int minutes = item.start && item.finish
            ? int((item.finish->msecs() - item.start->msecs()) / DateTime::kMsecsPerMinute)
            : 0;
        std::variant<RecurrencePattern, QString> pattern =
            PatternOfRule(icalproperty_get_rrule(rrule), *anchor, minutes, item.allDay);
        if (const QString* reason = std::get_if<QString>(&pattern))
            return *reason;
        item.pattern = std::get<RecurrencePattern>(pattern);
        for (icalproperty* exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate;
             exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
            icaltimetype time = icalproperty_get_exdate(exdate);
            // When libical left a floating EXDATE that carries a TZID, the zone is looked up in
            // the parent calendar, so that LocalTimeOf converts it from the right zone.
            if (!time.zone && !icaltime_is_utc(time))
                if (icalparameter* tzid = icalproperty_get_first_parameter(exdate, ICAL_TZID_PARAMETER))
                    time.zone = icalcomponent_get_timezone(icalcomponent_get_parent(component),
                                                           icalparameter_get_tzid(tzid));
            DateTime day = LocalTimeOf(time);
            // A date-only EXDATE on a timed series takes the anchor's time of day: on a series at
            // 09:30, it becomes that day at 09:30, matching the occurrence start.
            if (time.is_date && !item.allDay)
                day = day + anchor->timePart();
            item.deletedOccurrences.append(day);
        }
    }
    readAlarm(component, item);
    return item;
}

} // namespace velmora
