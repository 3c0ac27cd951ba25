/*
 * Fills the ITask and Notes tables with sample appointments, all-day events, tasks and notes
 * spread around the sample's date. Each generator draws its choices through pick, chance and
 * oneOf, builds one DemoRow of column values, inserts it and bumps the matching count in
 * m_summary. Reminders and to-do items are attached through helpers as the rows are made. Dates
 * are measured against m_date (a day) and m_today (a moment), so the past, near and overdue
 * decisions depend on both.
 */
#include "datastore/demo_writer.h"

#include <algorithm>

namespace velmora {

namespace {

bool isWeekday(const QDate& date)
{
    return date.dayOfWeek() <= 5; // Qt counts Monday 1 .. Sunday 7
}

} // namespace

void DemoWriter::addAppointments()
{
    const DemoAppointments& sample = m_sample.appointments;
    // Covers 181 days, 90 before m_date and 90 after it; weekdays get timed appointments, and
    // weekend days get one only now and then.
    for (int offset = -90; offset <= 90; ++offset) {
        const QDate day = m_date.addDays(offset);
        if (isWeekday(day)) {
            const int count = 1 + pick(2);
            int hour = 8 + pick(3);
            // After each appointment the hour advances by 2 + pick(4), and the hour < 18 test ends
            // the day's list before any appointment would start at 18:00 or later.
            for (int i = 0; i < count && hour < 18; ++i) {
                addAppointment(oneOf(sample.weekdays), at(day, QTime(hour, chance(50) ? 0 : 30)));
                hour += 2 + pick(4);
            }
        } else if (chance(25)) {
            addAppointment(oneOf(sample.weekends), at(day, QTime(10 + pick(6), 0)));
        }
        // With the C++ remainder, negative offsets never give 3, so all-day events fall only on
        // offsets 3, 17, 31, 45, 59, 73 and 87: seven in all.
        if (offset % 14 == 3)
            addAllDayEvent(oneOf(sample.allDay), DateTime::fromDate(day));
    }
}

void DemoWriter::addAppointment(const DemoItemPlan& plan, const DateTime& start)
{
    const int minutes = plan.length;
    const DateTime end = start.addMinutes(minutes);
    const DateTime stamp = stampFor(start);
    // One colour is drawn for both Label and Color, so the two columns agree.
    const int label = oneOf(m_sample.labelColors);
    DemoRow row("ITask");
    row.set("IsTask", false)
        .set("Subject", plan.subject)
        .set("StartDate", start)
        .set("DueDate", end)
        .set("Duration", minutes)
        .set("IsAllDayEvent", false)
        .set("BusyStatus", chance(15) ? 1 : 2)
        .set("Label", label)
        .set("Color", label)
        .set("Status", 0)
        .set("PercentComplete", 0)
        .set("IsComplete", false)
        .set("TotalWork", 0.0)
        .set("ActualWork", 0.0)
        .set("Categories", sortedCategories({plan.category}))
        .set("IsPrivate", chance(8))
        .set("Sensitivity", 1)
        .set("IsTeamTask", false)
        .set("IsSecurity", false)
        .set("IsShowTraditionalCalendar", false)
        .set("IsRecurring", false)
        .set("RecurrenceState", 0)
        .set("ParentID", 0)
        .set("TimeCreated", stamp)
        .set("TimeModified", stamp);
    importance(row, someImportance());
    if (!plan.body.isEmpty())
        row.set("Body", plan.body);
    if (chance(10))
        row.set("DescriptionRich", m_sample.appointments.agenda);
    const QString contacts = someContacts();
    if (!contacts.isEmpty())
        row.set("ContactNames", contacts);
    placeAndOwner(row);
    // near is only consulted for future starts, where it means at most 45 days after m_today; the
    // reminder chance is 10 in the past, 45 when near and 15 further out.
    const bool past = start < m_today;
    const bool near = start.msecs() - m_today.msecs() <= 45 * DateTime::kMsecsPerDay;
    if (chance(past ? 10 : near ? 45 : 15)) {
        const int before = oneOf(m_sample.appointments.reminderMinutes);
        const int method = someReminderMethod(past);
        // The reminder fires `before` minutes ahead of the start: for example, 15 minutes before a
        // 10:00 appointment gives 09:45.
        linkReminder(row, addReminder(start, method, before), start.addMinutes(-before), before);
    }
    const qint64 id = row.insert(m_db);
    ++m_summary.appointments;
    if (minutes >= 60 && chance(12))
        addToDoItems(id, false, past, 2 + pick(2));
}

void DemoWriter::addAllDayEvent(const DemoItemPlan& plan, const DateTime& day)
{
    // Example: length 2 gives a DueDate two days on, a Duration of 2 × 24 × 60 = 2880 minutes, and
    // the multi-day busy value 3.
    const int days = plan.length; // whole days for these
    const DateTime stamp = stampFor(day);
    DemoRow row("ITask");
    row.set("IsTask", false)
        .set("Subject", plan.subject)
        .set("StartDate", day)
        .set("DueDate", day.addDays(days))
        .set("Duration", days * 24 * 60)
        .set("IsAllDayEvent", true)
        .set("BusyStatus", days > 1 ? 3 : 0)
        .set("Label", kWhite)
        .set("Color", kWhite)
        .set("Status", 0)
        .set("PercentComplete", 0)
        .set("IsComplete", false)
        .set("Categories", sortedCategories({plan.category}))
        .set("IsPrivate", false)
        .set("Sensitivity", 1)
        .set("IsRecurring", false)
        .set("RecurrenceState", 0)
        .set("ParentID", 0)
        .set("TimeCreated", stamp)
        .set("TimeModified", stamp);
    importance(row, 1);
    if (!plan.body.isEmpty())
        row.set("Body", plan.body);
    placeAndOwner(row);
    row.insert(m_db);
    ++m_summary.appointments;
}

void DemoWriter::addTasks()
{
    const DemoTasks& sample = m_sample.tasks;
    // Exactly 100 tasks, with start offsets counted from -75 days around m_date; each is due at
    // 17:00 on its start day plus spanDays.
    for (int i = 0; i < 100; ++i) {
        const int offset = -75 + pick(136);
        const DateTime start = at(m_date.addDays(offset), QTime(9 + pick(8), 0));
        const int spanDays = pick(8);
        const DateTime due = start.datePart().addDays(spanDays).addMinutes(17 * 60);
        const bool overdue = due < m_today;
        int status = 0;
        int percent = 0;
        // For an overdue task, a roll below 75 gives status 2, below 85 gives 1, below 93 gives 3,
        // and anything else gives 4; a task already started gets 1 or 0, and a future one gets 4
        // or 0.
        if (overdue) {
            const int roll = pick(100);
            status = roll < 75 ? 2 : roll < 85 ? 1 : roll < 93 ? 3 : 4;
        } else if (start < m_today) {
            status = chance(60) ? 1 : 0;
        } else {
            status = chance(15) ? 4 : 0;
        }
        // Status 2 counts as complete at 100 percent, statuses 1 and 3 get a partial multiple of
        // ten, and all others stay at 0.
        if (status == 2)
            percent = 100;
        else if (status == 1 || status == 3)
            percent = 10 * (1 + pick(9));
        const bool complete = status == 2;
        // ActualWork derives from this value. A complete task's is planned plus pick(5) - 2; an
        // open task's is planned × percent, so 8 hours at 30 percent gives 2.4.
        const double planned = 1 + pick(16);
        const DateTime stamp = stampFor(start);
        DemoRow row("ITask");
        row.set("IsTask", true)
            .set("Subject", oneOf(sample.subjects))
            .set("StartDate", start)
            .set("DueDate", due)
            .set("Duration", 60)
            .set("IsAllDayEvent", false)
            .set("BusyStatus", 2)
            .set("Label", kWhite)
            .set("Color", kWhite)
            .set("Status", status)
            .set("PercentComplete", percent)
            .set("IsComplete", complete)
            .set("TotalWork", planned)
            .set("ActualWork", complete ? planned + pick(5) - 2 : planned * percent / 100.0)
            .set("Categories", sortedCategories({oneOf(sample.categories)}))
            .set("IsPrivate", chance(5))
            .set("Sensitivity", 1)
            .set("IsTeamTask", chance(20))
            .set("IsSecurity", false)
            .set("IsShowTraditionalCalendar", false)
            .set("IsRecurring", false)
            .set("RecurrenceState", 0)
            .set("ParentID", 0)
            .set("TimeCreated", stamp)
            .set("TimeModified", stamp);
        importance(row, someImportance());
        // The max with start keeps DateCompleted from falling before the task began, which a
        // one-day earlier shift on a task due on its start day would otherwise cause.
        if (complete) {
            // Finished on time or a little late, but never after today.
            const DateTime finished = std::min(due.addDays(pick(3) - 1), m_today.addMinutes(-60));
            row.set("DateCompleted", std::max(finished, start));
        }
        if (chance(25))
            row.set("Companies", oneOf(sample.companies));
        if (chance(15))
            row.set("BillingInformation", sample.billingInformation.arg(2000 + pick(100)));
        if (chance(10))
            row.set("Mileage", sample.mileage.arg(5 + pick(120)));
        const QString contacts = someContacts();
        if (!contacts.isEmpty())
            row.set("ContactNames", contacts);
        if (chance(40))
            row.set("Body", sample.body);
        placeAndOwner(row);
        // Reminders go only to open tasks not yet due, and they trigger `minutes` before the due
        // time.
        if (!complete && due >= m_today && chance(40)) {
            const int minutes = oneOf(sample.reminderMinutes);
            linkReminder(row, addReminder(due, someReminderMethod(false), minutes), due.addMinutes(-minutes),
                         minutes);
        }
        const qint64 id = row.insert(m_db);
        ++m_summary.tasks;
        if (complete)
            ++m_summary.completedTasks;
        // Task to-do items pass true and the completion flag, where appointments pass false and
        // whether they lie in the past.
        if (chance(35))
            addToDoItems(id, true, complete, 2 + pick(3));
    }
}

void DemoWriter::addNotes()
{
    int step = 0;
    for (const DemoNote& note : m_sample.notes) {
        const DateTime stamp = stampFor(m_today.addDays(-pick(60)));
        DemoRow row("Notes");
        // Line breaks in the body are stored as CRLF. Each later note is placed 24 further right
        // and 20 further down than the one before, so the third note sits at Left 128, Top 118.
        row.set("Subject", note.subject)
            .set("Body", QString(note.body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")))
            .set("Categories", note.category)
            .set("Color", oneOf(m_sample.noteColors))
            .set("Left", 80 + 24 * step)
            .set("Top", 78 + 20 * step)
            .set("Width", 237)
            .set("Height", 203)
            .set("Importance", 1)
            .set("Sensitivity", 1)
            .set("TimeCreated", stamp)
            .set("TimeModified", stamp);
        // UserID is left unset when someUser yields no positive id.
        const qint64 user = someUser();
        if (user > 0)
            row.set("UserID", user);
        row.insert(m_db);
        ++m_summary.notes;
        ++step;
    }
}

} // namespace velmora
