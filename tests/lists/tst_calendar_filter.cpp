// The calendar's privacy filter in a real settings store: its two values
// read with their defaults and written back, and which items it lets through.

#include "foundation/settings_keys.h"
#include "platform/settings_store.h"
#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"
#include "velmora/lists/calendar_filter.h"

#include <QTest>

#include <memory>

using namespace velmora;

namespace {

const QString kOptionsKey = QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");

} // namespace

class TestCalendarFilter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void read_data();
    void read();
    void failedReadIsLogged();
    void writeCreatesTheKeyWithRegistryTypes();
    void writeKeepsTheOtherOptions();
    void passes_data();
    void passes();

private:
    std::unique_ptr<test::Sandbox> m_sandbox;
    std::unique_ptr<platform::SettingsStore> m_store;
};

void TestCalendarFilter::init()
{
    m_sandbox = std::make_unique<test::Sandbox>();
    m_store = std::make_unique<platform::SettingsStore>(m_sandbox->settingsStorePath());
}

void TestCalendarFilter::cleanup()
{
    // The store is released before the sandbox, so it closes before the sandbox that holds its
    // settings file goes away.
    m_store.reset();
    m_sandbox.reset();
}

void TestCalendarFilter::read_data()
{
    QTest::addColumn<QVariant>("applyFilter");   // an int, a text, or nothing stored
    QTest::addColumn<QVariant>("filterPrivate");
    QTest::addColumn<bool>("expectedApply");
    QTest::addColumn<int>("expectedPrivate");

    // The defaults are off and 0. The last two rows show that once ApplyFilter is absent or is not
    // an integer, FilterPrivate is not read at all, so a stored 2 still comes back as 0.
    QTest::addRow("nothing stored") << QVariant() << QVariant() << false << 0;
    QTest::addRow("both stored") << QVariant(1) << QVariant(2) << true << 2;
    QTest::addRow("filter off, choice kept") << QVariant(0) << QVariant(1) << false << 1;
    QTest::addRow("missing choice keeps its default") << QVariant(1) << QVariant() << true << 0;
    QTest::addRow("missing switch ends the reading") << QVariant() << QVariant(2) << false << 0;
    QTest::addRow("switch stored as text ends the reading")
        << QVariant(QStringLiteral("True")) << QVariant(2) << false << 0;
}

void TestCalendarFilter::read()
{
    QFETCH(QVariant, applyFilter);
    QFETCH(QVariant, filterPrivate);
    QFETCH(bool, expectedApply);
    QFETCH(int, expectedPrivate);
    // The key is created first, so rows that store nothing read from an empty key rather than a
    // missing one.
    m_store->createKey(kOptionsKey);
    // An int is written as an integer value and a text as a text value. An empty QVariant matches
    // neither type, so that value is left out of the store.
    auto store = [&](const QString& name, const QVariant& value) {
        if (value.typeId() == QMetaType::Int)
            m_store->writeInteger(kOptionsKey, name, value.toInt());
        else if (value.typeId() == QMetaType::QString)
            m_store->writeText(kOptionsKey, name, value.toString());
    };
    store(QStringLiteral("ApplyFilter"), applyFilter);
    store(QStringLiteral("FilterPrivate"), filterPrivate);

    const CalendarFilter filter = ReadCalendarFilter();
    QCOMPARE(filter.applyFilter, expectedApply);
    QCOMPARE(filter.filterPrivate, expectedPrivate);
}

void TestCalendarFilter::failedReadIsLogged()
{
    test::DebugCapture log;
    // Only an unrelated value is stored, so the Options key exists but holds neither filter value.
    // QTRY_VERIFY polls the captured output until the message appears or the wait times out.
    m_store->writeInteger(kOptionsKey, QStringLiteral("Weekday"), 62);
    ReadCalendarFilter();
    QTRY_VERIFY(log.contains(QStringLiteral("Failed to get information from Registry.")));
}

void TestCalendarFilter::writeCreatesTheKeyWithRegistryTypes()
{
    // The sandbox starts without the key, so the first write must create it. ApplyFilter true is
    // stored as the integer 1 and kDisplayPrivateEventsOnly as 2.
    QVERIFY(!m_store->keyExists(kOptionsKey));
    QVERIFY(WriteCalendarFilter(CalendarFilter{true, kDisplayPrivateEventsOnly}));
    QVERIFY(m_store->valueType(kOptionsKey, QStringLiteral("ApplyFilter")) == platform::SettingsValueType::Integer);
    QCOMPARE(m_store->readInteger(kOptionsKey, QStringLiteral("ApplyFilter")), 1);
    QCOMPARE(m_store->readInteger(kOptionsKey, QStringLiteral("FilterPrivate")), 2);

    // A second write overwrites both values, and reading them back gives false and the
    // hide-private choice.
    QVERIFY(WriteCalendarFilter(CalendarFilter{false, kHidePrivateEvents}));
    const CalendarFilter back = ReadCalendarFilter();
    QCOMPARE(back.applyFilter, false);
    QCOMPARE(back.filterPrivate, int(kHidePrivateEvents));
}

void TestCalendarFilter::writeKeepsTheOtherOptions()
{
    // A value stored under the same key must survive the filter write.
    m_store->writeText(kOptionsKey, QStringLiteral("FirstDayOfWeek"), QStringLiteral("Monday"));
    QVERIFY(WriteCalendarFilter(CalendarFilter{true, kHidePrivateEvents}));
    QCOMPARE(m_store->readText(kOptionsKey, QStringLiteral("FirstDayOfWeek")), QStringLiteral("Monday"));
}

void TestCalendarFilter::passes_data()
{
    QTest::addColumn<bool>("applyFilter");
    QTest::addColumn<int>("filterPrivate");
    QTest::addColumn<bool>("privateShown");
    QTest::addColumn<bool>("publicShown");

    // With the filter off, every item passes. Choice 1 drops private items and 2 drops public
    // ones. Choice 0, or any other value such as 7 or -1, lets both through.
    QTest::addRow("filter off hides nothing") << false << 1 << true << true;
    QTest::addRow("display all events") << true << 0 << true << true;
    QTest::addRow("do not display private events") << true << 1 << false << true;
    QTest::addRow("display private events only") << true << 2 << true << false;
    QTest::addRow("an unknown choice hides nothing") << true << 7 << true << true;
    QTest::addRow("a negative choice hides nothing") << true << -1 << true << true;
}

void TestCalendarFilter::passes()
{
    QFETCH(bool, applyFilter);
    QFETCH(int, filterPrivate);
    QFETCH(bool, privateShown);
    QFETCH(bool, publicShown);
    const CalendarFilter filter{applyFilter, filterPrivate};
    // Each row is checked for a private item (true) and for a public one (false).
    QCOMPARE(PassesPrivacyFilter(filter, true), privateShown);
    QCOMPARE(PassesPrivacyFilter(filter, false), publicShown);
}

QTEST_GUILESS_MAIN(TestCalendarFilter)
#include "tst_calendar_filter.moc"
