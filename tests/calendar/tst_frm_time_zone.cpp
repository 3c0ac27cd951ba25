// The calendar's "Time Zone" dialog over a real settings store and a real
// bus: the zone lists it offers, what it reads and writes, and the calendar
// window's rulers after it closed with OK.

#include "components/scheduler/compact_time_text.h"
#include "components/scheduler/day_view.h"
#include "components/scheduler/scheduler_time_zones.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "platform/window_bus.h"
#include "tests/calendar/calendar_database.h"
#include "tests/support/debug_capture.h"
#include "tests/support/screenshots.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/calendar/frm_time_zone.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using velmora::test::CalendarDatabase;

namespace {

// Drives the calendar's time zone dialog against the settings store and window bus of a fresh
// CalendarDatabase created for each test. Each test either seeds the seven Options values with
// store() and opens a dialog to see what it selects, or edits a dialog, closes it and reads the
// values back with stored(). Zones are named by their displayed text. List positions are looked up
// from a live dialog with positionOf(), because they depend on which zones SchedulerTimeZoneList
// marks available. The last test goes through the calendar window, whose scheduler options and Day
// view rulers must follow what the dialog saved.
const QString kBerlin = QStringLiteral("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna");
const QString kNewYork = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
const QString kTokyo = QStringLiteral("(UTC+09:00) Osaka, Sapporo, Tokyo");

// Both store() and stored() use this one key, so what a test seeds is exactly what the dialog
// reads.
QString optionsKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
}

// The seven values as the dialog writes them; a name listed in `leaveOut` is not stored.
struct StoredZones {
    QString currentLabel;
    // A position is the row in the dialog's combo box, where System is row 0. A zone is the index
    // into SchedulerTimeZoneList, which is -1 for System, as choiceSurvivesOkAndReopening checks.
    int currentPosition = 0;
    int currentZone = -1;
    QString additionalLabel;
    int additionalPosition = 0;
    int additionalZone = -1;
    bool showAdditional = false;
};

// On failure, QVERIFY returns only from this helper, not from the calling test. The test is still
// marked failed.
void store(const StoredZones& zones, const QStringList& leaveOut = {})
{
    RegistryKey key;
    QVERIFY(key.openKey(optionsKey(), true));
    const auto put = [&](const QString& name, const QVariant& value) {
        if (leaveOut.contains(name))
            return;
        // Labels are written as strings and every other value as an integer, including
        // showAdditional, which is cast to int below.
        if (value.typeId() == QMetaType::QString)
            key.writeString(name, value.toString());
        else
            key.writeInteger(name, value.toInt());
    };
    put(QStringLiteral("CurrentTimeZoneLabel"), zones.currentLabel);
    put(QStringLiteral("CurrentTimeZoneIndex"), zones.currentPosition);
    put(QStringLiteral("CurrentTimeZone"), zones.currentZone);
    put(QStringLiteral("AdditionalTimeZoneLabel"), zones.additionalLabel);
    put(QStringLiteral("AdditionalTimeZoneIndex"), zones.additionalPosition);
    put(QStringLiteral("AdditionalTimeZone"), zones.additionalZone);
    put(QStringLiteral("ShowAdditionalTimeZone"), int(zones.showAdditional));
}

// If the key cannot be opened, the defaults come back: empty labels, position 0, zone -1 and the
// box unchecked.
StoredZones stored()
{
    RegistryKey key;
    StoredZones zones;
    if (!key.openKeyReadOnly(optionsKey()))
        return zones;
    zones.currentLabel = key.readString(QStringLiteral("CurrentTimeZoneLabel"));
    zones.currentPosition = key.readInteger(QStringLiteral("CurrentTimeZoneIndex"));
    zones.currentZone = key.readInteger(QStringLiteral("CurrentTimeZone"));
    zones.additionalLabel = key.readString(QStringLiteral("AdditionalTimeZoneLabel"));
    zones.additionalPosition = key.readInteger(QStringLiteral("AdditionalTimeZoneIndex"));
    zones.additionalZone = key.readInteger(QStringLiteral("AdditionalTimeZone"));
    zones.showAdditional = key.readBool(QStringLiteral("ShowAdditionalTimeZone"));
    return zones;
}

// Returns -1 when the name is not in the list, for example when the zone is not available on this
// system.
int positionOf(const TFrmTimeZone& dialog, const QString& name)
{
    return dialog.currentZoneList()->findText(name, Qt::MatchExactly);
}

} // namespace

// Each test gets its own calendar database, so values stored by one test never reach the next.
class TestFrmTimeZone : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsOfferSystemThenTheZonesByName();
    void choiceSurvivesOkAndReopening_data();
    void choiceSurvivesOkAndReopening();
    void tableIndexWinsOverTheListPosition_data();
    void tableIndexWinsOverTheListPosition();
    void missingValueEndsTheReading_data();
    void missingValueEndsTheReading();
    void showAdditionalEnablesTheSecondZone();
    void okTellsTheCalendarAndCancelWritesNothing();
    void swapAndOkExchangeTheCalendarsRulers();

private:
    std::unique_ptr<CalendarDatabase> m_db;
};

void TestFrmTimeZone::init()
{
    // On 20 March 2027, Berlin is still on UTC+1 while New York has already moved to daylight time
    // at UTC-4. The two are five hours apart, which the ruler checks in the last test rely on.
    m_db = std::make_unique<CalendarDatabase>(DateTime::fromParts(2027, 3, 20, 9, 0));
}

void TestFrmTimeZone::cleanup()
{
    m_db.reset();
}

// Both lists must hold System first and then every available zone name in sorted order, with
// System selected. The debug log must name Berlin's table index and its list position.
void TestFrmTimeZone::listsOfferSystemThenTheZonesByName()
{
    test::DebugCapture log;
    TFrmTimeZone dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Time Zone"));
    QVERIFY(dialog.isModal());
    QStringList names;
    for (const SchedulerTimeZone& zone : SchedulerTimeZoneList()) {
        if (zone.available)
            names << zone.displayName;
    }
    // std::sort compares QStrings by UTF-16 code units, so the dialog must order its names the
    // same way, not by locale.
    std::sort(names.begin(), names.end());
    names.prepend(QStringLiteral("System"));
    for (QComboBox* list : {dialog.currentZoneList(), dialog.additionalZoneList()}) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, names);
        QCOMPARE(list->currentIndex(), 0);
    }
    const QString berlin = QStringLiteral("Index: 50, Position: %1, Name: %2").arg(positionOf(dialog, kBerlin)).arg(kBerlin);
    // QTRY gives a message logged after construction time to arrive before the check fails.
    QTRY_VERIFY2(log.contains(berlin), qPrintable(log.messages().join(u'\n')));
}

void TestFrmTimeZone::choiceSurvivesOkAndReopening_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("additional");
    QTest::addColumn<bool>("showAdditional");

    QTest::addRow("Berlin and New York") << kBerlin << kNewYork << true;
    QTest::addRow("System for both") << QStringLiteral("System") << QStringLiteral("System") << false;
    QTest::addRow("second zone kept while hidden") << kTokyo << kBerlin << false;
}

void TestFrmTimeZone::choiceSurvivesOkAndReopening()
{
    QFETCH(QString, current);
    QFETCH(QString, additional);
    QFETCH(bool, showAdditional);
    {
        TFrmTimeZone dialog;
        dialog.show();
        // The padded labels must come back trimmed: "Here" and "There".
        dialog.currentLabelEdit()->setText(QStringLiteral("  Here "));
        dialog.currentZoneList()->setCurrentText(current);
        // The box is ticked first so the second zone's controls are enabled while they are edited;
        // showAdditionalEnablesTheSecondZone shows they are disabled otherwise. The box is then
        // set to the row's value, so the third row checks that a hidden second zone is still
        // saved.
        dialog.showAdditionalBox()->setChecked(true);
        dialog.additionalLabelEdit()->setText(QStringLiteral(" There"));
        dialog.additionalZoneList()->setCurrentText(additional);
        dialog.showAdditionalBox()->setChecked(showAdditional);
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const StoredZones zones = stored();
    QCOMPARE(zones.currentLabel, QStringLiteral("Here"));
    QCOMPARE(zones.additionalLabel, QStringLiteral("There"));
    QCOMPARE(zones.currentZone, SchedulerTimeZoneIndexOf(current));
    QCOMPARE(zones.additionalZone, SchedulerTimeZoneIndexOf(additional));
    QCOMPARE(zones.showAdditional, showAdditional);

    TFrmTimeZone reopened;
    QCOMPARE(zones.currentPosition, reopened.currentZoneList()->findText(current));
    QCOMPARE(zones.additionalPosition, reopened.additionalZoneList()->findText(additional));
    QCOMPARE(reopened.currentZoneList()->currentText(), current);
    QCOMPARE(reopened.additionalZoneList()->currentText(), additional);
    QCOMPARE(reopened.currentLabelEdit()->text(), QStringLiteral("Here"));
    QCOMPARE(reopened.showAdditionalBox()->isChecked(), showAdditional);
    // Only the "System for both" row picks System, and it picks it for both lists, so both zones
    // must be -1 at position 0.
    if (current == QLatin1String("System")) {
        QCOMPARE(zones.currentZone, -1);
        QCOMPARE(zones.currentPosition, 0);
        QCOMPARE(zones.additionalZone, -1);
        QCOMPARE(zones.additionalPosition, 0);
    }
}

void TestFrmTimeZone::tableIndexWinsOverTheListPosition_data()
{
    QTest::addColumn<QString>("atPosition"); // the name whose list position is stored
    QTest::addColumn<bool>("storeIndex");
    QTest::addColumn<int>("tableIndex");
    QTest::addColumn<QString>("selected");

    // Positions shift when the system's zone data changes; the table index does not.
    QTest::addRow("stale position") << kTokyo << true << 50 << kBerlin;
    // Without table indexes, the stored position alone decides, so Tokyo is selected.
    QTest::addRow("no table index") << kTokyo << false << 0 << kTokyo;
    // For System, the table index -1 and the position agree.
    QTest::addRow("system by both") << "System" << true << -1 << "System";
    // An index past the end of the table is ignored and the position decides.
    QTest::addRow("index outside the table") << kTokyo << true << 5000 << kTokyo;
}

void TestFrmTimeZone::tableIndexWinsOverTheListPosition()
{
    QFETCH(QString, atPosition);
    QFETCH(bool, storeIndex);
    QFETCH(int, tableIndex);
    QFETCH(QString, selected);
    // The position comes from a throwaway dialog, because it depends on which zones are available
    // on this system.
    int position = 0;
    {
        TFrmTimeZone positions;
        position = positionOf(positions, atPosition);
    }
    QStringList leaveOut;
    if (!storeIndex)
        leaveOut << QStringLiteral("CurrentTimeZone") << QStringLiteral("AdditionalTimeZone");
    // Both zones get the same position and index, so both lists must end up on the same entry.
    store({QStringLiteral("Main"), position, tableIndex, QStringLiteral("Second"), position, tableIndex, true}, leaveOut);
    TFrmTimeZone dialog;
    QCOMPARE(dialog.currentZoneList()->currentText(), selected);
    QCOMPARE(dialog.additionalZoneList()->currentText(), selected);
}

void TestFrmTimeZone::missingValueEndsTheReading_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("currentLabel");
    QTest::addColumn<QString>("additionalLabel");
    QTest::addColumn<QString>("additionalZone");
    QTest::addColumn<bool>("showAdditional");

    // The dialog reads the values in a fixed order and stops at the first one missing. Values
    // before it are loaded; it and every later one keep their defaults. With the first label
    // missing, nothing is loaded.
    QTest::addRow("first value") << "CurrentTimeZoneLabel" << "" << "" << "System" << false;
    QTest::addRow("second label") << "AdditionalTimeZoneLabel" << "Berlin" << "" << "System" << false;
    // Both labels are loaded, but the second zone stays at System and the box stays unchecked.
    QTest::addRow("second position") << "AdditionalTimeZoneIndex" << "Berlin" << "New York" << "System" << false;
    // Everything up to the second zone is loaded; only the box keeps its default, unchecked.
    QTest::addRow("last value") << "ShowAdditionalTimeZone" << "Berlin" << "New York" << kNewYork << false;
    // With nothing missing, all values load. The table indexes are always left out, so their
    // absence alone does not stop the reading.
    QTest::addRow("nothing") << "" << "Berlin" << "New York" << kNewYork << true;
}

void TestFrmTimeZone::missingValueEndsTheReading()
{
    QFETCH(QString, missing);
    QFETCH(QString, currentLabel);
    QFETCH(QString, additionalLabel);
    QFETCH(QString, additionalZone);
    QFETCH(bool, showAdditional);
    int berlin = 0;
    int newYork = 0;
    {
        TFrmTimeZone positions;
        berlin = positionOf(positions, kBerlin);
        newYork = positionOf(positions, kNewYork);
    }
    // The table indexes are left out: the positions alone choose here.
    store({QStringLiteral("Berlin"), berlin, -1, QStringLiteral("New York"), newYork, -1, true},
          {missing, QStringLiteral("CurrentTimeZone"), QStringLiteral("AdditionalTimeZone")});
    test::DebugCapture log;
    TFrmTimeZone dialog;
    QCOMPARE(dialog.currentLabelEdit()->text(), currentLabel);
    QCOMPARE(dialog.additionalLabelEdit()->text(), additionalLabel);
    QCOMPARE(dialog.additionalZoneList()->currentText(), additionalZone);
    QCOMPARE(dialog.showAdditionalBox()->isChecked(), showAdditional);
    const QString failure = QStringLiteral("GetTimeZoneFromRegistry  Failed to get information from Registry.");
    if (missing.isEmpty()) {
        // Absence can only be checked after a pause; 50 ms lets a late message reach the log
        // first.
        QTest::qWait(50);
        QVERIFY(!log.contains(failure));
    } else {
        QTRY_VERIFY(log.contains(failure));
    }
}

// The second label, the second zone and the swap button follow the checkbox; the first label stays
// enabled either way.
void TestFrmTimeZone::showAdditionalEnablesTheSecondZone()
{
    TFrmTimeZone dialog;
    dialog.show();
    const auto enabled = [&] {
        return QList<bool>{dialog.additionalLabelEdit()->isEnabled(), dialog.additionalZoneList()->isEnabled(),
                           dialog.swapButton()->isEnabled()};
    };
    QCOMPARE(enabled(), QList<bool>({false, false, false}));
    dialog.showAdditionalBox()->click();
    QCOMPARE(enabled(), QList<bool>({true, true, true}));
    QVERIFY(dialog.currentLabelEdit()->isEnabled());
    dialog.showAdditionalBox()->click();
    QCOMPARE(enabled(), QList<bool>({false, false, false}));
}

// Escape must reject the dialog and write nothing. OK must store the choice and post exactly one
// message to the bus listener named "Calendar", with 2206 as its first argument.
void TestFrmTimeZone::okTellsTheCalendarAndCancelWritesNothing()
{
    platform::WindowBusListener calendar;
    QVERIFY(calendar.listen(QStringLiteral("Calendar")));
    QSignalSpy posted(&calendar, &platform::WindowBusListener::posted);
    {
        TFrmTimeZone dialog;
        dialog.show();
        dialog.currentZoneList()->setCurrentText(kTokyo);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // This reads the settings file directly, not through RegistryKey, to show that CurrentTimeZone
    // was never written.
    QVERIFY(!platform::SettingsStore(m_db->sandbox().settingsStorePath())
                 .valueExists(optionsKey(), QStringLiteral("CurrentTimeZone")));

    test::DebugCapture log;
    TFrmTimeZone dialog;
    dialog.show();
    dialog.currentZoneList()->setCurrentText(kTokyo);
    dialog.okButton()->click();
    QTRY_COMPARE(posted.size(), 1);
    QCOMPARE(posted.first().at(0).toInt(), 2206);
    QCOMPARE(stored().currentZone, SchedulerTimeZoneIndexOf(kTokyo));
    // The log shows Tokyo's list position, and 0 for the second zone, which was left at System.
    QTRY_VERIFY(log.contains(QStringLiteral("CurrentTimeZoneIndex: %1, AdditionalTimeZoneIndex: 0")
                                 .arg(positionOf(dialog, kTokyo))));
}

void TestFrmTimeZone::swapAndOkExchangeTheCalendarsRulers()
{
    {
        // The throwaway dialog only supplies positions and is destroyed before the window opens.
        // Each zone gets both its position and its table index.
        TFrmTimeZone positions;
        store({QStringLiteral("Berlin"), positionOf(positions, kBerlin), SchedulerTimeZoneIndexOf(kBerlin),
               QStringLiteral("New York"), positionOf(positions, kNewYork), SchedulerTimeZoneIndexOf(kNewYork),
               true});
    }
    TFrmCalendar window(m_db->dm());
    QVERIFY(window.isListening());
    window.resize(1100, 760);
    window.show();
    window.scheduler()->setView(SchedulerViewKind::Day);
    window.scheduler()->goToDate(QDate(2027, 3, 20));
    auto* day = qobject_cast<DayView*>(window.scheduler()->activeView());
    QVERIFY(day);
    // The options are held by reference, so the QTRY_COMPARE after the dialog rereads them as the
    // window updates.
    const SchedulerTimeZones& zones = window.scheduler()->options().timeZones;
    QCOMPARE(zones.currentLabel, QStringLiteral("Berlin"));
    QCOMPARE(zones.current, QTimeZone("Europe/Berlin"));
    // Berlin is the main zone, so 12:00 on the main ruler shows 7:00 on the New York ruler: 12 - 5
    // = 7.
    QCOMPARE(day->rulerText(SchedulerRuler::Additional, 12 * 60), CompactTimeText(QTime(7, 0)));
    test::SaveScreenshot(window, QStringLiteral("calendar_two_rulers"));

    // The runner stands in for running the dialog modally. Any other dialog is rejected; the time
    // zone dialog is swapped and accepted, and its result is returned.
    window.setDialogRunner([](QDialog& dialog) {
        auto* timeZone = qobject_cast<TFrmTimeZone*>(&dialog);
        if (!timeZone)
            return int(QDialog::Rejected);
        timeZone->show();
        test::SaveScreenshot(*timeZone, QStringLiteral("time_zone_dialog"));
        timeZone->swapButton()->click();
        timeZone->okButton()->click();
        return timeZone->result();
    });
    window.action(QStringLiteral("ActionChangeTimeZone"))->trigger();

    QTRY_COMPARE(zones.currentLabel, QStringLiteral("New York"));
    QCOMPARE(zones.current, QTimeZone("America/New_York"));
    QCOMPARE(zones.additionalLabel, QStringLiteral("Berlin"));
    QCOMPARE(zones.additional, QTimeZone("Europe/Berlin"));
    QVERIFY(zones.showAdditional);
    // The view is fetched again after the change rather than reusing the earlier pointer.
    day = qobject_cast<DayView*>(window.scheduler()->activeView());
    // After the swap, New York is the main zone, so 7:00 there shows 12:00 on the Berlin ruler.
    QCOMPARE(day->rulerText(SchedulerRuler::Additional, 7 * 60), CompactTimeText(QTime(12, 0)));
}

QTEST_MAIN(TestFrmTimeZone)
#include "tst_frm_time_zone.moc"
