// The appointment editor over a real database: what a new item leaves behind
// when it is cancelled or saved, how its controls follow one another, what
// a save writes (dates, completion, reminder, place, body), moving between
// items, and the calendar opening it.

#include "components/rich_text_frame.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/post_edition.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/program_process.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/appointment_editors.h"
#include "velmora/calendar/appointment_properties.h"
#include "velmora/calendar/appointment_entry_coupling.h"
#include "velmora/calendar/appointment_entry_state.h"
#include "velmora/calendar/frm_appointment_entry.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/calendar/remind_before_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;

namespace {

// Builds a DateTime in 2027 from month, day and an optional hour and minute that default to
// midnight. Every test date uses this year, so at(1, 12) is midnight of 12 January and at(1, 20,
// 9, 45) is 09:45 on the 20th.
DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(2027, month, day, hour, minute);
}

// Request for an item the editor creates itself. The tests pair mode 2 with the "New ..."
// captions, and kind 2 with the all-day event ("New All Day Event Entry"). The start, finish and
// user become the new row's times and owner.
AppointmentEditorRequest newItem(int kind, DateTime start, DateTime finish, qint64 userId)
{
    AppointmentEditorRequest request;
    request.mode = 2;
    request.kind = kind;
    request.start = start;
    request.finish = finish;
    request.userId = userId;
    return request;
}

// Request to edit whichever row qryAppointments currently sits on. The request carries no id, so
// callers first move the query with locate() or first().
AppointmentEditorRequest editCurrent()
{
    AppointmentEditorRequest request;
    request.mode = 1;
    request.kind = 5;
    return request;
}

// Runs the editor with the hook acting on it, then takes the hook away.
AppointmentEditorResult runEditor(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                  const TFrmAppointmentEntry::ShowHook& hook)
{
    // The hook is set after the editor is built and before run(), and it is cleared as soon as
    // run() returns. This keeps a later editor in the same test from being driven by it.
    TFrmAppointmentEntry editor(dm);
    TFrmAppointmentEntry::setShowHook(hook);
    const AppointmentEditorResult result = editor.run(request);
    TFrmAppointmentEntry::setShowHook({});
    return result;
}

// A missing action fails the test with the action's name as the message. QVERIFY2 returns from
// this helper, so trigger() is then skipped.
void trigger(TFrmAppointmentEntry& editor, const char* action)
{
    QAction* found = editor.action(QLatin1String(action));
    QVERIFY2(found, action);
    found->trigger();
}

// setCurrentIndex() alone does not emit activated(), which Qt sends only for user choices.
// Emitting it by hand makes the editor's handlers for a user pick run as well.
void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// Runs the appointment editor, its state object and its coupled control logic against a fresh
// calendar database for each test. It covers the calendar window that opens the editor and the
// notices the calendar receives.
class TestAppointmentEntry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void remindBeforeTexts_data();
    void remindBeforeTexts();
    void timesFollowTheStart();
    void completionCoupling_data();
    void completionCoupling();

    void cancelledNewItemLeavesNoRows();
    void closeBoxAsksAndSavesIntoTheAgenda();
    void newAllDayEventCoversWholeDays();
    void percentCompleteDisablesTheReminder();
    void completedItemSavesWithoutReminder();
    void validation_data();
    void validation();
    void newLocationBecomesAPlace();
    void reminderIsTimedBeforeTheStart();
    void bodyKeepsRichAndPlainText();
    void nextItemStepsOverDeletedOccurrences();
    void deletingChangedOccurrenceMarksItDeleted();
    void seriesMasterShowsItsRuleInsteadOfDates();
    void placementIsKeptBetweenUses();
    void propertiesShowTheReminderOnlyWhenThereIsOne();
    void calendarOpensTheInstalledEditor();
    void calendarIsToldOfEdits_data();
    void calendarIsToldOfEdits();

private:
    // Row count of a whole table. Tests take it before and after an editor run to see which rows a
    // run leaves behind.
    qint64 count(const QString& table) { return m_db->value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }
    // Moves qryAppointments to the item.
    void locate(qint64 taskId) { QVERIFY(m_db->dm().qryAppointments()->locate(QStringLiteral("ITaskID"), taskId)); }

    // Recreated in init() for every test, so row counts and ids never carry over from one test to
    // the next.
    std::unique_ptr<CalendarDatabase> m_db;
    // Id of the appointment every test starts with: "Dentist", 6 January from 15:00 to 16:00.
    qint64 m_dentist = 0;
};

void TestAppointmentEntry::init()
{
    m_db = std::make_unique<CalendarDatabase>();
    m_dentist = m_db->addAppointment(QStringLiteral("Dentist"), at(1, 6, 15), at(1, 6, 16));
}

// The hook is cleared here as well as in runEditor. A test that sets it directly, such as
// calendarOpensTheInstalledEditor, may stop on a failed check before it clears the hook itself.
void TestAppointmentEntry::cleanup()
{
    TFrmAppointmentEntry::setShowHook({});
    m_db.reset();
}

// Each row pairs a reminder text with the minutes it parses to, where -1 means the text is
// refused. Worked values: "0.5 day" is 0.5 × 1440 = 720, and "2 weeks" is 2 × 7 × 1440 = 20160. "1
// HOUR" shows that the unit is read without regard to case.
void TestAppointmentEntry::remindBeforeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::addRow("zero") << "0 minute" << 0;
    QTest::addRow("default") << "15 minutes" << 15;
    QTest::addRow("hour without case") << "1 HOUR" << 60;
    QTest::addRow("half a day") << "0.5 day" << 720;
    QTest::addRow("hours after days in the list") << "18 hours" << 1080;
    QTest::addRow("weeks") << "2 weeks" << 20160;
    QTest::addRow("no unit") << "15" << -1;
    QTest::addRow("no number") << "soon minutes" << -1;
}

// For every text that parses, the text RemindBeforeText() makes from those minutes must parse back
// to the same number. The default reminder text must also be one of the listed choices.
void TestAppointmentEntry::remindBeforeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(RemindBeforeMinutes(text), minutes);
    if (minutes >= 0)
        QCOMPARE(RemindBeforeMinutes(RemindBeforeText(minutes)), minutes);
    QVERIFY(RemindBeforeTexts().contains(QString::fromLatin1(kDefaultRemindBeforeText)));
}

// rememberSpans() stores the gap between start and end. From Jan 6 09:00 to Jan 7 10:30 that is 1
// day and 90 minutes. Moving the start date to the 20th then puts the end on the 21st, and a 14:00
// start puts the end at 15:30.
void TestAppointmentEntry::timesFollowTheStart()
{
    AppointmentTimes times{QDate(2027, 1, 6), QTime(9, 0), QDate(2027, 1, 7), QTime(10, 30)};
    times.rememberSpans();
    QCOMPARE(times.daySpan, 1);
    QCOMPARE(times.minuteSpan, 90);

    times.startDateChanged(QDate(2027, 1, 20));
    QCOMPARE(times.endDate, QDate(2027, 1, 21));
    times.startTimeChanged(QTime(14, 0));
    QCOMPARE(times.endTime, QTime(15, 30));
    // A new end is remembered for the next change of the start.
    times.endDateChanged(QDate(2027, 1, 20));
    times.endTimeChanged(QTime(14, 45));
    // The end was set to Jan 20 14:45 against a start of Jan 20 14:00, so the remembered spans are
    // now 0 days and 45 minutes. A start of Feb 1 08:00 therefore gives an end of Feb 1 08:45.
    times.startDateChanged(QDate(2027, 2, 1));
    times.startTimeChanged(QTime(8, 0));
    QCOMPARE(times.endDate, QDate(2027, 2, 1));
    QCOMPARE(times.endTime, QTime(8, 45));
}

// Each row gives a starting status and percent, which control changes ("percent", "status" or the
// completed-date box, where 1 ticks it and 0 clears it) and the value chosen. It also gives the
// expected status, percent, date-box state and whether a reminder is still allowed. Example:
// starting at status 2 and 100%, choosing 75% gives status 1, 75% and no completed date.
void TestAppointmentEntry::completionCoupling_data()
{
    QTest::addColumn<int>("startStatus");
    QTest::addColumn<int>("startPercent");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("completedChecked");
    QTest::addColumn<bool>("reminderAllowed");

    QTest::addRow("percent 100 completes") << 0 << 0 << "percent" << 100 << 2 << 100 << true << false;
    QTest::addRow("status Completed completes") << 1 << 50 << "status" << 2 << 2 << 100 << true << false;
    QTest::addRow("checking the date completes") << 0 << 0 << "date" << 1 << 2 << 100 << true << false;
    QTest::addRow("percent 0 resets") << 1 << 50 << "percent" << 0 << 0 << 0 << false << true;
    QTest::addRow("clearing the date resets") << 2 << 100 << "date" << 0 << 0 << 0 << false << true;
    QTest::addRow("partly done starts it") << 0 << 0 << "percent" << 50 << 1 << 50 << false << true;
    QTest::addRow("partly done reopens it") << 2 << 100 << "percent" << 75 << 1 << 75 << false << true;
    QTest::addRow("partly done keeps waiting") << 3 << 25 << "percent" << 50 << 3 << 50 << false << true;
    QTest::addRow("deferred keeps the percent") << 1 << 25 << "status" << 4 << 4 << 25 << false << true;
}

void TestAppointmentEntry::completionCoupling()
{
    QFETCH(int, startStatus);
    QFETCH(int, startPercent);
    QFETCH(QString, change);
    QFETCH(int, value);
    const QDate today(2027, 1, 6);
    AppointmentCompletion completion;
    completion.status = startStatus;
    completion.percent = startPercent;
    // A completed starting row gets an earlier completed date, Jan 2. This lets the last check
    // tell a date stamped just now (today, Jan 6) apart from one that was kept.
    completion.completedChecked = startStatus == kCompleted;
    completion.completed = completion.completedChecked ? QDate(2027, 1, 2) : QDate();
    if (change == QLatin1String("percent"))
        completion.percentChosen(value, today);
    else if (change == QLatin1String("status"))
        completion.statusChosen(value, today);
    else
        completion.completedToggled(value != 0, today);
    QTEST(completion.status, "status");
    QTEST(completion.percent, "percent");
    QTEST(completion.completedChecked, "completedChecked");
    QTEST(completion.reminderAllowed(), "reminderAllowed");
    // Only an item that becomes complete during this change must carry today's date. One that was
    // already complete is not checked here.
    if (completion.completedChecked && startStatus != kCompleted)
        QCOMPARE(completion.completed, today);
}

// A new item already has its ITask row while the editor is open. Cancelling must remove that row
// and also every dependent row made during the session: reminder, recurrence pattern and to-do.
void TestAppointmentEntry::cancelledNewItemLeavesNoRows()
{
    const qint64 items = count(QStringLiteral("ITask"));
    const qint64 reminders = count(QStringLiteral("Reminders"));
    const qint64 patterns = count(QStringLiteral("IRecurrencePattern"));
    const qint64 toDos = count(QStringLiteral("ToDoList"));
    TDMVelmora& dm = m_db->dm();
    const AppointmentEditorResult result = runEditor(
        dm, newItem(1, at(1, 8, 9), at(1, 8, 10), m_db->userId()), [&](TFrmAppointmentEntry& editor) {
            // The new row is there from the start; give it every kind of dependent row.
            QCOMPARE(count(QStringLiteral("ITask")), items + 1);
            DataSet* appointments = dm.qryAppointments();
            dm.SetReminderLink(appointments, dm.qryReminders(), true);
            // The pattern row is inserted with plain SQL, so qryRecurrences is reopened for the
            // data module to see it.
            const qint64 pattern = m_db->insert(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType) VALUES (0)"));
            dm.OpenQuery(dm.qryRecurrences());
            // As the recurrence dialog leaves a new recurring item: a series master.
            appointments->fieldByName(QStringLiteral("IRecurrencePatternID")).setValue(pattern);
            appointments->fieldByName(QStringLiteral("IsRecurring")).setValue(true);
            appointments->fieldByName(QStringLiteral("RecurrenceState")).setValue(1);
            // Writes the series-master fields into the new row now, so that cancel has stored
            // recurrence data to undo.
            QVERIFY(PostEdition(appointments));
            editor.bodyPages()->setCurrentIndex(1);
            trigger(editor, "ActionAddToDo");
            // The to-do row exists in the table right away, so cancel has to delete a stored row,
            // not drop a pending one.
            QCOMPARE(count(QStringLiteral("ToDoList")), toDos + 1);
            trigger(editor, "ActionCancel");
        });
    // A result of 1 is a cancel; calendarIsToldOfEdits uses the same code for its "cancelled" row.
    // The empty dialog list shows that cancelling asks nothing.
    QCOMPARE(result.result, 1);
    QCOMPARE(count(QStringLiteral("ITask")), items);
    QCOMPARE(count(QStringLiteral("Reminders")), reminders);
    QCOMPARE(count(QStringLiteral("IRecurrencePattern")), patterns);
    QCOMPARE(count(QStringLiteral("ToDoList")), toDos);
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

// Closing the window on a new item asks "Do you want to save edition?" even when nothing was
// typed. No behaves like cancel (result 1, no row), and Yes saves (result 0, with a positive
// taskId).
void TestAppointmentEntry::closeBoxAsksAndSavesIntoTheAgenda()
{
    TDMVelmora& dm = m_db->dm();
    const qint64 items = count(QStringLiteral("ITask"));
    // Closed untouched and answered No: asked even so, and nothing stays.
    m_db->dialogs().queueAnswers({platform::DialogButton::No});
    AppointmentEditorResult result = runEditor(dm, newItem(1, at(1, 8, 9), at(1, 8, 10), m_db->userId()),
                                               [](TFrmAppointmentEntry& editor) { editor.close(); });
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Confirm"));
    QCOMPARE(m_db->dialogs().shown().first().text, QStringLiteral("Do you want to save edition?"));
    QCOMPARE(result.result, 1);
    QCOMPARE(count(QStringLiteral("ITask")), items);

    // Answered Yes: saved with what was typed.
    m_db->dialogs().clear();
    m_db->dialogs().queueAnswers({platform::DialogButton::Yes});
    result = runEditor(dm, newItem(1, at(1, 8, 9), at(1, 8, 10), m_db->userId()), [](TFrmAppointmentEntry& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("New Appointment Entry"));
        editor.subjectEdit()->setText(QStringLiteral("Budget review"));
        editor.close();
    });
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(result.result, 0);
    QVERIFY(result.taskId > 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {result.taskId}).toString(),
             QStringLiteral("Budget review"));

    // Runs the command-line program as a separate process on the same database file. Finding the
    // subject in its agenda for Jan 8 shows that the save reached the file.
    const velmora::test::ProgramResult agenda = velmora::test::runProgram(
        m_db->sandbox(), QStringLiteral("velmora_cli"),
        {QStringLiteral("agenda"), QStringLiteral("2027-01-08"), QStringLiteral("2027-01-08"), QStringLiteral("--db"),
         m_db->path()});
    QCOMPARE(agenda.exitCode, 0);
    QVERIFY2(agenda.out.contains(QStringLiteral("Budget review")), qPrintable(agenda.out));
}

// Load() on a new all-day request writes the row at once. The 14:00–15:00 selection on the 12th is
// stored from midnight of the 12th to midnight of the 13th. The form shows the 13th as the end
// date.
void TestAppointmentEntry::newAllDayEventCoversWholeDays()
{
    AppointmentEntryState state(m_db->dm());
    QVERIFY(state.Load(newItem(2, at(1, 12, 14), at(1, 12, 15), m_db->userId())));
    QCOMPARE(state.caption(), QStringLiteral("New All Day Event Entry"));
    const QVariantList row = {
        m_db->value(QStringLiteral("SELECT StartDate FROM ITask WHERE ITaskID = ?1"), {state.taskId()}),
        m_db->value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {state.taskId()}),
        m_db->value(QStringLiteral("SELECT IsAllDayEvent FROM ITask WHERE ITaskID = ?1"), {state.taskId()})};
    // StartDate and DueDate are stored as day-number doubles, and DateTime::fromDays turns them
    // back into dates for comparison.
    QCOMPARE(DateTime::fromDays(row[0].toDouble()), at(1, 12));
    QCOMPARE(DateTime::fromDays(row[1].toDouble()), at(1, 13));
    QCOMPARE(row[2].toInt(), 1);
    QVERIFY(state.loaded().allDay);
    QCOMPARE(state.loaded().times.endDate, QDate(2027, 1, 13));

    // Saved unchanged, it keeps exactly those days.
    QVERIFY(state.Save(state.loaded()));
    QCOMPARE(DateTime::fromDays(
                 m_db->value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {state.taskId()}).toDouble()),
             at(1, 13));
}

void TestAppointmentEntry::percentCompleteDisablesTheReminder()
{
    m_db->dm();
    locate(m_dentist);
    runEditor(m_db->dm(), editCurrent(), [](TFrmAppointmentEntry& editor) {
        editor.reminderBox()->setChecked(true);
        QVERIFY(editor.reminderBox()->isEnabled());
        // Index 4 of the percent list is the entry that completes the item. The reminder box is
        // then cleared and disabled, the completed box ticked with Jan 6, both status boxes set to
        // completed, and the recurrence action disabled.
        choose(editor.percentBox(), 4);
        QVERIFY(!editor.reminderBox()->isChecked());
        QVERIFY(!editor.reminderBox()->isEnabled());
        QVERIFY(editor.completedBox()->isChecked());
        QCOMPARE(editor.completedDateEdit()->date(), QDate(2027, 1, 6));
        QCOMPARE(editor.statusBox()->currentIndex(), int(kCompleted));
        QCOMPARE(editor.detailStatusBox()->currentIndex(), int(kCompleted));
        QVERIFY(!editor.action(QStringLiteral("ActionRecurrence"))->isEnabled());
        trigger(editor, "ActionCancel");
    });
}

void TestAppointmentEntry::completedItemSavesWithoutReminder()
{
    TDMVelmora& dm = m_db->dm();
    locate(m_dentist);
    AppointmentEntryState state(dm);
    QVERIFY(state.Load(editCurrent()));
    AppointmentEntryValues values = state.loaded();
    // Marks the item completed on Jan 6 through the same coupling the controls use, which also
    // sets the percent and the completed date.
    values.completion.statusChosen(kCompleted, QDate(2027, 1, 6));
    values.hasReminder = true; // whatever the box showed
    QVERIFY(state.Save(values));
    // HasReminder is stored as 0 even though the values asked for a reminder, because a completed
    // item does not allow one.
    QCOMPARE(m_db->value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toInt(), 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT IsComplete FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toInt(), 1);
    QCOMPARE(DateTime::fromDays(
                 m_db->value(QStringLiteral("SELECT DateCompleted FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toDouble()),
             at(1, 6));
}

// Each row breaks one rule on the dentist's Jan 6 15:00 start. Row one has an empty start time,
// row two an end date of Jan 5 (before the start) and row three 150 percent. Each row gives the
// exact warning text.
void TestAppointmentEntry::validation_data()
{
    QTest::addColumn<QTime>("startTime");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("message");
    QTest::addRow("no time") << QTime() << QDate(2027, 1, 6) << 0 << "You must enter a valid date time.";
    QTest::addRow("end before start") << QTime(15, 0) << QDate(2027, 1, 5) << 0
                                      << "The end time cannot be less than the start time.";
    QTest::addRow("percent over 100") << QTime(15, 0) << QDate(2027, 1, 6) << 150
                                      << "Percent complete must be a number between 0 and 100.";
}

// A failed Save shows one warning and returns false. The subject change made in the same values
// ("Changed") is not written, so the checks run before anything is stored.
void TestAppointmentEntry::validation()
{
    QFETCH(QTime, startTime);
    QFETCH(QDate, endDate);
    QFETCH(int, percent);
    QFETCH(QString, message);
    locate(m_dentist);
    AppointmentEntryState state(m_db->dm());
    QVERIFY(state.Load(editCurrent()));
    AppointmentEntryValues values = state.loaded();
    values.subject = QStringLiteral("Changed");
    values.times.startTime = startTime;
    values.times.endDate = endDate;
    values.completion.percent = percent;
    QVERIFY(!state.Save(values));
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Warning"));
    QCOMPARE(m_db->dialogs().shown().first().text, message);
    QCOMPARE(m_db->dialogs().shown().first().icon, platform::DialogIcon::Warning);
    QCOMPARE(m_db->value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toString(),
             QStringLiteral("Dentist"));
}

// A location name not yet in the list is added to Places when the item is saved. The item then
// stores both the new PlaceID and the name.
void TestAppointmentEntry::newLocationBecomesAPlace()
{
    locate(m_dentist);
    AppointmentEntryState state(m_db->dm());
    QVERIFY(state.Load(editCurrent()));
    QVERIFY(!state.locationNames().contains(QStringLiteral("Clinic, 2nd floor")));
    AppointmentEntryValues values = state.loaded();
    values.location = QStringLiteral("Clinic, 2nd floor");
    QVERIFY(state.Save(values));
    const qint64 place =
        m_db->value(QStringLiteral("SELECT PlaceID FROM Places WHERE Name = 'Clinic, 2nd floor'")).toLongLong();
    QVERIFY(place > 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT PlaceID FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toLongLong(), place);
    QCOMPARE(m_db->value(QStringLiteral("SELECT PlaceName FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toString(),
             QStringLiteral("Clinic, 2nd floor"));
    // The same name again finds that place instead of adding another.
    values.subject = QStringLiteral("Dentist again");
    // Saving again with the same location name must reuse the existing place, so exactly one
    // Places row carries that name.
    QVERIFY(state.Save(values));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Places WHERE Name = 'Clinic, 2nd floor'")).toInt(), 1);
}

// Starting at 10:00 with "15 minutes" gives a ReminderTime of 09:45 and stores 15 as the lead.
// Later saves are read back through the same ReminderID, which shows the reminder row is updated
// in place.
void TestAppointmentEntry::reminderIsTimedBeforeTheStart()
{
    AppointmentEntryState state(m_db->dm());
    QVERIFY(state.Load(newItem(1, at(1, 20, 10), at(1, 20, 11), m_db->userId())));
    AppointmentEntryValues values = state.loaded();
    values.subject = QStringLiteral("Call the bank");
    values.hasReminder = true;
    values.remindBefore = QStringLiteral("15 minutes");
    QVERIFY(state.Save(values));
    const qint64 reminder =
        m_db->value(QStringLiteral("SELECT ReminderID FROM ITask WHERE ITaskID = ?1"), {state.taskId()}).toLongLong();
    QVERIFY(reminder > 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT HasReminder FROM ITask WHERE ITaskID = ?1"), {state.taskId()}).toInt(), 1);
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT ReminderTime FROM Reminders WHERE ReminderID = ?1"),
                                            {reminder})
                                    .toDouble()),
             at(1, 20, 9, 45));
    QCOMPARE(m_db->value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"),
                         {reminder})
                 .toInt(),
             15);

    // Moving the start moves the reminder with it; unticking removes the row.
    values = state.loaded();
    // The start moves from 10:00 to 13:00 (the end follows to 14:00). With a one-hour lead the
    // reminder moves to 12:00.
    values.times.startTimeChanged(QTime(13, 0));
    values.remindBefore = QStringLiteral("1 hour");
    QVERIFY(state.Save(values));
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT ReminderTime FROM Reminders WHERE ReminderID = ?1"),
                                            {reminder})
                                    .toDouble()),
             at(1, 20, 12));
    values = state.loaded();
    values.hasReminder = false;
    QVERIFY(state.Save(values));
    // Unticking the reminder deletes its Reminders row, not just the ITask flag.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM Reminders WHERE ReminderID = ?1"), {reminder}).toInt(), 0);
}

// The stored Body looks like HTML and there is no rich description. The editor must show that text
// exactly as stored, with tags and all.
void TestAppointmentEntry::bodyKeepsRichAndPlainText()
{
    m_db->insert(QStringLiteral("UPDATE ITask SET Body = 'x < y & <b>not bold</b>', DescriptionRich = NULL "
                                "WHERE ITaskID = ?1"),
                 {m_dentist});
    TDMVelmora& dm = m_db->dm();
    locate(m_dentist);
    runEditor(dm, editCurrent(), [](TFrmAppointmentEntry& editor) {
        // Stored text that is no HTML reads as it stands.
        QCOMPARE(editor.body()->plainText(), QStringLiteral("x < y & <b>not bold</b>"));
        QTextEdit* text = editor.body()->editor();
        text->clear();
        text->setFocus();
        editor.body()->boldAction()->setChecked(true);
        QTest::keyClicks(text, QStringLiteral("Bring"));
        editor.body()->boldAction()->setChecked(false);
        QTest::keyClicks(text, QStringLiteral(" the x-rays"));
        QVERIFY(editor.body()->statusText().startsWith(QStringLiteral("Line:   1   Col:  17")));
        QVERIFY(editor.body()->statusText().endsWith(QStringLiteral("        Modified")));
        trigger(editor, "ActionSaveAndExit");
    });
    // The save writes the formatted text as an HTML document that keeps the bold run. Body keeps
    // only the plain text.
    const QString rich =
        m_db->value(QStringLiteral("SELECT DescriptionRich FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toString();
    QVERIFY2(rich.contains(QStringLiteral("<html")) && rich.contains(QStringLiteral("font-weight")), qPrintable(rich));
    QCOMPARE(m_db->value(QStringLiteral("SELECT Body FROM ITask WHERE ITaskID = ?1"), {m_dentist}).toString(),
             QStringLiteral("Bring the x-rays"));
}

// Builds a weekly series with two occurrences in recurrence state 3 (11th and 18th) and one single
// item, Lunch. Moving with Next, Last and First must never stop on a state-3 row.
void TestAppointmentEntry::nextItemStepsOverDeletedOccurrences()
{
    const qint64 series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(1, 4, 10), 60);
    m_db->addOccurrence(series, at(1, 11, 10), 3);
    m_db->addOccurrence(series, at(1, 18, 10), 3);
    m_db->addAppointment(QStringLiteral("Lunch"), at(1, 7, 12), at(1, 7, 13));
    TDMVelmora& dm = m_db->dm();
    DataSet* appointments = dm.qryAppointments();
    const int rows = appointments->recordCount();
    appointments->first();
    AppointmentEntryState state(dm);
    QVERIFY(state.Load(editCurrent()));
    QSet<qint64> visited{state.taskId()};
    // Stepping as many times as the query has rows is enough to pass every row, whatever Next does
    // at the end. The set keeps only distinct ids, so landing on a row twice does not change the
    // count.
    for (int step = 0; step < rows; ++step) {
        QVERIFY(state.Navigate(EntryStep::Next, state.loaded()));
        QVERIFY2(state.recurrenceState() != 3, qPrintable(QString::number(state.taskId())));
        visited.insert(state.taskId());
    }
    QCOMPARE(visited.size(), 3); // the dentist, the series and lunch
    QVERIFY(state.Navigate(EntryStep::Last, state.loaded()));
    QVERIFY(state.recurrenceState() != 3);
    QVERIFY(state.Navigate(EntryStep::First, state.loaded()));
    QVERIFY(state.recurrenceState() != 3);
}

void TestAppointmentEntry::deletingChangedOccurrenceMarksItDeleted()
{
    const qint64 series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(1, 4, 10), 60);
    // An occurrence in state 4 that has been moved to 14:00–15:00 on the 11th. Such an occurrence
    // opens with its contacts and private controls disabled.
    const qint64 moved = m_db->addOccurrence(series, at(1, 11, 10), 4, at(1, 11, 14), at(1, 11, 15));
    locate(moved);
    const AppointmentEditorResult result =
        runEditor(m_db->dm(), editCurrent(), [](TFrmAppointmentEntry& editor) {
            QVERIFY(!editor.contactsEdit()->isEnabled());
            QVERIFY(!editor.privateBox()->isEnabled());
            trigger(editor, "ActionDelete");
        });
    // Deleting gives result 3, the same code calendarIsToldOfEdits maps to a delete notice. The
    // occurrence row stays, now in state 3, with a deleted exception, and the series row is left
    // in place.
    QCOMPARE(result.result, 3);
    QCOMPARE(result.taskId, moved);
    QCOMPARE(m_db->value(QStringLiteral("SELECT RecurrenceState FROM ITask WHERE ITaskID = ?1"), {moved}).toInt(), 3);
    QCOMPARE(m_db->value(QStringLiteral("SELECT IsDeleted FROM Exceptions WHERE ITaskID = ?1"), {moved}).toInt(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ITaskID = ?1"), {series}).toInt(), 1);
}

// A series master opens without the date panel and shows a non-empty series description instead. A
// single item opens with the dates. Each case also saves a screenshot.
void TestAppointmentEntry::seriesMasterShowsItsRuleInsteadOfDates()
{
    const qint64 series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(1, 4, 10), 60);
    m_db->insert(QStringLiteral("UPDATE ITask SET Body = 'Ten minutes each, then the board.' WHERE ITaskID = ?1"),
                 {series});
    locate(series);
    runEditor(m_db->dm(), editCurrent(), [](TFrmAppointmentEntry& editor) {
        QVERIFY(!editor.datePanelShown());
        QVERIFY(!editor.seriesDescription()->text().isEmpty());
        velmora::test::SaveScreenshot(editor, QStringLiteral("appointment_entry_series"));
        trigger(editor, "ActionCancel");
    });
    locate(m_dentist);
    runEditor(m_db->dm(), editCurrent(), [](TFrmAppointmentEntry& editor) {
        QVERIFY(editor.datePanelShown());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Appointment Entry"));
        editor.locationBox()->setEditText(QStringLiteral("Clinic"));
        editor.body()->setContent(QStringLiteral("<p>Ask about the <b>crown</b>.</p><ul><li>x-rays</li></ul>"));
        velmora::test::SaveScreenshot(editor, QStringLiteral("appointment_entry_plain"));
        // The body's tool bar shows with the focus, in the room kept for it.
        QVERIFY(!editor.body()->toolBar()->isVisible());
        const int textTop = editor.body()->editor()->geometry().top();
        // Focus takes effect only in the active window, so the test activates the editor and waits
        // for that before focusing the text.
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.body()->editor()->setFocus();
        QVERIFY(editor.body()->toolBar()->isVisible());
        QCOMPARE(editor.body()->editor()->geometry().top(), textTop);
        velmora::test::SaveScreenshot(editor, QStringLiteral("appointment_entry_body_focused"));
        trigger(editor, "ActionCancel");
    });
    runEditor(m_db->dm(), newItem(2, at(1, 12, 14), at(1, 12, 15), m_db->userId()),
              [](TFrmAppointmentEntry& editor) {
                  // A new all-day item (kind 2) opens with the all-day box ticked and the start
                  // time hidden.
                  QVERIFY(editor.allDayBox()->isChecked());
                  QVERIFY(editor.startTimeBox()->isHidden());
                  editor.subjectEdit()->setText(QStringLiteral("Company holiday"));
                  velmora::test::SaveScreenshot(editor, QStringLiteral("appointment_entry_all_day"));
                  trigger(editor, "ActionCancel");
              });
}

// Closing the editor stores its placement under the AppointmentEntryForm key: state, size and left
// edge. A newly built editor, never run, already has the stored 800 × 700 size.
void TestAppointmentEntry::placementIsKeptBetweenUses()
{
    locate(m_dentist);
    runEditor(m_db->dm(), editCurrent(), [](TFrmAppointmentEntry& editor) {
        editor.setGeometry(QRect(40, 50, 800, 700));
        trigger(editor, "ActionCancel");
    });
    RegistryKey key;
    QVERIFY(key.openKeyReadOnly(QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\AppointmentEntryForm")));
    QCOMPARE(key.readString(QStringLiteral("WindowState")), QStringLiteral("wsNormal"));
    QCOMPARE(key.readInteger(QStringLiteral("Width")), 800);
    QCOMPARE(key.readInteger(QStringLiteral("Height")), 700);
    QCOMPARE(key.readInteger(QStringLiteral("Left")), 40);

    TFrmAppointmentEntry again(m_db->dm());
    QCOMPARE(again.geometry().size(), QSize(800, 700));
}

void TestAppointmentEntry::propertiesShowTheReminderOnlyWhenThereIsOne()
{
    const qint64 board = m_db->addAppointment(QStringLiteral("Board meeting"), at(1, 14, 10), at(1, 14, 12));
    m_db->insert(QStringLiteral("UPDATE ITask SET Categories = 'Business', PlaceName = 'Room 4' WHERE ITaskID = ?1"),
                 {board});
    TDMVelmora& dm = m_db->dm();
    locate(board);
    AppointmentEntryState state(dm);
    QVERIFY(state.Load(editCurrent()));
    AppointmentEntryValues values = state.loaded();
    values.hasReminder = true;
    values.remindBefore = QStringLiteral("30 minutes");
    // The reminder is saved with a 30-minute lead before the properties window is opened on the
    // same current row.
    QVERIFY(state.Save(values));
    state.Finish();

    {
        TFrmAppointmentProperties properties(dm);
        QCOMPARE(properties.windowTitle(), QStringLiteral("Board meeting Properties"));
        QCOMPARE(properties.categoriesLabel()->text(), QStringLiteral("Business"));
        QCOMPARE(properties.locationLabel()->text(), QStringLiteral("Room 4"));
        QVERIFY(properties.reminderShown());
        QCOMPARE(properties.reminderLeadLabel()->text(), QStringLiteral("30 minutes before start"));
        velmora::test::SaveScreenshot(properties, QStringLiteral("appointment_properties"));
    }
    locate(m_dentist);
    TFrmAppointmentProperties properties(dm);
    QCOMPARE(properties.subjectLabel()->text(), QStringLiteral("Dentist"));
    // The dentist item has no reminder, so its properties show no reminder section.
    QVERIFY(!properties.reminderShown());
}

void TestAppointmentEntry::calendarOpensTheInstalledEditor()
{
    // Makes the calendar open TFrmAppointmentEntry, so the hook below drives each editor the
    // calendar opens. The hook records the caption, adds " (edited)" to the subject and saves.
    InstallAppointmentEditors();
    const auto window = std::make_unique<TFrmCalendar>(m_db->dm(), nullptr, BusPresence::Silent);
    window->FormShow();
    QStringList captions;
    TFrmAppointmentEntry::setShowHook([&](TFrmAppointmentEntry& editor) {
        captions << editor.windowTitle();
        editor.subjectEdit()->setText(editor.subjectEdit()->text() + QStringLiteral(" (edited)"));
        trigger(editor, "ActionSaveAndExit");
    });

    // Opening the dentist (double-click) saves into its event.
    const auto events = window->store().occurrencesIn(at(1, 6), at(1, 7));
    // Only the dentist falls between the 6th and the 7th. Opening the selected event edits it,
    // giving the caption "Edit Appointment Entry".
    QCOMPARE(int(events.size()), 1);
    window->scheduler()->selectEvents({events.front()});
    window->openSelectedEvent();

    // "New All Day Event" on a selection of the 12th.
    SchedulerSelection selection;
    selection.start = at(1, 12, 14);
    selection.finish = at(1, 12, 15);
    selection.resourceId = m_db->userId();
    window->scheduler()->setSelection(selection);
    // Opens a new all-day event on the selected 14:00–15:00 span of the 12th. The subject comes
    // prefilled as "Offsite".
    QVERIFY(window->OpenAppointmentEditor(2, 2, QStringLiteral("Offsite")));
    // The hook and the installed editors are reset before any check, so a failed check cannot
    // leave them active for later tests.
    TFrmAppointmentEntry::setShowHook({});
    InstallCalendarEditors(nullptr);

    QCOMPARE(captions, (QStringList{"Edit Appointment Entry", "New All Day Event Entry"}));
    QStringList shown;
    // The store lists both saved subjects from the 6th through the 12th, which shows it picked up
    // each save.
    for (const SchedulerEvent& event : window->store().occurrencesIn(at(1, 6), at(1, 13)))
        shown << event.caption;
    QCOMPARE(shown, (QStringList{"Dentist (edited)", "Offsite (edited)"}));
}

// Maps an editor result, the request mode and a changed pattern to the notice code expected. Edit
// gives 1000, edit with a new pattern 1001, new item 2000 and delete (result 3) 5000. -1 means no
// notice is sent (cancel).
void TestAppointmentEntry::calendarIsToldOfEdits_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("patternChanged");
    QTest::addColumn<qint64>("notice");
    QTest::addRow("edited") << 0 << 1 << false << qint64(1000);
    QTest::addRow("new") << 0 << 2 << false << qint64(2000);
    QTest::addRow("pattern changed") << 0 << 1 << true << qint64(1001);
    QTest::addRow("deleted") << 3 << 1 << false << qint64(5000);
    QTest::addRow("cancelled") << 1 << 1 << false << qint64(-1);
}

void TestAppointmentEntry::calendarIsToldOfEdits()
{
    QFETCH(int, result);
    QFETCH(int, mode);
    QFETCH(bool, patternChanged);
    QFETCH(qint64, notice);
    // This calendar listens for notices, unlike the silent one used above.
    const auto window = std::make_unique<TFrmCalendar>(m_db->dm(), nullptr, BusPresence::Listen);
    window->FormShow();
    // The item changed behind the calendar's back, as the editor of a list changes it.
    {
        // Renames the dentist through a separate connection that closes at the end of the block.
        // Only a calendar that reloads after a notice can show "Dentist (moved)".
        const auto other = DbConnection::open(m_db->path());
        other->execute(QStringLiteral("UPDATE ITask SET Subject = 'Dentist (moved)' WHERE ITaskID = ?1"), {m_dentist});
    }
    AppointmentEditorResult closed;
    closed.result = result;
    closed.taskId = m_dentist;
    closed.patternChanged = patternChanged;
    // No notice code exists for a cancel, so only the boolean from NotifyCalendarOfEdit is checked
    // in that case.
    if (notice >= 0)
        QCOMPARE(CalendarEditNotice(closed, mode), notice);
    QCOMPARE(NotifyCalendarOfEdit(closed, mode), notice >= 0);

    QStringList expected;
    // Edits, new items and pattern changes make the calendar reload and show the new name. A
    // cancel leaves the old name, and a delete leaves nothing between the 6th and the 7th.
    if (notice == 1000 || notice == 1001 || notice == 2000)
        expected << QStringLiteral("Dentist (moved)");
    else if (notice < 0)
        expected << QStringLiteral("Dentist");
    auto captions = [&] {
        QStringList list;
        for (const SchedulerEvent& event : window->store().occurrencesIn(at(1, 6), at(1, 7)))
            list << event.caption;
        return list;
    };
    // The calendar's reply may come after the notify call returns. QTRY_COMPARE re-reads the
    // captions until they match or the timeout ends.
    QTRY_COMPARE(captions(), expected);
}

// QTEST_MAIN creates the application object the widgets need. The moc include supplies the
// meta-object for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestAppointmentEntry)
#include "tst_appointment_entry.moc"
