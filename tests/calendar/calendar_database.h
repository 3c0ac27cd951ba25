/*
 * Builds a sandbox holding a freshly created calendar database and writes rows straight into it
 * through its own connection. These rows are users, appointments, weekly series with their pattern
 * row, occurrence rows with their Exceptions entry, and tasks. A fake clock fixed at the given
 * moment and scripted dialogs live as long as the object. The main data module is created only
 * when dm() is first called, so tests write their rows before then. Rows get the lowest UserID of
 * the created database unless another is given.
 */
#pragma once
// A sandbox with an installed database for the calendar's tests: plain
// appointments, weekly series with their patterns and occurrence rows, and
// tasks, written straight into the file before the main data module reads
// them.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "velmora/shell/dm_velmora.h"

#include <QVariant>

#include <memory>

namespace velmora::test {

class CalendarDatabase {
public:
    // Members are constructed in declaration order, so m_sandbox exists before m_path is built
    // from its install root.
    explicit CalendarDatabase(DateTime now = DateTime::fromParts(2027, 1, 6, 9, 0))
        : m_clock(now)
        , m_path(m_sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb"))
    {
        // The file must exist before the connection opens it.
        createDatabase(m_path);
        m_db = DbConnection::open(m_path);
        // The lowest UserID of the new database becomes the default owner for every row this class
        // inserts.
        m_userId = value(QStringLiteral("SELECT MIN(UserID) FROM Users")).toLongLong();
    }

    // The main data module, opened on first use (after the rows were written).
    TDMVelmora& dm()
    {
        // m_dm is declared after m_db and m_sandbox, so on destruction it goes first, while the
        // connection and the files still exist.
        if (!m_dm)
            m_dm = std::make_unique<TDMVelmora>();
        return *m_dm;
    }
    Sandbox& sandbox() { return m_sandbox; }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    QString path() const { return m_path; }
    qint64 userId() const { return m_userId; }

    // The statement runs on m_db and returns the row id of the last insert on that same
    // connection.
    qint64 insert(const QString& sql, const QVariantList& values = {})
    {
        m_db->execute(sql, values);
        return m_db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return m_db->scalar(sql, values); }

    qint64 addUser(const QString& name, bool displayed = true)
    {
        return insert(QStringLiteral("INSERT INTO Users (FullName, IsDisplayed) VALUES (?1, ?2)"),
                      {name, displayed ? 1 : 0});
    }

    // The duration is stored in whole minutes: for example, 09:00 to 10:30 gives 5400000 ms /
    // 60000 = 90. A userId of 0 means the default user.
    qint64 addAppointment(const QString& subject, DateTime start, DateTime finish, bool isPrivate = false,
                          qint64 userId = 0)
    {
        return insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, Duration, UserID, "
                                     "IsPrivate, Label) VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, 0)"),
                      {subject, start.toDays(), finish.toDays(), qint64((finish.msecs() - start.msecs()) / 60000),
                       userId ? userId : m_userId, isPrivate ? 1 : 0});
    }

    // A weekly series on the first day's weekday at its time of day.
    qint64 addWeeklySeries(const QString& subject, DateTime firstStart, int minutes, int occurrences = 0)
    {
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 turns Sunday into 0. The mask bit
        // is 1 << weekday; for example, Wednesday 3 gives 8.
        const int weekday = firstStart.date().dayOfWeek() % 7; // 0 Sunday
        const qint64 pattern = insert(
            QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                           "PatternStartDate, NoEndDate, EndType, Occurrences, StartTime, EndTime, Duration) "
                           "VALUES (1, 1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
            {1 << weekday, firstStart.datePart().toDays(), occurrences == 0 ? 1 : 0, occurrences == 0 ? 0 : 2,
             occurrences == 0 ? 10 : occurrences, firstStart.timePart().toDays(),
             firstStart.addMinutes(minutes).timePart().toDays(), minutes});
        // The series row points at its pattern and is marked IsRecurring 1 with RecurrenceState 1.
        return insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, Duration, UserID, "
                                     "IsRecurring, IRecurrencePatternID, RecurrenceState, Label) "
                                     "VALUES (0, ?1, ?2, ?3, ?4, ?5, 1, ?6, 1, 0)"),
                      {subject, firstStart.toDays(), firstStart.addMinutes(minutes).toDays(), minutes, m_userId,
                       pattern});
    }

    // An occurrence row of the series: state 4 at its own times, or 3.
    qint64 addOccurrence(qint64 masterId, DateTime originalStart, int state, DateTime start = {},
                         DateTime finish = {})
    {
        // The occurrence copies the series' subject from its row.
        const QVariant subject = value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {masterId});
        // Without a start, finish is ignored too, and the occurrence keeps its original start for
        // 60 minutes.
        if (!start.hasDatePart()) {
            start = originalStart;
            finish = originalStart.addMinutes(60);
        }
        const qint64 id = insert(
            QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, IsRecurring, "
                           "RecurrenceState, ParentID, Label) VALUES (0, ?1, ?2, ?3, ?4, 1, ?5, ?6, 0)"),
            {subject, start.toDays(), finish.toDays(), m_userId, state, masterId});
        // The Exceptions entry ties the occurrence to its original date. IsDeleted is 1 only for
        // state 3.
        insert(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) "
                              "VALUES (?1, ?2, ?3, ?4)"),
               {id, masterId, originalStart.toDays(), state == 3 ? 1 : 0});
        return id;
    }

    qint64 addTask(const QString& subject, DateTime due, bool complete = false, DateTime completed = {},
                   int importance = 1)
    {
        // A due or completion date without a date part is stored as NULL through an empty
        // QVariant.
        return insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, DueDate, IsComplete, DateCompleted, "
                                     "Importance, UserID) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)"),
                      {subject, due.hasDatePart() ? QVariant(due.toDays()) : QVariant(), complete ? 1 : 0,
                       completed.hasDatePart() ? QVariant(completed.toDays()) : QVariant(), importance, m_userId});
    }

private:
    Sandbox m_sandbox;
    FakeClock m_clock;
    ScriptedDialogs m_dialogs;
    QString m_path;
    std::unique_ptr<DbConnection> m_db;
    std::unique_ptr<TDMVelmora> m_dm;
    qint64 m_userId = 0;
};

} // namespace velmora::test
