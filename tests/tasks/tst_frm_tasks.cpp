// The task list: which tasks each of its eight views shows and with which
// columns, the find box taking its text literally, overdue and complete
// rows, the view kept and told to the main window, and the commands that
// complete, open, make and clone tasks.

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "foundation/comm_settings.h"
#include "platform/window_bus.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/tasks/frm_task_property.h"
#include "velmora/tasks/frm_tasks.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A Wednesday.
const DateTime kNow = DateTime::fromParts(2027, 1, 6, 9, 0);

DateTime day(int year, int month, int dayOfMonth)
{
    return DateTime::fromParts(year, month, dayOfMonth);
}

// A weekly task on its due date's weekday; endDate: none for a series
// without end.
qint64 addWeeklyTask(CalendarDatabase& db, const QString& subject, DateTime due, DateTime endDate = {})
{
    // Qt counts Monday 1 to Sunday 7, so % 7 turns Sunday into 0: 1 January 2027, a Friday, gives
    // 5 and the mask 1 << 5 = 32.
    const int weekday = due.date().dayOfWeek() % 7; // 0 Sunday
    // With an end date the pattern stores that end, NoEndDate 0 and EndType 3; without one,
    // PatternEndDate stays NULL, NoEndDate 1 and EndType 0.
    const qint64 pattern = db.insert(
        QStringLiteral("INSERT INTO IRecurrencePattern (RecurrenceType, Interval, DayOfWeekMask, PatternStartDate, "
                       "PatternEndDate, NoEndDate, EndType) VALUES (1, 1, ?1, ?2, ?3, ?4, ?5)"),
        {1 << weekday, due.toDays(), endDate.hasDatePart() ? QVariant(endDate.toDays()) : QVariant(),
         endDate.hasDatePart() ? 0 : 1, endDate.hasDatePart() ? 3 : 0});
    // The task starts and falls due on the pattern's first day, belongs to the database's user and
    // points at the pattern just inserted.
    return db.insert(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID, IsRecurring, "
                                    "IRecurrencePatternID, RecurrenceState, Importance) "
                                    "VALUES (1, ?1, ?2, ?2, ?3, 1, ?4, 1, 1)"),
                     {subject, due.toDays(), db.userId(), pattern});
}

void setCategories(CalendarDatabase& db, qint64 task, const QString& categories)
{
    // The categories text is stored exactly as given, separators and spaces included.
    db.insert(QStringLiteral("UPDATE ITask SET Categories = ?1 WHERE ITaskID = ?2"), {categories, task});
}

// Every kind of task the views tell apart, as of kNow.
void addViewFixture(CalendarDatabase& db)
{
    // Complete, with status 2 and 100 percent set directly: only the views listing everything,
    // Completed and By Category show it.
    const qint64 done = db.addTask(QStringLiteral("Done"), day(2027, 1, 4), true, day(2027, 1, 5));
    setCategories(db, done, QStringLiteral("Home"));
    db.insert(QStringLiteral("UPDATE ITask SET Status = 2, PercentComplete = 100 WHERE ITaskID = ?1"), {done});
    // Due the day before kNow and only 40 percent done, so the Overdue view lists it and its row
    // is red.
    const qint64 overdue = db.addTask(QStringLiteral("Overdue"), day(2027, 1, 5), false, {}, 2);
    setCategories(db, overdue, QStringLiteral("Work, Home"));
    db.insert(QStringLiteral("UPDATE ITask SET Status = 1, PercentComplete = 40 WHERE ITaskID = ?1"), {overdue});
    // Due on kNow's own day: neither overdue nor within Next Seven Days, which starts after today.
    db.addTask(QStringLiteral("Today"), day(2027, 1, 6));
    const qint64 soon = db.addTask(QStringLiteral("Soon"), day(2027, 1, 13)); // the seventh day ahead
    // Blank pieces between ; separators and a lower-case name; By Category lists it as [work].
    setCategories(db, soon, QStringLiteral(" ; work;"));
    db.addTask(QStringLiteral("Later"), day(2027, 1, 14)); // the eighth
    // No due date: Active and Not Completed still list it, the date-bound views do not.
    db.addTask(QStringLiteral("Undated"), DateTime());
    // A series without end whose first due day, Friday 1 January, has passed: both Active and
    // Overdue list it.
    addWeeklyTask(db, QStringLiteral("Weekly open"), day(2027, 1, 1));
    // A series that ended on 20 December 2026: Overdue lists it, Active does not.
    addWeeklyTask(db, QStringLiteral("Weekly ended"), day(2026, 12, 18), day(2026, 12, 20));
}

// The rows of the grid, group rows left out, sorted; By Category rows
// carry their category: "Overdue [Work]".
QStringList shownSubjects(TFrmTasks& list, bool withCategory = false)
{
    QStringList subjects;
    // Reads the data set behind the grid, so group header rows never appear; sorting makes the
    // comparison independent of the view's own order.
    DataSet* rows = list.gridModel()->dataSet();
    const int subject = rows->fieldByName(QStringLiteral("Subject")).index();
    const int category = rows->fieldByName(QStringLiteral("ViewCategory")).index();
    for (int position = 0; position < rows->recordCount(); ++position) {
        QString text = rows->valueAt(position, subject).toString();
        // The category is appended even when empty, giving "Later []" for a task with none.
        if (withCategory)
            text += QStringLiteral(" [%1]").arg(rows->valueAt(position, category).toString());
        subjects << text;
    }
    subjects.sort();
    return subjects;
}

bool columnShown(TFrmTasks& list, const char* field)
{
    const int column = list.gridModel()->columnOfField(QLatin1String(field));
    // A field the model has no column for counts as not shown, just like a hidden column.
    return column >= 0 && !list.grid()->isColumnHidden(column);
}

// The row style of each subject's row in the current view.
QHash<QString, int> rowStyles(TFrmTasks& list)
{
    DataSetGridModel* model = list.gridModel();
    const int subject = model->columnOfField(QStringLiteral("Subject"));
    QHash<QString, int> styles;
    for (int position = 0; position < model->dataSet()->recordCount(); ++position) {
        const QModelIndex cell = model->indexOfPosition(position, subject);
        // Keyed by subject, so a task on several rows, as in By Category, keeps the style of its
        // last row.
        styles[cell.data().toString()] = cell.data(GridRowStyleRole).toInt();
    }
    return styles;
}

qint64 taskNamed(CalendarDatabase& db, const QString& subject)
{
    // Relies on the subject being unique in the database.
    return db.value(QStringLiteral("SELECT ITaskID FROM ITask WHERE Subject = ?1"), {subject}).toLongLong();
}

// The task editor as a user who saves (or cancels) at once.
class RecordingEditors : public CalendarEditors {
public:
    AppointmentEditorResult openAppointment(TDMVelmora&, const AppointmentEditorRequest&, QWidget*) override
    {
        // Appointments are not exercised here; an empty result is enough.
        return {};
    }
    bool openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget*) override
    {
        // Every request is kept, whatever its mode, so tests can check the mode and dates the list
        // passed.
        requests << request;
        // Mode 1 opens an existing task; the id is read from the current row of qryTasks, showing
        // which task the list had made current.
        if (request.mode == 1)
            openedIds << dm.qryTasks()->fieldByName(QStringLiteral("ITaskID")).asInteger();
        // Mode 2 is a new task: with save on, the summary editors create the row so the list can
        // show it; with save off, nothing is written.
        if (request.mode == 2 && save)
            return SummaryCalendarEditors().openTask(dm, request, nullptr); // makes the row
        return save;
    }

    QList<TaskEditorRequest> requests;
    QList<qint64> openedIds;
    bool save = true;
};

} // namespace

// Each test builds its own CalendarDatabase fixed at kNow, so every view's filtering is judged
// against Wednesday 6 January 2027.
class TestFrmTasks : public QObject {
    Q_OBJECT
private slots:
    void viewShowsItsRowsAndColumns_data();
    void viewShowsItsRowsAndColumns();
    void overdueRowsAreRedAndCompleteOnesStruckOut();
    void findTakesTheTextLiterally();
    void viewMessagesStoreTheViewAndTellTheMainWindow();
    void storedViewThatIsNoTaskViewFallsBack_data();
    void storedViewThatIsNoTaskViewFallsBack();
    void markCompleteMovesARecurringTaskOn();
    void editorOpensForNewOpenAndClone();
    void propertiesShowTheTaskAndItsReminder();
};

void TestFrmTasks::viewShowsItsRowsAndColumns_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<bool>("dateCompleted");
    QTest::addColumn<bool>("categories");
    const QStringList all{"Done", "Later", "Overdue", "Soon", "Today", "Undated", "Weekly ended", "Weekly open"};
    QStringList notDone = all;
    notDone.removeOne(QStringLiteral("Done"));
    // View 6, By Category, is left out here; it groups rows and is checked in
    // viewMessagesStoreTheViewAndTellTheMainWindow.
    QTest::addRow("1 simple list") << 1 << all << true << false;
    QTest::addRow("2 detailed list") << 2 << all << false << true;
    // A series without end stays active though its due date has passed.
    QTest::addRow("3 active") << 3 << QStringList{"Later", "Soon", "Today", "Undated", "Weekly open"} << false << true;
    QTest::addRow("4 next seven days: after today, up to the seventh day")
        << 4 << QStringList{"Soon"} << false << true;
    QTest::addRow("5 overdue: due before today, not done")
        << 5 << QStringList{"Overdue", "Weekly ended", "Weekly open"} << false << true;
    QTest::addRow("7 completed") << 7 << QStringList{"Done"} << true << true;
    QTest::addRow("8 not completed") << 8 << notDone << false << true;
}

void TestFrmTasks::viewShowsItsRowsAndColumns()
{
    QFETCH(int, view);
    QFETCH(QStringList, subjects);
    QFETCH(bool, dateCompleted);
    QFETCH(bool, categories);
    CalendarDatabase db(kNow);
    addViewFixture(db);
    TFrmTasks list(db.dm());
    list.setView(TaskView(view));
    QCOMPARE(shownSubjects(list), subjects);
    QCOMPARE(columnShown(list, "DateCompleted"), dateCompleted);
    QCOMPARE(columnShown(list, "Categories"), categories);
    // None of these views groups its rows; only By Category sets a group column.
    QCOMPARE(list.grid()->groupColumn(), -1);
}

void TestFrmTasks::overdueRowsAreRedAndCompleteOnesStruckOut()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    TFrmTasks list(db.dm());
    // Red marks overdue rows in every view that lists them, the open series included since its
    // first due day has passed.
    for (TaskView view : {TaskView::Detailed, TaskView::Overdue, TaskView::ByCategory, TaskView::NotCompleted}) {
        list.setView(view);
        const QHash<QString, int> styles = rowStyles(list);
        QCOMPARE(styles.value(QStringLiteral("Overdue")), int(GridRowStyle::Red));
        QCOMPARE(styles.value(QStringLiteral("Weekly open")), int(GridRowStyle::Red));
    }
    list.setView(TaskView::Detailed);
    // Sized and shown only so the screenshot, when one is asked for, has a real window to picture.
    list.resize(1000, 420);
    list.show();
    SaveScreenshot(list, QStringLiteral("task_list_detailed"));
    QHash<QString, int> styles = rowStyles(list);
    // In Detailed a completed row is struck out; Today is due but not late, and Undated has no
    // date to be late against.
    QCOMPARE(styles.value(QStringLiteral("Done")), int(GridRowStyle::StrikeOut));
    QCOMPARE(styles.value(QStringLiteral("Today")), int(GridRowStyle::Normal));
    QCOMPARE(styles.value(QStringLiteral("Undated")), int(GridRowStyle::Normal));

    // Completing the current row restyles it at once and disables Mark Complete, which no longer
    // applies to it.
    QVERIFY(list.selectTaskId(taskNamed(db, QStringLiteral("Overdue"))));
    list.markCurrentComplete();
    QCOMPARE(rowStyles(list).value(QStringLiteral("Overdue")), int(GridRowStyle::StrikeOut));
    QVERIFY(!list.action(QStringLiteral("MarkComplete"))->isEnabled());
    // The Completed view uses no strike-out: every row there is done.
    list.setView(TaskView::Completed);
    styles = rowStyles(list);
    QCOMPARE(styles.value(QStringLiteral("Overdue")), int(GridRowStyle::Normal));
    QCOMPARE(styles.value(QStringLiteral("Done")), int(GridRowStyle::Normal));
}

void TestFrmTasks::findTakesTheTextLiterally()
{
    CalendarDatabase db(kNow);
    db.addTask(QStringLiteral("Bob's 50% review"), day(2027, 1, 8));
    db.addTask(QStringLiteral("Bobs 500 review"), day(2027, 1, 8));
    db.addTask(QStringLiteral("Lunch"), DateTime());
    TFrmTasks list(db.dm());

    // The apostrophe and % are matched as plain characters, not as SQL quoting or a LIKE wildcard.
    list.findNow(QStringLiteral("b's 50%"));
    QCOMPARE(shownSubjects(list), QStringList{"Bob's 50% review"});
    // As a LIKE wildcard _ would match any one character; taken literally it matches no subject.
    list.findNow(QStringLiteral("_"));
    QCOMPARE(shownSubjects(list), QStringList{});
    // Matching ignores case.
    list.findNow(QStringLiteral("LUNCH"));
    QCOMPARE(shownSubjects(list), QStringList{"Lunch"});
    // The find holds when the view changes.
    list.setView(TaskView::Active);
    QCOMPARE(shownSubjects(list), QStringList{"Lunch"});
    list.findNow(QStringLiteral("_"));
    // The history lists the newest search first and keeps "_" once though it was searched twice;
    // it is stored space-separated under kTaskFormKey.
    QCOMPARE(list.findItems(), (QStringList{"_", "LUNCH", "b's 50%"}));
    QCOMPARE(ReadFindItems(kTaskFormKey), QStringLiteral("_ LUNCH b's 50%"));

    // clearFind shows every task again but keeps the history; clearAllFind also empties the stored
    // list.
    list.clearFind();
    QCOMPARE(shownSubjects(list).size(), 3);
    QCOMPARE(list.findItems().size(), 3);
    list.clearAllFind();
    QVERIFY(list.findItems().isEmpty());
    QCOMPARE(ReadFindItems(kTaskFormKey), QString());
}

void TestFrmTasks::viewMessagesStoreTheViewAndTellTheMainWindow()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    // Listens as the main window would, so the list's posted messages can be counted.
    platform::WindowBusListener center;
    QVERIFY(center.listen(QStringLiteral("Velmora Center")));
    QSignalSpy told(&center, &platform::WindowBusListener::posted);
    {
        TFrmTasks list(db.dm());
        list.resize(1000, 420);
        list.show();
        // The view is written to the settings as soon as it changes, before the list closes.
        list.runMessage(2163, 0, 0); // By Category
        QCOMPARE(list.view(), TaskView::ByCategory);
        QCOMPARE(ReadFormCurrentView(kTaskFormKey), 6);
        // A task of two categories under each; names compare without case;
        // a task of none once, without a category.
        QCOMPARE(shownSubjects(list, true),
                 (QStringList{"Done [Home]", "Later []", "Overdue [Home]", "Overdue [Work]", "Soon [work]",
                              "Today []", "Undated []", "Weekly ended []", "Weekly open []"}));
        // By Category groups on the ViewCategory column and shows DateCompleted, as otherwise only
        // Simple List and Completed do.
        QCOMPARE(list.grid()->groupColumn(), list.gridModel()->columnOfField(QStringLiteral("ViewCategory")));
        QVERIFY(columnShown(list, "DateCompleted"));
        QVERIFY(list.action(QStringLiteral("View6"))->isChecked());
        SaveScreenshot(list, QStringLiteral("task_list_by_category"));
        list.runMessage(2164, 0, 0); // Completed Tasks
        QCOMPARE(list.view(), TaskView::Completed);
        QCOMPARE(list.grid()->groupColumn(), -1);
        list.runMessage(2166, 0, 0); // not a task view: nothing changes
        QCOMPARE(list.view(), TaskView::Completed);
    }
    // Messages reach the listener later, so the test waits; other messages may arrive too, hence
    // the filter on 2185 and the look at only the last two.
    QTRY_VERIFY(told.size() >= 2);
    QList<qint64> views;
    for (const QList<QVariant>& message : std::as_const(told))
        if (message[0].toInt() == 2185)
            views << message[1].toLongLong();
    QVERIFY(views.size() >= 2);
    // Each view change reported its new view number to the main window: 6, then 7.
    QCOMPARE(views.mid(views.size() - 2), (QList<qint64>{6, 7}));
    QCOMPARE(ReadFormCurrentView(kTaskFormKey), 7);
    TFrmTasks again(db.dm());
    QCOMPARE(again.view(), TaskView::Completed);
}

void TestFrmTasks::storedViewThatIsNoTaskViewFallsBack_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("view");
    // Anything that is not a task view numbered 1 to 8 falls back to view 2, Detailed.
    QTest::addRow("none") << 0 << 2;
    QTest::addRow("past the last") << 9 << 2;
    QTest::addRow("an appointment view's message") << 2167 << 2;
    QTest::addRow("an appointment view") << 12 << 2;
    QTest::addRow("a task view") << 5 << 5;
}

void TestFrmTasks::storedViewThatIsNoTaskViewFallsBack()
{
    QFETCH(int, stored);
    QFETCH(int, view);
    CalendarDatabase db(kNow);
    WriteFormCurrentView(kTaskFormKey, stored);
    TFrmTasks list(db.dm());
    QCOMPARE(int(list.view()), view);
}

void TestFrmTasks::markCompleteMovesARecurringTaskOn()
{
    CalendarDatabase db(kNow);
    // A weekly series due today, Wednesday 6 January.
    const qint64 weekly = addWeeklyTask(db, QStringLiteral("Water plants"), day(2027, 1, 6));
    TFrmTasks list(db.dm());
    QVERIFY(list.selectTaskId(weekly));
    // Completing a series does not close it: its due date moves a week on, to 13 January, and a
    // completed, non-recurring copy records this occurrence.
    list.markCurrentComplete();

    QCOMPARE(DateTime::fromDays(db.value(QStringLiteral("SELECT DueDate FROM ITask WHERE ITaskID = ?1"), {weekly})
                                    .toDouble()),
             day(2027, 1, 13));
    QCOMPARE(db.value(QStringLiteral("SELECT IsComplete FROM ITask WHERE ITaskID = ?1"), {weekly}).toInt(), 0);
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE Subject = 'Water plants' AND IsComplete <> 0 "
                                     "AND IsRecurring = 0 AND ITaskID <> ?1"),
                      {weekly})
                 .toInt(),
             1);
    // The series row stays current, and the default view lists both it and the copy.
    QCOMPARE(list.currentTaskId(), weekly);
    QCOMPARE(shownSubjects(list), (QStringList{"Water plants", "Water plants"}));
    list.setView(TaskView::Completed);
    QCOMPARE(shownSubjects(list), QStringList{"Water plants"});
    // The series is not in the Completed view, so the selection leaves it.
    QVERIFY(list.currentTaskId() != weekly);
}

void TestFrmTasks::editorOpensForNewOpenAndClone()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    RecordingEditors editors;
    // Routes the list's editor calls to the recorder for the rest of this test.
    InstallCalendarEditors(&editors);
    TFrmTasks list(db.dm());

    const qint64 weekly = taskNamed(db, QStringLiteral("Weekly open"));
    QVERIFY(list.selectTaskId(weekly));
    // Edit opens the current task: the recorder sees the selected series' id in qryTasks.
    list.runCommand(ListCommand::Edit);
    QCOMPARE(editors.openedIds, QList<qint64>{weekly});

    // New opens mode 2 with neither start nor due date; the recorder then creates the row, so nine
    // subjects show: the eight of the fixture and the new one.
    list.runCommand(ListCommand::New);
    QCOMPARE(editors.requests.last().mode, 2);
    QVERIFY(!editors.requests.last().due.hasDatePart() && !editors.requests.last().start.hasDatePart());
    QCOMPARE(shownSubjects(list).size(), 9); // the new row is shown

    QVERIFY(list.selectTaskId(weekly));
    // Cloning writes a copy, makes it current and opens it in mode 1.
    list.cloneCurrent();
    // Removed while the local recorder still exists; it is destroyed with this function.
    InstallCalendarEditors(nullptr);
    const qint64 copy = list.currentTaskId();
    QVERIFY(copy != weekly);
    QCOMPARE(editors.openedIds.last(), copy);
    QCOMPARE(editors.requests.last().mode, 1);
    // The clone's editor request carries kNow's date, not the series' own due day of 1 January.
    QCOMPARE(editors.requests.last().due, day(2027, 1, 6));
    QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {copy}).toString(),
             QStringLiteral("Copy Of Weekly open"));
    // The copy has a pattern of its own: completing one series never moves the other.
    const QString patternOf = QStringLiteral("SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?1");
    QVERIFY(db.value(patternOf, {copy}).toLongLong() > 0);
    QVERIFY(db.value(patternOf, {copy}) != db.value(patternOf, {weekly}));
}

void TestFrmTasks::propertiesShowTheTaskAndItsReminder()
{
    CalendarDatabase db(kNow);
    const qint64 plain = db.addTask(QStringLiteral("File taxes"), day(2027, 4, 15));
    const qint64 reminded = db.addTask(QStringLiteral("Call Ann"), day(2027, 1, 7));
    // A reminder 15 minutes before start, linked to the task below through HasReminder and
    // ReminderID.
    const qint64 reminder = db.insert(QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderMinutesBeforeStart, "
                                                     "ReminderSet) VALUES (?1, 15, 1)"),
                                      {DateTime::fromParts(2027, 1, 7, 8, 45).toDays()});
    db.insert(QStringLiteral("UPDATE ITask SET HasReminder = 1, ReminderID = ?1 WHERE ITaskID = ?2"),
              {reminder, reminded});
    TFrmTasks list(db.dm());
    QStringList captions;
    QList<bool> reminderShown;
    QStringList leads;
    // The runner stands in for showing each dialog: property boxes are read and accepted, anything
    // else is rejected unopened.
    list.setDialogRunner([&](QDialog& dialog) {
        auto* box = qobject_cast<TFrmTaskProperty*>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        captions << box->windowTitle();
        reminderShown << box->reminderShown();
        leads << box->reminderLeadText();
        return int(QDialog::Accepted);
    });
    for (qint64 task : {plain, reminded}) {
        QVERIFY(list.selectTaskId(task));
        list.runCommand(ListCommand::Properties);
    }
    QCOMPARE(captions, (QStringList{"File taxes Properties", "Call Ann Properties"}));
    QCOMPARE(reminderShown, (QList<bool>{false, true}));
    // The lead text comes from ReminderMinutesBeforeStart, 15 here.
    QCOMPARE(leads.last(), QStringLiteral("15 minutes before start"));
}

QTEST_MAIN(TestFrmTasks)
#include "tst_frm_tasks.moc"
