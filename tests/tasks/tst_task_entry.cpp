// The task editor over a real database: what a new task leaves behind when it
// is cancelled, how its dates and reminder are stored, the checks before a
// save, completing recurring tasks, and the calendar opening it.

#include "components/rich_text_frame.h"
#include "datastore/dataset.h"
#include "datastore/post_edition.h"
#include "foundation/clock.h"
#include "foundation/window_messages.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/reminder_rows.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/entry_form_controls.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/tasks/frm_task_entry.h"
#include "velmora/tasks/task_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;
using velmora::test::SaveScreenshot;

namespace {

// Today in these tests is Wednesday 6 January 2027, 9:00.
DateTime at(int month, int day, int hour = 0, int minute = 0)
{
    // Month 12 means December 2026 and any other month is in 2027, so tests can span the turn of
    // the year: at(12, 28) is Monday 28 December 2026.
    return DateTime::fromParts(month == 12 ? 2026 : 2027, month, day, hour, minute);
}

QDate dayOf(int month, int day)
{
    return at(month, day).date();
}

// Mode 2 makes a new task; an empty DateTime gives the editor no date part for that date.
TaskEditorRequest newTask(DateTime start = {}, DateTime due = {})
{
    TaskEditorRequest request;
    request.mode = 2;
    request.subject = QStringLiteral("Write report");
    request.start = start;
    request.due = due;
    return request;
}

// Mode 1 edits whatever row is current in qryTasks, so callers locate the task first.
TaskEditorRequest editCurrent()
{
    TaskEditorRequest request;
    request.mode = 1;
    return request;
}

// Runs the editor with the hook acting on it, then takes the hook away.
int runEditor(TDMVelmora& dm, const TaskEditorRequest& request, const TFrmTaskEntry::ShowHook& hook)
{
    TFrmTaskEntry editor(dm);
    // The hook is static: set after the editor is made and cleared once run returns, so it never
    // drives a later editor. Results seen here: 0 after Save and Close or Mark Complete, 1 after
    // Cancel, 3 after Delete.
    TFrmTaskEntry::setShowHook(hook);
    const int result = editor.run(request);
    TFrmTaskEntry::setShowHook({});
    return result;
}

void trigger(TFrmTaskEntry& editor, const char* action)
{
    QAction* found = editor.action(QLatin1String(action));
    // A missing action fails the test with the action's name; QVERIFY2 returns only from this
    // helper.
    QVERIFY2(found, action);
    found->trigger();
}

void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which only user choices send; emitting it
    // runs the handlers a real choice would.
    emit box->activated(index);
}

} // namespace

class TestTaskEntry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelledNewTaskLeavesNoRows();
    void uncheckedDatesStoreEmpty();
    void datesFollowOneAnother();
    void validation_data();
    void validation();
    void reminderTodayIsTimedAtItsMomentAndMarked();
    void completingRecurringTaskMovesItOn_data();
    void completingRecurringTaskMovesItOn();
    void deleteRemovesTheTaskWithItsRows();
    void calendarOpensTheTaskEditor();
    void reminderReachesTheAlertWindow();

private:
    qint64 count(const QString& table, const QString& where = {})
    {
        // where is pasted in as raw SQL; callers build it with arg().
        return m_db->value(QStringLiteral("SELECT COUNT(*) FROM ") + table
                           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toLongLong();
    }
    QVariant column(const QString& name, qint64 taskId)
    {
        return m_db->value(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ITask WHERE ITaskID = ?1"), {taskId});
    }
    QDate dayColumn(const QString& name, qint64 taskId)
    {
        const QVariant value = column(name, taskId);
        // A NULL column gives an invalid QDate, so an unset date compares equal to QDate().
        return value.isNull() ? QDate() : DateTime::fromDays(value.toDouble()).date();
    }
    // A weekly task on its due day's weekday, with its pattern.
    qint64 addWeeklyTask(const QString& subject, DateTime due, bool regenerate)
    {
        // Regenerate decides whether the next due date counts from the completion day rather than
        // from the pattern.
        const qint64 pattern = m_db->insert(
            QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, "
                           "PatternStartDate, NoEndDate, EndType, Regenerate) VALUES (1, 1, ?1, ?2, 1, 0, ?3)"),
            {1 << (due.date().dayOfWeek() % 7), due.toDays(), regenerate ? 1 : 0});
        return m_db->insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, "
                                           "IsRecurring, IRecurrencePatternID, RecurrenceState) "
                                           "VALUES (1, ?1, ?2, ?2, ?3, 1, ?4, 1)"),
                            {subject, due.toDays(), m_db->userId(), pattern});
    }
    void locate(qint64 taskId) { QVERIFY(m_db->dm().qryTasks()->locate(QStringLiteral("ITaskID"), taskId)); }

    std::unique_ptr<CalendarDatabase> m_db;
};

void TestTaskEntry::init()
{
    // Every test starts on a new database.
    m_db = std::make_unique<CalendarDatabase>();
}

void TestTaskEntry::cleanup()
{
    // Clears the static hook and the installed editors before the database goes, so a failed test
    // cannot leave them pointing into it.
    TFrmTaskEntry::setShowHook({});
    InstallCalendarEditors(nullptr);
    m_db.reset();
}

void TestTaskEntry::cancelledNewTaskLeavesNoRows()
{
    // Counted before the editor opens, so the cancel can be checked to undo every insert, not just
    // the task's.
    const qint64 items = count(QStringLiteral("ITask"));
    const qint64 reminders = count(QStringLiteral("Reminders"));
    const qint64 patterns = count(QStringLiteral("IRecurrencePattern"));
    const qint64 toDos = count(QStringLiteral("ToDoList"));
    TDMVelmora& dm = m_db->dm();
    const int result = runEditor(dm, newTask(at(1, 6), at(1, 8)), [&](TFrmTaskEntry& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("New Task Entry"));
        // The new task is stored from the start; give it every kind of dependent row.
        QCOMPARE(count(QStringLiteral("ITask"), QStringLiteral("IsTask <> 0")), 1);
        DataSet* tasks = dm.qryTasks();
        // A linked reminder row, then a recurrence pattern and a to-do item: each a table the
        // cancel must clean up.
        dm.SetReminderLink(tasks, dm.qryReminders(), true);
        const qint64 pattern = m_db->insert(QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType) VALUES (0)"));
        dm.OpenQuery(dm.qryRecurrences());
        tasks->fieldByName(QStringLiteral("IRecurrencePatternID")).setValue(pattern);
        tasks->fieldByName(QStringLiteral("IsRecurring")).setValue(true);
        QVERIFY(PostEdition(tasks));
        editor.bodyPages()->setCurrentIndex(1);
        trigger(editor, "ActionAddToDo");
        QCOMPARE(count(QStringLiteral("ToDoList")), toDos + 1);
        trigger(editor, "ActionCancel");
    });
    // Cancel returns 1 and deletes the rows the new task gathered; no dialog is recorded.
    QCOMPARE(result, 1);
    QCOMPARE(count(QStringLiteral("ITask")), items);
    QCOMPARE(count(QStringLiteral("Reminders")), reminders);
    QCOMPARE(count(QStringLiteral("IRecurrencePattern")), patterns);
    QCOMPARE(count(QStringLiteral("ToDoList")), toDos);
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

void TestTaskEntry::uncheckedDatesStoreEmpty()
{
    TDMVelmora& dm = m_db->dm();
    qint64 taskId = 0;
    const int result = runEditor(dm, newTask(at(1, 6, 10), at(1, 8)), [&](TFrmTaskEntry& editor) {
        taskId = editor.state().taskId();
        // Both date boxes start checked because the request gave a start and a due date; with no
        // reminder or pattern the information line is hidden.
        QVERIFY(editor.startBox()->isChecked());
        QVERIFY(editor.dueBox()->isChecked());
        QVERIFY(editor.information()->isHidden());
        SaveScreenshot(editor, QStringLiteral("task_entry_plain"));
        editor.pages()->setCurrentIndex(1);
        SaveScreenshot(editor, QStringLiteral("task_entry_plain_details"));
        // Clicking unchecks each box, and saving then stores NULL for both dates.
        editor.startBox()->click();
        editor.dueBox()->click();
        // Mileage is free text, kept as typed with its unit.
        editor.mileageEdit()->setText(QStringLiteral("42 km"));
        trigger(editor, "ActionSaveAndExit");
    });
    QCOMPARE(result, 0);
    QVERIFY(column(QStringLiteral("StartDate"), taskId).isNull());
    QVERIFY(column(QStringLiteral("DueDate"), taskId).isNull());
    QCOMPARE(column(QStringLiteral("Mileage"), taskId).toString(), QStringLiteral("42 km"));
    QCOMPARE(column(QStringLiteral("IsTask"), taskId).toInt(), 1);
}

void TestTaskEntry::datesFollowOneAnother()
{
    TDMVelmora& dm = m_db->dm();
    qint64 taskId = 0;
    runEditor(dm, newTask(at(1, 6), at(1, 9)), [&](TFrmTaskEntry& editor) {
        taskId = editor.state().taskId();
        // The start carries the due date along, three days behind.
        editor.startDateEdit()->setDate(dayOf(1, 11));
        // 6 to 9 January is three days, so a start of 11 January gives 14.
        QCOMPARE(editor.dueDateEdit()->date(), dayOf(1, 14));
        // A new due date is the new span and the reminder's day.
        editor.dueDateEdit()->setDate(dayOf(1, 12));
        QCOMPARE(editor.reminderDateEdit()->date(), dayOf(1, 12));
        // Due 12 against start 11 shrinks the span to one day, which the next start change keeps:
        // 20 gives 21.
        editor.startDateEdit()->setDate(dayOf(1, 20));
        QCOMPARE(editor.dueDateEdit()->date(), dayOf(1, 21));
        // Checking the start checks the due date too.
        editor.dueBox()->click();
        // Unchecking the due date, then unchecking and rechecking the start, leaves the due date
        // checked again.
        editor.startBox()->click();
        editor.startBox()->click();
        QVERIFY(editor.dueBox()->isChecked());
        trigger(editor, "ActionSaveAndExit");
    });
    QCOMPARE(dayColumn(QStringLiteral("StartDate"), taskId), dayOf(1, 20));
    QCOMPARE(dayColumn(QStringLiteral("DueDate"), taskId), dayOf(1, 21));
    // The due date is a whole day.
    QCOMPARE(column(QStringLiteral("DueDate"), taskId).toDouble(), at(1, 21).toDays());
}

void TestTaskEntry::validation_data()
{
    // Each row names one control, the text put into it, and the Warning the save must show.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addRow("reminder time") << "reminderTime" << "half past" << "You must enter a valid time.";
    QTest::addRow("percent over 100") << "percent" << "120%" << "Percent complete must be a number between 0 and 100.";
    QTest::addRow("percent not a number") << "percent" << "most" << "Percent complete must be a number between 0 and 100.";
    // The text is not used for this row; the due date is set to 5 January, before the 6 January
    // start.
    QTest::addRow("due before start") << "due" << "" << "The due date cannot be less than the start date.";
    QTest::addRow("total work below 0") << "totalWork" << "-1" << "The total work cannot be less than 0.";
    QTest::addRow("actual work below 0") << "actualWork" << "-30" << "The actual work cannot be less than 0.";
}

void TestTaskEntry::validation()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const qint64 taskId = m_db->addTask(QStringLiteral("Call plumber"), at(1, 8));
    // A start of 6 January and a due date of 8 January, so the due row can fall before the start.
    m_db->insert(QStringLiteral("UPDATE ITask SET StartDate = ?1 WHERE ITaskID = ?2"), {at(1, 6).toDays(), taskId});
    locate(taskId);
    runEditor(m_db->dm(), editCurrent(), [&](TFrmTaskEntry& editor) {
        // The subject change would be stored if the check let the save through; the final compare
        // shows it was not.
        editor.subjectEdit()->setText(QStringLiteral("Changed"));
        if (control == QLatin1String("reminderTime")) {
            editor.reminderBox()->setChecked(true);
            editor.reminderTimeBox()->setEditText(text);
        } else if (control == QLatin1String("percent")) {
            editor.percentBox()->setEditText(text);
        } else if (control == QLatin1String("due")) {
            // Set behind the start's back: the start does not carry it along.
            editor.dueDateEdit()->setDate(dayOf(1, 5));
        } else if (control == QLatin1String("totalWork")) {
            editor.totalWorkBox()->setValue(text.toDouble());
        } else {
            editor.actualWorkBox()->setValue(text.toDouble());
        }
        trigger(editor, "ActionSave");
        // Exactly one dialog, captioned Warning, and the editor stays open for correction.
        QCOMPARE(m_db->dialogs().shown().size(), 1);
        QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Warning"));
        QCOMPARE(m_db->dialogs().shown().first().text, message);
        QVERIFY(editor.isVisible());
        trigger(editor, "ActionCancel");
    });
    QCOMPARE(column(QStringLiteral("Subject"), taskId).toString(), QStringLiteral("Call plumber"));
}

void TestTaskEntry::reminderTodayIsTimedAtItsMomentAndMarked()
{
    TDMVelmora& dm = m_db->dm();
    qint64 taskId = 0;
    runEditor(dm, newTask({}, at(1, 8)), [&](TFrmTaskEntry& editor) {
        taskId = editor.state().taskId();
        // With no reminder set, the time box offers 8:00 and the reminder's date is disabled until
        // the box is checked.
        QCOMPARE(EntryTypedTime(editor.reminderTimeBox()->currentText()), QTime(8, 0));
        QVERIFY(!editor.reminderDateEdit()->isEnabled());
        editor.reminderBox()->setChecked(true);
        QVERIFY(editor.reminderDateEdit()->isEnabled());
        // 6 January is today, so the saved reminder must be marked as a today reminder.
        editor.reminderDateEdit()->setDate(dayOf(1, 6));
        editor.reminderTimeBox()->setEditText(QStringLiteral("3:00 PM"));
        trigger(editor, "ActionSaveAndExit");
    });
    const qint64 reminderId = column(QStringLiteral("ReminderID"), taskId).toLongLong();
    QVERIFY(reminderId > 0);
    QCOMPARE(column(QStringLiteral("HasReminder"), taskId).toInt(), 1);
    auto reminder = [&](const char* name) {
        return m_db->value(QStringLiteral("SELECT %1 FROM Reminders WHERE ReminderID = ?1").arg(QLatin1String(name)),
                           {reminderId});
    };
    // A reminder tied to a date and time rather than a lead: minutes before start 0, and both
    // ReminderTime and ReminderNewTime at 15:00 on 6 January.
    QCOMPARE(reminder("ReminderMinutesBeforeStart").toInt(), 0);
    QCOMPARE(DateTime::fromDays(reminder("ReminderTime").toDouble()), at(1, 6, 15));
    QCOMPARE(DateTime::fromDays(reminder("ReminderNewTime").toDouble()), at(1, 6, 15));
    QCOMPARE(reminder("IsTodayReminder").toInt(), 1);
    // Not yet notified, so the alert is still pending.
    QCOMPARE(reminder("HasNotified").toInt(), 0);

    // Opened again, the reminder shows its own day and time.
    locate(taskId);
    runEditor(dm, editCurrent(), [&](TFrmTaskEntry& editor) {
        QVERIFY(editor.reminderBox()->isChecked());
        QCOMPARE(editor.reminderDateEdit()->date(), dayOf(1, 6));
        QCOMPARE(EntryTypedTime(editor.reminderTimeBox()->currentText()), QTime(15, 0));
        // The information line shows once the task has a reminder.
        QVERIFY(!editor.information()->isHidden());
        trigger(editor, "ActionCancel");
    });
}

void TestTaskEntry::completingRecurringTaskMovesItOn_data()
{
    QTest::addColumn<bool>("regenerate");
    QTest::addColumn<bool>("markComplete"); // else status "Completed" and Save and Close
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QDate>("completed"); // checked on the details page; invalid: left to today
    QTest::addColumn<QDate>("nextDue");
    // Non-regenerating and due Monday 4 January: the next weekly occurrence is Monday 11 January,
    // however the task is completed.
    QTest::addRow("weekly, status Completed") << false << false << dayOf(1, 4) << QDate() << dayOf(1, 11);
    QTest::addRow("weekly, Mark complete") << false << true << dayOf(1, 4) << QDate() << dayOf(1, 11);
    // Regenerating: a week after the day it was completed, not after its due day nor today.
    QTest::addRow("regenerating, completed earlier") << true << true << dayOf(12, 28) << dayOf(1, 4) << dayOf(1, 11);
    // Due 28 December and completed on today's date, 6 January, so the next due date is a week
    // later: 13 January.
    QTest::addRow("regenerating, completed today") << true << false << dayOf(12, 28) << QDate() << dayOf(1, 13);
}

void TestTaskEntry::completingRecurringTaskMovesItOn()
{
    QFETCH(bool, regenerate);
    QFETCH(bool, markComplete);
    QFETCH(QDate, due);
    QFETCH(QDate, completed);
    QFETCH(QDate, nextDue);
    // The weekday mask comes from this due day, so the series falls on that weekday.
    const qint64 taskId = addWeeklyTask(QStringLiteral("Water plants"), DateTime::fromDate(due), regenerate);
    locate(taskId);
    const int result = runEditor(m_db->dm(), editCurrent(), [&](TFrmTaskEntry& editor) {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Task Entry"));
        // The information memo tells how the task recurs.
        QVERIFY(!editor.information()->isHidden());
        QVERIFY(!editor.information()->text().isEmpty());
        SaveScreenshot(editor, QStringLiteral("task_entry_recurring"));
        editor.pages()->setCurrentIndex(1);
        SaveScreenshot(editor, QStringLiteral("task_entry_recurring_details"));
        if (completed.isValid()) {
            // Checking the completed box and setting a date fixes the completion day; otherwise it
            // stays today's.
            editor.completedBox()->click();
            editor.completedDateEdit()->setDate(completed);
        }
        if (markComplete) {
            trigger(editor, "ActionMarkComplete");
        } else {
            // Choosing Completed in the status box must complete the task just as Mark Complete
            // does.
            choose(editor.statusBox(), kCompleted);
            trigger(editor, "ActionSaveAndExit");
        }
    });
    QCOMPARE(result, 0);
    QVERIFY(m_db->dialogs().shown().isEmpty());

    // The task moved on, open again; a completed copy stands for this time.
    QCOMPARE(dayColumn(QStringLiteral("DueDate"), taskId), nextDue);
    QCOMPARE(column(QStringLiteral("IsComplete"), taskId).toInt(), 0);
    QCOMPARE(column(QStringLiteral("IsRecurring"), taskId).toInt(), 1);
    // The copy is the one other task with this subject; exactly one must exist.
    const QString copies = QStringLiteral("Subject = 'Water plants' AND ITaskID <> %1").arg(taskId);
    QCOMPARE(count(QStringLiteral("ITask"), copies), 1);
    const qint64 copy =
        m_db->value(QStringLiteral("SELECT ITaskID FROM ITask WHERE ") + copies).toLongLong();
    QCOMPARE(column(QStringLiteral("IsComplete"), copy).toInt(), 1);
    QCOMPARE(column(QStringLiteral("IsRecurring"), copy).toInt(), 0);
    // The copy keeps the completion day: the date chosen, or 6 January when none was.
    QCOMPARE(dayColumn(QStringLiteral("DateCompleted"), copy), completed.isValid() ? completed : dayOf(1, 6));
}

void TestTaskEntry::deleteRemovesTheTaskWithItsRows()
{
    const qint64 taskId = addWeeklyTask(QStringLiteral("Water plants"), at(1, 4), false);
    TDMVelmora& dm = m_db->dm();
    locate(taskId);
    const qint64 reminders = count(QStringLiteral("Reminders"));
    const int result = runEditor(dm, editCurrent(), [&](TFrmTaskEntry& editor) {
        // Checking the reminder and saving adds one Reminders row, which the delete must take with
        // it.
        editor.reminderBox()->setChecked(true);
        trigger(editor, "ActionSave");
        QCOMPARE(count(QStringLiteral("Reminders")), reminders + 1);
        // Delete returns 3 and removes the task, its reminder and its pattern; no dialog is
        // recorded.
        trigger(editor, "ActionDelete");
    });
    QCOMPARE(result, 3);
    QCOMPARE(count(QStringLiteral("ITask"), QStringLiteral("ITaskID = %1").arg(taskId)), 0);
    QCOMPARE(count(QStringLiteral("Reminders")), reminders);
    // Zero patterns relies on the series' own pattern being the only one in this fresh database.
    QCOMPARE(count(QStringLiteral("IRecurrencePattern")), 0);
    QVERIFY(m_db->dialogs().shown().isEmpty());
}

void TestTaskEntry::calendarOpensTheTaskEditor()
{
    const qint64 existing = m_db->addTask(QStringLiteral("Renew passport"), at(1, 20));
    // Makes the calendar's new-task command open TFrmTaskEntry, so the show hook below sees it.
    InstallTaskEditors();
    const auto window = std::make_unique<TFrmCalendar>(m_db->dm(), nullptr, BusPresence::Silent);
    window->FormShow();
    QStringList captions;
    TFrmTaskEntry::setShowHook([&](TFrmTaskEntry& editor) {
        captions << editor.windowTitle();
        // Appended to the existing text: the saved subject being exactly Buy stamps shows a new
        // task starts with an empty subject.
        editor.subjectEdit()->setText(editor.subjectEdit()->text() + QStringLiteral("Buy stamps"));
        trigger(editor, "ActionSaveAndExit");
    });
    window->action(QStringLiteral("ActionNewTask"))->trigger();
    TFrmTaskEntry::setShowHook({});

    QCOMPARE(captions, QStringList{QStringLiteral("New Task Entry")});
    QCOMPARE(count(QStringLiteral("ITask"), QStringLiteral("IsTask <> 0 AND Subject = 'Buy stamps'")), 1);
    // The calendar's existing task is not changed by the new entry.
    QCOMPARE(column(QStringLiteral("Subject"), existing).toString(), QStringLiteral("Renew passport"));
}

// The launcher bar runs on a fake clock at the editor's "now"; the task's
// reminder, saved for 15:00 today, is shown when that clock passes 15:00.
void TestTaskEntry::reminderReachesTheAlertWindow()
{
    const QString alertCaption = QStringLiteral("Velmora Message");
    // Each captured debug line containing this text counts as one finished reminder search.
    const QString searchEnds = QStringLiteral("TDMReminder.GetReminders: Stop running!");
    constexpr int kWait = 15000;
    velmora::test::Sandbox& sandbox = m_db->sandbox();
    velmora::test::ReminderRows rows(m_db->path());
    QFile config(sandbox.installRoot() + QStringLiteral("Config/Config.INI"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Stops the bar from loading the main program or backing up the database at start.
    config.write("[StartUp]\nAutoLoadVelmora=0\n\n[AutoBackupDB]\nIsAutoBackupDB=0\n");
    config.close();
    const QString clockFile = sandbox.path() + QStringLiteral("/clock");
    // The file clock starts at 9:00 on 6 January; the bar's process reads its time from this file
    // through VELMORA_FAKE_CLOCK_FILE.
    QVERIFY(FileClock::write(clockFile, at(1, 6, 9)));
    sandbox.setEnv("VELMORA_FAKE_CLOCK_FILE", clockFile);
    sandbox.setFakeNow(QString());
    velmora::test::DebugCapture capture;
    auto searches = [&] { return capture.messages().filter(searchEnds).size(); };

    velmora::test::ProgramProcess bar(sandbox, QStringLiteral("velmora_bar"));
    QVERIFY(bar.start());
    QVERIFY(bar.waitForCaption(QStringLiteral("Velmora TopBar")));
    QTRY_VERIFY_WITH_TIMEOUT(searches() == 1, kWait); // nothing due at start

    // A task due today with a reminder at 3:00 PM.
    runEditor(m_db->dm(), newTask({}, at(1, 6)), [&](TFrmTaskEntry& editor) {
        editor.subjectEdit()->setText(QStringLiteral("Call the bank"));
        editor.reminderBox()->setChecked(true);
        editor.reminderTimeBox()->setEditText(QStringLiteral("3:00 PM"));
        trigger(editor, "ActionSaveAndExit");
    });
    // At 9:00 the reminder is hours away, so no alert window may appear yet.
    QVERIFY(!WindowExists(alertCaption));

    // Moves the clock to 14:59:58, two seconds short of the reminder.
    QVERIFY(FileClock::write(clockFile, at(1, 6, 14, 59).addSecs(58)));
    QVERIFY(bar.waitForCaption(alertCaption, kWait));
    // The shown reminder leaves one queued row in TempNotification, naming the task.
    QTRY_COMPARE_WITH_TIMEOUT(rows.queuedCount(), qint64(1), kWait);
    QCOMPARE(rows.connection().scalar(QStringLiteral("SELECT Subject FROM TempNotification")).toString(),
             QStringLiteral("Call the bank"));

    // Closed by message rather than by hand; the bar is then ended so nothing outlives the test.
    SendMessageToWindow(alertCaption, WM_CloseFormSilently, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!WindowExists(alertCaption), kWait);
    bar.terminate();
}

QTEST_MAIN(TestTaskEntry)
#include "tst_task_entry.moc"
