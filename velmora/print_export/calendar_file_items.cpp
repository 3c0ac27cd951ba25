/*
 * Turns an iCalendar file into a parsed tree and sorts its top-level components for import.
 * ParseCalendarFile reads the file, checks its syntax, drops a byte order mark and requires a
 * VCALENDAR root, filling the report's error and line on each failure. CalendarFileItemsOf is then
 * run on that root. The sorted lists point into the root, so the root must outlive them.
 */
#include "velmora/print_export/calendar_file_items.h"

#include "velmora/print_export/calendar_item_reader.h"
#include "velmora/print_export/calendar_syntax.h"

#include <QFile>

namespace velmora {

namespace {

// Counts each X- property directly on the component by name, so two X-FOO lines add 2 under X-FOO;
// properties of nested components such as alarms are not counted.
void collectNotKept(icalcomponent* component, CalendarFileItems& file)
{
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        file.notKept[CalendarText(icalproperty_get_x_name(property))] += 1;
}

} // namespace

CalendarFileItems CalendarFileItemsOf(icalcomponent* root)
{
    CalendarFileItems file;
    for (icalcomponent* component = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); component;
         component = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        // Zone descriptions are skipped; other kinds that are not read as items are listed as
        // unknown, with every X- component under the single name "X-".
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT && kind != ICAL_VJOURNAL_COMPONENT) {
            file.unknown << (kind == ICAL_X_COMPONENT ? QStringLiteral("X-") : CalendarText(icalcomponent_kind_to_string(kind)));
            continue;
        }
        collectNotKept(component, file);
        // An event or task with a RECURRENCE-ID is a changed occurrence of a series; journals
        // always count as plain items.
        if (kind != ICAL_VJOURNAL_COMPONENT && !icaltime_is_null_time(icalcomponent_get_recurrenceid(component)))
            file.changedOccurrences.append(component);
        else
            file.items.append(component);
    }
    return file;
}

CalendarComponentPtr ParseCalendarFile(const QString& path, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("%1 could not be read (%2); check the name and that you may read it")
                           .arg(path, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // Syntax errors are reported with their line before any parsing happens.
    if (const std::optional<CalendarSyntaxError> problem = CheckCalendarSyntax(bytes)) {
        report.error = problem->text + QStringLiteral("; nothing was imported");
        report.errorLine = problem->line;
        return nullptr;
    }
    const QByteArray text = WithoutByteOrderMark(bytes);
    CalendarComponentPtr root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        report.error = QStringLiteral("%1 holds no calendar; nothing was imported").arg(path);
        report.errorLine = 1;
        return nullptr;
    }
    return root;
}

} // namespace velmora
