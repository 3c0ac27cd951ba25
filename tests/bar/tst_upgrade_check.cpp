// The launcher bar's upgrade check: when it is due, whether it starts the
// upgrade manager, and what it stores.

#include "bar/upgrade_check.h"
#include "foundation/clock.h"
#include "foundation/registry_key.h"
#include "foundation/upgrade_settings.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A fixed moment at 09:30, so the tests can tell the date part apart from the full moment.
const DateTime kToday = DateTime::fromParts(2026, 6, 15, 9, 30);

struct CheckFixture {
    Sandbox sandbox;
    ScriptedDialogs dialogs;
    ManualClock clock{kToday};
    // This path is built from sandbox, which must be declared above it so that it is constructed
    // first.
    QString argsFile = sandbox.path() + QStringLiteral("/helper-args.txt");
    // Stands in for the upgrade manager: writes how it was started.
    QString manager = builtProgram(QStringLiteral("velmora_test_helper"));

    CheckFixture()
    {
        // RunUpgradeCheck then reads kToday until a test moves the clock. The destructor removes
        // the clock again so that it does not outlive the fixture.
        Clock::install(&clock);
        // The helper reads this variable to learn where to write its arguments.
        sandbox.setEnv("VELMORA_HELPER_ARGS_FILE", argsFile);
    }
    ~CheckFixture() { Clock::install(nullptr); }
    // Started detached: allow it a moment to write its file.
    bool managerStarted(int msecs = 5000) const
    {
        QDeadlineTimer deadline(msecs);
        // The loop polls every 20 ms until the file appears or the time runs out. The final check
        // also counts a file written at the last moment.
        while (!QFile::exists(argsFile) && !deadline.hasExpired())
            QTest::qWait(20);
        return QFile::exists(argsFile);
    }
};

// Returns nullopt when the key or the value is missing, so "never stored" differs from any stored
// date.
std::optional<double> storedDate()
{
    RegistryKey key;
    if (!key.openKeyReadOnly(AutoUpgradeKey()) || !key.valueExists(QStringLiteral("Auto Upgrade Date")))
        return std::nullopt;
    return key.readFloat(QStringLiteral("Auto Upgrade Date"));
}

} // namespace

class TestUpgradeCheck : public QObject {
    Q_OBJECT

private slots:
    void dueEveryTwoWeeks_data();
    void dueEveryTwoWeeks();
    void dueCheckStartsTheManager_data();
    void dueCheckStartsTheManager();
    void switchedOffStillStoresToday();
    void missingManagerIsReportedAndTheCheckGoesOn();
};

void TestUpgradeCheck::dueEveryTwoWeeks_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    QTest::addRow("same day") << 0 << false;
    QTest::addRow("13 days ago") << 13 << false;
    // Fourteen days is the first due day. Thirteen days ahead is not due, but twenty days ahead
    // is, as after a clock set back.
    QTest::addRow("14 days ago") << 14 << true;
    QTest::addRow("13 days ahead") << -13 << false;
    QTest::addRow("20 days ahead (clock set back)") << -20 << true;
}

void TestUpgradeCheck::dueEveryTwoWeeks()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    QCOMPARE(IsUpgradeCheckDue(kToday.datePart().addDays(-daysAgo), kToday), due);
    // The time of day on either side does not move a day across the border.
    QCOMPARE(IsUpgradeCheckDue(kToday.datePart().addDays(-daysAgo).addSecs(23 * 3600), kToday.datePart()), due);
}

void TestUpgradeCheck::dueCheckStartsTheManager_data()
{
    QTest::addColumn<QString>("stored"); // "none", "string" or days ago
    QTest::addColumn<bool>("starts");
    QTest::addRow("first start") << "none" << true;
    QTest::addRow("13 days ago") << "13" << false;
    QTest::addRow("14 days ago") << "14" << true;
    QTest::addRow("20 days ahead") << "-20" << true;
    // A text where a number is expected counts as a due check.
    QTest::addRow("date of another type") << "string" << true;
}

void TestUpgradeCheck::dueCheckStartsTheManager()
{
    QFETCH(QString, stored);
    QFETCH(bool, starts);
    CheckFixture fixture;
    std::optional<double> before;
    if (stored == QLatin1String("string")) {
        RegistryKey key;
        key.openKey(AutoUpgradeKey(), true);
        key.writeString(QStringLiteral("Auto Upgrade Date"), QStringLiteral("2026-06-01"));
    } else if (stored != QLatin1String("none")) {
        SetLastAutoUpgradeDate(kToday.datePart().addDays(-stored.toInt()));
        // The value is kept to prove that a check that is not due leaves it untouched.
        before = storedDate();
    }

    const UpgradeCheckResult result = RunUpgradeCheck(nullptr, fixture.manager);
    QCOMPARE(result, starts ? UpgradeCheckResult::Started : UpgradeCheckResult::NotDue);
    // When no start is expected, a short wait is enough to show that no file appears.
    QCOMPARE(fixture.managerStarted(starts ? 5000 : 500), starts);
    if (starts)
        QCOMPARE(storedDate(), std::optional(kToday.datePart().toDays()));
    else
        QCOMPARE(storedDate(), before);
    QVERIFY(fixture.dialogs.shown().isEmpty());
}

void TestUpgradeCheck::switchedOffStillStoresToday()
{
    CheckFixture fixture;
    // The manager is switched off, yet today's date is still stored below.
    WriteShowUpgradeManager(false);
    QCOMPARE(RunUpgradeCheck(nullptr, fixture.manager), UpgradeCheckResult::SwitchedOff);
    QVERIFY(!fixture.managerStarted(500));
    QCOMPARE(GetLastAutoUpgradeDate(), kToday.datePart());
    // The next due check is two weeks from now, not tomorrow.
    fixture.clock.set(kToday.addDays(1));
    QCOMPARE(RunUpgradeCheck(nullptr, fixture.manager), UpgradeCheckResult::NotDue);
    QCOMPARE(GetLastAutoUpgradeDate(), kToday.datePart());
}

void TestUpgradeCheck::missingManagerIsReportedAndTheCheckGoesOn()
{
    CheckFixture fixture;
    // Nothing is built at this path, so starting fails. The one Error dialog is scripted, and the
    // date is stored all the same.
    QCOMPARE(RunUpgradeCheck(nullptr, fixture.sandbox.installRoot() + QStringLiteral("bin/velmora_migrate")),
             UpgradeCheckResult::StartFailed);
    QCOMPARE(fixture.dialogs.shown().size(), 1);
    QCOMPARE(fixture.dialogs.shown().first().caption, QStringLiteral("Error"));
    QCOMPARE(GetLastAutoUpgradeDate(), kToday.datePart());
}

QTEST_MAIN(TestUpgradeCheck)
#include "tst_upgrade_check.moc"
