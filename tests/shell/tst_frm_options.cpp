// The Options dialog over a real settings store: what it shows, what "Ok"
// writes (and in which stored types), what it leaves alone, whom it tells,
// and how damaged settings end only their own part of the reading.

#include "components/color_box.h"
#include "foundation/settings_keys.h"
#include "platform/file_dialogs.h"
#include "platform/settings_store.h"
#include "platform/window_bus.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/screenshots.h"
#include "velmora/shell/context_help_filter.h"
#include "velmora/shell/frm_options.h"
#include "velmora/shell/frm_velmora.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::test;

using ValuesChange = std::function<void(OptionsValues&)>;
// Registers the std::function type with the meta-type system so it can travel through an
// addColumn/QFETCH column.
Q_DECLARE_METATYPE(ValuesChange)

namespace {

// Every value the dialog and WriteOptionsValues write lives under this one key, and every store()
// check below reads it.
const QString kOptionsKey = QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
// The two warnings are compared verbatim against the text of the message box the dialog asks for.
const QString kWarningNotATime = QStringLiteral("You must enter a vaild time.");
const QString kWarningOrder = QStringLiteral("The start time you entered should occur before the end time.");

// A set in which every value differs from the dialog's defaults.
OptionsValues fullSet()
{
    OptionsValues values;
    values.firstDayOfWeek = QStringLiteral("Wednesday");
    // As bits with Sunday as bit 0: 2 + 4 + 16 + 64 = 86.
    values.weekdayMask = 86; // Monday, Tuesday, Thursday, Saturday
    values.firstWeekOfYear = QStringLiteral("First 4-day week");
    values.startTime = QStringLiteral("7:30 AM");
    values.endTime = QStringLiteral("6:00 PM");
    values.displayWorkTime = true;
    values.vertSplitter = true;
    values.calendarDefaultView = 3;
    // Going by the stored values checked later, 180 is the alpha value and 0x123456 the
    // transparent colour.
    values.transparency = {true, true, 180, true, 0x123456};
    values.customizeColorToDraw = true;
    // The switches follow different moduli so neighbouring elements differ; for example only
    // element 1 has useFrom off, and element 2's From colour is 0x010203 * 3 = 0x030609.
    for (int i = 0; i < kGradientElementCount; ++i) {
        OptionsGradient& gradient = values.gradients[std::size_t(i)];
        gradient.customize = i % 2 == 0;
        gradient.horizontal = i % 3 == 0;
        gradient.useFrom = i != 1;
        gradient.useTo = i % 2 == 1;
        gradient.from = 0x010203 * (i + 1);
        gradient.to = 0x0A0B0C + i;
    }
    values.taskGridBackground = QStringLiteral("/pictures/task.bmp");
    values.calendarGridBackground = QStringLiteral("/pictures/calendar.png");
    values.noteGridBackground = QStringLiteral("/pictures/note.bmp");
    values.locationGridBackground = QStringLiteral("/pictures/location.bmp");
    values.regionGridBackground = QStringLiteral("/pictures/region.jpg");
    values.holidayGridBackground = QStringLiteral("/pictures/holiday.bmp");
    values.resourceGridBackground = QStringLiteral("/pictures/resource.bmp");
    return values;
}

// Field by field, so a failure names what differs.
void compareValues(const OptionsValues& actual, const OptionsValues& expected)
{
    QCOMPARE(actual.firstDayOfWeek, expected.firstDayOfWeek);
    QCOMPARE(actual.weekdayMask, expected.weekdayMask);
    QCOMPARE(actual.firstWeekOfYear, expected.firstWeekOfYear);
    QCOMPARE(actual.startTime, expected.startTime);
    QCOMPARE(actual.endTime, expected.endTime);
    QCOMPARE(actual.displayWorkTime, expected.displayWorkTime);
    QCOMPARE(actual.vertSplitter, expected.vertSplitter);
    QCOMPARE(actual.calendarDefaultView, expected.calendarDefaultView);
    QCOMPARE(actual.transparency.customize, expected.transparency.customize);
    QCOMPARE(actual.transparency.alphaBlend, expected.transparency.alphaBlend);
    QCOMPARE(actual.transparency.alphaValue, expected.transparency.alphaValue);
    QCOMPARE(actual.transparency.transparentColor, expected.transparency.transparentColor);
    QCOMPARE(actual.transparency.colorValue, expected.transparency.colorValue);
    QCOMPARE(actual.customizeColorToDraw, expected.customizeColorToDraw);
    for (int i = 0; i < kGradientElementCount; ++i) {
        const OptionsGradient& a = actual.gradients[std::size_t(i)];
        const OptionsGradient& e = expected.gradients[std::size_t(i)];
        // The element's caption becomes the failure message, since one QVERIFY2 covers four
        // switches at once.
        const QByteArray element = gradientElementNames(GradientElement(i)).caption;
        QVERIFY2(a.customize == e.customize && a.horizontal == e.horizontal && a.useFrom == e.useFrom
                     && a.useTo == e.useTo,
                 (element + " switches").constData());
        QVERIFY2(a.from == e.from && a.to == e.to, (element + " colours").constData());
    }
    // Each field carries a pointer to a QString member, so the same picture path is read from both
    // sets without naming each one.
    for (const GridBackgroundField& field : gridBackgroundFields())
        QCOMPARE(actual.*field.member, expected.*field.member);
}

// Box 0 is always the chosen first day of the week, so the labels show the rotation the dialog
// applied.
QStringList dayLabels(const TFrmOptions& dialog)
{
    QStringList labels;
    for (int box = 0; box < 7; ++box)
        labels << dialog.dayBox(box)->text();
    return labels;
}

QList<bool> dayTicks(const TFrmOptions& dialog)
{
    QList<bool> ticks;
    for (int box = 0; box < 7; ++box)
        ticks << dialog.dayBox(box)->isChecked();
    return ticks;
}

// A window of the session that only counts what is posted to it.
class BusPeer {
public:
    explicit BusPeer(const QString& caption)
    {
        // False if the caption could not be claimed, in which case no post can arrive and the test
        // checks this flag first.
        listening = listener.listen(caption);
        QObject::connect(&listener, &platform::WindowBusListener::posted, &listener,
                         [this](int message, qint64, qint64) { posts.append(message); });
    }
    platform::WindowBusListener listener;
    bool listening = false;
    QList<int> posts;
};

} // namespace

// init and cleanup run around every test slot, so each slot gets a fresh sandbox, scripted message
// boxes and store.
class TestFrmOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutOptionsKeyShowsDefaultsAndOkWritesThem();
    void fullSetIsWrittenInItsTypesAndReadBack();
    void damagedValueEndsOnlyItsStep_data();
    void damagedValueEndsOnlyItsStep();
    void workTimeIsCheckedBeforeAnythingIsWritten_data();
    void workTimeIsCheckedBeforeAnythingIsWritten();
    void firstDayChangeKeepsTheSameDaysTicked_data();
    void firstDayChangeKeepsTheSameDaysTicked();
    void enabledStatesFollowTheSwitches_data();
    void enabledStatesFollowTheSwitches();
    void colorsOffKeepsTheStoredGradients();
    void okResetsExportAndTellsCalendarAndCenter();
    void cancelAndCloseWriteNothing_data();
    void cancelAndCloseWriteNothing();
    void picturesAreChosenAndStoredTrimmed();
    void mainWindowCommandOpensTheDialog();
    void helpTopicAndContexts();

private:
    // Valid only between init and cleanup; the tests rely on the dialog writing to the same store
    // this object reads.
    platform::SettingsStore& store() { return *m_store; }
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<platform::SettingsStore> m_store;
};

void TestFrmOptions::init()
{
    // A fresh sandbox per test is why the options key starts out absent, as the first test checks.
    m_sandbox = std::make_unique<Sandbox>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_store = std::make_unique<platform::SettingsStore>(m_sandbox->settingsStorePath());
}

void TestFrmOptions::cleanup()
{
    // Released in reverse order of creation, so the store goes before the sandbox that holds its
    // path.
    m_store.reset();
    m_dialogs.reset();
    m_sandbox.reset();
}

void TestFrmOptions::withoutOptionsKeyShowsDefaultsAndOkWritesThem()
{
    TFrmOptions dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QVERIFY(dialog.isModal());
    // Opens on the Calendar page; the Preferences tab exists with its caption but is hidden.
    QCOMPARE(dialog.pages()->currentIndex(), int(TFrmOptions::CalendarPage));
    QVERIFY(!dialog.pages()->isTabVisible(TFrmOptions::PreferencesPage));
    QCOMPARE(dialog.pages()->tabText(TFrmOptions::PreferencesPage), QStringLiteral("Preferences"));

    QCOMPARE(dialog.firstDayBox()->currentText(), QStringLiteral("Sunday"));
    QCOMPARE(dayLabels(dialog), QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // Monday to Friday ticked, which is the mask 2 + 4 + 8 + 16 + 32 = 62 written below.
    QCOMPARE(dayTicks(dialog), QList<bool>({false, true, true, true, true, true, false}));
    QCOMPARE(dialog.firstWeekBox()->currentText(), QStringLiteral("Starts on Jan 1"));
    QCOMPARE(dialog.startTimeBox()->currentText(), QStringLiteral("8:00 AM"));
    QCOMPARE(dialog.endTimeBox()->currentText(), QStringLiteral("5:00 PM"));
    // 48 half-hour entries from 12:00 AM; index 24 is 12:00 PM, so index 25 is 12:30 PM and index
    // 47 is 11:30 PM.
    QCOMPARE(dialog.startTimeBox()->count(), 48);
    QCOMPARE(dialog.startTimeBox()->itemText(0), QStringLiteral("12:00 AM"));
    QCOMPARE(dialog.startTimeBox()->itemText(1), QStringLiteral("12:30 AM"));
    QCOMPARE(dialog.startTimeBox()->itemText(25), QStringLiteral("12:30 PM"));
    QCOMPARE(dialog.endTimeBox()->itemText(47), QStringLiteral("11:30 PM"));
    // No startup view is selected, and that -1 is written as it stands.
    QCOMPARE(dialog.startupViewBox()->currentIndex(), -1);
    QCOMPARE(dialog.alphaValueBox()->value(), 20);
    const TFrmOptions::GradientRow& header = dialog.gradientRow(GradientElement::DateNavigatorHeader);
    QCOMPARE(header.from->colorRef(), 0xFFE0E0);
    QCOMPARE(dialog.gradientRow(GradientElement::ViewDayContainer).to->colorRef(), 0x70A070);

    QVERIFY(!store().keyExists(kOptionsKey));
    dialog.okButton()->click();
    QVERIFY(dialog.confirmed());
    // Valid defaults raise no message box, so OK goes straight to writing.
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(store().valueType(kOptionsKey, QStringLiteral("Weekday")), platform::SettingsValueType::Integer);
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("Weekday")), 62);
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("FirstDayOfWeek")), QStringLiteral("Sunday"));
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("FirstWeekOfYear")), QStringLiteral("Starts on Jan 1"));
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("StartTime")), QStringLiteral("8:00 AM"));
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("EndTime")), QStringLiteral("5:00 PM"));
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("CalendarDefaultView")), -1);
    // With the colours off, none of the gradient values is written.
    QVERIFY(!store().valueExists(kOptionsKey, QStringLiteral("OptionsCustomizeEvent")));
    QVERIFY(!store().valueExists(kOptionsKey, QStringLiteral("OptionsEventFrom")));
}

void TestFrmOptions::fullSetIsWrittenInItsTypesAndReadBack()
{
    DebugCapture log;
    // Writes straight through WriteOptionsValues, without the dialog, so the stored layout can be
    // checked on its own.
    WriteOptionsValues(fullSet());

    const QStringList texts{"FirstDayOfWeek",         "FirstWeekOfYear",      "StartTime",
                            "EndTime",                "TaskGridBackground",   "CalendarGridBackground",
                            "NoteGridBackground",     "LocationGridBackground", "RegionGridBackground",
                            "HolidayGridBackground",  "ResourceGridBackground"};
    const QList<platform::SettingsValueInfo> stored = store().values(kOptionsKey);
    // 5 work-week, 2 export, 3 calendar, 5 transparency, 1 switch, 8 x 6 gradient, 7 picture values.
    QCOMPARE(stored.size(), 71);
    for (const platform::SettingsValueInfo& value : stored) {
        // Only the names listed in texts are stored as text; every switch, mask, colour and view
        // is an integer, with booleans as 0 and 1.
        const auto expected = texts.contains(value.name) ? platform::SettingsValueType::Text
                                                         : platform::SettingsValueType::Integer;
        QVERIFY2(value.type == expected, qPrintable(value.name));
    }
    const auto integer = [this](const char* name) { return store().readInteger(kOptionsKey, QLatin1String(name)); };
    QCOMPARE(integer("Weekday"), 86);
    QCOMPARE(integer("VertSplitter"), 1);
    QCOMPARE(integer("VelmoraCenterAlphaBlendValue"), 180);
    QCOMPARE(integer("VelmoraCenterTransparntColor"), 1);
    QCOMPARE(integer("VelmoraCenterTransparentColorValue"), 0x123456);
    QCOMPARE(integer("HorizontalNavigatorHeader"), 1);
    QCOMPARE(integer("OptionsCustomizeResourceHeaderColorFrom"), 0);
    QCOMPARE(integer("OptionsDateNavigatorHeaderFrom"), 0x010203);
    QCOMPARE(integer("OptionsViewDayContainerTo"), 0x0A0B0C + 7);
    // The export values are written as 0 even though OptionsValues has no field for them.
    QCOMPARE(integer("ExportToTable"), 0);
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("RegionGridBackground")), QStringLiteral("/pictures/region.jpg"));

    compareValues(ReadOptionsValues(), fullSet());
    // QTRY_VERIFY keeps processing events until the debug line shows up or the timeout runs out.
    QTRY_VERIFY(log.contains(QStringLiteral("GetWeekWeekTimeFromRegistry: FirstDayOfWeek, iWeekMask, strStartTime, "
                                        "strEndTime: Wednesday, 86, 7:30 AM, 6:00 PM")));
    QVERIFY(!log.contains(QStringLiteral("Failed to get information from Registry.")));

    TFrmOptions dialog;
    compareValues(dialog.values(), fullSet());
    // Starting from Wednesday, mask 86 (Monday, Tuesday, Thursday, Saturday) falls on boxes 1, 3,
    // 5 and 6: Thu, Sat, Mon, Tue.
    QCOMPARE(dayLabels(dialog), QStringList({"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"}));
    QCOMPARE(dayTicks(dialog), QList<bool>({false, true, false, true, false, true, true}));
    // View 3 shows as "Week View".
    QCOMPARE(dialog.startupViewBox()->currentText(), QStringLiteral("Week View"));

    // The dialog must be shown to grab it; the hidden Preferences page is skipped, and spaces in
    // tab captions become underscores in the file name.
    dialog.show();
    for (int page = 0; page < dialog.pages()->count(); ++page) {
        if (!dialog.pages()->isTabVisible(page))
            continue;
        dialog.pages()->setCurrentIndex(page);
        SaveScreenshot(dialog, QStringLiteral("options_") + dialog.pages()->tabText(page).replace(QLatin1Char(' '), QLatin1Char('_')));
    }
}

void TestFrmOptions::damagedValueEndsOnlyItsStep_data()
{
    // The value to damage, what to put in its place, and a change that resets to the default every
    // field the read no longer reaches.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("storedAs"); // invalid: removed
    QTest::addColumn<ValuesChange>("unread"); // what keeps the dialog's default

    const OptionsValues defaults;
    // FirstDayOfWeek is read before the Weekday value, so it survives; the failure stops the rest
    // of the work-week step, leaving mask, first week and times at their defaults.
    const auto workWeekAfterFirstDay = [defaults](OptionsValues& v) {
        v.weekdayMask = defaults.weekdayMask;
        v.firstWeekOfYear = defaults.firstWeekOfYear;
        v.startTime = defaults.startTime;
        v.endTime = defaults.endTime;
    };
    QTest::addRow("missing Weekday") << "Weekday" << QVariant() << ValuesChange(workWeekAfterFirstDay);
    QTest::addRow("Weekday as text") << "Weekday" << QVariant(QStringLiteral("62"))
                                     << ValuesChange(workWeekAfterFirstDay);
    // EndTime is the last value of the work-week step, so only it falls back.
    QTest::addRow("missing EndTime") << "EndTime" << QVariant()
                                     << ValuesChange([defaults](OptionsValues& v) { v.endTime = defaults.endTime; });
    // The values from VertSplitter through the gradients form one step, so all of them keep their
    // defaults; the colour switch is expected to read as false.
    QTest::addRow("VertSplitter as text")
        << "VertSplitter" << QVariant(QStringLiteral("True")) << ValuesChange([defaults](OptionsValues& v) {
               v.vertSplitter = defaults.vertSplitter;
               v.calendarDefaultView = defaults.calendarDefaultView;
               v.transparency = defaults.transparency;
               v.customizeColorToDraw = false;
               v.gradients = defaults.gradients;
           });
    // Only the colours of these four elements fall back, not their switches, so the switches are
    // read in a separate step.
    QTest::addRow("a colour missing") << "OptionsEventFrom" << QVariant() << ValuesChange([defaults](OptionsValues& v) {
        // The event's colours are read before the content's.
        for (const GradientElement element : {GradientElement::Event, GradientElement::Content,
                                              GradientElement::ViewDayTimeRuler, GradientElement::ViewDayContainer}) {
            v.gradient(element).from = defaults.gradient(element).from;
            v.gradient(element).to = defaults.gradient(element).to;
        }
    });
    // The task and calendar pictures are read before the note picture and keep their paths; note
    // and every picture read after it stay empty.
    QTest::addRow("missing NoteGridBackground")
        << "NoteGridBackground" << QVariant() << ValuesChange([](OptionsValues& v) {
               v.noteGridBackground.clear();
               v.locationGridBackground.clear();
               v.regionGridBackground.clear();
               v.holidayGridBackground.clear();
               v.resourceGridBackground.clear();
           });
}

void TestFrmOptions::damagedValueEndsOnlyItsStep()
{
    QFETCH(QString, value);
    QFETCH(QVariant, storedAs);
    QFETCH(ValuesChange, unread);

    // Starts from a full, readable set so that only the one damaged value can change the result.
    WriteOptionsValues(fullSet());
    if (!storedAs.isValid())
        store().deleteValue(kOptionsKey, value);
    else
        store().writeText(kOptionsKey, value, storedAs.toString());

    // Captured after the damage and before the read, so it sees only the read's own messages.
    DebugCapture log;
    OptionsValues expected = fullSet();
    unread(expected);
    compareValues(ReadOptionsValues(), expected);
    // Exactly one failure message: only the damaged step reports, and the later steps still read
    // normally.
    QTRY_COMPARE(log.messages().count(QStringLiteral("Failed to get information from Registry.")), 1);

    // The dialog's own read of the store has to end the same way as ReadOptionsValues.
    TFrmOptions dialog;
    compareValues(dialog.values(), expected);
}

void TestFrmOptions::workTimeIsCheckedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("warning");

    QTest::addRow("start after end") << "5:00 PM" << "8:00 AM" << kWarningOrder;
    QTest::addRow("start equal to end") << "9:00 AM" << "9:00 AM" << kWarningOrder;
    QTest::addRow("start not a time") << "after lunch" << "5:00 PM" << kWarningNotATime;
    // "25:00" and an empty end both count as not a time, not as an order error.
    QTest::addRow("end not a time") << "8:00 AM" << "25:00" << kWarningNotATime;
    QTest::addRow("empty end") << "8:00 AM" << "" << kWarningNotATime;
    // Typed times that are not among the half-hour entries are accepted and stored as typed, as
    // are the first and last entries.
    QTest::addRow("typed quarter hours") << "9:15 AM" << "4:45 PM" << QString();
    QTest::addRow("the whole day") << "12:00 AM" << "11:30 PM" << QString();
}

void TestFrmOptions::workTimeIsCheckedBeforeAnythingIsWritten()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, warning);

    TFrmOptions dialog;
    // Shown, so that staying visible or being hidden after OK means something.
    dialog.show();
    dialog.startTimeBox()->setCurrentText(start);
    dialog.endTimeBox()->setCurrentText(end);
    dialog.okButton()->click();

    // Accepted: no message box, the dialog closes as confirmed, and both texts are stored
    // unchanged.
    if (warning.isEmpty()) {
        QVERIFY(m_dialogs->shown().isEmpty());
        QVERIFY(dialog.confirmed());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(store().readText(kOptionsKey, QStringLiteral("StartTime")), start);
        QCOMPARE(store().readText(kOptionsKey, QStringLiteral("EndTime")), end);
        return;
    }
    // Refused: exactly one topmost warning box, the dialog stays open unconfirmed, and the key was
    // never created, so the check runs before any value is written.
    QCOMPARE(m_dialogs->shown().size(), 1);
    const platform::MessageBoxRequest& box = m_dialogs->shown().first();
    QCOMPARE(box.caption, QStringLiteral("Warning"));
    QCOMPARE(box.text, warning);
    QCOMPARE(box.icon, platform::DialogIcon::Warning);
    QVERIFY(box.topmost);
    QVERIFY(!dialog.confirmed());
    QVERIFY(dialog.isVisible());
    QVERIFY(!store().keyExists(kOptionsKey));
}

void TestFrmOptions::firstDayChangeKeepsTheSameDaysTicked_data()
{
    QTest::addColumn<QString>("storedFirstDay");
    QTest::addColumn<int>("storedMask");
    // Ticks follow the weekdays rather than the box positions, so the stored mask stays the same
    // across a first-day change unless the user ticks a box.
    QTest::addColumn<int>("tickedBox"); // ticked by the user before the change; -1 none
    QTest::addColumn<QString>("newFirstDay");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<int>("mask");

    QTest::addRow("Monday to Sunday") << "Monday" << 62 << -1 << "Sunday"
                                      << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}
                                      << QList<bool>{false, true, true, true, true, true, false} << 62;
    // 65 = 1 + 64, Sunday and Saturday; from Wednesday they land on boxes 3 and 4.
    QTest::addRow("weekend, Sunday to Wednesday")
        << "Sunday" << 65 << -1 << "Wednesday" << QStringList{"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"}
        << QList<bool>{false, false, false, true, true, false, false} << 65;
    // Box 5 of a Saturday week is Thursday.
    QTest::addRow("stored in lower case, Thursday ticked by hand")
        << "saturday" << 1 << 5 << "Tuesday" << QStringList{"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"}
        << QList<bool>{false, false, true, false, false, true, false} << 17;
}

void TestFrmOptions::firstDayChangeKeepsTheSameDaysTicked()
{
    QFETCH(QString, storedFirstDay);
    QFETCH(int, storedMask);
    QFETCH(int, tickedBox);
    QFETCH(QString, newFirstDay);
    QFETCH(QStringList, labels);
    QFETCH(QList<bool>, ticks);
    QFETCH(int, mask);

    OptionsValues stored;
    stored.firstDayOfWeek = storedFirstDay;
    stored.weekdayMask = storedMask;
    WriteOptionsValues(stored);

    TFrmOptions dialog;
    // Compared without case because the stored first day may be lower case.
    QCOMPARE(dialog.firstDayBox()->currentText().toLower(), storedFirstDay.toLower());
    if (tickedBox >= 0)
        dialog.dayBox(tickedBox)->click();
    dialog.firstDayBox()->setCurrentText(newFirstDay);
    QCOMPARE(dayLabels(dialog), labels);
    QCOMPARE(dayTicks(dialog), ticks);

    dialog.okButton()->click();
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("Weekday")), mask);
    // The first day is stored as the text chosen in the box.
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("FirstDayOfWeek")), newFirstDay);
}

void TestFrmOptions::enabledStatesFollowTheSwitches_data()
{
    QTest::addColumn<bool>("colors");
    QTest::addColumn<bool>("element");
    QTest::addColumn<bool>("useFrom");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("alphaBlend");
    QTest::addColumn<bool>("transparentColor");
    // Expected: element switch, direction, From switch, From colour, To colour,
    // AlphaBlend switch, alpha value, transparent colour value.
    QTest::addColumn<QList<bool>>("enabled");

    // With the colours off every gradient control is disabled, even with the element switch on;
    // with transparency off both its value controls are disabled.
    QTest::addRow("all off") << false << true << true << false << true << true
                             << QList<bool>{false, false, false, false, false, false, false, false};
    // The element switch stays usable while the rest of its row is disabled; AlphaBlend is usable
    // but its value is not, because AlphaBlend is off.
    QTest::addRow("colours on, element off") << true << false << true << true << false << false
                                             << QList<bool>{true, false, false, false, false, true, false, false};
    // A colour is enabled only while its own switch is on: From on gives the From colour, To off
    // disables the To colour.
    QTest::addRow("element on, From on, To off") << true << true << true << true << true << false
                                                 << QList<bool>{true, true, true, true, false, true, true, false};
    // The From switch stays usable while the From colour is disabled.
    QTest::addRow("element on, From off") << true << true << false << true << false << true
                                          << QList<bool>{true, true, true, false, false, true, false, true};
}

void TestFrmOptions::enabledStatesFollowTheSwitches()
{
    QFETCH(bool, colors);
    QFETCH(bool, element);
    QFETCH(bool, useFrom);
    QFETCH(bool, transparent);
    QFETCH(bool, alphaBlend);
    QFETCH(bool, transparentColor);
    QFETCH(QList<bool>, enabled);

    TFrmOptions dialog;
    const TFrmOptions::GradientRow& row = dialog.gradientRow(GradientElement::DayHeader);
    // Clicked in an order that passes through other states on the way.
    dialog.customizeColorBox()->setChecked(true);
    row.customize->setChecked(element);
    row.useFrom->setChecked(useFrom);
    row.useTo->setChecked(false);
    // The colour switch is set last among the colour controls, so its final state decides after
    // the row switches have already changed.
    dialog.customizeColorBox()->setChecked(colors);
    dialog.customizeTransparentBox()->setChecked(true);
    dialog.alphaBlendBox()->setChecked(alphaBlend);
    dialog.transparentColorBox()->setChecked(transparentColor);
    dialog.customizeTransparentBox()->setChecked(transparent);

    const QList<bool> actual{row.customize->isEnabled(),
                             row.horizontal->isEnabled(),
                             row.useFrom->isEnabled(),
                             row.from->isEnabled(),
                             row.to->isEnabled(),
                             dialog.alphaBlendBox()->isEnabled(),
                             dialog.alphaValueBox()->isEnabled(),
                             dialog.transparentColorValueBox()->isEnabled()};
    QCOMPARE(actual, enabled);
    // The two groups follow their own switches directly.
    QCOMPARE(dialog.colorGroup()->isEnabled(), colors);
    QCOMPARE(dialog.transparencyGroup()->isEnabled(), transparent);
}

void TestFrmOptions::colorsOffKeepsTheStoredGradients()
{
    WriteOptionsValues(fullSet());
    TFrmOptions dialog;
    QVERIFY(dialog.customizeColorBox()->isChecked());
    const TFrmOptions::GradientRow& row = dialog.gradientRow(GradientElement::Event);
    // These edits to the Event row are made while colours are on and must be dropped once colours
    // are switched off.
    row.from->setColorRef(0x00FF00);
    row.customize->setChecked(!row.customize->isChecked());
    dialog.customizeColorBox()->click();
    QVERIFY(!dialog.colorGroup()->isEnabled());
    dialog.okButton()->click();
    QVERIFY(dialog.confirmed());

    // Only the switch is written as 0; the gradient values keep what fullSet stored, not the edits
    // made in the dialog.
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("CustomizeColorToDraw")), 0);
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("OptionsEventFrom")),
             fullSet().gradient(GradientElement::Event).from);
    QCOMPARE(store().readInteger(kOptionsKey, QStringLiteral("OptionsCustomizeEvent")),
             int(fullSet().gradient(GradientElement::Event).customize));

    // Switched on again, the dialog offers the kept gradients.
    store().writeInteger(kOptionsKey, QStringLiteral("CustomizeColorToDraw"), 1);
    compareValues(ReadOptionsValues(), fullSet());
}

void TestFrmOptions::okResetsExportAndTellsCalendarAndCenter()
{
    // Both export values start at 1 so the test can see OK reset them.
    store().writeInteger(kOptionsKey, QStringLiteral("ExportToTable"), 1);
    store().writeInteger(kOptionsKey, QStringLiteral("ExportAllEvents"), 1);
    BusPeer calendar(QStringLiteral("Calendar"));
    BusPeer center(QStringLiteral("Velmora Center"));
    // Both captions must be claimed, or no post could reach the peers.
    QVERIFY(calendar.listening && center.listening);

    TFrmOptions dialog;
    dialog.okButton()->click();

    // QTRY_COMPARE keeps processing events until the posts arrive or it times out; Calendar
    // receives one message and the center window two, in this order.
    QTRY_COMPARE(calendar.posts, QList<int>({2188}));
    QTRY_COMPARE(center.posts, QList<int>({2203, 2204}));
    // Both export values are written back as integers with value 0.
    for (const char* name : {"ExportToTable", "ExportAllEvents"}) {
        QCOMPARE(store().valueType(kOptionsKey, QLatin1String(name)), platform::SettingsValueType::Integer);
        QCOMPARE(store().readInteger(kOptionsKey, QLatin1String(name)), 0);
    }
}

void TestFrmOptions::cancelAndCloseWriteNothing_data()
{
    QTest::addColumn<bool>("byCancelButton");
    QTest::addRow("Cancel") << true;
    QTest::addRow("closing the window") << false;
}

void TestFrmOptions::cancelAndCloseWriteNothing()
{
    QFETCH(bool, byCancelButton);
    BusPeer calendar(QStringLiteral("Calendar"));

    TFrmOptions dialog;
    dialog.show();
    // One edit of each kind (a day tick, the colour switch, a picture path) gives Cancel or Close
    // something to throw away.
    dialog.dayBox(0)->click();
    dialog.customizeColorBox()->click();
    dialog.gridBackgroundRow(0).path->setText(QStringLiteral("/pictures/task.bmp"));
    if (byCancelButton)
        dialog.cancelButton()->click();
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.confirmed());
    QVERIFY(!store().keyExists(kOptionsKey));
    // Gives any post sent by mistake time to arrive before checking that none came.
    QTest::qWait(50);
    QVERIFY(calendar.posts.isEmpty());
}

void TestFrmOptions::picturesAreChosenAndStoredTrimmed()
{
    TFrmOptions dialog;
    QStringList filters;
    // Replaces the file dialog: only the first call, with this dialog as parent, returns a path;
    // later calls return an empty string, which stands for a cancelled file dialog.
    dialog.setPictureChooser([&](QWidget* parent, const QString& filter) {
        filters << filter;
        return parent == &dialog && filters.size() == 1 ? QStringLiteral("/home/me/Pictures/tiles.bmp") : QString();
    });
    // Row 1 is the calendar picture, row 6 the resource picture and row 0 the task picture, going
    // by the values checked after OK.
    dialog.gridBackgroundRow(1).browse->click();
    QCOMPARE(dialog.gridBackgroundRow(1).path->text(), QStringLiteral("/home/me/Pictures/tiles.bmp"));
    // Cancelling the file dialog keeps what the box held.
    dialog.gridBackgroundRow(6).path->setText(QStringLiteral("  /home/me/resources.png  "));
    dialog.gridBackgroundRow(6).browse->click();
    QCOMPARE(dialog.gridBackgroundRow(6).path->text(), QStringLiteral("  /home/me/resources.png  "));
    // qtFileFilter turns the chooser's filter into the ";;"-separated form, with bitmaps offered
    // first and PNG among the others.
    const QString shownFilter = platform::qtFileFilter(filters.first());
    QVERIFY2(shownFilter.startsWith(QStringLiteral("Bitmaps (*.bmp);;")), qPrintable(shownFilter));
    QVERIFY(shownFilter.contains(QStringLiteral("*.png")));

    dialog.okButton()->click();
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("CalendarGridBackground")),
             QStringLiteral("/home/me/Pictures/tiles.bmp"));
    // The surrounding spaces kept in the box are trimmed only when OK writes the path.
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("ResourceGridBackground")),
             QStringLiteral("/home/me/resources.png"));
    // An untouched row is still written, as an empty string.
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("TaskGridBackground")), QString());
}

void TestFrmOptions::mainWindowCommandOpensTheDialog()
{
    TFrmVelmora window(nullptr);
    QString caption;
    // Replaces the modal run with a lambda that works the dialog by hand; anything other than a
    // modal TFrmOptions is rejected, and the result after OK goes back to the window.
    window.setDialogRunner([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        auto* options = qobject_cast<TFrmOptions*>(&dialog);
        if (!options || !dialog.isModal())
            return int(QDialog::Rejected);
        options->endTimeBox()->setCurrentText(QStringLiteral("6:30 PM"));
        options->okButton()->click();
        return dialog.result();
    });
    window.action(MainAction::Options)->trigger();
    QCOMPARE(caption, QStringLiteral("Options"));
    QCOMPARE(store().readText(kOptionsKey, QStringLiteral("EndTime")), QStringLiteral("6:30 PM"));
}

void TestFrmOptions::helpTopicAndContexts()
{
    // An empty topic file under the sandbox's install root is enough for the help button to open
    // it; the sandbox records the open instead of launching anything.
    const QString topicFolder = m_sandbox->installRoot() + QStringLiteral("Help/Velmora/HTML/Velmora Agent");
    QVERIFY(QDir().mkpath(topicFolder));
    QFile topic(topicFolder + QStringLiteral("/Setting.htm"));
    QVERIFY(topic.open(QIODevice::WriteOnly));
    topic.close();

    TFrmOptions dialog;
    dialog.helpButton()->click();
    const QStringList opened = m_sandbox->recordedShellOpens();
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened[0].endsWith(QStringLiteral("Velmora Agent/Setting.htm")), qPrintable(opened[0]));
    // Opening help leaves the dialog unconfirmed.
    QVERIFY(!dialog.confirmed());

    // The first and last day boxes share one context number, and the editable end-time box is
    // checked through its line edit.
    const QList<QPair<QWidget*, int>> contexts{{dialog.dayBox(0), 20700},     {dialog.dayBox(6), 20700},
                                               {dialog.firstDayBox(), 20701}, {dialog.firstWeekBox(), 20702},
                                               {dialog.startTimeBox(), 20703}, {dialog.endTimeBox()->lineEdit(), 20704}};
    for (const auto& [widget, number] : contexts)
        QCOMPARE(ContextHelpFilter::helpContextOf(widget), number);
}

QTEST_MAIN(TestFrmOptions)
#include "tst_frm_options.moc"
