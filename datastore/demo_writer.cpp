/*
 * Provides the random picks and the column helpers that every demo row builder uses: owners,
 * places, importance, contacts, reminders and to-do rows. write() reads the reserved place and
 * user keys first, then fills the tables in a fixed order, and counts rows in m_summary as they
 * are inserted. Every helper that calls pick or chance draws from the one seeded m_rng. Adding,
 * dropping or reordering a draw anywhere therefore changes every row written after it.
 */
#include "datastore/demo_writer.h"

#include "platform/sqlite_statement.h"

#include <algorithm>

namespace velmora {

namespace {

// The sample must not change from one run to the next: tests count it and
// people compare screenshots.
constexpr quint32 kDemoSeed = 20040917;

// Returns the first column of the first row as an integer. It gives 0 when there is no row or the
// value is NULL, as MIN over an empty table gives.
qint64 scalarInteger(sqlite3* db, const char* sql)
{
    platform::SqliteStatement statement(db, sql);
    return statement.step() && !statement.isNull(0) ? statement.int64(0) : 0;
}

} // namespace

// m_today keeps only the date part of today, and m_date holds the same day as a QDate. The
// generator starts from the fixed seed, so the same day yields the same sequence of draws.
DemoWriter::DemoWriter(sqlite3* db, DateTime today)
    : m_sample(loadDemoSample()), m_db(db), m_today(today.datePart()), m_date(m_today.date()), m_rng(kDemoSeed)
{
}

DemoDataSummary DemoWriter::write()
{
    // Stays 0 when no place is named [None]; placeAndOwner then leaves PlaceID unset rather than
    // pointing at a missing row.
    m_nonePlace = scalarInteger(m_db, "SELECT MIN(\"PlaceID\") FROM \"Places\" WHERE \"Name\" = '[None]'");
    // The lowest user key is the reserved user that someUser falls back to. It also stays 0 when
    // Users is empty.
    m_reservedUser = scalarInteger(m_db, "SELECT MIN(\"UserID\") FROM \"Users\"");
    // The steps share one generator, so their order is part of what makes the sample repeatable.
    addRegionsAndPlaces();
    addResources();
    addContacts();
    addHolidays();
    addAppointments();
    addTasks();
    addSeries();
    addNotes();
    return m_summary;
}

// Sorting makes the joined text the same for any order of the given names. An empty list gives an
// empty string.
QString DemoWriter::sortedCategories(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

DateTime DemoWriter::stampFor(const DateTime& start)
{
    // The creation day is the earlier of start and today, moved back 1 to 20 days, at midnight.
    // For example, an item two days ahead uses today, and pick(20)=4 gives today minus 5 days.
    const DateTime created = std::min(start, m_today).addDays(-(1 + pick(20))).datePart();
    // pick(540) gives 0 to 539 minutes added to 480, so the stamp falls between 08:00 and 16:59.
    return created.addMinutes(8 * 60 + pick(9 * 60));
}

int DemoWriter::someImportance()
{
    const int roll = pick(100);
    // One roll of 0 to 99 gives 0 for 10%, 1 for 65%, 2 for 18% and 3 for 7%. For example, a roll
    // of 80 gives 2.
    return roll < 10 ? 0 : roll < 75 ? 1 : roll < 93 ? 2 : 3;
}

QString DemoWriter::someContacts()
{
    // The empty test comes first, so with no contacts the function returns without consuming a
    // draw. Otherwise 65% of items get no contacts.
    if (m_contacts.isEmpty() || !chance(35))
        return {};
    QStringList names{oneOf(m_contacts)};
    // A second name is added 30% of the time. If it repeats the first, removeDuplicates leaves a
    // single name.
    if (chance(30))
        names.append(oneOf(m_contacts));
    names.removeDuplicates();
    return names.join(QStringLiteral("; "));
}

// The way of a reminder on a single item. Ways that act on their own
// (a program) only go on reminders that have already been shown.
int DemoWriter::someReminderMethod(bool past)
{
    // Window is listed twice, so it is drawn at twice the rate of each other entry (2 in 7).
    static const QList<int> future{kDemoWayWindow,
                                   kDemoWayWindow,
                                   kDemoWayWindow | kDemoWaySpeech,
                                   kDemoWayAgent,
                                   kDemoWayWindow | kDemoWayMail,
                                   kDemoWayWindow | kDemoWaySound,
                                   kDemoWayPopup};
    // This chance is drawn only when past is true. A future reminder uses a single draw, the one
    // inside oneOf.
    if (past && chance(15))
        return kDemoWayWindow | kDemoWayProgram;
    return oneOf(future);
}

// The place columns and the owner of an item.
void DemoWriter::placeAndOwner(DemoRow& row)
{
    // An empty m_places skips the chance draw. Otherwise 70% of items get a real place; the rest
    // get the [None] place if one was found, or no place columns at all.
    if (!m_places.isEmpty() && chance(70)) {
        const Place& place = oneOf(m_places);
        row.set("PlaceID", place.id).set("PlaceName", place.name);
    } else if (m_nonePlace > 0) {
        row.set("PlaceID", m_nonePlace);
    }
    const qint64 user = someUser();
    // someUser gives 0 when Users was empty, and UserID is then left unset.
    if (user > 0)
        row.set("UserID", user);
}

void DemoWriter::importance(DemoRow& row, int value)
{
    // Values 2 and 3 set IsImportant, and 1 and 3 set IsUrgent. So 0 sets neither flag and 3 sets
    // both.
    row.set("Importance", value).set("IsImportant", value == 2 || value == 3).set("IsUrgent", value == 1 || value == 3);
}

// A reminder row for an item starting at start; past ones count as shown.
qint64 DemoWriter::addReminder(const DateTime& start, int method, int minutes, bool recurring,
                               const DateTime& nextStart)
{
    // ReminderTime always counts back from the item's own start.
    const DateTime configured = start.addMinutes(-minutes);
    // For a recurring item, the due time counts back from nextStart instead; for example,
    // nextStart 10:00 with 15 minutes gives 09:45.
    const DateTime due = recurring ? nextStart.addMinutes(-minutes) : configured;
    DemoRow row("Reminders");
    // Only single reminders due before midnight today count as notified; recurring ones stay
    // pending.
    row.set("ReminderTime", configured)
        .set("ReminderNewTime", due)
        .set("ReminderMinutesBeforeStart", minutes)
        .set("ReminderMethod", method)
        .set("Behavior", 0)
        .set("AgentChar", 0)
        .set("IsTodayReminder", false)
        .set("HasNotified", !recurring && due < m_today)
        .set("ReminderSet", false)
        .set("SnoozeTime", 0);
    // Each way bit adds the sample column it needs, and a method with several bits gets each of
    // those columns.
    if (method & kDemoWayMail)
        row.set("RecipientsTo", m_sample.reminders.mailTo);
    if (method & kDemoWaySound)
        row.set("ReminderMedia", m_sample.reminders.sound);
    if (method & kDemoWayProgram)
        row.set("ApplicationPath", m_sample.reminders.program);
    if (method & kDemoWayPopup)
        row.set("MultiActions", m_sample.reminders.popupActions);
    const qint64 id = row.insert(m_db);
    // The counter is incremented only after insert has returned.
    ++m_summary.reminders;
    return id;
}

QString DemoWriter::reminderInfo(const DateTime& due, int minutes)
{
    // The due time appears as year-month-day hour:minute, followed by the minutes before the
    // start.
    return QStringLiteral("Reminder: %1 (%2 minutes before the start)")
        .arg(due.toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")))
        .arg(minutes);
}

void DemoWriter::linkReminder(DemoRow& row, qint64 reminderId, const DateTime& due, int minutes)
{
    // All three columns are set in one place, so a row's flag, key and text describe the same
    // reminder.
    row.set("HasReminder", true).set("ReminderID", reminderId).set("ReminderInfo", reminderInfo(due, minutes));
}

void DemoWriter::addToDoItems(qint64 owner, bool isTask, bool finished, int count)
{
    // Each row links to owner through LinkType T (task) or A (appointment). A count of 0 inserts
    // nothing.
    for (int i = 0; i < count; ++i) {
        DemoRow row("ToDoList");
        row.set("LinkID", owner)
            .set("LinkType", isTask ? "T" : "A")
            .set("Name", oneOf(m_sample.toDoItems.steps))
            .set("IsFinished", finished || chance(20))
            .set("IsImportant", chance(20))
            .set("IsUrgent", chance(10))
            .set("IsActive", true);
        // This draw happens for every row, so count shifts every later pick.
        if (chance(50))
            row.set("Description", m_sample.toDoItems.description);
        row.insert(m_db);
        ++m_summary.toDoItems;
    }
}

} // namespace velmora
