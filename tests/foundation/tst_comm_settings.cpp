// The shared settings operations and the reading convention behind them:
// defaults that survive a failed read, the exact log lines, and settings
// that never raise.

#include "foundation/comm_settings.h"
#include "foundation/product_texts.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using velmora::RegistryKey;
using velmora::platform::SettingsStore;

namespace {

// The key is the product root, a backslash, then the relative part. For example, "Batch" gives
// kProductRootKey + "\Batch".
QString productKey(const QString& relative)
{
    return QLatin1String(velmora::kProductRootKey) + QLatin1Char('\\') + relative;
}

// This form name is passed to the settings functions. kListWindowKey is the store key where those
// functions keep its values, and the tests read that key directly.
const QString kListWindow = QStringLiteral("TaskListForm");
const QString kListWindowKey = productKey(QStringLiteral("Velmora Center\\TaskListForm"));
// ReadTipsSettings logs this line, without a subject, when it fails.
const QString kFailedGeneral = QStringLiteral("Failed to get information from Registry.");

} // namespace

// Every test gets a fresh sandboxed settings store and a fresh log capture from init. Each log
// check therefore compares all lines captured since that test began.
class TestCommSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readBatchKeepsWhatWasReadAndDefaultsTheRest_data();
    void readBatchKeepsWhatWasReadAndDefaultsTheRest();
    void missingProductRootGivesDefaultsSilently();
    void fillFindItemsSplitsAtEveryBlank_data();
    void fillFindItemsSplitsAtEveryBlank();
    void formCurrentView_data();
    void formCurrentView();
    void maximizedPlacementKeepsTheStoredSize();
    void placementReadsBackUpToTheFirstMissingValue();
    void blankMailListIsNeverWritten_data();
    void blankMailListIsNeverWritten();
    void displayStyle_data();
    void displayStyle();
    void agentCharacter_data();
    void agentCharacter();
    void engineSwitchesConvertTextBooleansOneByOne_data();
    void engineSwitchesConvertTextBooleansOneByOne();
    void tipsSettingsStopAtTheFirstBadConversion_data();
    void tipsSettingsStopAtTheFirstBadConversion();
    void workWeekAndOptionTexts();
    void productNameAndTitles_data();
    void productNameAndTitles();
    void unusableStoreIsLoggedNeverRaised_data();
    void unusableStoreIsLoggedNeverRaised();
    void damagedStoreIsLoggedOnce();

private:
    // The sandbox provides the isolated settings store path and the environment for the test.
    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
    // It captures log lines and their channels so the tests can compare exact messages.
    std::unique_ptr<velmora::test::DebugCapture> m_log;
};

// The sandbox is created first, so the capture starts with the isolated environment already in
// place.
void TestCommSettings::init()
{
    m_sandbox = std::make_unique<velmora::test::Sandbox>();
    m_log = std::make_unique<velmora::test::DebugCapture>();
}

// Teardown runs in reverse order of init.
void TestCommSettings::cleanup()
{
    m_log.reset();
    m_sandbox.reset();
}

// readCount counts how many of the four values, in read order, kept their stored value. For
// example, "integer missing" gives 1: the text was read, and the integer, boolean and float keep
// their defaults.
void TestCommSettings::readBatchKeepsWhatWasReadAndDefaultsTheRest_data()
{
    // The batch reads a text, an integer, a boolean and a float in this order.
    QTest::addColumn<QString>("broken");   // the value made missing or wrongly typed
    QTest::addColumn<bool>("missing");     // true: missing, false: stored as another type
    QTest::addColumn<int>("readCount");    // values that keep what was read
    QTest::addColumn<QString>("textRead"); // what the text ends up as

    QTest::addRow("all present") << "" << false << 4 << "alpha";
    // A missing text reads as empty and the batch goes on. A missing value of the other types ends
    // the batch.
    QTest::addRow("text missing reads as empty and goes on") << "Text" << true << 4 << "";
    // A text stored as an integer ends the batch before anything is assigned, so even the text
    // keeps "default".
    QTest::addRow("text of another type ends at once") << "Text" << false << 0 << "default";
    QTest::addRow("integer missing") << "Number" << true << 1 << "alpha";
    QTest::addRow("integer stored as text") << "Number" << false << 1 << "alpha";
    QTest::addRow("boolean missing") << "Flag" << true << 2 << "alpha";
    QTest::addRow("boolean stored as text") << "Flag" << false << 2 << "alpha";
    // Only the last read fails, so three of the four values keep what was read.
    QTest::addRow("float stored as integer, last of the batch") << "Date" << false << 3 << "alpha";
}

void TestCommSettings::readBatchKeepsWhatWasReadAndDefaultsTheRest()
{
    QFETCH(QString, broken);
    QFETCH(bool, missing);
    QFETCH(int, readCount);
    QFETCH(QString, textRead);

    // The writing store is scoped so it is gone before readSettingsBatch opens the key.
    const QString key = productKey(QStringLiteral("Batch"));
    {
        SettingsStore store;
        store.writeText(key, QStringLiteral("Text"), QStringLiteral("alpha"));
        store.writeInteger(key, QStringLiteral("Number"), 7);
        store.writeInteger(key, QStringLiteral("Flag"), 1);
        store.writeFloat(key, QStringLiteral("Date"), 2.5);
        // To break a value, a missing one is deleted. Text and Date are rewritten as the integer
        // 1, and Number and Flag as the text "1", so each is read as the wrong type.
        if (!broken.isEmpty()) {
            if (missing)
                store.deleteValue(key, broken);
            else if (broken == QLatin1String("Text") || broken == QLatin1String("Date"))
                store.writeInteger(key, broken, 1);
            else
                store.writeText(key, broken, QStringLiteral("1"));
        }
    }

    // These sentinel values show which assignments never ran.
    QString text = QStringLiteral("default");
    int number = -1;
    bool flag = false;
    double date = -1.0;
    // readSettingsBatch is given a log channel, a key, a failure line and a reader. The result is
    // true only when the reader ran to its end.
    const bool complete = velmora::readSettingsBatch(
        QStringLiteral("CommUnit"), key, QStringLiteral("Failed to get Batch information from Registry."),
        [&](RegistryKey& registry) {
            text = registry.readString(QStringLiteral("Text"));
            number = registry.readInteger(QStringLiteral("Number"));
            flag = registry.readBool(QStringLiteral("Flag"));
            date = registry.readFloat(QStringLiteral("Date"));
        });

    QCOMPARE(text, textRead);
    // readCount 2 means text and number were read. So the number is 7, the flag is still false,
    // and the date is still -1.0.
    QCOMPARE(number, readCount >= 2 ? 7 : -1);
    QCOMPARE(flag, readCount >= 3);
    QCOMPARE(date, readCount >= 4 ? 2.5 : -1.0);
    QCOMPARE(complete, readCount == 4);
    // A broken batch logs its failure line exactly once, on the channel given to
    // readSettingsBatch.
    const QStringList expectedLog = complete ? QStringList()
                                             : QStringList{QStringLiteral("Failed to get Batch information from Registry.")};
    QCOMPARE(m_log->messages(), expectedLog);
    if (!complete)
        QCOMPARE(m_log->channels(), QStringList{QStringLiteral("CommUnit")});
}

// With the product root absent, every reader returns its default and logs nothing. The defaults
// are: view 12, style 4, product name "Velmora", tips shown at progress 1, all engines off, and no
// find items.
void TestCommSettings::missingProductRootGivesDefaultsSilently()
{
    // Something beside the product root exists, the root itself does not.
    SettingsStore().writeText(QStringLiteral("Software\\Quorvane\\Other"), QStringLiteral("x"), QStringLiteral("y"));

    QCOMPARE(velmora::ReadFindItems(kListWindow), QString());
    QCOMPARE(velmora::ReadFormCurrentView(kListWindow), 12);
    QCOMPARE(velmora::ReadEMailList(), QString());
    QCOMPARE(velmora::ReadOptionText(QStringLiteral("GridBackground")), QString());
    QCOMPARE(velmora::ReadDisplayStyle(), 4);
    QCOMPARE(velmora::ReadAgentCharacter(0), QString());
    QCOMPARE(velmora::ReadProductName(), QStringLiteral("Velmora"));
    const auto switches = velmora::GetSystemSetting();
    QVERIFY(!switches.runMediaPlayerEngine && !switches.runSpeechEngine && !switches.runAgentEngine);
    const auto tips = velmora::ReadTipsSettings();
    QCOMPARE(tips.showTips, true);
    QCOMPARE(tips.progress, 1);
    QComboBox combo;
    velmora::FillFindItems(kListWindow, &combo);
    QCOMPARE(combo.count(), 0);

    QCOMPARE(m_log->messages(), QStringList());
    // Reading never creates what it did not find.
    QVERIFY(!SettingsStore().keyExists(QLatin1String(velmora::kProductRootKey)));
}

// The stored text is split at blanks and empty pieces are dropped. Runs of blanks and blanks at
// either end therefore add no items.
void TestCommSettings::fillFindItemsSplitsAtEveryBlank_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("items");

    QTest::addRow("two words") << "alpha beta" << QStringList{"alpha", "beta"};
    QTest::addRow("two blanks between") << "alpha  beta" << QStringList{"alpha", "beta"};
    QTest::addRow("blanks around") << "  lead trail  " << QStringList{"lead", "trail"};
    QTest::addRow("a search text with a blank comes back split") << "New York Boston"
                                                                   << QStringList{"New", "York", "Boston"};
    QTest::addRow("only blanks") << "   " << QStringList();
    QTest::addRow("empty") << "" << QStringList();
}

void TestCommSettings::fillFindItemsSplitsAtEveryBlank()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, items);

    // The text must read back exactly as written, so the splitting happens only when the combo box
    // is filled.
    velmora::WriteFindItems(kListWindow, stored);
    QCOMPARE(velmora::ReadFindItems(kListWindow), stored);

    QComboBox combo;
    // The existing item must still come first, which shows that FillFindItems appends rather than
    // clears.
    combo.addItem(QStringLiteral("kept"));
    velmora::FillFindItems(kListWindow, &combo);
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i)
        shown.append(combo.itemText(i));
    QCOMPARE(shown, QStringList{QStringLiteral("kept")} + items);
    QCOMPARE(m_log->messages(), QStringList());
}

void TestCommSettings::formCurrentView_data()
{
    // In setup, "none" writes nothing. "write N" stores N. "other value" creates the form's key
    // without FormCurrentView. "text" stores FormCurrentView as text.
    QTest::addColumn<QString>("setup"); // "none", "write N", "text"
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("log");

    QTest::addRow("key missing") << "none" << 12 << QStringList();
    // A missing key is silent, but a key that exists without the value is logged.
    QTest::addRow("value missing") << "other value" << 12
                                   << QStringList{"Failed to get FormCurrentView information from Registry."};
    QTest::addRow("written 0") << "write 0" << 0 << QStringList();
    QTest::addRow("written 3") << "write 3" << 3 << QStringList();
    QTest::addRow("stored as text") << "text" << 12
                                    << QStringList{"Failed to get FormCurrentView information from Registry."};
}

void TestCommSettings::formCurrentView()
{
    QFETCH(QString, setup);
    QFETCH(int, expected);
    QFETCH(QStringList, log);

    // mid(6) drops the "write " prefix, so "write 3" stores 3.
    if (setup.startsWith(QLatin1String("write ")))
        velmora::WriteFormCurrentView(kListWindow, setup.mid(6).toInt());
    else if (setup == QLatin1String("other value"))
        velmora::WriteCurrentActiveForm(kListWindow, QStringLiteral("TFrmTaskList"));
    else if (setup == QLatin1String("text"))
        SettingsStore().writeText(kListWindowKey, QStringLiteral("FormCurrentView"), QStringLiteral("3"));

    QCOMPARE(velmora::ReadFormCurrentView(kListWindow), expected);
    QCOMPARE(m_log->messages(), log);
}

// Writing a maximized state changes only WindowState. Height, Width, Top and Left keep the last
// normal values: 480, 640, 20 and 30.
void TestCommSettings::maximizedPlacementKeepsTheStoredSize()
{
    velmora::WriteFormPlacement(QStringLiteral("wsNormal"), kListWindow, 480, 640, 20, 30);
    velmora::WriteFormPlacement(QStringLiteral("wsMaximized"), kListWindow, 1000, 1900, 0, 0);

    SettingsStore store;
    QCOMPARE(store.readText(kListWindowKey, QStringLiteral("WindowState")), QStringLiteral("wsMaximized"));
    QCOMPARE(store.readInteger(kListWindowKey, QStringLiteral("Height")), 480);
    QCOMPARE(store.readInteger(kListWindowKey, QStringLiteral("Width")), 640);
    QCOMPARE(store.readInteger(kListWindowKey, QStringLiteral("Top")), 20);
    QCOMPARE(store.readInteger(kListWindowKey, QStringLiteral("Left")), 30);

    // Maximised first: nothing but the state exists.
    const QString other = QStringLiteral("ContactEntryForm");
    // A form with no earlier placement gets only WindowState when first written maximized.
    velmora::WriteFormPlacement(QStringLiteral("wsMaximized"), other, 1, 2, 3, 4);
    const auto values = store.values(productKey(QStringLiteral("Velmora Center\\") + other));
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.first().name, QStringLiteral("WindowState"));
    QCOMPARE(m_log->messages(), QStringList());
}

// With nothing stored, the state reads empty, the size reads zero, and nothing is logged before
// the write.
void TestCommSettings::placementReadsBackUpToTheFirstMissingValue()
{
    QCOMPARE(velmora::ReadFormPlacement(kListWindow).windowState, QString());
    QVERIFY(!velmora::ReadFormPlacement(kListWindow).height);

    velmora::WriteFormPlacement(QStringLiteral("wsNormal"), kListWindow, 480, 640, 20, 30);
    velmora::FormPlacement placement = velmora::ReadFormPlacement(kListWindow);
    QCOMPARE(placement.windowState, QStringLiteral("wsNormal"));
    QCOMPARE(placement.height, 480);
    QCOMPARE(placement.left, 30);
    QCOMPARE(placement.top, 20);
    QCOMPARE(placement.width, 640);
    QCOMPARE(m_log->messages(), QStringList());

    // Without "Top" the reading stops there: "Width" after it stays unread.
    SettingsStore().deleteValue(kListWindowKey, QStringLiteral("Top"));
    // Deleting Top leaves Height and Left read but Top and Width zero. So the read order ends Top
    // then Width, and it stops at the first missing value.
    placement = velmora::ReadFormPlacement(kListWindow);
    QCOMPARE(placement.height, 480);
    QCOMPARE(placement.left, 30);
    QVERIFY(!placement.top);
    QVERIFY(!placement.width);
    // Only one line is logged for the stopped read. QTRY_COMPARE keeps polling the event loop
    // until it appears.
    QTRY_COMPARE(m_log->messages(), QStringList{QStringLiteral("Failed to get FormSize information from Registry.")});
}

void TestCommSettings::blankMailListIsNeverWritten_data()
{
    // Each row holds only whitespace, so nothing in it is written.
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << "";
    QTest::addRow("blanks") << "    ";
    QTest::addRow("tab and line break") << "\t \r\n";
}

void TestCommSettings::blankMailListIsNeverWritten()
{
    QFETCH(QString, text);

    // Without an old list the key is not even created.
    velmora::WriteEMailList(text);
    // The key "Reminder Information" must not exist after a blank write to an empty store.
    QVERIFY(!SettingsStore().keyExists(productKey(QStringLiteral("Reminder Information"))));

    // A stored list is kept exactly, blanks included, and a later blank write must not replace it.
    velmora::WriteEMailList(QStringLiteral(" ann@example.org; bob@example.org "));
    velmora::WriteEMailList(text);
    QCOMPARE(velmora::ReadEMailList(), QStringLiteral(" ann@example.org; bob@example.org "));
    QCOMPARE(m_log->messages(), QStringList());
}

void TestCommSettings::displayStyle_data()
{
    // Rows hold the style to write, and the expected read. Any stored value outside 0 to 4 reads
    // back as 4, like a missing one, and is not logged.
    QTest::addColumn<int>("written"); // -1: nothing written
    QTest::addColumn<int>("expected");

    QTest::addRow("missing") << -1 << 4;
    QTest::addRow("first") << 0 << 0;
    QTest::addRow("middle") << 2 << 2;
    QTest::addRow("last") << 4 << 4;
    QTest::addRow("beyond the looks") << 5 << 4;
    QTest::addRow("negative") << -7 << 4;
}

void TestCommSettings::displayStyle()
{
    QFETCH(int, written);
    QFETCH(int, expected);
    if (written != -1)
        velmora::WriteDisplayStyle(written);
    QCOMPARE(velmora::ReadDisplayStyle(), expected);
    QCOMPARE(m_log->messages(), QStringList());

    // A Style stored as text cannot be read as an integer. So it falls back to 4 and logs one
    // line, unlike an out-of-range integer.
    SettingsStore().writeText(productKey(QStringLiteral("Display")), QStringLiteral("Style"), QStringLiteral("2"));
    QCOMPARE(velmora::ReadDisplayStyle(), 4);
    QCOMPARE(m_log->messages(), QStringList{QStringLiteral("Failed to get Style information from Registry.")});
}

void TestCommSettings::agentCharacter_data()
{
    // Slot 0 reads Character1. A stored "NULL" text reads as empty, and so does a slot with
    // nothing stored.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");

    QTest::addRow("first slot") << 0 << "/opt/agents/Merlin/character.json";
    QTest::addRow("second slot is NULL") << 1 << "";
    QTest::addRow("third slot missing") << 2 << "";
}

void TestCommSettings::agentCharacter()
{
    QFETCH(int, slot);
    QFETCH(QString, expected);

    SettingsStore store;
    const QString key = QLatin1String(velmora::kAgentsInformationKey);
    store.writeText(key, QStringLiteral("Character1"), QStringLiteral("/opt/agents/Merlin/character.json"));
    store.writeText(key, QStringLiteral("Character2"), QStringLiteral("NULL"));
    QCOMPARE(velmora::ReadAgentCharacter(slot), expected);
    QCOMPARE(m_log->messages(), QStringList());
}

void TestCommSettings::engineSwitchesConvertTextBooleansOneByOne_data()
{
    // Each switch is converted on its own from text. "True"/"False" count in any case, and integer
    // text is on when not zero: "-7" is on, "00" is off. A text that converts to neither turns off
    // only its own switch.
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("speech");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<bool>("mediaOn");
    QTest::addColumn<bool>("speechOn");
    QTest::addColumn<bool>("agentOn");

    QTest::addRow("True False True") << "True" << "False" << "True" << true << false << true;
    QTest::addRow("any case") << "tRUE" << "FALSE" << "false" << true << false << false;
    QTest::addRow("-1 0 1") << "-1" << "0" << "1" << true << false << true;
    QTest::addRow("other integers") << "2" << "-7" << "00" << true << true << false;
    QTest::addRow("bad middle leaves only it off") << "True" << "yes" << "True" << true << false << true;
    QTest::addRow("empty first leaves only it off") << "" << "1" << "1" << false << true << true;
}

void TestCommSettings::engineSwitchesConvertTextBooleansOneByOne()
{
    QFETCH(QString, media);
    QFETCH(QString, speech);
    QFETCH(QString, agent);
    QFETCH(bool, mediaOn);
    QFETCH(bool, speechOn);
    QFETCH(bool, agentOn);

    SettingsStore store;
    const QString key = productKey(QStringLiteral("Product Information"));
    store.writeText(key, QStringLiteral("Run Media Player Engine"), media);
    store.writeText(key, QStringLiteral("Run Speech Engine"), speech);
    store.writeText(key, QStringLiteral("Run Microsoft Agent Engine"), agent);

    const auto switches = velmora::GetSystemSetting();
    QCOMPARE(switches.runMediaPlayerEngine, mediaOn);
    QCOMPARE(switches.runSpeechEngine, speechOn);
    QCOMPARE(switches.runAgentEngine, agentOn);
}

void TestCommSettings::tipsSettingsStopAtTheFirstBadConversion_data()
{
    // An empty key means ReadTipsSettings uses "Velmora Center\Tips" under the product root. Show
    // Tips is converted first. A bad show leaves both defaults (shown, progress 1), while a bad
    // progress keeps the show already read.
    QTest::addColumn<QString>("key"); // empty: the main program's own
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("expectedShow");
    QTest::addColumn<int>("expectedProgress");
    QTest::addColumn<bool>("logged");

    const QString own;
    const QString viewer = QLatin1String(velmora::kCommonTipsKey);
    QTest::addRow("both read") << own << "False" << "17" << false << 17 << false;
    QTest::addRow("viewer's own key") << viewer << "-1" << "3" << true << 3 << false;
    QTest::addRow("bad show keeps both defaults") << own << "perhaps" << "17" << true << 1 << true;
    QTest::addRow("bad progress keeps the show read") << own << "False" << "many" << false << 1 << true;
    // A missing progress value is logged just like one that does not convert.
    QTest::addRow("progress missing") << viewer << "0" << "<missing>" << false << 1 << true;
}

void TestCommSettings::tipsSettingsStopAtTheFirstBadConversion()
{
    QFETCH(QString, key);
    QFETCH(QString, show);
    QFETCH(QString, progress);
    QFETCH(bool, expectedShow);
    QFETCH(int, expectedProgress);
    QFETCH(bool, logged);

    const QString path = key.isEmpty() ? productKey(QStringLiteral("Velmora Center\\Tips")) : key;
    SettingsStore store;
    store.writeText(path, QStringLiteral("Show Tips"), show);
    if (progress != QLatin1String("<missing>"))
        store.writeText(path, QStringLiteral("Tips Showing Progress"), progress);

    const auto tips = velmora::ReadTipsSettings(key);
    QCOMPARE(tips.showTips, expectedShow);
    QCOMPARE(tips.progress, expectedProgress);
    QCOMPARE(m_log->messages(), logged ? QStringList{kFailedGeneral} : QStringList());
}

void TestCommSettings::workWeekAndOptionTexts()
{
    // Weekday is stored as an integer and the other four values as text under the Options key.
    velmora::WriteWorkWeekSettings(62, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("08:00"),
                                   QStringLiteral("17:30"));
    const QString key = productKey(QStringLiteral("Velmora Center\\Options"));
    SettingsStore store;
    QCOMPARE(store.readInteger(key, QStringLiteral("Weekday")), 62);
    QCOMPARE(store.readText(key, QStringLiteral("FirstDayOfWeek")), QStringLiteral("2"));
    QCOMPARE(store.readText(key, QStringLiteral("FirstWeekOfYear")), QStringLiteral("1"));
    QCOMPARE(store.readText(key, QStringLiteral("StartTime")), QStringLiteral("08:00"));
    QCOMPARE(store.readText(key, QStringLiteral("EndTime")), QStringLiteral("17:30"));

    QCOMPARE(velmora::ReadOptionText(QStringLiteral("StartTime")), QStringLiteral("08:00"));
    QCOMPARE(velmora::ReadOptionText(QStringLiteral("GridBackground")), QString());
    QCOMPARE(m_log->messages(), QStringList());
    // Weekday is an integer, so reading it as option text gives empty and logs one line. A missing
    // option is silent.
    QCOMPARE(velmora::ReadOptionText(QStringLiteral("Weekday")), QString());
    QCOMPARE(m_log->messages(),
             QStringList{QStringLiteral("Failed to get information about GridBackground from Registry.")});
}

void TestCommSettings::productNameAndTitles_data()
{
    QTest::addColumn<QString>("stored"); // "<missing>" for none
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("topBar");

    // The titles are the product name followed by " Center" or " TopBar". A missing or blank name
    // falls back to "Velmora".
    QTest::addRow("missing") << "<missing>" << "Velmora Center" << "Velmora TopBar";
    QTest::addRow("installed name") << "Velmora" << "Velmora Center" << "Velmora TopBar";
    QTest::addRow("another name") << "Orbis" << "Orbis Center" << "Orbis TopBar";
    QTest::addRow("blank") << "  " << "Velmora Center" << "Velmora TopBar";
}

void TestCommSettings::productNameAndTitles()
{
    QFETCH(QString, stored);
    QFETCH(QString, center);
    QFETCH(QString, topBar);

    if (stored != QLatin1String("<missing>"))
        SettingsStore().writeText(productKey(QStringLiteral("Product Information")), QStringLiteral("PRODUCT_NAME"),
                                  stored);
    QCOMPARE(velmora::CenterTitle(), center);
    QCOMPARE(velmora::TopBarTitle(), topBar);
}

void TestCommSettings::unusableStoreIsLoggedNeverRaised_data()
{
    // operation picks the case in the switch below, and logLine is the single line that operation
    // must log.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("logLine");

    QTest::addRow("WriteFindItems") << 0 << "Failed to write registry about FindItem.";
    QTest::addRow("WriteEMailList") << 1 << "Failed to write registry about mail list.";
    QTest::addRow("WriteFormPlacement") << 2 << "Failed to write Registry about FormSize.";
    QTest::addRow("WriteDisplayStyle") << 3 << "Failed to write registry about Style.";
    QTest::addRow("ReadFindItems") << 4 << "Failed to get FindItems information from Registry.";
    QTest::addRow("ReadEMailList") << 5 << "Failed to get mail list information from Registry.";
    QTest::addRow("ReadDisplayStyle") << 6 << "Failed to get Style information from Registry.";
    QTest::addRow("ReadTipsSettings") << 7 << "Failed to get information from Registry.";
}

void TestCommSettings::unusableStoreIsLoggedNeverRaised()
{
    QFETCH(int, operation);
    QFETCH(QString, logLine);

    // A folder where the store file should be: nothing can open it.
    QVERIFY(QDir().mkpath(m_sandbox->path() + QStringLiteral("/blocked/registry.sqlite")));
    // VELMORA_HKCU points the settings store at that folder, so every open of the store fails.
    m_sandbox->setEnv("VELMORA_HKCU", m_sandbox->path() + QStringLiteral("/blocked/registry.sqlite"));

    // Each case runs one operation that must return normally. The reads must also give their
    // defaults: empty text, style 4, tips shown at progress 1.
    switch (operation) {
    case 0:
        velmora::WriteFindItems(kListWindow, QStringLiteral("x"));
        break;
    case 1:
        velmora::WriteEMailList(QStringLiteral("a@example.org"));
        break;
    case 2:
        velmora::WriteFormPlacement(QStringLiteral("wsNormal"), kListWindow, 1, 2, 3, 4);
        break;
    case 3:
        velmora::WriteDisplayStyle(1);
        break;
    case 4:
        QCOMPARE(velmora::ReadFindItems(kListWindow), QString());
        break;
    case 5:
        QCOMPARE(velmora::ReadEMailList(), QString());
        break;
    case 6:
        QCOMPARE(velmora::ReadDisplayStyle(), 4);
        break;
    case 7: {
        const auto tips = velmora::ReadTipsSettings();
        QVERIFY(tips.showTips);
        QCOMPARE(tips.progress, 1);
        break;
    }
    }
    // The failure yields exactly one log line, on the "CommUnit" channel.
    QCOMPARE(m_log->messages(), QStringList{logLine});
    QCOMPARE(m_log->channels(), QStringList{QStringLiteral("CommUnit")});
}

// Garbage at the store path counts as a damaged store. It is moved to a name containing
// ".corrupt-", a single line is logged, and the write and both reads then work on a new store.
void TestCommSettings::damagedStoreIsLoggedOnce()
{
    {
        QFile file(m_sandbox->settingsStorePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("garbage, not a settings store\n").repeated(100));
    }
    velmora::WriteDisplayStyle(1);
    QCOMPARE(velmora::ReadDisplayStyle(), 1);
    QCOMPARE(velmora::ReadDisplayStyle(), 1);

    // Only the first access finds the damaged file, so the later read adds no further line.
    const QStringList messages = m_log->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("The settings store was damaged; it was moved to ")),
             qPrintable(messages.first()));
    QVERIFY(messages.first().contains(m_sandbox->settingsStorePath() + QStringLiteral(".corrupt-")));
}

QTEST_MAIN(TestCommSettings)
#include "tst_comm_settings.moc"
