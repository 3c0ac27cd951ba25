// The tips viewer: walking the tips file and wrapping, the position kept per
// settings key, the window's start-up choice, and velmora_tips as a process.

#include "bar/frm_tip_of_the_day.h"
#include "bar/tips_file.h"
#include "foundation/comm_settings.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/support/debug_capture.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Name of the tips file that writeTips puts under the sandbox's Help folder. OpenTipsFile gets it
// by name alone, and argumentsFor puts it before the key.
const QString kFile = QStringLiteral("VelmoraTips.txt");
// Each of these two keys contains one blank, so argumentsFor splits it into two words. The tests
// then check that the receiving side joins the words back into the whole key.
const QString kCenterKey = QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Center\\Tips");
const QString kTopBarKey = QStringLiteral("Software\\Quorvane\\Velmora\\3.0\\Velmora Topbar\\Tips");

// QVERIFY inside this void helper only returns from the helper when it fails. The failure is still
// recorded for the running test.
void writeTips(const Sandbox& sandbox, const QByteArray& content)
{
    QFile file(sandbox.installRoot() + QStringLiteral("Help/") + kFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The values as stored: both are texts.
struct StoredTips {
    QString show;
    QString progress;
};
// If the key cannot be opened, both texts come back empty. A comparison with QString() therefore
// shows that a key was never written, as the last check of windowWithoutArgumentsUsesItsOwnKey
// relies on.
StoredTips storedTips(const QString& key)
{
    RegistryKey registry;
    if (!registry.openKeyReadOnly(key))
        return {};
    return {registry.readString(QStringLiteral("Show Tips")), registry.readString(QStringLiteral("Tips Showing Progress"))};
}

// Every stored start position also sets Show Tips to "True". A test that seeds a position
// therefore also starts with showing switched on.
void storeProgress(const QString& key, const QString& progress)
{
    RegistryKey registry;
    registry.openKey(key, true);
    registry.writeString(QStringLiteral("Show Tips"), QStringLiteral("True"));
    registry.writeString(QStringLiteral("Tips Showing Progress"), progress);
}

// Joining with a blank and then splitting on blanks cuts the key wherever it has a blank, as a
// command line would. For example, kTopBarKey gives three items: kFile, the part ending in
// "\\Velmora", and "Topbar\\Tips".
QStringList argumentsFor(const QString& key)
{
    return (kFile + QLatin1Char(' ') + key).split(QLatin1Char(' '));
}

} // namespace

// Each slot ending in _data supplies the rows that QtTest feeds, one at a time, to the slot of the
// same name without the suffix.
class TestTips : public QObject {
    Q_OBJECT

private slots:
    void keyFromArguments_data();
    void keyFromArguments();
    void walkAndWrap_data();
    void walkAndWrap();
    void positionIsKeptPerKey();
    void longLinesAreCut_data();
    void longLinesAreCut();
    void missingFileOrNameOpensNothing_data();
    void missingFileOrNameOpensNothing();
    void windowWalksAndSavesTheChoice();
    void windowWithoutArgumentsUsesItsOwnKey();
    void programRebuildsTheKey();
};

void TestTips::keyFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("key");
    // These are the words argumentsFor would produce for kTopBarKey after the file name. Joining
    // them with one blank must give the whole key back.
    QTest::addRow("bar key") << QStringList{"Software\\Quorvane\\Velmora\\3.0\\Velmora", "Topbar\\Tips"} << kTopBarKey;
    QTest::addRow("one word") << QStringList{"Software\\Tips"} << "Software\\Tips";
    QTest::addRow("two blanks arrive as one") << QStringList{"A", "B"} << "A B";
    // Empty words at either end come from leading or trailing blanks. They must not leave blanks
    // around the joined key.
    QTest::addRow("blanks around are trimmed") << QStringList{"", "Software\\Tips", ""} << "Software\\Tips";
    QTest::addRow("none") << QStringList{} << "";
}

void TestTips::keyFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    QCOMPARE(TipsKeyFromArguments(arguments), key);
    // With no key in the arguments, the key in use falls back to kCommonTipsKey. Any other key is
    // used as it is.
    QCOMPARE(TipsKeyInUse(key), key.isEmpty() ? QString::fromLatin1(kCommonTipsKey) : key);
}

void TestTips::walkAndWrap_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("stored"); // "Tips Showing Progress" before; empty: none
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("saved");
    QTest::addRow("from the start, wraps after the last")
        << QByteArray("one\ntwo\nthree\n") << "" << QStringList{"one", "two", "three", "one"} << 2;
    QTest::addRow("stored 3 shows line 3, then line 1")
        << QByteArray("one\ntwo\nthree\n") << "3" << QStringList{"three", "one"} << 2;
    // A final line without a line end is still a tip of its own.
    QTest::addRow("last line without line end") << QByteArray("one\ntwo") << "2" << QStringList{"two", "one"} << 2;
    // The carriage return of a CR LF line end must not stay in the tip.
    QTest::addRow("line ends of another system") << QByteArray("one\r\ntwo\r\n") << "1" << QStringList{"one", "two", "one"} << 2;
    QTest::addRow("beyond the end: an empty tip, then line 1")
        << QByteArray("one\ntwo\n") << "7" << QStringList{"", "one", "two"} << 1;
    // With no lines, every read is empty and the stored position stays 1.
    QTest::addRow("empty file: empty tips, position stays 1") << QByteArray() << "4" << QStringList{"", "", ""} << 1;
    // A stored 0, like an unreadable text below, is read as the first line, so the next position
    // is 2.
    QTest::addRow("stored 0 starts from the first") << QByteArray("one\ntwo\nthree\n") << "0" << QStringList{"one"} << 2;
    QTest::addRow("stored text that is no number") << QByteArray("one\ntwo\n") << "many" << QStringList{"one"} << 2;
    // Stored 2 lands on the empty second line. After "three", the last of three lines, the
    // position wraps to 1.
    QTest::addRow("blank line is a tip of its own") << QByteArray("one\n\nthree\n") << "2" << QStringList{"", "three"} << 1;
    // The file's bytes are read as UTF-8, so multi-byte characters come back whole.
    QTest::addRow("UTF-8 text") << QByteArray("Grüße – ½\nzwei\n") << "1" << QStringList{"Grüße – ½"} << 2;
}

void TestTips::longLinesAreCut_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addRow("walked through") << "" << QStringList{"short", "xxxxxxxxxxxxxxx", "after", "ab\u00e9", "last"};
    QTest::addRow("passed over on opening") << "3" << QStringList{"after", "ab\u00e9", "last", "short"};
}

// A tip longer than the bound keeps only the bound's bytes, cut between
// characters, and the next line is the next tip: the long line is never
// held whole (the small bound here stands for the real one).
void TestTips::longLinesAreCut()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    Sandbox sandbox;
    // The long line ends with CR LF. The fourth line is "ab" followed by 20 two-byte letters, 42
    // bytes in all, so the cut has to fall inside it.
    writeTips(sandbox, "short\n" + QByteArray(200000, 'x') + "\r\nafter\nab" + QString(QChar(0xe9)).repeated(20).toUtf8()
                           + "\nlast");
    if (!stored.isEmpty())
        storeProgress(kTopBarKey, stored);
    // The second constructor argument is the per-tip bound that the comment above this test
    // describes.
    TipsFile tips(TipsFolder(), 15);
    QVERIFY(tips.OpenTipsFile(kFile, kTopBarKey));
    QStringList seen;
    for (qsizetype i = 0; i < shown.size(); ++i)
        seen << tips.ReadNextTip();
    // The counts are compared before the shortened fourth entry is written into the expected list.
    QCOMPARE(seen.size(), shown.size());
    // "ab" and six two-byte letters make 14 bytes; half a seventh is dropped.
    shown.replaceInStrings(QStringLiteral("ab\u00e9"), QStringLiteral("ab") + QString(QChar(0xe9)).repeated(6));
    QCOMPARE(seen, shown);
}

void TestTips::walkAndWrap()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    QFETCH(int, saved);
    Sandbox sandbox;
    writeTips(sandbox, content);
    if (!stored.isEmpty())
        storeProgress(kTopBarKey, stored);

    // The default-constructed reader uses its own bound, which none of these rows' lines reach.
    TipsFile tips;
    QVERIFY(tips.OpenTipsFile(kFile, kTopBarKey));
    QStringList seen;
    for (qsizetype i = 0; i < shown.size(); ++i)
        seen << tips.ReadNextTip();
    QCOMPARE(seen, shown);
    // Saving closes the file, as the next check shows. It stores the next position as decimal text
    // and the choice as "True" or "False".
    tips.SaveTipsState(kTopBarKey, true);
    QVERIFY(!tips.isOpen());
    QCOMPARE(storedTips(kTopBarKey).progress, QString::number(saved));
    QCOMPARE(storedTips(kTopBarKey).show, QStringLiteral("True"));
}

void TestTips::positionIsKeptPerKey()
{
    Sandbox sandbox;
    writeTips(sandbox, "one\ntwo\nthree\nfour\n");
    // Each call opens, reads one tip and saves under the same key, so every call moves that key's
    // position on by one.
    auto showOne = [](const QString& key) {
        TipsFile tips;
        tips.OpenTipsFile(kFile, key);
        const QString tip = tips.ReadNextTip();
        tips.SaveTipsState(key, true);
        return tip;
    };
    QCOMPARE(showOne(kCenterKey), QStringLiteral("one"));
    QCOMPARE(showOne(kCenterKey), QStringLiteral("two"));
    QCOMPARE(showOne(kTopBarKey), QStringLiteral("one"));
    // An empty key is stored under kCommonTipsKey, as the last comparison of the three below
    // shows. Its position runs apart from both named keys.
    QCOMPARE(showOne(QString()), QStringLiteral("one"));
    QCOMPARE(showOne(kCenterKey), QStringLiteral("three"));
    QCOMPARE(showOne(QString()), QStringLiteral("two"));
    // The centre key showed three tips, so its next is 4. The top-bar key showed one tip, giving
    // 2, and the common key showed two, giving 3.
    QCOMPARE(storedTips(kCenterKey).progress, QStringLiteral("4"));
    QCOMPARE(storedTips(kTopBarKey).progress, QStringLiteral("2"));
    QCOMPARE(storedTips(QString::fromLatin1(kCommonTipsKey)).progress, QStringLiteral("3"));
    // The main program reads its own key through the shared reader.
    QCOMPARE(ReadTipsSettings().progress, 4);
}

void TestTips::missingFileOrNameOpensNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addRow("missing file") << "Missing.txt";
    QTest::addRow("empty name") << "";
    // "." names a folder, which must be refused like a missing file.
    QTest::addRow("a folder") << ".";
}

void TestTips::missingFileOrNameOpensNothing()
{
    QFETCH(QString, fileName);
    Sandbox sandbox;
    TipsFile tips;
    QVERIFY(!tips.OpenTipsFile(fileName, kTopBarKey));
    QVERIFY(!tips.isOpen());
    // A reader that never opened gives an empty tip rather than failing.
    QCOMPARE(tips.ReadNextTip(), QString());
    // Closing still stores the choice, with the first tip next.
    tips.SaveTipsState(kTopBarKey, false);
    QCOMPARE(storedTips(kTopBarKey).show, QStringLiteral("False"));
    // Nothing was read, so the position stored is 1.
    QCOMPARE(storedTips(kTopBarKey).progress, QStringLiteral("1"));
}

void TestTips::windowWalksAndSavesTheChoice()
{
    Sandbox sandbox;
    writeTips(sandbox, "one\ntwo\nthree\n");
    storeProgress(kTopBarKey, QStringLiteral("3"));
    TFrmTipOfTheDay form(argumentsFor(kTopBarKey));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tip of the Day"));
    // The window joins the split arguments back into the whole key.
    QCOMPARE(form.settingsKey(), kTopBarKey);
    QCOMPARE(form.tipText()->toPlainText(), QStringLiteral("three"));
    // Index 0 matches the stored "True"; index 1 is stored as "False" when the window closes.
    QCOMPARE(form.startupChoice()->currentIndex(), 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.nextTipButton(), Qt::LeftButton);
    QCOMPARE(form.tipText()->toPlainText(), QStringLiteral("one"));
    form.startupChoice()->setCurrentIndex(1);
    // Escape hides the window and stores the choice "False" with position 2, the line after "one".
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(storedTips(kTopBarKey).show, QStringLiteral("False"));
    QCOMPARE(storedTips(kTopBarKey).progress, QStringLiteral("2"));
    // The shared reader sees the same stored choice as a boolean.
    QVERIFY(!ReadTipsSettings(kTopBarKey).showTips);

    // The next showing starts with the stored choice and goes on at line 2.
    TFrmTipOfTheDay again(argumentsFor(kTopBarKey));
    QCOMPARE(again.startupChoice()->currentIndex(), 1);
    QCOMPARE(again.tipText()->toPlainText(), QStringLiteral("two"));
    again.show();
    again.startupChoice()->setCurrentIndex(0);
    // The close button stores too: "True", and 3, the line after "two".
    QTest::mouseClick(again.closeButton(), Qt::LeftButton);
    QCOMPARE(storedTips(kTopBarKey).show, QStringLiteral("True"));
    QCOMPARE(storedTips(kTopBarKey).progress, QStringLiteral("3"));
}

void TestTips::windowWithoutArgumentsUsesItsOwnKey()
{
    Sandbox sandbox;
    writeTips(sandbox, "one\n");
    TFrmTipOfTheDay form({});
    // With empty arguments there is no file name, so the window shows this fixed text and disables
    // Next. This happens even though the tips file holds a line.
    QCOMPARE(form.tipText()->toPlainText(), QStringLiteral("No tips to show."));
    QVERIFY(!form.nextTipButton()->isEnabled());
    form.show();
    form.close();
    // The window still stores the choice and the first position under the common key.
    QCOMPARE(storedTips(QString::fromLatin1(kCommonTipsKey)).show, QStringLiteral("True"));
    QCOMPARE(storedTips(QString::fromLatin1(kCommonTipsKey)).progress, QStringLiteral("1"));
    QCOMPARE(storedTips(kCenterKey).show, QString()); // the callers' keys are left alone
}

void TestTips::programRebuildsTheKey()
{
    Sandbox sandbox;
    writeTips(sandbox, "one\ntwo\n");
    DebugCapture capture;
    ProgramProcess tips(sandbox, QStringLiteral("velmora_tips"), argumentsFor(kTopBarKey));
    QVERIFY(tips.start());
    QVERIFY(tips.waitForCaption(QStringLiteral("Tip of the Day")));
    // The debug line from the process shows the full key with its blank restored from the split
    // arguments.
    QTRY_VERIFY(capture.contains(QStringLiteral("FormCreate: ") + kTopBarKey));
    tips.terminate();
}

QTEST_MAIN(TestTips)
#include "tst_tips.moc"
