/*
 * Writes the sample's series to the database in two passes. The first stores, per plan, a pattern
 * row in IRecurrencePattern and a master ITask row pointing at it, with a reminder when the plan
 * has one; plans with no occurrence within three years of their start are skipped. The second pass
 * adds each plan's changed or deleted occurrences, which need the master ids collected in the
 * first.
 */
#include "datastore/demo_writer.h"

#include "datastore/demo_series_days.h"

namespace velmora {

DateTime DemoWriter::occurrenceStart(const DemoSeriesPlan& plan, const QDate& day)
{
    // All-day occurrences take the date alone, others the plan's start time on that day.
    return plan.allDay ? DateTime::fromDate(day) : at(day, plan.startTime);
}

void DemoWriter::addSeries()
{
    // Keeps the master's id and its resolved days so the second pass can place exceptions without
    // rebuilding them.
    struct Master {
        qint64 id;
        const DemoSeriesPlan* plan;
        DemoSeriesDays days;
    };
    QList<Master> masters;
    for (const DemoSeriesPlan& plan : m_sample.series) {
        const DemoSeriesDays days(plan, m_date);
        const QDate first = days.firstFrom(days.patternStart());
        if (!first.isValid())
            continue;
        const DateTime start = occurrenceStart(plan, first);
        // 1 ends after a count, 2 on a date, 0 never; seriesPlan refuses a plan with both.
        const int endType = plan.endsAfterOccurrences ? 1 : plan.endsOnDate ? 2 : 0;
        DemoRow pattern("IRecurrencePattern");
        // Fields the plan leaves at 0 come from the first occurrence: its weekday bit, day, month,
        // and an instance from its day, so the 17th gives 16 / 7 + 1 = 3.
        pattern.set("RecurrenceType", int(plan.recurrence))
            .set("Interval", plan.interval)
            .set("DayOfWeekMask", plan.dayOfWeekMask ? plan.dayOfWeekMask : 1 << (first.dayOfWeek() % 7))
            .set("DayOfMonth", days.dayOfMonth() ? days.dayOfMonth() : first.day())
            .set("Instance", plan.instance ? plan.instance : (first.day() - 1) / 7 + 1)
            .set("MonthOfYear", days.monthOfYear() ? days.monthOfYear() : first.month())
            .set("PatternStartDate", DateTime::fromDate(days.patternStart()))
            .set("NoEndDate", endType == 0)
            .set("EndType", endType)
            .set("Occurrences", plan.occurrences)
            .set("StartTime", DateTime::fromTime(plan.startTime))
            .set("EndTime", DateTime::fromTime(plan.startTime.addSecs(plan.duration * 60)))
            .set("Duration", plan.duration)
            .set("Regenerate", plan.regenerate);
        // The end date is written only for ending series; patternEnd is invalid otherwise.
        if (endType != 0)
            pattern.set("PatternEndDate", DateTime::fromDate(days.patternEnd()));
        const qint64 patternId = pattern.insert(m_db);

        DemoRow master = itemRow(plan, start);
        master.set("IsRecurring", true).set("IRecurrencePatternID", patternId).set("RecurrenceState", 1).set("ParentID", 0);
        if (plan.reminderMethod) {
            // The reminder is due before the next occurrence from today, falling back to the first
            // one when none lies within three years.
            const QDate next = days.firstFrom(m_date);
            const DateTime nextStart = occurrenceStart(plan, next.isValid() ? next : first);
            const qint64 reminder = addReminder(start, plan.reminderMethod, plan.reminderMinutes, true, nextStart);
            linkReminder(master, reminder, nextStart.addMinutes(-plan.reminderMinutes), plan.reminderMinutes);
        }
        const qint64 id = master.insert(m_db);
        ++m_summary.series;
        masters.append({id, &plan, days});
    }

    // A few occurrences that were changed or deleted, the way the
    // calendar stores them: an occurrence row and its exception row.
    for (const Master& master : masters) {
        for (const DemoException& exception : master.plan->exceptions) {
            // Each exception's relative day is resolved and moved to the first occurrence on or
            // after it; an invalid result makes addOccurrence write nothing.
            const QDate day = master.days.firstFrom(exception.firstFrom.from(m_date));
            if (exception.deleted)
                addOccurrence(master.id, *master.plan, day, 3, 0);
            else
                addOccurrence(master.id, *master.plan, day, 4, exception.movedMinutes);
        }
    }
}

DemoRow DemoWriter::itemRow(const DemoSeriesPlan& plan, const DateTime& start)
{
    const DateTime stamp = stampFor(start);
    DemoRow row("ITask");
    row.set("IsTask", plan.isTask)
        .set("Subject", plan.subject)
        .set("StartDate", start)
        .set("DueDate", start.addMinutes(plan.duration))
        .set("Duration", plan.duration)
        .set("IsAllDayEvent", plan.allDay)
        .set("BusyStatus", plan.allDay ? 0 : 2)
        .set("Label", kWhite)
        .set("Color", kWhite)
        .set("Status", 0)
        .set("PercentComplete", 0)
        .set("IsComplete", false)
        .set("Categories", sortedCategories({plan.category}))
        .set("IsPrivate", false)
        .set("Sensitivity", 1)
        .set("TimeCreated", stamp)
        .set("TimeModified", stamp);
    importance(row, 1);
    if (!plan.body.isEmpty())
        row.set("Body", plan.body);
    // Place and user are set only when their ids are positive.
    if (m_nonePlace > 0)
        row.set("PlaceID", m_nonePlace);
    if (m_reservedUser > 0)
        row.set("UserID", m_reservedUser);
    return row;
}

// state 3: deleted; 4: changed, moved by shiftMinutes.
void DemoWriter::addOccurrence(qint64 masterId, const DemoSeriesPlan& plan, const QDate& day, int state,
                               int shiftMinutes)
{
    if (!day.isValid())
        return;
    const DateTime original = occurrenceStart(plan, day);
    // Deleted occurrences pass 0, so their start equals the original.
    const DateTime start = original.addMinutes(shiftMinutes);
    DemoRow row = itemRow(plan, start);
    row.set("IsRecurring", true).set("RecurrenceState", state).set("ParentID", masterId);
    // A changed occurrence's subject comes from the movedOccurrence text with the series subject
    // for %1.
    if (state == 4)
        row.set("Subject", m_sample.movedOccurrence.arg(plan.subject));
    if (plan.reminderMethod) {
        const qint64 reminder = addReminder(start, plan.reminderMethod, plan.reminderMinutes);
        linkReminder(row, reminder, start.addMinutes(-plan.reminderMinutes), plan.reminderMinutes);
    }
    const qint64 id = row.insert(m_db);
    // The exception row ties the occurrence row to its master and records the unshifted start as
    // OriginalDate.
    DemoRow("Exceptions")
        .set("ITaskID", id)
        .set("ParentID", masterId)
        .set("OriginalDate", original)
        .set("IsDeleted", state == 3)
        .set("IsArchived", false)
        .insert(m_db);
    if (state == 3)
        ++m_summary.deletedOccurrences;
    else
        ++m_summary.changedOccurrences;
}

} // namespace velmora
