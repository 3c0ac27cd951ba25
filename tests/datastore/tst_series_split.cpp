// "This and all following" on a real database: the agenda read from the
// file shows the same occurrences before and after the split, each held by
// the master (or changed occurrence row) of its side, both masters with
// their own reminder rows; splits that would leave nothing change nothing.

#include "datastore/agenda.h"
#include "datastore/record_lookup.h"
#include "datastore/series_split.h"
#include "tests/datastore/item_store_fixture.h"

#include <QtTest>

using namespace velmora;
using test::ItemStore;

namespace {

DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(2027, month, day, hour, minute);
}

QVariant date(DateTime value)
{
    return QVariant::fromValue(value);
}

enum class SeriesEnd { None, AfterCount, ByDate };

// Tuesdays at 10:00 for an hour from 5 January 2027 (every `interval`
// weeks), with a reminder 15 minutes before. The occurrence of 2 February
// was moved over the split days to Thursday 4 February 14:00; one later
// occurrence was moved to the next day at 15:00, and another was deleted.
struct TuesdaySeries {
    ItemStore& store;
    qint64 pattern = 0, reminder = 0, master = 0, changedBefore = 0, changedAfter = 0, deleted = 0;

    TuesdaySeries(ItemStore& items, int interval, SeriesEnd end, int count, DateTime endDay)
        : store(items)
    {
        pattern = store.add(QStringLiteral("IRecurrencePattern"),
            {{"RecurrenceType", 1}, {"Interval", interval}, {"DayOfWeekMask", 4}, {"PatternStartDate", date(at(1, 5))},
                {"PatternEndDate", end == SeriesEnd::None ? QVariant() : date(endDay)},
                {"NoEndDate", end == SeriesEnd::None}, {"EndType", int(end)}, {"Occurrences", count},
                {"StartTime", date(DateTime::fromTime(QTime(10, 0)))},
                {"EndTime", date(DateTime::fromTime(QTime(11, 0)))}, {"Duration", 60}});
        reminder = store.add(QStringLiteral("Reminders"),
            {{"ReminderMinutesBeforeStart", 15}, {"ReminderMethod", 1}, {"ReminderTime", date(at(1, 5, 9, 45))}});
        master = store.add(QStringLiteral("ITask"),
            {{"Subject", "Design review"}, {"StartDate", date(at(1, 5, 10))}, {"DueDate", date(at(1, 5, 11))},
                {"Duration", 60}, {"RecurrenceState", 1}, {"IsRecurring", true}, {"IRecurrencePatternID", pattern},
                {"HasReminder", true}, {"ReminderID", reminder}, {"UserID", 1}});
        // The original 2 February 10:00 lies before a 3 February split day, but the moved start of
        // 4 February 14:00 lies after it. This lets the tests check that a changed row goes with
        // the day it stood for.
        changedBefore = occurrence(at(2, 2, 10), at(2, 4, 14), 4);
    }

    // Adds a child ITask row under `master`, plus an Exceptions row keyed by the original date.
    // State 3 also sets IsDeleted. `master` must already be set, so this is only called once the
    // constructor has added it.
    qint64 occurrence(DateTime original, DateTime start, int state)
    {
        const qint64 id = store.add(QStringLiteral("ITask"),
            {{"Subject", "Design review"}, {"StartDate", date(start)}, {"DueDate", date(start.addMinutes(60))},
                {"Duration", 60}, {"RecurrenceState", state}, {"IsRecurring", true}, {"ParentID", master},
                {"UserID", 1}});
        store.add(QStringLiteral("Exceptions"),
            {{"ITaskID", id}, {"ParentID", master}, {"OriginalDate", date(original)}, {"IsDeleted", state == 3}});
        return id;
    }

    // Reopening lets the store's cursors see the rows added so far. LocateITaskSubTables then
    // positions the appointments cursor on the master and the reminder and pattern cursors with
    // it. A failed locate gives -1, which differs from SplitSeries' 0 for failure.
    qint64 split(DateTime day)
    {
        store.reopen();
        if (!LocateITaskSubTables(QStringLiteral("ITaskID"), master, store.appointments.get(), store.reminders.get(),
                store.patterns.get()))
            return -1;
        return SplitSeries(
            store.appointments.get(), store.exceptions.get(), store.patterns.get(), store.reminders.get(), day);
    }

    // The window covers all of 2027, so every occurrence of every case, on both sides of the
    // split, is listed.
    std::vector<AgendaItem> agenda() { return Agenda(store.db(), at(1, 1), at(12, 31)); }
    qint64 parentOf(qint64 taskId)
    {
        return store.value(QStringLiteral("SELECT ParentID FROM ITask WHERE ITaskID = ?"), {taskId}).toLongLong();
    }
    qint64 exceptionParentOf(qint64 taskId)
    {
        return store.value(QStringLiteral("SELECT ParentID FROM Exceptions WHERE ITaskID = ?"), {taskId}).toLongLong();
    }
    // What the split may change in the four tables, to see that nothing did.
    QString digest()
    {
        // First the row counts of the four tables, then their joined fields. IFNULL keeps a row
        // whose ReminderID or PatternEndDate is NULL from turning its whole concatenation NULL,
        // which group_concat would otherwise skip.
        QString text;
        for (const char* table : {"ITask", "IRecurrencePattern", "Reminders", "Exceptions"})
            text += QString::number(store.count(QString::fromLatin1(table))) + QLatin1Char(';');
        for (const char* sql :
            {"SELECT group_concat(ITaskID || ',' || ParentID || ',' || StartDate || ',' || IFNULL(ReminderID, '')) "
             "FROM ITask",
                "SELECT group_concat(PatternStartDate || ',' || IFNULL(PatternEndDate, '') || ',' || NoEndDate || ',' "
                "|| "
                "EndType || ',' || Occurrences) FROM IRecurrencePattern",
                "SELECT group_concat(ITaskID || ',' || ParentID) FROM Exceptions"})
            text += store.value(QString::fromLatin1(sql)).toString() + QLatin1Char(';');
        return text;
    }
};

} // namespace

class TestSeriesSplit : public QObject {
    Q_OBJECT
private slots:
    void splitKeepsEveryOccurrence_data();
    void splitKeepsEveryOccurrence();
    void splitThatLeavesNothingChangesNothing_data();
    void splitThatLeavesNothingChangesNothing();
};

void TestSeriesSplit::splitKeepsEveryOccurrence_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<DateTime>("endDay");
    QTest::addColumn<DateTime>("splitDay");
    QTest::addColumn<DateTime>("changedAfter"); // its original start; moved to the next day at 15:00
    QTest::addColumn<DateTime>("deletedAfter");
    QTest::addColumn<DateTime>("newFirst"); // the new master's start
    QTest::addColumn<int>("oldCount"); // occurrences left to the old pattern

    const int none = int(SeriesEnd::None);
    // Weekly from 5 January with a split on 3 February leaves 5, 12, 19 and 26 January and 2
    // February on the old side. That is 5 occurrences, counting the one moved to 4 February. The
    // first new one is 9 February.
    QTest::addRow("weekly without end") << 1 << none << 10 << DateTime() << at(2, 3) << at(2, 9, 10) << at(2, 16, 10)
                                        << at(2, 9, 10) << 5;
    QTest::addRow("ends after 8 occurrences") << 1 << int(SeriesEnd::AfterCount) << 8 << at(2, 23) << at(2, 3)
                                              << at(2, 9, 10) << at(2, 16, 10) << at(2, 9, 10) << 5;
    QTest::addRow("ends by date") << 1 << int(SeriesEnd::ByDate) << 10 << at(3, 9) << at(2, 3) << at(2, 9, 10)
                                  << at(2, 16, 10) << at(2, 9, 10) << 5;
    // The split day is midnight of 9 February, so the 9 February occurrence is the first on the
    // new side, although it was moved.
    QTest::addRow("split on a changed occurrence's own day")
        << 1 << none << 10 << DateTime() << at(2, 9) << at(2, 9, 10) << at(2, 16, 10) << at(2, 9, 10) << 5;
    // Starting the new pattern on the split day would put it on 9 February.
    QTest::addRow("every two weeks, split in a week without one")
        << 2 << none << 10 << DateTime() << at(2, 8) << at(2, 16, 10) << at(3, 2, 10) << at(2, 16, 10) << 3;
}

void TestSeriesSplit::splitKeepsEveryOccurrence()
{
    QFETCH(int, interval);
    QFETCH(int, end);
    QFETCH(int, count);
    QFETCH(DateTime, endDay);
    QFETCH(DateTime, splitDay);
    QFETCH(DateTime, changedAfter);
    QFETCH(DateTime, deletedAfter);
    QFETCH(DateTime, newFirst);
    QFETCH(int, oldCount);

    ItemStore store(at(1, 4, 8));
    TuesdaySeries series(store, interval, SeriesEnd(end), count, endDay);
    // The changed occurrence moves to the day after its original at 15:00. For example, 9 February
    // 10:00 becomes 10 February 15:00.
    series.changedAfter
        = series.occurrence(changedAfter, changedAfter.datePart().addDays(1) + DateTime::fromTime(QTime(15, 0)), 4);
    // A deleted occurrence keeps its original start. Only its Exceptions row marks it deleted.
    series.deleted = series.occurrence(deletedAfter, deletedAfter, 3);
    const std::vector<AgendaItem> before = series.agenda();
    // With more than five items, both sides of every split day in the table hold occurrences.
    QVERIFY(before.size() > 5);

    const qint64 newMaster = series.split(splitDay);
    // A new master must be a newly added row, so its id exceeds the old one. This also rejects -1
    // and 0.
    QVERIFY(newMaster > series.master);
    // SplitSeries leaves the appointments cursor on the new master.
    QCOMPARE(store.appointments->fieldByName(QStringLiteral("ITaskID")).asInteger(), newMaster);

    // The same occurrences at the same times, each on its side of the day.
    const std::vector<AgendaItem> after = series.agenda();
    // Comparing index by index relies on Agenda giving the same occurrences in the same order
    // before and after.
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].start, before[i].start);
        QCOMPARE(after[i].finish, before[i].finish);
        QCOMPARE(after[i].subject, before[i].subject);
        // Changed occurrences keep their own row ids, so the owner check below does not apply to
        // them. Their parents are checked separately.
        if (after[i].taskId == series.changedBefore || after[i].taskId == series.changedAfter)
            continue;
        // `splitDay` is midnight, so an occurrence on the split day itself belongs to the new
        // master.
        QCOMPARE(after[i].taskId, after[i].start < splitDay ? series.master : newMaster);
    }
    QVERIFY(std::any_of(after.begin(), after.end(), [&](const AgendaItem& item) { return item.taskId == newMaster; }));
    // Rows go by the day they stood for, not where they were moved to.
    QCOMPARE(series.parentOf(series.changedBefore), series.master);
    QCOMPARE(series.exceptionParentOf(series.changedBefore), series.master);
    for (qint64 moved : {series.changedAfter, series.deleted}) {
        QCOMPARE(series.parentOf(moved), newMaster);
        QCOMPARE(series.exceptionParentOf(moved), newMaster);
    }

    // The old pattern ends the day before; the new one starts on its first occurrence.
    const QString patternOf = QStringLiteral("SELECT %1 FROM IRecurrencePattern WHERE IRecurrencePatternID = "
                                             "(SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?)");
    // A split on 3 February ends the old pattern on 2 February.
    QCOMPARE(store.dateValue(patternOf.arg("PatternEndDate"), {series.master}), splitDay.datePart().addDays(-1));
    QCOMPARE(store.value(patternOf.arg("NoEndDate"), {series.master}).toBool(), false);
    QCOMPARE(store.value(patternOf.arg("Occurrences"), {series.master}).toInt(), oldCount);
    // The new pattern starts on its first real occurrence, not on the split day. In the two-week
    // case that is 16 February rather than 8 February.
    QCOMPARE(store.dateValue(patternOf.arg("PatternStartDate"), {newMaster}), newFirst.datePart());
    // The new pattern keeps the old end type. Only a series without an end stays without one.
    QCOMPARE(store.value(patternOf.arg("NoEndDate"), {newMaster}).toBool(), end == int(SeriesEnd::None));
    QCOMPARE(store.dateValue(QStringLiteral("SELECT StartDate FROM ITask WHERE ITaskID = ?"), {newMaster}), newFirst);
    QCOMPARE(store.dateValue(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?"), {newMaster}),
        newFirst.addMinutes(60));

    // Each master has a reminder row of its own, the new one timed from its start.
    const QString reminderOf = QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ? AND HasReminder <> 0");
    const qint64 oldReminder = store.value(reminderOf, {series.master}).toLongLong();
    const qint64 newReminder = store.value(reminderOf, {newMaster}).toLongLong();
    QCOMPARE(oldReminder, series.reminder);
    // A shared reminder row would let changes to one master's reminder reach the other.
    QVERIFY(newReminder != 0 && newReminder != oldReminder);
    // The reminder is 15 minutes before the new start, so 9 February 10:00 gives 09:45.
    QCOMPARE(store.dateValue(QStringLiteral("SELECT ReminderTime FROM Reminders WHERE ReminderID = ?"), {newReminder}),
        newFirst.addMinutes(-15));
    QCOMPARE(store
                 .value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?"),
                     {newReminder})
                 .toInt(),
        15);
}

void TestSeriesSplit::splitThatLeavesNothingChangesNothing_data()
{
    QTest::addColumn<DateTime>("splitDay");
    QTest::addColumn<bool>("deleteFirstTwo");
    QTest::addColumn<bool>("onOccurrenceRow");
    // The eight-occurrence weekly series runs from 5 January to 23 February. A split on or before
    // 5 January would move everything to the new side, so the master's own id comes back and
    // nothing changes. A split on 1 March would leave the new side empty and fail.
    QTest::addColumn<int>("result"); // 1 the master's own id, 0 failure

    QTest::addRow("before the first occurrence") << at(1, 1) << false << false << 1;
    QTest::addRow("on the first occurrence") << at(1, 5) << false << false << 1;
    // With 5 and 12 January deleted, a split on 13 January would leave the old side with only
    // deleted occurrences.
    QTest::addRow("after nothing but deleted occurrences") << at(1, 13) << true << false << 1;
    QTest::addRow("after the series' last occurrence") << at(3, 1) << false << false << 0;
    QTest::addRow("items on an occurrence row, not a master") << at(2, 3) << false << true << 0;
}

void TestSeriesSplit::splitThatLeavesNothingChangesNothing()
{
    QFETCH(DateTime, splitDay);
    QFETCH(bool, deleteFirstTwo);
    QFETCH(bool, onOccurrenceRow);
    QFETCH(int, result);

    ItemStore store(at(1, 4, 8));
    TuesdaySeries series(store, 1, SeriesEnd::AfterCount, 8, at(2, 23));
    if (deleteFirstTwo) {
        // These ids are not kept in the fixture's fields. Only the Exceptions rows matter here.
        series.occurrence(at(1, 5, 10), at(1, 5, 10), 3);
        series.occurrence(at(1, 12, 10), at(1, 12, 10), 3);
    }
    const QString digest = series.digest();
    const std::vector<AgendaItem> before = series.agenda();

    qint64 answer = 0;
    if (onOccurrenceRow) {
        // Calling SplitSeries directly skips LocateITaskSubTables. This leaves the cursor on the
        // changed occurrence row instead of the master.
        store.reopen();
        QVERIFY(store.appointments->locate(QStringLiteral("ITaskID"), series.changedBefore));
        answer = SplitSeries(
            store.appointments.get(), store.exceptions.get(), store.patterns.get(), store.reminders.get(), splitDay);
    } else {
        answer = series.split(splitDay);
    }
    // A result of 1 stands for the master's own id. Either way, the digest and agenda below must
    // be unchanged.
    QCOMPARE(answer, result == 1 ? series.master : 0);
    QCOMPARE(series.digest(), digest);
    QCOMPARE(series.agenda(), before);
}

QTEST_MAIN(TestSeriesSplit)
#include "tst_series_split.moc"
