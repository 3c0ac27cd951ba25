// Help topics open in the desktop's browser; a missing help gets the box that
// says where it was looked for.
#include "foundation/help.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QtTest>

using namespace velmora;

namespace {

// Writes a small help tree below the sandbox's install root: the first page, one topic page and a
// context table.
void installHelp(const test::Sandbox& sandbox)
{
    const QString root = sandbox.installRoot() + QStringLiteral("Help/Velmora");
    // The topic folder's name contains a blank, which the resolved topic paths must keep.
    QDir().mkpath(root + QStringLiteral("/HTML/Velmora Agent"));
    for (const QString& page : {root + QStringLiteral("/index.htm"),
                                root + QStringLiteral("/HTML/Velmora Agent/Contacts.htm")}) {
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    QFile context(root + QStringLiteral("/context.txt"));
    QVERIFY(context.open(QIODevice::WriteOnly));
    // The context table holds a comment line and key=text lines. One text contains a literal
    // backslash-n that ContextHelpText must turn into a line break.
    context.write("# comment\n12=First line\\nsecond line\n120=Other\n");
}

// Answers the boxes like a person would, and notes what the browser had been
// asked to open by the time each box came up.
class BoxWatcher final : public platform::DialogHandler {
public:
    // Installed on construction and removed on destruction, the watcher answers only the boxes
    // shown while it lives.
    explicit BoxWatcher(const test::Sandbox& sandbox) : m_sandbox(sandbox) { platform::installDialogHandler(this); }
    ~BoxWatcher() override { platform::installDialogHandler(nullptr); }

    platform::DialogButton answer(const platform::MessageBoxRequest& request) override
    {
        captions.append(request.caption);
        // Takes the shell opens recorded up to the moment this box appears, which lets a test
        // check that an open came before the box.
        opensBeforeBox.append(m_sandbox.recordedShellOpens());
        // Answers with the box's own default button.
        return platform::defaultButtonOf(request);
    }

    QStringList captions;
    QList<QStringList> opensBeforeBox;

private:
    // This is held by reference, so the sandbox must outlive the watcher.
    const test::Sandbox& m_sandbox;
};

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void topicsLiveBelowTheInstallRoot();
    void opensTheTopicOrTheFirstPage_data();
    void opensTheTopicOrTheFirstPage();
    void missingHelpShowsTheBox();
    void damagedHelpStillOpensTheTopicBeforeTheBox();
    void contextTexts();
};

void TestHelp::topicsLiveBelowTheInstallRoot()
{
    test::Sandbox sandbox;
    // The help root is Help/Velmora under the install root. A topic name with backslashes maps to
    // a forward-slash path below its HTML folder.
    QCOMPARE(HelpFilePath(), sandbox.installRoot() + QStringLiteral("Help/Velmora"));
    QCOMPARE(HelpTopicPath(QStringLiteral("Velmora Agent\\Contacts.htm")),
             sandbox.installRoot() + QStringLiteral("Help/Velmora/HTML/Velmora Agent/Contacts.htm"));
}

void TestHelp::opensTheTopicOrTheFirstPage_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("opened");
    QTest::addRow("existing topic") << "Velmora Agent\\Contacts.htm" << "HTML/Velmora Agent/Contacts.htm";
    // An unknown topic falls back to the first page, index.htm, and no box is shown.
    QTest::addRow("missing topic") << "Velmora Agent\\NoSuchPage.htm" << "index.htm";
}

void TestHelp::opensTheTopicOrTheFirstPage()
{
    QFETCH(QString, topic);
    QFETCH(QString, opened);
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    installHelp(sandbox);
    ShowHelpFile(topic);
    QVERIFY(dialogs.shown().isEmpty());
    // Each recorded shell open is the verb, a tab and the full path.
    QCOMPARE(sandbox.recordedShellOpens(),
             QStringList{QStringLiteral("open\t") + sandbox.installRoot() + QStringLiteral("Help/Velmora/") + opened});
}

void TestHelp::missingHelpShowsTheBox()
{
    test::Sandbox sandbox;
    test::ScriptedDialogs dialogs;
    // With no help installed, exactly one Error box names the help path and nothing is handed to
    // the shell.
    ShowHelpFile(QStringLiteral("Velmora Agent\\Introduction.htm"));
    QCOMPARE(dialogs.shown().size(), 1);
    const auto& box = dialogs.shown().first();
    const QString path = HelpFilePath();
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.icon, platform::DialogIcon::Error);
    QCOMPARE(box.text, QStringLiteral("Can not find the help file: ") + path
                           + "\r\n\r\nTo success opening this help document: \r\n1, please make sure that " + path
                           + "\r\n   is not corrupted or deleted, or \r\n2, you have installed this application or "
                             "component properly.\r\n\r\nPlease take corrective actions and try again.");
    QVERIFY(sandbox.recordedShellOpens().isEmpty());
}

void TestHelp::damagedHelpStillOpensTheTopicBeforeTheBox()
{
    test::Sandbox sandbox;
    installHelp(sandbox);
    // With index.htm removed, an existing topic is still opened, and it is opened before the Error
    // box comes up.
    QVERIFY(QFile::remove(sandbox.installRoot() + QStringLiteral("Help/Velmora/index.htm")));
    BoxWatcher boxes(sandbox);
    ShowHelpFile(QStringLiteral("Velmora Agent\\Contacts.htm"));
    const QString topic = QStringLiteral("open\t") + sandbox.installRoot()
        + QStringLiteral("Help/Velmora/HTML/Velmora Agent/Contacts.htm");
    QCOMPARE(boxes.captions, QStringList{QStringLiteral("Error")});
    // value(0) gives an empty list when no box came up, so the compare fails rather than reading
    // out of range.
    QCOMPARE(boxes.opensBeforeBox.value(0), QStringList{topic});
    QCOMPARE(sandbox.recordedShellOpens(), QStringList{topic});
}

void TestHelp::contextTexts()
{
    test::Sandbox sandbox;
    installHelp(sandbox);
    // The backslash-n in key 12's text comes back as a real line break.
    QCOMPARE(ContextHelpText(12), QStringLiteral("First line\nsecond line"));
    QCOMPARE(ContextHelpText(120), QStringLiteral("Other"));
    QCOMPARE(ContextHelpText(1), QString()); // "1" must not match "12=" or "120="
    // A key that is not in the table gives a null string.
    QCOMPARE(ContextHelpText(7), QString());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
