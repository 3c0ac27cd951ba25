// Where the main window opens with nothing stored, and where the tips window
// goes so that it leaves the main window free.

#include "foundation/comm_settings.h"
#include "foundation/window_placement.h"
#include "tests/support/sandbox.h"

#include <QtTest>

using namespace velmora;

// Checks the placement helpers against fixed screen rectangles, and the stored-placement lookup
// against a sandbox's settings.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void defaultMainWindow_data();
    void defaultMainWindow();
    void clearOfTheMainWindow_data();
    void clearOfTheMainWindow();
    void expectedMainWindowFollowsTheStoredPlacement();
};

void TestWindowPlacement::defaultMainWindow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // Each row expects four fifths of each side: 1600x1000 gives 1280x800 with margins of 160 and
    // 100, and 1024 times four fifths is 819.2, kept as 819.
    QTest::addRow("1600x1000") << QRect(0, 0, 1600, 1000) << QRect(160, 100, 1280, 800);
    QTest::addRow("panel at the top") << QRect(0, 30, 1920, 1050) << QRect(192, 135, 1536, 840);
    QTest::addRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(2048, 102, 1024, 819);
}

void TestWindowPlacement::defaultMainWindow()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QRect placed = DefaultMainWindowGeometry(available);
    // Only the size is compared exactly; a margin such as (1024 - 819) / 2 = 102.5 cannot be split
    // evenly, so the position is checked through the centre.
    QCOMPARE(placed.size(), expected.size());
    // Centred to the pixel the odd sizes allow.
    QVERIFY(qAbs(placed.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(placed.center().y() - available.center().y()) <= 1);
    QVERIFY(available.contains(placed));
}

void TestWindowPlacement::clearOfTheMainWindow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("occupied");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1600, 1000);
    const QSize tips(441, 225);
    // With room beside the main window, the tips window sits flush with that screen edge and is
    // centred along it: x = 1600 - 441 = 1159, y = (1000 - 225) / 2 = 387.5, kept as 387.
    QTest::addRow("room at the right") << screen << QRect(0, 0, 1000, 1000) << tips << QRect(1159, 387, 441, 225);
    // Below: y = 1000 - 225 = 775 and x = (1600 - 441) / 2 = 579.
    QTest::addRow("room only below") << screen << QRect(0, 0, 1600, 700) << tips << QRect(579, 775, 441, 225);
    QTest::addRow("room only at the left") << screen << QRect(500, 0, 1100, 1000) << tips << QRect(0, 387, 441, 225);
    QTest::addRow("room only above") << screen << QRect(0, 300, 1600, 700) << tips << QRect(579, 0, 441, 225);
    // The default main window leaves too little at every edge.
    QTest::addRow("default main window") << screen << QRect(160, 100, 1280, 800) << tips
                                         << QRect(1159, 775, 441, 225);
    // With no side free, as here and in the row above, the bottom-right corner of the screen is
    // used.
    QTest::addRow("maximized") << screen << screen << tips << QRect(1159, 775, 441, 225);
    // A tips size larger than the screen is cut down to the available rectangle itself.
    QTest::addRow("larger than the screen") << QRect(0, 0, 400, 200) << QRect(0, 0, 400, 200) << tips
                                            << QRect(0, 0, 400, 200);
    // Edges count from the screen's own origin: x = 2880 - 441 = 2439, y = (1024 - 225) / 2 = 399.
    QTest::addRow("offset screen") << QRect(1600, 0, 1280, 1024) << QRect(1600, 0, 700, 1024) << tips
                                   << QRect(2439, 399, 441, 225);
}

void TestWindowPlacement::clearOfTheMainWindow()
{
    QFETCH(QRect, available);
    QFETCH(QRect, occupied);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QRect placed = PlaceClearOf(available, occupied, size);
    QCOMPARE(placed, expected);
    QVERIFY(available.contains(placed));
}

void TestWindowPlacement::expectedMainWindowFollowsTheStoredPlacement()
{
    test::Sandbox sandbox;
    const QRect screen(0, 0, 1600, 1000);
    // With no placement written yet in the sandbox, the default geometry is expected.
    QCOMPARE(ExpectedMainWindowGeometry(screen), DefaultMainWindowGeometry(screen));
    WriteFormPlacement(QStringLiteral("wsNormal"), QStringLiteral("VelmoraMainForm"), 500, 700, 40, 30);
    // The stored numbers map as height 500, width 700, top 40 and left 30 onto QRect(30, 40, 700,
    // 500).
    QCOMPARE(ExpectedMainWindowGeometry(screen), QRect(30, 40, 700, 500));
    WriteFormPlacement(QStringLiteral("wsMaximized"), QStringLiteral("VelmoraMainForm"), 0, 0, 0, 0);
    // A maximized state yields the whole available rectangle, whatever sizes were stored with it.
    QCOMPARE(ExpectedMainWindowGeometry(screen), screen);
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
