/*
 * Builds one VCALENDAR in memory from the database and saves it with QSaveFile. ExportCalendarFile
 * drives CalendarWriter in a fixed order: appointments, their changed occurrences, tasks, their
 * changed occurrences, then notes, because changed occurrences are held back until their series
 * are in. The whole pass runs in a transaction because the writer stores a new UID in LinkInfo for
 * each row that lacks one. Those updates are committed only after the file is written, and any
 * failure rolls them back. When UIDs were stored, the data module's open queries are reopened so
 * they pick them up.
 */
#include "velmora/print_export/calendar_export.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/field.h"
#include "datastore/link_segments.h"
#include "datastore/recurrence_engine.h"
#include "platform/exception.h"
#include "velmora/lists/category_text.h"
#include "velmora/print_export/calendar_file_items.h"
#include "velmora/print_export/calendar_rules.h"
#include "velmora/print_export/calendar_times.h"
#include "velmora/shell/dm_velmora.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace velmora {

namespace {

// libical takes UTF-8 C strings; callers pass constData() of the returned temporary, which lives
// until the end of the full expression and so through the libical call.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

class CalendarWriter {
public:
    // The local zone's VTIMEZONE is copied into the calendar before any item, so the TZIDs on
    // later times resolve within the file; with no local zone, no VTIMEZONE is added.
    CalendarWriter(DbConnection& db, icalcomponent* calendar) : m_db(db), m_calendar(calendar), m_zone(LocalCalendarZone())
    {
        if (m_zone)
            icalcomponent_add_component(m_calendar, icalcomponent_new_clone(icaltimezone_get_component(m_zone)));
    }

    // Reads appointments (IsTask = 0) or tasks (any other value) in key order; only
    // RecurrenceState 0 and 1 rows are read, and state 1 rows also get their series. Returns the
    // number of components added, one per row.
    int writeItems(bool tasks)
    {
        DataSet rows(&m_db);
        rows.setSql(QStringLiteral("SELECT * FROM ITask WHERE IsTask %1 AND RecurrenceState IN (0, 1) ORDER BY ITaskID")
                        .arg(tasks ? QStringLiteral("<> 0") : QStringLiteral("= 0")));
        rows.open();
        int count = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            icalcomponent* component = icalcomponent_new(tasks ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
            // The UID is fetched first because common() and series() both put it on components;
            // fetching it may update this row's LinkInfo in the database.
            const QString uid = uidOf(rows, QStringLiteral("ITask"), QStringLiteral("ITaskID"));
            common(component, rows, uid);
            // Read for both kinds but used only by times() and series(); task start and due are
            // always written as timed values.
            const bool allDay = rows.fieldByName(QStringLiteral("IsAllDayEvent")).asBoolean();
            if (tasks)
                taskFields(component, rows);
            else
                times(component, rows, allDay);
            alarm(component, rows, tasks);
            if (rows.fieldByName(QStringLiteral("RecurrenceState")).asInteger() == 1)
                series(component, rows, uid, allDay, tasks);
            icalcomponent_add_component(m_calendar, component);
            ++count;
        }
        return count;
    }

    // Each note becomes a VJOURNAL with the shared fields; its DTSTART is the date alone of
    // TimeCreated and is left out when that is null.
    int writeNotes()
    {
        DataSet rows(&m_db);
        rows.setSql(QStringLiteral("SELECT * FROM Notes ORDER BY NoteID"));
        rows.open();
        int count = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            icalcomponent* component = icalcomponent_new(ICAL_VJOURNAL_COMPONENT);
            common(component, rows, uidOf(rows, QStringLiteral("Notes"), QStringLiteral("NoteID")));
            const Field& created = rows.fieldByName(QStringLiteral("TimeCreated"));
            if (!created.isNull())
                icalcomponent_set_dtstart(component, CalendarDateOf(created.asDateTime()));
            icalcomponent_add_component(m_calendar, component);
            ++count;
        }
        return count;
    }

    bool storedUids() const { return m_storedUids; }

private:
    // Returns the UID kept as a segment of LinkInfo. A row without one gets a new UUID with
    // "@velmora" appended, which is written back into that row's LinkInfo by its key column;
    // m_storedUids is set so the caller refreshes its queries.
    QString uidOf(DataSet& rows, const QString& table, const QString& key)
    {
        const QString linkInfo = rows.fieldByName(QStringLiteral("LinkInfo")).asString();
        QString uid = LinkSegmentValue(linkInfo, QLatin1String(kInterchangeUidTag));
        if (!uid.isEmpty())
            return uid;
        uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@velmora");
        m_db.execute(QStringLiteral("UPDATE %1 SET LinkInfo = ?1 WHERE %2 = ?2").arg(table, key),
                     {WithLinkSegment(linkInfo, QLatin1String(kInterchangeUidTag), uid),
                      rows.fieldByName(key).value()});
        m_storedUids = true;
        return uid;
    }

    // Takes ownership of property: it is added when value has text and freed otherwise, so an
    // empty subject, body or place gives no empty SUMMARY, DESCRIPTION or LOCATION.
    void text(icalcomponent* component, icalproperty* property, const QString& value)
    {
        if (value.isEmpty()) {
            icalproperty_free(property);
            return;
        }
        icalcomponent_add_property(component, property);
    }

    void common(icalcomponent* component, DataSet& rows, const QString& uid)
    {
        icalcomponent_set_uid(component, utf8(uid).constData());
        // DTSTAMP is the time of the export in UTC, not a stored value.
        icalcomponent_set_dtstamp(component, icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()));
        const QString linkInfo = rows.fieldByName(QStringLiteral("LinkInfo")).asString();
        // A missing or non-numeric sequence segment gives 0, and SEQUENCE is then left out.
        const int sequence = LinkSegmentValue(linkInfo, QLatin1String(kInterchangeSequenceTag)).toInt();
        if (sequence > 0)
            icalcomponent_set_sequence(component, sequence);
        const QString subject = rows.fieldByName(QStringLiteral("Subject")).asString();
        const QString body = rows.fieldByName(QStringLiteral("Body")).asString();
        text(component, icalproperty_new_summary(utf8(subject).constData()), subject);
        text(component, icalproperty_new_description(utf8(body).constData()), body);
        // PlaceName and IsPrivate are looked up with findField, so a table without those columns
        // simply skips them.
        if (const Field* place = rows.findField(QStringLiteral("PlaceName"))) {
            const QString location = place->asString();
            text(component, icalproperty_new_location(utf8(location).constData()), location);
        }
        // Each category becomes its own CATEGORIES property; empty names from the split are
        // dropped.
        const QStringList categories = SplitCategoryText(rows.fieldByName(QStringLiteral("Categories")).asString());
        for (const QString& name : categories)
            if (!name.isEmpty())
                icalcomponent_add_property(component, icalproperty_new_categories(utf8(name).constData()));
        // Importance 2 maps to PRIORITY 1 (highest) and a stored 0 to PRIORITY 9 (lowest); 1 or
        // null writes no PRIORITY.
        const qint64 importance = rows.fieldByName(QStringLiteral("Importance")).asInteger();
        if (importance == 2)
            icalcomponent_add_property(component, icalproperty_new_priority(1));
        else if (importance == 0 && !rows.fieldByName(QStringLiteral("Importance")).isNull())
            icalcomponent_add_property(component, icalproperty_new_priority(9));
        if (const Field* isPrivate = rows.findField(QStringLiteral("IsPrivate")); isPrivate && isPrivate->asBoolean())
            icalcomponent_add_property(component, icalproperty_new_class(ICAL_CLASS_PRIVATE));
    }

    // The property with the TZID its time needs.
    static icalproperty* zoned(icalproperty* property, const icaltimetype& time)
    {
        // The TZID is added only for a zoned local time, not for a UTC time or a date value, and
        // never twice; it is used on DUE, EXDATE and RECURRENCE-ID, which are built here as bare
        // properties.
        if (time.zone && !icaltime_is_utc(time) && !time.is_date
            && !icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
            icalproperty_add_parameter(property, icalparameter_new_tzid(icaltime_get_tzid(time)));
        return property;
    }

    icaltimetype timeOf(DateTime local, bool allDay) const
    {
        // All-day items get date values; the others get the local time in m_zone.
        return allDay ? CalendarDateOf(local) : CalendarTimeOf(local, m_zone);
    }

    void times(icalcomponent* component, DataSet& rows, bool allDay)
    {
        const DateTime start = rows.fieldByName(QStringLiteral("StartDate")).asDateTime();
        DateTime finish = rows.fieldByName(QStringLiteral("DueDate")).asDateTime();
        // An all-day end that is not after the start becomes the next day, since DTEND is
        // exclusive: start and due both on 5 March give DTEND 6 March.
        if (allDay && finish <= start)
            finish = start.datePart().addDays(1);
        icalcomponent_set_dtstart(component, timeOf(start, allDay));
        // A timed end before the start is clamped to the start.
        icalcomponent_set_dtend(component, timeOf(finish < start ? start : finish, allDay));
        // A stored BusyStatus of 0 marks the event free (TRANSPARENT); null or any other value
        // leaves the default, opaque.
        if (rows.fieldByName(QStringLiteral("BusyStatus")).asInteger() == 0
            && !rows.fieldByName(QStringLiteral("BusyStatus")).isNull())
            icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    }

    void taskFields(icalcomponent* component, DataSet& rows)
    {
        const Field& start = rows.fieldByName(QStringLiteral("StartDate"));
        const Field& due = rows.fieldByName(QStringLiteral("DueDate"));
        // A start or due without a date part counts as unset and writes nothing.
        if (!start.isNull() && start.asDateTime().hasDatePart())
            icalcomponent_set_dtstart(component, timeOf(start.asDateTime(), false));
        if (!due.isNull() && due.asDateTime().hasDatePart())
        {
            const icaltimetype time = timeOf(due.asDateTime(), false);
            icalcomponent_add_property(component, zoned(icalproperty_new_due(time), time));
        }
        icalcomponent_add_property(
            component, icalproperty_new_percentcomplete(int(rows.fieldByName(QStringLiteral("PercentComplete")).asInteger())));
        // Status indexes this table, and values outside 0 to 4 use entry 0, so Status 7 gives
        // NEEDS-ACTION; IsComplete overrides any status with COMPLETED.
        static const icalproperty_status statuses[] = {ICAL_STATUS_NEEDSACTION, ICAL_STATUS_INPROCESS,
                                                       ICAL_STATUS_COMPLETED, ICAL_STATUS_NEEDSACTION,
                                                       ICAL_STATUS_CANCELLED};
        const qint64 status = rows.fieldByName(QStringLiteral("Status")).asInteger();
        const bool complete = rows.fieldByName(QStringLiteral("IsComplete")).asBoolean();
        icalcomponent_set_status(component, complete ? ICAL_STATUS_COMPLETED
                                                     : statuses[status >= 0 && status <= 4 ? status : 0]);
        const Field& completed = rows.fieldByName(QStringLiteral("DateCompleted"));
        // COMPLETED is written only for a complete task that has a real completion date, converted
        // with no zone given.
        if (complete && !completed.isNull() && completed.asDateTime().hasDatePart())
            icalcomponent_add_property(component,
                                       icalproperty_new_completed(CalendarTimeOf(completed.asDateTime(), nullptr)));
    }

    // Adds a DISPLAY alarm only when HasReminder is set and the Reminders row exists. DISPLAY
    // needs a description, so an empty subject becomes "Reminder".
    void alarm(icalcomponent* component, DataSet& rows, bool task)
    {
        if (!rows.fieldByName(QStringLiteral("HasReminder")).asBoolean())
            return;
        const QVariant reminderId = rows.fieldByName(QStringLiteral("ReminderID")).value();
        DataSet reminder(&m_db);
        reminder.setSql(QStringLiteral("SELECT * FROM Reminders WHERE ReminderID = :id"));
        reminder.setParameter(QStringLiteral("id"), reminderId);
        reminder.open();
        if (reminder.eof())
            return;
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        const QString subject = rows.fieldByName(QStringLiteral("Subject")).asString();
        icalcomponent_add_property(alarm, icalproperty_new_description(utf8(subject.isEmpty() ? QStringLiteral("Reminder")
                                                                                               : subject)
                                                                           .constData()));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        // Tasks trigger at the absolute ReminderTime; appointments trigger relative to their
        // start, so 15 minutes gives a duration of -900 seconds.
        if (task) {
            trigger.time = CalendarTimeOf(reminder.fieldByName(QStringLiteral("ReminderTime")).asDateTime(), nullptr);
        } else {
            const qint64 minutes = reminder.fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).asInteger();
            trigger.duration = icaldurationtype_from_int(int(-minutes * 60));
        }
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(component, alarm);
    }

    // Adds the RRULE built from the row's pattern, then one EXDATE for each deleted occurrence and
    // one pending component for each changed occurrence. A missing pattern row, or a rule with no
    // frequency, writes none of these, exceptions included.
    void series(icalcomponent* component, DataSet& rows, const QString& uid, bool allDay, bool tasks)
    {
        DataSet patterns(&m_db);
        patterns.setSql(QStringLiteral("SELECT * FROM IRecurrencePattern WHERE IRecurrencePatternID = :id"));
        patterns.setParameter(QStringLiteral("id"), rows.fieldByName(QStringLiteral("IRecurrencePatternID")).value());
        patterns.open();
        if (patterns.eof())
            return;
        const RecurrencePattern pattern = RecurrencePattern::fromDataSet(patterns);
        const icalrecurrencetype rule = RuleOfPattern(pattern);
        if (rule.freq == ICAL_NO_RECURRENCE)
            return;
        icalcomponent_add_property(component, icalproperty_new_rrule(rule));

        DataSet exceptions(&m_db);
        // The LEFT JOIN keeps occurrences that have no ITask row, such as deleted ones; their t.*
        // columns are then null.
        exceptions.setSql(QStringLiteral("SELECT e.OriginalDate, e.IsDeleted, t.* FROM Exceptions e "
                                         "LEFT JOIN ITask t ON t.ITaskID = e.ITaskID WHERE e.ParentID = :id "
                                         "ORDER BY e.OriginalDate"));
        exceptions.setParameter(QStringLiteral("id"), rows.fieldByName(QStringLiteral("ITaskID")).value());
        exceptions.open();
        for (exceptions.first(); !exceptions.eof(); exceptions.next()) {
            DateTime original = exceptions.fieldByName(QStringLiteral("OriginalDate")).asDateTime();
            // The occurrence is named by its original start.
            if (!allDay)
                original = original.datePart() + pattern.startTime.timePart();
            if (exceptions.fieldByName(QStringLiteral("IsDeleted")).asBoolean()) {
                const icaltimetype time = timeOf(original, allDay);
                icalcomponent_add_property(component, zoned(icalproperty_new_exdate(time), time));
                continue;
            }
            // A changed occurrence whose ITask row is missing is skipped.
            if (exceptions.fieldByName(QStringLiteral("ITaskID")).isNull())
                continue;
            // The changed copy shares the series UID and is told apart by RECURRENCE-ID; its own
            // times use the exception row's IsAllDayEvent, while RECURRENCE-ID uses the series'
            // all-day flag.
            icalcomponent* changed = icalcomponent_new(tasks ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
            icalcomponent_set_uid(changed, utf8(uid).constData());
            icalcomponent_set_dtstamp(changed, icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()));
            const icaltimetype originalTime = timeOf(original, allDay);
            icalcomponent_add_property(changed, zoned(icalproperty_new_recurrenceid(originalTime), originalTime));
            const QString subject = exceptions.fieldByName(QStringLiteral("Subject")).asString();
            const QString body = exceptions.fieldByName(QStringLiteral("Body")).asString();
            text(changed, icalproperty_new_summary(utf8(subject).constData()), subject);
            text(changed, icalproperty_new_description(utf8(body).constData()), body);
            if (tasks)
                taskFields(changed, exceptions);
            else
                times(changed, exceptions, exceptions.fieldByName(QStringLiteral("IsAllDayEvent")).asBoolean());
            // Held back until addChangedOccurrences, so the calendar lists it after every series
            // of its kind.
            m_changed.append(changed);
        }
    }

public:
    // Changed occurrences go after the series of their kind, as readers
    // expect the series first.
    void addChangedOccurrences()
    {
        // Adding hands ownership to m_calendar; clearing then keeps the next kind from adding the
        // same components again. With nothing pending, it adds nothing.
        for (icalcomponent* changed : std::as_const(m_changed))
            icalcomponent_add_component(m_calendar, changed);
        m_changed.clear();
    }

private:
    DbConnection& m_db;
    icalcomponent* m_calendar;
    icaltimezone* m_zone;
    QList<icalcomponent*> m_changed;
    bool m_storedUids = false;
};

} // namespace

QString CalendarExportResult::summary(const QString& path) const
{
    if (!ok())
        return error;
    return QStringLiteral("%1 events, %2 tasks and %3 notes written to %4").arg(events).arg(tasks).arg(notes).arg(path);
}

// parts is a bitmask of CalendarParts; a part that is left out keeps its count at 0.
CalendarExportResult ExportCalendarFile(TDMVelmora& dm, const QString& path, int parts)
{
    CalendarExportResult result;
    // Without a connection, nothing is built or written.
    DbConnection* db = dm.ADOConnectionVelmora();
    if (!db) {
        result.error = QStringLiteral("The database is not open; open it and export again.");
        return result;
    }
    CalendarComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Velmora//Velmora//EN"));
    bool storedUids = false;
    try {
        db->beginTransaction();
        try {
            CalendarWriter writer(*db, calendar.get());
            if (parts & int(CalendarParts::Appointments))
                result.events = writer.writeItems(false);
            // Flushes the appointments' changed occurrences before any task is written; it also
            // runs when Appointments is not requested, and then adds nothing.
            writer.addChangedOccurrences();
            if (parts & int(CalendarParts::Tasks))
                result.tasks = writer.writeItems(true);
            writer.addChangedOccurrences();
            if (parts & int(CalendarParts::Notes))
                result.notes = writer.writeNotes();
            // Copied out of the writer, which goes out of scope with this block.
            storedUids = writer.storedUids();

            QSaveFile file(path);
            const char* text = icalcomponent_as_ical_string(calendar.get());
            // QSaveFile writes to a temporary file and replaces path only on commit, so a failed
            // export leaves any existing file as it was; each failure throws with the file's error
            // text.
            if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
                throw Exception(QStringLiteral("%1 could not be written (%2); check that the folder can be written "
                                               "and has free space")
                                    .arg(path, file.errorString()));
            // The stored UIDs are committed only once the file is in place.
            db->commit();
        } catch (...) {
            // Any failure, including the write above, undoes the UID updates before the outer
            // handler turns it into an error.
            db->rollback();
            throw;
        }
    } catch (const std::exception& error) {
        // The counts are reset so that a failed result reports nothing written.
        result = CalendarExportResult();
        result.error = Exception::messageOf(error);
    }
    if (storedUids) {
        // Open queries are reopened so they see the new LinkInfo; a query that is being edited is
        // left alone.
        for (DataSet* query : {dm.qryAppointments(), dm.qryTasks(), dm.qryNotes()})
            if (query && query->isActive() && !query->isEditing())
                dm.OpenQuery(query);
    }
    return result;
}

} // namespace velmora
