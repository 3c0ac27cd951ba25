// The list-window base: the main window's command messages, posted on the
// bus to a list window's caption (from this process or another), reach the
// window's handlers; anything else is left alone.

#include "foundation/window_messages.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "velmora/shell/list_window.h"

#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Names each handler that runs.
class RecordingListWindow : public ListWindow {
public:
    // Every window passes the same second string to the base class, so only the caption tells two
    // test windows apart.
    explicit RecordingListWindow(const QString& caption) : ListWindow(caption, QStringLiteral("Velmora Center\\Test")) {}
    // Each handler appends one entry in the order the handlers run, so comparing the whole list
    // checks both which handler ran and that it ran exactly once.
    QStringList calls;

protected:
    void onNew() override { calls << QStringLiteral("new"); }
    void onEdit() override { calls << QStringLiteral("edit"); }
    void onDelete() override { calls << QStringLiteral("delete"); }
    void onSave() override { calls << QStringLiteral("save"); }
    void onRefresh() override { calls << QStringLiteral("refresh"); }
    void onPrint() override { calls << QStringLiteral("print"); }
    void onPrintPreview() override { calls << QStringLiteral("preview"); }
    void onPageSetup() override { calls << QStringLiteral("page setup"); }
    void onPrintDesign() override { calls << QStringLiteral("print design"); }
    void onProperties() override { calls << QStringLiteral("properties"); }
    // The data rows expect message 2128 to record "span -1" and 2129 to record "span 1", so the
    // direction arrives as a sign.
    void onSpan(int direction) override { calls << QStringLiteral("span %1").arg(direction); }
    // The zoom is recorded as its integer value, and the rows expect it to equal the message
    // number: 2136 records "zoom 2136".
    void onZoom(ListCommand zoom) override { calls << QStringLiteral("zoom %1").arg(int(zoom)); }
    void onSplitter() override { calls << QStringLiteral("splitter"); }
    void onGridBackground() override { calls << QStringLiteral("grid background"); }
    // Unlike the other handlers, the style number comes from wParam: message 2207 with wParam 3
    // records "style 3".
    void onStyle(int style) override { calls << QStringLiteral("style %1").arg(style); }
    // The view handler receives the message number itself, so 2158 records "view 2158".
    void onView(int message) override { calls << QStringLiteral("view %1").arg(message); }
};

} // namespace

class TestListWindow : public QObject {
    Q_OBJECT
private slots:
    void commandMessagesReachTheirHandlers_data();
    void commandMessagesReachTheirHandlers();
    void commandsFromAnotherProgram();
    void secondWindowOfTheCaptionIsNotListening();
};

// Each row gives the message to post, its wParam and the single call expected. The rows for 2166,
// 2173 and 2135 sit between handled numbers and check that nothing runs for them.
void TestListWindow::commandMessagesReachTheirHandlers_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<qint64>("wParam");
    QTest::addColumn<QString>("call"); // empty: nothing runs
    QTest::addRow("prior span") << 2128 << qint64(0) << "span -1";
    QTest::addRow("next span") << 2129 << qint64(0) << "span 1";
    QTest::addRow("refresh") << 2130 << qint64(0) << "refresh";
    QTest::addRow("save") << 2131 << qint64(0) << "save";
    QTest::addRow("new") << 2132 << qint64(0) << "new";
    QTest::addRow("delete") << 2133 << qint64(0) << "delete";
    QTest::addRow("edit") << 2134 << qint64(0) << "edit";
    QTest::addRow("zoom in") << 2136 << qint64(0) << "zoom 2136";
    QTest::addRow("undo zoom") << 2138 << qint64(0) << "zoom 2138";
    QTest::addRow("reminders changed reloads") << WM_ReminderChanged << qint64(0) << "refresh";
    QTest::addRow("print") << 2181 << qint64(0) << "print";
    QTest::addRow("print preview") << 2182 << qint64(0) << "preview";
    QTest::addRow("page setup") << 2183 << qint64(0) << "page setup";
    QTest::addRow("print design") << 2184 << qint64(0) << "print design";
    QTest::addRow("properties") << 2190 << qint64(0) << "properties";
    QTest::addRow("splitter") << 2201 << qint64(0) << "splitter";
    QTest::addRow("grid background") << 2204 << qint64(0) << "grid background";
    QTest::addRow("style carries its number") << 2207 << qint64(3) << "style 3";
    QTest::addRow("first task view") << 2158 << qint64(0) << "view 2158";
    QTest::addRow("last task view") << 2165 << qint64(0) << "view 2165";
    QTest::addRow("appointment view") << 2167 << qint64(0) << "view 2167";
    QTest::addRow("calendar timegrid") << 2180 << qint64(0) << "view 2180";
    QTest::addRow("between the view ranges") << 2166 << qint64(0) << "";
    QTest::addRow("between the view ranges, again") << 2173 << qint64(0) << "";
    QTest::addRow("the gap in the zooms") << 2135 << qint64(0) << "";
    QTest::addRow("a message of the main window's own") << WM_ShowFormSilently << qint64(0) << "";
}

void TestListWindow::commandMessagesReachTheirHandlers()
{
    QFETCH(int, message);
    QFETCH(qint64, wParam);
    QFETCH(QString, call);
    // The sandbox is declared before the window, so C++ destroys the window first and the sandbox
    // outlives it.
    Sandbox sandbox;
    RecordingListWindow window(QStringLiteral("Locations"));
    // Only a window that is listening on its caption can receive the messages addressed to it.
    QVERIFY(window.isListening());
    QCOMPARE(window.caption(), QStringLiteral("Locations"));

    // Delivery happens later on the event loop, which is why the results below are polled rather
    // than read at once.
    QVERIFY(SendMessageToWindow(QStringLiteral("Locations"), message, wParam, 0));
    if (call.isEmpty()) {
        // No event marks that nothing happened, so a fixed 50 ms wait gives a wrongly routed
        // message time to arrive. The failure text lists whatever calls were recorded.
        QTest::qWait(50);
        QVERIFY2(window.calls.isEmpty(), qPrintable(window.calls.join(QLatin1Char(','))));
    } else {
        // QTRY_COMPARE keeps running the event loop until the lists match or the timeout ends.
        // Exact equality also fails if a handler ran twice.
        QTRY_COMPARE(window.calls, QStringList{call});
    }
}

// As the main window of another process (or velmora_msg) sends them.
void TestListWindow::commandsFromAnotherProgram()
{
    Sandbox sandbox;
    RecordingListWindow window(QStringLiteral("Resources"));
    // Each message is sent by its own process, and the next one starts only after the previous one
    // exits, so the expected order is fixed.
    for (const char* message : {"2132", "2181", "2182"}) {
        ProgramProcess msg(sandbox, QStringLiteral("velmora_msg"), {QStringLiteral("post"), QStringLiteral("Resources"),
                                                                      QString::fromLatin1(message)});
        QVERIFY(msg.start());
        // The listener answers on this thread, so the sender's wait needs
        // the event loop turning.
        QTRY_VERIFY(!msg.running());
        // A nonzero exit code from the sender fails the test even if the window did record the
        // call.
        QCOMPARE(msg.exitCode(), 0);
    }
    QTRY_COMPARE(window.calls, (QStringList{QStringLiteral("new"), QStringLiteral("print"), QStringLiteral("preview")}));
}

void TestListWindow::secondWindowOfTheCaptionIsNotListening()
{
    Sandbox sandbox;
    RecordingListWindow first(QStringLiteral("Regions"));
    // This is a second window with the same caption, created while the first still holds it.
    RecordingListWindow second(QStringLiteral("Regions"));
    QVERIFY(first.isListening());
    QVERIFY(!second.isListening());
    // The message is addressed by caption, so only the listening window can take it.
    QVERIFY(SendMessageToWindow(QStringLiteral("Regions"), 2132, 0, 0));
    QTRY_COMPARE(first.calls, QStringList{QStringLiteral("new")});
    // This check runs after the first window has recorded its call, so the message has already
    // been delivered by this point.
    QVERIFY(second.calls.isEmpty());
}

// QTEST_MAIN supplies main(), which runs the private slots in turn.
QTEST_MAIN(TestListWindow)
#include "tst_list_window.moc"
