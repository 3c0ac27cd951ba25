// The settings file: reading with the classic profile rules (names without
// case, blanks trimmed, defaults for what is missing or unreadable) and
// writing that touches only the line it changes.

#include "foundation/config_ini.h"
#include "platform/exception.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace velmora;

namespace {

// The sample gathers every case the read tests rely on: a comment line, blanks around key and
// value, an empty value, an '=' inside a value, the key Rate in two sections with different
// values, and boolean text in mixed case. It also has hexadecimal forms written with '$' and with
// '0x', and a number too large for 32 bits. Every line ends in a bare "\n", so samplePath can swap
// line ends with one replace.
const char* const kSample = "; written by hand\n"
                            "[Speech]\n"
                            "Rate=3\n"
                            "  Volume =  80  \n"
                            "Voice=abc\n"
                            "Sentence=\n"
                            "\n"
                            "[EMail]\n"
                            "; the enciphered password\n"
                            "OutgoingServerPassword=A1=B2==\n"
                            "MailSMTP = smtp.example.org \n"
                            "RequireAuthentication=TRUE\n"
                            "Rate=9\n"
                            "\n"
                            "[TopBar]\n"
                            "Transparent=false\n"
                            "AlphaBlend=1\n"
                            "AutoLoad=2\n"
                            "TextColor=$FF00\n"
                            "TextBackgroundColor=0x10\n"
                            "Huge=99999999999\n";

// The parent folder is created first so a path inside a folder that does not yet exist can still
// be written. A failing QVERIFY here returns only from this helper: the running test is marked
// failed but its caller carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// instead of failing inside the helper.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test function, and each data row of a data-driven one, gets a new Sandbox from init, which
// cleanup deletes afterwards. The sample file and every ConfigIni built from it therefore belong
// to a single run, and writes in one row cannot leak into the next.
class TestConfigIni : public QObject {
    Q_OBJECT

private:
    // Null outside a test function; valid only between init and cleanup.
    test::Sandbox* m_sandbox = nullptr;
    // Each call overwrites sample.ini in the sandbox and returns its path. Passing "\r\n" gives a
    // CRLF file with the same content.
    QString samplePath(const QByteArray& lineEnd = "\n")
    {
        const QString path = m_sandbox->path() + QStringLiteral("/sample.ini");
        QByteArray bytes(kSample);
        // kSample contains no "\r", so replacing every "\n" gives a file with one uniform line
        // ending.
        bytes.replace("\n", lineEnd);
        writeFile(path, bytes);
        return path;
    }

private slots:
    void init() { m_sandbox = new test::Sandbox; }
    void cleanup()
    {
        delete m_sandbox;
        m_sandbox = nullptr;
    }

    // Each case is added twice, once per line ending, with the row name prefixed by LF or CRLF.
    // The CRLF pass catches a "\r" left on the end of a value. Where "default" is expected, the
    // key must count as absent and readString must return the default passed in readString.
    void readString_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
            const char* end = lineEnd == "\n" ? "LF" : "CRLF";
            QTest::addRow("%s: plain", end) << lineEnd << "Speech" << "Rate" << "3";
            QTest::addRow("%s: names without case", end) << lineEnd << "sPEECH" << "rate" << "3";
            QTest::addRow("%s: blanks around key and value", end) << lineEnd << "Speech" << "Volume" << "80";
            QTest::addRow("%s: empty value", end) << lineEnd << "Speech" << "Sentence" << "";
            QTest::addRow("%s: '=' inside the value", end) << lineEnd << "EMail" << "OutgoingServerPassword" << "A1=B2==";
            QTest::addRow("%s: inner text kept", end) << lineEnd << "EMail" << "MailSMTP" << "smtp.example.org";
            // Rate is 3 under Speech and 9 under EMail. Expecting 9 here shows the lookup is
            // scoped to the section, not the first Rate in the file.
            QTest::addRow("%s: same key in another section", end) << lineEnd << "EMail" << "Rate" << "9";
            QTest::addRow("%s: missing key", end) << lineEnd << "Speech" << "Pitch" << "default";
            QTest::addRow("%s: missing section", end) << lineEnd << "Nowhere" << "Rate" << "default";
            // The whole comment line is used as the key. A reader that took ';' lines for keys
            // would find it and return something other than the default.
            QTest::addRow("%s: comment is no key", end) << lineEnd << "EMail" << "; the enciphered password" << "default";
        }
    }
    void readString()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        const ConfigIni ini(samplePath(lineEnd));
        QCOMPARE(ini.readString(section, key, QStringLiteral("default")), expected);
    }

    // The default -7 is a value the sample never holds. Text that is not a number, an empty value,
    // a missing key and an out-of-range number all give it back. The '$' and '0x' prefixes are
    // both read as hexadecimal.
    void readInteger_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");

        QTest::addRow("number") << "Speech" << "Rate" << 3;
        QTest::addRow("number among blanks") << "Speech" << "Volume" << 80;
        QTest::addRow("not a number") << "Speech" << "Voice" << -7;
        QTest::addRow("empty") << "Speech" << "Sentence" << -7;
        QTest::addRow("missing") << "Speech" << "Pitch" << -7;
        QTest::addRow("dollar hexadecimal") << "TopBar" << "TextColor" << 0xFF00;
        QTest::addRow("0x hexadecimal") << "TopBar" << "TextBackgroundColor" << 0x10;
        // 99999999999 is larger than 2147483647, the largest 32-bit int. The expected result is
        // the default, not a truncated or wrapped number.
        QTest::addRow("beyond 32 bits") << "TopBar" << "Huge" << -7;
    }
    void readInteger()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, expected);

        const ConfigIni ini(samplePath());
        QCOMPARE(ini.readInteger(section, key, -7), expected);
    }

    // Whenever the default could matter, the default value changes along with the expected result.
    // With AutoLoad=2 the result follows the default both ways, so an unrecognised value is not
    // treated as true.
    void readBool_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");

        QTest::addRow("TRUE") << "EMail" << "RequireAuthentication" << false << true;
        QTest::addRow("false") << "TopBar" << "Transparent" << true << false;
        QTest::addRow("1") << "TopBar" << "AlphaBlend" << false << true;
        QTest::addRow("2 gives the default (true)") << "TopBar" << "AutoLoad" << true << true;
        QTest::addRow("2 gives the default (false)") << "TopBar" << "AutoLoad" << false << false;
        QTest::addRow("empty gives the default") << "Speech" << "Sentence" << true << true;
        QTest::addRow("missing gives the default") << "TopBar" << "Missing" << true << true;
    }
    void readBool()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);

        const ConfigIni ini(samplePath());
        QCOMPARE(ini.readBool(section, key, defaultValue), expected);
    }

    // Sections and keys come back in file order and in the file's own spelling, even when looked
    // up as "email" or "TOPBAR". The comment line is not listed among the keys. valueExists is
    // true for Sentence even though its value is empty, and false for a key that belongs to
    // another section.
    void listsSectionsAndKeys()
    {
        const ConfigIni ini(samplePath());
        QCOMPARE(ini.sections(), QStringList({"Speech", "EMail", "TopBar"}));
        QCOMPARE(ini.keys(QStringLiteral("email")),
                 QStringList({"OutgoingServerPassword", "MailSMTP", "RequireAuthentication", "Rate"}));
        QVERIFY(ini.sectionExists(QStringLiteral("TOPBAR")));
        QVERIFY(!ini.sectionExists(QStringLiteral("Notify")));
        QVERIFY(ini.valueExists(QStringLiteral("speech"), QStringLiteral("SENTENCE")));
        QVERIFY(!ini.valueExists(QStringLiteral("Speech"), QStringLiteral("MailSMTP")));
    }

    // Each write changes one line or adds one; everything else, comments and
    // line ends included, is left as it was.
    void writeTouchesOnlyItsLine_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // Section and key are given in lower case, yet the rewritten line keeps the file's
        // spelling "Volume". Its surrounding blanks are dropped.
        QTest::addRow("value replaced, key spelling kept")
            << QByteArray("\n") << "speech" << "volume" << "55" << QByteArray("  Volume =  80  \n")
            << QByteArray("Volume=55\n");
        QTest::addRow("value replaced in a CRLF file")
            << QByteArray("\r\n") << "Speech" << "Rate" << "-2" << QByteArray("Rate=3\r\n") << QByteArray("Rate=-2\r\n");
        // A new key is placed after the last key line of its section, ahead of the blank line that
        // separates it from the next section.
        QTest::addRow("new key ends its section, before the blank line")
            << QByteArray("\n") << "Speech" << "Pitch" << "4" << QByteArray("Sentence=\n\n[EMail]")
            << QByteArray("Sentence=\nPitch=4\n\n[EMail]");
        QTest::addRow("new key in the last section")
            << QByteArray("\n") << "TopBar" << "Left" << "10" << QByteArray("Huge=99999999999\n")
            << QByteArray("Huge=99999999999\nLeft=10\n");
        // An absent section is appended as a blank line, a header and the key, all using the
        // file's CRLF ending.
        QTest::addRow("new section appended")
            << QByteArray("\r\n") << "StartUp" << "AutoLoadVelmora" << "0" << QByteArray("Huge=99999999999\r\n")
            << QByteArray("Huge=99999999999\r\n\r\n[StartUp]\r\nAutoLoadVelmora=0\r\n");
        // Both "\n" and "\r\n" in the value become a single space. The value therefore stays on
        // one line and cannot start a new section or key.
        QTest::addRow("line breaks in a value cannot make new lines")
            << QByteArray("\n") << "EMail" << "MailSMTP" << "a\n[Speech]\r\nRate=1" << QByteArray("MailSMTP = smtp.example.org \n")
            << QByteArray("MailSMTP=a [Speech] Rate=1\n");
    }
    void writeTouchesOnlyItsLine()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);

        // The expected bytes are the original file with just the before text replaced by the after
        // text. Any other change anywhere in the file fails the comparison.
        const QString path = samplePath(lineEnd);
        QByteArray expected = readFile(path);
        // Without this check, a before text missing from the file would make replace do nothing.
        // The test would then wrongly expect the file unchanged.
        QVERIFY(expected.contains(before));
        expected.replace(before, after);

        ConfigIni ini(path);
        ini.writeString(section, key, value);
        QCOMPARE(readFile(path), expected);
        // The object answers what it wrote, and a fresh reader agrees.
        QCOMPARE(ini.readString(section, key), ConfigIni(path).readString(section, key));
        // Sentence is still empty, so readInteger falls back to 5. This shows the neighbouring
        // lines were not disturbed.
        QCOMPARE(ConfigIni(path).readInteger(QStringLiteral("Speech"), QStringLiteral("Sentence"), 5), 5);
    }

    // Booleans are written as 1 and 0, and integers keep their sign. The leading "\n" in each
    // search makes sure the key starts a line rather than matching the tail of another key.
    void writesTypedValues()
    {
        ConfigIni ini(samplePath());
        ini.writeInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), -10);
        ini.writeBool(QStringLiteral("TopBar"), QStringLiteral("Transparent"), true);
        ini.writeBool(QStringLiteral("TopBar"), QStringLiteral("AlphaBlend"), false);

        const QByteArray text = readFile(ini.path());
        QVERIFY(text.contains("\nRate=-10\n"));
        QVERIFY(text.contains("\nTransparent=1\n"));
        QVERIFY(text.contains("\nAlphaBlend=0\n"));
        const ConfigIni again(ini.path());
        QCOMPARE(again.readInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 0), -10);
        QCOMPARE(again.readBool(QStringLiteral("TopBar"), QStringLiteral("Transparent"), false), true);
        QCOMPARE(again.readBool(QStringLiteral("TopBar"), QStringLiteral("AlphaBlend"), true), false);
    }

    // With the Config folder removed, a default-built ConfigIni points at Config/Config.INI under
    // installRoot. It reports no sections and returns defaults. The first write creates both the
    // folder and a file holding only that section, with LF endings.
    void missingFileAndFolderAreCreatedOnWrite()
    {
        QVERIFY(QDir(m_sandbox->installRoot() + QStringLiteral("Config")).removeRecursively());
        ConfigIni ini;
        QCOMPARE(ini.path(), m_sandbox->installRoot() + QStringLiteral("Config/Config.INI"));
        QVERIFY(ini.sections().isEmpty());
        QCOMPARE(ini.readInteger(QStringLiteral("AutoBackupDB"), QStringLiteral("EveryDay"), 7), 7);

        ini.writeInteger(QStringLiteral("AutoBackupDB"), QStringLiteral("EveryDay"), 3);
        QCOMPARE(readFile(ini.path()), QByteArray("[AutoBackupDB]\nEveryDay=3\n"));
    }

    // blocker is an ordinary file, so a path that uses it as a folder cannot be created.
    // writeString must throw Exception, and afterwards the object must not report the value it
    // failed to save.
    void unwritableFileRaisesAndKeepsAnswers()
    {
        // A folder where the file's folder should be: no user can write there.
        const QString blocker = m_sandbox->path() + QStringLiteral("/blocker");
        writeFile(blocker, "not a folder");
        ConfigIni ini(blocker + QStringLiteral("/Config.INI"));
        QVERIFY_THROWS_EXCEPTION(Exception, ini.writeString(QStringLiteral("Speech"), QStringLiteral("Rate"), QStringLiteral("1")));
        QVERIFY(!ini.valueExists(QStringLiteral("Speech"), QStringLiteral("Rate")));
    }

    // Two programs hold the file open: each sees the other's saved change
    // after a reload, and a write never throws away what the other saved.
    void anotherWritersChangesAreSeenAndKept()
    {
        // setup and alert are two separate objects over the same file. The first part of the test
        // shows alert answers from what it last read until reload is called.
        const QString path = samplePath();
        ConfigIni setup(path);
        ConfigIni alert(path);

        setup.writeInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 7);
        QCOMPARE(alert.readInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 0), 3); // not reread yet
        alert.reload();
        QCOMPARE(alert.readInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 0), 7);

        // alert writes Volume without reloading after setup changed MailSMTP. The fresh reader
        // sees both changes and the earlier Rate=7, so a write must merge into the file as it is
        // on disk, not save alert's older copy.
        setup.writeString(QStringLiteral("EMail"), QStringLiteral("MailSMTP"), QStringLiteral("mail.example.org"));
        alert.writeInteger(QStringLiteral("Speech"), QStringLiteral("Volume"), 20); // without reloading first
        const ConfigIni fresh(path);
        QCOMPARE(fresh.readString(QStringLiteral("EMail"), QStringLiteral("MailSMTP")), QStringLiteral("mail.example.org"));
        QCOMPARE(fresh.readInteger(QStringLiteral("Speech"), QStringLiteral("Volume"), 0), 20);
        QCOMPARE(fresh.readInteger(QStringLiteral("Speech"), QStringLiteral("Rate"), 0), 7);
    }

    // Each row holds the same name, encoded once as UTF-8 with a byte order mark and once as a
    // one-byte code page. Both must read as the same text.
    void byteOrderMarkAndCodePageSurviveAWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");

        QTest::addRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[Notify]\nName=Zo\xC3\xAB\n") << QStringLiteral("Zo\u00EB");
        QTest::addRow("one-byte code page") << QByteArray("[Notify]\nName=Zo\xEB\n") << QStringLiteral("Zo\u00EB");
    }
    void byteOrderMarkAndCodePageSurviveAWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);

        const QString path = m_sandbox->path() + QStringLiteral("/coded.ini");
        writeFile(path, bytes);
        ConfigIni ini(path);
        QCOMPARE(ini.sections(), QStringList{"Notify"});
        QCOMPARE(ini.readString(QStringLiteral("Notify"), QStringLiteral("Name")), name);
        ini.writeInteger(QStringLiteral("Notify"), QStringLiteral("Place"), 0);
        // Notify is the only section and ends the file, so the new key is appended. Every earlier
        // byte stays as it was, the mark and the one-byte encoding included.
        QCOMPARE(readFile(path), bytes + "Place=0\n");
    }

    // A one-byte file stays one-byte while what is written fits; a value
    // beyond Latin-1 moves the whole file to UTF-8 rather than losing it.
    void valuesBeyondLatin1MoveTheFileToUtf8_data()
    {
        // The key always goes into a new AutoBackupDB section appended after a blank line. A
        // one-byte file stays one-byte for plain and Latin-1 values. A Cyrillic value or a euro
        // sign, neither of which Latin-1 can hold, re-encodes the existing Name as UTF-8 too, and
        // no byte order mark is added. A UTF-8 file keeps its mark and stays UTF-8.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");

        QTest::addRow("Latin-1 file, plain value")
            << QByteArray("[Notify]\nName=Zo\xEB\n") << QStringLiteral("/home/zoe")
            << QByteArray("[Notify]\nName=Zo\xEB\n\n[AutoBackupDB]\nAutoBackupDBFilePath=/home/zoe\n");
        QTest::addRow("Latin-1 file, Latin-1 value")
            << QByteArray("[Notify]\nName=Zo\xEB\n") << QStringLiteral("/home/J\u00FCrgen")
            << QByteArray("[Notify]\nName=Zo\xEB\n\n[AutoBackupDB]\nAutoBackupDBFilePath=/home/J\xFCrgen\n");
        QTest::addRow("Latin-1 file, Cyrillic value")
            << QByteArray("[Notify]\nName=Zo\xEB\n") << QStringLiteral("/home/\u041F\u0451\u0442\u0440")
            << QByteArray("[Notify]\nName=Zo\xC3\xAB\n\n[AutoBackupDB]\nAutoBackupDBFilePath=/home/"
                          "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\n");
        QTest::addRow("Latin-1 file with CR LF, euro sign")
            << QByteArray("[Notify]\r\nName=Zo\xEB\r\n") << QStringLiteral("5\u20AC")
            << QByteArray("[Notify]\r\nName=Zo\xC3\xAB\r\n\r\n[AutoBackupDB]\r\nAutoBackupDBFilePath=5\xE2\x82\xAC\r\n");
        QTest::addRow("UTF-8 file, Cyrillic value")
            << QByteArray("[Notify]\nName=Zo\xC3\xAB\n") << QStringLiteral("/home/\u041F\u0451\u0442\u0440")
            << QByteArray("[Notify]\nName=Zo\xC3\xAB\n\n[AutoBackupDB]\nAutoBackupDBFilePath=/home/"
                          "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\n");
        QTest::addRow("UTF-8 file with mark, Latin-1 value")
            << QByteArray("\xEF\xBB\xBF[Notify]\nName=Zo\xC3\xAB\n") << QStringLiteral("J\u00FCrgen")
            << QByteArray("\xEF\xBB\xBF[Notify]\nName=Zo\xC3\xAB\n\n[AutoBackupDB]\nAutoBackupDBFilePath=J\xC3\xBCrgen\n");
    }
    void valuesBeyondLatin1MoveTheFileToUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);

        const QString path = m_sandbox->path() + QStringLiteral("/coded.ini");
        writeFile(path, bytes);
        ConfigIni ini(path);
        ini.writeString(QStringLiteral("AutoBackupDB"), QStringLiteral("AutoBackupDBFilePath"), value);
        QCOMPARE(readFile(path), expected);

        // Read back by a fresh reader, the old value and the new one alike.
        const ConfigIni fresh(path);
        // A fresh reader, with no mark to go by, must still read Name correctly whether the file
        // was left as one byte per character or converted to UTF-8.
        QCOMPARE(fresh.readString(QStringLiteral("Notify"), QStringLiteral("Name")), QStringLiteral("Zo\u00EB"));
        QCOMPARE(fresh.readString(QStringLiteral("AutoBackupDB"), QStringLiteral("AutoBackupDBFilePath")), value);
    }
};

// QTEST_MAIN supplies main, which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConfigIni)
#include "tst_config_ini.moc"
