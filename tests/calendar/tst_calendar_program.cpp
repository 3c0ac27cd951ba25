// The main program's calendar on the sample database as a real process:
// another program switches its views, has it reload an item changed behind
// its back and go to a day, and each view it shows is printed to a file.

#include "datastore/db_connection.h"
#include "foundation/date_time.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

class TestCalendarProgram : public QObject {
    Q_OBJECT

private slots:
    void calendarAnswersAnotherProgram();
};

void TestCalendarProgram::calendarAnswersAnotherProgram()
{
    // The fake clock puts today at 13 January 2027, so three days on is Saturday the 16th, the day
    // the inserted walk falls on.
    Sandbox sandbox;
    sandbox.setFakeNow(QStringLiteral("2027-01-13T09:00:00"));
    const QString database = sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
    // The demo database must exist before the program starts. velmora_dbtool gets a minute to
    // build it and must exit with 0.
    QCOMPARE(runProgram(sandbox, QStringLiteral("velmora_dbtool"),
                        {QStringLiteral("--create"), database, QStringLiteral("--demo")}, 60000)
                 .exitCode,
             0);
    // The new row's key is read on the same connection that inserted it, because last_insert_rowid
    // reports only that connection's last insert. The connection closes when the lambda returns,
    // before the program opens the file.
    const qint64 walk = [&] {
        const auto db = DbConnection::open(database);
        db->execute(QStringLiteral("INSERT INTO ITask (IsTask, Subject, StartDate, DueDate, UserID) VALUES "
                                   "(0, 'Harbor Walk', ?1, ?2, (SELECT MIN(UserID) FROM Users))"),
                    {DateTime::fromParts(2027, 1, 16, 10).toDays(), DateTime::fromParts(2027, 1, 16, 11).toDays()});
        return db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }();
    const QString pdf = sandbox.path() + QStringLiteral("/printed.pdf");
    // With this variable set, the program's prints go to this PDF, which the checks below read
    // back.
    sandbox.setEnv("VELMORA_PRINT_TO", pdf);
    const QString calendar = QStringLiteral("Calendar");

    ProgramProcess velmora(sandbox, QStringLiteral("Velmora"));
    QVERIFY(velmora.start());
    QVERIFY(velmora.waitForCaption(QStringLiteral("Velmora Center"), 30000));
    QCOMPARE(postWithVelmoraMsg(sandbox, QStringLiteral("Velmora Center"), 2124, 2), 0);
    QVERIFY(velmora.waitForCaption(calendar, 20000));

    // Changed by another program; the calendar is told of that one item.
    DbConnection::open(database)->execute(
        QStringLiteral("UPDATE ITask SET Subject = 'Harbor Walk (moved)', StartDate = ?1, DueDate = ?2 "
                       "WHERE ITaskID = ?3"),
        {DateTime::fromParts(2027, 1, 16, 14).toDays(), DateTime::fromParts(2027, 1, 16, 15).toDays(), walk});
    // The prints below pass only if the calendar took up the changed row after this message, which
    // shows as the new subject in the printout.
    QCOMPARE(postWithVelmoraMsg(sandbox, calendar, 2187, walk, 1000), 0);

    // Removing the old PDF first means the wait can succeed only on a print made after this call.
    // A view of 0 skips the switch and prints the current view. It returns false at once if either
    // post fails, and false after 20 seconds if the text never shows.
    const auto printed = [&](int view, const QString& expected) {
        QFile::remove(pdf);
        if (view != 0 && postWithVelmoraMsg(sandbox, calendar, view) != 0)
            return false;
        if (postWithVelmoraMsg(sandbox, calendar, 2181) != 0)
            return false;
        return QTest::qWaitFor([&] { return QFile::exists(pdf) && PdfText(pdf).simplified().contains(expected); }, 20000);
    };
    // Three days on from today, in the day view.
    QCOMPARE(postWithVelmoraMsg(sandbox, calendar, 2130, 1, 3), 0);
    // 16 January 2027 is a Saturday, so the two week headings below are Monday to Friday, 11–15,
    // and Sunday to Saturday, 10–16, of the week around it.
    QVERIFY(printed(2175, QStringLiteral("Saturday, 16 January 2027")));
    QVERIFY(PdfText(pdf).simplified().contains(QStringLiteral("Harbor Walk (moved)")));
    QVERIFY(printed(2176, QStringLiteral("11–15 January 2027")));
    QVERIFY(printed(2177, QStringLiteral("10–16 January 2027")));
    QVERIFY(printed(2178, QStringLiteral("January 2027")));
    QVERIFY(PdfText(pdf).simplified().contains(QStringLiteral("Harbor Walk (moved)")));
    QVERIFY(printed(2179, QStringLiteral("2027")));
    // On failure the whole printed text is shown, to tell which heading came out instead.
    QVERIFY2(printed(2180, QStringLiteral("10–16 January 2027")), qPrintable(PdfText(pdf)));

    // Closing through the main window lets the process end by itself within 20 seconds.
    QCOMPARE(postWithVelmoraMsg(sandbox, QStringLiteral("Velmora Center"), WM_CloseFormSilently), 0);
    QVERIFY(velmora.waitForFinished(20000));
}

QTEST_MAIN(TestCalendarProgram)
#include "tst_calendar_program.moc"
