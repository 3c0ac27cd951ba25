/*
 * Turns appointment rows into scheduler events and writes an event's changes back.
 * LoadEventFromRow reads the current row and resolves a master's series either from an index built
 * once by IndexPatterns or by locating the pattern row. WriteEventToRow and
 * WriteSeriesMoveToPattern write into rows the caller has made current, writing only the fields
 * the table has; EventFlag and EventTaskId read the custom fields that loading sets.
 */
#include "velmora/calendar/calendar_event_rows.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/record_walk.h"

namespace velmora {

namespace {

// Returns null when the data set has no field of that name, which lets the setters skip the
// columns a table lacks.
Field* fieldOf(DataSet* data, const QString& name)
{
    return data->findField(name);
}

void setIfPresent(DataSet* data, const QString& name, const QVariant& value)
{
    if (Field* field = fieldOf(data, name))
        field->setValue(value);
}

void setDateIfPresent(DataSet* data, const QString& name, DateTime value)
{
    if (Field* field = fieldOf(data, name))
        field->setDateTime(value);
}

} // namespace

PatternIndex IndexPatterns(DataSet* patterns)
{
    PatternIndex index;
    // Returns an empty index when the data set is inactive or has no key column. A duplicated
    // pattern id keeps the last row read.
    if (!patterns || !patterns->isActive())
        return index;
    Field* key = patterns->findField(QStringLiteral("IRecurrencePatternID"));
    if (!key)
        return index;
    index.reserve(patterns->recordCount());
    ForEachRecord(patterns, [&] { index.insert(key->asInteger(), RecurrencePattern::fromDataSet(*patterns)); });
    return index;
}

void LoadEventFromRow(DataSet* appointments, DataSet* patterns, SchedulerEvent& event, const PatternIndex* index)
{
    // These columns are read with fieldByName, so every appointment row must have them, unlike the
    // optional custom fields below.
    const auto value = [&](const char* name) -> Field& { return appointments->fieldByName(QLatin1String(name)); };
    event.allDay = value("IsAllDayEvent").asBoolean();
    event.start = value("StartDate").asDateTime();
    event.finish = value("DueDate").asDateTime();
    event.caption = value("Subject").asString();
    event.message = value("Body").asString();
    event.state = int(value("BusyStatus").asInteger());
    event.location = value("PlaceName").asString();
    event.reminder = value("HasReminder").asBoolean();
    const int state = int(value("RecurrenceState").asInteger());
    event.type = RecurrenceStateToEventType(state);
    event.resourceId = value("UserID").asInteger();
    const int label = int(value("Label").asInteger());
    // A label of 0 or below takes the default colour.
    event.labelColor = label < 1 ? kDefaultEventLabel : label;
    // Custom fields are set only for columns that exist: the ITaskID as an integer, the other two
    // as booleans.
    for (const QString& name : {kEventTaskId, kEventIsPrivate, kEventIsComplete})
        if (Field* field = fieldOf(appointments, name))
            event.setCustomField(name, name == kEventTaskId ? QVariant(field->asInteger())
                                                            : QVariant(field->asBoolean()));

    const bool recurring = value("IsRecurring").asBoolean();
    // RecurrenceState 1 with IsRecurring set marks a master, whose series is built from its
    // pattern.
    if (state == 1 && recurring) {
        const qint64 patternId = value("IRecurrencePatternID").asInteger();
        std::optional<RecurrencePattern> pattern;
        if (index) {
            if (const auto found = index->constFind(patternId); found != index->constEnd())
                pattern = *found;
        } else if (patterns && patterns->isActive()
                   && patterns->locate(QStringLiteral("IRecurrencePatternID"), patternId)) {
            pattern = RecurrencePattern::fromDataSet(*patterns);
        }
        if (pattern) {
            RecurringEvent recurring;
            recurring.eventType = etPattern;
            recurring.allDayEvent = event.allDay;
            recurring.start = event.start;
            recurring.finish = event.finish;
            LoadRecurrenceInfo(recurring, *pattern);
            event.recurrenceInfo = recurring.recurrenceInfo;
            return;
        }
        // A master whose pattern is gone shows as the one item it is.
        event.type = etNone;
    }
    // Any other row typed as a pattern is shown as a single item with no series.
    if (event.type == etPattern)
        event.type = etNone;
    event.recurrenceInfo = RecurrenceInfo();
}

void WriteEventToRow(const SchedulerEvent& event, DataSet* appointments)
{
    setDateIfPresent(appointments, QStringLiteral("StartDate"), event.start);
    setDateIfPresent(appointments, QStringLiteral("DueDate"), event.finish);
    setDateIfPresent(appointments, QStringLiteral("EndDate"), event.finish);
    setDateIfPresent(appointments, QStringLiteral("LogDate"), event.start.datePart());
    setDateIfPresent(appointments, QStringLiteral("StartTime"), event.start);
    setDateIfPresent(appointments, QStringLiteral("DueTime"), event.finish);
    setDateIfPresent(appointments, QStringLiteral("EndTime"), event.finish);
    // Minutes are truncated, so a span of 90.5 minutes stores 90. UserID is written as text.
    const qint64 minutes = (event.finish.msecs() - event.start.msecs()) / 60000;
    setIfPresent(appointments, QStringLiteral("Duration"), qint64(minutes));
    setIfPresent(appointments, QStringLiteral("Subject"), event.caption);
    setIfPresent(appointments, QStringLiteral("UserID"), QString::number(event.resourceId));
    setIfPresent(appointments, QStringLiteral("Label"), event.labelColor);
    setIfPresent(appointments, QStringLiteral("Color"), event.labelColor);
    setIfPresent(appointments, QStringLiteral("BusyStatus"), event.state);
    setIfPresent(appointments, QStringLiteral("IsAllDayEvent"), event.allDay);
}

bool EventFlag(const SchedulerEvent& event, const QString& name)
{
    const QVariant value = event.customField(name);
    // A bool value is used as it is; any other value counts as true only when its text is "true"
    // in any case, so empty or missing values read as false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

qint64 EventTaskId(const SchedulerEvent& event)
{
    return event.customField(kEventTaskId).toLongLong();
}

} // namespace velmora

namespace velmora {

void WriteSeriesMoveToPattern(const SchedulerEvent& before, const SchedulerEvent& after, DataSet* patterns)
{
    // The pattern row is put into edit and left there; posting is the caller's.
    const qint64 dayShift = after.start.dayNumber() - before.start.dayNumber();
    const auto field = [&](const char* name) { return patterns->findField(QLatin1String(name)); };
    patterns->edit();
    if (Field* start = field("PatternStartDate"))
        start->setDateTime(start->asDateTime().addDays(dayShift));
    if (Field* end = field("PatternEndDate"); end && !end->isNull() && end->asDateTime().hasDatePart())
        end->setDateTime(end->asDateTime().addDays(dayShift));
    if (Field* time = field("StartTime"))
        time->setDateTime(after.start.timePart());
    if (Field* time = field("EndTime"))
        time->setDateTime(after.finish.timePart());
    if (Field* duration = field("Duration"))
        duration->setValue(qint64((after.finish.msecs() - after.start.msecs()) / DateTime::kMsecsPerMinute));
    if (dayShift != 0) {
        // Rotates the weekday mask by the day shift, taken modulo 7 into 0..6. Monday alone (2)
        // shifted by 2 becomes Wednesday (8); a shift of -1 becomes 6 and turns Monday into Sunday
        // (1).
        const int shift = int(((dayShift % 7) + 7) % 7);
        if (Field* mask = field("DayOfWeekMask"); mask && shift != 0) {
            // Bit 0 is Sunday; a weekday moves with the series.
            const int days = int(mask->asInteger()) & 0x7F;
            mask->setValue(((days << shift) | (days >> (7 - shift))) & 0x7F);
        }
        // A day of the month that would fall outside 1..31 is left unchanged; for example, 30
        // shifted by 3 stays 30.
        if (Field* dayOfMonth = field("DayOfMonth"); dayOfMonth && dayOfMonth->asInteger() > 0) {
            const qint64 day = dayOfMonth->asInteger() + dayShift;
            if (day >= 1 && day <= 31)
                dayOfMonth->setValue(day);
        }
    }
}

} // namespace velmora
