// The check that stops a second copy of the main program: another process
// still answering to the start title is asked back, our own title never counts.

#include "foundation/application_title.h"
#include "platform/window_bus.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "velmora/shell/single_instance.h"

#include <QTest>

#include <memory>

using velmora::ApplicationTitle;
using velmora::IsAlreadyRunning;
using velmora::test::ProgramProcess;
using velmora::test::Sandbox;

namespace {
const QString kStandard = QString::fromLatin1(velmora::kStartTitle);
const QString kCenter = QStringLiteral("Velmora Center");
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ownTitleDoesNotCount();
    void firstCopyHoldingTheStartTitleIsAskedBack();
    void firstCopyWithTheMainWindowTitleDoesNotStopTheStart();

private:
    std::unique_ptr<Sandbox> m_sandbox;
};

void TestSingleInstance::init()
{
    m_sandbox = std::make_unique<Sandbox>();
}

void TestSingleInstance::cleanup()
{
    ApplicationTitle::instance().set(QString());
    m_sandbox.reset();
}

void TestSingleInstance::ownTitleDoesNotCount()
{
    QVERIFY(ApplicationTitle::instance().set(kStandard));
    QVERIFY(!IsAlreadyRunning());
    // The title is back and answers again after the look-up.
    QCOMPARE(ApplicationTitle::instance().title(), kStandard);
    QVERIFY(ApplicationTitle::instance().isListening());
    QVERIFY(velmora::platform::WindowBus::exists(kStandard));
}

void TestSingleInstance::firstCopyHoldingTheStartTitleIsAskedBack()
{
    ProgramProcess first(*m_sandbox, QStringLiteral("velmora_test_helper"), {QStringLiteral("hold-title"), kStandard});
    QVERIFY(first.start());
    QVERIFY(first.waitForOutput(QStringLiteral("listening")));

    // The second copy starts under the same title, which the first still holds.
    QVERIFY(!ApplicationTitle::instance().set(kStandard));
    QVERIFY(IsAlreadyRunning());
    QVERIFY2(first.waitForOutput(QStringLiteral("restore requested")), qPrintable(first.standardOutput()));
    QVERIFY(first.running());
}

void TestSingleInstance::firstCopyWithTheMainWindowTitleDoesNotStopTheStart()
{
    ProgramProcess first(*m_sandbox, QStringLiteral("velmora_test_helper"), {QStringLiteral("hold-title"), kCenter});
    QVERIFY(first.start());
    QVERIFY(first.waitForOutput(QStringLiteral("listening")));

    QVERIFY(ApplicationTitle::instance().set(kStandard));
    QVERIFY(!IsAlreadyRunning());
    QTest::qWait(200);
    QVERIFY(!first.standardOutput().contains(QStringLiteral("restore requested")));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
