// What's This on a control: its context number, or its nearest parent's,
// opens the context pop-up help; a control with a text of its own keeps it.

#include "tests/support/debug_capture.h"
#include "tests/support/sandbox.h"
#include "velmora/shell/context_help_filter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QWhatsThisClickedEvent>
#include <QtTest>

using namespace velmora;

class TestContextHelpFilter : public QObject {
    Q_OBJECT

private slots:
    void whatsThisShowsTheContextHelp_data();
    void whatsThisShowsTheContextHelp();
};

void TestContextHelpFilter::whatsThisShowsTheContextHelp_data()
{
    // own is the edit's context number, parents the window's, whatsThis the edit's own text, and
    // shown the number expected in the help call.
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("parents");
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<int>("shown"); // 0: left to the control
    // A nonzero own number is used before the window's; a zero falls back to the window's; a text
    // of its own keeps the control out of the filter even when it has a number.
    QTest::addRow("own number") << 20701 << 20700 << QString() << 20701;
    QTest::addRow("parent's number") << 0 << 20700 << QString() << 20700;
    QTest::addRow("no number") << 0 << 0 << QString() << 0;
    QTest::addRow("own text wins") << 20701 << 0 << "Type here." << 0;
}

void TestContextHelpFilter::whatsThisShowsTheContextHelp()
{
    QFETCH(int, own);
    QFETCH(int, parents);
    QFETCH(QString, whatsThis);
    QFETCH(int, shown);
    test::Sandbox sandbox;
    test::DebugCapture log;
    ContextHelpFilter filter;
    // Installed on the application so it sees the events sent to the edit; removed once both are
    // sent, before any assertion.
    qApp->installEventFilter(&filter);

    QWidget window;
    window.setProperty(kHelpContextProperty, parents);
    auto* edit = new QLineEdit(&window);
    edit->setProperty(kHelpContextProperty, own);
    edit->setWhatsThis(whatsThis);

    // Starts ignored, so isAccepted() afterwards shows whether anything took the query.
    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), QPoint(1, 1));
    query.ignore();
    QApplication::sendEvent(edit, &query);
    QHelpEvent help(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(edit, &help);
    qApp->removeEventFilter(&filter);

    // A widget with its own text accepts the query itself in Qt, so the flag says nothing about
    // the filter in that row.
    if (whatsThis.isEmpty())
        QCOMPARE(query.isAccepted(), shown != 0);
    // helpContextOf returns the edit's own number, or the window's when that is zero.
    QCOMPARE(ContextHelpFilter::helpContextOf(edit), own ? own : parents);
    const QString marker = QStringLiteral("/context.txt#") + QString::number(shown);
    // Help shown is seen only in the log, by the "/context.txt#<number>" marker; when none is
    // expected, no ShowContextHelp line may appear at all.
    if (shown)
        QTRY_VERIFY(log.contains(marker));
    else
        QVERIFY(!log.contains(QStringLiteral("ShowContextHelp")));
}

QTEST_MAIN(TestContextHelpFilter)
#include "tst_context_help_filter.moc"
