// The launcher bar's window in this process: its look from Config.INI and
// message 2037, where it stands, "No Notification", and what "Exit" tells the
// other programs.

#include "bar/desktop_compositor.h"
#include "bar/frm_top_bar.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/fake_clock.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Drives a TFrmTopBar against a Sandbox install root, with a fake clock fixed at kMorning, a
// Tuesday at 09:00. Each test writes Config.INI before building the bar, because the bar reads its
// look and backup settings when it is constructed. The tests then work the bar through its menu
// actions, its timer slot, its copy-data entry and synthetic mouse events. The bar's place is
// checked through the registry key that storedPosition reads; the bar writes it on drop, on close,
// on SavePosition and on exit. Other programs are imitated by window-bus listeners under their
// captions, and error boxes are read back from ScriptedDialogs.
const DateTime kMorning = DateTime::fromParts(2026, 3, 10, 9, 0, 0);
const QString kPositionKey = QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Topbar\\Position");

// Without a backup section the bar's automatic backup stays off.
void writeConfig(const Sandbox& sandbox, const QByteArray& text,
                 const QByteArray& backup = "[AutoBackupDB]\nIsAutoBackupDB=0\n\n")
{
    QFile config(sandbox.installRoot() + QStringLiteral("Config/Config.INI"));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The backup section goes before the test's own text, and Truncate discards what an earlier
    // call wrote, so each call replaces the whole file.
    config.write(backup + text);
}

std::optional<QPoint> storedPosition()
{
    RegistryKey key;
    // No key at all means the bar has never stored a place, which the tests tell apart from a
    // stored (0, 0).
    if (!key.openKeyReadOnly(kPositionKey))
        return std::nullopt;
    return QPoint(key.readInteger(QStringLiteral("Left")), key.readInteger(QStringLiteral("Top")));
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // Press and release report the left button as the one that changed, while a move reports
    // NoButton and relies on buttons for the held state. The global point is mapped into the
    // target's coordinates for the local one.
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestFrmTopBar : public QObject {
    Q_OBJECT

private slots:
    void lookFollowsTheSettings();
    void seeThroughOnlyWhereTheDesktopComposites_data();
    void seeThroughOnlyWhereTheDesktopComposites();
    void offscreenBarIsOpaqueWhateverTheSetting();
    void positionIsKeptAcrossStarts();
    void noNotificationHoldsTheFiring();
    void backupIsConsideredOnTheFirstTickOnly();
    void hideSlidesAwayAndShowBringsItBack();
    void exitClosesTheCenterAndTheAlert();
};

void TestFrmTopBar::seeThroughOnlyWhereTheDesktopComposites_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("x11Compositor");
    QTest::addColumn<bool>("seeThrough");
    // X11 turns see-through only with a running compositor, and both Wayland names always do.
    // Offscreen and minimal never do, even with the compositor flag set, and without the setting
    // nothing is see-through.
    QTest::addRow("X11 with a compositor") << true << "xcb" << true << true;
    QTest::addRow("X11 without a compositor") << true << "xcb" << false << false;
    QTest::addRow("Wayland") << true << "wayland" << false << true;
    QTest::addRow("Wayland with EGL") << true << "wayland-egl" << false << true;
    QTest::addRow("offscreen") << true << "offscreen" << true << false;
    QTest::addRow("minimal") << true << "minimal" << false << false;
    QTest::addRow("not asked for") << false << "wayland" << false << false;
    QTest::addRow("not asked for, X11 compositor") << false << "xcb" << true << false;
}

void TestFrmTopBar::seeThroughOnlyWhereTheDesktopComposites()
{
    QFETCH(bool, transparent);
    QFETCH(QString, platform);
    QFETCH(bool, x11Compositor);
    QFETCH(bool, seeThrough);
    TopBarLook look;
    look.transparent = transparent;
    QCOMPARE(look.seeThrough(PlatformComposites(platform, x11Compositor)), seeThrough);
}

// Without a compositor a see-through strip would be drawn black: the bar
// keeps its painted colour.
void TestFrmTopBar::offscreenBarIsOpaqueWhateverTheSetting()
{
    Sandbox sandbox;
    writeConfig(sandbox, "[TopBar]\nTransparent=TRUE\n");
    // This guards the premise of the test: on a compositing platform the bar could honour
    // Transparent=TRUE.
    QVERIFY(!DesktopComposites());
    TFrmTopBar bar;
    // Neither the window's translucent attribute nor an unfilled panel is used, so the panel
    // paints its own background.
    QVERIFY(!bar.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(bar.panel()->autoFillBackground());
}

void TestFrmTopBar::lookFollowsTheSettings()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    writeConfig(sandbox, "");
    TFrmTopBar bar;

    // The defaults: lime on black, opaque label, translucency 188.
    QCOMPARE(bar.label()->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(bar.label()->palette().color(QPalette::Window), QColor(0, 0, 0));
    QVERIFY(bar.label()->autoFillBackground());
    // 188 of 255 gives an opacity of about 0.737.
    QCOMPARE(bar.windowOpacity(), 188 / 255.0);
    // kMorning falls on a Tuesday, so the label shows the weekday taken from the fake clock.
    QVERIFY(bar.label()->text().contains(QStringLiteral("Tuesday")));
    // Programs that are not installed beside the bar have no menu entries.
    QVERIFY(!bar.action(BarAction::DatabaseManager)->isVisible());
    QVERIFY(!bar.action(BarAction::HowDoIOutlook)->isVisible());
    QVERIFY(bar.action(BarAction::Exit)->isVisible());

    // The configuration tool's message makes the bar read them again.
    writeConfig(sandbox, "[TopBar]\nTransparent=FALSE\nTextColor=255\nTextBackgroundColor=16711680\n"
                         "AlphaBlend=1\nAlphaBlendValue=102\n");
    // Message 2037 is sent by caption and handled later, hence the QTRY on its first effect; the
    // checks after it rely on the same reload.
    QVERIFY(SendMessageToWindow(QStringLiteral("Velmora TopBar"), 2037, 0, 0));
    QTRY_COMPARE(bar.label()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(bar.label()->palette().color(QPalette::Window), QColor(0, 0, 255));
    QVERIFY(!bar.label()->autoFillBackground());
    QCOMPARE(bar.windowOpacity(), 102 / 255.0);

    // With AlphaBlend off, the value 40 is ignored and the window becomes fully opaque.
    writeConfig(sandbox, "[TopBar]\nAlphaBlend=0\nAlphaBlendValue=40\n");
    QVERIFY(SendMessageToWindow(QStringLiteral("Velmora TopBar"), 2037, 0, 0));
    QTRY_COMPARE(bar.windowOpacity(), 1.0);
}

void TestFrmTopBar::positionIsKeptAcrossStarts()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    writeConfig(sandbox, "");
    {
        TFrmTopBar bar;
        // With nothing stored, the bar starts at defaultPosition, and merely showing it stores
        // nothing.
        QCOMPARE(bar.pos(), bar.defaultPosition());
        bar.ShowBar();
        QVERIFY(!storedPosition());

        // Dragged by the label's area and dropped: the place is stored.
        const QPoint grab = bar.mapToGlobal(QPoint(100, 10));
        // Grabbed at (100, 10) inside the bar and moved by (-60, 200), the window moves by the
        // same offset, so it ends at the default place plus (-60, 200).
        sendMouse(&bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseMove, grab + QPoint(-60, 200), Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseButtonRelease, grab + QPoint(-60, 200), Qt::NoButton);
        const QPoint dropped = bar.defaultPosition() + QPoint(-60, 200);
        QCOMPARE(bar.pos(), dropped);
        QCOMPARE(storedPosition(), std::optional<QPoint>(dropped));

        // Closing writes the current place even when it was set by move() rather than by a drag.
        bar.move(dropped + QPoint(5, 7));
        bar.close();
        QCOMPARE(storedPosition(), std::optional<QPoint>(dropped + QPoint(5, 7)));
    }
    {
        TFrmTopBar again;
        // A new bar starts where the last one closed.
        QCOMPARE(again.pos(), *storedPosition());
        again.ShowBar();

        // Dropped 6 pixels from the work area's left edge, it snaps to the edge.
        const QPoint grab = again.mapToGlobal(QPoint(10, 10));
        // Shifting the drop left by pos.x - 6 leaves the bar's left edge at x = 6, close enough to
        // the work area's edge to snap.
        const QPoint drop = grab - QPoint(again.pos().x() - 6, 0);
        sendMouse(&again, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        sendMouse(&again, QEvent::MouseMove, drop, Qt::LeftButton);
        sendMouse(&again, QEvent::MouseButtonRelease, drop, Qt::NoButton);
        QCOMPARE(again.pos().x(), again.screen()->availableGeometry().left());
        again.close();
    }

    // A place on no screen (a monitor since unplugged) falls back to the top centre.
    {
        // Left 5000 and Top 4000 are written straight into the key, giving a place outside every
        // screen, which the next bar must ignore.
        RegistryKey key;
        QVERIFY(key.openKey(kPositionKey, true));
        key.writeInteger(QStringLiteral("Left"), 5000);
        key.writeInteger(QStringLiteral("Top"), 4000);
    }
    TFrmTopBar lost;
    QCOMPARE(lost.pos(), lost.defaultPosition());
}

void TestFrmTopBar::noNotificationHoldsTheFiring()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    ScriptedDialogs dialogs;
    writeConfig(sandbox, "");
    TFrmTopBar bar;
    // A report of 9:0:5 with a trailing zero byte, as copy data arrives, sets the next time to
    // 09:00:05, five seconds after kMorning, and its subject reaches the tooltip.
    bar.CopyDataReceived(999999 + 7, QByteArray("9:0:5 Call Bob") + QByteArray(1, '\0'));
    QCOMPARE(bar.tracker().dtNextNotifyTime(), kMorning.addSecs(5));
    QVERIFY(bar.toolTip().contains(QStringLiteral("Call Bob")));

    bar.action(BarAction::NoNotification)->trigger();
    // Triggering the checkable action turns notification off, which its check mark shows.
    QVERIFY(bar.action(BarAction::NoNotification)->isChecked());
    // A minute later 09:00:05 has passed, yet two ticks leave the time held and show nothing.
    clock.set(kMorning.addSecs(60));
    bar.TimerTopBarTimer();
    bar.TimerTopBarTimer();
    QCOMPARE(bar.tracker().dtNextNotifyTime(), kMorning.addSecs(5));
    QVERIFY(dialogs.shown().isEmpty());

    // Unchecked, the next tick fires: the bar rests at the end of the day and
    // tries to start the alert program (which is not beside this test, so the
    // shell's error box says so).
    bar.action(BarAction::NoNotification)->trigger();
    // One tick is enough once notification is back on, because the held time has already passed.
    bar.TimerTopBarTimer();
    QVERIFY(bar.tracker().isResting());
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.shown().first().text.contains(QStringLiteral("velmora_alert")));
}

void TestFrmTopBar::backupIsConsideredOnTheFirstTickOnly()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    // ReminderRows is pointed at Data/VelmoraV2.mdb, the database whose copy appears under Backup.
    ReminderRows rows(sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb"));
    // Backups run every 7 days, and the last one is dated exactly 7 days before kMorning, so one
    // is due today.
    writeConfig(sandbox, "", "[AutoBackupDB]\nIsAutoBackupDB=1\nEveryDay=7\n\n");
    {
        RegistryKey key;
        QVERIFY(key.openKey(QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Topbar\\AutoBackupDBDate"), true));
        key.writeDateTime(QStringLiteral("Auto Backup DB Date"), kMorning.datePart().addDays(-7));
    }
    // The copy is named after the database and the day, 2026_03_10 for kMorning.
    const QString backup = sandbox.installRoot() + QStringLiteral("Backup/VelmoraV2 2026_03_10.bak");

    TFrmTopBar bar;
    QVERIFY(!QFile::exists(backup)); // not before the clock ticks
    bar.TimerTopBarTimer();
    QVERIFY(QFile::exists(backup));

    // Once per run: a bar that keeps running does not copy again.
    QVERIFY(QFile::remove(backup));
    // Eight days later a backup would be due again by the interval, yet none is made, because the
    // check ran on the first tick only.
    clock.set(kMorning.addDays(8));
    bar.TimerTopBarTimer();
    QVERIFY(!QFile::exists(backup));
}

void TestFrmTopBar::hideSlidesAwayAndShowBringsItBack()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    writeConfig(sandbox, "");
    TFrmTopBar bar;
    // A place away from the default, so showing the bar again must restore exactly this point.
    bar.move(300, 120);
    bar.ShowBar();
    QVERIFY(bar.isVisible());

    bar.action(BarAction::Hide)->trigger();
    QCOMPARE(bar.action(BarAction::Hide)->text(), QStringLiteral("&Show"));
    // Hiding is not immediate, so the test waits until the window is gone.
    QTRY_VERIFY(!bar.isVisible());

    // Hidden, the bar still knows its place.
    bar.SavePosition();
    QCOMPARE(storedPosition(), std::optional<QPoint>(QPoint(300, 120)));
    bar.action(BarAction::Hide)->trigger();
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.action(BarAction::Hide)->text(), QStringLiteral("&Hide"));
    // The place is reached only after the event loop has run, hence QTRY.
    QTRY_COMPARE(bar.pos(), QPoint(300, 120));
}

void TestFrmTopBar::exitClosesTheCenterAndTheAlert()
{
    Sandbox sandbox;
    FakeClock clock(kMorning);
    writeConfig(sandbox, "");
    // Listeners under the center's and the alert's captions receive whatever the bar posts to
    // those windows.
    platform::WindowBusListener center;
    platform::WindowBusListener alert;
    QVERIFY(center.listen(QStringLiteral("Velmora Center")));
    QVERIFY(alert.listen(QStringLiteral("Velmora Message")));
    QSignalSpy toCenter(&center, &platform::WindowBusListener::posted);
    QSignalSpy toAlert(&alert, &platform::WindowBusListener::posted);

    TFrmTopBar bar;
    QSignalSpy exited(&bar, &TFrmTopBar::exited);
    bar.move(40, 30);
    // Exit stores the bar's place, posts WM_CloseFormSilently to both programs, emits exited once,
    // and leaves no window under the bar's caption.
    bar.action(BarAction::Exit)->trigger();
    QCOMPARE(exited.count(), 1);
    QTRY_COMPARE(toCenter.count(), 1);
    QTRY_COMPARE(toAlert.count(), 1);
    QCOMPARE(toCenter.first().first().toInt(), WM_CloseFormSilently);
    QCOMPARE(toAlert.first().first().toInt(), WM_CloseFormSilently);
    QCOMPARE(storedPosition(), std::optional<QPoint>(QPoint(40, 30)));
    QVERIFY(!WindowExists(QStringLiteral("Velmora TopBar")));
}

QTEST_MAIN(TestFrmTopBar)
#include "tst_frm_top_bar.moc"
