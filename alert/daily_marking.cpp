#include "alert/daily_marking.h"

#include "datastore/db_connection.h"
#include "datastore/recurrence_engine.h"
#include "datastore/series_rows.h"
#include "alert/reminder_module_log.h"
#include "platform/sqlite_statement.h"

#include <QStringList>

#include <unordered_map>
#include <vector>

namespace velmora {

using platform::SqliteStatement;
using reminder_log::trace;

namespace {

// Older files may lack a column the rule reads; it then reads as the
// value the rule gives a missing column.
QString columnOr(const QStringList& columns, const char* name, const char* missing)
{
    const QString column = QString::fromLatin1(name);
    return columns.contains(column, Qt::CaseInsensitive) ? QStringLiteral("t.\"%1\"").arg(column)
                                                         : QString::fromLatin1(missing);
}

// One reminder row with the first item (lowest key) that names it.
struct MarkingRow {
    qint64 reminderID = 0;
    qint64 taskID = 0;
    DateTime reminderTime;
    DateTime newTime;
    bool isToday = false;
    bool notified = false;
    qint64 lead = 0;
    QString subject;
    bool complete = false;
    bool seriesMaster = false;
    bool hasPattern = false;
    RecurrencePattern pattern;
    bool hasUser = false; // some item of the reminder has a user
};

std::vector<MarkingRow> readRows(DbConnection& connection, DateTime day)
{
    const QStringList columns = connection.columnNames(QStringLiteral("ITask"));
    const bool hasState = columns.contains(QStringLiteral("RecurrenceState"), Qt::CaseInsensitive);
    // Only a series master can be due on a day its reminder row does not
    // name; where the column is missing every recurring item is one.
    const QString seriesMasters = hasState
        ? QStringLiteral("SELECT \"ReminderID\" FROM \"ITask\" WHERE \"RecurrenceState\" = 1 AND \"IsRecurring\" <> 0")
        : QStringLiteral("SELECT \"ReminderID\" FROM \"ITask\" WHERE \"IsRecurring\" <> 0");
    const QString sql =
        QStringLiteral("SELECT r.\"ReminderID\", r.\"ReminderTime\", r.\"ReminderNewTime\", r.\"IsTodayReminder\", "
                       "r.\"HasNotified\", r.\"ReminderMinutesBeforeStart\", t.\"Subject\", %1, t.\"IsRecurring\", %2, "
                       "u.\"UserID\" IS NOT NULL, p.\"IRecurrencePatternID\" IS NOT NULL, t.\"ITaskID\", %3 "
                       "FROM \"Reminders\" r CROSS JOIN \"ITask\" t ON t.\"ReminderID\" = r.\"ReminderID\" "
                       "LEFT JOIN \"Users\" u ON u.\"UserID\" = t.\"UserID\" "
                       "LEFT JOIN \"IRecurrencePattern\" p ON p.\"IRecurrencePatternID\" = t.\"IRecurrencePatternID\" "
                       "WHERE t.\"HasReminder\" <> 0 AND (r.\"ReminderNewTime\" IS NULL OR r.\"ReminderNewTime\" < ?1) "
                       // A row of an earlier day, already not today's and not
                       // notified, of no series, stays as it is whatever its
                       // item: most of a large file, never read.
                       "AND (r.\"IsTodayReminder\" <> 0 OR r.\"HasNotified\" <> 0 OR r.\"ReminderNewTime\" IS NULL "
                       "OR r.\"ReminderNewTime\" >= ?2 OR (r.\"ReminderTime\" >= ?2 AND r.\"ReminderTime\" < ?1) "
                       "OR r.\"ReminderID\" IN (%4))")
            .arg(columnOr(columns, "IsComplete", "0"), hasState ? QStringLiteral("t.\"RecurrenceState\"") : QStringLiteral("1"),
                 QString::fromLatin1(kPatternColumns), seriesMasters);
    const QByteArray text = sql.toUtf8();
    SqliteStatement select(connection.handle(), text.constData());
    select.bind(1, day.addDays(1).toDays()).bind(2, day.toDays());

    std::vector<MarkingRow> rows;
    std::unordered_map<qint64, std::size_t> rowOfReminder;
    while (select.step()) {
        const qint64 reminderID = select.int64(0);
        const qint64 taskID = select.int64(12);
        const bool hasUser = select.int64(10) != 0;
        MarkingRow row;
        row.reminderID = reminderID;
        row.taskID = taskID;
        row.reminderTime = DateColumn(select, 1);
        row.newTime = DateColumn(select, 2);
        row.isToday = select.int64(3) != 0;
        row.notified = select.int64(4) != 0;
        row.lead = select.int64(5);
        row.subject = select.text(6);
        row.complete = select.int64(7) != 0;
        row.seriesMaster = select.int64(8) != 0 && select.int64(9) == 1;
        row.hasUser = hasUser;
        row.hasPattern = select.int64(11) != 0;
        if (row.seriesMaster && row.hasPattern)
            row.pattern = PatternFromStatement(select, 13);
        // A reminder several items share is judged by its first item, as
        // locating it among the items finds it.
        if (const auto known = rowOfReminder.find(reminderID); known != rowOfReminder.end()) {
            MarkingRow& kept = rows[known->second];
            row.hasUser = row.hasUser || kept.hasUser;
            if (taskID < kept.taskID)
                kept = std::move(row);
            else
                kept.hasUser = row.hasUser;
            continue;
        }
        rowOfReminder.emplace(reminderID, rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

bool anyReminderRow(DbConnection& connection)
{
    return connection
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Reminders, ITask AS A, Users WHERE (A.HasReminder <> 0) "
                               "AND (A.UserID = Users.UserID) AND (A.ReminderID = Reminders.ReminderID))"))
        .toBool();
}

} // namespace

DayMarking MarkDayReminders(DbConnection& connection, DateTime now)
{
    DayMarking outcome;
    const DateTime day = now.datePart();
    const int firstDayOfWeek = ConfiguredFirstDayOfWeek();
    // Thousands of rows change on a large file's new day: they are traced
    // only when a viewer listens.
    const bool tracing = IsDebugServerPresent();

    // Read and written in one transaction, so no other program's edit falls
    // between the judging of a row and its writing.
    connection.beginTransaction();
    try {
        outcome.anyReminderRows = anyReminderRow(connection);
        if (!outcome.anyReminderRows) {
            connection.commit();
            return outcome;
        }
        SqliteStatement toToday(connection.handle(),
                                "UPDATE Reminders SET ReminderNewTime = ?1, IsTodayReminder = 1, HasNotified = 0 "
                                "WHERE ReminderID = ?2");
        SqliteStatement notToday(connection.handle(),
                                 "UPDATE Reminders SET IsTodayReminder = 0, HasNotified = 0 WHERE ReminderID = ?1");
        for (const MarkingRow& row : readRows(connection, day)) {
            if (!row.hasUser)
                continue;
            if (row.isToday && row.newTime.datePart() == day) {
                outcome.todayHasReminders = true;
                continue;
            }
            bool due = false;
            try {
                due = !row.complete
                    && (row.reminderTime.datePart() == day || row.newTime.datePart() == day
                        || (row.seriesMaster && row.hasPattern
                            && IsOccurrenceOn(row.pattern, day.addMinutes(row.lead), firstDayOfWeek)));
            } catch (const std::exception& error) {
                trace(QStringLiteral("MarkTodayReminders: ==== E X C E P T I O N==== ") + reminder_log::errorText(error));
                continue;
            }
            if (due) {
                if (tracing)
                    trace(QStringLiteral("MarkTodayReminders, Start to modify1, Hit: ") + row.subject);
                outcome.todayHasReminders = true;
                const DateTime newTime = now >= row.newTime ? day + row.reminderTime.timePart() : row.newTime;
                toToday.bind(1, newTime.toDays()).bind(2, std::int64_t(row.reminderID));
                toToday.exec();
            } else if (row.isToday || row.notified) {
                // Most rows are past days already in this state: writing them
                // again every day would cost a large file its first search.
                if (tracing)
                    trace(QStringLiteral("MarkTodayReminders, Start to modify2"));
                notToday.bind(1, std::int64_t(row.reminderID));
                notToday.exec();
            }
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
    return outcome;
}

} // namespace velmora
