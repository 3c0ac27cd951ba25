// The sliding popup: where it lands, how several stack, how it looks and
// how it goes away.

#include "alert/notification_popup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace velmora;

namespace {

// The primary screen's area without taskbars, inside which each popup must fit.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where the popup of a place in the column ends up (0 = lowest).
QRect expectedGeometry(int slot, int width = 260, int height = 150)
{
    const QRect screen = available();
    // right() and bottom() of a QRect are one pixel inside its edge, hence the +1. Each slot sits
    // one height plus kMargin above the last, so slot 2 of a 150-high popup is 2 * (150 + kMargin)
    // above slot 0.
    return QRect(screen.right() + 1 - NotificationPopup::kStartOffsetX - width,
                 screen.bottom() + 1 - NotificationPopup::kStartOffsetY - height
                     - slot * (height + NotificationPopup::kMargin),
                 width, height);
}

// Allows up to 3 per channel so small differences in the rendered gradient do not fail the check.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

class TestNotificationPopup : public QObject {
    Q_OBJECT

private slots:
    void slidesInAtBottomRight_data();
    void slidesInAtBottomRight();
    void cascadesUpwardAndReusesFreedPlaces();
    void looksAsConfigured();
    void closesByItselfOrOnClick();
};

// The default reminder size and a wider one; placement must follow the size passed in.
void TestNotificationPopup::slidesInAtBottomRight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("reminder popup") << QSize(260, 150);
    QTest::addRow("wider") << QSize(320, 100);
}

void TestNotificationPopup::slidesInAtBottomRight()
{
    QFETCH(QSize, size);
    NotificationPopup popups;
    popups.Show(QStringLiteral("Call Bob"), QStringLiteral("About the contract"), size.width(), size.height());
    QCOMPARE(popups.windows().size(), 1);
    QWidget* popup = popups.windows().first();
    QCOMPARE(popup->size(), size);
    // It starts below the work area and slides up into its place.
    QVERIFY(popup->y() > expectedGeometry(0, size.width(), size.height()).y());
    QTRY_COMPARE(popup->geometry(), expectedGeometry(0, size.width(), size.height()));
    QVERIFY(available().contains(popup->geometry()));
    QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Three popups fill slots 0, 1 and 2 in the order they were shown, which is also the order
// windows() lists them.
void TestNotificationPopup::cascadesUpwardAndReusesFreedPlaces()
{
    NotificationPopup popups;
    for (int i = 0; i < 3; ++i)
        popups.Show(QStringLiteral("Task %1").arg(i), QStringLiteral("Text"));
    const QList<QWidget*> shown = popups.windows();
    QCOMPARE(shown.size(), 3);
    for (int i = 0; i < 3; ++i)
        QTRY_COMPARE(shown.at(i)->geometry(), expectedGeometry(i));

    // The lowest one goes; the next popup takes its place, not a new one on top.
    QWidget* lowest = shown.first();
    // A QPointer turns null when its widget is deleted, so this proves that closing also deletes
    // the popup.
    QPointer<QWidget> watch(lowest);
    lowest->close();
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(popups.windows().size(), 2);
    popups.Show(QStringLiteral("Task 3"), QStringLiteral("Text"));
    QCOMPARE(popups.windows().size(), 3);
    // The new popup comes last in windows() yet takes slot 0, the freed lowest place.
    QTRY_COMPARE(popups.windows().last()->geometry(), expectedGeometry(0));
}

void TestNotificationPopup::looksAsConfigured()
{
    NotificationPopup popups;
    popups.Show(QStringLiteral("Call Bob"), QStringLiteral("About the contract"));
    QWidget* popup = popups.windows().first();
    auto* title = popup->findChild<QLabel*>(QStringLiteral("title"));
    auto* text = popup->findChild<QLabel*>(QStringLiteral("text"));
    QVERIFY(title && text);
    QCOMPARE(title->text(), QStringLiteral("Call Bob"));
    QVERIFY(title->font().bold());
    QCOMPARE(text->text(), QStringLiteral("About the contract"));

    // The colour 16764057 is kept as blue-green-red: a light sky blue on top,
    // fading to white at the bottom.
    const QImage image = popup->grab().toImage();
    // Samples near the top and bottom edges, just inside the border.
    QVERIFY2(near(image.pixelColor(3, 2), QColor(0x99, 0xCC, 0xFF)), qPrintable(image.pixelColor(3, 2).name()));
    QVERIFY2(near(image.pixelColor(3, image.height() - 2), Qt::white),
             qPrintable(image.pixelColor(3, image.height() - 2).name()));

    // Enter and Leave go straight to the label, so no real mouse movement is needed. Hovering must
    // underline the text and turn it blue, and leaving must undo both.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(text, &enter);
    QVERIFY(text->font().underline());
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(text, &leave);
    QVERIFY(!text->font().underline());
    QVERIFY(text->palette().color(QPalette::WindowText) != QColor(Qt::blue));
}

void TestNotificationPopup::closesByItselfOrOnClick()
{
    NotificationPopup popups;
    popups.setDisplayTime(300);
    popups.Show(QStringLiteral("Soon gone"), QStringLiteral("Text"));
    QCOMPARE(popups.windows().size(), 1);
    // With a display time of 300, the popup must vanish on its own within 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(popups.windows().isEmpty(), 5000);

    // A display time this long means only the click can close the popup within the wait.
    popups.setDisplayTime(60000);
    popups.Show(QStringLiteral("Clicked"), QStringLiteral("Text"));
    QWidget* popup = popups.windows().first();
    QTest::mouseClick(popup->findChild<QLabel*>(QStringLiteral("text")), Qt::LeftButton);
    QTRY_VERIFY(popups.windows().isEmpty());
}

QTEST_MAIN(TestNotificationPopup)
#include "tst_notification_popup.moc"
