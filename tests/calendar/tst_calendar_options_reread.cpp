// The calendar window on the bus takes up what the Options dialog wrote when
// it is told to: the values the dialog stores are the ones the calendar reads.

#include "foundation/window_messages.h"
#include "tests/calendar/calendar_database.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/shell/options_values.h"

#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;

class TestCalendarOptionsReread : public QObject {
    Q_OBJECT

private slots:
    void optionsChangedMessageAppliesTheWrittenOptions();
};

void TestCalendarOptionsReread::optionsChangedMessageAppliesTheWrittenOptions()
{
    CalendarDatabase db;
    TFrmCalendar window(db.dm(), nullptr, BusPresence::Listen);
    QVERIFY(window.isListening());
    window.FormShow();
    const SchedulerViewOptions& shown = window.scheduler()->options();
    QCOMPARE(shown.firstDayOfWeek, 1);
    QVERIFY(!shown.workTimeOnly);

    OptionsValues values;
    values.firstDayOfWeek = QStringLiteral("Monday");
    values.weekdayMask = 126; // Monday to Saturday
    values.startTime = QStringLiteral("7:30 AM");
    values.endTime = QStringLiteral("6:00 PM");
    values.displayWorkTime = true;
    WriteOptionsValues(values);
    // Nothing changes until the calendar is told.
    QCOMPARE(window.scheduler()->options().firstDayOfWeek, 1);

    QVERIFY(SendMessageToWindow(QStringLiteral("Calendar"), 2188, 0, 0));
    QTRY_COMPARE(window.scheduler()->options().firstDayOfWeek, 2);
    QCOMPARE(shown.workDays, 126);
    QCOMPARE(shown.workStart, QTime(7, 30));
    QCOMPARE(shown.workFinish, QTime(18, 0));
    QVERIFY(shown.workTimeOnly);
}

QTEST_MAIN(TestCalendarOptionsReread)
#include "tst_calendar_options_reread.moc"
