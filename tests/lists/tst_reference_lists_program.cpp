// The main program on the sample database as a real process: another
// program opens the Locations page and sends the list its commands with
// velmora_msg; what they add, find and print is read back from the file.

#include "datastore/db_connection.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"

#include <QFile>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

class TestReferenceListsProgram : public QObject {
    Q_OBJECT

private slots:
    void locationsAnswerAnotherProgram();
};

namespace {

qint64 placeCount(const QString& path)
{
    return DbConnection::openForReading(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM Places")).toLongLong();
}

} // namespace

void TestReferenceListsProgram::locationsAnswerAnotherProgram()
{
    Sandbox sandbox;
    sandbox.setFakeNow(QStringLiteral("2026-03-10T09:00:00"));
    const QString database = sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb");
    QCOMPARE(runProgram(sandbox, QStringLiteral("velmora_dbtool"),
                        {QStringLiteral("--create"), database, QStringLiteral("--demo")}, 60000)
                 .exitCode,
             0);
    const QString pdf = sandbox.path() + QStringLiteral("/printed.pdf");
    sandbox.setEnv("VELMORA_PRINT_TO", pdf);
    const QString locations = QStringLiteral("Locations");

    ProgramProcess velmora(sandbox, QStringLiteral("Velmora"));
    QVERIFY(velmora.start());
    QVERIFY(velmora.waitForCaption(QStringLiteral("Velmora Center"), 30000));
    QVERIFY(!WindowExists(locations)); // made on its page's first use
    QCOMPARE(postWithVelmoraMsg(sandbox, QStringLiteral("Velmora Center"), 2124, 7), 0);
    QVERIFY(velmora.waitForCaption(locations, 20000));

    // Add: a row posted at once.
    const qint64 before = placeCount(database);
    QCOMPARE(postWithVelmoraMsg(sandbox, locations, 2132), 0);
    QTRY_COMPARE_WITH_TIMEOUT(placeCount(database), before + 1, 20000);
    // It has no name yet: the window stays open and says what is missing.
    QCOMPARE(postWithVelmoraMsg(sandbox, QStringLiteral("Velmora Center"), WM_CloseFormSilently), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readDialogLog(sandbox.dialogsLogPath()).size(), 1, 20000);
    QVERIFY(readDialogLog(sandbox.dialogsLogPath()).last().text.contains(
        QStringLiteral("Please input the following field(s): Name")));
    QVERIFY(WindowExists(locations));

    // Find: a row another program wrote shows after a refresh, and prints.
    DbConnection::open(database)->execute(QStringLiteral("INSERT INTO Places (Name) VALUES ('Zephyr Quay')"));
    QCOMPARE(postWithVelmoraMsg(sandbox, locations, 2130), 0);
    QCOMPARE(postWithVelmoraMsg(sandbox, locations, 2181), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf) && PdfText(pdf).contains(QStringLiteral("Zephyr Quay")), 20000);
    QVERIFY(PdfText(pdf).contains(QStringLiteral("Velmora - Locations")));

    QCOMPARE(postWithVelmoraMsg(sandbox, QStringLiteral("Velmora Center"), WM_CloseFormSilently), 0);
    QVERIFY(velmora.waitForFinished(20000));
}

QTEST_MAIN(TestReferenceListsProgram)
#include "tst_reference_lists_program.moc"
