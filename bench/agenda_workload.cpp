/*
 * Fills a new database with a fixed workload in one transaction; every value comes from loop
 * indices, so each run writes the same rows. Each series uses three ITask rows: a master linked to
 * its pattern, plus one changed and one deleted occurrence with their Exceptions rows. Series stop
 * once another would exceed `items`, and plain appointments and tasks fill the rest.
 */
#include "bench/agenda_workload.h"

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "foundation/date_time.h"

namespace velmora::bench {

void WriteAgendaWorkload(const QString& path, int items, int series)
{
    createDatabase(path);
    auto db = DbConnection::open(path);
    db->beginTransaction();
    const double first = DateTime::fromParts(2023, 1, 1).toDays();
    int written = 0;
    // A series is written only while three rows still fit. For example, items 10 with series 5
    // gives 3 series (9 rows) followed by 1 plain item.
    for (int m = 0; m < series && written + 3 <= items; ++m) {
        // type cycles through 0..3, giving the RecurrenceType and Interval pairs (1,1), (1,2),
        // (0,3) and (2,1).
        const int type = m % 4;
        // Pattern starts fall on multiples of 7 days, wrapped within 540 days of the first day.
        const double start = first + (m * 7) % 540;
        // The start hour runs from 8 to 17, stored as a fraction of a day; each occurrence lasts
        // 45 minutes, which is 45 / 1440 of a day.
        const double startTime = (8 + m % 10) / 24.0;
        db->execute(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, DayOfMonth, "
                                   "PatternStartDate, NoEndDate, Occurrences, StartTime, EndTime, Duration) "
                                   "VALUES (?, ?, ?, ?, ?, 1, 10, ?, ?, 45)"),
                    {type == 2 ? 0 : type == 3 ? 2 : 1, type == 1 ? 2 : type == 2 ? 3 : 1, 1 << (1 + m % 5),
                     1 + m % 28, start, startTime, startTime + 45.0 / 1440});
        const qint64 pattern = db->lastInsertRowId();
        db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, RecurrenceState, "
                                   "IsRecurring, IRecurrencePatternID) VALUES (0, ?, ?, ?, ?, 1, 1, ?)"),
                    {QStringLiteral("Series %1").arg(m), start + startTime, start + startTime + 45.0 / 1440,
                     1 + m % 2, pattern});
        const qint64 master = db->lastInsertRowId();
        // The state-4 occurrence belongs to the date 28 days after the start and is moved one day
        // later. The state-3 occurrence belongs to the date 56 days after the start, and its
        // Exceptions row is marked deleted.
        for (int state : {4, 3}) {
            const double original = start + startTime + (state == 4 ? 28 : 56);
            db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, RecurrenceState, "
                                       "IsRecurring, ParentID) VALUES (0, ?, ?, ?, ?, ?, 1, ?)"),
                        {QStringLiteral("Series %1").arg(m), original + 1, original + 1 + 45.0 / 1440, 1 + m % 2,
                         state, master});
            db->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) "
                                       "VALUES (?, ?, ?, ?)"),
                        {qint64(db->lastInsertRowId()), master, original, state == 3});
        }
        written += 3;
    }
    for (int i = 0; written < items; ++i, ++written) {
        // Stepping by 7919 through the 35,040 half-hour slots of 730 days spreads the items over
        // the two years. For example, item 1 starts about 164.98 days in; each item lasts half an
        // hour, and items alternate between task and appointment.
        const double start = first + (i * 7919 % (730 * 48)) / 48.0;
        db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, RecurrenceState) "
                                   "VALUES (?, ?, ?, ?, ?, 0)"),
                    {i % 2, QStringLiteral("Item %1").arg(i), start, start + 1.0 / 48, 1 + i % 2});
    }
    db->commit();
}

} // namespace velmora::bench
