// When the reminders of items fall due as the editors and the calendar time
// them: minutes before an appointment's start, a task's own moment, and a
// moved appointment keeping its stored lead time; with today's marking.

#include "datastore/reminder_sync.h"
#include "datastore/reminder_timing.h"
#include "tests/reminders/reminder_dialog_fixture.h"

#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;

namespace {

// Ids of one ITask row and of the Reminders row it points to, so each test can act on the item and
// read back its reminder.
struct Item {
    qint64 taskId = 0;
    qint64 reminderId = 0;
};

// An item linked to a fresh reminder row with the new-row defaults' lead time.
Item addLinkedItem(CalendarDatabase& db, bool isTask, DateTime start, int minutesBefore = 15)
{
    Item item;
    // The reminder row is inserted first because the task row stores its ID in ReminderID;
    // minutesBefore goes into ReminderMinutesBeforeStart.
    item.reminderId = db.insert(QStringLiteral("INSERT INTO Reminders (ReminderMinutesBeforeStart, ReminderMethod) "
                                               "VALUES (?1, 1)"),
                                {minutesBefore});
    // Start and due are stored as day numbers, with due one hour after start, HasReminder set to
    // 1, and IsTask telling a task (1) from an appointment (0).
    item.taskId = db.insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, "
                                           "HasReminder, ReminderID, Label) VALUES (?1, 'Review', ?2, ?3, ?4, 1, ?5, 0)"),
                            {isTask ? 1 : 0, start.toDays(), start.addMinutes(60).toDays(), db.userId(),
                             item.reminderId});
    return item;
}

// Moves the dataset's cursor to the row whose ITaskID is id and returns the same dataset, so it
// can be handed straight to the timing calls, which take a dataset rather than an id; locate's
// result is not checked.
DataSet* positioned(DataSet* items, qint64 id)
{
    items->locate(QStringLiteral("ITaskID"), id);
    return items;
}

// Reads one Reminders column, stored as a day number, back as a DateTime; the column name is
// spliced into the SQL text, so only the fixed names used in these tests go there.
DateTime storedTime(CalendarDatabase& db, qint64 reminderId, const char* field)
{
    return DateTime::fromDays(
        db.value(QStringLiteral("SELECT %1 FROM Reminders WHERE ReminderID = ?1").arg(QLatin1String(field)),
                 {reminderId})
            .toDouble());
}

} // namespace

class TestReminderTiming : public QObject {
    Q_OBJECT

private slots:
    void appointmentReminderComesMinutesBeforeTheStart_data();
    void appointmentReminderComesMinutesBeforeTheStart();
    void taskReminderIsDueAtItsOwnMoment();
    void movedAppointmentKeepsItsLeadTime();
};

void TestReminderTiming::appointmentReminderComesMinutesBeforeTheStart_data()
{
    // today is the database's current time as ISO text, mark is what the call is asked to do, and
    // marked is the IsTodayReminder value expected afterwards.
    QTest::addColumn<QString>("today");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<bool>("marked");
    QTest::addRow("due today, marking asked") << "2027-03-01T08:00:00" << true << true;
    QTest::addRow("due today, no marking") << "2027-03-01T08:00:00" << false << false;
    // The reminder falls on 2027-03-01 but today is 2027-02-27, so marking stays off even though
    // it was asked.
    QTest::addRow("due another day") << "2027-02-27T08:00:00" << true << false;
}

void TestReminderTiming::appointmentReminderComesMinutesBeforeTheStart()
{
    QFETCH(QString, today);
    QFETCH(bool, mark);
    QFETCH(bool, marked);
    // The database's clock is set to today, which decides whether the reminder counts as today's.
    CalendarDatabase db(*DateTime::fromIsoText(today));
    const DateTime start = DateTime::fromParts(2027, 3, 1, 9, 30);
    const Item item = addLinkedItem(db, false, start);
    TDMVelmora& dm = db.dm();

    // A start of 09:30 with a 15-minute lead gives 09:15 on the same day, as checked below.
    TimeAppointmentReminder(positioned(dm.qryAppointments(), item.taskId), dm.qryRecurrences(), dm.qryReminders(),
                            start, 15, mark);
    QCOMPARE(storedTime(db, item.reminderId, "ReminderTime"), DateTime::fromParts(2027, 3, 1, 9, 15));
    // The stored time and the new time both get the computed moment.
    QCOMPARE(storedTime(db, item.reminderId, "ReminderNewTime"), DateTime::fromParts(2027, 3, 1, 9, 15));
    QCOMPARE(db.value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"),
                      {item.reminderId})
                 .toInt(),
             15);
    // True only in the first row, where marking is asked and 09:15 falls on today.
    QCOMPARE(db.value(QStringLiteral("SELECT IsTodayReminder FROM Reminders WHERE ReminderID = ?1"), {item.reminderId})
                 .toBool(),
             marked);
}

void TestReminderTiming::taskReminderIsDueAtItsOwnMoment()
{
    // Today is 2024-05-10; the task's own start is the next day, yet the moment passed below is
    // what gets stored.
    CalendarDatabase db(DateTime::fromParts(2024, 5, 10, 8, 0));
    const Item item = addLinkedItem(db, true, DateTime::fromParts(2024, 5, 11, 0, 0));
    TDMVelmora& dm = db.dm();
    // No lead time is passed for a task; the row created with 15 minutes ends up with 0, as
    // checked next.
    TimeTaskReminder(positioned(dm.qryTasks(), item.taskId), dm.qryRecurrences(), dm.qryReminders(),
                     DateTime::fromParts(2024, 5, 10, 9, 30));
    QCOMPARE(db.value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"),
                      {item.reminderId})
                 .toInt(),
             0);
    QCOMPARE(storedTime(db, item.reminderId, "ReminderTime"), DateTime::fromParts(2024, 5, 10, 9, 30));
    QCOMPARE(storedTime(db, item.reminderId, "ReminderNewTime"), DateTime::fromParts(2024, 5, 10, 9, 30));
    // Marked as today's without any flag, since 09:30 on 2024-05-10 is on the database's current
    // day.
    QVERIFY(db.value(QStringLiteral("SELECT IsTodayReminder FROM Reminders WHERE ReminderID = ?1"), {item.reminderId})
                .toBool());
}

void TestReminderTiming::movedAppointmentKeepsItsLeadTime()
{
    CalendarDatabase db(DateTime::fromParts(2027, 2, 20, 9, 0));
    // The appointment starts 2027-03-01 09:30 with a 45-minute lead.
    const Item item = addLinkedItem(db, false, DateTime::fromParts(2027, 3, 1, 9, 30), 45);
    TDMVelmora& dm = db.dm();
    DataSet* items = positioned(dm.qryAppointments(), item.taskId);
    // The start is moved to 2027-03-04 14:00 and posted before the sync, so the reminder row still
    // holds its earlier times when the sync reads the item.
    items->edit();
    items->fieldByName(QStringLiteral("StartDate")).setDateTime(DateTime::fromParts(2027, 3, 4, 14, 0));
    items->post();

    // 14:00 less the stored 45 minutes gives 13:15 on the new day.
    QVERIFY(SyncModificationToReminder(items, dm.qryReminders(), dm.qryRecurrences()));
    QCOMPARE(storedTime(db, item.reminderId, "ReminderTime"), DateTime::fromParts(2027, 3, 4, 13, 15));
    QCOMPARE(storedTime(db, item.reminderId, "ReminderNewTime"), DateTime::fromParts(2027, 3, 4, 13, 15));
    // The lead time itself stays at 45.
    QCOMPARE(db.value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"),
                      {item.reminderId})
                 .toInt(),
             45);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_MAIN(TestReminderTiming)
#include "tst_reminder_timing.moc"
