#include "velmora/print_export/calendar_import.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/field.h"
#include "datastore/link_segments.h"
#include "datastore/occurrence_rows.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_timing.h"
#include "platform/exception.h"
#include "velmora/lists/category_text.h"
#include "velmora/print_export/calendar_rules.h"
#include "velmora/print_export/calendar_syntax.h"
#include "velmora/print_export/calendar_times.h"
#include "velmora/shell/dm_velmora.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMap>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

namespace {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

constexpr int kDeletedState = 3;
constexpr int kChangedState = 4;

enum class ItemKind { Event, Todo, Journal };

// What one component of the file says, in our terms.
struct CalendarItem {
    ItemKind kind = ItemKind::Event;
    QString uid;
    int sequence = 0;
    QString subject;
    QString body;
    QString location;
    QString categories;
    bool allDay = false;
    std::optional<DateTime> start;
    std::optional<DateTime> finish; // an event's end, a to-do's due moment
    std::optional<RecurrencePattern> pattern;
    QList<DateTime> deletedOccurrences;
    std::optional<DateTime> recurrenceId;
    std::optional<qint64> alarmMinutes; // before the start (events)
    std::optional<DateTime> alarmAt;    // the moment itself (to-dos)
    int importance = 1;
    bool isPrivate = false;
    bool free = false;
    int percent = 0;
    int status = 0;
    std::optional<DateTime> completed;
};

QString textOf(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QString describe(const CalendarItem& item)
{
    const char* what = item.kind == ItemKind::Event ? "event" : item.kind == ItemKind::Todo ? "to-do" : "journal entry";
    return QStringLiteral("The %1 \"%2\"").arg(QLatin1String(what), item.subject.isEmpty() ? item.uid : item.subject);
}

// 1 high, 0 low, as the item editors keep Importance; 0 in the file means none given.
int importanceOf(int priority)
{
    if (priority >= 1 && priority <= 4)
        return 2;
    if (priority >= 6 && priority <= 9)
        return 0;
    return 1;
}

int statusOf(icalproperty_status status, int percent)
{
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
    icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT);
    if (!alarm)
        return;
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return;
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(value.time)) {
        const DateTime moment = LocalTimeOf(value.time);
        if (item.kind == ItemKind::Todo || !item.start)
            item.alarmAt = moment;
        else
            item.alarmMinutes = (item.start->msecs() - moment.msecs()) / DateTime::kMsecsPerMinute;
        return;
    }
    qint64 seconds = icaldurationtype_as_int(value.duration);
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    const std::optional<DateTime> anchor = fromEnd || !item.start ? item.finish : item.start;
    if (item.kind == ItemKind::Todo) {
        if (anchor)
            item.alarmAt = anchor->addSecs(seconds);
        return;
    }
    if (fromEnd && item.start && item.finish)
        seconds += (item.finish->msecs() - item.start->msecs()) / 1000;
    item.alarmMinutes = std::max<qint64>(0, -seconds / 60);
}

QString categoriesOf(icalcomponent* component)
{
    QStringList names;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_CATEGORIES_PROPERTY))
        names << SplitCategoryText(textOf(icalproperty_get_categories(property)));
    return NormalizeCategoryText(names.join(QLatin1Char(',')));
}

// The item the component stands for, or why it stands for none.
std::variant<CalendarItem, QString> readItem(icalcomponent* component, ItemKind kind)
{
    CalendarItem item;
    item.kind = kind;
    item.uid = textOf(icalcomponent_get_uid(component)).trimmed();
    if (item.uid.isEmpty()) {
        // Made from the item's own text, so the same file gives the same UID
        // the next time it is imported.
        const QByteArray text(icalcomponent_as_ical_string(component));
        item.uid = QStringLiteral("velmora-")
            + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
    }
    if (icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY))
        item.sequence = icalcomponent_get_sequence(component);
    item.subject = textOf(icalcomponent_get_summary(component)).trimmed();
    item.body = textOf(icalcomponent_get_description(component));
    item.location = textOf(icalcomponent_get_location(component)).trimmed();
    item.categories = categoriesOf(component);
    if (icalproperty* priority = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY))
        item.importance = importanceOf(icalproperty_get_priority(priority));
    if (icalproperty* access = icalcomponent_get_first_property(component, ICAL_CLASS_PROPERTY)) {
        const icalproperty_class value = icalproperty_get_class(access);
        item.isPrivate = value == ICAL_CLASS_PRIVATE || value == ICAL_CLASS_CONFIDENTIAL;
    }
    if (icalproperty* transparency = icalcomponent_get_first_property(component, ICAL_TRANSP_PROPERTY))
        item.free = icalproperty_get_transp(transparency) == ICAL_TRANSP_TRANSPARENT;

    const icaltimetype start = icalcomponent_get_dtstart(component);
    if (!icaltime_is_null_time(start)) {
        item.start = LocalTimeOf(start);
        item.allDay = start.is_date;
    }
    if (kind == ItemKind::Journal)
        return item;

    if (kind == ItemKind::Event) {
        if (!item.start)
            return QStringLiteral("has no start (DTSTART)");
        const icaltimetype end = icalcomponent_get_dtend(component);
        if (!icaltime_is_null_time(end))
            item.finish = LocalTimeOf(end);
        if (!item.finish || *item.finish < *item.start)
            item.finish = item.allDay ? item.start->addDays(1) : *item.start;
        if (item.allDay && *item.finish <= *item.start)
            item.finish = item.start->addDays(1);
        const icaltimetype recurrenceId = icalcomponent_get_recurrenceid(component);
        if (!icaltime_is_null_time(recurrenceId))
            item.recurrenceId = LocalTimeOf(recurrenceId);
    } else {
        const icaltimetype due = icalcomponent_get_due(component);
        if (!icaltime_is_null_time(due))
            item.finish = LocalTimeOf(due);
        if (icalproperty* percent = icalcomponent_get_first_property(component, ICAL_PERCENTCOMPLETE_PROPERTY))
            item.percent = std::clamp(icalproperty_get_percentcomplete(percent), 0, 100);
        item.status = statusOf(icalcomponent_get_status(component), item.percent);
        if (icalproperty* completed = icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY))
            item.completed = LocalTimeOf(icalproperty_get_completed(completed));
        if (item.status == 2) {
            item.percent = 100;
            if (!item.completed)
                item.completed = item.finish ? *item.finish : item.start.value_or(DateTime());
        }
    }

    if (icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY))
        return QStringLiteral("repeats on single extra dates (RDATE), which a series cannot hold");
    if (icalproperty* rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)) {
        if (icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
            return QStringLiteral("has more than one repeat rule");
        const std::optional<DateTime> anchor = item.start ? item.start : item.finish;
        if (!anchor)
            return QStringLiteral("repeats but has no date");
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
            if (!time.zone && !icaltime_is_utc(time))
                if (icalparameter* tzid = icalproperty_get_first_parameter(exdate, ICAL_TZID_PARAMETER))
                    time.zone = icalcomponent_get_timezone(icalcomponent_get_parent(component),
                                                           icalparameter_get_tzid(tzid));
            DateTime day = LocalTimeOf(time);
            if (time.is_date && !item.allDay)
                day = day + item.start->timePart();
            item.deletedOccurrences.append(day);
        }
    }
    readAlarm(component, item);
    return item;
}

// The file's items in the order they are written: series before the
// occurrences that change them.
struct FileItems {
    QList<icalcomponent*> items;
    QList<icalcomponent*> changedOccurrences;
    QStringList unknown;
    QMap<QString, int> notKept; // X- property name: times
};

void collectNotKept(icalcomponent* component, FileItems& file)
{
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY))
        file.notKept[textOf(icalproperty_get_x_name(property))] += 1;
}

FileItems itemsOf(icalcomponent* root)
{
    FileItems file;
    for (icalcomponent* component = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); component;
         component = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT && kind != ICAL_VJOURNAL_COMPONENT) {
            file.unknown << (kind == ICAL_X_COMPONENT ? QStringLiteral("X-") : textOf(icalcomponent_kind_to_string(kind)));
            continue;
        }
        collectNotKept(component, file);
        if (kind == ICAL_VEVENT_COMPONENT && !icaltime_is_null_time(icalcomponent_get_recurrenceid(component)))
            file.changedOccurrences.append(component);
        else
            file.items.append(component);
    }
    return file;
}

ComponentPtr parseFile(const QString& path, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("%1 could not be read (%2); check the name and that you may read it")
                           .arg(path, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (const std::optional<CalendarSyntaxError> problem = CheckCalendarSyntax(bytes)) {
        report.error = problem->text + QStringLiteral("; nothing was imported");
        report.errorLine = problem->line;
        return nullptr;
    }
    const QByteArray text = WithoutByteOrderMark(bytes);
    ComponentPtr root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        report.error = QStringLiteral("%1 holds no calendar; nothing was imported").arg(path);
        report.errorLine = 1;
        return nullptr;
    }
    return root;
}

// Writes the items into the data module's queries.
class CalendarWriter {
public:
    explicit CalendarWriter(TDMVelmora& dm) : m_dm(dm), m_db(*dm.ADOConnectionVelmora()) {}

    // The stored item with the UID: its key and SEQUENCE.
    struct Stored {
        qint64 id = 0;
        int sequence = 0;
    };
    std::optional<Stored> find(ItemKind kind, const QString& uid)
    {
        const QString segment = FormatLinkSegment(QLatin1String(kInterchangeUidTag), uid);
        const QString sql = kind == ItemKind::Journal
            ? QStringLiteral("SELECT NoteID FROM Notes WHERE instr(LinkInfo, ?1) > 0 LIMIT 1")
            : QStringLiteral("SELECT ITaskID FROM ITask WHERE IsTask %1 AND RecurrenceState IN (0, 1) "
                             "AND instr(LinkInfo, ?1) > 0 LIMIT 1")
                  .arg(kind == ItemKind::Todo ? QStringLiteral("<> 0") : QStringLiteral("= 0"));
        const QVariant id = m_db.scalar(sql, {segment});
        if (id.isNull() || !id.isValid())
            return std::nullopt;
        const QString linkSql = kind == ItemKind::Journal
            ? QStringLiteral("SELECT LinkInfo FROM Notes WHERE NoteID = ?1")
            : QStringLiteral("SELECT LinkInfo FROM ITask WHERE ITaskID = ?1");
        const QString linkInfo = m_db.scalar(linkSql, {id}).toString();
        return Stored{id.toLongLong(),
                      LinkSegmentValue(linkInfo, QLatin1String(kInterchangeSequenceTag)).toInt()};
    }

    // Adds the item, or with existing rewrites that row; its key.
    qint64 write(const CalendarItem& item, qint64 existing)
    {
        if (item.kind == ItemKind::Journal)
            return writeNote(item, existing);
        DataSet* items = itemsOf(item.kind);
        DataSet* patterns = m_dm.qryRecurrences();
        DataSet* reminders = m_dm.qryReminders();
        items->checkBrowseMode();
        patterns->checkBrowseMode();
        reminders->checkBrowseMode();
        if (existing != 0) {
            removeOccurrenceRows(existing);
            m_dm.OpenQuery(items);
            if (!items->locate(QStringLiteral("ITaskID"), existing))
                throw Exception(QStringLiteral("%1 vanished while it was updated").arg(describe(item)));
            if (items->fieldByName(QStringLiteral("HasReminder")).asBoolean()
                && !item.alarmMinutes && !item.alarmAt)
                m_dm.SetReminderLink(items, reminders, false);
            items->checkBrowseMode();
            items->edit();
        } else {
            items->append();
        }
        const bool isTask = item.kind == ItemKind::Todo;
        set(items, "IsTask", isTask);
        set(items, "Subject", item.subject.left(255));
        set(items, "Body", item.body);
        set(items, "Categories", item.categories);
        set(items, "PlaceName", item.location.isEmpty() ? QVariant() : QVariant(item.location.left(255)));
        set(items, "Importance", item.importance);
        set(items, "IsPrivate", item.isPrivate);
        set(items, "IsAllDayEvent", item.allDay);
        setDate(items, "StartDate", item.start);
        setDate(items, "DueDate", item.finish);
        const qint64 minutes = item.start && item.finish
            ? (item.finish->msecs() - item.start->msecs()) / DateTime::kMsecsPerMinute
            : 0;
        set(items, "Duration", minutes);
        if (isTask) {
            set(items, "PercentComplete", item.percent);
            set(items, "Status", item.status);
            set(items, "IsComplete", item.status == 2);
            setDate(items, "DateCompleted", item.completed);
        } else {
            set(items, "BusyStatus", item.free ? 0 : 2);
        }
        QString linkInfo = items->fieldByName(QStringLiteral("LinkInfo")).asString();
        linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeUidTag), item.uid);
        linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeSequenceTag), QString::number(item.sequence));
        set(items, "LinkInfo", linkInfo);
        writePattern(items, patterns, item);

        const bool remind = item.alarmMinutes || item.alarmAt;
        std::optional<DateTime> remindAt;
        if (item.alarmAt)
            remindAt = *item.alarmAt;
        else if (item.alarmMinutes && item.start)
            remindAt = AppointmentReminderMoment(*item.start, *item.alarmMinutes);
        if (remind && remindAt) {
            const qint64 reminderId = items->fieldByName(QStringLiteral("ReminderID")).asInteger();
            if (!items->fieldByName(QStringLiteral("HasReminder")).asBoolean() || reminderId == 0
                || !reminders->locate(QStringLiteral("ReminderID"), reminderId))
                m_dm.SetReminderLink(items, reminders, true);
            else
                reminders->edit();
            reminders->fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).setValue(item.alarmMinutes.value_or(0));
            reminders->fieldByName(QStringLiteral("ReminderTime")).setDateTime(*remindAt);
            reminders->fieldByName(QStringLiteral("ReminderNewTime")).setDateTime(*remindAt);
            post(reminders, item);
            reminders->checkBrowseMode();
        }
        post(items, item);
        const qint64 id = items->fieldByName(QStringLiteral("ITaskID")).asInteger();
        if (remind && remindAt) {
            if (isTask)
                TimeTaskReminder(items, patterns, reminders, *remindAt);
            else
                TimeAppointmentReminder(items, patterns, reminders, *item.start, *item.alarmMinutes, true);
        }
        items->checkBrowseMode();
        reminders->checkBrowseMode();
        for (const DateTime& original : item.deletedOccurrences)
            occurrence(id, original, kDeletedState, item);
        return id;
    }

    // The occurrence of the series (master) the item changes.
    void writeChangedOccurrence(qint64 master, const CalendarItem& item)
    {
        const qint64 id = occurrence(master, *item.recurrenceId, kChangedState, item);
        DataSet* items = m_dm.qryAppointments();
        if (!items->locate(QStringLiteral("ITaskID"), id))
            throw Exception(QStringLiteral("%1 could not be written").arg(describe(item)));
        items->edit();
        set(items, "Subject", item.subject.left(255));
        set(items, "Body", item.body);
        set(items, "PlaceName", item.location.isEmpty() ? QVariant() : QVariant(item.location.left(255)));
        setDate(items, "StartDate", item.start);
        setDate(items, "DueDate", item.finish);
        set(items, "Duration", qint64((item.finish->msecs() - item.start->msecs()) / DateTime::kMsecsPerMinute));
        set(items, "IsAllDayEvent", item.allDay);
        post(items, item);
        if (items->fieldByName(QStringLiteral("HasReminder")).asBoolean()) {
            DataSet* reminders = m_dm.qryReminders();
            const qint64 minutes = item.alarmMinutes.value_or(
                reminders->locate(QStringLiteral("ReminderID"), items->fieldByName(QStringLiteral("ReminderID")).value())
                    ? reminders->fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).asInteger()
                    : 0);
            TimeAppointmentReminder(items, m_dm.qryRecurrences(), reminders, *item.start, minutes, false);
        }
        items->checkBrowseMode();
    }

    bool isSeries(qint64 id)
    {
        return m_db.scalar(QStringLiteral("SELECT RecurrenceState FROM ITask WHERE ITaskID = ?1"), {id}).toInt() == 1;
    }

private:
    DataSet* itemsOf(ItemKind kind) const
    {
        return kind == ItemKind::Todo ? m_dm.qryTasks() : m_dm.qryAppointments();
    }
    static void set(DataSet* data, const char* field, const QVariant& value)
    {
        data->fieldByName(QLatin1String(field)).setValue(value);
    }
    static void setDate(DataSet* data, const char* field, const std::optional<DateTime>& value)
    {
        if (value)
            data->fieldByName(QLatin1String(field)).setDateTime(*value);
        else
            data->fieldByName(QLatin1String(field)).setNull();
    }
    static void post(DataSet* data, const CalendarItem& item)
    {
        if (!PostEdition(data))
            throw Exception(QStringLiteral("%1 could not be written").arg(describe(item)));
    }

    // The deleted and changed occurrences of a series go before it is
    // written again: the file says afresh which there are.
    void removeOccurrenceRows(qint64 master)
    {
        const QVariantList key{master};
        m_db.execute(QStringLiteral("DELETE FROM Reminders WHERE ReminderID IN (SELECT ReminderID FROM ITask "
                                    "WHERE ParentID = ?1 AND RecurrenceState IN (3, 4))"),
                     key);
        m_db.execute(QStringLiteral("DELETE FROM ITask WHERE ParentID = ?1 AND RecurrenceState IN (3, 4)"), key);
        m_db.execute(QStringLiteral("DELETE FROM Exceptions WHERE ParentID = ?1"), key);
        m_dm.OpenQuery(m_dm.qryExceptions());
        m_dm.OpenQuery(m_dm.qryReminders());
    }

    void writePattern(DataSet* items, DataSet* patterns, const CalendarItem& item)
    {
        const qint64 patternId = items->fieldByName(QStringLiteral("IRecurrencePatternID")).asInteger();
        const bool hasRow = patternId != 0 && patterns->locate(QStringLiteral("IRecurrencePatternID"), patternId);
        if (!item.pattern) {
            if (hasRow) {
                patterns->deleteRecord();
            }
            items->fieldByName(QStringLiteral("IRecurrencePatternID")).setNull();
            set(items, "IsRecurring", false);
            set(items, "RecurrenceState", 0);
            return;
        }
        const RecurrencePattern& pattern = *item.pattern;
        if (hasRow)
            patterns->edit();
        else
            patterns->append();
        set(patterns, "RecurrenceType", pattern.recurrenceType);
        set(patterns, "Interval", pattern.interval);
        set(patterns, "DayOfWeekMask", pattern.dayOfWeekMask);
        set(patterns, "DayOfMonth", pattern.dayOfMonth);
        set(patterns, "Instance", pattern.instance);
        set(patterns, "MonthOfYear", pattern.monthOfYear);
        patterns->fieldByName(QStringLiteral("PatternStartDate")).setDateTime(pattern.patternStartDate);
        if (pattern.noEndDate)
            patterns->fieldByName(QStringLiteral("PatternEndDate")).setNull();
        else
            patterns->fieldByName(QStringLiteral("PatternEndDate")).setDateTime(pattern.patternEndDate);
        set(patterns, "NoEndDate", pattern.noEndDate);
        set(patterns, "EndType", pattern.endType);
        set(patterns, "Occurrences", pattern.occurrences);
        patterns->fieldByName(QStringLiteral("StartTime")).setDateTime(pattern.startTime);
        patterns->fieldByName(QStringLiteral("EndTime")).setDateTime(pattern.endTime);
        set(patterns, "Duration", pattern.duration);
        set(patterns, "Regenerate", false);
        post(patterns, item);
        patterns->checkBrowseMode();
        set(items, "IRecurrencePatternID", patterns->fieldByName(QStringLiteral("IRecurrencePatternID")).value());
        set(items, "IsRecurring", true);
        set(items, "RecurrenceState", 1);
    }

    // The occurrence row of the series for the original start, as the
    // calendar makes it when one occurrence is deleted or moved.
    qint64 occurrence(qint64 master, DateTime original, int state, const CalendarItem& item)
    {
        DataSet* items = m_dm.qryAppointments();
        DataSet* patterns = m_dm.qryRecurrences();
        if (!items->locate(QStringLiteral("ITaskID"), master)
            || !patterns->locate(QStringLiteral("IRecurrencePatternID"),
                                 items->fieldByName(QStringLiteral("IRecurrencePatternID")).value()))
            throw Exception(QStringLiteral("%1 could not be written: its series is missing").arg(describe(item)));
        const qint64 id = CreateOccurrence(items, m_dm.qryExceptions(), patterns, m_dm.qryReminders(), original, state);
        if (id == 0)
            throw Exception(QStringLiteral("%1 could not be written").arg(describe(item)));
        items->checkBrowseMode();
        m_dm.qryExceptions()->checkBrowseMode();
        return id;
    }

    qint64 writeNote(const CalendarItem& item, qint64 existing)
    {
        DataSet* notes = m_dm.qryNotes();
        notes->checkBrowseMode();
        if (existing != 0 && notes->locate(QStringLiteral("NoteID"), existing))
            notes->edit();
        else
            notes->append();
        set(notes, "Subject", item.subject.left(255));
        set(notes, "Body", item.body);
        set(notes, "Categories", item.categories);
        set(notes, "Importance", item.importance);
        QString linkInfo = notes->fieldByName(QStringLiteral("LinkInfo")).asString();
        linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeUidTag), item.uid);
        linkInfo = WithLinkSegment(linkInfo, QLatin1String(kInterchangeSequenceTag), QString::number(item.sequence));
        set(notes, "LinkInfo", linkInfo);
        post(notes, item);
        const qint64 id = notes->fieldByName(QStringLiteral("NoteID")).asInteger();
        notes->checkBrowseMode();
        return id;
    }

    TDMVelmora& m_dm;
    DbConnection& m_db;
};

ItemKind kindOf(icalcomponent* component)
{
    switch (icalcomponent_isa(component)) {
    case ICAL_VTODO_COMPONENT: return ItemKind::Todo;
    case ICAL_VJOURNAL_COMPONENT: return ItemKind::Journal;
    default: return ItemKind::Event;
    }
}

QString componentName(icalcomponent* component)
{
    return textOf(icalcomponent_kind_to_string(icalcomponent_isa(component)));
}

void reopen(TDMVelmora& dm)
{
    for (DataSet* query : {dm.qryRecurrences(), dm.qryReminders(), dm.qryTasks(), dm.qryAppointments(),
                           dm.qryNotes(), dm.qryExceptions()}) {
        if (query->isEditing())
            query->cancel();
        query->enableControls();
        dm.OpenQuery(query);
    }
}

} // namespace

ImportReport ImportCalendarFile(TDMVelmora& dm, const QString& path, const ImportProgress& progress)
{
    ImportReport report;
    DbConnection* db = dm.ADOConnectionVelmora();
    if (!db || !IsDataSetActive(dm.qryAppointments())) {
        report.error = QStringLiteral("The database is not open; open it and import again.");
        return report;
    }
    LocalCalendarZone(); // zone names are settled before any zone is loaded
    const ComponentPtr root = parseFile(path, report);
    if (!root)
        return report;
    const FileItems file = itemsOf(root.get());
    const int total = int(file.items.size() + file.changedOccurrences.size() + file.unknown.size());

    for (DataSet* query : {dm.qryRecurrences(), dm.qryReminders(), dm.qryTasks(), dm.qryAppointments(),
                           dm.qryNotes(), dm.qryExceptions()}) {
        query->checkBrowseMode();
        query->disableControls();
    }
    CalendarWriter writer(dm);
    int done = 0;
    auto step = [&]() {
        ++done;
        if (progress && !progress(done, total))
            report.cancelled = true;
        return !report.cancelled;
    };
    auto skip = [&](const QString& reason) {
        ++report.skipped;
        report.skipReasons << reason;
    };
    db->beginTransaction();
    try {
        for (const QString& name : file.unknown) {
            skip(QStringLiteral("A %1 component: not a kind of item kept here (events, to-dos and journal "
                                "entries are)").arg(name));
            if (!step())
                break;
        }
        // Per UID: the series the file's changed occurrences belong to, when
        // this import wrote it.
        QHash<QString, std::pair<qint64, bool>> written; // key, updated
        for (icalcomponent* component : file.items) {
            if (report.cancelled)
                break;
            const ItemKind kind = kindOf(component);
            std::variant<CalendarItem, QString> read = readItem(component, kind);
            if (const QString* reason = std::get_if<QString>(&read)) {
                const QString subject = textOf(icalcomponent_get_summary(component)).trimmed();
                skip(QStringLiteral("The %1 \"%2\" %3").arg(componentName(component), subject, *reason));
                step();
                continue;
            }
            const CalendarItem& item = std::get<CalendarItem>(read);
            const std::optional<CalendarWriter::Stored> stored = writer.find(kind, item.uid);
            if (stored && item.sequence <= stored->sequence) {
                skip(QStringLiteral("%1 was already imported").arg(describe(item)));
            } else {
                const qint64 id = writer.write(item, stored ? stored->id : 0);
                if (stored)
                    ++report.updated;
                else
                    ++report.imported;
                if (kind == ItemKind::Event)
                    written.insert(item.uid, {id, stored.has_value()});
            }
            step();
        }
        for (icalcomponent* component : file.changedOccurrences) {
            if (report.cancelled)
                break;
            std::variant<CalendarItem, QString> read = readItem(component, ItemKind::Event);
            if (const QString* reason = std::get_if<QString>(&read)) {
                skip(QStringLiteral("A changed occurrence of \"%1\" %2")
                         .arg(textOf(icalcomponent_get_summary(component)).trimmed(), *reason));
                step();
                continue;
            }
            const CalendarItem& item = std::get<CalendarItem>(read);
            const auto series = written.constFind(item.uid);
            if (series != written.cend() && writer.isSeries(series->first)) {
                writer.writeChangedOccurrence(series->first, item);
                if (series->second)
                    ++report.updated;
                else
                    ++report.imported;
            } else if (writer.find(ItemKind::Event, item.uid)) {
                skip(QStringLiteral("A changed occurrence of %1 was already imported")
                         .arg(describe(item).mid(4)));
            } else {
                skip(QStringLiteral("A changed occurrence of %1 belongs to a series the file does not hold")
                         .arg(describe(item).mid(4)));
            }
            step();
        }
        if (report.cancelled)
            db->rollback();
        else
            db->commit();
    } catch (const std::exception& error) {
        db->rollback();
        report.error = Exception::messageOf(error) + QStringLiteral("; nothing was imported");
    }
    if (!report.succeeded()) {
        report.imported = report.updated = report.skipped = 0;
        report.skipReasons.clear();
    } else if (!file.notKept.isEmpty()) {
        QStringList names;
        for (auto it = file.notKept.cbegin(); it != file.notKept.cend(); ++it)
            names << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        report.skipReasons << QStringLiteral("Not kept: ") + names.join(QStringLiteral(", "));
    }
    reopen(dm);
    return report;
}

} // namespace velmora
