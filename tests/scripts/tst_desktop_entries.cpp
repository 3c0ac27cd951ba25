// The menu entries run.sh installs: where they go, how they name the programs
// (absolute paths, quoted the way desktops unquote them), and that a
// desktop's own checker accepts them.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Program names in the same order as kEntries, so index i of one pairs with index i of the other,
// e.g. velmora_bar with velmora-bar.desktop.
const QStringList kPrograms{QStringLiteral("Velmora"), QStringLiteral("velmora_bar"), QStringLiteral("velmora_setup"),
                            QStringLiteral("velmora_dbtool")};
const QStringList kEntries{QStringLiteral("velmora.desktop"), QStringLiteral("velmora-bar.desktop"),
                           QStringLiteral("velmora-setup.desktop"), QStringLiteral("velmora-dbtool.desktop")};

// An installed bin folder below root, holding stand-ins for the programs.
QString makeBinFolder(const QString& root, const QString& installName)
{
    // installName is used as it stands, so the rows with blanks, quotes and % produce a folder
    // with those characters in its path.
    const QString bin = root + QLatin1Char('/') + installName + QStringLiteral("/bin");
    // An empty string marks failure; callers test isEmpty before using the result.
    if (!QDir().mkpath(bin))
        return {};
    for (const QString& program : kPrograms) {
        QFile file(bin + QLatin1Char('/') + program);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\nexit 0\n");
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    return bin;
}

// exitCode stays -1 on a timeout or an abnormal exit; errors holds the script's standard error.
struct ScriptRun {
    int exitCode = -1;
    QString errors;
};

// Runs install_desktop_entries.sh from VELMORA_SCRIPTS_DIR under bash with the given arguments and
// environment.
ScriptRun runScript(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("bash"),
                  QStringList{qEnvironmentVariable("VELMORA_SCRIPTS_DIR") + QStringLiteral("/install_desktop_entries.sh")}
                      + arguments);
    if (!process.waitForFinished(30000)) {
        // After 30 seconds the script is killed and waited for, and the default ScriptRun (-1, no
        // text) is returned.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash also reports -1, so only a normal exit gives a real code to compare.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment environmentWithDataHome(const QString& dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_DATA_HOME into the temporary folder makes the entries land in
    // dataHome/applications instead of the user's own menu.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}

// The keys of the [Desktop Entry] group, values as written in the file.
QMap<QString, QString> readEntry(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    // A missing or unreadable file gives an empty map, so the checks that follow fail on empty
    // values.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Every group header switches the flag, so only lines between [Desktop Entry] and the next
        // header are kept.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

} // namespace

class TestDesktopEntries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without VELMORA_SCRIPTS_DIR no script can be found, so the whole case fails here once.
        QVERIFY2(QFile::exists(qEnvironmentVariable("VELMORA_SCRIPTS_DIR") + QStringLiteral("/install_desktop_entries.sh")),
                 "run through ctest, which names the scripts folder");
    }

    void entriesStartTheProgramsByAbsolutePath_data()
    {
        // The install folder's name, and how it reads inside the quoted Exec
        // argument: \ " ` $ escaped inside the quotes, % doubled, and every
        // backslash doubled again because Exec is a string value.
        QTest::addColumn<QString>("installName");
        QTest::addColumn<QString>("execForm");
        QTest::addRow("plain") << QStringLiteral("dist") << QStringLiteral("dist");
        // Two blanks in a row survive unchanged inside the quotes.
        QTest::addRow("blanks") << QStringLiteral("My Velmora  dist") << QStringLiteral("My Velmora  dist");
        // a$b"c`d\e becomes a\$b\"c\`d\\e inside the quotes, then each backslash is doubled to
        // a\\$b\\"c\\`d\\\\e in the file; the C++ literal doubles them once more.
        QTest::addRow("shell characters") << QStringLiteral("a$b\"c`d\\e") << QStringLiteral("a\\\\$b\\\\\"c\\\\`d\\\\\\\\e");
        // Only % is doubled, giving 100%% dist.
        QTest::addRow("percent sign") << QStringLiteral("100% dist") << QStringLiteral("100%% dist");
        // A single quote and a semicolon need no escaping inside double quotes.
        QTest::addRow("quote and semicolon") << QStringLiteral("Ann's; dist") << QStringLiteral("Ann's; dist");
    }
    void entriesStartTheProgramsByAbsolutePath()
    {
        QFETCH(QString, installName);
        QFETCH(QString, execForm);
        QTemporaryDir root;
        const QString bin = makeBinFolder(root.path(), installName);
        QVERIFY(!bin.isEmpty());
        const QString dataHome = root.path() + QStringLiteral("/data");

        // A relative folder is turned into an absolute one.
        QProcessEnvironment environment = environmentWithDataHome(dataHome);
        QProcess process;
        // The working folder is root, so the relative argument installName/bin names the folder
        // made above; runScript sets no working folder, hence the separate process here.
        process.setWorkingDirectory(root.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("bash"), {qEnvironmentVariable("VELMORA_SCRIPTS_DIR")
                                                   + QStringLiteral("/install_desktop_entries.sh"),
                                               installName + QStringLiteral("/bin")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);

        for (qsizetype i = 0; i < kPrograms.size(); ++i) {
            const auto entry = readEntry(dataHome + QStringLiteral("/applications/") + kEntries[i]);
            QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
            // Exec must be exactly the absolute path in double quotes, e.g.
            // "<root>/dist/bin/Velmora" for the plain row, with no arguments after it.
            QCOMPARE(entry.value(QStringLiteral("Exec")), QLatin1Char('"') + root.path() + QLatin1Char('/') + execForm
                                                              + QStringLiteral("/bin/") + kPrograms[i] + QLatin1Char('"'));
            // Name and Icon are only checked to be present and non-empty.
            QVERIFY(!entry.value(QStringLiteral("Name")).isEmpty());
            QVERIFY(!entry.value(QStringLiteral("Icon")).isEmpty());
        }
    }

    void desktopCheckerAcceptsTheEntries()
    {
        // findExecutable searches PATH; the test is skipped rather than failed when the checker is
        // absent.
        const QString checker = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (checker.isEmpty())
            QSKIP("desktop-file-validate is missing: install the Debian package desktop-file-utils");
        QTemporaryDir root;
        // One name combining $, double quotes, %, backticks, a backslash and blanks, so every
        // escaping rule appears in each file the checker sees.
        const QString bin = makeBinFolder(root.path(), QStringLiteral("My $dist \"100%\" `x` \\ y"));
        QVERIFY(!bin.isEmpty());
        const QString applications = root.path() + QStringLiteral("/data/applications");
        QCOMPARE(runScript({bin}, environmentWithDataHome(root.path() + QStringLiteral("/data"))).exitCode, 0);
        QStringList files;
        for (const QString& entry : kEntries)
            files.append(applications + QLatin1Char('/') + entry);
        QProcess process;
        process.start(checker, files);
        QVERIFY(process.waitForFinished(30000));
        // The checker's standard output becomes the failure message.
        QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().constData());
    }

    // Each Icon value must match some file under /usr/share/icons/Adwaita named icon plus an
    // extension; find prints the matches, so empty output means the name is absent, and find's
    // exit code is not checked.
    void iconsAreThoseOfAnInstalledTheme()
    {
        QTemporaryDir root;
        const QString bin = makeBinFolder(root.path(), QStringLiteral("dist"));
        QCOMPARE(runScript({bin}, environmentWithDataHome(root.path() + QStringLiteral("/data"))).exitCode, 0);
        for (const QString& file : kEntries) {
            const QString icon = readEntry(root.path() + QStringLiteral("/data/applications/") + file)
                                     .value(QStringLiteral("Icon"));
            QProcess find;
            find.start(QStringLiteral("find"), {QStringLiteral("/usr/share/icons/Adwaita"), QStringLiteral("-name"),
                                                icon + QStringLiteral(".*")});
            QVERIFY(find.waitForFinished(30000));
            QVERIFY2(!find.readAllStandardOutput().isEmpty(),
                     qPrintable(icon + QStringLiteral(" is not in the Adwaita theme: install adwaita-icon-theme")));
        }
    }

    void withoutDataHomeTheEntriesGoBelowHome()
    {
        QTemporaryDir root;
        const QString bin = makeBinFolder(root.path(), QStringLiteral("dist"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With XDG_DATA_HOME removed and HOME inside the temporary folder, the entries are
        // expected in the XDG default $HOME/.local/share/applications.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
        QCOMPARE(runScript({bin}, environment).exitCode, 0);
        for (const QString& entry : kEntries)
            QVERIFY2(QFile::exists(root.path() + QStringLiteral("/home/.local/share/applications/") + entry),
                     qPrintable(entry));
    }

    // Installing again after a program went away takes its entry out of the
    // menu, and leaves every other entry in the folder alone.
    void missingProgramLosesItsEntry()
    {
        QTemporaryDir root;
        const QString bin = makeBinFolder(root.path(), QStringLiteral("dist"));
        const QString applications = root.path() + QStringLiteral("/data/applications");
        const auto environment = environmentWithDataHome(root.path() + QStringLiteral("/data"));
        QCOMPARE(runScript({bin}, environment).exitCode, 0);
        // A foreign entry is added after the first install, to show that the second run removes
        // only the script's own files.
        QFile other(applications + QStringLiteral("/other.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
        other.close();

        // Removing velmora_dbtool should make the second run drop velmora-dbtool.desktop.
        QVERIFY(QFile::remove(bin + QStringLiteral("/velmora_dbtool")));
        QCOMPARE(runScript({bin}, environment).exitCode, 0);
        QStringList left = QDir(applications).entryList(QDir::Files, QDir::Name);
        // Sorted by name, '-' comes before '.', so velmora-bar and velmora-setup precede
        // velmora.desktop.
        QCOMPARE(left, (QStringList{"other.desktop", "velmora-bar.desktop", "velmora-setup.desktop", "velmora.desktop"}));
    }

    void wrongArgumentsAreRefusedWithTheUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // No arguments at all, and a path that is not an existing folder.
        QTest::addRow("none") << QStringList();
        QTest::addRow("not a folder") << QStringList{QStringLiteral("/nonexistent/bin")};
    }
    void wrongArgumentsAreRefusedWithTheUsage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir root;
        // The data home is root itself, so a wrongly written entry would appear in
        // root/applications, which the last check rules out.
        const ScriptRun run = runScript(arguments, environmentWithDataHome(root.path()));
        // Both rows expect exit code 2 with "usage:" on standard error.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(QStringLiteral("usage:")), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("/applications")));
    }
};

// QTEST_MAIN provides main, and the moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TestDesktopEntries)
#include "tst_desktop_entries.moc"
