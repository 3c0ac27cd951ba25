// The calendar window over a real database: what it loads into its control,
// what the control's changes write back, and its commands.

#include "datastore/agenda.h"
#include "datastore/dataset.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/scripted_file_dialogs.h"
#include "velmora/calendar/calendar_event_rows.h"
#include "velmora/calendar/calendar_options.h"
#include "velmora/calendar/calendar_task_grid.h"
#include "velmora/calendar/frm_calendar.h"

#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;
using velmora::test::ScriptedFileDialogs;

namespace {

// All fixture dates fall in 2027, and 4 January 2027 is the Monday the series starts on.
DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(2027, month, day, hour, minute);
}

// One line per occurrence, as MM-dd HH:mm followed by the caption, for example "01-06 15:00
// Dentist".
QString line(const SchedulerEvent& event)
{
    return event.start.toQDateTime().toString(QStringLiteral("MM-dd HH:mm ")) + event.caption;
}

// Reads the window's event store, not the database, so it shows what the calendar holds after a
// load or an edit.
QStringList shown(const TFrmCalendar& window, DateTime from, DateTime to)
{
    QStringList lines;
    for (const SchedulerEvent& event : window.store().occurrencesIn(from, to))
        lines << line(event);
    return lines;
}

// The registry key the calendar options are read from.
QString optionsKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
}

// Returns the first event the store holds on that day, or nullopt. The tests call it on days that
// hold a single event.
std::optional<SchedulerEvent> shownOn(const TFrmCalendar& window, DateTime day)
{
    const auto events = window.store().occurrencesIn(day, day.addDays(1));
    if (events.empty())
        return std::nullopt;
    return events.front();
}

} // namespace

// Each test gets a fresh database from init holding the Standup series and the Dentist
// appointment, and openWindow builds a window over it.
class TestFrmCalendar : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so changes made by one test never carry into the next.
    void init();
    void cleanup();

    void loadsSeriesWithItsChangedAndDeletedOccurrences();
    void occurrenceOfMasterThatNoLongerRecursIsNotShown();
    void draggedOccurrenceGetsItsOwnRow();
    void resizeWritesDurationAndDue();
    void dropOntoDayOfChangedOccurrenceIsRefused();
    void deleteModes_data();
    void deleteModes();
    void thisAndFollowingSplitsTheSeries();
    void typedEventIsInsertedWithReminder();
    void completionStrikesOutAndClearsReminder();
    void privacyFilter_data();
    void privacyFilter();
    void taskGridListsOpenTasksWithStyles();
    void missingWeekdayKeepsLaterOptionsAtDefaults();
    void singleUserIsShownEvenWhenHidden();
    void messagesReloadAnItemAndGoToDays();
    void exportWritesTheSelectedDaysAndOffersTheLastName();
    void dragsBetweenTaskGridAndCalendarMakeNewItems();

private:
    std::unique_ptr<TFrmCalendar> openWindow();
    void chooseRecurrence(TFrmCalendar& window, RecurrenceChoice choice);

    // Recreated by init for every test and dropped by cleanup.
    std::unique_ptr<CalendarDatabase> m_db;
    // Key of the Standup master row, for tests that check its occurrences.
    qint64 m_series = 0;
};

void TestFrmCalendar::init()
{
    m_db = std::make_unique<CalendarDatabase>();
    // Mondays 10:00-11:00 from 4 January; the 11th moved to 14:00, the 18th deleted.
    m_series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(1, 4, 10), 60);
    m_db->addOccurrence(m_series, at(1, 11, 10), 4, at(1, 11, 14), at(1, 11, 15));
    m_db->addOccurrence(m_series, at(1, 18, 10), 3);
    // A plain appointment on Wednesday 6 January, 15:00–16:00, used wherever a test needs a
    // non-recurring event.
    m_db->addAppointment(QStringLiteral("Dentist"), at(1, 6, 15), at(1, 6, 16));
}

void TestFrmCalendar::cleanup()
{
    m_db.reset();
}

std::unique_ptr<TFrmCalendar> TestFrmCalendar::openWindow()
{
    // Opened Silent; the tests here pass messages with runMessage rather than over the bus.
    auto window = std::make_unique<TFrmCalendar>(m_db->dm(), nullptr, BusPresence::Silent);
    // FormShow runs before any test reads the store.
    window->FormShow();
    return window;
}

void TestFrmCalendar::chooseRecurrence(TFrmCalendar& window, RecurrenceChoice choice)
{
    // hooks() is copied into a local, so setHooks is needed for the scripted answer to take
    // effect. The other hooks are kept as they were.
    SchedulerHooks hooks = window.scheduler()->hooks();
    // Every question about which occurrences an action covers gets the same answer, whatever the
    // event.
    hooks.chooseRecurrence = [choice](const SchedulerEvent&, RecurrenceSelectionMode) { return choice; };
    window.scheduler()->setHooks(hooks);
}

void TestFrmCalendar::loadsSeriesWithItsChangedAndDeletedOccurrences()
{
    const auto window = openWindow();
    // The deleted 18 January occurrence is missing, and the 11th appears at its moved time, 14:00.
    QCOMPARE(shown(*window, at(1, 4), at(2, 2)),
             QStringList({"01-04 10:00 Standup", "01-06 15:00 Dentist", "01-11 14:00 Standup",
                          "01-25 10:00 Standup", "02-01 10:00 Standup"}));
    // The changed occurrence is its own row; the series' event is the master's.
    const std::optional<SchedulerEvent> changed = shownOn(*window, at(1, 11));
    QVERIFY(changed);
    // etCustom marks the changed occurrence, and its task id is its own row's, not the master's.
    QCOMPARE(changed->type, etCustom);
    QVERIFY(EventTaskId(*changed) != m_series);
}

void TestFrmCalendar::occurrenceOfMasterThatNoLongerRecursIsNotShown()
{
    const qint64 master = m_db->addWeeklySeries(QStringLiteral("Retired"), at(1, 5, 9), 30);
    // A changed occurrence of Retired, moved from the 12th to the 13th, made before the master
    // stops recurring.
    m_db->addOccurrence(master, at(1, 12, 9), 4, at(1, 13, 9), at(1, 13, 10));
    m_db->insert(QStringLiteral("UPDATE ITask SET IsRecurring = 0 WHERE ITaskID = ?1"), {master});
    const auto window = openWindow();
    // Once the master no longer recurs, its changed occurrence is not shown either; only the
    // master's own date remains.
    QCOMPARE(shown(*window, at(1, 12), at(1, 14)), QStringList());
    QCOMPARE(shown(*window, at(1, 5), at(1, 6)), QStringList({"01-05 09:00 Retired"}));
}

void TestFrmCalendar::draggedOccurrenceGetsItsOwnRow()
{
    const auto window = openWindow();
    // What the control does when the 25 January occurrence is dragged to the 26th at 16:00.
    const SchedulerEvent* master = window->store().find(m_series);
    QVERIFY(master);
    // Adding this moved occurrence to the store must write a new ITask row and an Exceptions row
    // that ties it to the series.
    std::optional<SchedulerEvent> moved = window->store().makeOccurrence(master->id, at(1, 25), etCustom);
    QVERIFY(moved);
    moved->start = at(1, 26, 16);
    moved->finish = at(1, 26, 17);
    window->store().add(*moved);

    // StartDate after 26 January 00:00 leaves out the changed 11 January row, which has the same
    // parent and state.
    const qint64 row = m_db->value(QStringLiteral("SELECT ITaskID FROM ITask WHERE ParentID = ?1 AND "
                                                  "RecurrenceState = 4 AND StartDate > ?2"),
                                   {m_series, at(1, 26).toDays()})
                           .toLongLong();
    QVERIFY(row != 0);
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT StartDate FROM ITask WHERE ITaskID = ?1"), {row})
                                    .toDouble()),
             at(1, 26, 16));
    // The exception keeps the day the occurrence was taken from, the 25th. Only the date part is
    // compared, because that occurrence started at 10:00.
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT OriginalDate FROM Exceptions WHERE ITaskID = ?1 "
                                                           "AND ParentID = ?2 AND IsDeleted = 0"),
                                            {row, m_series})
                                    .toDouble())
                 .datePart(),
             at(1, 25));
    // The 25th no longer shows the series; the occurrence now shows only on the 26th.
    QCOMPARE(shown(*window, at(1, 25), at(1, 27)), QStringList({"01-26 16:00 Standup"}));
    // The event now carries its own row's key.
    QCOMPARE(EventTaskId(*shownOn(*window, at(1, 26))), row);
}

void TestFrmCalendar::resizeWritesDurationAndDue()
{
    const auto window = openWindow();
    std::optional<SchedulerEvent> dentist = shownOn(*window, at(1, 6));
    QVERIFY(dentist);
    // Moving the end from 16:00 to 17:30 makes a 15:00–17:30 appointment, so Duration becomes 150
    // minutes and DueDate the new end.
    dentist->finish = at(1, 6, 17, 30);
    window->store().update(*dentist);
    const qint64 id = EventTaskId(*dentist);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Duration FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 150);
    QCOMPARE(DateTime::fromDays(
                 m_db->value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {id}).toDouble()),
             at(1, 6, 17, 30));
}

void TestFrmCalendar::dropOntoDayOfChangedOccurrenceIsRefused()
{
    const auto window = openWindow();
    const std::optional<SchedulerEvent> before = shownOn(*window, at(1, 25));
    QVERIFY(before);
    SchedulerEvent dropped = *before;
    // The 11th already holds the changed Standup occurrence, so a drop of the 25th's occurrence
    // onto it is refused with one message.
    dropped.start = at(1, 11, 9);
    dropped.finish = at(1, 11, 10);
    QVERIFY(!window->scheduler()->hooks().acceptDrop(*before, {dropped}));
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().text,
             QStringLiteral("Two occurences of \"Standup\" cannot occur on the same day."));
    // Within its own day, or onto a free day, the occurrence may go.
    dropped.start = at(1, 25, 13);
    dropped.finish = at(1, 25, 14);
    QVERIFY(window->scheduler()->hooks().acceptDrop(*before, {dropped}));
    dropped.start = at(1, 27, 13);
    dropped.finish = at(1, 27, 14);
    QVERIFY(window->scheduler()->hooks().acceptDrop(*before, {dropped}));
}

void TestFrmCalendar::deleteModes_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("rows");
    // Deleting only the 25th leaves the 4th and 11th in January and four Standup rows: the master,
    // the changed 11th, the deleted 18th and a new deleted row for the 25th.
    QTest::newRow("this occurrence") << int(RecurrenceChoice::Occurrence) << false
                                     << QStringList({"01-04 10:00 Standup", "01-11 14:00 Standup"}) << 4;
    // Confirmed, the series goes with all its rows.
    QTest::newRow("the series, confirmed") << int(RecurrenceChoice::Series) << true << QStringList() << 0;
    // Not confirmed, nothing changes: the 4th, 11th and 25th stay, and so do the three rows.
    QTest::newRow("the series, not confirmed")
        << int(RecurrenceChoice::Series) << false
        << QStringList({"01-04 10:00 Standup", "01-11 14:00 Standup", "01-25 10:00 Standup"}) << 3;
}

void TestFrmCalendar::deleteModes()
{
    QFETCH(int, choice);
    QFETCH(bool, confirm);
    QFETCH(QStringList, left);
    QFETCH(int, rows);
    const auto window = openWindow();
    chooseRecurrence(*window, RecurrenceChoice(choice));
    // In the occurrence case the queued No does not stop the delete.
    m_db->dialogs().queueAnswers({confirm ? platform::DialogButton::Yes : platform::DialogButton::No});
    window->scheduler()->selectEvents({*shownOn(*window, at(1, 25))});
    window->deleteSelectedEvents();
    // filter keeps only the Standup lines, which leaves Dentist out of the comparison.
    QCOMPARE(shown(*window, at(1, 1), at(1, 31)).filter(QStringLiteral("Standup")), left);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE Subject = 'Standup'")).toInt(),
             rows);
    if (rows == 4) // the deleted day got its own deleted occurrence row
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Exceptions WHERE ParentID = ?1 AND IsDeleted <> 0"),
                             {m_series})
                     .toInt(),
                 2);
    // After a reload the calendar shows the same.
    window->Refresh();
    QCOMPARE(shown(*window, at(1, 1), at(1, 31)).filter(QStringLiteral("Standup")), left);
}

void TestFrmCalendar::thisAndFollowingSplitsTheSeries()
{
    // A changed occurrence on each side of the split day.
    m_db->addOccurrence(m_series, at(2, 8, 10), 4, at(2, 9, 8), at(2, 9, 9));
    const auto window = openWindow();
    chooseRecurrence(*window, RecurrenceChoice::ThisAndFollowing);
    window->scheduler()->selectEvents({*shownOn(*window, at(1, 25))});
    window->deleteSelectedEvents();

    // A separate read-only connection checks what was written, apart from the window's store.
    const auto db = DbConnection::openForReading(m_db->path());
    std::vector<AgendaItem> agenda;
    for (const AgendaItem& item : Agenda(*db, at(1, 1), at(3, 31)))
        if (item.subject == QStringLiteral("Standup"))
            agenda.push_back(item);
    QStringList starts;
    for (const AgendaItem& item : agenda)
        starts << item.start.toQDateTime().toString(QStringLiteral("MM-dd HH:mm"));
    // Through March only the occurrences before 25 January remain; the later ones, the changed
    // February one included, are gone.
    QCOMPARE(starts, QStringList({"01-04 10:00", "01-11 14:00"}));
    window->Refresh();
    QCOMPARE(shown(*window, at(1, 1), at(3, 31)).filter(QStringLiteral("Standup")),
             QStringList({"01-04 10:00 Standup", "01-11 14:00 Standup"}));
}

void TestFrmCalendar::typedEventIsInsertedWithReminder()
{
    const auto window = openWindow();
    // A new event with no task id, as typed into the control; adding it to the store inserts the
    // appointment.
    SchedulerEvent typed;
    typed.caption = QStringLiteral("Lunch with Kim");
    typed.start = at(1, 20, 12);
    typed.finish = at(1, 20, 13);
    typed.resourceId = m_db->userId();
    window->store().add(typed);

    const qint64 id =
        m_db->value(QStringLiteral("SELECT ITaskID FROM ITask WHERE Subject = 'Lunch with Kim' AND IsTask = 0"))
            .toLongLong();
    QVERIFY(id != 0);
    // A typed event gets a reminder: the flag is set, and one Reminders row is joined to it
    // through ReminderID.
    QCOMPARE(m_db->value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 1);
    QVERIFY(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Reminders r JOIN ITask t ON t.ReminderID = "
                                       "r.ReminderID WHERE t.ITaskID = ?1"),
                        {id})
                .toInt()
            == 1);
    // The shown event now carries the inserted row's key.
    QCOMPARE(EventTaskId(*shownOn(*window, at(1, 20))), id);
}

void TestFrmCalendar::completionStrikesOutAndClearsReminder()
{
    const qint64 id = m_db->addAppointment(QStringLiteral("Review"), at(1, 21, 9), at(1, 21, 10));
    // The reminder is switched on so the test can see completion clear it.
    m_db->insert(QStringLiteral("UPDATE ITask SET HasReminder = 1 WHERE ITaskID = ?1"), {id});
    const auto window = openWindow();
    window->scheduler()->selectEvents({*shownOn(*window, at(1, 21))});
    // Completing writes IsComplete and clears HasReminder. The event read back is complete and has
    // no reminder.
    window->toggleComplete();
    QCOMPARE(m_db->value(QStringLiteral("SELECT IsComplete FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 0);
    SchedulerEvent event = *shownOn(*window, at(1, 21));
    QVERIFY(window->scheduler()->hooks().isComplete(event));
    QVERIFY(!event.reminder);

    window->scheduler()->selectEvents({event});
    // Toggling again reopens the item, and the event's reminder comes back.
    window->toggleComplete();
    event = *shownOn(*window, at(1, 21));
    QCOMPARE(m_db->value(QStringLiteral("SELECT IsComplete FROM ITask WHERE ITaskID = ?1"), {id}).toInt(), 0);
    QVERIFY(!window->scheduler()->hooks().isComplete(event));
    QVERIFY(event.reminder);
}

void TestFrmCalendar::privacyFilter_data()
{
    // From the row names: filterPrivate 0 shows all, 1 only items that are not private and 2 only
    // private ones. With apply off, the value is ignored.
    QTest::addColumn<bool>("apply");
    QTest::addColumn<int>("filterPrivate");
    QTest::addColumn<QStringList>("subjects");
    QTest::newRow("off") << false << 2 << QStringList({"Open", "Secret"});
    QTest::newRow("not private only") << true << 1 << QStringList({"Open"});
    QTest::newRow("private only") << true << 2 << QStringList({"Secret"});
    QTest::newRow("all") << true << 0 << QStringList({"Open", "Secret"});
}

void TestFrmCalendar::privacyFilter()
{
    QFETCH(bool, apply);
    QFETCH(int, filterPrivate);
    QFETCH(QStringList, subjects);
    m_db->addAppointment(QStringLiteral("Open"), at(3, 2, 9), at(3, 2, 10));
    // The last argument marks Secret as private.
    m_db->addAppointment(QStringLiteral("Secret"), at(3, 2, 11), at(3, 2, 12), true);
    WriteCalendarFilter({apply, filterPrivate});
    const auto window = openWindow();
    QStringList seen;
    for (const SchedulerEvent& event : window->store().occurrencesIn(at(3, 2), at(3, 3)))
        seen << event.caption;
    QCOMPARE(seen, subjects);

    // Toggling "Apply Filter" reloads at once.
    window->action(QStringLiteral("ActionApplyFilter"))->trigger();
    seen.clear();
    for (const SchedulerEvent& event : window->store().occurrencesIn(at(3, 2), at(3, 3)))
        seen << event.caption;
    const QStringList toggled = apply                 ? QStringList({"Open", "Secret"})
                                : filterPrivate == 1 ? QStringList({"Open"})
                                : filterPrivate == 2 ? QStringList({"Secret"})
                                                     : QStringList({"Open", "Secret"});
    QCOMPARE(seen, toggled);
}

void TestFrmCalendar::taskGridListsOpenTasksWithStyles()
{
    // Due 2 January; the grid shows it in red.
    m_db->addTask(QStringLiteral("Overdue report"), at(1, 2));
    // Completed 6 January, it is listed struck out, while the task completed 1 January is left out
    // of the grid.
    m_db->addTask(QStringLiteral("Done today"), at(1, 10), true, at(1, 6, 8));
    m_db->addTask(QStringLiteral("Done last week"), at(1, 10), true, at(1, 1, 8));
    m_db->addTask(QStringLiteral("Plan trip"), {}, false, {}, 2);
    const auto window = openWindow();
    QStringList subjects;
    QList<GridCellStyle> styles;
    for (const CalendarTaskRow& row : window->taskGrid()->rows()) {
        subjects << row.subject;
        styles << CalendarTaskRowStyle(row);
    }
    // The expected order puts the undated Plan trip first and leaves Done last week out.
    QCOMPARE(subjects, QStringList({"Plan trip", "Overdue report", "Done today"}));
    QVERIFY(!styles[0].text.isValid() && !styles[0].strikeOut);
    QCOMPARE(styles[1].text, GridCellStyles::Red.text);
    QVERIFY(styles[2].strikeOut);
    // With tasks listed, the Open Task action is enabled.
    QVERIFY(window->action(QStringLiteral("ActionOpenTask"))->isEnabled());
}

void TestFrmCalendar::missingWeekdayKeepsLaterOptionsAtDefaults()
{
    {
        // Weekday is not written, while StartTime and ExportToTable are.
        RegistryKey key;
        QVERIFY(key.openKey(optionsKey(), true));
        key.writeString(QStringLiteral("FirstDayOfWeek"), QStringLiteral("monday"));
        key.writeString(QStringLiteral("StartTime"), QStringLiteral("7:00 AM"));
        key.writeBool(QStringLiteral("ExportToTable"), true);
    }
    const CalendarOptions options = ReadCalendarOptions();
    // The lowercase day name is still read, as 2.
    QCOMPARE(options.firstDayOfWeek, 2);
    // With Weekday missing, the mask is the default 62 and later values keep their defaults too:
    // the start stays 8:00 and exportToTable stays false, though both were written.
    QCOMPARE(options.workDays, 62);
    QCOMPARE(options.workStart, QTime(8, 0));
    QVERIFY(!options.exportToTable);
    {
        RegistryKey key;
        QVERIFY(key.openKey(optionsKey(), true));
        // Once Weekday exists, the values after it are read: StartTime gives 7:00 and EndTime
        // 18:30.
        key.writeInteger(QStringLiteral("Weekday"), 126);
        key.writeString(QStringLiteral("EndTime"), QStringLiteral("6:30 PM"));
    }
    const CalendarOptions read = ReadCalendarOptions();
    QCOMPARE(read.workDays, 126);
    QCOMPARE(read.workStart, QTime(7, 0));
    QCOMPARE(read.workFinish, QTime(18, 30));
    // ExportToTable is read now; ExportAllEvents, the next value, is missing.
    QVERIFY(read.exportToTable);
    QVERIFY(!read.exportAllEvents);
}

void TestFrmCalendar::singleUserIsShownEvenWhenHidden()
{
    // Every user is hidden, and the database holds only one.
    m_db->insert(QStringLiteral("UPDATE Users SET IsDisplayed = 0"));
    {
        const auto window = openWindow();
        // A lone user is shown anyway.
        QCOMPARE(int(window->scheduler()->visibleResources().size()), 1);
    }
    // A second user, also hidden; with two users, neither is shown.
    m_db->addUser(QStringLiteral("Kim Lee"), false);
    const auto window = openWindow();
    window->Refresh(); // the users the data module read before
    QCOMPARE(int(window->scheduler()->resources().size()), 2);
    QCOMPARE(int(window->scheduler()->visibleResources().size()), 0);
}

void TestFrmCalendar::messagesReloadAnItemAndGoToDays()
{
    const auto window = openWindow();
    // The Dentist key is read from the shown event before the change.
    const qint64 dentist = EventTaskId(*shownOn(*window, at(1, 6)));
    // Another program moves the appointment and tells the calendar.
    {
        // Written through a second connection, as another program would; the window learns of it
        // only through the message.
        const auto other = DbConnection::open(m_db->path());
        other->execute(QStringLiteral("UPDATE ITask SET Subject = 'Dentist (moved)', StartDate = ?1, DueDate = ?2 "
                                      "WHERE ITaskID = ?3"),
                       {at(1, 7, 8).toDays(), at(1, 7, 9).toDays(), dentist});
    }
    // With 1000 the window rereads the row and shows it on the 7th. With 5000 it drops the event,
    // so neither day shows it.
    window->runMessage(2187, dentist, 1000);
    QCOMPARE(shown(*window, at(1, 6), at(1, 8)), QStringList({"01-07 08:00 Dentist (moved)"}));
    window->runMessage(2187, dentist, 5000);
    QCOMPARE(shown(*window, at(1, 6), at(1, 8)), QStringList());

    // The first selected day must then be 9 January.
    window->runMessage(2130, 1, 3);
    QCOMPARE(window->scheduler()->selectedDays().first(), at(1, 9).date());
}

void TestFrmCalendar::exportWritesTheSelectedDaysAndOffersTheLastName()
{
    const auto window = openWindow();
    ScriptedFileDialogs pickers;
    const QString file = m_db->sandbox().path() + QStringLiteral("/days");
    // Two answers, one per export, both naming the same path without an extension.
    pickers.queueAnswer(file);
    pickers.queueAnswer(file);
    // Three days selected: 4 to 6 January.
    SchedulerSelection days;
    // The finish is 7 January 00:00 and the selection is all-day, so it covers the 4th, 5th and
    // 6th: three days.
    days.start = at(1, 4);
    days.finish = at(1, 7);
    days.allDay = true;
    window->scheduler()->setSelection(days);
    QCOMPARE(window->scheduler()->selectedDays().size(), 3);
    // Format 2 writes text, and .txt is added to the chosen name. The three days hold two events,
    // Standup on the 4th and Dentist on the 6th, so Event 1 and Event 2 appear but Event 3 does
    // not.
    window->ExportCalendar(2);
    QFile written(file + QStringLiteral(".txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY(text.contains(QStringLiteral("Event 1")) && text.contains(QStringLiteral("Event 2")));
    QVERIFY(!text.contains(QStringLiteral("Event 3")));
    QVERIFY(text.contains(QStringLiteral("Dentist")) && text.contains(QStringLiteral("Standup")));

    // Format 4 writes the .xml file.
    window->ExportCalendar(4);
    QCOMPARE(pickers.asked().size(), 2);
    QCOMPARE(pickers.asked().at(0).caption, QStringLiteral("Save Calendar As"));
    QVERIFY(pickers.asked().at(0).filter.contains(QStringLiteral("*.xlsx")));
    // The name offered: "Calendar" first, then the last one chosen without its extension.
    QCOMPARE(pickers.asked().at(0).folder, QStringLiteral("Calendar"));
    QCOMPARE(pickers.asked().at(1).folder, file);
    // The filter of the format asked for comes first: Text, then XML.
    QCOMPARE(pickers.asked().at(0).filterIndex, 1);
    QCOMPARE(pickers.asked().at(1).filterIndex, 3);
    QVERIFY(QFile::exists(file + QStringLiteral(".xml")));
}

void TestFrmCalendar::dragsBetweenTaskGridAndCalendarMakeNewItems()
{
    const qint64 task = m_db->addTask(QStringLiteral("Write the report"), at(1, 20));
    const auto window = openWindow();
    // A task dropped on Tuesday 12 January at 13:00 becomes an appointment there.
    SchedulerSelection slot;
    // The slot's resource is the database's user, so the new appointment goes on that user's row.
    slot.start = at(1, 12, 13);
    slot.finish = at(1, 12, 14);
    slot.resourceId = m_db->userId();
    // Emitting the control's signal does what a drop from the task grid does.
    emit window->scheduler()->taskDropped(task, slot);
    QCOMPARE(shown(*window, at(1, 12), at(1, 13)), QStringList({"01-12 13:00 Write the report"}));
    // The new appointment takes the task's subject, and its body contains the subject.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0 AND Subject = "
                                        "'Write the report' AND Body LIKE '%Write the report%'"))
                 .toInt(),
             1);

    // The dentist's appointment dropped on the task grid becomes a task due when it ends.
    const SchedulerEvent dentist = *shownOn(*window, at(1, 6));
    // The new task takes the appointment's subject and is due at its end, 16:00.
    emit window->taskGrid()->appointmentDropped(EventTaskId(dentist), dentist.start, dentist.finish);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask <> 0 AND Subject = 'Dentist'"))
                 .toInt(),
             1);
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT DueDate FROM ITask WHERE IsTask <> 0 AND "
                                                           "Subject = 'Dentist'"))
                                    .toDouble()),
             at(1, 6, 16));
    QStringList subjects;
    for (const CalendarTaskRow& row : window->taskGrid()->rows())
        subjects << row.subject;
    // The new task appears in the grid at once.
    QVERIFY(subjects.contains(QStringLiteral("Dentist")));
}

QTEST_MAIN(TestFrmCalendar)
#include "tst_frm_calendar.moc"
