// The appointment list: which appointments each view shows, the find box
// taking its text literally, the struck-out complete rows, the editor's
// result reaching the calendar, and the list printed by velmora_cli.

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"
#include "datastore/dataset.h"
#include "foundation/comm_settings.h"
#include "platform/window_bus.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/program_process.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/calendar_editors.h"
#include "velmora/calendar/frm_appointment.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The fixed instant the fixtures are built around and that every CalendarDatabase here is given.
// Past, Done and Ended fall out of Active measured against it.
const DateTime kNow = DateTime::fromParts(2027, 1, 6, 9, 0);

// The subjects of the grid's rows, group rows left out, sorted; By Category
// rows carry their category: "Plain [Work]".
QStringList shownSubjects(TFrmAppointment& list, bool withCategory = false)
{
    QStringList subjects;
    // Reads the data set behind the grid rather than the grid's rows, so it lists the records the
    // current view and find left in.
    DataSet* rows = list.gridModel()->dataSet();
    for (int position = 0; position < rows->recordCount(); ++position) {
        QString subject = rows->valueAt(position, rows->fieldByName(QStringLiteral("Subject")).index()).toString();
        if (withCategory)
            subject += QStringLiteral(" [%1]").arg(
                rows->valueAt(position, rows->fieldByName(QStringLiteral("ViewCategory")).index()).toString());
        subjects << subject;
    }
    // Sorting makes the checks independent of the grid's order, which is why every expected list
    // is written sorted.
    subjects.sort();
    return subjects;
}

// Every appointment kind the views tell apart, as of 2027-01-06 09:00.
void addViewFixture(CalendarDatabase& db)
{
    const qint64 plain = db.addAppointment(QStringLiteral("Plain"), kNow.addDays(1), kNow.addDays(1).addMinutes(60));
    // The categories split on both ';' and ','. The blank entry is dropped, and 'work' repeats
    // 'Work' without regard to case, so By Category gives Plain two rows, Home and Work.
    db.insert(QStringLiteral("UPDATE ITask SET Categories = 'Work; Home, ,work' WHERE ITaskID = ?1"), {plain});
    // Two days before kNow, so it is over and Active leaves it out.
    db.addAppointment(QStringLiteral("Past"), kNow.addDays(-2), kNow.addDays(-2).addMinutes(30));
    const qint64 holiday = db.addAppointment(QStringLiteral("Holiday"), DateTime::fromParts(2027, 1, 8),
                                             DateTime::fromParts(2027, 1, 9));
    // All-day with category Home: the only row of the Events view and Holiday's one By Category
    // row.
    db.insert(QStringLiteral("UPDATE ITask SET IsAllDayEvent = 1, Categories = 'Home' WHERE ITaskID = ?1"), {holiday});
    const qint64 done = db.addAppointment(QStringLiteral("Done"), kNow.addDays(3), kNow.addDays(3).addMinutes(30));
    // Marked complete, so Active leaves it out and the grid strikes its row out.
    db.insert(QStringLiteral("UPDATE ITask SET IsComplete = 1, PercentComplete = 100, Status = 2 WHERE ITaskID = ?1"),
              {done});
    // A series with two occurrence rows of its own. The All view must still list only the master,
    // Weekly.
    const qint64 weekly = db.addWeeklySeries(QStringLiteral("Weekly"), DateTime::fromParts(2026, 11, 2, 10, 0), 60);
    db.addOccurrence(weekly, DateTime::fromParts(2026, 11, 9, 10, 0), 4, DateTime::fromParts(2026, 11, 9, 12, 0),
                     DateTime::fromParts(2026, 11, 9, 13, 0));
    db.addOccurrence(weekly, DateTime::fromParts(2026, 11, 16, 10, 0), 3);
    // Its pattern ends on 15 October 2026, before kNow, so the series counts as Recurring but not
    // as Active.
    const qint64 ended = db.addWeeklySeries(QStringLiteral("Ended"), DateTime::fromParts(2026, 10, 1, 8, 0), 30, 3);
    db.insert(QStringLiteral("UPDATE IRecurrencePattern SET PatternEndDate = ?1 WHERE IRecurrencePatternID = "
                             "(SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?2)"),
              {DateTime::fromParts(2026, 10, 15).toDays(), ended});
    // The update below turns it into a pattern on 4 March. It is the only row of Annual and shows
    // as Yearly in the recurrence column.
    const qint64 birthday = db.addWeeklySeries(QStringLiteral("Birthday"), DateTime::fromParts(2026, 3, 4, 0, 0), 1440);
    db.insert(QStringLiteral("UPDATE IRecurrencePattern SET RecurrenceType = 5, DayOfMonth = 4, MonthOfYear = 3 "
                             "WHERE IRecurrencePatternID = (SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?1)"),
              {birthday});
    // A task, not an appointment: no view of the list shows it.
    db.addTask(QStringLiteral("A task"), kNow.addDays(1));
}

// Opens what the calendar would open, answering as a user who saved.
class SavingEditors : public CalendarEditors {
public:
    // Records each request and answers with the configured result. The task id is taken from the
    // data module's current appointment row, so after an edit it is the row the list had selected.
    AppointmentEditorResult openAppointment(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                            QWidget*) override
    {
        requests << request;
        AppointmentEditorResult result;
        result.result = answer;
        result.taskId = dm.qryAppointments()->fieldByName(QStringLiteral("ITaskID")).asInteger();
        result.patternChanged = patternChanged;
        return result;
    }
    // Task editing is not exercised here; it returns false and records nothing.
    bool openTask(TDMVelmora&, const TaskEditorRequest&, QWidget*) override { return false; }

    // One entry per openAppointment call; the test expects exactly one.
    QList<AppointmentEditorRequest> requests;
    // Copied into the result. The data rows use 0 for saved, 1 for cancelled and 3 for deleted.
    int answer = 0;
    bool patternChanged = false;
};

} // namespace

class TestFrmAppointment : public QObject {
    Q_OBJECT
private slots:
    void viewShowsItsRows_data();
    void viewShowsItsRows();
    void viewMessagesChooseAndStoreTheView();
    void findTakesTheTextLiterally();
    void completeRowsAreStruckOut();
    void editorResultReachesTheCalendar_data();
    void editorResultReachesTheCalendar();
    void cloneCopiesWithPrefix();
    void cliPrintsTheCurrentView();
};

void TestFrmAppointment::viewShowsItsRows_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("subjects");
    QTest::addRow("all: masters and plain items, no occurrence rows")
        << int(AppointmentView::All)
        << QStringList{"Birthday", "Done", "Ended", "Holiday", "Past", "Plain", "Weekly"};
    // Past is over, Done is complete and Ended's pattern ran out before kNow, which leaves these
    // four.
    QTest::addRow("active: not complete, not over")
        << int(AppointmentView::Active) << QStringList{"Birthday", "Holiday", "Plain", "Weekly"};
    QTest::addRow("events: all-day") << int(AppointmentView::Events) << QStringList{"Holiday"};
    QTest::addRow("annual: yearly patterns") << int(AppointmentView::Annual) << QStringList{"Birthday"};
    // Ended still counts as recurring, though its pattern has run out.
    QTest::addRow("recurring") << int(AppointmentView::Recurring) << QStringList{"Birthday", "Ended", "Weekly"};
}

void TestFrmAppointment::viewShowsItsRows()
{
    QFETCH(int, view);
    QFETCH(QStringList, subjects);
    CalendarDatabase db(kNow);
    addViewFixture(db);
    TFrmAppointment list(db.dm());
    // The view is set directly here; the message route is covered by
    // viewMessagesChooseAndStoreTheView.
    list.setView(AppointmentView(view));
    QCOMPARE(shownSubjects(list), subjects);
}

void TestFrmAppointment::viewMessagesChooseAndStoreTheView()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    {
        // Scoped so the list is destroyed before the stored view is read back below.
        TFrmAppointment list(db.dm());
        list.resize(1100, 420);
        list.show();
        list.runMessage(2171, 0, 0); // By Catogory
        QCOMPARE(list.view(), AppointmentView::ByCategory);
        // Each category once (names compare without case), an item without
        // any still shown once, with no category.
        QCOMPARE(shownSubjects(list, true),
                 (QStringList{"Birthday []", "Done []", "Ended []", "Holiday [Home]", "Past []", "Plain [Home]",
                              "Plain [Work]", "Weekly []"}));
        // In By Category the grid groups on the ViewCategory column. After a switch to another
        // view, as the Events check shows, the group column is -1.
        QCOMPARE(list.grid()->groupColumn(), list.gridModel()->columnOfField(QStringLiteral("ViewCategory")));
        SaveScreenshot(list, QStringLiteral("appointment_list_by_category"));
        list.runMessage(2168, 0, 0); // Events
        QCOMPARE(list.view(), AppointmentView::Events);
        QCOMPARE(list.grid()->groupColumn(), -1);
        list.hide();
    }
    // Read after the list is gone, the stored view is the last one chosen, and a new list opens in
    // it.
    QCOMPARE(ReadFormCurrentView(QStringLiteral("AppointmentForm")), int(AppointmentView::Events));
    TFrmAppointment again(db.dm());
    QCOMPARE(again.view(), AppointmentView::Events);
}

void TestFrmAppointment::findTakesTheTextLiterally()
{
    CalendarDatabase db(kNow);
    // The apostrophe and percent sign are matched as typed: the near twin below, which differs
    // only at those characters, must not match.
    db.addAppointment(QStringLiteral("Bob's 50% review"), kNow.addDays(1), kNow.addDays(1).addMinutes(30));
    db.addAppointment(QStringLiteral("Bobs 500 review"), kNow.addDays(1), kNow.addDays(1).addMinutes(30));
    db.addAppointment(QStringLiteral("Lunch"), kNow.addDays(1), kNow.addDays(1).addMinutes(30));
    TFrmAppointment list(db.dm());
    list.setView(AppointmentView::All);

    list.findNow(QStringLiteral("b's 50%"));
    QCOMPARE(shownSubjects(list), QStringList{"Bob's 50% review"});
    // The underscore matches no subject, though as a LIKE wildcard it would match every one.
    list.findNow(QStringLiteral("_"));
    QCOMPARE(shownSubjects(list), QStringList{});
    // Matching ignores case.
    list.findNow(QStringLiteral("LUNCH"));
    QCOMPARE(shownSubjects(list), QStringList{"Lunch"});
    // The history lists the latest text first.
    QCOMPARE(list.findItems(), (QStringList{"LUNCH", "_", "b's 50%"}));
    list.findNow(QStringLiteral("_"));
    // Finding a text again moves it to the front without adding a duplicate. The stored form is
    // the items joined by spaces.
    QCOMPARE(list.findItems(), (QStringList{"_", "LUNCH", "b's 50%"}));
    QCOMPARE(ReadFindItems(QStringLiteral("AppointmentForm")), QStringLiteral("_ LUNCH b's 50%"));

    // clearFind shows every row again but keeps the history. clearAllFind also empties the history
    // and the stored value, and the rows stay unfiltered.
    list.clearFind();
    QCOMPARE(shownSubjects(list).size(), 3);
    QCOMPARE(list.findItems().size(), 3);
    list.clearAllFind();
    QVERIFY(list.findItems().isEmpty());
    QCOMPARE(ReadFindItems(QStringLiteral("AppointmentForm")), QString());
    QCOMPARE(shownSubjects(list).size(), 3);
}

void TestFrmAppointment::completeRowsAreStruckOut()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    TFrmAppointment list(db.dm());
    list.setView(AppointmentView::All);
    DataSetGridModel* model = list.gridModel();
    // Columns are looked up by field name, so the checks hold whatever order the grid lays its
    // columns out in.
    const int subject = model->columnOfField(QStringLiteral("Subject"));
    const int recurrence = model->columnOfField(QStringLiteral("PatternType"));
    QHash<QString, int> styles;
    QHash<QString, QString> kinds;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->indexOfRow(row, subject);
        // Keyed by subject. Every subject in the All view is unique, so no entry is overwritten.
        styles[cell.data().toString()] = cell.data(GridRowStyleRole).toInt();
        kinds[cell.data().toString()] = model->indexOfRow(row, recurrence).data().toString();
    }
    QCOMPARE(styles.value(QStringLiteral("Done")), int(GridRowStyle::StrikeOut));
    QCOMPARE(styles.value(QStringLiteral("Plain")), int(GridRowStyle::Normal));
    // A non-recurring item shows (None) in the recurrence column.
    QCOMPARE(kinds.value(QStringLiteral("Plain")), QStringLiteral("(None)"));
    QCOMPARE(kinds.value(QStringLiteral("Weekly")), QStringLiteral("Weekly"));
    QCOMPARE(kinds.value(QStringLiteral("Birthday")), QStringLiteral("Yearly"));
    list.resize(1100, 420);
    list.show();
    SaveScreenshot(list, QStringLiteral("appointment_list_all"));
}

void TestFrmAppointment::editorResultReachesTheCalendar_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("patternChanged");
    QTest::addColumn<qint64>("lParam"); // -1: nothing told
    // The expected lParam for each case: 1000 when saved, 1001 when saved with a changed pattern,
    // 2000 when a new item is saved and 5000 when deleted. A cancel posts nothing.
    QTest::addRow("opened and saved") << true << 0 << false << qint64(1000);
    QTest::addRow("opened, pattern changed") << true << 0 << true << qint64(1001);
    QTest::addRow("new and saved") << false << 0 << false << qint64(2000);
    QTest::addRow("deleted") << true << 3 << false << qint64(5000);
    QTest::addRow("cancelled") << true << 1 << false << qint64(-1);
}

void TestFrmAppointment::editorResultReachesTheCalendar()
{
    QFETCH(bool, open);
    QFETCH(int, answer);
    QFETCH(bool, patternChanged);
    QFETCH(qint64, lParam);
    CalendarDatabase db(kNow);
    const qint64 plain = db.addAppointment(QStringLiteral("Plain"), kNow.addDays(1), kNow.addDays(1).addMinutes(60));
    db.addAppointment(QStringLiteral("Other"), kNow.addDays(2), kNow.addDays(2).addMinutes(60));
    SavingEditors editors;
    editors.answer = answer;
    editors.patternChanged = patternChanged;
    // Installed for the list to use, and removed right after the list is gone, before any check
    // can return early.
    InstallCalendarEditors(&editors);
    // Listening under the calendar's bus name catches whatever the list posts there.
    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QSignalSpy told(&calendar, &platform::WindowBusListener::posted);
    {
        // The list lives only for the command, so whatever is posted is checked after it is
        // destroyed.
        TFrmAppointment list(db.dm());
        list.setView(AppointmentView::All);
        // Plain is selected first, so an edit opens Plain. The New case has no current-row check.
        QVERIFY(list.selectTaskId(plain));
        if (open)
            list.runCommand(ListCommand::Edit);
        else
            list.runCommand(ListCommand::New);
    }
    InstallCalendarEditors(nullptr);
    QCOMPARE(editors.requests.size(), 1);
    // Mode 1 for an edit, 2 for a new item.
    QCOMPARE(editors.requests[0].mode, open ? 1 : 2);
    if (open)
        QCOMPARE(db.dm().qryAppointments()->fieldByName(QStringLiteral("ITaskID")).asInteger(), plain);
    if (lParam < 0) {
        // Waits briefly so that a late post would still be caught before asserting that nothing
        // came.
        QTest::qWait(100);
        QCOMPARE(told.size(), 0);
        return;
    }
    // The message arrives through the bus, so the signal may come later; QTRY polls until it does.
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toInt(), 2187);
    // The task id is checked only for an edit.
    if (open)
        QCOMPARE(told[0][1].toLongLong(), plain);
    QCOMPARE(told[0][2].toLongLong(), lParam);
}

void TestFrmAppointment::cloneCopiesWithPrefix()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    TFrmAppointment list(db.dm());
    list.setView(AppointmentView::All);
    // The id is looked up by subject, since addViewFixture does not return it.
    const qint64 weekly = db.value(QStringLiteral("SELECT ITaskID FROM ITask WHERE Subject = 'Weekly'")).toLongLong();
    QVERIFY(list.selectTaskId(weekly));
    list.cloneCurrent();
    // After cloning, the list selects the copy.
    QVERIFY(list.currentTaskId() != weekly);
    QCOMPARE(db.value(QStringLiteral("SELECT Subject FROM ITask WHERE ITaskID = ?1"), {list.currentTaskId()}).toString(),
             QStringLiteral("Copy Of Weekly"));
    // The copy has a pattern of its own: changing one series never changes the other.
    QVERIFY(db.value(QStringLiteral("SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?1"), {list.currentTaskId()})
            != db.value(QStringLiteral("SELECT IRecurrencePatternID FROM ITask WHERE ITaskID = ?1"), {weekly}));
    QVERIFY(shownSubjects(list).contains(QStringLiteral("Copy Of Weekly")));
}

void TestFrmAppointment::cliPrintsTheCurrentView()
{
    CalendarDatabase db(kNow);
    addViewFixture(db);
    // The CLI prints in the view stored for the form. Storing Recurring beforehand selects its
    // three rows: Birthday, Ended and Weekly.
    WriteFormCurrentView(QStringLiteral("AppointmentForm"), int(AppointmentView::Recurring));
    const QString pdf = db.sandbox().path() + QStringLiteral("/appointments.pdf");
    const ProgramResult result = runProgram(db.sandbox(), QStringLiteral("velmora_cli"),
                                            {QStringLiteral("print"), QStringLiteral("appointments"), pdf,
                                             QStringLiteral("--db"), db.path()},
                                            60000);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The CLI reports the row count on standard output; its error output becomes the failure
    // message.
    QVERIFY2(result.out.contains(QStringLiteral("Appointments: 3 rows")), qPrintable(result.out));
    const QString words = PdfText(pdf);
    QVERIFY2(words.contains(QStringLiteral("Weekly")) && words.contains(QStringLiteral("Birthday")), qPrintable(words));
    QVERIFY2(!words.contains(QStringLiteral("Plain")) && !words.contains(QStringLiteral("Holiday")), qPrintable(words));
}

QTEST_MAIN(TestFrmAppointment)
#include "tst_frm_appointment.moc"
