// The sample set: the counts it promises, every kind of series, occurrences
// that agree with their exception rows, reminders and to-do items that point
// at real rows, the same rows for the same day, and a hand-edited sample
// file that went wrong refused by the entry at fault.

#include "datastore/database_schema.h"
#include "datastore/demo_data.h"
#include "datastore/demo_sample.h"
#include "platform/exception.h"
#include "tests/datastore/database_probe.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using velmora::DateTime;
using velmora::DemoDataSummary;
using velmora::test::DatabaseProbe;

namespace {

// A Wednesday in June: the day most checks look at.
const DateTime kToday = DateTime::fromParts(2024, 6, 12);

// Builds the sample database for fixed days and checks it through SQL probes: the counts
// addDemoData reports match the rows it wrote and stay inside promised ranges, and rows keep their
// cross-field and cross-table rules. Further checks cover every recurrence type having a master on
// a day of its own pattern, each occurrence matching one Exceptions row, and reminders and to-do
// items pointing at existing rows. initTestCase builds one shared database for kToday that most
// slots only read, while makeDemo gives every further build its own numbered file in one temporary
// directory. Two builds for the same day must be identical. The last slots break a database or the
// built-in sample file on purpose and expect a velmora::Exception, with no rows left behind and a
// message naming the entry at fault.
DateTime dateOf(const QVariant& days)
{
    return DateTime::fromDays(days.toDouble());
}

// The weekday bit of the masks: Sunday 1, Monday 2 ... Saturday 64.
int weekdayBit(const DateTime& day)
{
    // With Sunday as day 1, a Wednesday (day 4) gives 1 << 3 = 8, the same bit the DayOfWeekMask
    // columns use.
    return 1 << (day.dayOfWeek() - 1);
}

// value put at path ("places/0/region"); an undefined value removes the entry.
QJsonValue edited(const QJsonValue& node, QStringList path, const QJsonValue& value)
{
    // The path is consumed one step per call; when no step is left, the node itself is replaced by
    // value.
    if (path.isEmpty())
        return value;
    const QString step = path.takeFirst();
    // Array steps are numeric indices: "places/4/region" takes element 4 of places and then its
    // "region" key.
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = step.toInt();
        // Removal happens only at the level holding the last step. Otherwise the child is edited
        // and written back, because QJsonArray and QJsonObject are values, so each parent must
        // receive the changed copy.
        if (path.isEmpty() && value.isUndefined())
            array.removeAt(index);
        else
            array[index] = edited(array.at(index), path, value);
        return array;
    }
    // Anything that is not an array is handled as an object; object[step] on a missing key creates
    // it, so a path can also add an entry.
    QJsonObject object = node.toObject();
    if (path.isEmpty() && value.isUndefined())
        object.remove(step);
    else
        object[step] = edited(object.value(step), path, value);
    return object;
}

} // namespace

// Each private slot is one QTest case; a slot ending in _data feeds the slot of the same name, one
// run per addRow.
class TestDemoData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void countsAreThoseReportedAndPromised_data();
    void countsAreThoseReportedAndPromised();
    void rowsFollowTheRecordRules();
    void everyRecurrenceTypeHasAMasterOnItsPattern();
    void occurrencesAgreeWithTheirExceptionRows();
    void remindersAreLinkedOneToOne();
    void toDoItemsBelongToAnItemOfTheirKind();
    void sameDayGivesTheSameRows();
    void failureKeepsNothing();
    void damagedSampleFileNamesTheEntry_data();
    void damagedSampleFileNamesTheEntry();

private:
    // Writes a fresh database file for today and returns its path; the summary addDemoData
    // reported is copied out only when a pointer is given.
    QString makeDemo(const DateTime& today, DemoDataSummary* summary = nullptr);

    // Holds every database file these tests make; QTemporaryDir removes the directory when the
    // test object goes.
    QTemporaryDir m_dir;
    // Numbers the files, so repeated makeDemo calls never reuse a path: demo1.mdb, demo2.mdb and
    // so on.
    int m_made = 0;
    // The shared database built for kToday in initTestCase, read by the slots that take no day of
    // their own.
    QString m_path;
    // What addDemoData reported for m_path; the read-only slots compare their row counts against
    // it.
    DemoDataSummary m_summary;
};

QString TestDemoData::makeDemo(const DateTime& today, DemoDataSummary* summary)
{
    // Pre-increment, so the first file made is demo1.mdb.
    const QString path = m_dir.filePath(QStringLiteral("demo%1.mdb").arg(++m_made));
    DemoDataSummary made;
    // addDemoData runs inside createDatabase's callback on the new file's handle; made is captured
    // by reference to carry its result out of the lambda.
    velmora::createDatabase(path, [&](sqlite3* db) { made = velmora::addDemoData(db, today); });
    if (summary)
        *summary = made;
    return path;
}

void TestDemoData::initTestCase()
{
    // If the temporary directory could not be made, every path built from it below would be
    // unusable.
    QVERIFY(m_dir.isValid());
    // Built once here; sameDayGivesTheSameRows later compares a second kToday build row for row
    // against this file.
    m_path = makeDemo(kToday, &m_summary);
}

void TestDemoData::countsAreThoseReportedAndPromised_data()
{
    // Each row is a day the sample is built around: midweek, a Sunday at a month's end, the turn
    // of a year, and 9 February 2024, which plus 20 days is 29 February.
    QTest::addColumn<DateTime>("today");

    QTest::addRow("midweek in June") << kToday;
    QTest::addRow("a Sunday at a month's end") << DateTime::fromParts(2025, 8, 31);
    QTest::addRow("between the years") << DateTime::fromParts(2023, 12, 28);
    QTest::addRow("twenty days before a leap day") << DateTime::fromParts(2024, 2, 9);
}

void TestDemoData::countsAreThoseReportedAndPromised()
{
    QFETCH(DateTime, today);

    DemoDataSummary summary;
    // A new file for each row, since the shared database exists only for kToday.
    const QString path = makeDemo(today, &summary);
    DatabaseProbe probe(path);
    // The probe returns qint64; the summary fields are ints, so each count is narrowed before
    // comparing.
    auto count = [&](const char* sql) { return int(probe.integer(QString::fromLatin1(sql))); };

    // RecurrenceState 0 marks single items, and IsTask splits them into appointments and tasks,
    // matching the summary fields of those names.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE IsTask = 0 AND RecurrenceState = 0"), summary.appointments);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND RecurrenceState = 0"), summary.tasks);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND RecurrenceState = 0 AND IsComplete <> 0"),
             summary.completedTasks);
    // Masters (state 1), changed occurrences (state 4) and deleted occurrences (state 3) are each
    // counted apart against their own summary fields.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE RecurrenceState = 1"), summary.series);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE RecurrenceState = 4"), summary.changedOccurrences);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE RecurrenceState = 3"), summary.deletedOccurrences);
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders"), summary.reminders);
    QCOMPARE(count("SELECT COUNT(*) FROM ToDoList"), summary.toDoItems);
    QCOMPARE(count("SELECT COUNT(*) FROM Contacts"), summary.contacts);
    QCOMPARE(count("SELECT COUNT(*) FROM Notes"), summary.notes);
    // Rows named '[None]' do not count toward the summary's holidays, places or regions, so they
    // are filtered out of these three counts.
    QCOMPARE(count("SELECT COUNT(*) FROM Holidays WHERE (Name <> '[None]')"), summary.holidays);
    // Users holds one row beyond the resources the summary counts.
    QCOMPARE(count("SELECT COUNT(*) FROM Users"), 1 + summary.resources);
    QCOMPARE(count("SELECT COUNT(*) FROM Places WHERE (Name <> '[None]')"), summary.places);
    QCOMPARE(count("SELECT COUNT(*) FROM Regions WHERE (Name <> '[None]')"), summary.regions);

    // What the sample promises, whatever the day.
    QVERIFY2(summary.appointments >= 150 && summary.appointments <= 400, qPrintable(summary.describe()));
    QVERIFY2(summary.tasks >= 50 && summary.tasks <= 200, qPrintable(summary.describe()));
    // Some tasks must be completed and at least one must still be open.
    QVERIFY(summary.completedTasks >= 10 && summary.completedTasks < summary.tasks);
    QVERIFY(summary.series >= 6);
    QVERIFY(summary.changedOccurrences >= 1 && summary.deletedOccurrences >= 1);
    QVERIFY(summary.reminders >= 20);
    QVERIFY(summary.toDoItems >= 20);
    QVERIFY(summary.contacts >= 10 && summary.notes >= 5 && summary.holidays >= 5);
    // With three resources, Users has four rows, and all four must be displayed.
    QCOMPARE(summary.resources, 3);
    QCOMPARE(count("SELECT COUNT(*) FROM Users WHERE IsDisplayed <> 0"), 4);
    // The named holidays must use exactly three distinct HolidayType values.
    QCOMPARE(count("SELECT COUNT(DISTINCT HolidayType) FROM Holidays WHERE (Name <> '[None]')"), 3);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE IsAllDayEvent <> 0 AND RecurrenceState = 0") > 0, true);

    // Around the day: single items from about three months back to three ahead.
    const double from = today.addDays(-100).toDays();
    const double to = today.addDays(100).toDays();
    QCOMPARE(int(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE RecurrenceState = 0 AND "
                                              "(StartDate < ?1 OR StartDate > ?2)"),
                               {from, to})),
             0);
    // More than 50 items on each side of the day, counting rows of every state, so the sample is
    // spread around today rather than lying all ahead or all behind.
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE StartDate < ?1"), {today.toDays()}) > 50);
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE StartDate >= ?1"), {today.toDays()}) > 50);
    // integrity_check answers with the single text 'ok' when the database file is undamaged.
    QCOMPARE(probe.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestDemoData::rowsFollowTheRecordRules()
{
    // Reads the shared kToday database; nothing here writes.
    DatabaseProbe probe(m_path);
    auto count = [&](const char* sql) { return int(probe.integer(QString::fromLatin1(sql))); };

    // The derived flags agree with the importance.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE IsImportant <> (Importance IN (2, 3)) "
                   "OR IsUrgent <> (Importance IN (1, 3))"),
             0);
    // Completion fields move together; nothing is completed in the future.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE (IsComplete <> 0) <> (Status = 2) "
                   "OR (IsComplete <> 0) <> (DateCompleted IS NOT NULL) "
                   "OR (IsComplete <> 0 AND PercentComplete <> 100)"),
             0);
    // kToday is midnight, so a completion at any time later on the 12th also counts as in the
    // future.
    QCOMPARE(int(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE DateCompleted > ?1"),
                               {kToday.toDays()})),
             0);
    // A NULL DueDate or StartDate makes the comparison NULL, so such rows are not counted here.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE DueDate < StartDate"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE UserID NOT IN (SELECT UserID FROM Users)"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE PlaceID NOT IN (SELECT PlaceID FROM Places)"), 0);
    // A named place's Name must be repeated in each item's PlaceName; IS NOT also catches a NULL
    // PlaceName beside a named place.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask i JOIN Places p ON p.PlaceID = i.PlaceID "
                   "WHERE p.Name <> '[None]' AND i.PlaceName IS NOT p.Name"),
             0);
    QCOMPARE(count("SELECT COUNT(*) FROM Places WHERE RegionID NOT IN (SELECT RegionID FROM Regions)"), 0);

    // Text the user left empty is stored as NULL, never as an empty text.
    for (const velmora::TableSchema& table : velmora::databaseTables()) {
        for (const velmora::ColumnSchema& column : table.columns) {
            // Table and column names are double-quoted so that names that are also SQL keywords
            // stay identifiers.
            const qint64 empty = probe.integer(
                QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ''").arg(table.name, column.name));
            // The failure message names the offending table.column.
            QVERIFY2(empty == 0, qPrintable(table.name + QLatin1Char('.') + column.name));
        }
    }
}

void TestDemoData::everyRecurrenceTypeHasAMasterOnItsPattern()
{
    DatabaseProbe probe(m_path);
    // One row per master joined to its pattern. The indices used below follow this column list: 0
    // ITaskID, 1 IsRecurring, 2 StartDate, 3 IsAllDayEvent, 4 RecurrenceType, 5 Interval, 6
    // DayOfWeekMask, 7 DayOfMonth, 8 Instance, 9 MonthOfYear, 10 StartTime, 11 PatternStartDate,
    // 12 NoEndDate, 13 EndType, 14 PatternEndDate.
    const QList<QVariantList> masters = probe.rows(QStringLiteral(
        "SELECT i.ITaskID, i.IsRecurring, i.StartDate, i.IsAllDayEvent, p.RecurrenceType, p.Interval, "
        "p.DayOfWeekMask, p.DayOfMonth, p.Instance, p.MonthOfYear, p.StartTime, p.PatternStartDate, p.NoEndDate, "
        "p.EndType, p.PatternEndDate FROM ITask i JOIN IRecurrencePattern p "
        "ON p.IRecurrencePatternID = i.IRecurrencePatternID WHERE i.RecurrenceState = 1"));
    // This is an inner join, so a master whose pattern row is missing drops out and makes this
    // count fall short.
    QCOMPARE(masters.size(), m_summary.series);
    // One pattern per master, none left over.
    QCOMPARE(int(probe.integer(QStringLiteral("SELECT COUNT(*) FROM IRecurrencePattern"))), m_summary.series);

    // Collects the recurrence types seen, compared with the full expected set after the loop.
    QSet<int> types;
    for (const QVariantList& row : masters) {
        const DateTime start = dateOf(row[2]);
        const int type = row[4].toInt();
        const int mask = row[6].toInt();
        const int instance = row[8].toInt();
        types.insert(type);
        const QByteArray what = QByteArray("master ") + row[0].toByteArray();
        QCOMPARE(row[1].toInt(), 1);
        // A timed master starts at its pattern's StartTime; all-day masters skip this check.
        if (!row[3].toBool())
            QCOMPARE(start.timePart(), dateOf(row[10]));
        // A master may not start before its pattern's first day.
        QVERIFY2(start.datePart() >= dateOf(row[11]), what.constData());
        // The master stands on a day its own pattern gives.
        switch (type) {
        // Type 0 is checked only when Interval is 0. It then needs mask 62, the Monday to Friday
        // bits 2+4+8+16+32, and a start on one of those days.
        case 0:
            if (row[5].toInt() == 0)
                QVERIFY2(mask == 62 && (weekdayBit(start) & 62), what.constData());
            break;
        case 1:
            // Type 1 needs the start's weekday bit in the mask; a Wednesday start (8) fails a
            // Monday-only mask of 2.
            QVERIFY2(weekdayBit(start) & mask, what.constData());
            break;
        case 2:
            // Type 2 needs the start to fall on the pattern's DayOfMonth.
            QCOMPARE(start.day(), row[7].toInt());
            break;
        // Types 3 and 6 need the weekday in the mask and the start on the Instance-th such weekday
        // of its month: day 12 gives (12 - 1) / 7 + 1 = 2. Instance 5 is checked as the last such
        // weekday, so a week later must fall in another month.
        case 3:
        case 6:
            QVERIFY2(weekdayBit(start) & mask, what.constData());
            if (instance == 5)
                QVERIFY2(start.addDays(7).month() != start.month(), what.constData());
            else
                QCOMPARE((start.day() - 1) / 7 + 1, instance);
            // Type 6 also fixes the month through MonthOfYear.
            if (type == 6)
                QCOMPARE(start.month(), row[9].toInt());
            break;
        // Type 5 takes both the month and the day of the month from the pattern.
        case 5:
            QCOMPARE(start.month(), row[9].toInt());
            QCOMPARE(start.day(), row[7].toInt());
            break;
        // Any other value, 4 included, fails the slot at once.
        default:
            QFAIL("unknown recurrence type");
        }
        // The end settings agree with each other.
        const int endType = row[13].toInt();
        // EndType 0 goes with NoEndDate set and PatternEndDate NULL; every other end type needs
        // NoEndDate clear and an end date present.
        QCOMPARE(row[12].toBool(), endType == 0);
        QCOMPARE(row[14].isNull(), endType == 0);
    }
    // Every type the switch accepts must appear at least once in the sample.
    QCOMPARE(types, (QSet<int>{0, 1, 2, 3, 5, 6}));
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM IRecurrencePattern WHERE Regenerate <> 0")) >= 1);
}

void TestDemoData::occurrencesAgreeWithTheirExceptionRows()
{
    DatabaseProbe probe(m_path);
    // Occurrence rows (states 2, 3 and 4) are joined to their master through ParentID and to the
    // master's pattern for its StartTime. An occurrence whose parent is missing drops out of the
    // join and makes the count below fall short.
    const QList<QVariantList> occurrences = probe.rows(QStringLiteral(
        "SELECT o.ITaskID, o.RecurrenceState, o.ParentID, o.StartDate, o.IRecurrencePatternID, m.RecurrenceState, "
        "p.StartTime FROM ITask o JOIN ITask m ON m.ITaskID = o.ParentID "
        "JOIN IRecurrencePattern p ON p.IRecurrencePatternID = m.IRecurrencePatternID "
        "WHERE o.RecurrenceState IN (2, 3, 4)"));
    // Only changed and deleted occurrences are summed; the summary has no count for state 2, so
    // any such row would make these totals disagree.
    QCOMPARE(occurrences.size(), m_summary.changedOccurrences + m_summary.deletedOccurrences);
    // Exactly one Exceptions row per occurrence in total, with no extra rows.
    QCOMPARE(int(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Exceptions"))), occurrences.size());

    for (const QVariantList& row : occurrences) {
        const QByteArray what = QByteArray("occurrence ") + row[0].toByteArray();
        QCOMPARE(row[5].toInt(), 1); // the parent is a master
        QVERIFY2(row[4].isNull() || row[4].toInt() == 0, what.constData()); // no pattern of its own
        // Looked up by the occurrence's own ITaskID, so the rule of one row holds for each
        // occurrence and not only in total.
        const QList<QVariantList> exceptions = probe.rows(
            QStringLiteral("SELECT ParentID, OriginalDate, IsDeleted, IsArchived FROM Exceptions WHERE ITaskID = ?1"),
            {row[0]});
        QCOMPARE(exceptions.size(), 1);
        const QVariantList& exception = exceptions.first();
        QCOMPARE(exception[0].toLongLong(), row[2].toLongLong());
        // IsDeleted is set exactly on the Exceptions rows of state 3 occurrences.
        QCOMPARE(exception[2].toInt() != 0, row[1].toInt() == 3);
        QCOMPARE(exception[3].toInt(), 0);
        // The original start is a start of the series; a changed one moved away from it.
        const DateTime original = dateOf(exception[1]);
        // OriginalDate's time of day equals the pattern's StartTime, so it names a start the
        // series really produces.
        QCOMPARE(original.timePart(), dateOf(row[6]));
        // A changed occurrence (state 4) must have moved from its original start; a deleted one
        // (state 3) keeps it.
        if (row[1].toInt() == 4)
            QVERIFY2(dateOf(row[3]) != original, what.constData());
        else
            QCOMPARE(dateOf(row[3]), original);
    }
}

void TestDemoData::remindersAreLinkedOneToOne()
{
    DatabaseProbe probe(m_path);
    auto count = [&](const char* sql) { return int(probe.integer(QString::fromLatin1(sql))); };

    // A ReminderID of 0 or NULL means no reminder; only positive keys must name a Reminders row.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE ReminderID > 0 "
                   "AND ReminderID NOT IN (SELECT ReminderID FROM Reminders)"),
             0);
    // HasReminder is set exactly when a positive ReminderID is present; IFNULL treats a NULL key
    // as 0.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE (HasReminder <> 0) <> (IFNULL(ReminderID, 0) > 0)"), 0);
    // IFNULL folds NULL into '', so a NULL and an empty ReminderInfo both count as missing.
    QCOMPARE(count("SELECT COUNT(*) FROM ITask WHERE HasReminder <> 0 AND IFNULL(ReminderInfo, '') = ''"), 0);
    // Each reminder row serves exactly one item.
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders r WHERE (SELECT COUNT(*) FROM ITask i "
                   "WHERE i.ReminderID = r.ReminderID) <> 1"),
             0);
    // A single appointment's reminder is its lead time before the start.
    const QList<QVariantList> single = probe.rows(QStringLiteral(
        "SELECT i.StartDate, r.ReminderTime, r.ReminderNewTime, r.ReminderMinutesBeforeStart FROM ITask i "
        "JOIN Reminders r ON r.ReminderID = i.ReminderID WHERE i.IsTask = 0 AND i.RecurrenceState = 0"));
    // At least ten single appointments carry a reminder, so the loop below is never empty.
    QVERIFY(single.size() >= 10);
    for (const QVariantList& row : single) {
        // ReminderTime is the start minus the lead in minutes: a 10:00 start with 15 minutes gives
        // 9:45, and ReminderNewTime must equal it.
        QCOMPARE(dateOf(row[1]), dateOf(row[0]).addMinutes(-row[3].toInt()));
        QCOMPARE(dateOf(row[2]), dateOf(row[1]));
    }

    // ORs every ReminderMethod together, so each bit below only has to appear in some row.
    int methods = 0;
    for (const QVariantList& row : probe.rows(QStringLiteral("SELECT ReminderMethod FROM Reminders")))
        methods |= row.first().toInt();
    // Bit 32 is not required here; the checks that follow only tie it to reminders that have
    // already been notified.
    for (int bit : {1, 2, 4, 8, 16, 64})
        QVERIFY2(methods & bit, qPrintable(QStringLiteral("no reminder uses the way %1").arg(bit)));
    // Nothing in the sample acts on the computer, and a program only runs
    // from a reminder that has already been shown.
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders WHERE Behavior <> 0"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders WHERE (ReminderMethod & 32) <> 0 AND HasNotified = 0"), 0);
    // Rows with method bit 8 must name recipients, and rows with bit 64 must carry MultiActions.
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders WHERE (ReminderMethod & 8) <> 0 AND RecipientsTo IS NULL"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM Reminders WHERE (ReminderMethod & 64) <> 0 AND MultiActions IS NULL"), 0);
    // A single item's reminder that fell due before today has been shown.
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Reminders r JOIN ITask i ON i.ReminderID = r.ReminderID "
                                          "WHERE i.RecurrenceState = 0 AND r.HasNotified = 0 AND r.ReminderNewTime < ?1"),
                           {kToday.toDays()}),
             qint64(0));
    // At least ten reminders are still to come from today on, none of them shown yet.
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Reminders WHERE HasNotified = 0 AND ReminderNewTime >= ?1"),
                          {kToday.toDays()})
            >= 10);
}

void TestDemoData::toDoItemsBelongToAnItemOfTheirKind()
{
    DatabaseProbe probe(m_path);
    // The LEFT JOIN keeps to-dos whose LinkID names no item, and they are counted through
    // i.ITaskID IS NULL. A 'T' link must point at a task and an 'A' link at an appointment; any
    // other LinkType is counted too.
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ToDoList t LEFT JOIN ITask i ON i.ITaskID = t.LinkID "
                                          "WHERE i.ITaskID IS NULL OR (t.LinkType = 'T') <> (i.IsTask <> 0) "
                                          "OR t.LinkType NOT IN ('T', 'A')")),
             qint64(0));
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE LinkType = 'T'")) > 0);
    QVERIFY(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE LinkType = 'A'")) > 0);
    // Every to-do row in the sample is active.
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ToDoList WHERE IsActive = 0")), qint64(0));
}

void TestDemoData::sameDayGivesTheSameRows()
{
    // A second build for the same day must match the shared one row for row; ordering by key keeps
    // the comparison independent of read order.
    const QString again = makeDemo(kToday);
    const QString query = QStringLiteral("SELECT * FROM ITask ORDER BY ITaskID");
    DatabaseProbe first(m_path);
    DatabaseProbe second(again);
    QCOMPARE(second.rows(query), first.rows(query));
    const QString reminders = QStringLiteral("SELECT * FROM Reminders ORDER BY ReminderID");
    QCOMPARE(second.rows(reminders), first.rows(reminders));

    // Another day moves the items along with it.
    const QString later = makeDemo(kToday.addDays(7));
    DatabaseProbe moved(later);
    const QString firstStart = QStringLiteral("SELECT MIN(StartDate) FROM ITask WHERE RecurrenceState = 0");
    QCOMPARE(dateOf(moved.value(firstStart)), dateOf(first.value(firstStart)).addDays(7));
}

void TestDemoData::failureKeepsNothing()
{
    // A separate file, so the shared database stays whole for the other slots.
    const QString path = m_dir.filePath(QStringLiteral("broken.mdb"));
    velmora::createDatabase(path);
    sqlite3* db = nullptr;
    // A raw handle is opened so that addDemoData runs outside createDatabase's callback, and the
    // transaction state can be read afterwards.
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Notes are written last: everything before them must go too.
    QCOMPARE(sqlite3_exec(db, "DROP TABLE Notes", nullptr, nullptr, nullptr), SQLITE_OK);
    bool raised = false;
    try {
        velmora::addDemoData(db, kToday);
    } catch (const velmora::Exception&) {
        raised = true;
    }
    // sqlite3_get_autocommit is non-zero only when no transaction is open. It is read before
    // sqlite3_close, because closing would end any open transaction anyway.
    const bool stillOpen = sqlite3_get_autocommit(db) != 0;
    sqlite3_close(db);
    QVERIFY(raised);
    QVERIFY2(stillOpen, "a transaction was left open");

    // No ITask or Reminders row survives the failure; Users keeps only the single row the empty
    // database already had.
    DatabaseProbe probe(path);
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM ITask")), qint64(0));
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Reminders")), qint64(0));
    QCOMPARE(probe.integer(QStringLiteral("SELECT COUNT(*) FROM Users")), qint64(1));
}

void TestDemoData::damagedSampleFileNamesTheEntry_data()
{
    // Each row damages the sample at a slash-separated path, where an undefined value removes the
    // entry; named is text the error message must contain.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("named");

    // QJsonValue::Undefined is the marker that edited() treats as removal.
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::addRow("a section left out") << "series" << removed << "has no \"series\"";
    QTest::addRow("a text left out") << "series/2/subject" << removed << "series[2] has no \"subject\"";
    // The number written as the text "60" must be refused, not converted.
    QTest::addRow("a number as text") << "appointments/weekdays/3/minutes" << QJsonValue("60")
                                      << "appointments.weekdays[3].minutes is not a number";
    // Picking from an empty list would divide by zero.
    QTest::addRow("nothing to pick from") << "tasks/subjects" << QJsonValue(QJsonArray())
                                          << "tasks.subjects is empty";
    // "West" is not among the regions the sample defines.
    QTest::addRow("a region nobody defined") << "places/4/region" << QJsonValue("West")
                                             << "places[4].region names no region";
    QTest::addRow("a misspelt weekday") << "series/0/weekdays/1" << QJsonValue("Tuseday")
                                        << "series[0].weekdays[1] is not a day of the week";
    QTest::addRow("an unknown reminder way") << "series/0/reminder/ways/0" << QJsonValue("pager")
                                             << "series[0].reminder.ways[0] is not a reminder way";
    QTest::addRow("an unknown recurrence") << "series/1/recurrence" << QJsonValue("fortnightly")
                                           << "series[1].recurrence is not a recurrence";
    QTest::addRow("a time without minutes") << "series/1/time" << QJsonValue("8") << "series[1].time is not a time";
    QTest::addRow("a colour of two parts") << "labelColors/1" << QJsonValue(QJsonArray{255, 156})
                                           << "labelColors[1] is not a colour";
}

void TestDemoData::damagedSampleFileNamesTheEntry()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, named);

    // The file built into the library: it loads, so it can be read here.
    velmora::loadDemoSample();
    QFile file(QStringLiteral(":/velmora/datastore/demo_data.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonValue sample = QJsonDocument::fromJson(file.readAll()).object();
    // path is split on '/' into the steps that edited() walks.
    const QByteArray damaged =
        QJsonDocument(edited(sample, path.split(QLatin1Char('/')), value).toObject()).toJson();

    // Stays empty when nothing is thrown, so contains() fails and the failure prints the empty
    // message.
    QString message;
    try {
        velmora::parseDemoSample(damaged);
    } catch (const velmora::Exception& error) {
        message = error.message();
    }
    QVERIFY2(message.contains(named), qPrintable(message));
    // Every message opens with the same fixed text, whichever entry is at fault.
    QVERIFY2(message.startsWith(QStringLiteral("The built-in sample data is damaged")), qPrintable(message));

    // And the same file unchanged reads.
    velmora::parseDemoSample(QJsonDocument(sample.toObject()).toJson());
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDemoData)
#include "tst_demo_data.moc"
