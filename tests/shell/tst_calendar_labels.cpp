// The names of the calendar's ten labels in a real settings store: read with
// their defaults, written back under the value names they have always had.

#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"
#include "velmora/shell/calendar_labels.h"

#include <QTest>

#include <memory>

using namespace velmora;

namespace {

// The tests write and read the label values directly under this key and compare the results with
// ReadCalendarLabels and WriteCalendarLabels, which only agree if those use the same key.
const QString kLabelKey = QLatin1String(kProductRootKey) + QStringLiteral("\\Calendar Label");

// Distinct names, one per label, so a value stored under the wrong value name shows as a mismatch:
// the ninth, "Label 9", must land under Anniversay.
QStringList userNames()
{
    QStringList names;
    for (int i = 1; i <= kCalendarLabelCount; ++i)
        names.append(QStringLiteral("Label %1").arg(i));
    return names;
}

} // namespace

class TestCalendarLabels : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void read_data();
    void read();
    void unreadableValueGivesEveryDefault();
    void writeCreatesTheKeyUnderTheOldValueNames();
    void writeOfDefaultsWhenNoKeyExists();
    void writeNeedsTenNames();

private:
    platform::SettingsStore& store() { return *m_store; }
    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<platform::SettingsStore> m_store;
};

// A new sandbox and store for each test function and for each row of read, so a key created by one
// case is never seen by the next.
void TestCalendarLabels::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_store = std::make_unique<platform::SettingsStore>(m_sandbox->settingsStorePath());
}

// Released in the reverse order of creation: the store before the sandbox whose path it was opened
// on.
void TestCalendarLabels::cleanup()
{
    m_store.reset();
    m_sandbox.reset();
}

void TestCalendarLabels::read_data()
{
    QTest::addColumn<QStringList>("stored"); // value name, text, value name, text ...
    QTest::addColumn<bool>("createKey");
    QTest::addColumn<QStringList>("labels");

    // With no key at all, reading gives defaultCalendarLabels(), not empty names.
    QTest::addRow("no key: the scheduler's captions") << QStringList{} << false << defaultCalendarLabels();

    QStringList all;
    // Each value name is paired with the text of the same index, so all ten are stored in order.
    for (int i = 0; i < kCalendarLabelCount; ++i)
        all << calendarLabelValueNames().at(i) << userNames().at(i);
    QTest::addRow("all ten") << all << true << userNames();

    QStringList empty;
    for (int i = 0; i < kCalendarLabelCount; ++i)
        empty.append(QString());
    // Only the value Anniversay exists, so index 8 gets its text and the nine others read as empty
    // strings; a key that exists never falls back to the defaults.
    QStringList ninthOnly = empty;
    ninthOnly[8] = QStringLiteral("Wedding day");
    QTest::addRow("a missing value reads as an empty name")
        << QStringList{QStringLiteral("Anniversay"), QStringLiteral("Wedding day")} << true << ninthOnly;
    // The key exists but holds no values, which gives ten empty names.
    QTest::addRow("an empty key") << QStringList{} << true << empty;
    // A value under the name Anniversary is ignored, so index 8 stays empty as well.
    QTest::addRow("the spelling that was never stored is not read")
        << QStringList{QStringLiteral("Anniversary"), QStringLiteral("Wedding day")} << true << empty;
}

void TestCalendarLabels::read()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, createKey);
    QFETCH(QStringList, labels);
    // The flag matters for the row that writes no values: it leaves a key that exists and holds
    // nothing.
    if (createKey)
        store().createKey(kLabelKey);
    // Walks the list two entries at a time; an empty list writes nothing and a lone last entry
    // would be skipped.
    for (int i = 0; i + 1 < stored.size(); i += 2)
        store().writeText(kLabelKey, stored.at(i), stored.at(i + 1));
    QCOMPARE(ReadCalendarLabels(), labels);
}

void TestCalendarLabels::unreadableValueGivesEveryDefault()
{
    test::DebugCapture log;
    // One text value and one integer value; the integer under Vacation makes the whole read fall
    // back to every default, even though Important holds usable text, and logs the message checked
    // below.
    store().writeText(kLabelKey, QStringLiteral("Important"), QStringLiteral("Urgent"));
    store().writeInteger(kLabelKey, QStringLiteral("Vacation"), 4);
    QCOMPARE(ReadCalendarLabels(), defaultCalendarLabels());
    // QTRY_VERIFY lets events run until the message is captured or the wait times out.
    QTRY_VERIFY(log.contains(QStringLiteral("Failed to get information from Registry.")));
}

void TestCalendarLabels::writeCreatesTheKeyUnderTheOldValueNames()
{
    QVERIFY(WriteCalendarLabels(userNames()));
    // Index 8 is stored under Anniversay, index 4 under MustAttend and index 9 under PhoneCall;
    // the count check shows that nothing else is written.
    QCOMPARE(store().readText(kLabelKey, QStringLiteral("Anniversay")), QStringLiteral("Label 9"));
    QCOMPARE(store().readText(kLabelKey, QStringLiteral("MustAttend")), QStringLiteral("Label 5"));
    QCOMPARE(store().readText(kLabelKey, QStringLiteral("PhoneCall")), QStringLiteral("Label 10"));
    QCOMPARE(store().values(kLabelKey).size(), kCalendarLabelCount);
    QCOMPARE(ReadCalendarLabels(), userNames());
}

void TestCalendarLabels::writeOfDefaultsWhenNoKeyExists()
{
    // Reading with no key must give the defaults without creating the key, as the next check
    // confirms.
    const QStringList shown = ReadCalendarLabels();
    QVERIFY(!store().keyExists(kLabelKey));
    QVERIFY(WriteCalendarLabels(shown));
    for (int i = 0; i < kCalendarLabelCount; ++i)
        QCOMPARE(store().readText(kLabelKey, calendarLabelValueNames().at(i)), defaultCalendarLabels().at(i));
}

void TestCalendarLabels::writeNeedsTenNames()
{
    // A list of one name is refused before anything is written, so the key is still absent.
    QVERIFY(!WriteCalendarLabels(QStringList{QStringLiteral("Only one")}));
    QVERIFY(!store().keyExists(kLabelKey));
}

QTEST_GUILESS_MAIN(TestCalendarLabels)
#include "tst_calendar_labels.moc"
