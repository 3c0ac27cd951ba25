// The calendar's "Filter" dialog, offscreen, over a real settings store and
// a real bus: the stored choice it shows, the group it enables, what OK
// writes and the notice the calendar gets.

#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"
#include "velmora/lists/calendar_filter.h"
#include "velmora/lists/frm_filter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velmora;

class TestFrmFilter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheStoredChoice_data();
    void showsTheStoredChoice();
    void applyFilterEnablesTheChoices();
    void okWritesAndTellsTheCalendar();
    void cancelWritesNothing();

private:
    std::unique_ptr<test::Sandbox> m_sandbox;
};

void TestFrmFilter::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
}

void TestFrmFilter::cleanup()
{
    m_sandbox.reset();
}

void TestFrmFilter::showsTheStoredChoice_data()
{
    // When store is false, the settings stay empty. checked is the index of the choice button
    // expected to be on.
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("applyFilter");
    QTest::addColumn<int>("filterPrivate");
    QTest::addColumn<int>("checked");

    // With nothing stored, the dialog shows the filter off and choice 0. An unknown stored choice
    // also falls back to choice 0, while the filter box still follows the stored switch.
    QTest::addRow("nothing stored: as designed") << false << false << 0 << 0;
    QTest::addRow("private events only") << true << true << 2 << 2;
    QTest::addRow("filter off, choice kept") << true << false << 1 << 1;
    QTest::addRow("unknown choice: as designed") << true << true << 9 << 0;
}

void TestFrmFilter::showsTheStoredChoice()
{
    QFETCH(bool, store);
    QFETCH(bool, applyFilter);
    QFETCH(int, filterPrivate);
    QFETCH(int, checked);
    // The dialog is checked before it is shown, so it must reflect the stored values as soon as it
    // is built.
    if (store)
        QVERIFY(WriteCalendarFilter(CalendarFilter{applyFilter, filterPrivate}));

    TFrmFilter dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter"));
    QCOMPARE(dialog.applyFilterBox()->isChecked(), applyFilter);
    QCOMPARE(dialog.applyFilterBox()->toolTip(), QStringLiteral("Apply filter to calendar"));
    // The choice group is enabled only while the filter box is checked.
    QCOMPARE(dialog.choiceGroup()->isEnabled(), applyFilter);
    QVERIFY(dialog.choice(checked)->isChecked());
}

void TestFrmFilter::applyFilterEnablesTheChoices()
{
    TFrmFilter dialog;
    dialog.show();
    QVERIFY(!dialog.choiceGroup()->isEnabled());
    // Each click on the filter box toggles whether the group is enabled.
    dialog.applyFilterBox()->click();
    QVERIFY(dialog.choiceGroup()->isEnabled());
    dialog.applyFilterBox()->click();
    QVERIFY(!dialog.choiceGroup()->isEnabled());
}

void TestFrmFilter::okWritesAndTellsTheCalendar()
{
    // The listener listens under the name Calendar and emits posted for every message it receives.
    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QSignalSpy posted(&calendar, &platform::WindowBusListener::posted);

    TFrmFilter dialog;
    dialog.show();
    dialog.applyFilterBox()->click();
    // The filter is turned on and the hide-private choice is picked before OK.
    dialog.choice(kHidePrivateEvents)->click();
    dialog.okButton()->click();

    const CalendarFilter stored = ReadCalendarFilter();
    QVERIFY(stored.applyFilter);
    QCOMPARE(stored.filterPrivate, int(kHidePrivateEvents));
    // QTRY_COMPARE waits for the message, which may arrive after the click returns. Exactly one
    // must come, carrying 2188 as its first argument.
    QTRY_COMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(0).toInt(), 2188);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestFrmFilter::cancelWritesNothing()
{
    TFrmFilter dialog;
    dialog.show();
    dialog.applyFilterBox()->click();
    // Escape rejects the dialog after the filter box was clicked, so the Options key must still
    // hold no ApplyFilter value.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    const QString options = QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
    QVERIFY(!platform::SettingsStore(m_sandbox->settingsStorePath()).valueExists(options, QStringLiteral("ApplyFilter")));
}

QTEST_MAIN(TestFrmFilter)
#include "tst_frm_filter.moc"
