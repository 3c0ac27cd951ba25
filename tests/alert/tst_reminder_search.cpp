// The reminder search over a real database file: the daily marking, the
// due rule, the queue table and what the bar and the main program are told.

#include "alert/frm_reminder.h"
#include "alert/reminder_actions.h"
#include "alert/reminder_module.h"
#include "alert/reminder_ways.h"
#include "datastore/database_advice.h"
#include "datastore/database_schema.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "foundation/config_ini.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QFont>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

// Tuesday.
const DateTime kToday = DateTime::fromParts(2026, 3, 10);

// Builds a date and time relative to today. The 1899-12-30 value adds only a time of day, as day
// zero of the days scale that toDays and fromDays use. For example, at(-1, 23, 50) is 2026-03-09
// 23:50.
DateTime at(int dayOffset, int hour, int minute = 0, int second = 0)
{
    return kToday.addDays(dayOffset) + DateTime::fromParts(1899, 12, 30, hour, minute, second);
}

// Times are bound into SQL as day numbers, the form in which the Reminders and TempNotification
// time columns are compared with toDays in the tests.
QVariant days(DateTime value)
{
    return value.toDays();
}

// A copy-data or posted message a stand-in window received.
struct Received {
    // For the bar, a ReminderID plus 999999. It stays 0 for posted messages, which record only the
    // message number.
    qint64 number = 0;
    QString text;
};

// The launcher bar and the main program, as windows of this process.
class StandInWindows {
public:
    // QVERIFY in a constructor only marks the test failed and returns early. A failed listen
    // leaves later checks to fail on empty lists.
    StandInWindows()
    {
        QVERIFY(m_bar.listen(QStringLiteral("Velmora TopBar")));
        QVERIFY(m_center.listen(QStringLiteral("Velmora Center")));
        // Keeps every bar report decoded as text. Only the raw bytes of the latest report are
        // kept, to check the exact encoding.
        QObject::connect(&m_bar, &platform::WindowBusListener::copyData, [this](qint64 number, const QByteArray& data) {
            m_barReports.append({number, CopyDataText(data)});
            m_barBytes = data;
        });
        // The lambdas capture this, so the object must stay where it was constructed. Moving it
        // would leave the connections pointing at the old address.
        QObject::connect(&m_center, &platform::WindowBusListener::posted,
                         [this](int message, qint64, qint64) { m_centerMessages.append(message); });
    }

    QList<Received> m_barReports;
    QByteArray m_barBytes;
    QList<int> m_centerMessages;

private:
    platform::WindowBusListener m_bar;
    platform::WindowBusListener m_center;
};

// Defaults describe a single, non-recurring, incomplete task named "Dentist". Each test overrides
// only what it needs.
struct TaskRow {
    QString subject = QStringLiteral("Dentist");
    DateTime reminderTime = {};
    // Left empty, it means ReminderNewTime is stored equal to reminderTime, i.e. not snoozed.
    DateTime reminderNewTime = {};
    // Minutes between the reminder and the task's start. StartDate is stored as reminderTime plus
    // this.
    int lead = 0;
    bool isTodayReminder = false;
    bool isComplete = false;
    qint64 patternID = 0; // a series master when set
    // Used only when patternID is 0. A series master always gets RecurrenceState 1.
    int recurrenceState = 0;
    qint64 parentID = 0;
    qint64 reminderID = 0; // shares this reminder row when set
};

class SearchFixture {
public:
    // The clock starts at 09:00 today. Tests call setNow before the search when they need another
    // time.
    SearchFixture() : m_clock(at(0, 9))
    {
        m_path = m_sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
        // Builds a fresh schema in the sandbox, so each test starts from an empty database.
        createDatabase(m_path);
        m_db = DbConnection::open(m_path);
        // Tasks belong to the lowest UserID, the user the queue rows name as "Administrator".
        m_userID = m_db->scalar(QStringLiteral("SELECT MIN(UserID) FROM Users")).toLongLong();
    }

    void setNow(DateTime value) { m_clock.set(value); }
    DbConnection& db() { return *m_db; }
    QString path() const { return m_path; }

    // Returns the task's key; the reminder's key through reminderID.
    qint64 addTask(const TaskRow& row, qint64* reminderID = nullptr)
    {
        // With reminderID set, the task shares an existing Reminders row instead of inserting one.
        // duplicateReminderQueuedOnce relies on this.
        qint64 reminder = row.reminderID;
        if (!reminder) {
            const DateTime newTime = row.reminderNewTime == DateTime() ? row.reminderTime : row.reminderNewTime;
            // Every reminder gets method 3, which appears in the log as "iReminderWays: 3".
            // HasNotified starts at 0 and SnoozeTime at 15.
            m_db->execute(QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderNewTime, "
                                         "ReminderMinutesBeforeStart, ReminderMethod, IsTodayReminder, HasNotified, "
                                         "SnoozeTime) VALUES (?1, ?2, ?3, 3, ?4, 0, 15)"),
                          {days(row.reminderTime), days(newTime), row.lead, row.isTodayReminder ? 1 : 0});
            reminder = m_db->lastInsertRowId();
        }
        if (reminderID)
            *reminderID = reminder;
        // The Subject is stored with two spaces on each side, so tests can tell the trimmed queue
        // subject from the bar's untrimmed one. Body is the subject plus " body", and PlaceName is
        // always 'Clinic'.
        m_db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, Body, DescriptionRich, PlaceName, UserID, "
                                     "HasReminder, ReminderID, IsRecurring, IRecurrencePatternID, RecurrenceState, "
                                     "ParentID, IsComplete, StartDate) VALUES (0, ?1, ?2, ?3, 'Clinic', ?4, 1, ?5, ?6, "
                                     "?7, ?8, ?9, ?10, ?11)"),
                      {QStringLiteral("  ") + row.subject + QStringLiteral("  "), row.subject + QStringLiteral(" body"),
                       QStringLiteral("<p>") + row.subject + QStringLiteral("</p>"), m_userID, reminder,
                       row.patternID ? 1 : 0, row.patternID, row.patternID ? 1 : row.recurrenceState,
                       row.parentID, row.isComplete ? 1 : 0, days(row.reminderTime.addMinutes(row.lead))});
        return m_db->lastInsertRowId();
    }

    // RecurrenceType 0 daily, 1 weekly (DayOfWeekMask from Sunday = 1).
    qint64 addPattern(int type, int dayOfWeekMask, DateTime startDate, int startHour)
    {
        // Always interval 1 with no end date and 30 minutes' duration. StartTime and EndTime are
        // stored as times of day on day zero, startHour and half an hour later.
        m_db->execute(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                                     "DayOfMonth, PatternStartDate, NoEndDate, StartTime, EndTime, Duration) VALUES "
                                     "(?1, 1, ?2, 1, ?3, 1, ?4, ?5, 30)"),
                      {type, dayOfWeekMask, days(startDate), days(DateTime::fromParts(1899, 12, 30, startHour)),
                       days(DateTime::fromParts(1899, 12, 30, startHour, 30))});
        return m_db->lastInsertRowId();
    }

    // Ties an occurrence task to its series master for the occurrence dated originalDate, either
    // deleted or changed.
    void addException(qint64 taskID, qint64 parentID, DateTime originalDate, bool deleted)
    {
        m_db->execute(QStringLiteral("INSERT INTO Exceptions (ITaskID, ParentID, OriginalDate, IsDeleted) VALUES "
                                     "(?1, ?2, ?3, ?4)"),
                      {taskID, parentID, days(originalDate), deleted ? 1 : 0});
    }

    // Constructing the module runs the daily marking and a full search at once.
    std::unique_ptr<TDMReminder> search() { return std::make_unique<TDMReminder>(m_path, ReminderWaySettings{}); }

    QVariant reminderValue(qint64 reminderID, const QString& column)
    {
        // The column name is spliced into the SQL, so an expression such as COUNT(*) also works.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM Reminders WHERE ReminderID = ?1").arg(column), {reminderID});
    }
    QVariant queueValue(qint64 reminderID, const QString& column)
    {
        return m_db->scalar(QStringLiteral("SELECT %1 FROM TempNotification WHERE ReminderID = ?1").arg(column),
                            {reminderID});
    }
    int queueCount() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TempNotification")).toInt(); }

    // Reads the registry value in which the marking records the day it last ran. It returns
    // nullopt when the key or value is missing, which shows that no marking completed.
    std::optional<DateTime> storedMarkDate()
    {
        RegistryKey key;
        const QString path = QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information");
        if (!key.openKeyReadOnly(path) || !key.valueExists(QStringLiteral("Run MarkTodayReminder Date")))
            return std::nullopt;
        return key.readDateTime(QStringLiteral("Run MarkTodayReminder Date"));
    }

    qint64 userID() const { return m_userID; }
    const Sandbox& sandbox() const { return m_sandbox; }

private:
    // Declared first, so the sandbox exists before the clock and the database, and is destroyed
    // after them.
    Sandbox m_sandbox;
    FakeClock m_clock;
    QString m_path;
    std::unique_ptr<DbConnection> m_db;
    qint64 m_userID = 0;
};

// Selects how dailyMarking builds its one task before searching.
enum class Shape { LeftFromYesterday, DailySeries, WeeklySeriesDayAhead, CompletedTask, SnoozedAcrossMidnight };

} // namespace

// Lets Shape be a QTest data column.
Q_DECLARE_METATYPE(Shape)

class TestReminderSearch : public QObject {
    Q_OBJECT
private slots:
    void dueRule_data();
    void dueRule();
    void dailyMarking_data();
    void dailyMarking();
    void exceptionToday_data();
    void exceptionToday();
    void noReminderRows();
    void earliestFutureReminderIsReported();
    void missedWhileTheMachineWasOff_data();
    void missedWhileTheMachineWasOff();
    void duplicateReminderQueuedOnce();
    void secondSearchAppends();
    void dismissingMarksAndTellsCenter();
    void queueTableCheck_data();
    void queueTableCheck();
    void olderFileGetsTheDueIndex();
    void searchSkippedWhileAnotherProcessSearches();
    void unreadableTablesAskToRetry();
};

// The reminder is at 10:00. At 09:55:59, 4 min 1 s remain and it is only reported to the bar. At
// 09:56:01, 3 min 59 s remain and it is queued. Past times are queued too.
void TestReminderSearch::dueRule_data()
{
    QTest::addColumn<DateTime>("now");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QString>("barText");
    // The bar gets the subject as stored; the queue row's is trimmed.
    QTest::addRow("four minutes ahead: reported, not queued")
        << at(0, 9, 55, 59) << false << QStringLiteral("10:0:0   Dentist  ");
    QTest::addRow("three whole minutes ahead: queued") << at(0, 9, 56, 1) << true << QString();
    QTest::addRow("passed while no search ran: queued") << at(0, 11, 30) << true << QString();
}

// One 10:00 reminder is searched at the row's time. The test checks the marking, the queue row,
// the bar report and the log.
void TestReminderSearch::dueRule()
{
    QFETCH(DateTime, now);
    QFETCH(bool, queued);
    QFETCH(QString, barText);
    SearchFixture fixture;
    StandInWindows windows;
    DebugCapture capture;
    fixture.setNow(now);
    qint64 reminderID = 0;
    const qint64 taskID = fixture.addTask({.reminderTime = at(0, 10)}, &reminderID);

    auto module = fixture.search();
    QVERIFY(!module->terminated());
    QCOMPARE(module->notificationNum(), queued ? 1 : 0);
    QCOMPARE(fixture.queueCount(), queued ? 1 : 0);
    // Inserted as 0 but read as 1: the marking flagged it as today's whatever the row.
    QCOMPARE(fixture.reminderValue(reminderID, QStringLiteral("IsTodayReminder")).toInt(), 1);
    QCOMPARE(fixture.reminderValue(reminderID, QStringLiteral("HasNotified")).toInt(), 0);
    if (barText.isEmpty()) {
        QVERIFY(windows.m_barReports.isEmpty());
    } else {
        QCOMPARE(windows.m_barReports.size(), 1);
        QCOMPARE(windows.m_barReports[0].number, reminderID + 999999);
        QCOMPARE(windows.m_barReports[0].text, barText);
        // The bar receives the UTF-8 text followed by one NUL byte.
        QCOMPARE(windows.m_barBytes, barText.toUtf8() + QByteArray(1, '\0'));
    }
    if (queued) {
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("StartTime")).toDouble(), at(0, 10).toDays());
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("Subject")).toString(), QStringLiteral("Dentist"));
        // The queue row copies the task's user, snooze time, body, rich text and place alongside
        // the trimmed subject.
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("UserName")).toString(), QStringLiteral("Administrator"));
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("UserID")).toLongLong(), fixture.userID());
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("TaskID")).toLongLong(), taskID);
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("SnoozeTime")).toInt(), 15);
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("Description")).toString(), QStringLiteral("Dentist body"));
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("RichDescription")).toString(),
                 QStringLiteral("<p>Dentist</p>"));
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("PlaceName")).toString(), QStringLiteral("Clinic"));
        // Performed at once, before any window shows.
        QTRY_VERIFY(capture.contains(QStringLiteral("iReminderWays: 3")));
    }
    // Logged at the end of every search, including one that queued nothing.
    QTRY_VERIFY(capture.contains(QStringLiteral("TDMReminder.GetReminders: Stop running!")));
}

void TestReminderSearch::dailyMarking_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<DateTime>("now");
    QTest::addColumn<bool>("isToday");
    QTest::addColumn<DateTime>("newTime");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<DateTime>("startTime");
    // Flagged as today's but dated yesterday, it is unflagged, keeps its time and is not queued.
    QTest::addRow("single reminder left from yesterday")
        << Shape::LeftFromYesterday << at(0, 11) << false << at(-1, 10) << false << DateTime();
    // A daily master created a week ago has its ReminderNewTime moved to today's 10:00 and is
    // queued at 11:00 with today's StartTime.
    QTest::addRow("daily series") << Shape::DailySeries << at(0, 11) << true << at(0, 10) << true << at(0, 10);
    // Mask 8 is Wednesday (Sunday 1, Monday 2, Tuesday 4). Tomorrow's 14:00 occurrence, reminded
    // 1440 minutes ahead, is due today at 14:00. At 15:00 it is queued with StartTime tomorrow
    // 14:00.
    QTest::addRow("weekly series with a day's lead")
        << Shape::WeeklySeriesDayAhead << at(0, 15) << true << at(0, 14) << true << at(1, 14);
    // A completed task is neither flagged nor queued, and its time is left alone.
    QTest::addRow("completed task") << Shape::CompletedTask << at(0, 11) << false << at(0, 10) << false << DateTime();
    // Snoozed at 23:55 for 10 minutes: the new day's marking at 00:01 keeps
    // the snooze time instead of moving it to the reminder's own 23:50.
    QTest::addRow("snoozed across midnight, marked before its time")
        << Shape::SnoozedAcrossMidnight << at(0, 0, 1) << true << at(0, 0, 5) << false << DateTime();
    // At 00:06 the 00:05 snooze has passed, so the reminder moves to today's 23:50. At 00:01 it
    // keeps 00:05 and is not queued, because 4 minutes remain, as in dueRule.
    QTest::addRow("snoozed across midnight, marked after its time")
        << Shape::SnoozedAcrossMidnight << at(0, 0, 6) << true << at(0, 23, 50) << false << DateTime();
}

// Builds the chosen shape, runs one search, then checks the flag, the new time, the queue and the
// stored marking date.
void TestReminderSearch::dailyMarking()
{
    QFETCH(Shape, shape);
    QFETCH(DateTime, now);
    QFETCH(bool, isToday);
    QFETCH(DateTime, newTime);
    QFETCH(bool, queued);
    QFETCH(DateTime, startTime);
    SearchFixture fixture;
    fixture.setNow(now);
    qint64 reminderID = 0;
    switch (shape) {
    case Shape::LeftFromYesterday:
        fixture.addTask({.reminderTime = at(-1, 10), .isTodayReminder = true}, &reminderID);
        break;
    case Shape::DailySeries:
        // A daily pattern from a week ago at 10:00. The day-of-week mask is unused for daily
        // series.
        fixture.addTask({.reminderTime = at(-7, 10), .patternID = fixture.addPattern(0, 0, at(-7, 0), 10)},
                        &reminderID);
        break;
    case Shape::WeeklySeriesDayAhead: {
        // Every Wednesday at 14:00, announced a day ahead.
        const qint64 pattern = fixture.addPattern(1, 8, at(-6, 0), 14);
        // The start is reminderTime + 1440 minutes, i.e. at(-6, 14), the Wednesday on which the
        // pattern begins.
        fixture.addTask({.reminderTime = at(-7, 14), .lead = 1440, .patternID = pattern}, &reminderID);
        break;
    }
    case Shape::CompletedTask:
        fixture.addTask({.reminderTime = at(0, 10), .isComplete = true}, &reminderID);
        break;
    case Shape::SnoozedAcrossMidnight:
        // Snoozed at 23:55 yesterday for 10 minutes, so ReminderNewTime is 00:05 today while
        // ReminderTime stays 23:50 yesterday.
        fixture.addTask({.reminderTime = at(-1, 23, 50), .reminderNewTime = at(0, 0, 5)}, &reminderID);
        break;
    }

    auto module = fixture.search();
    QCOMPARE(fixture.reminderValue(reminderID, QStringLiteral("IsTodayReminder")).toInt(), isToday ? 1 : 0);
    QCOMPARE(fixture.reminderValue(reminderID, QStringLiteral("ReminderNewTime")).toDouble(), newTime.toDays());
    QCOMPARE(fixture.queueCount(), queued ? 1 : 0);
    if (queued)
        QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("StartTime")).toDouble(), startTime.toDays());
    // Every shape leaves today's date as the last marking day.
    const auto marked = fixture.storedMarkDate();
    QVERIFY(marked.has_value());
    QCOMPARE(marked->datePart(), kToday);
}

// Today's occurrence of a daily series is replaced by an exception, either deleted or changed to
// 10:30.
void TestReminderSearch::exceptionToday_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addRow("deleted occurrence") << true;
    QTest::addRow("changed occurrence") << false;
}

void TestReminderSearch::exceptionToday()
{
    QFETCH(bool, deleted);
    SearchFixture fixture;
    fixture.setNow(at(0, 11));
    qint64 masterReminder = 0;
    // A daily 10:00 series from a week ago, which at 11:00 would be due today without the
    // exception.
    const qint64 master = fixture.addTask(
        {.subject = QStringLiteral("Standup"), .reminderTime = at(-7, 10), .patternID = fixture.addPattern(0, 0, at(-7, 0), 10)},
        &masterReminder);
    qint64 childReminder = 0;
    // The child is today's 10:30 occurrence. Its recurrence state is 3 when deleted and 4 when
    // changed.
    const qint64 child = fixture.addTask({.subject = QStringLiteral("Standup moved"),
                                          .reminderTime = at(0, 10, 30),
                                          .recurrenceState = deleted ? 3 : 4,
                                          .parentID = master},
                                         &childReminder);
    fixture.addException(child, master, kToday, deleted);

    auto module = fixture.search();
    // The master's own 10:00 reminder is never queued, because the exception replaces today's
    // occurrence.
    QCOMPARE(fixture.queueValue(masterReminder, QStringLiteral("COUNT(*)")).toInt(), 0);
    // Only the changed child is queued, under its own subject.
    QCOMPARE(fixture.queueValue(childReminder, QStringLiteral("COUNT(*)")).toInt(), deleted ? 0 : 1);
    if (!deleted)
        QCOMPARE(fixture.queueValue(childReminder, QStringLiteral("Subject")).toString(), QStringLiteral("Standup moved"));
    // The module holds the one exception row it read.
    QCOMPARE(int(module->exceptions().size()), 1);
}

// With no reminder rows, MarkTodayReminders returns false and stores no marking date.
void TestReminderSearch::noReminderRows()
{
    SearchFixture fixture;
    DebugCapture capture;
    auto module = fixture.search();
    QVERIFY(!module->terminated());
    QCOMPARE(module->notificationNum(), 0);
    QVERIFY(!module->MarkTodayReminders());
    QVERIFY(!fixture.storedMarkDate().has_value());
    QTRY_VERIFY(capture.contains(QStringLiteral("HasMarkTodayReminder, Result: False")));
}

// Rows are read in time order; a later row must not replace an earlier
// report, and a row inserted first must not win for being first.
void TestReminderSearch::earliestFutureReminderIsReported()
{
    // The rows are inserted out of time order. Only the 10:30 one, the earliest ahead of 09:00,
    // may be reported.
    SearchFixture fixture;
    StandInWindows windows;
    fixture.setNow(at(0, 9));
    fixture.addTask({.subject = QStringLiteral("Late"), .reminderTime = at(0, 11)});
    qint64 early = 0;
    fixture.addTask({.subject = QStringLiteral("Early"), .reminderTime = at(0, 10, 30)}, &early);
    fixture.addTask({.subject = QStringLiteral("Later"), .reminderTime = at(0, 16)});

    auto module = fixture.search();
    QCOMPARE(module->notificationNum(), 0);
    QCOMPARE(windows.m_barReports.size(), 1);
    QCOMPARE(windows.m_barReports[0].number, early + 999999);
    // The time has no zero padding, and the subject keeps its stored padding.
    QCOMPARE(windows.m_barReports[0].text, QStringLiteral("10:30:0   Early  "));
}

void TestReminderSearch::missedWhileTheMachineWasOff_data()
{
    QTest::addColumn<bool>("showMissed");
    QTest::addRow("shown as missed") << true;
    QTest::addRow("ShowMissedReminders=0 drops it") << false;
}

// The machine runs until 09:00 yesterday and is off until 08:00 today; the
// 10:00 reminder of yesterday fell due while nothing searched.
void TestReminderSearch::missedWhileTheMachineWasOff()
{
    // Yesterday's search at 09:00 queues Gym (08:00) and leaves Dentist (10:00) ahead. Today's
    // search at 08:00 must deal with the Dentist reminder, which was never queued.
    QFETCH(bool, showMissed);
    SearchFixture fixture;
    DebugCapture capture;
    if (!showMissed)
        ConfigIni().writeInteger(QStringLiteral("Notify"), QStringLiteral("ShowMissedReminders"), 0);
    qint64 missed = 0;
    fixture.addTask({.subject = QStringLiteral("Dentist"), .reminderTime = at(-1, 10)}, &missed);
    qint64 answered = 0;
    fixture.addTask({.subject = QStringLiteral("Gym"), .reminderTime = at(-1, 8)}, &answered);
    qint64 tomorrow = 0;
    fixture.addTask({.subject = QStringLiteral("Tomorrow"), .reminderTime = at(1, 10)}, &tomorrow);

    fixture.setNow(at(-1, 9));
    {
        auto yesterday = fixture.search();
        QCOMPARE(yesterday->notificationNum(), 1);
        // Marks Gym as notified, so only Dentist is left undone. The scope destroys yesterday's
        // module before today's search.
        yesterday->RemoveNofifications(); // the user dismissed "Gym"
    }
    // Only Gym's ways ran yesterday.
    QCOMPARE(capture.messages().filter(QStringLiteral("iReminderWays: ")).size(), 1);

    fixture.setNow(at(0, 8));
    auto module = fixture.search();
    // The missed Dentist entry is queued only when missed reminders are shown.
    QCOMPARE(module->queueHoldsEntries(), showMissed);
    QCOMPARE(fixture.queueCount(), showMissed ? 1 : 0);
    // Its day is over either way: the marking takes it off today's rows.
    QCOMPARE(fixture.reminderValue(missed, QStringLiteral("IsTodayReminder")).toInt(), 0);
    QCOMPARE(fixture.reminderValue(missed, QStringLiteral("HasNotified")).toInt(), 0);
    // Late ways (a program, a shutdown) are not run hours after their time.
    QCOMPARE(capture.messages().filter(QStringLiteral("iReminderWays: ")).size(), 1);
    if (!showMissed)
        return;
    // V2 is a Char(10) column, so the "Missed" mark may come back padded.
    QCOMPARE(fixture.queueValue(missed, QStringLiteral("V2")).toString().trimmed(), QStringLiteral("Missed"));
    QCOMPARE(fixture.queueValue(missed, QStringLiteral("StartTime")).toDouble(), at(-1, 10).toDays());
    QCOMPARE(fixture.queueValue(missed, QStringLiteral("Subject")).toString(), QStringLiteral("Dentist"));

    // The form shows the missed entry in italics, with "Missed: " before the tooltip and the due
    // text. Yesterday was Monday.
    TFrmReminder form(*module);
    form.ShowReminders();
    QCOMPARE(form.grid()->model()->rowCount(), 1);
    const QModelIndex subject = form.grid()->model()->index(0, 1);
    QVERIFY(subject.data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(subject.data(Qt::ToolTipRole).toString(), QStringLiteral("Missed: Dentist"));
    QVERIFY2(form.dueLabel()->text().startsWith(QStringLiteral("Missed: Monday, ")), qPrintable(form.dueLabel()->text()));

    // Snoozed like any other entry: its row is found although it is no
    // longer today's, and it comes back today.
    QVERIFY2(ReminderActions(*module).Snooze(30), "the last entry snoozed leaves the queue empty");
    // A snooze of 30 from 08:00 sets the reminder to 08:30 and flags it as today's again.
    QCOMPARE(fixture.reminderValue(missed, QStringLiteral("HasNotified")).toInt(), 0);
    QCOMPARE(fixture.reminderValue(missed, QStringLiteral("IsTodayReminder")).toInt(), 1);
    QCOMPARE(fixture.reminderValue(missed, QStringLiteral("ReminderNewTime")).toDouble(), at(0, 8, 30).toDays());
}

// Two tasks share one Reminders row. The row is queued once, and the duplicate is logged.
void TestReminderSearch::duplicateReminderQueuedOnce()
{
    SearchFixture fixture;
    DebugCapture capture;
    fixture.setNow(at(0, 10, 1));
    qint64 reminderID = 0;
    fixture.addTask({.subject = QStringLiteral("First"), .reminderTime = at(0, 10)}, &reminderID);
    fixture.addTask({.subject = QStringLiteral("Second"), .reminderTime = at(0, 10), .reminderID = reminderID});

    auto module = fixture.search();
    QCOMPARE(module->notificationNum(), 1);
    QCOMPARE(fixture.queueCount(), 1);
    QTRY_VERIFY(capture.contains(QStringLiteral("ReminderID is duplicated!")));
}

// At 10:01 only the 10:00 reminder is queued, and nextReminder points at the 10:30 one.
void TestReminderSearch::secondSearchAppends()
{
    SearchFixture fixture;
    fixture.setNow(at(0, 10, 1));
    qint64 early = 0;
    qint64 late = 0;
    fixture.addTask({.subject = QStringLiteral("Early"), .reminderTime = at(0, 10)}, &early);
    fixture.addTask({.subject = QStringLiteral("Late"), .reminderTime = at(0, 10, 30)}, &late);
    auto module = fixture.search();
    QCOMPARE(fixture.queueCount(), 1);
    QCOMPARE(module->nextReminder().iNextReminderID, late);

    // The early row was edited by hand while queued: a search must not touch it.
    fixture.db().execute(QStringLiteral("UPDATE TempNotification SET Subject = 'kept' WHERE ReminderID = ?1"), {early});
    // At 10:31 the late reminder is due. The search adds only it, without rewriting the row
    // already queued.
    fixture.setNow(at(0, 10, 31));
    module->GetReminders();
    QCOMPARE(module->notificationNum(), 1);
    QCOMPARE(fixture.queueCount(), 2);
    QCOMPARE(fixture.queueValue(early, QStringLiteral("Subject")).toString(), QStringLiteral("kept"));
    QCOMPARE(fixture.queueValue(late, QStringLiteral("Subject")).toString(), QStringLiteral("Late"));
}

// At 12:00 three reminders are queued. They are then removed one way each: dismissed,
// snoozed-style and removed all together.
void TestReminderSearch::dismissingMarksAndTellsCenter()
{
    SearchFixture fixture;
    StandInWindows windows;
    DebugCapture capture;
    fixture.setNow(at(0, 12));
    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
    fixture.addTask({.subject = QStringLiteral("One"), .reminderTime = at(0, 10)}, &first);
    fixture.addTask({.subject = QStringLiteral("Two"), .reminderTime = at(0, 11)}, &second);
    fixture.addTask({.subject = QStringLiteral("Three"), .reminderTime = at(0, 11, 30)}, &third);
    auto module = fixture.search();
    QCOMPARE(fixture.queueCount(), 3);

    DataSet* queue = module->qryTempNotification();
    // Reopened so that the dataset holds the three rows now in TempNotification before locating by
    // ReminderID.
    queue->close();
    queue->open();
    QVERIFY(queue->locate(QStringLiteral("ReminderID"), second));
    // With true, the row leaves both the table and the dataset, and its reminder is marked as
    // notified.
    module->DeleteNotification(queue, true);
    QCOMPARE(fixture.queueCount(), 2);
    QCOMPARE(queue->recordCount(), 2);
    QCOMPARE(fixture.reminderValue(second, QStringLiteral("HasNotified")).toInt(), 1);
    QCOMPARE(fixture.reminderValue(first, QStringLiteral("HasNotified")).toInt(), 0);
    QTRY_COMPARE(windows.m_centerMessages, QList<int>{WM_ReminderChanged});

    // Without marking (a snooze) the reminder stays a candidate.
    QVERIFY(queue->locate(QStringLiteral("ReminderID"), third));
    // With false, the row is removed but HasNotified stays 0. The main program is still told.
    module->DeleteNotification(queue, false);
    QCOMPARE(fixture.reminderValue(third, QStringLiteral("HasNotified")).toInt(), 0);
    QTRY_COMPARE(windows.m_centerMessages.size(), 2);

    // Removes and marks what is left, only the "One" entry, as the log's count of 1 shows.
    module->RemoveNofifications();
    QCOMPARE(fixture.queueCount(), 0);
    QCOMPARE(fixture.reminderValue(first, QStringLiteral("HasNotified")).toInt(), 1);
    QTRY_VERIFY(capture.contains(QStringLiteral("RemoveNofifications() Remove records:1")));

    // A later search of the day leaves dismissed reminders alone.
    module->GetReminders();
    // Dismissed reminders stay out, while the unmarked third is due and queued again.
    QCOMPARE(fixture.queueValue(first, QStringLiteral("COUNT(*)")).toInt(), 0);
    QCOMPARE(fixture.queueValue(third, QStringLiteral("COUNT(*)")).toInt(), 1);
}

// A queue table with all eleven columns keeps its row. One missing columns is recreated, and its
// row is lost.
void TestReminderSearch::queueTableCheck_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("rowsAfter");
    QTest::addRow("valid table keeps its rows")
        << QStringLiteral(" CREATE TABLE TempNotification (TaskID Integer Not Null,  UserID Integer Not Null, V2 "
                          "Char(10),  SnoozeTime Integer,  ReminderID Integer Not Null,  StartTime Datetime ,  Subject "
                          "Char(255) ,  UserName Char(255) ,  Description Char(255),  RichDescription Memo,  PlaceName "
                          "Char(255)) ")
        << 1;
    QTest::addRow("table without columns is made again")
        << QStringLiteral("CREATE TABLE TempNotification (TaskID Integer Not Null, UserID Integer Not Null, V2 Char(10), "
                          "ReminderID Integer Not Null)")
        << 0;
}

void TestReminderSearch::queueTableCheck()
{
    QFETCH(QString, existing);
    QFETCH(int, rowsAfter);
    SearchFixture fixture;
    qint64 reminderID = 0;
    const qint64 taskID = fixture.addTask({.reminderTime = at(0, 18)}, &reminderID);
    // Runs the row's CREATE statement and inserts one queue row before the search looks at the
    // table.
    fixture.db().execute(existing);
    fixture.db().execute(QStringLiteral("INSERT INTO TempNotification (TaskID, UserID, ReminderID) VALUES (?1, ?2, ?3)"),
                         {taskID, fixture.userID(), reminderID});

    auto module = fixture.search();
    QVERIFY(!module->terminated());
    QCOMPARE(fixture.queueCount(), rowsAfter);
    const QStringList columns = fixture.db().columnNames(QStringLiteral("TempNotification"));
    // After the search the table has every column, whichever form it had before.
    for (const char* column : {"TaskID", "UserID", "V2", "SnoozeTime", "ReminderID", "StartTime", "Subject", "UserName",
                               "Description", "RichDescription", "PlaceName"})
        QVERIFY2(columns.contains(QLatin1String(column), Qt::CaseInsensitive), column);
    // The module's queue dataset sees the same row count as the table.
    QCOMPARE(module->qryTempNotification()->recordCount(), rowsAfter);
}

// A file made before the index of today's rows gets it at the first start,
// and the search reads the same rows through it.
void TestReminderSearch::olderFileGetsTheDueIndex()
{
    // The index is dropped to imitate an older file. The search recreates it and still finds the
    // due 10:00 reminder.
    SearchFixture fixture;
    fixture.setNow(at(0, 10, 30));
    qint64 reminderID = 0;
    fixture.addTask({.reminderTime = at(0, 10)}, &reminderID);
    fixture.db().execute(QStringLiteral("DROP INDEX IX_Reminders_Due"));
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_Reminders_Due'");
    QCOMPARE(fixture.db().scalar(count).toInt(), 0);

    auto module = fixture.search();
    QCOMPARE(fixture.db().scalar(count).toInt(), 1);
    QCOMPARE(module->notificationNum(), 1);
    QCOMPARE(fixture.queueValue(reminderID, QStringLiteral("ReminderID")).toLongLong(), reminderID);
}

// While another process holds the named mutex, a search does nothing. Once that process is killed,
// the next search proceeds.
void TestReminderSearch::searchSkippedWhileAnotherProcessSearches()
{
    SearchFixture fixture;
    fixture.setNow(at(0, 10, 1));
    fixture.addTask({.reminderTime = at(0, 10)});
    ProgramProcess holder(fixture.sandbox(), QStringLiteral("velmora_test_helper"),
                          {QStringLiteral("hold-mutex"), QStringLiteral("Velmora Message GetReminders Mutex")});
    QVERIFY(holder.start());
    // Waits for the helper to report "held", so the mutex is held before the search starts.
    QVERIFY(holder.waitForOutput(QStringLiteral("held")));

    auto module = fixture.search();
    QCOMPARE(module->notificationNum(), 0);
    QCOMPARE(fixture.queueCount(), 0);

    // Killed without releasing the mutex, so the next search must proceed despite a mutex left by
    // a dead process.
    holder.killHard();
    module->GetReminders();
    QCOMPARE(module->notificationNum(), 1);
}

// The Exceptions table is missing, so opening it fails. The first answer, Yes, retries and fails
// again; the second, No, gives up.
void TestReminderSearch::unreadableTablesAskToRetry()
{
    SearchFixture fixture;
    fixture.setNow(at(0, 10, 1));
    fixture.addTask({.reminderTime = at(0, 10)});
    fixture.db().execute(QStringLiteral("DROP TABLE Exceptions"));
    ScriptedDialogs dialogs;
    dialogs.queueAnswers({platform::DialogButton::Yes, platform::DialogButton::No});

    auto module = fixture.search();
    QCOMPARE(dialogs.shown().size(), 2);
    // The first prompt is a topmost Yes/No question captioned "Confirm".
    const platform::MessageBoxRequest& box = dialogs.shown().first();
    QCOMPARE(box.caption, QStringLiteral("Confirm"));
    QCOMPARE(box.buttons, platform::DialogButtons::YesNo);
    QCOMPARE(box.icon, platform::DialogIcon::Question);
    QVERIFY(box.topmost);
    QVERIFY(box.text.startsWith(QStringLiteral("Fail to open the table.\r\nReason: ")));
    // The text gives the failure reason, then DatabaseAdvice, then the retry question.
    QVERIFY(box.text.endsWith(QStringLiteral("\r\n\r\nTo success opening the table:\r\n") + DatabaseAdvice()
                              + QStringLiteral("\r\n\r\nTry to reopen the table?")));
    // No: nothing is marked or queued.
    QCOMPARE(module->notificationNum(), 0);
    // Giving up leaves no marking date.
    QVERIFY(!fixture.storedMarkDate().has_value());
}

// Creates the Qt application object and runs each private slot above.
QTEST_MAIN(TestReminderSearch)
#include "tst_reminder_search.moc"
