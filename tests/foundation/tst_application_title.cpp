// The process's application title on the bus: it answers under the title it
// was last given, and a restore request from another copy becomes a signal.

#include "foundation/application_title.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/sandbox.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using velmora::ApplicationTitle;
using velmora::platform::WindowBus;

// ApplicationTitle is a process-wide instance, so each test starts with a fresh sandbox and ends
// by clearing the title.
class TestApplicationTitle : public QObject {
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<velmora::test::Sandbox>(); }
    // The title is cleared before the sandbox goes, so the instance's bus name cannot answer in
    // the next test.
    void cleanup()
    {
        ApplicationTitle::instance().set(QString());
        m_sandbox.reset();
    }

    void answersOnlyUnderTheLatestTitle();
    void withoutListenTheTitleStopsAnswering();
    void restoreRequestBecomesASignal_data();
    void restoreRequestBecomesASignal();

private:
    std::unique_ptr<velmora::test::Sandbox> m_sandbox;
};

// Setting a second title must withdraw the first name from the bus, not add a second one.
void TestApplicationTitle::answersOnlyUnderTheLatestTitle()
{
    ApplicationTitle& title = ApplicationTitle::instance();
    QVERIFY(title.set(QStringLiteral("Velmora Standard")));
    QCOMPARE(ApplicationTitle::text(), QStringLiteral("Velmora Standard"));
    QVERIFY(WindowBus::exists(QStringLiteral("Velmora Standard")));

    QVERIFY(title.set(QStringLiteral("Velmora Center")));
    QVERIFY(!WindowBus::exists(QStringLiteral("Velmora Standard")));
    QVERIFY(WindowBus::exists(QStringLiteral("Velmora Center")));
}

// Passing false keeps the title text but stops listening, so the name no longer answers on the
// bus.
void TestApplicationTitle::withoutListenTheTitleStopsAnswering()
{
    ApplicationTitle& title = ApplicationTitle::instance();
    QVERIFY(title.set(QStringLiteral("Velmora Center")));
    QVERIFY(title.set(QStringLiteral("Velmora Center"), false));
    QCOMPARE(title.title(), QStringLiteral("Velmora Center"));
    QVERIFY(!title.isListening());
    QVERIFY(!WindowBus::exists(QStringLiteral("Velmora Center")));
}

// Only the pair WM_SYSCOMMAND with SC_RESTORE counts as a restore request. Another system command
// value, or SC_RESTORE under another message, must give no signal.
void TestApplicationTitle::restoreRequestBecomesASignal_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<qint64>("wParam");
    QTest::addColumn<int>("requests");
    QTest::addRow("restore") << velmora::WM_SYSCOMMAND << qint64(velmora::SC_RESTORE) << 1;
    QTest::addRow("another system command") << velmora::WM_SYSCOMMAND << qint64(0xF020) << 0;
    QTest::addRow("another message") << velmora::WM_ShowFormSilently << qint64(velmora::SC_RESTORE) << 0;
}

void TestApplicationTitle::restoreRequestBecomesASignal()
{
    QFETCH(int, message);
    QFETCH(qint64, wParam);
    QFETCH(int, requests);
    ApplicationTitle& title = ApplicationTitle::instance();
    QVERIFY(title.set(QStringLiteral("Velmora Standard")));
    // The spy is attached before any message is sent, so no emission can be missed.
    QSignalSpy restored(&title, &ApplicationTitle::restoreRequested);
    QVERIFY(velmora::SendMessageToWindow(QStringLiteral("Velmora Standard"), message, wParam, 0));
    // A marker after it: once that arrived, the message before it was handled.
    QVERIFY(velmora::SendMessageToWindow(QStringLiteral("Velmora Standard"), velmora::WM_SYSCOMMAND,
                                         velmora::SC_RESTORE, 0));
    // The marker itself always adds one request. For example, the "restore" row waits for 2
    // signals and the other rows for 1. QTRY_COMPARE polls the event loop until the count arrives
    // or it times out.
    QTRY_COMPARE(restored.count(), requests + 1);
}

QTEST_MAIN(TestApplicationTitle)
#include "tst_application_title.moc"
