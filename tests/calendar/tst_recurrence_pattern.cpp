// The recurrence dialog over a real database: what each choice stores in the
// pattern row, the checks and their messages, OK, Remove and Cancel on the
// item and its series, and the series it makes compared with an independent
// expansion of the same rule.

#include "datastore/agenda.h"
#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/record_lookup.h"
#include "platform/window_bus.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/appointment_dialogs.h"
#include "velmora/calendar/frm_recurrence_pattern.h"
#include "velmora/calendar/recurrence_pattern_editor.h"
#include "velmora/calendar/recurrence_texts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;
using platform::DialogButton;
namespace Tag = velmora::RecurrenceTag;

namespace {

// Exercises the recurrence dialog on a fresh CalendarDatabase that starts with one appointment. It
// does this in two ways: by driving RecurrencePatternEditor directly through ControlClick,
// setBoundText and its controls() record, or by running the TFrmRecurrencePattern window through
// RunRecurrenceDialog with a static run hook that clicks its real widgets. Outcomes are read back
// as raw IRecurrencePattern and ITask rows through pattern() and item(), and as the series that
// Agenda expands from the stored rows. Table-driven cases pass their choices as Steps callbacks,
// which are replayed on a freshly shown editor. The run hook is static, so cleanup clears it
// before the next test.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(year, month, day, hour, minute);
}

// Gives only the date as yyyy-MM-dd, so compared days ignore the time of day.
QString dayText(DateTime value)
{
    return value.date().toString(Qt::ISODate);
}

// The choices a row of a table makes on a freshly shown editor.
using Steps = std::function<void(RecurrencePatternEditor&)>;

void click(RecurrencePatternEditor& editor, int tag)
{
    editor.ControlClick(tag);
}

// The range is set in the controls before the click, so the editor treats the bound Occurrences
// text as an End After count.
void endAfter(RecurrencePatternEditor& editor, int occurrences)
{
    editor.controls().range = RangeChoice::EndAfter;
    editor.setBoundText(QStringLiteral("Occurrences"), QString::number(occurrences));
    editor.ControlClick(Tag::OccurrencesNumber);
}

void monthlyDay(RecurrencePatternEditor& editor, int day)
{
    editor.ControlClick(Tag::Monthly);
    editor.setBoundText(QStringLiteral("DayOfMonth"), QString::number(day));
    editor.ControlClick(0);
}

void yearlyOn(RecurrencePatternEditor& editor, int month, int day)
{
    editor.ControlClick(Tag::Yearly);
    editor.setBoundText(QStringLiteral("MonthOfYear"), QString::number(month));
    editor.ControlClick(Tag::YearlyEveryMonth);
    editor.setBoundText(QStringLiteral("DayOfMonth"), QString::number(day));
    editor.ControlClick(0);
}

// The mask's bits are weekdays: Monday 2, Tuesday 4, Wednesday 8, Thursday 16 and Friday 32, as
// the rrule rows below confirm. So 62 means Monday to Friday.
void weeklyOn(RecurrencePatternEditor& editor, int mask)
{
    editor.ControlClick(Tag::Weekly);
    editor.controls().weekdayBoxes = mask;
    editor.ControlClick(Tag::WeekdayBox);
}

// Instance 5 with the Friday mask 32 is the last Friday of each month, which the rrule table
// expresses as BYDAY=-1FR.
void lastFridayMonthly(RecurrencePatternEditor& editor)
{
    editor.ControlClick(Tag::Monthly);
    editor.ControlClick(Tag::MonthlyThe);
    editor.setBoundText(QStringLiteral("Instance"), QStringLiteral("5"));
    editor.ControlClick(Tag::MonthlyInstance);
    editor.controls().monthlyDayKind = DayKindIndexOfMask(32);
    editor.ControlClick(Tag::MonthlyDayKind);
}

void duration(RecurrencePatternEditor& editor, const QString& text)
{
    editor.controls().durationText = text;
    editor.ControlClick(Tag::Duration);
}

} // namespace

// The metatype is required for Steps to be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(Steps)

class TestRecurrencePattern : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validatePattern_data();
    void validatePattern();
    void everyWeekdayIsStoredAsWeeklyAndShownAsDaily();
    void rangeChoicesKeepCountAndEndInStep();
    void okMovesTheStartToTheFirstOccurrence_data();
    void okMovesTheStartToTheFirstOccurrence();
    void timesFollowEachOther();
    void changedOccurrencesAreDroppedOnlyAfterConfirming();
    void removeUnlinksTheItemAndDeletesThePattern();
    void cancelOfNewPatternLeavesNoRow();
    void taskRegeneratesAtItsReminderTime();
    void seriesMatchesAnIndependentExpansion_data();
    void seriesMatchesAnIndependentExpansion();
    void screenshots_data();
    void screenshots();

private:
    // Shows the editor on the appointment (or task) with that key.
    std::unique_ptr<RecurrencePatternEditor> openEditor(qint64 itemId, bool taskMode = false, int minutes = 60);
    // Reopens the item query so that rows added since the last open are visible. An unknown key
    // aborts the whole run with qFatal. Tasks take their day from DueDate and get no times or
    // duration; for an appointment, 9:00 with 90 minutes gives an end of 10:30.
    RecurrenceDialogRequest request(qint64 itemId, bool taskMode, int minutes);
    QVariant pattern(const QString& field, qint64 itemId);
    QVariant item(const QString& field, qint64 itemId);

    std::unique_ptr<CalendarDatabase> m_db;
    qint64 m_appointment = 0; // Wednesday 13 January 2027, 9:00 to 10:00
};

void TestRecurrencePattern::init()
{
    m_db = std::make_unique<CalendarDatabase>();
    m_appointment = m_db->addAppointment(QStringLiteral("Review"), at(2027, 1, 13, 9), at(2027, 1, 13, 10));
}

void TestRecurrencePattern::cleanup()
{
    // Hooks capture test locals by reference, as screenshots does with `shown`, so a stale hook
    // must not reach the next test's dialog.
    TFrmRecurrencePattern::setRunHook({});
    m_db.reset();
}

RecurrenceDialogRequest TestRecurrencePattern::request(qint64 itemId, bool taskMode, int minutes)
{
    TDMVelmora& dm = m_db->dm();
    DataSet* items = taskMode ? dm.qryTasks() : dm.qryAppointments();
    items->close();
    items->open();
    if (!moveToKey(*items, QStringLiteral("ITaskID"), itemId))
        qFatal("no item %lld", itemId);
    const DateTime start = dateTimeField(*items, taskMode ? QStringLiteral("DueDate") : QStringLiteral("StartDate"));
    RecurrenceDialogRequest result;
    result.items = items;
    result.taskMode = taskMode;
    result.startDay = start.date();
    result.endDay = start.date();
    if (!taskMode) {
        result.startTime = start.time();
        result.endTime = start.addMinutes(minutes).time();
        result.durationMinutes = minutes;
    }
    return result;
}

std::unique_ptr<RecurrencePatternEditor> TestRecurrencePattern::openEditor(qint64 itemId, bool taskMode,
                                                                           int minutes)
{
    auto editor = std::make_unique<RecurrencePatternEditor>(m_db->dm(), request(itemId, taskMode, minutes));
    editor->Show();
    return editor;
}

QVariant TestRecurrencePattern::pattern(const QString& field, qint64 itemId)
{
    // Joins through the item's IRecurrencePatternID, so it reads only the pattern row that the
    // item links to.
    return m_db->value(QStringLiteral("SELECT p.") + field
                           + QStringLiteral(" FROM IRecurrencePattern p JOIN ITask t "
                                            "ON t.IRecurrencePatternID = p.IRecurrencePatternID WHERE t.ITaskID = ?1"),
                       {itemId});
}

QVariant TestRecurrencePattern::item(const QString& field, qint64 itemId)
{
    return m_db->value(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ITask WHERE ITaskID = ?1"), {itemId});
}

// An empty message means the pattern must validate and OK must close the dialog.
void TestRecurrencePattern::validatePattern_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("message");

    QTest::addRow("a fresh weekly pattern is fine") << Steps([](RecurrencePatternEditor&) {}) << QString();
    QTest::addRow("unreadable start time") << Steps([](RecurrencePatternEditor& e) {
        e.controls().startTimeText = QStringLiteral("25:99");
        click(e, Tag::StartTime);
    }) << QStringLiteral("Appointment time is not a valid time.");
    QTest::addRow("no occurrence") << Steps([](RecurrencePatternEditor& e) { endAfter(e, 0); })
                                   << QStringLiteral("Occurrence cannot be 0.");
    // Zero and negative counts produce different messages.
    QTest::addRow("negative occurrences") << Steps([](RecurrencePatternEditor& e) { endAfter(e, -2); })
                                          << QStringLiteral("Occurrence cannot be less than 0.");
    QTest::addRow("every 0 days") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Daily);
        e.controls().dailyEveryText = QStringLiteral("0");
        click(e, Tag::DailyEveryNumber);
    }) << QStringLiteral("Interval cannot be less than 1.");
    QTest::addRow("negative interval on weekdays") << Steps([](RecurrencePatternEditor& e) {
        weeklyOn(e, 62);
        e.setBoundText(QStringLiteral("Interval"), QStringLiteral("-1"));
        click(e, Tag::WeeklyRecurNumber);
    }) << QStringLiteral("Interval cannot be less than 1.");
    QTest::addRow("no weekday ticked") << Steps([](RecurrencePatternEditor& e) { weeklyOn(e, 0); })
                                       << QStringLiteral("At least one day should be checked.");
    QTest::addRow("monthly day 0") << Steps([](RecurrencePatternEditor& e) { monthlyDay(e, 0); })
                                   << QStringLiteral("The day of month cannot be 0.");
    // The message is compared exactly, including its trailing space.
    QTest::addRow("yearly day below 0") << Steps([](RecurrencePatternEditor& e) { yearlyOn(e, 3, -3); })
                                        << QStringLiteral("The day of month cannot less than 0. ");
    // An end before the first occurrence counts none, which is reported first.
    QTest::addRow("end before start") << Steps([](RecurrencePatternEditor& e) {
        e.EndPickerChanged(at(2027, 1, 8));
    }) << QStringLiteral("Occurrence cannot be 0.");
    // Once a count is set again, the end date's own check is the one reported.
    QTest::addRow("end before start with a count left over") << Steps([](RecurrencePatternEditor& e) {
        e.EndPickerChanged(at(2027, 1, 8));
        e.setBoundText(QStringLiteral("Occurrences"), QStringLiteral("3"));
    }) << QStringLiteral("The end date cannot be less than the start date.");
    // A 25-hour duration is longer than the one-day interval and is refused; 90 minutes fits and
    // passes.
    QTest::addRow("25 hours every day") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Daily);
        duration(e, QStringLiteral("25 hours"));
    }) << QStringLiteral("The duration of the appointment must be shorter than how frequently it occurs. "
                         "Shorten the duration, or change the recurrence pattern.");
    QTest::addRow("90 minutes every day") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Daily);
        duration(e, QStringLiteral("1.5 hours"));
    }) << QString();
    QTest::addRow("engine refuses a monthly pattern without days") << Steps([](RecurrencePatternEditor& e) {
        monthlyDay(e, 5);
        e.setBoundText(QStringLiteral("DayOfWeekMask"), QStringLiteral("0"));
    }) << QStringLiteral("At least one day should be checked.");
}

// ValidatePattern(false) only returns the message; the first check confirms it shows no dialog.
void TestRecurrencePattern::validatePattern()
{
    QFETCH(Steps, steps);
    QFETCH(QString, message);
    auto editor = openEditor(m_appointment);
    steps(*editor);
    QCOMPARE(editor->ValidatePattern(false), message);
    QVERIFY(m_db->dialogs().shown().isEmpty());

    // OK shows the same message and keeps the dialog (and the new row) open.
    const bool closes = editor->Ok();
    QCOMPARE(closes, message.isEmpty());
    // On failure, exactly one Warning is shown, the pattern dataset stays in Insert state, and no
    // IRecurrencePattern row has been committed.
    if (!message.isEmpty()) {
        QCOMPARE(m_db->dialogs().shown().size(), 1);
        QCOMPARE(m_db->dialogs().shown().first().caption, QStringLiteral("Warning"));
        QCOMPARE(m_db->dialogs().shown().first().text, message);
        QCOMPARE(editor->patterns()->state(), DataSetState::Insert);
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM IRecurrencePattern")).toInt(), 0);
    }
}

// A run that ends with OK returns result 0, and one that ends with Cancel returns 1. "Every
// weekday" is stored as type 1 with interval 0 and mask 62. Reopened, it must come back on the
// Daily page with the weekday choice ticked and "every 1" shown.
void TestRecurrencePattern::everyWeekdayIsStoredAsWeeklyAndShownAsDaily()
{
    // Through the window's own controls, as the user does it.
    TFrmRecurrencePattern::setRunHook([](TFrmRecurrencePattern& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Add Recurrence"));
        qobject_cast<QAbstractButton*>(form.control(Tag::Daily))->click();
        QCOMPARE(form.pages()->currentIndex(), 0);
        qobject_cast<QAbstractButton*>(form.control(Tag::DailyWeekday))->click();
        form.okButton()->click();
    });
    const RecurrenceDialogResult saved = RunRecurrenceDialog(m_db->dm(), request(m_appointment, false, 60), nullptr);
    QCOMPARE(saved.result, 0);
    QVERIFY(saved.patternChanged);
    QCOMPARE(pattern(QStringLiteral("RecurrenceType"), m_appointment).toInt(), 1);
    QCOMPARE(pattern(QStringLiteral("Interval"), m_appointment).toInt(), 0);
    QCOMPARE(pattern(QStringLiteral("DayOfWeekMask"), m_appointment).toInt(), 62);
    QCOMPARE(item(QStringLiteral("IsRecurring"), m_appointment).toInt(), 1);
    QCOMPARE(item(QStringLiteral("RecurrenceState"), m_appointment).toInt(), 1);

    bool shownAsDaily = false;
    TFrmRecurrencePattern::setRunHook([&](TFrmRecurrencePattern& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Modify Recurrence"));
        QCOMPARE(form.pages()->currentIndex(), 0);
        QVERIFY(qobject_cast<QAbstractButton*>(form.control(Tag::Daily))->isChecked());
        QVERIFY(qobject_cast<QAbstractButton*>(form.control(Tag::DailyWeekday))->isChecked());
        QCOMPARE(qobject_cast<QLineEdit*>(form.control(Tag::DailyEveryNumber))->text(), QStringLiteral("1"));
        shownAsDaily = true;
        form.cancelButton()->click();
    });
    const RecurrenceDialogResult reopened =
        RunRecurrenceDialog(m_db->dm(), request(m_appointment, false, 60), nullptr);
    QVERIFY(shownAsDaily);
    QCOMPARE(reopened.result, 1);
    QVERIFY(!reopened.patternChanged);
}

// Weekly on Wednesdays from 13 January, 3 occurrences end on 27 January: the 13th, 20th and 27th.
// Choosing No End shows a count of 10, ending on 17 March, which is nine weeks on. Picking 10
// February as the end switches the range to End By and counts 5: 13, 20 and 27 January, then 3 and
// 10 February. Those five are what Agenda yields.
void TestRecurrencePattern::rangeChoicesKeepCountAndEndInStep()
{
    // Weekly on Wednesdays from 13 January.
    auto editor = openEditor(m_appointment);
    weeklyOn(*editor, 8);
    endAfter(*editor, 3);
    QCOMPARE(dayText(editor->controls().endPicker), QStringLiteral("2027-01-27"));

    editor->controls().range = RangeChoice::NoEndDate;
    editor->ControlClick(Tag::RangeNoEnd);
    QCOMPARE(editor->boundNumber(QStringLiteral("Occurrences")), 10);
    QCOMPARE(dayText(editor->controls().endPicker), QStringLiteral("2027-03-17"));

    editor->EndPickerChanged(at(2027, 2, 10));
    QCOMPARE(editor->controls().range, RangeChoice::EndBy);
    QCOMPARE(editor->boundNumber(QStringLiteral("Occurrences")), 5);

    QVERIFY(editor->Ok());
    QCOMPARE(pattern(QStringLiteral("EndType"), m_appointment).toInt(), 2);
    QCOMPARE(pattern(QStringLiteral("Occurrences"), m_appointment).toInt(), 5);
    QCOMPARE(pattern(QStringLiteral("NoEndDate"), m_appointment).toInt(), 0);
    QCOMPARE(dayText(DateTime::fromDays(pattern(QStringLiteral("PatternEndDate"), m_appointment).toDouble())),
             QStringLiteral("2027-02-10"));
    const auto series = Agenda(*m_db->dm().ADOConnectionVelmora(), at(2027, 1, 1), at(2027, 12, 31));
    QCOMPARE(series.size(), size_t(5));
    QCOMPARE(dayText(series.back().start), QStringLiteral("2027-02-10"));
}

void TestRecurrencePattern::okMovesTheStartToTheFirstOccurrence_data()
{
    QTest::addColumn<DateTime>("itemStart");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("dayOfMonth");
    QTest::addColumn<int>("monthOfYear");
    QTest::addColumn<QString>("patternStart");
    QTest::addColumn<QStringList>("firstDays");

    // "Day N" keeps N although the first month is shorter.
    QTest::addRow("day 31 started in April") << at(2027, 4, 10, 9) << Steps([](RecurrencePatternEditor& e) {
        monthlyDay(e, 31);
    }) << 31 << 4 << QStringLiteral("2027-04-30")
                                             << QStringList{QStringLiteral("2027-04-30"), QStringLiteral("2027-05-31"),
                                                            QStringLiteral("2027-06-30"), QStringLiteral("2027-07-31")};
    // 2027 is a common year, so the first occurrence is 28 February. Leap year 2028 gets 29
    // February, and 2029 falls back to 28 February.
    QTest::addRow("29 February started in a common year")
        << at(2027, 1, 13, 9) << Steps([](RecurrencePatternEditor& e) { yearlyOn(e, 2, 29); }) << 29 << 2
        << QStringLiteral("2027-02-28")
        << QStringList{QStringLiteral("2027-02-28"), QStringLiteral("2028-02-29"), QStringLiteral("2029-02-28")};
    // The first Friday after Wednesday 13 January is the 15th. DayOfMonth and MonthOfYear follow
    // that date, not the item's.
    QTest::addRow("weekly on Fridays from a Wednesday")
        << at(2027, 1, 13, 9) << Steps([](RecurrencePatternEditor& e) { weeklyOn(e, 32); }) << 15 << 1
        << QStringLiteral("2027-01-15")
        << QStringList{QStringLiteral("2027-01-15"), QStringLiteral("2027-01-22")};
    // The Nth-day kinds take the first occurrence's day.
    QTest::addRow("the last Friday of the month") << at(2027, 1, 13, 9) << Steps(lastFridayMonthly) << 29 << 1
                                                  << QStringLiteral("2027-01-29")
                                                  << QStringList{QStringLiteral("2027-01-29"),
                                                                 QStringLiteral("2027-02-26")};
}

void TestRecurrencePattern::okMovesTheStartToTheFirstOccurrence()
{
    QFETCH(DateTime, itemStart);
    QFETCH(Steps, steps);
    QFETCH(int, dayOfMonth);
    QFETCH(int, monthOfYear);
    QFETCH(QString, patternStart);
    QFETCH(QStringList, firstDays);

    const qint64 id = m_db->addAppointment(QStringLiteral("Rent"), itemStart, itemStart.addMinutes(60));
    auto editor = openEditor(id);
    steps(*editor);
    QVERIFY(editor->Ok());
    QCOMPARE(pattern(QStringLiteral("DayOfMonth"), id).toInt(), dayOfMonth);
    QCOMPARE(pattern(QStringLiteral("MonthOfYear"), id).toInt(), monthOfYear);
    QCOMPARE(dayText(DateTime::fromDays(pattern(QStringLiteral("PatternStartDate"), id).toDouble())), patternStart);
    // The item itself moved with the pattern, at its own time of day.
    QCOMPARE(DateTime::fromDays(item(QStringLiteral("StartDate"), id).toDouble()),
             DateTime::fromDate(QDate::fromString(patternStart, Qt::ISODate)).addMinutes(9 * 60));

    QStringList days;
    // Agenda lists every item, so only this item's first few starts are collected.
    for (const AgendaItem& entry : Agenda(*m_db->dm().ADOConnectionVelmora(), at(2027, 1, 1), at(2029, 12, 31)))
        if (entry.taskId == id && days.size() < firstDays.size())
            days << dayText(entry.start);
    QCOMPARE(days, firstDays);
}

// Starting 90 minutes at 9:00 shows 10:30 and "1.5 hours". Moving the start to 14:00 keeps the
// duration, so the end becomes 15:30, and the list of end times starts at the new start.
void TestRecurrencePattern::timesFollowEachOther()
{
    auto editor = openEditor(m_appointment, false, 90);
    RecurrenceControls& c = editor->controls();
    QCOMPARE(c.startTimeText, QStringLiteral("9:00"));
    QCOMPARE(c.endTimeText, QStringLiteral("10:30"));
    QCOMPARE(c.durationText, QStringLiteral("1.5 hours"));
    QVERIFY(c.durations.contains(QStringLiteral("1.5 hours")));

    c.startTimeText = QStringLiteral("14:00");
    editor->ControlClick(Tag::StartTime);
    QCOMPARE(c.endTimeText, QStringLiteral("15:30"));
    QCOMPARE(c.endTimes.first(), QStringLiteral("14:00"));

    // An end before the start lies on the next day; whole days of the duration stay.
    duration(*editor, QStringLiteral("1 day"));
    QCOMPARE(c.endTimeText, QStringLiteral("14:00"));
    c.endTimeText = QStringLiteral("13:00");
    editor->ControlClick(Tag::EndTime);
    QCOMPARE(editor->boundNumber(QStringLiteral("Duration")), 1440 + 1380);
    QCOMPARE(c.durationText, RecurrenceDurationText(2820));

    c.endTimeText = QStringLiteral("16:00");
    editor->ControlClick(Tag::EndTime);
    QCOMPARE(editor->boundNumber(QStringLiteral("Duration")), 1440 + 120);

    duration(*editor, QStringLiteral("45 minutes"));
    // The range is set without a click; OK reads it from the controls.
    editor->controls().range = RangeChoice::NoEndDate;
    QVERIFY(editor->Ok());
    const auto first = Agenda(*m_db->dm().ADOConnectionVelmora(), at(2027, 1, 1), at(2027, 1, 31)).front();
    QCOMPARE(first.start.time(), QTime(14, 0));
    QCOMPARE(first.finish.time(), QTime(14, 45));
}

void TestRecurrencePattern::changedOccurrencesAreDroppedOnlyAfterConfirming()
{
    // A weekly Monday series from 11 January at 10:00. The 18 January occurrence is moved to 14:00
    // and the 25 January one is changed in another way, and together they make four child or
    // exception rows.
    const qint64 series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(2027, 1, 11, 10), 30);
    m_db->addOccurrence(series, at(2027, 1, 18, 10), 4, at(2027, 1, 18, 14), at(2027, 1, 18, 15));
    m_db->addOccurrence(series, at(2027, 1, 25, 10), 3);
    const auto occurrenceRows = [&] {
        return m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ParentID = ?1"), {series}).toInt()
            + m_db->value(QStringLiteral("SELECT COUNT(*) FROM Exceptions WHERE ParentID = ?1"), {series}).toInt();
    };

    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QList<QList<qint64>> posts;
    connect(&calendar, &platform::WindowBusListener::posted, this,
            [&](int message, qint64 wParam, qint64 lParam) { posts.append({message, wParam, lParam}); });

    // Nothing was changed in the dialog; the question comes all the same.
    auto editor = openEditor(series, false, 30);
    QCOMPARE(editor->caption(), QStringLiteral("Modify Recurrence"));
    // The queued Cancel answers the confirmation. OK then fails, nothing is deleted, the pattern
    // stays in Edit state, the result is 1, and nothing is posted.
    m_db->dialogs().queueAnswers({DialogButton::Cancel});
    QVERIFY(!editor->Ok());
    QCOMPARE(m_db->dialogs().shown().size(), 1);
    const auto asked = m_db->dialogs().shown().first();
    QCOMPARE(asked.caption, QStringLiteral("Confirm"));
    QCOMPARE(asked.text,
             QStringLiteral("Any exceptions associated with this recurring appointment will be lost. Is this OK?"));
    QCOMPARE(asked.buttons, platform::DialogButtons::OkCancel);
    QCOMPARE(occurrenceRows(), 4);
    QCOMPARE(editor->patterns()->state(), DataSetState::Edit);
    QCOMPARE(editor->result(), 1);
    // Waiting 50 ms gives a late post the chance to arrive before its absence is asserted.
    QTest::qWait(50);
    QVERIFY(posts.isEmpty());

    // After the Ok answer, every child and exception row is gone, and one message goes to the
    // calendar with the series key and 2187 and 1001 as its other arguments.
    m_db->dialogs().queueAnswers({DialogButton::Ok});
    QVERIFY(editor->Ok());
    QCOMPARE(occurrenceRows(), 0);
    QTRY_COMPARE(posts.size(), 1);
    QCOMPARE(posts.first(), (QList<qint64>{2187, series, 1001}));
    QCOMPARE(item(QStringLiteral("IsRecurring"), series).toInt(), 1);
    // The series is whole again: the moved and the deleted Mondays are back.
    QStringList days;
    for (const AgendaItem& entry : Agenda(*m_db->dm().ADOConnectionVelmora(), at(2027, 1, 11), at(2027, 1, 31)))
        days << entry.start.toQDateTime().toString(QStringLiteral("MM-dd HH:mm"));
    // The 13 January entry is the appointment from init, since Agenda lists every item in the
    // range.
    QCOMPARE(days, (QStringList{"01-11 10:00", "01-13 09:00", "01-18 10:00", "01-25 10:00"}));
}

// Remove returns 4 and asks nothing, even with an exception present. It clears the item's link and
// flags and deletes both the pattern row and the child rows. After that, Agenda shows the item
// exactly once.
void TestRecurrencePattern::removeUnlinksTheItemAndDeletesThePattern()
{
    const qint64 series = m_db->addWeeklySeries(QStringLiteral("Standup"), at(2027, 1, 11, 10), 30);
    m_db->addOccurrence(series, at(2027, 1, 18, 10), 4, at(2027, 1, 18, 14), at(2027, 1, 18, 15));
    const qint64 patternId = item(QStringLiteral("IRecurrencePatternID"), series).toLongLong();

    TFrmRecurrencePattern::setRunHook([](TFrmRecurrencePattern& form) { form.removeButton()->click(); });
    const RecurrenceDialogResult removed = RunRecurrenceDialog(m_db->dm(), request(series, false, 30), nullptr);
    QCOMPARE(removed.result, 4);
    QVERIFY(removed.patternChanged);
    QVERIFY(m_db->dialogs().shown().isEmpty());
    QCOMPARE(item(QStringLiteral("IRecurrencePatternID"), series).toInt(), 0);
    QCOMPARE(item(QStringLiteral("IsRecurring"), series).toInt(), 0);
    QCOMPARE(item(QStringLiteral("RecurrenceState"), series).toInt(), 0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM IRecurrencePattern WHERE IRecurrencePatternID = ?1"),
                         {patternId})
                 .toInt(),
             0);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE ParentID = ?1"), {series}).toInt(), 0);
    const auto left = Agenda(*m_db->dm().ADOConnectionVelmora(), at(2027, 1, 11), at(2027, 1, 31));
    QCOMPARE(std::count_if(left.begin(), left.end(), [&](const AgendaItem& entry) { return entry.taskId == series; }),
             1);
}

// The first run picks Monthly and then cancels. The second hook clicks nothing, and the run still
// returns 1 without a change. In both cases the unsaved pattern row must be gone and the query
// left out of editing.
void TestRecurrencePattern::cancelOfNewPatternLeavesNoRow()
{
    // Choices made, then Cancel; then a hook that leaves the dialog open.
    TFrmRecurrencePattern::setRunHook([](TFrmRecurrencePattern& form) {
        qobject_cast<QAbstractButton*>(form.control(Tag::Monthly))->click();
        form.cancelButton()->click();
    });
    QCOMPARE(RunRecurrenceDialog(m_db->dm(), request(m_appointment, false, 60), nullptr).result, 1);
    TFrmRecurrencePattern::setRunHook([](TFrmRecurrencePattern&) {});
    const RecurrenceDialogResult left = RunRecurrenceDialog(m_db->dm(), request(m_appointment, false, 60), nullptr);
    QCOMPARE(left.result, 1);
    QVERIFY(!left.patternChanged);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM IRecurrencePattern")).toInt(), 0);
    QCOMPARE(item(QStringLiteral("IsRecurring"), m_appointment).toInt(), 0);
    QVERIFY(!m_db->dm().qryRecurrences()->isEditing());
    QCOMPARE(m_db->dm().qryRecurrences()->recordCount(), 0);
}

// A task due on 14 January whose reminder fires at 16:30, 15 minutes before the start. The
// reminder is linked by a direct UPDATE.
void TestRecurrencePattern::taskRegeneratesAtItsReminderTime()
{
    const qint64 task = m_db->addTask(QStringLiteral("Report"), at(2027, 1, 14));
    const qint64 reminder = m_db->insert(QStringLiteral("INSERT INTO Reminders (ReminderTime, ReminderNewTime, "
                                                        "ReminderMinutesBeforeStart) VALUES (?1, ?1, 15)"),
                                         {at(2027, 1, 14, 16, 30).toDays()});
    m_db->insert(QStringLiteral("UPDATE ITask SET ReminderID = ?1, HasReminder = 1 WHERE ITaskID = ?2"),
                 {reminder, task});

    auto editor = openEditor(task, true);
    // A task's times are not asked for; an unreadable one is no obstacle.
    editor->controls().startTimeText = QStringLiteral("soon");
    editor->ControlClick(Tag::Daily);
    // With regenerate chosen, the type is 0 and the Regenerate flag is 1. The task's start becomes
    // the reminder time, while its due date and the reminder's own values stay as they were.
    editor->ControlClick(Tag::DailyRegenerate);
    QVERIFY2(editor->Ok(), qPrintable(m_db->dialogs().shown().value(0).text));
    QCOMPARE(pattern(QStringLiteral("Regenerate"), task).toInt(), 1);
    QCOMPARE(pattern(QStringLiteral("RecurrenceType"), task).toInt(), 0);
    QCOMPARE(DateTime::fromDays(item(QStringLiteral("StartDate"), task).toDouble()), at(2027, 1, 14, 16, 30));
    QCOMPARE(DateTime::fromDays(item(QStringLiteral("DueDate"), task).toDouble()), at(2027, 1, 14));
    QCOMPARE(DateTime::fromDays(m_db->value(QStringLiteral("SELECT ReminderTime FROM Reminders WHERE ReminderID = ?1"),
                                            {reminder})
                                    .toDouble()),
             at(2027, 1, 14, 16, 30));
    QCOMPARE(m_db->value(QStringLiteral("SELECT ReminderMinutesBeforeStart FROM Reminders WHERE ReminderID = ?1"),
                         {reminder})
                 .toInt(),
             15);

    // Shown again, the regenerate choice is selected.
    auto reopened = openEditor(task, true);
    // Daily choice 2 is the regenerate option on the Daily page.
    QCOMPARE(reopened->controls().kind, RecurrenceKind::Daily);
    QCOMPARE(reopened->controls().dailyChoice, 2);
    // Cancel ends the edit that the reopened editor started.
    reopened->Cancel();
}

// Each row pairs editor choices with the equivalent iCalendar RRULE, which dateutil expands from
// the same start, Tuesday 12 January 2027 at 10:00.
void TestRecurrencePattern::seriesMatchesAnIndependentExpansion_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("rrule");

    // Every 2 days, 5 times: 12, 14, 16, 18 and 20 January.
    QTest::addRow("daily every 2 days, 5 times") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Daily);
        e.controls().dailyEveryText = QStringLiteral("2");
        click(e, Tag::DailyEveryNumber);
        endAfter(e, 5);
    }) << QStringLiteral("FREQ=DAILY;INTERVAL=2;COUNT=5");
    // "Every weekday" is stored as weekly with mask 62, so its rule is a weekly Monday-to-Friday
    // rule.
    QTest::addRow("every weekday") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Daily);
        click(e, Tag::DailyWeekday);
    }) << QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    QTest::addRow("weekly Monday, Wednesday, Friday") << Steps([](RecurrencePatternEditor& e) {
        weeklyOn(e, 2 | 8 | 32);
    }) << QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR");
    // With an interval of 2, WKST decides where each two-week block begins, so it has to match
    // Sunday-based weeks. UNTIL at 23:59:59 keeps 30 June itself in range.
    QTest::addRow("every 2 weeks on Tuesday and Thursday until 30 June") << Steps([](RecurrencePatternEditor& e) {
        weeklyOn(e, 4 | 16);
        e.setBoundText(QStringLiteral("Interval"), QStringLiteral("2"));
        click(e, Tag::WeeklyRecurNumber);
        e.EndPickerChanged(at(2027, 6, 30));
    }) << QStringLiteral("FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH;UNTIL=20270630T235959");
    QTest::addRow("monthly on the last Friday, 6 times") << Steps([](RecurrencePatternEditor& e) {
        lastFridayMonthly(e);
        endAfter(e, 6);
    }) << QStringLiteral("FREQ=MONTHLY;BYDAY=-1FR;COUNT=6");
    // A month too short for the day gets its last day.
    QTest::addRow("monthly on day 31") << Steps([](RecurrencePatternEditor& e) { monthlyDay(e, 31); })
                                       << QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1");
    // BYMONTHDAY=-1 in February is its last day: the 28th, or the 29th in a leap year.
    QTest::addRow("yearly on 29 February") << Steps([](RecurrencePatternEditor& e) { yearlyOn(e, 2, 29); })
                                           << QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
    // BYSETPOS=2 takes the second Monday-to-Friday day of March each year.
    QTest::addRow("yearly on the second weekday of March") << Steps([](RecurrencePatternEditor& e) {
        click(e, Tag::Yearly);
        click(e, Tag::YearlyThe);
        e.setBoundText(QStringLiteral("Instance"), QStringLiteral("2"));
        click(e, Tag::YearlyInstance);
        e.setBoundText(QStringLiteral("MonthOfYear"), QStringLiteral("3"));
        click(e, Tag::YearlyTheMonth);
        e.controls().yearlyDayKind = DayKindIndexOfMask(62);
        click(e, Tag::YearlyDayKind);
    }) << QStringLiteral("FREQ=YEARLY;BYMONTH=3;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=2");
}

void TestRecurrencePattern::seriesMatchesAnIndependentExpansion()
{
    QFETCH(Steps, steps);
    QFETCH(QString, rrule);
    // Tuesday 12 January 2027, 10:00 for an hour.
    const DateTime start = at(2027, 1, 12, 10);
    const qint64 id = m_db->addAppointment(QStringLiteral("Series"), start, start.addMinutes(60));
    auto editor = openEditor(id);
    steps(*editor);
    QVERIFY2(editor->Ok(), qPrintable(m_db->dialogs().shown().value(0).text));

    const DateTime from = at(2027, 1, 1);
    const DateTime to = at(2030, 12, 31);
    QStringList ours;
    for (const AgendaItem& entry : Agenda(*m_db->dm().ADOConnectionVelmora(), from, to))
        if (entry.taskId == id)
            ours << entry.start.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));

    // The script gets four arguments: the rule, the start, and the two inclusive bounds. It prints
    // each start in the same yyyy-MM-dd HH:mm form used for this item's entries.
    const QString script = QStringLiteral(
        "import sys\n"
        "from datetime import datetime\n"
        "from dateutil.rrule import rrulestr\n"
        "rule = rrulestr(sys.argv[1], dtstart=datetime.fromisoformat(sys.argv[2]))\n"
        "for day in rule.between(datetime.fromisoformat(sys.argv[3]), datetime.fromisoformat(sys.argv[4]), inc=True):\n"
        "    print(day.strftime('%Y-%m-%d %H:%M'))\n");
    QProcess python;
    // This test needs /usr/bin/python3 with the dateutil package installed; without them the exit
    // code check fails.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, rrule, start.toQDateTime().toString(Qt::ISODate),
                  from.toQDateTime().toString(Qt::ISODate), to.addDays(1).addMsecs(-1000).toQDateTime().toString(Qt::ISODate)});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList theirs = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An empty expansion would make two empty lists compare equal, so it is refused first.
    QVERIFY(!theirs.isEmpty());
    QCOMPARE(ours, theirs);
}

// Eight rows, one for each combination of appointment or task and the four kinds, tagged like
// "task-weekly". The tag also names the screenshot.
void TestRecurrencePattern::screenshots_data()
{
    QTest::addColumn<bool>("taskMode");
    QTest::addColumn<int>("kindTag");
    const std::pair<const char*, int> kinds[] = {
        {"daily", Tag::Daily}, {"weekly", Tag::Weekly}, {"monthly", Tag::Monthly}, {"yearly", Tag::Yearly}};
    for (const bool taskMode : {false, true})
        for (const auto& [name, tag] : kinds)
            QTest::addRow("%s-%s", taskMode ? "task" : "appointment", name) << taskMode << tag;
}

void TestRecurrencePattern::screenshots()
{
    QFETCH(bool, taskMode);
    QFETCH(int, kindTag);
    const qint64 id = taskMode ? m_db->addTask(QStringLiteral("Report"), at(2027, 1, 14)) : m_appointment;
    const QString name = QStringLiteral("recurrence-") + QString::fromLatin1(QTest::currentDataTag());
    bool shown = false;
    TFrmRecurrencePattern::setRunHook([&](TFrmRecurrencePattern& form) {
        qobject_cast<QAbstractButton*>(form.control(kindTag))->click();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.timeGroup()->isVisible(), !taskMode);
        // The weekly page's regenerate control has its own tag; on the other pages it is the
        // kind's tag plus 13. It is visible only for tasks, while the time group is visible only
        // for appointments.
        const int regenerate = kindTag == Tag::Weekly ? Tag::WeeklyRegenerate : kindTag + 13;
        QCOMPARE(form.control(regenerate)->isVisible(), taskMode);
        // Nothing is cut off: every page fits the dialog's own size.
        QVERIFY(form.width() >= form.sizeHint().width());
        velmora::test::SaveScreenshot(form, name);
        shown = true;
        form.cancelButton()->click();
    });
    // The result is not checked here; `shown` proves that the hook ran and its checks were
    // reached.
    RunRecurrenceDialog(m_db->dm(), request(id, taskMode, 60), nullptr);
    QVERIFY(shown);
}

QTEST_MAIN(TestRecurrencePattern)
#include "tst_recurrence_pattern.moc"
