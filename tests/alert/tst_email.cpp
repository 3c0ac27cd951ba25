// The reminder mail against a real SMTP server on loopback.

#include "alert/email_module.h"
#include "alert/email_settings.h"
#include "alert/smtp_mailer.h"
#include "foundation/cipher.h"
#include "foundation/config_ini.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/smtp_server.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Envelope sender written to the settings by every test and used as the recipient in the last one;
// the login test expects it back both as MAIL FROM and as the From header.
const QString kSender = QStringLiteral("reminders@example.com");

// Stores the settings the way the configuration tool does: the password
// enciphered keyed by the user name.
void writeMailSettings(const QString& server, const QString& sender, const QString& user,
                       const QString& password, bool requireAuthentication)
{
    // Writes to the EMail section the values TDMEMail reads when it is built with no arguments;
    // the login test confirms the password comes back in clear text.
    ConfigIni ini;
    ini.writeString(QStringLiteral("EMail"), QStringLiteral("MailSMTP"), server);
    ini.writeString(QStringLiteral("EMail"), QStringLiteral("MailEMail"), sender);
    ini.writeString(QStringLiteral("EMail"), QStringLiteral("OutgoingServerUserName"), user);
    // An empty password is stored as an empty string and never passed to EncodeText; a non-empty
    // one is enciphered with the user name as key, so reading it back needs that same user name.
    ini.writeString(QStringLiteral("EMail"), QStringLiteral("OutgoingServerPassword"),
                    password.isEmpty() ? QString() : EncodeText(password, user));
    ini.writeBool(QStringLiteral("EMail"), QStringLiteral("RequireAuthentication"), requireAuthentication);
}

// The text of a header that may hold RFC 2047 encoded words.
QString decodedHeader(const QString& value)
{
    // Matches one base64 UTF-8 encoded word together with the whitespace after it. Dropping that
    // whitespace joins adjacent encoded words of a folded header with no space between them. The
    // match ignores case because the charset and the B may come in lower case, and the pattern is
    // static so it is compiled once for all rows.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=\\s*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype at = 0;
    // Walks the matches left to right, copies the plain text between them unchanged and replaces
    // each match with its decoded text; at marks where the last match ended. For example, "x
    // =?UTF-8?B?A?= =?UTF-8?B?B?=" gives "x " followed by the decoded A and B, with no space
    // between the two.
    for (auto it = word.globalMatch(value); it.hasNext();) {
        const auto match = it.next();
        result += value.mid(at, match.capturedStart() - at);
        result += QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1()));
        at = match.capturedEnd();
    }
    // Adds whatever follows the last match; with no encoded words, at is still 0 and the value
    // comes back whole.
    return result + value.mid(at);
}

// Returns the body as it was handed to SendMail. A base64 transfer encoding is undone, and any
// other body is taken as already plain.
QString decodedBody(const ReceivedMail& mail)
{
    // Only the header value is compared without regard to case. The base64 branch returns at once,
    // so the CRLF trimming below applies only to unencoded bodies.
    if (mail.header(QStringLiteral("Content-Transfer-Encoding")).compare(QStringLiteral("base64"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(QByteArray::fromBase64(mail.body().toLatin1()));
    QString body = mail.body();
    if (body.endsWith(QStringLiteral("\r\n"))) // ends the message on the wire, not part of the text
        body.chop(2);
    return body;
}

} // namespace

// Drives TDMEMail against the loopback SmtpServer, a bare QTcpServer and a closed port. Each slot
// builds its own sandbox, clock and server, so no state carries over between slots.
class TestEmail : public QObject {
    Q_OBJECT

private slots:
    void serverTextGivesHostAndPort_data();
    void serverTextGivesHostAndPort();
    void reminderMailArrivesWithLogin();
    void mailWithoutLoginKeepsSubjectAndBody_data();
    void mailWithoutLoginKeepsSubjectAndBody();
    void failureIsShownNotThrown_data();
    void failureIsShownNotThrown();
    void testMailTakesTypedSettingsAndShowsItsFailure();
};

// Surrounding spaces must be trimmed and a missing port means 25. An IPv6 host is taken whole when
// bare and unwrapped from its brackets when a port follows.
void TestEmail::serverTextGivesHostAndPort_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addRow("host alone") << "mail.example.com" << "mail.example.com" << 25;
    QTest::addRow("host and port") << " mail.example.com:2525 " << "mail.example.com" << 2525;
    QTest::addRow("v6 with port") << "[::1]:587" << "::1" << 587;
    // A bare "::1" holds colons yet still gets port 25, so without brackets the last colon must
    // not be read as a port separator.
    QTest::addRow("bare v6") << "::1" << "::1" << 25;
}

// Only the parsing in the SmtpMailer constructor runs here; no connection is made, so no server or
// sandbox is needed.
void TestEmail::serverTextGivesHostAndPort()
{
    QFETCH(QString, server);
    const SmtpMailer mailer(server);
    QTEST(mailer.host(), "host");
    QTEST(mailer.port(), "port");
}

void TestEmail::reminderMailArrivesWithLogin()
{
    Sandbox sandbox;
    // The fake clock fixes the time the Date header is built from, which is checked below.
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 14, 30));
    // Collects debug output so the success line can be checked at the end.
    DebugCapture capture;
    // This server accepts only this user name and password, so a successful send proves the
    // deciphered password was used.
    SmtpServer server(QStringLiteral("ann"), QStringLiteral("s3cret pass"));
    QVERIFY(server.start());
    writeMailSettings(server.address(), kSender, QStringLiteral("ann"), QStringLiteral("s3cret pass"), true);

    TDMEMail module;
    // The stored password must be deciphered, with the user name as key, before anything is sent.
    QCOMPARE(module.settings().password, QStringLiteral("s3cret pass"));
    // A semicolon list with a display name and a trailing semicolon. The checks below expect the
    // empty item after the last semicolon to be dropped and the separators to become commas in the
    // To header.
    const QString to = QStringLiteral("bob@example.com; Carol <carol@example.com>;");
    const QString body = QStringLiteral("Ann, \r\nthere is 1 task for you. Call Bob.  Good luck!");
    // The last two arguments are the Cc and Bcc addresses. Both end up among the envelope
    // recipients, but only the Cc address appears in the headers.
    QVERIFY(module.SendMail(to, QStringLiteral("Call Bob"), body, QStringLiteral("dan@example.com"),
                            QStringLiteral("eve@example.com")));

    // Returns false when no complete mail arrived, and QVERIFY then fails the test.
    QVERIFY(server.waitForMails(1));
    const ReceivedMail mail = server.received().first();
    QCOMPARE(mail.authUser, QStringLiteral("ann"));
    QCOMPARE(mail.authMechanism, QStringLiteral("LOGIN"));
    QCOMPARE(mail.mailFrom, kSender);
    // The order is the To addresses with display names stripped, then Cc, then Bcc.
    QCOMPARE(mail.recipients, (QStringList{"bob@example.com", "carol@example.com", "dan@example.com", "eve@example.com"}));
    QCOMPARE(mail.header(QStringLiteral("From")), kSender);
    QCOMPARE(mail.header(QStringLiteral("To")), QStringLiteral("bob@example.com, Carol <carol@example.com>"));
    QCOMPARE(mail.header(QStringLiteral("Cc")), QStringLiteral("dan@example.com"));
    // Searches the whole DATA section, headers and body alike, so the Bcc address appearing
    // anywhere fails the test.
    QVERIFY2(!mail.data.contains(QStringLiteral("eve@example.com")), "a Bcc address must not show in the mail");
    QCOMPARE(mail.header(QStringLiteral("Subject")), QStringLiteral("Call Bob"));
    QVERIFY(mail.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/plain")));
    // Only the day, month, year, hour and minute set on the fake clock are checked; the weekday,
    // seconds and zone around them are not.
    QVERIFY(mail.header(QStringLiteral("Date")).contains(QStringLiteral("2 Mar 2026 14:30")));
    QCOMPARE(decodedBody(mail), body);
    // QTRY_VERIFY polls, so the check also passes if the line is written after SendMail returns.
    // The expected line holds the raw To text, then the subject and body.
    QTRY_VERIFY(capture.contains(QStringLiteral("SendMail: Mail has been sent to ") + to
                                 + QStringLiteral(", please check it, strSubject, strBody: Call Bob, ") + body));
}

// Each row pairs what is passed in with what the server must hold once the Subject is RFC 2047
// decoded and the body transfer-decoded.
void TestEmail::mailWithoutLoginKeepsSubjectAndBody_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("receivedSubject");
    QTest::addColumn<QString>("receivedBody");
    QTest::addRow("plain") << "Dentist" << "Line one\r\nLine two" << "Dentist" << "Line one\r\nLine two";
    // Non-ASCII text, including a character outside the Basic Multilingual Plane. decodedHeader
    // decodes each encoded word on its own, so a multi-byte character split across two words would
    // fail this row.
    QTest::addRow("not ascii") << QString::fromUtf8("Zahnarzt in Köln — 10 € 😀 mitbringen bitte")
                               << QString::fromUtf8("Größe: ½\r\nПривет") << QString::fromUtf8("Zahnarzt in Köln — 10 € 😀 mitbringen bitte")
                               << QString::fromUtf8("Größe: ½\r\nПривет");
    // Lines that are only a dot, or start with one, must survive SMTP dot-stuffing and arrive
    // unchanged; a lone dot line would otherwise end the DATA section early.
    QTest::addRow("line starting with a dot") << "Dots" << "first\r\n.\r\n.second" << "Dots"
                                              << "first\r\n.\r\n.second";
    // Each bare LF and bare CR must become CRLF, so "a\nb\rc" arrives as three lines.
    QTest::addRow("bare line breaks") << "Breaks" << "a\nb\rc" << "Breaks" << "a\r\nb\r\nc";
    // The CRLF in the subject must come out as one space. The text after it then stays inside the
    // Subject and never forms a Bcc header of its own.
    QTest::addRow("subject with a line break") << "Call\r\nBcc: mallory@example.com" << "x"
                                               << "Call Bcc: mallory@example.com" << "x";
}

void TestEmail::mailWithoutLoginKeepsSubjectAndBody()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    Sandbox sandbox;
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    // Built without credentials; an empty authUser below shows no login took place.
    SmtpServer server;
    QVERIFY(server.start());
    writeMailSettings(server.address(), kSender, QString(), QString(), false);

    TDMEMail module;
    QVERIFY(module.SendMail(QStringLiteral("bob@example.com"), subject, body));

    QVERIFY(server.waitForMails(1));
    const ReceivedMail mail = server.received().first();
    QVERIFY(mail.authUser.isEmpty());
    // There is exactly one recipient, so an address carried in through the subject would show up
    // here as an extra entry.
    QCOMPARE(mail.recipients, QStringList{QStringLiteral("bob@example.com")});
    QTEST(decodedHeader(mail.header(QStringLiteral("Subject"))), "receivedSubject");
    QTEST(decodedBody(mail), "receivedBody");
}

// Each row names a kind of server, the credentials and sender to store, and the start of the text
// expected in both the log and the warning box.
void TestEmail::failureIsShownNotThrown_data()
{
    QTest::addColumn<QString>("serverKind");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("requireAuthentication");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("logged");
    // The expected text stops at the colon because the port after it is chosen at run time.
    QTest::addRow("wrong password") << "auth" << "wrong" << true << kSender
                                    << "CommShowException: Fail to connect to SMTP Server: 127.0.0.1:";
    // Without a login, a server that requires one fails the send itself rather than the
    // connection, so this row expects a different message from the wrong-password row.
    QTest::addRow("login required but not given") << "auth" << "" << false << kSender
                                                  << "CommShowException: Fail to send EMail: 127.0.0.1:";
    // Nothing listens on closedPort, so the connection attempt is refused.
    QTest::addRow("closed port") << "closed" << "" << false << kSender
                                 << "CommShowException: Fail to connect to SMTP Server: 127.0.0.1:";
    // The connection is accepted but no greeting ever comes, so only a time-out can end the
    // attempt.
    QTest::addRow("server never answers") << "silent" << "" << false << kSender
                                          << "CommShowException: Fail to connect to SMTP Server: 127.0.0.1:";
    // Without a sender the client is never given the server's name.
    QTest::addRow("no sender") << "auth" << "" << false << ""
                               << "CommShowException: Fail to connect to SMTP Server: \r\nReason: ";
    // "none" matches no branch below, so address stays empty and the message has nothing between
    // the colon and the reason line.
    QTest::addRow("no server") << "none" << "" << false << kSender
                               << "CommShowException: Fail to connect to SMTP Server: \r\nReason: ";
}

// Every failure must make SendMail return false without throwing, within bounded time, with one
// logged text and the same text shown once in a warning box.
void TestEmail::failureIsShownNotThrown()
{
    QFETCH(QString, serverKind);
    QFETCH(QString, password);
    QFETCH(bool, requireAuthentication);
    QFETCH(QString, sender);
    QFETCH(QString, logged);
    Sandbox sandbox;
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    DebugCapture capture;
    // Records each message box the module shows, with its caption and text, for the checks at the
    // end.
    ScriptedDialogs dialogs;

    // Built in every row but started only for "auth"; the received check near the end runs only
    // when port() is non-zero.
    SmtpServer server(QStringLiteral("ann"), QStringLiteral("right"));
    QTcpServer silent; // accepts connections (the kernel does) and never greets
    QString address;
    if (serverKind == QLatin1String("auth")) {
        QVERIFY(server.start());
        address = server.address();
    } else if (serverKind == QLatin1String("closed")) {
        address = QStringLiteral("127.0.0.1:%1").arg(SmtpServer::closedPort());
    } else if (serverKind == QLatin1String("silent")) {
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    }
    writeMailSettings(address, sender, QStringLiteral("ann"), password, requireAuthentication);

    TDMEMail module;
    // Short time-outs let the silent-server row end well inside the 10000 ms bound checked below.
    module.setTimeouts(1000, 2000);
    QElapsedTimer elapsed;
    elapsed.start();
    // Starts true, so a throw that skips the assignment cannot look like a proper false result.
    bool sent = true;
    try {
        sent = module.SendMail(QStringLiteral("bob@example.com"), QStringLiteral("Call Bob"), QStringLiteral("body"));
    } catch (...) {
        QFAIL("a failed mail must not raise an error");
    }
    QVERIFY(!sent);
    // elapsed() counts milliseconds, so the bound is ten seconds.
    QVERIFY2(elapsed.elapsed() < 10000, "a failing server must not hold the caller past its time-out");
    // On failure, all captured messages are printed one per line to show what was logged instead.
    QTRY_VERIFY2(capture.contains(logged), qPrintable(capture.messages().join(QLatin1Char('\n'))));
    // Every failure, whatever its cause, must also log the troubleshooting hint.
    QVERIFY(capture.contains(QStringLiteral("To success connecting to SMTP Server:\r\n1, Make sure the server exist there; ")));
    QVERIFY(!capture.contains(QStringLiteral("SendMail: Mail has been sent")));
    if (server.port())
        QVERIFY(server.received().isEmpty());
    // The same text in one warning box, so the user learns the mail did not go.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Warning"));
    // The dialog text lacks the prefix the log line carries, so the prefix is added before
    // comparing with the same expected start.
    QVERIFY2(QString(QStringLiteral("CommShowException: ") + dialogs.shown().first().text).startsWith(logged),
             qPrintable(dialogs.shown().first().text));
}

// Builds the module from an EmailSettings value instead of the configuration file and turns error
// boxes on. A good password must send without any box; a wrong one must show exactly one.
void TestEmail::testMailTakesTypedSettingsAndShowsItsFailure()
{
    Sandbox sandbox;
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    ScriptedDialogs dialogs;
    SmtpServer server(QStringLiteral("ann"), QStringLiteral("typed"));
    QVERIFY(server.start());

    // The configuration tool hands over the page's values, the password as typed.
    EmailSettings settings;
    settings.senderAddress = kSender;
    settings.smtpServer = server.address();
    settings.userName = QStringLiteral("ann");
    settings.password = QStringLiteral("typed");
    settings.requireAuthentication = true;
    // No settings are written to the configuration file here, so the server and the clear-text
    // password can only come from this value.
    TDMEMail module(settings);
    module.setShowErrors(true);
    QVERIFY(module.SendMail(kSender, QStringLiteral("This is a test mail from Velmora Configure"),
                            QStringLiteral("<b>Hello</b>\r\nThis is a test mail.")));
    QVERIFY(server.waitForMails(1));
    // The test mail goes to the sender address itself.
    QCOMPARE(server.received().first().recipients, QStringList{kSender});
    QVERIFY(dialogs.shown().isEmpty());

    settings.password = QStringLiteral("mistyped");
    // A second module from the same value with only the password changed.
    TDMEMail failing(settings);
    failing.setShowErrors(true);
    QVERIFY(!failing.SendMail(kSender, QStringLiteral("This is a test mail from Velmora Configure"), QStringLiteral("x")));
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Warning"));
    // The box names the server exactly as given in the settings, followed by a line giving the
    // reason.
    QVERIFY(dialogs.shown().first().text.startsWith(QStringLiteral("Fail to connect to SMTP Server: ") + server.address()
                                                    + QStringLiteral("\r\nReason: ")));
    // Still one mail: the rejected login delivered nothing.
    QCOMPARE(server.received().size(), 1);
}

QTEST_MAIN(TestEmail)
#include "tst_email.moc"
