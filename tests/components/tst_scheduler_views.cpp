// The calendar's control: a series with a changed and a deleted occurrence
// in every view, moving and resizing with the mouse (series choice, the
// window's refusal, overlaps), "+N more", week numbers, typing an event,
// date jumps, the keyboard's walk through events, clipboard, the
// navigator's clicks and drops, the dialogs, readable event text, captions
// in narrow boxes, and the views' scrolling.
#include "components/scheduler/caption_lines.h"
#include "components/scheduler/date_navigator.h"
#include "components/scheduler/day_view.h"
#include "components/scheduler/event_drag_mime.h"
#include "components/scheduler/month_view.h"
#include "components/scheduler/readable_text_color.h"
#include "components/scheduler/recurrence_selection_dialog.h"
#include "components/scheduler/resource_layout_dialog.h"
#include "components/scheduler/scheduler_control.h"
#include "components/scheduler/scheduler_look.h"
#include "components/scheduler/time_grid_view.h"
#include "components/scheduler/year_view.h"
#include "datastore/recurrence_engine.h"
#include "foundation/clock.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace velmora;

// Drives a SchedulerControl through its views with simulated mouse, keyboard and drag-and-drop
// input, then checks the store, the selection, the emitted signals and the layout. Each test
// builds a ControlFixture, which pins the clock to 10:30 on 4 March 2026 before creating a
// fixed-size control with two resources. It then fills the store, often through addSeries, and
// calls show() to choose a view and a day and lay them out. Points come from the view's own
// pointOf, itemAt, cellAt and layoutItems, so the tests follow its geometry. These metatypes let
// DateTime, view kinds and optional recurrence choices pass through QFETCH and QSignalSpy.
Q_DECLARE_METATYPE(velmora::DateTime)
Q_DECLARE_METATYPE(velmora::SchedulerViewKind)
Q_DECLARE_METATYPE(std::optional<velmora::RecurrenceChoice>)

namespace velmora {
// QTest finds this overload through argument-dependent lookup and prints its text when a DateTime
// comparison fails. The copy comes from qstrdup because QTest frees the string with delete[].
char* toString(const DateTime& value)
{
    return qstrdup(qPrintable(value.toIsoText()));
}
} // namespace velmora

namespace {

// Fixed ids let tests find the series and its two exception rows in the store. kAnn and kBen are
// the resource ids the fixture registers.
constexpr qint64 kSeriesId = 10;
constexpr qint64 kChangedId = 11;
constexpr qint64 kDeletedId = 12;
constexpr qint64 kAnn = 1;
constexpr qint64 kBen = 2;

// Hour and minute default to midnight, which the tests use for all-day bounds and for one-day
// ranges such as occurrencesIn(day, next day).
DateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromParts(year, month, day, hour, minute);
}

// Builds a one-off event. The resource defaults to kAnn, the only resource the fixture shows, and
// label 0 means an item without a label colour.
SchedulerEvent plainEvent(DateTime start, DateTime finish, const QString& caption, qint64 resource = kAnn, int label = 0)
{
    SchedulerEvent event;
    event.start = start;
    event.finish = finish;
    event.caption = caption;
    event.resourceId = resource;
    event.labelColor = label;
    return event;
}

// A stand-up every day from Monday 2 March 2026, 9:00 to 10:00; the third
// (Wednesday 4 March) moved to 14:00, the fifth (Friday 6 March) deleted.
void addSeries(SchedulerEventStore& store)
{
    RecurrencePattern pattern;
    pattern.recurrenceType = 0;
    pattern.interval = 1;
    pattern.patternStartDate = at(2026, 3, 2);
    pattern.startTime = DateTime::fromTime(QTime(9, 0));
    pattern.endTime = DateTime::fromTime(QTime(10, 0));
    // The duration of 60 minutes matches the 9:00-10:00 span set just above.
    pattern.duration = 60;
    const RecurringEvent recurring = MakePatternEvent(pattern, false);
    SchedulerEvent series;
    series.id = kSeriesId;
    series.type = etPattern;
    series.start = recurring.start;
    series.finish = recurring.finish;
    series.recurrenceInfo = recurring.recurrenceInfo;
    series.caption = QStringLiteral("Stand-up");
    series.resourceId = kAnn;
    series.labelColor = 0x8CB4F4;
    // The series carries a custom field so that dragOccurrence and clipboard can show that new
    // rows made from an event do not inherit it.
    series.setCustomField(QStringLiteral("ITaskID"), 500);
    store.add(series);

    // makeOccurrence turns the Wednesday 9:00 occurrence into a changed row, which is then moved
    // to 14:00-15:00. The dereference relies on that occurrence existing in the series.
    std::optional<SchedulerEvent> changed = store.makeOccurrence(kSeriesId, at(2026, 3, 4, 9), etCustom);
    changed->id = kChangedId;
    changed->start = at(2026, 3, 4, 14);
    changed->finish = at(2026, 3, 4, 15);
    store.add(*changed);
    // An etException row for Friday 9:00 removes that day's stand-up from every view.
    std::optional<SchedulerEvent> deleted = store.makeOccurrence(kSeriesId, at(2026, 3, 6, 9), etException);
    deleted->id = kDeletedId;
    store.add(*deleted);
}

// A control on screen at a fixed moment, Wednesday 4 March 2026 10:30.
struct ControlFixture {
    // The clock is a member so it lives as long as the control.
    ManualClock clock{at(2026, 3, 4, 10, 30)};
    std::unique_ptr<SchedulerControl> control;

    ControlFixture()
    {
        Clock::install(&clock);
        control = std::make_unique<SchedulerControl>();
        control->setFirstDayOfWeek(1);
        // Only kAnn is marked visible; resourcesAsColumnsAndLayoutDialog starts from that state.
        control->setResources({{kAnn, QStringLiteral("Ann Fisher"), true, -1}, {kBen, QStringLiteral("Ben Ortiz"), false, -1}});
        control->resize(1400, 860);
        control->show();
    }
    // The control is reset before the clock is uninstalled, so it is destroyed while the manual
    // clock is still in place; member destruction alone would run after this body.
    ~ControlFixture()
    {
        control.reset();
        Clock::install(nullptr);
    }
    // Switches the view before moving to the day, then lays out at once so that geometry queries
    // work without a paint.
    SchedulerView* show(SchedulerViewKind kind, QDate day)
    {
        control->setView(kind);
        control->goToDate(day);
        SchedulerView* view = control->activeView();
        view->layoutItems();
        return view;
    }
};

// Reads the view's visible events, so expanded occurrences, changed rows and deleted ones appear
// exactly as the view shows them.
std::vector<SchedulerEvent> eventsStartingOn(SchedulerView* view, QDate day)
{
    std::vector<SchedulerEvent> found;
    for (const SchedulerEvent& event : view->visibleEvents())
        if (event.start.date() == day)
            found.push_back(event);
    return found;
}

// Press, a 3-pixel move near the press, a jump to the target, then the release there; the view
// sees motion both at the start and at the end.
void drag(QWidget* view, QPoint from, QPoint to)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + QPoint(0, 3));
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// A drop as the application delivers one: entering first names the target.
void dropOn(QWidget* target, QPoint point, const QMimeData* mime, Qt::DropAction action)
{
    QDragEnterEvent enter(point, action, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    // The drop reuses the point and action of the enter, so the target handles it at the place it
    // accepted.
    QDropEvent drop(QPointF(point), action, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestSchedulerViews : public QObject {
    Q_OBJECT
private slots:
    void seriesInEveryView_data();
    void seriesInEveryView();
    void dragOccurrence_data();
    void dragOccurrence();
    void overlapRefusedWhenNotAllowed();
    void resizeChangesFinish_data();
    void resizeChangesFinish();
    void moreLinkCountsAndLists();
    void weekNumbers_data();
    void weekNumbers();
    void typingCreatesEvent_data();
    void typingCreatesEvent();
    void monthJumpClampsToMonthEnd_data();
    void monthJumpClampsToMonthEnd();
    void keyboardWalksEvents();
    void clipboard();
    void navigatorClickAndDrop();
    void taskDropSelectsTime();
    void resourcesAsColumnsAndLayoutDialog();
    void recurrenceChoice();
    void readableText_data();
    void readableText();
    void gradientImageMadeOncePerSize();
    void captionLinesBreakBetweenWords_data();
    void captionLinesBreakBetweenWords();
    void paleEventKeepsItsOutline();
    void manyResourceColumnsScrollAcross_data();
    void manyResourceColumnsScrollAcross();
    void timeGridOpensAtWorkStart();
    void screenshots();
};

// Per-view counts of the stand-up after one occurrence is moved within its day and one is deleted.
void TestSchedulerViews::seriesInEveryView_data()
{
    QTest::addColumn<SchedulerViewKind>("kind");
    QTest::addColumn<int>("expectedCount");
    QTest::addRow("day") << SchedulerViewKind::Day << 1;
    // The week shown starts on Sunday 1 March, as navigatorClickAndDrop's Sunday first visible day
    // suggests. It holds stand-ups from 2 to 7 March, six in all, less the deleted Friday, which
    // leaves 5.
    QTest::addRow("week") << SchedulerViewKind::Week << 5;
    // March holds 30 stand-ups from the 2nd, less Friday's, which gives 29. The four April days at
    // the end of the grid add 4.
    QTest::addRow("month") << SchedulerViewKind::Month << 29 + 4; // March and the days of April shown
    // One stand-up a day from 2 March to 31 December is 305 occurrences, and the deleted Friday
    // leaves 304.
    QTest::addRow("year") << SchedulerViewKind::Year << 304;
}

void TestSchedulerViews::seriesInEveryView()
{
    QFETCH(SchedulerViewKind, kind);
    QFETCH(int, expectedCount);
    ControlFixture fixture;
    addSeries(fixture.control->store());
    SchedulerView* view = fixture.show(kind, QDate(2026, 3, 4));

    QCOMPARE(int(view->visibleEvents().size()), expectedCount);
    // The changed one shows at its new time, the deleted one not at all.
    const std::vector<SchedulerEvent> wednesday = eventsStartingOn(view, QDate(2026, 3, 4));
    QCOMPARE(int(wednesday.size()), 1);
    QCOMPARE(wednesday.front().id, kChangedId);
    QCOMPARE(wednesday.front().start, at(2026, 3, 4, 14));
    QVERIFY(eventsStartingOn(view, QDate(2026, 3, 6)).empty());

    // What is painted where a click lands is the changed event.
    const auto changedItem = std::find_if(view->layoutItems().begin(), view->layoutItems().end(),
                                          [](const SchedulerLayoutItem& item) { return item.event.id == kChangedId; });
    QVERIFY(changedItem != view->layoutItems().end());
    // A click at the centre of the changed item must resolve to the etCustom row, not to a plain
    // occurrence of the series.
    const std::optional<SchedulerLayoutItem> hit = view->itemAt(changedItem->rect.center());
    QVERIFY(hit);
    QCOMPARE(hit->event.type, etCustom);
    // The year view only marks days, so it is checked through markedDays. The other views must
    // have no item where Friday's 9:30 would be; the month view asks pointOf for a day-cell point.
    if (kind == SchedulerViewKind::Year) {
        QVERIFY(static_cast<YearView*>(view)->markedDays().contains(QDate(2026, 3, 4)));
        QVERIFY(!static_cast<YearView*>(view)->markedDays().contains(QDate(2026, 3, 6)));
    } else {
        QVERIFY(!view->itemAt(view->pointOf(at(2026, 3, 6, 9, 30), kAnn, kind == SchedulerViewKind::Month)));
    }
}

// The series starts at 9:00 on 2 March. Only the Series choice shifts it by the drag's two days
// and two hours, to 11:00 on 4 March. Moving one occurrence adds a row, and cancelling or a
// refusal changes nothing.
void TestSchedulerViews::dragOccurrence_data()
{
    QTest::addColumn<std::optional<RecurrenceChoice>>("choice");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("storeGrowth");
    QTest::addColumn<DateTime>("seriesStart"); // the series' first occurrence afterwards

    QTest::addRow("this occurrence") << std::optional(RecurrenceChoice::Occurrence) << true << 1 << at(2026, 3, 2, 9);
    QTest::addRow("the series") << std::optional(RecurrenceChoice::Series) << true << 0 << at(2026, 3, 4, 11);
    QTest::addRow("cancelled") << std::optional<RecurrenceChoice>() << true << 0 << at(2026, 3, 2, 9);
    QTest::addRow("refused by the window") << std::optional(RecurrenceChoice::Occurrence) << false << 0
                                           << at(2026, 3, 2, 9);
}

void TestSchedulerViews::dragOccurrence()
{
    QFETCH(std::optional<RecurrenceChoice>, choice);
    QFETCH(bool, accept);
    QFETCH(int, storeGrowth);
    QFETCH(DateTime, seriesStart);

    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    addSeries(store);
    int asked = 0;
    std::vector<SchedulerEvent> offered;
    SchedulerHooks hooks;
    // The checks sit in an inner void lambda because QCOMPARE returns on failure, which the outer
    // lambda, returning an optional, could not do.
    hooks.chooseRecurrence = [&](const SchedulerEvent& event, RecurrenceSelectionMode mode) {
        ++asked;
        [&] {
            QCOMPARE(mode, RecurrenceSelectionMode::Drag);
            QCOMPARE(event.type, etOccurrence);
        }();
        return choice;
    };
    // Records the events offered for the drop and answers with the row's accept flag, in place of
    // the window's decision.
    hooks.acceptDrop = [&](const SchedulerEvent&, const std::vector<SchedulerEvent>& dropped) {
        offered = dropped;
        return accept;
    };
    fixture.control->setHooks(hooks);
    SchedulerView* view = fixture.show(SchedulerViewKind::Week, QDate(2026, 3, 3));
    const int before = store.count();
    // The spy's first argument is the id of the event written, which the checks below look up.
    QSignalSpy modified(&store, &SchedulerEventStore::eventModified);

    // Tuesday's 9:00 occurrence to Thursday 11:00: two days and two hours on.
    drag(view, view->pointOf(at(2026, 3, 3, 9)), view->pointOf(at(2026, 3, 5, 11)));

    // The choice is asked exactly once per drag, whatever the later outcome.
    QCOMPARE(asked, 1);
    QCOMPARE(store.count(), before + storeGrowth);
    QCOMPARE(store.find(kSeriesId)->start, seriesStart);
    // The recurrence info's start date must move together with the series start.
    QCOMPARE(store.find(kSeriesId)->recurrenceInfo.start.datePart(), seriesStart.datePart());
    // An accepted single-occurrence move writes one new etCustom row for Tuesday's occurrence. It
    // keeps the series as parent and the one-hour length, so the finish is 12:00, and Tuesday is
    // left empty in the view.
    if (choice && *choice == RecurrenceChoice::Occurrence && accept) {
        QCOMPARE(modified.count(), 1);
        const SchedulerEvent* moved = store.find(modified.at(0).at(0).toLongLong());
        QVERIFY(moved);
        QCOMPARE(moved->type, etCustom);
        QCOMPARE(moved->parentId, kSeriesId);
        QCOMPARE(moved->recurrenceIndex, 2);
        QCOMPARE(moved->start, at(2026, 3, 5, 11));
        QCOMPARE(moved->finish, at(2026, 3, 5, 12));
        // A new occurrence row, not the series' own.
        QVERIFY(!moved->customFields.contains(QStringLiteral("ITaskID")));
        QVERIFY(eventsStartingOn(view, QDate(2026, 3, 3)).empty());
        return;
    }
    // Whenever a choice was made, the window saw exactly one event, even when it then refused the
    // drop.
    if (choice)
        QCOMPARE(int(offered.size()), 1);
    // Only the accepted series move writes to the store; a cancelled or refused drag emits
    // nothing.
    QCOMPARE(modified.count(), choice && accept ? 1 : 0);
    // After a cancel or a refusal, Tuesday still has its original 9:00 occurrence in the store.
    if (!choice || !accept) {
        const std::vector<SchedulerEvent> tuesday = store.occurrencesIn(at(2026, 3, 3), at(2026, 3, 4));
        QCOMPARE(int(tuesday.size()), 1);
        QCOMPARE(tuesday.front().start, at(2026, 3, 3, 9));
    }
}

void TestSchedulerViews::overlapRefusedWhenNotAllowed()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    const qint64 meeting = store.add(plainEvent(at(2026, 3, 4, 9), at(2026, 3, 4, 10), QStringLiteral("Meeting")));
    store.add(plainEvent(at(2026, 3, 4, 11), at(2026, 3, 4, 12), QStringLiteral("Call")));
    store.add(plainEvent(at(2026, 3, 4, 13), at(2026, 3, 4, 14), QStringLiteral("Ben's"), kBen));
    fixture.control->setAllowOverlap(false);
    SchedulerView* view = fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4));

    // Moving Meeting to 11:30 would make it run into Call's 11:00-12:00, so with overlaps off it
    // stays at 9:00.
    drag(view, view->pointOf(at(2026, 3, 4, 9)), view->pointOf(at(2026, 3, 4, 11, 30)));
    QCOMPARE(store.find(meeting)->start, at(2026, 3, 4, 9));
    // Another resource's event is no obstacle.
    drag(view, view->pointOf(at(2026, 3, 4, 9)), view->pointOf(at(2026, 3, 4, 13)));
    QCOMPARE(store.find(meeting)->start, at(2026, 3, 4, 13));
}

void TestSchedulerViews::resizeChangesFinish_data()
{
    QTest::addColumn<SchedulerViewKind>("kind");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<DateTime>("to");
    QTest::addColumn<DateTime>("expectedFinish");
    // Dragging the bottom edge to the 15:30 position is expected to give 16:00 in both time views.
    // The all-day fair, covering 4 and 5 March, ends at midnight after 7 March once its right edge
    // is dragged into that day.
    QTest::addRow("day view, bottom edge") << SchedulerViewKind::Day << false << at(2026, 3, 4, 15, 30) << at(2026, 3, 4, 16);
    QTest::addRow("time grid, right edge") << SchedulerViewKind::TimeGrid << false << at(2026, 3, 4, 15, 30) << at(2026, 3, 4, 16);
    QTest::addRow("month, right edge") << SchedulerViewKind::Month << true << at(2026, 3, 7) << at(2026, 3, 8);
}

void TestSchedulerViews::resizeChangesFinish()
{
    QFETCH(SchedulerViewKind, kind);
    QFETCH(bool, allDay);
    QFETCH(DateTime, to);
    QFETCH(DateTime, expectedFinish);
    ControlFixture fixture;
    SchedulerEvent event = allDay ? plainEvent(at(2026, 3, 4), at(2026, 3, 6), QStringLiteral("Fair"))
                                  : plainEvent(at(2026, 3, 4, 13), at(2026, 3, 4, 14), QStringLiteral("Review"));
    event.allDay = allDay;
    const qint64 id = fixture.control->store().add(event);
    SchedulerView* view = fixture.show(kind, QDate(2026, 3, 4));
    QCOMPARE(int(view->layoutItems().size()), 1);
    const QRectF box = view->layoutItems().front().rect;
    // Only the day view runs time downward; the time grid and the month view are resized along x.
    const bool vertical = kind == SchedulerViewKind::Day;
    // The grab point sits 2 pixels inside the bottom or right edge, so the press lands on the
    // event's edge and not just past it.
    const QPoint edge = vertical ? QPoint(int(box.center().x()), int(box.bottom()) - 2)
                                 : QPoint(int(box.right()) - 2, int(box.center().y()));
    // The target keeps the grab point's other coordinate, so the pointer moves only along the
    // resize axis and stays on the event's own row or column.
    QPoint target = view->pointOf(to, kAnn, allDay);
    if (vertical)
        target.setX(edge.x());
    else
        target.setY(edge.y());
    drag(view, edge, target);
    // A resize must leave the start unchanged.
    QCOMPARE(fixture.control->store().find(id)->start, event.start);
    QCOMPARE(fixture.control->store().find(id)->finish, expectedFinish);
}

void TestSchedulerViews::moreLinkCountsAndLists()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    // beginUpdate and endUpdate bracket the eleven additions as one batch.
    store.beginUpdate();
    // Ten one-hour visits from 8:00 to 17:00 on 10 March, more than one month cell can show.
    for (int i = 0; i < 10; ++i)
        store.add(plainEvent(at(2026, 3, 10, 8 + i), at(2026, 3, 10, 9 + i), QStringLiteral("Visit %1").arg(i)));
    store.add(plainEvent(at(2026, 4, 2, 9), at(2026, 4, 2, 10), QStringLiteral("Next month")));
    store.endUpdate();
    // The smaller window makes sure the 10 March cell cannot fit all ten visits.
    fixture.control->resize(1100, 700);
    auto* month = static_cast<MonthView*>(fixture.show(SchedulerViewKind::Month, QDate(2026, 3, 10)));

    QCOMPARE(int(month->moreLinks().size()), 1);
    const MonthView::MoreLink link = month->moreLinks().front();
    QCOMPARE(link.day, QDate(2026, 3, 10));
    const auto shownThatDay = std::count_if(month->layoutItems().begin(), month->layoutItems().end(),
                                            [](const SchedulerLayoutItem& item) { return item.event.start.date() == QDate(2026, 3, 10); });
    QVERIFY(shownThatDay >= 1);
    // The visits drawn in the cell plus the link's hidden count must account for all ten exactly
    // once.
    QCOMPARE(int(shownThatDay) + link.hidden, 10);
    // A day of the next month shows its event and can be picked.
    const auto april = std::find_if(month->layoutItems().begin(), month->layoutItems().end(),
                                    [](const SchedulerLayoutItem& item) { return item.event.caption == QLatin1String("Next month"); });
    QVERIFY(april != month->layoutItems().end());
    // An event on a trailing day of the next month must still be clickable and take the focus.
    QTest::mouseClick(month, Qt::LeftButton, {}, april->rect.center().toPoint());
    QCOMPARE(fixture.control->focusedEvent()->caption, QStringLiteral("Next month"));

    // Clicking the link opens the day list with all ten visits in start order. Activating an item
    // focuses that event in the control.
    QTest::mouseClick(month, Qt::LeftButton, {}, link.rect.center().toPoint());
    QListWidget* list = month->dayList();
    QVERIFY(list);
    QCOMPARE(list->count(), 10);
    QVERIFY(list->item(0)->text().endsWith(QStringLiteral("Visit 0")));
    QVERIFY(list->item(9)->text().endsWith(QStringLiteral("Visit 9")));
    emit list->itemActivated(list->item(9));
    QCOMPARE(fixture.control->focusedEvent()->caption, QStringLiteral("Visit 9"));
}

void TestSchedulerViews::weekNumbers_data()
{
    QTest::addColumn<int>("firstDayOfWeek");
    QTest::addRow("weeks from Sunday") << 1;
    QTest::addRow("weeks from Monday") << 2;
}

void TestSchedulerViews::weekNumbers()
{
    QFETCH(int, firstDayOfWeek);
    ControlFixture fixture;
    fixture.control->setFirstDayOfWeek(firstDayOfWeek);
    fixture.control->setShowWeekNumbers(true);
    auto* month = static_cast<MonthView*>(fixture.show(SchedulerViewKind::Month, QDate(2027, 1, 1)));
    // 1 January 2027 is a Friday in the last ISO week of 2026, 53, and Monday 4 January opens week
    // 1.
    QCOMPARE(month->shownWeekNumber(QDate(2027, 1, 1)), 53);
    QCOMPARE(month->shownWeekNumber(QDate(2027, 1, 4)), 1);
    // 31 January 2027 is a Sunday in ISO week 4. With firstDayOfWeek 1, the row for weeks from
    // Sunday, that Sunday opens week 5.
    QCOMPARE(month->shownWeekNumber(QDate(2027, 1, 31)), firstDayOfWeek == 1 ? 5 : 4);
    fixture.control->setShowWeekNumbers(false);
    // With numbers turned off, every day reports -1.
    QCOMPARE(month->shownWeekNumber(QDate(2027, 1, 4)), -1);
}

void TestSchedulerViews::typingCreatesEvent_data()
{
    QTest::addColumn<SchedulerViewKind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<DateTime>("expectedStart");
    QTest::addColumn<DateTime>("expectedFinish");
    QTest::addColumn<bool>("allDay");
    // Each case extends the selection with two Shift+arrow presses, then types a caption. Month:
    // 10 to 13 March, three all-day days with the finish at midnight. Time views: 8:00 to 9:30.
    QTest::addRow("month: three days") << SchedulerViewKind::Month << int(Qt::Key_Right) << at(2026, 3, 10) << at(2026, 3, 13) << true;
    QTest::addRow("time grid: ninety minutes") << SchedulerViewKind::TimeGrid << int(Qt::Key_Right) << at(2026, 3, 10, 8) << at(2026, 3, 10, 9, 30) << false;
    QTest::addRow("day: ninety minutes") << SchedulerViewKind::Day << int(Qt::Key_Down) << at(2026, 3, 10, 8) << at(2026, 3, 10, 9, 30) << false;
}

void TestSchedulerViews::typingCreatesEvent()
{
    QFETCH(SchedulerViewKind, kind);
    QFETCH(int, key);
    QFETCH(DateTime, expectedStart);
    QFETCH(DateTime, expectedFinish);
    QFETCH(bool, allDay);
    ControlFixture fixture;
    SchedulerView* view = fixture.show(kind, QDate(2026, 3, 10));
    view->setFocus();
    QSignalSpy modified(&fixture.control->store(), &SchedulerEventStore::eventModified);

    QTest::keyClick(view, Qt::Key(key), Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(fixture.control->selection().start, expectedStart);
    QCOMPARE(fixture.control->selection().finish, expectedFinish);
    // Typing a printable key on a selection opens the in-place editor holding that letter, so the
    // rest of the word goes into the editor, making "Lunch".
    QTest::keyClicks(view, QStringLiteral("L"));
    QLineEdit* editor = view->inPlaceEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("unch"));
    // Return commits the editor and writes one plain, non-recurring event for the only visible
    // resource.
    QTest::keyClick(editor, Qt::Key_Return);

    QCOMPARE(modified.count(), 1);
    const SchedulerEvent* added = fixture.control->store().find(modified.at(0).at(0).toLongLong());
    QVERIFY(added);
    QCOMPARE(added->caption, QStringLiteral("Lunch"));
    QCOMPARE(added->start, expectedStart);
    QCOMPARE(added->finish, expectedFinish);
    QCOMPARE(added->allDay, allDay);
    QCOMPARE(added->resourceId, kAnn);
    QCOMPARE(added->type, etNone);
}

void TestSchedulerViews::monthJumpClampsToMonthEnd_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    // PageDown and PageUp move by a month and clamp the day to the target month's length. 31
    // October gives 30 November, and 31 January gives 28 February in 2027. 31 March 2028 gives 29
    // February because 2028 is a leap year.
    QTest::addRow("Oct 31 + 1 month") << QDate(2026, 10, 31) << int(Qt::Key_PageDown) << QDate(2026, 11, 30);
    QTest::addRow("Jan 31 + 1 month") << QDate(2027, 1, 31) << int(Qt::Key_PageDown) << QDate(2027, 2, 28);
    QTest::addRow("Mar 31 - 1 month, leap year") << QDate(2028, 3, 31) << int(Qt::Key_PageUp) << QDate(2028, 2, 29);
}

void TestSchedulerViews::monthJumpClampsToMonthEnd()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    ControlFixture fixture;
    auto* month = static_cast<MonthView*>(fixture.show(SchedulerViewKind::Month, from));
    QTest::keyClick(month, Qt::Key(key));
    QCOMPARE(fixture.control->selectedDays(), QList<QDate>{expected});
    // The month view follows the new day, reporting the first day of that month.
    QCOMPARE(month->month(), QDate(expected.year(), expected.month(), 1));
}

void TestSchedulerViews::keyboardWalksEvents()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    // The events are added out of start order, so the Tab walk shows sorting by start, not by
    // insertion.
    store.add(plainEvent(at(2026, 3, 4, 15), at(2026, 3, 4, 16), QStringLiteral("Late")));
    store.add(plainEvent(at(2026, 3, 4, 8), at(2026, 3, 4, 9), QStringLiteral("Early")));
    store.add(plainEvent(at(2026, 3, 4, 11), at(2026, 3, 4, 12), QStringLiteral("Middle")));
    SchedulerView* view = fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4));
    QSignalSpy open(fixture.control.get(), &SchedulerControl::openEventRequested);
    QSignalSpy remove(fixture.control.get(), &SchedulerControl::deleteRequested);

    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view, Qt::Key_Tab);
        walked << fixture.control->focusedEvent()->caption;
    }
    // The fourth Tab wraps from the last event back to the first, and Backtab from the first wraps
    // to the last.
    QCOMPARE(walked, (QStringList{"Early", "Middle", "Late", "Early"}));
    QTest::keyClick(view, Qt::Key_Backtab);
    QCOMPARE(fixture.control->focusedEvent()->caption, QStringLiteral("Late"));
    // Return and Delete only emit requests here; the checks count signals, not store changes.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(open.count(), 1);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(remove.count(), 1);

    // Ctrl+click adds to the selection.
    const QPoint early = view->pointOf(at(2026, 3, 4, 8));
    // With Late focused, Ctrl+click on Early adds it, which makes two selected events.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, early);
    QCOMPARE(int(fixture.control->selectedEvents().size()), 2);
    QSignalSpy menu(fixture.control.get(), &SchedulerControl::contextMenuRequested);
    // A right click on Middle reports an Event hit and also moves the focus there.
    QTest::mouseClick(view, Qt::RightButton, {}, view->pointOf(at(2026, 3, 4, 11)));
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).value<SchedulerHitKind>(), SchedulerHitKind::Event);
    QCOMPARE(fixture.control->focusedEvent()->caption, QStringLiteral("Middle"));
    // The time ruler has a menu of its own.
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(10, view->pointOf(at(2026, 3, 4, 11)).y()));
    QCOMPARE(menu.at(1).at(0).value<SchedulerHitKind>(), SchedulerHitKind::TimeRuler);
    QSignalSpy fresh(fixture.control.get(), &SchedulerControl::newEventRequested);
    // A double click on empty 19:00 asks for a new event. A double click on Early asks to open it,
    // which is the second open request, and focuses it.
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->pointOf(at(2026, 3, 4, 19)));
    QCOMPARE(fresh.count(), 1);
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->pointOf(at(2026, 3, 4, 8)));
    QCOMPARE(open.count(), 2);
    QCOMPARE(fixture.control->focusedEvent()->caption, QStringLiteral("Early"));
}

void TestSchedulerViews::clipboard()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    SchedulerEvent visit = plainEvent(at(2026, 3, 4, 9), at(2026, 3, 4, 10, 30), QStringLiteral("Dentist"));
    visit.setCustomField(QStringLiteral("ITaskID"), 77);
    const qint64 id = store.add(visit);
    SchedulerView* view = fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4));
    // Nothing has been copied yet, so paste is unavailable.
    QVERIFY(!fixture.control->canPaste());

    // The click selects the Dentist event, which copySelection then puts on the clipboard, with
    // its caption as the plain text.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->pointOf(at(2026, 3, 4, 9)));
    fixture.control->copySelection();
    QVERIFY(fixture.control->canPaste());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Dentist"));
    fixture.control->goToDate(QDate(2026, 3, 5));
    SchedulerSelection at14;
    at14.start = at(2026, 3, 5, 14);
    at14.finish = at(2026, 3, 5, 14, 30);
    at14.resourceId = kAnn;
    fixture.control->setSelection(at14);
    QSignalSpy modified(&store, &SchedulerEventStore::eventModified);
    // Pasting at the 14:00 selection keeps the copy's 90-minute length, so it ends at 15:30. It
    // gets a new id and none of the original's custom fields.
    fixture.control->paste();
    QCOMPARE(modified.count(), 1);
    const SchedulerEvent* copy = store.find(modified.at(0).at(0).toLongLong());
    QVERIFY(copy && copy->id != id);
    QCOMPARE(copy->start, at(2026, 3, 5, 14));
    QCOMPARE(copy->finish, at(2026, 3, 5, 15, 30));
    QVERIFY(!copy->customFields.contains(QStringLiteral("ITaskID")));

    // Cutting the original leaves only the pasted copy in the store.
    fixture.control->selectEvents({*store.find(id)});
    fixture.control->cutSelection();
    QVERIFY(!store.find(id));
    QCOMPARE(store.count(), 1);
}

void TestSchedulerViews::navigatorClickAndDrop()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    const qint64 id = store.add(plainEvent(at(2026, 3, 4, 9, 15), at(2026, 3, 4, 10), QStringLiteral("Physio")));
    fixture.show(SchedulerViewKind::Week, QDate(2026, 3, 4));
    DateNavigator* navigator = fixture.control->navigator();
    // The navigator marks only the days that hold events.
    QVERIFY(navigator->hasEvents(QDate(2026, 3, 4)));
    QVERIFY(!navigator->hasEvents(QDate(2026, 3, 5)));

    // Clicking 19 March in the navigator selects that day, and the week view then starts on Sunday
    // 15 March.
    QTest::mouseClick(navigator, Qt::LeftButton, {}, navigator->dayRect(QDate(2026, 3, 19)).center());
    QCOMPARE(fixture.control->selectedDays().front(), QDate(2026, 3, 19));
    QCOMPARE(fixture.control->firstVisibleDay(), QDate(2026, 3, 15));

    // EventMimeData returns a new object, which the unique_ptr owns. Dropping it on 12 March moves
    // the date and keeps the time, 9:15-10:00.
    std::unique_ptr<QMimeData> mime(EventMimeData(*store.find(id)));
    dropOn(navigator, navigator->dayRect(QDate(2026, 3, 12)).center(), mime.get(), Qt::MoveAction);
    QCOMPARE(store.find(id)->start, at(2026, 3, 12, 9, 15));
    QCOMPARE(store.find(id)->finish, at(2026, 3, 12, 10));
}

void TestSchedulerViews::taskDropSelectsTime()
{
    ControlFixture fixture;
    SchedulerView* view = fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4));
    QSignalSpy dropped(fixture.control.get(), &SchedulerControl::taskDropped);
    QMimeData mime;
    // A task drop carries the task id as text under kTaskMimeType, and the control reports it with
    // the selection under the drop point.
    mime.setData(kTaskMimeType, "42");
    dropOn(view, view->pointOf(at(2026, 3, 4, 13)), &mime, Qt::CopyAction);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).toLongLong(), 42);
    const auto selection = dropped.at(0).at(1).value<SchedulerSelection>();
    // The selection reported starts at the drop time and is 30 minutes long.
    QCOMPARE(selection.start, at(2026, 3, 4, 13));
    QCOMPARE(selection.finish, at(2026, 3, 4, 13, 30));
}

void TestSchedulerViews::resourcesAsColumnsAndLayoutDialog()
{
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    store.add(plainEvent(at(2026, 3, 4, 9), at(2026, 3, 4, 10), QStringLiteral("Ann's")));
    store.add(plainEvent(at(2026, 3, 4, 9), at(2026, 3, 4, 10), QStringLiteral("Ben's"), kBen));
    auto* day = static_cast<DayView*>(fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4)));
    // Only kAnn is visible at first, so the event of the other resource is not shown.
    QCOMPARE(int(day->visibleEvents().size()), 1);

    ResourceLayoutDialog dialog(*fixture.control);
    QCOMPARE(dialog.list()->count(), 2);
    QCOMPARE(dialog.checkedIds(), QList<qint64>{kAnn});
    // apply shows both resources, and the day view splits into one column per resource.
    ResourceLayoutDialog::apply(*fixture.control, {kAnn, kBen});
    QCOMPARE(int(fixture.control->visibleResources().size()), 2);
    QCOMPARE(int(day->visibleEvents().size()), 2);
    // Each resource its own column: same time, side by side at full width.
    const std::vector<SchedulerLayoutItem>& items = day->layoutItems();
    QCOMPARE(int(items.size()), 2);
    // Same time, so same top; separate columns, so the boxes never overlap.
    QCOMPARE(items[0].rect.top(), items[1].rect.top());
    QVERIFY(!items[0].rect.intersects(items[1].rect));
    QCOMPARE(day->cellAt(items[1].rect.center())->resourceId, items[1].event.resourceId);

    // A move into the other resource's column hands the event over.
    const SchedulerLayoutItem ann = items[0].event.resourceId == kAnn ? items[0] : items[1];
    const SchedulerLayoutItem ben = items[0].event.resourceId == kBen ? items[0] : items[1];
    // The drag goes to the other resource's column, four slot heights lower. This moves the start
    // from 9:00 to 11:00 and reassigns the event.
    drag(day, ann.rect.center().toPoint(), QPoint(int(ben.rect.center().x()), int(ann.rect.center().y()) + day->slotHeight() * 4));
    const SchedulerEvent* moved = store.find(ann.event.id);
    QCOMPARE(moved->resourceId, kBen);
    QCOMPARE(moved->start, at(2026, 3, 4, 11));
}

void TestSchedulerViews::recurrenceChoice()
{
    SchedulerEvent event;
    event.caption = QStringLiteral("Stand-up");
    // The Delete texts come in the order Occurrence, Series, ThisAndFollowing, and the radio
    // buttons follow the same order.
    QCOMPARE(RecurrenceSelectionDialog::choiceTexts(RecurrenceSelectionMode::Delete),
             (QStringList{"Delete this occurrence.", "Delete the series.", "Delete this and all following occurrences."}));
    RecurrenceSelectionDialog dialog(event, RecurrenceSelectionMode::Drag);
    // A new dialog starts on the single occurrence.
    QCOMPARE(dialog.choice(), RecurrenceChoice::Occurrence);
    const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[2]->text(), QStringLiteral("Move this and all following occurrences."));
    buttons[1]->setChecked(true);
    QCOMPARE(dialog.choice(), RecurrenceChoice::Series);

    SchedulerHooks hooks;
    // With the hook set, ChooseRecurrence returns its answer directly, nullopt included, and no
    // parent widget is needed.
    hooks.chooseRecurrence = [](const SchedulerEvent&, RecurrenceSelectionMode mode) -> std::optional<RecurrenceChoice> {
        if (mode == RecurrenceSelectionMode::Open)
            return RecurrenceChoice::ThisAndFollowing;
        return std::nullopt;
    };
    QCOMPARE(ChooseRecurrence(hooks, event, RecurrenceSelectionMode::Open, nullptr), RecurrenceChoice::ThisAndFollowing);
    QCOMPARE(ChooseRecurrence(hooks, event, RecurrenceSelectionMode::Delete, nullptr), std::nullopt);
}

void TestSchedulerViews::readableText_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addRow("light palette") << false;
    QTest::addRow("dark palette") << true;
}

void TestSchedulerViews::readableText()
{
    QFETCH(bool, dark);
    QPalette palette;
    // Each label's fill must give its chosen text colour a contrast ratio of at least 4.5, the
    // WCAG level for normal text, on both a light and a dark base.
    palette.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
    palette.setColor(QPalette::Text, dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(Qt::black));
    // The calendar's ten label colours (0x00BBGGRR) and the light green of
    // an item without one.
    const int labels[] = {0x8C8CF4, 0xF4B48C, 0x9CDCA8, 0x8CE0F4, 0x7CB0F4, 0xDCDC9C, 0xF0B4C8, 0xDCB4F0, 0xA0C8DC, 0xC8C8C8, 0};
    for (int label : labels) {
        const QColor fill = EventFillColor(label, palette);
        const double ratio = ContrastRatio(ReadableTextColor(fill), fill);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("label %1: %2").arg(label, 6, 16).arg(ratio)));
    }
    // Black on white is the largest ratio the formula gives, 21.
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white)), 21);
    // This dark fill gets white text.
    QCOMPARE(ReadableTextColor(QColor(0x1d, 0x4e, 0xd8)), QColor(Qt::white));
}

void TestSchedulerViews::gradientImageMadeOncePerSize()
{
    ControlFixture fixture;
    SchedulerGradients gradients;
    gradients.on = true;
    gradients.dayHeader.on = true;
    gradients.dayHeader.from = QColor(0xf0, 0xf0, 0x50);
    gradients.navigatorHeader.on = true;
    fixture.control->setGradients(gradients);
    SchedulerView* view = fixture.show(SchedulerViewKind::Month, QDate(2026, 3, 4));
    // The cache counts its builds, which shows whether the day-header image is remade or reused.
    const GradientImageCache& cache = fixture.control->look().cache(SchedulerElement::DayHeader);
    view->grab();
    view->grab();
    // Two grabs at the same size build the image once. The resize then forces one more build.
    QCOMPARE(cache.builds(), 1);
    fixture.control->resize(1200, 860);
    view->grab();
    QCOMPARE(cache.builds(), 2);
    // The navigator's header is framed in blue over its gradient.
    const QImage navigator = fixture.control->navigator()->grab().toImage();
    // Row 2 of the navigator's grab must contain at least one pure blue pixel from the header
    // frame.
    bool blue = false;
    for (int x = 0; x < navigator.width() && !blue; ++x)
        blue = navigator.pixelColor(x, 2) == QColor(0, 0, 255);
    QVERIFY(blue);
}

void TestSchedulerViews::captionLinesBreakBetweenWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the box is as wide as this text
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("expectedLines");
    // The box width is the advance of widthOf in the application font, so rows hold for any font.
    // For example "Plan agathe review" in a box as wide as "agathe" is expected to break into
    // three lines.
    QTest::addRow("wide box, one line") << "Client meeting" << "Client meeting and more" << 3 << 1;
    QTest::addRow("words on their own lines") << "Plan agathe review" << "agathe" << 3 << 3;
    QTest::addRow("long word cut, not broken") << "Documentation review" << "Documen" << 4 << 1;
    QTest::addRow("word fits, its ellipsis not") << "Documentation agathe" << "Documentation" << 1 << 1;
    QTest::addRow("leftover words marked") << "Quarterly budget review with the board" << "Quarterly budget" << 2 << 2;
    QTest::addRow("too narrow for any word") << "Documentation" << "Do" << 3 << 0;
    QTest::addRow("no lines allowed") << "Stand-up" << "Stand-up call" << 0 << 0;
    QTest::addRow("blank text") << "  " << "Stand-up" << 2 << 0;
}

void TestSchedulerViews::captionLinesBreakBetweenWords()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, maxLines);
    QFETCH(int, expectedLines);
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(widthOf);
    // Every line returned must fit the width and consist of whole words. Only a line ending in an
    // ellipsis may end with the start of a word, and that start must have at least three letters.
    const QStringList lines = CaptionLines(text, metrics, width, maxLines);
    QCOMPARE(int(lines.size()), expectedLines);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // U+2026 is the single-character ellipsis that CaptionLines is expected to append to a cut
    // line.
    const QChar ellipsis(0x2026);
    for (const QString& line : lines) {
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        const bool cut = line.endsWith(ellipsis);
        const QStringList parts = line.chopped(cut ? 1 : 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(!parts.isEmpty(), qPrintable(line));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (words.contains(parts[i]))
                continue;
            // Only the last word of a cut line may be a word's start, and
            // then one of a few letters at least.
            const bool start = std::any_of(words.begin(), words.end(), [&](const QString& w) { return w.startsWith(parts[i]); });
            QVERIFY2(cut && i == parts.size() - 1 && start && parts[i].size() >= 3, qPrintable(line));
        }
    }
}

void TestSchedulerViews::paleEventKeepsItsOutline()
{
    // A white label on a white page: only the outline shows the box.
    ControlFixture fixture;
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    SchedulerLook& look = fixture.control->look();
    look.setPalette(palette);
    // The 120x60 image is filled white first, so any non-white pixel comes from PaintEventBox.
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SchedulerEvent event = plainEvent(at(2026, 3, 4, 9), at(2026, 3, 4, 10), QString(), kAnn, 0xFFFFFF);
    PaintEventBox(painter, look, QRectF(10, 10, 100, 40), event, EventBoxStyle());
    painter.end();
    // Checks four pixels stepping from (x0, y0) by (dx, dy) and reports whether any of them is not
    // white. This allows for a line drawn a pixel or two off the exact edge.
    const auto marked = [&](int x0, int y0, int dx, int dy) {
        for (int i = 0; i < 4; ++i)
            if (image.pixelColor(x0 + i * dx, y0 + i * dy) != QColor(Qt::white))
                return true;
        return false;
    };
    // The box spans 10-110 by 10-50, so these probes cross the top edge near y 10, the bottom edge
    // near y 50, the right edge near x 110 and the left bar from x 11.
    QVERIFY(marked(60, 9, 0, 1));  // top edge
    QVERIFY(marked(60, 47, 0, 1)); // bottom edge
    QVERIFY(marked(108, 30, 1, 0) || marked(106, 30, 1, 0)); // right edge
    QVERIFY(marked(11, 30, 1, 0)); // the bar on the left
}

void TestSchedulerViews::manyResourceColumnsScrollAcross_data()
{
    QTest::addColumn<SchedulerViewKind>("kind");
    QTest::addColumn<bool>("scrolls");
    QTest::addRow("week") << SchedulerViewKind::Week << true;
    QTest::addRow("work week") << SchedulerViewKind::WorkWeek << true;
    QTest::addRow("day") << SchedulerViewKind::Day << false;
}

void TestSchedulerViews::manyResourceColumnsScrollAcross()
{
    QFETCH(SchedulerViewKind, kind);
    QFETCH(bool, scrolls);
    ControlFixture fixture;
    // Four visible resources in an 800-pixel-wide window.
    fixture.control->setResources({{1, QStringLiteral("Ann Fisher"), true, -1}, {2, QStringLiteral("Ben Ortiz"), true, -1},
                                   {3, QStringLiteral("Cleo Hart"), true, -1}, {4, QStringLiteral("Dan Moss"), true, -1}});
    fixture.control->resize(800, 700);
    // Processing events lets the resize take effect before the view lays out its columns.
    QApplication::processEvents();
    auto* view = static_cast<DayView*>(fixture.show(kind, QDate(2026, 3, 4)));
    // Columns keep a width of at least 90, so the seven or five days times four resources overflow
    // and must scroll. The single day fits.
    QVERIFY(view->columnWidth() >= 90);
    QScrollBar* across = view->horizontalScrollBar();
    QCOMPARE(across->maximum() > 0, scrolls);
    QCOMPARE(across->isVisible(), scrolls);
    if (!scrolls)
        return;
    // Scrolled to the end, the last resource's last day is under the right edge,
    // its header and its events moved along with it.
    fixture.control->store().add(plainEvent(at(2026, 3, 6, 9), at(2026, 3, 6, 10), QStringLiteral("Late"), 4));
    view->layoutItems();
    const QRectF before = view->layoutItems().front().rect;
    across->setValue(across->maximum());
    // Scrolling to the end moves the item left by exactly the scroll bar's maximum.
    QCOMPARE(view->layoutItems().front().rect.left(), before.left() - across->maximum());
    // The point lies just left of the vertical scroll bar, below its top, so it must fall in the
    // last resource's column on the last day shown.
    const QPoint nearRight(view->verticalScrollBar()->x() - 4, view->verticalScrollBar()->y() + 20);
    const std::optional<SchedulerCell> cell = view->cellAt(nearRight);
    QVERIFY(cell);
    QCOMPARE(cell->resourceId, qint64(4));
    QCOMPARE(cell->start.date(), view->lastDay());
    // Just below the top of the horizontal scroll bar there is no cell.
    QVERIFY(!view->cellAt(QPointF(nearRight.x(), across->y() + 2)));
}

void TestSchedulerViews::timeGridOpensAtWorkStart()
{
    ControlFixture fixture;
    fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 4));
    auto* grid = static_cast<TimeGridView*>(fixture.show(SchedulerViewKind::TimeGrid, QDate(2026, 3, 4)));
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    // Opening the time grid scrolls it right, so the selected day's work start sits less than 60
    // pixels past the scroll bar's left end.
    QVERIFY(bar->value() > 0);
    // The selected day's work start sits at the left edge of the hours.
    const SchedulerSelection selection = fixture.control->selection();
    QCOMPARE(selection.start, DateTime::fromDate(QDate(2026, 3, 4)) + DateTime::fromTime(fixture.control->options().workStart));
    const int x = grid->pointOf(selection.start, selection.resourceId).x();
    QVERIFY2(x >= bar->x() && x < bar->x() + 60, qPrintable(QString::number(x - bar->x())));
    // The user's own scrolling is not undone by a resize.
    bar->setValue(0);
    fixture.control->resize(1300, 860);
    QApplication::processEvents();
    grid->layoutItems();
    QCOMPARE(bar->value(), 0);
}

void TestSchedulerViews::screenshots()
{
    // Screenshots are taken only when VELMORA_SCREENSHOT_DIR is set; otherwise the test is
    // skipped.
    if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR"))
        QSKIP("VELMORA_SCREENSHOT_DIR is not set");
    ControlFixture fixture;
    SchedulerEventStore& store = fixture.control->store();
    addSeries(store);
    const int labels[] = {0x8C8CF4, 0xF4B48C, 0x9CDCA8, 0x8CE0F4, 0x7CB0F4, 0xDCDC9C, 0xF0B4C8, 0xDCB4F0, 0xA0C8DC, 0xC8C8C8};
    store.beginUpdate();
    // Day d gets (d*7) % 5 events, between 0 and 4. Event i starts at 8+2i hours, with 30 minutes
    // added for odd i, and alternates between the two resources. Day 1, for example, gets
    // 8:00-9:30 and 10:30-11:30.
    for (int day = 1; day <= 31; ++day)
        for (int i = 0; i < (day * 7) % 5; ++i) {
            SchedulerEvent e = plainEvent(at(2026, 3, day, 8 + 2 * i, 30 * (i % 2)), at(2026, 3, day, 9 + 2 * i, 30),
                                          QStringLiteral("Client meeting %1").arg(i + 1), i % 2 ? kBen : kAnn, labels[(day + i) % 10]);
            e.location = QStringLiteral("Room %1").arg(i + 2);
            store.add(e);
        }
    SchedulerEvent trip = plainEvent(at(2026, 3, 3), at(2026, 3, 6), QStringLiteral("Trade fair, Leipzig"), kAnn, labels[4]);
    trip.allDay = true;
    store.add(trip);
    store.add(plainEvent(at(2026, 3, 4, 9, 30), at(2026, 3, 4, 11), QStringLiteral("Budget review"), kAnn, labels[0]));
    store.add(plainEvent(at(2026, 3, 4, 10), at(2026, 3, 4, 10, 45), QStringLiteral("Call with supplier"), kAnn, labels[7]));
    store.endUpdate();
    fixture.control->setResources({{kAnn, QStringLiteral("Ann Fisher"), true, -1}, {kBen, QStringLiteral("Ben Ortiz"), true, -1}});
    fixture.control->setShowWeekNumbers(true);
    // UTC is added as a second time zone, so the time views show two rulers in the shots.
    fixture.control->setTimeZones({QStringLiteral("Local"), {}, QStringLiteral("UTC"), QTimeZone::utc(), true});
    const std::pair<SchedulerViewKind, QString> shots[] = {
        {SchedulerViewKind::Day, "scheduler_day"},   {SchedulerViewKind::Week, "scheduler_week"},
        {SchedulerViewKind::Month, "scheduler_month"}, {SchedulerViewKind::Year, "scheduler_year"},
        {SchedulerViewKind::TimeGrid, "scheduler_timegrid"}};
    for (const auto& [kind, name] : shots) {
        fixture.show(kind, QDate(2026, 3, 4));
        test::SaveScreenshot(*fixture.control, name);
    }
    fixture.control->setResources({{kAnn, QStringLiteral("Ann Fisher"), true, -1}, {kBen, QStringLiteral("Ben Ortiz"), false, -1}});
    SchedulerView* week = fixture.show(SchedulerViewKind::Week, QDate(2026, 3, 4));
    const auto budget = std::find_if(week->layoutItems().begin(), week->layoutItems().end(), [](const SchedulerLayoutItem& item) {
        return item.event.caption == QLatin1String("Budget review");
    });
    QVERIFY(budget != week->layoutItems().end());
    const QPoint from = budget->rect.center().toPoint();
    // The screenshot is taken between the moves and the release, so it shows Budget review while
    // it is still being dragged.
    QTest::mousePress(week, Qt::LeftButton, {}, from);
    QTest::mouseMove(week, from + QPoint(0, 12));
    QTest::mouseMove(week, week->pointOf(at(2026, 3, 5, 12)));
    test::SaveScreenshot(*fixture.control, "scheduler_drag");
    QTest::mouseRelease(week, Qt::LeftButton, {}, week->pointOf(at(2026, 3, 5, 12)));
    // Four resources in a work week: pale labels, narrow boxes, columns
    // wider than the window allows.
    store.add(plainEvent(at(2026, 3, 3, 13), at(2026, 3, 3, 14), QStringLiteral("Documentation agathe review"), 3, 0xFFFFFF));
    store.add(plainEvent(at(2026, 3, 3, 13), at(2026, 3, 3, 14, 30), QStringLiteral("Lunch"), 3));
    store.add(plainEvent(at(2026, 3, 3, 13, 30), at(2026, 3, 3, 15), QStringLiteral("Interview"), 3, labels[2]));
    store.add(plainEvent(at(2026, 3, 5, 10), at(2026, 3, 5, 10, 30), QStringLiteral("Short call"), 4, 0xF0F0F0));
    fixture.control->setResources({{kAnn, QStringLiteral("Ann Fisher"), true, -1}, {kBen, QStringLiteral("Ben Ortiz"), true, -1},
                                   {3, QStringLiteral("Cleo Hart"), true, -1}, {4, QStringLiteral("Dan Moss"), true, -1}});
    fixture.control->resize(1000, 760);
    QApplication::processEvents();
    fixture.show(SchedulerViewKind::WorkWeek, QDate(2026, 3, 4));
    test::SaveScreenshot(*fixture.control, "scheduler_workweek_resources");
    fixture.show(SchedulerViewKind::Day, QDate(2026, 3, 3));
    test::SaveScreenshot(*fixture.control, "scheduler_day_resources");
    fixture.show(SchedulerViewKind::TimeGrid, QDate(2026, 3, 3));
    test::SaveScreenshot(*fixture.control, "scheduler_timegrid_resources");
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8b, 0xfd));
    // The dark palette is set last, so only the final month shot uses it.
    fixture.control->setPalette(dark);
    fixture.show(SchedulerViewKind::Month, QDate(2026, 3, 4));
    test::SaveScreenshot(*fixture.control, "scheduler_month_dark");
}

QTEST_MAIN(TestSchedulerViews)
#include "tst_scheduler_views.moc"
