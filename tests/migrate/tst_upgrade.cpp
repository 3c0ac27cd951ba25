// The upgrade manager against a real HTTP server on loopback: fetching the
// release note, reading it, comparing versions, its window, and
// velmora_migrate as a process that shows the window only for a newer
// version.

#include "foundation/registry_key.h"
#include "foundation/upgrade_settings.h"
#include "tests/support/debug_capture.h"
#include "tests/support/http_server.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/smtp_server.h"
#include "tools/migrate/dm_upgrade.h"
#include "tools/migrate/frm_upgrade.h"
#include "tools/migrate/version_order.h"
#include "tools/migrate/web_text.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Used both as the file that TDMUpgrade and InstalledVersion read the program's own version from,
// and as the process started in programShowsWindowOnlyForNewer.
const QString kProgram = QStringLiteral("velmora_migrate");
const QString kCaption = QStringLiteral("Velmora Upgrade Manager");
const QString kNotePath = QStringLiteral("/velmora/ReleaseNote.ini");

// Puts an [Other] section with a higher Version before the [Velmora] section, so a reader that
// ignored the marker would see 9.9. Lines end in CRLF, and %1 fills both the Version value and the
// download file name.
QByteArray publishedNote(const QString& version)
{
    return QStringLiteral("[Other]\r\nVersion=9.9\r\n\r\n[Velmora]\r\nVersion=%1\r\nReleaseDate=2026-11-30\r\n"
                          "Introduction=Faster calendar, a new agent.\r\n"
                          "DownloadLink=https://www.quorvane.com/velmora/download/velmora-%1.tar.gz\r\n")
        .arg(version)
        .toUtf8();
}

// A sandbox whose "Auto Upgrade" key points at the loopback server and, when
// a version is given, at an installed release note with that version.
struct UpgradeFixture {
    // Declared before the server, so it is constructed first and destroyed last, around the
    // server's whole life.
    Sandbox sandbox;
    HttpServer server;

    // An empty installedVersion writes no local note and no local-path value, so the version under
    // test comes from the program itself: 3.0 in dataModuleDecides.
    explicit UpgradeFixture(const QString& installedVersion = QString())
    {
        // Loopback must bypass any proxy from the outer environment, or requests to the server
        // could be routed away from it. fetchGoesThroughTheEnvironmentsProxy overrides both
        // values.
        sandbox.setEnv("no_proxy", QStringLiteral("127.0.0.1,localhost"));
        sandbox.setEnv("http_proxy", QString());
        server.start();
        // Every fixture gets a web path before any resource exists, so each case only has to call
        // setResource on kNotePath.
        setWebPath(server.url(kNotePath));
        if (!installedVersion.isEmpty()) {
            const QString local = sandbox.path() + QStringLiteral("/ReleaseNote.ini");
            QFile file(local);
            file.open(QIODevice::WriteOnly);
            // The installed note uses LF line ends and holds only the marker and Version, unlike
            // the CRLF published note.
            file.write(QStringLiteral("[Velmora]\nVersion=%1\n").arg(installedVersion).toUtf8());
            RegistryKey key;
            key.openKey(AutoUpgradeKey(), true);
            key.writeString(QStringLiteral("Version Release Note Local Path"), local);
        }
    }
    // Overwrites the web path the constructor stored; programShowsWindowOnlyForNewer uses it for a
    // closed port or a literal address.
    void setWebPath(const QString& address)
    {
        RegistryKey key;
        key.openKey(AutoUpgradeKey(), true);
        key.writeString(QStringLiteral("Version Release Note Web Path"), address);
    }
};

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void versionOrder_data();
    void versionOrder();
    void releaseNoteValues_data();
    void releaseNoteValues();
    void fetchAsksTheServerEveryTime();
    void fetchFailuresGiveEmptyText_data();
    void fetchFailuresGiveEmptyText();
    void fetchGoesThroughTheEnvironmentsProxy();
    void stalledServerEndsAtTheTimeOut();
    void installedVersionSources();
    void dataModuleDecides_data();
    void dataModuleDecides();
    void windowShowsTheNoteAndKeepsTheChoice();
    void downloadOpensTheLink();
    void programShowsWindowOnlyForNewer_data();
    void programShowsWindowOnlyForNewer();
};

// Expected results: parts compare as numbers, so 3.10 beats 3.9. "3" counts as equal to "3.0",
// while an extra part (3.0.1) or a letter suffix (3.1b) counts as newer. Surrounding blanks are
// ignored, and an empty or non-version published text is never newer.
void TestUpgrade::versionOrder_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::addRow("3.1 over 3.0") << "3.1" << "3.0" << true;
    QTest::addRow("3.0 over 3.0") << "3.0" << "3.0" << false;
    QTest::addRow("3.10 over 3.9") << "3.10" << "3.9" << true;
    QTest::addRow("3.9 over 3.10") << "3.9" << "3.10" << false;
    QTest::addRow("3 over 3.0") << "3" << "3.0" << false;
    QTest::addRow("3.0.1 over 3.0") << "3.0.1" << "3.0" << true;
    QTest::addRow("10.0 over 9.9") << "10.0" << "9.9" << true;
    QTest::addRow("2.9 over 3.0") << "2.9" << "3.0" << false;
    QTest::addRow("3.1b over 3.1") << "3.1b" << "3.1" << true;
    QTest::addRow("blanks around") << " 3.1 " << "3.0" << true;
    QTest::addRow("empty") << "" << "2.1" << false;
    QTest::addRow("not a version") << "<html>" << "2.1" << false;
}

void TestUpgrade::versionOrder()
{
    QFETCH(QString, published);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(IsNewerVersion(published, installed), newer);
}

// The marker match is case-sensitive, so "[velmora]" gives nothing. A later section header does
// not end the cut, so the first matching key after the marker wins. Key names ignore case and
// surrounding blanks. A value keeps everything after the first '=', and a missing key gives an
// empty string.
void TestUpgrade::releaseNoteValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("link");
    QTest::addRow("plain") << "[Velmora]\nVersion=3.1\nDownloadLink=http://x/y\n" << "3.1" << "http://x/y";
    QTest::addRow("before the marker is ignored")
        << "[Other]\r\nVersion=9.0\r\n[Velmora]\r\nVersion=3.1\r\n" << "3.1" << "";
    QTest::addRow("first after the marker wins, even in a later section")
        << "[Velmora]\nReleaseDate=x\n[Later]\nVersion=4.0\nVersion=5.0\n" << "4.0" << "";
    QTest::addRow("names without case, blanks trimmed") << "[Velmora]\nversion = 3.2\n" << "3.2" << "";
    QTest::addRow("no marker") << "[velmora]\nVersion=3.1\n" << "" << "";
    QTest::addRow("empty") << "" << "" << "";
    QTest::addRow("value with an equals sign") << "[Velmora]\nDownloadLink=http://h/?a=b\n" << "" << "http://h/?a=b";
}

void TestUpgrade::releaseNoteValues()
{
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(QString, link);
    // The section is cut once and both keys are looked up in the same lines.
    const QStringList lines = ReleaseNoteSection(text);
    QCOMPARE(ReleaseNoteValue(lines, QStringLiteral("Version")), version);
    QCOMPARE(ReleaseNoteValue(lines, QStringLiteral("DownloadLink")), link);
}

// The resource changes between two fetches, and the second must see 3.2, so no response is reused.
// Each request head must also carry the expected User-Agent and a no-cache header.
void TestUpgrade::fetchAsksTheServerEveryTime()
{
    UpgradeFixture fixture;
    fixture.server.setResource(kNotePath, publishedNote(QStringLiteral("3.1")));
    QCOMPARE(FetchWebText(fixture.server.url(kNotePath)), QString::fromUtf8(publishedNote(QStringLiteral("3.1"))));
    fixture.server.setResource(kNotePath, publishedNote(QStringLiteral("3.2")));
    QVERIFY(FetchWebText(fixture.server.url(kNotePath)).contains(QStringLiteral("Version=3.2")));

    const QStringList requests = fixture.server.requests();
    // Exactly two heads proves one request per fetch, with no retries or extra requests.
    QCOMPARE(requests.size(), 2);
    for (const QString& head : requests) {
        QVERIFY2(head.startsWith(QStringLiteral("GET ") + kNotePath), qPrintable(head));
        QVERIFY2(head.contains(QStringLiteral("User-Agent: Duridi"), Qt::CaseInsensitive), qPrintable(head));
        QVERIFY2(head.contains(QStringLiteral("Cache-Control: no-cache"), Qt::CaseInsensitive), qPrintable(head));
    }
}

// Every row must give an empty string; %1 becomes the server's port and CLOSED a port with no
// listener.
void TestUpgrade::fetchFailuresGiveEmptyText_data()
{
    QTest::addColumn<QString>("address"); // %1 is the server's port
    // "/missing" is never registered on the server.
    QTest::addRow("not found") << "http://127.0.0.1:%1/missing";
    QTest::addRow("server error") << "http://127.0.0.1:%1/broken";
    QTest::addRow("closed port") << "http://127.0.0.1:CLOSED/note";
    QTest::addRow("empty address") << "";
    QTest::addRow("blank address") << "   ";
    QTest::addRow("local file") << "file:///etc/hostname";
    QTest::addRow("not an address") << "release note";
}

void TestUpgrade::fetchFailuresGiveEmptyText()
{
    QFETCH(QString, address);
    UpgradeFixture fixture;
    // The 500 answer carries a valid-looking note, so an empty result shows the body of a failed
    // response is discarded.
    fixture.server.setResource(QStringLiteral("/broken"), "[Velmora]\nVersion=9.0\n", 500);
    QString resolved = address;
    resolved.replace(QStringLiteral("%1"), QString::number(fixture.server.port()));
    resolved.replace(QStringLiteral("CLOSED"), QString::number(SmtpServer::closedPort()));
    // The second argument keeps the closed-port and bad-address rows short.
    QCOMPARE(FetchWebText(resolved, 5), QString());
}

// The host is under the reserved .invalid name, which never resolves, so the note can only arrive
// through the proxy taken from http_proxy. The request line must carry the full address, as proxy
// requests do.
void TestUpgrade::fetchGoesThroughTheEnvironmentsProxy()
{
    UpgradeFixture fixture;
    const QString address = QStringLiteral("http://updates.quorvane.invalid/velmora/ReleaseNote.ini");
    // The resource is keyed by the full address because that is what a proxied request line
    // contains.
    fixture.server.setResource(address, publishedNote(QStringLiteral("3.4")));
    fixture.sandbox.setEnv("no_proxy", QString());
    fixture.sandbox.setEnv("http_proxy", fixture.server.url(QString()));
    QVERIFY(FetchWebText(address, 5).contains(QStringLiteral("Version=3.4")));
    QCOMPARE(fixture.server.requests().size(), 1);
    QVERIFY(fixture.server.requests().first().startsWith(QStringLiteral("GET ") + address));
}

// A stalled server accepts the request but never answers. With a time-out argument of 1 the fetch
// must give up, return empty, and finish well under 30 seconds.
void TestUpgrade::stalledServerEndsAtTheTimeOut()
{
    UpgradeFixture fixture;
    fixture.server.setResource(kNotePath, publishedNote(QStringLiteral("3.1")));
    fixture.server.setStalled(true);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(FetchWebText(fixture.server.url(kNotePath), 1), QString());
    QVERIFY2(elapsed.elapsed() < 30000, "the fetch must not wait for ever");
}

// The first argument is the installed note's path, the second the file whose own version is the
// fallback.
void TestUpgrade::installedVersionSources()
{
    Sandbox sandbox;
    const QString migrate = builtProgram(kProgram);
    // Without a note (or without a version in it), the program's own version.
    QCOMPARE(InstalledVersion(QString(), migrate), QStringLiteral("3.0"));
    QCOMPARE(InstalledVersion(sandbox.path() + QStringLiteral("/missing.ini"), migrate), QStringLiteral("3.0"));
    const QString note = sandbox.path() + QStringLiteral("/note.ini");
    QFile file(note);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Velmora]\nBuild=7\n");
    file.close();
    QCOMPARE(InstalledVersion(note, migrate), QStringLiteral("3.0"));
    // A file without version data leaves the oldest version that shipped one.
    QCOMPARE(InstalledVersion(QString(), note), QStringLiteral("2.1"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lowercase section and key still give 3.9, unlike ReleaseNoteSection's case-sensitive marker.
    file.write("[velmora]\nversion=3.9\n");
    file.close();
    QCOMPARE(InstalledVersion(note, migrate), QStringLiteral("3.9"));
}

void TestUpgrade::dataModuleDecides_data()
{
    // An empty value means the fixture writes no local note.
    QTest::addColumn<QString>("installed"); // empty: no installed note
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<bool>("newer");
    QTest::addRow("3.1 over 3.0") << "3.0" << publishedNote("3.1") << true;
    QTest::addRow("3.0 over 3.0") << "3.0" << publishedNote("3.0") << false;
    QTest::addRow("3.10 over 3.9") << "3.9" << publishedNote("3.10") << true;
    QTest::addRow("3.9 over 3.10") << "3.10" << publishedNote("3.9") << false;
    // A higher Version outside a [Velmora] section must not count as newer.
    QTest::addRow("no marker") << "3.0" << QByteArray("[Other]\nVersion=9.0\n") << false;
    QTest::addRow("no installed note, 3.0 published") << "" << publishedNote("3.0") << false;
    QTest::addRow("no installed note, 3.1 published") << "" << publishedNote("3.1") << true;
}

void TestUpgrade::dataModuleDecides()
{
    QFETCH(QString, installed);
    QFETCH(QByteArray, note);
    QFETCH(bool, newer);
    UpgradeFixture fixture(installed);
    fixture.server.setResource(kNotePath, note);
    const TDMUpgrade module(builtProgram(kProgram));
    QCOMPARE(module.NewVersionAvailable(), newer);
    // With no installed note, the module reports the program's 3.0, so "3.0 published" is not
    // newer but "3.1" is.
    QCOMPARE(module.installedVersion(), installed.isEmpty() ? QStringLiteral("3.0") : installed);
    // Release date, introduction and link are checked only when a newer version was found.
    if (newer) {
        QCOMPARE(module.GetReleaseDate(), QStringLiteral("2026-11-30"));
        QCOMPARE(module.GetIntroduction(), QStringLiteral("Faster calendar, a new agent."));
        QVERIFY(module.GetDownloadLink().endsWith(QStringLiteral(".tar.gz")));
    }
}

void TestUpgrade::windowShowsTheNoteAndKeepsTheChoice()
{
    UpgradeFixture fixture(QStringLiteral("3.0"));
    fixture.server.setResource(kNotePath, publishedNote(QStringLiteral("3.1")));
    // The window title is taken from the application name, as the caption check below expects.
    qApp->setApplicationName(kCaption);
    const TDMUpgrade module(builtProgram(kProgram));
    {
        TFrmUpgrade form(module);
        // A fresh store starts at index 0, which reads back as true at the end.
        QCOMPARE(form.startupChoice()->currentIndex(), 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), kCaption);
        QCOMPARE(form.size(), QSize(519, 314));
        const QString note = form.releaseNote()->toPlainText();
        for (const char* part : {"Version:\n3.1\n", "Release Date:\n2026-11-30\n", "Introduction:\nFaster calendar",
                                 "Download Link:\nhttps://www.quorvane.com/velmora/download/velmora-3.1.tar.gz",
                                 "Download Suggestion:\nRecommend you to use netants"})
            QVERIFY2(note.contains(QLatin1String(part)), qPrintable(note));
        QCOMPARE(form.supportLabel()->text(), QStringLiteral("MailTo: support@quorvane.com"));
        QCOMPARE(form.webLabel()->text(), QStringLiteral("https://www.quorvane.com/velmora"));
        // Both labels must lie fully inside the form and must not overlap each other.
        for (const QLabel* label : {form.webLabel(), form.supportLabel()})
            QVERIFY2(form.rect().contains(label->geometry()), qPrintable(label->text()));
        QVERIFY(!form.webLabel()->geometry().intersects(form.supportLabel()->geometry()));
        // Index 1 is stored as "do not show", read back as false after the form closes.
        form.startupChoice()->setCurrentIndex(1);
        form.close();
    }
    QCOMPARE(ReadShowUpgradeManager(), false);
    // The next showing starts from the stored choice, and can turn it back on.
    TFrmUpgrade again(module);
    QCOMPARE(again.startupChoice()->currentIndex(), 1);
    again.show();
    again.startupChoice()->setCurrentIndex(0);
    again.close();
    QCOMPARE(ReadShowUpgradeManager(), true);
}

// Clicking the download button and then the web label records one shell "open" per click, in
// order, with a tab before each target. No dialog may appear.
void TestUpgrade::downloadOpensTheLink()
{
    UpgradeFixture fixture(QStringLiteral("3.0"));
    fixture.server.setResource(kNotePath, publishedNote(QStringLiteral("3.1")));
    ScriptedDialogs dialogs;
    const TDMUpgrade module(builtProgram(kProgram));
    TFrmUpgrade form(module);
    form.show();
    QTest::mouseClick(form.downloadButton(), Qt::LeftButton);
    QTest::mouseClick(form.webLabel(), Qt::LeftButton);
    QCOMPARE(fixture.sandbox.recordedShellOpens(),
             QStringList({QStringLiteral("open\thttps://www.quorvane.com/velmora/download/velmora-3.1.tar.gz"),
                          QStringLiteral("open\thttps://www.quorvane.com/velmora")}));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestUpgrade::programShowsWindowOnlyForNewer_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QByteArray>("note");
    // "server" keeps the fixture's address, "closed" points at a port with no listener, and any
    // other value is written as is; only the empty row uses that.
    QTest::addColumn<QString>("webPath"); // "server", "closed" or a literal address
    QTest::addColumn<bool>("window");
    QTest::addRow("3.1 over 3.0") << "3.0" << publishedNote("3.1") << "server" << true;
    QTest::addRow("3.10 over 3.9") << "3.9" << publishedNote("3.10") << "server" << true;
    QTest::addRow("3.0 over 3.0") << "3.0" << publishedNote("3.0") << "server" << false;
    QTest::addRow("3.9 over 3.10") << "3.10" << publishedNote("3.9") << "server" << false;
    // This note has no section marker at all.
    QTest::addRow("no marker in the note") << "3.0" << QByteArray("Version=9.0\n") << "server" << false;
    QTest::addRow("no server") << "3.0" << publishedNote("3.1") << "closed" << false;
    QTest::addRow("empty address") << "3.0" << publishedNote("3.1") << "" << false;
}

// A newer version leaves the window open, so the case waits for its caption and ends the process
// itself. Every other case must exit on its own with code 0 after logging its start line.
void TestUpgrade::programShowsWindowOnlyForNewer()
{
    QFETCH(QString, installed);
    QFETCH(QByteArray, note);
    QFETCH(QString, webPath);
    QFETCH(bool, window);
    UpgradeFixture fixture(installed);
    fixture.server.setResource(kNotePath, note);
    if (webPath == QLatin1String("closed"))
        fixture.setWebPath(QStringLiteral("http://127.0.0.1:%1%2").arg(SmtpServer::closedPort()).arg(kNotePath));
    else if (webPath != QLatin1String("server"))
        fixture.setWebPath(webPath);
    // Created before the program starts, so the start line is captured.
    DebugCapture capture;

    ProgramProcess migrate(fixture.sandbox, kProgram);
    QVERIFY(migrate.start());
    if (window) {
        QVERIFY(migrate.waitForCaption(kCaption));
        QVERIFY(migrate.running());
        migrate.terminate();
    } else {
        QVERIFY2(migrate.waitForFinished(20000), "a silent run ends by itself");
        QCOMPARE(migrate.exitCode(), 0);
        QVERIFY(capture.contains(QStringLiteral("DataModuleCreate, Start to run: Velmora")));
    }
    // No case, including the unreachable-server ones, may log a dialog.
    QVERIFY(readDialogLog(fixture.sandbox.dialogsLogPath()).isEmpty());
}

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
