// velmora_cli print contacts: the sample's contact cards printed to a PDF in
// FileAs order, as the contact list prints them, the database untouched.

#include "datastore/db_connection.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/pdf_words.h"
#include "tests/support/program_process.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QtTest>

using velmora::DbConnection;
using velmora::test::ProgramResult;

class TestPrintContactsCli : public QObject {
    Q_OBJECT
private slots:
    void printsTheCardsInFileAsOrder();
};

void TestPrintContactsCli::printsTheCardsInFileAsOrder()
{
    velmora::test::Sandbox sandbox;
    // The sandbox gets a fixed current time for both programs run in it.
    sandbox.setFakeNow(QStringLiteral("2026-03-10T09:00:00"));
    const QString path = sandbox.path() + QStringLiteral("/sample.mdb");
    // velmora_dbtool builds the demo database within a 60 000 ms timeout and must exit with code
    // 0.
    QCOMPARE(velmora::test::runProgram(sandbox, QStringLiteral("velmora_dbtool"),
                                       {QStringLiteral("--create"), path, QStringLiteral("--demo")}, 60000)
                 .exitCode,
             0);
    QStringList names;
    {
        auto db = DbConnection::openForReading(path);
        // Names are read in the expected print order, FileAs sorted without regard to case, joined
        // with bars and split back into a list.
        names = db->scalar(QStringLiteral("SELECT group_concat(FileAs, '|') FROM (SELECT FileAs FROM Contacts "
                                          "ORDER BY FileAs COLLATE NOCASE)"))
                    .toString()
                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }
    // At least two names are needed for the order check to mean anything.
    QVERIFY(names.size() >= 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The database bytes are kept to show at the end that printing changed nothing.
    const QByteArray before = file.readAll();
    file.close();

    const QString out = sandbox.path() + QStringLiteral("/contacts.pdf");
    const ProgramResult result = velmora::test::runProgram(
        sandbox, QStringLiteral("velmora_cli"),
        {QStringLiteral("print"), QStringLiteral("contacts"), out, QStringLiteral("--db"), path}, 60000);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Standard output must report a card count equal to the number of names.
    QVERIFY2(result.out.contains(QStringLiteral("Contacts: %1 cards").arg(names.size())), qPrintable(result.out));
    const QString text = velmora::test::PdfText(out);
    QVERIFY2(text.contains(QStringLiteral("Velmora - Contacts")), qPrintable(text));
    // Cards run down each column, then across, then on to the next page.
    const QList<QList<velmora::test::PdfWord>> pages = velmora::test::PdfWords(out);
    // A place is (page, left edge in bands of 10 units, top); tuples compare page, then band, then
    // top, so each name must stand further down a column, in a later column or on a later page. A
    // word at left 312 falls in band 31. Page -1 puts the first name after the start.
    std::tuple<int, int, double> previous{-1, 0, 0};
    for (const QString& name : names) {
        // Only the first word of each name is searched, and the first hit on the earliest page is
        // taken.
        const QString first = name.section(QLatin1Char(' '), 0, 0);
        std::optional<std::tuple<int, int, double>> place;
        for (int page = 0; page < pages.size() && !place; ++page) {
            const QList<velmora::test::PdfWord> found = velmora::test::WordsNamed(pages[page], first);
            if (!found.isEmpty())
                place = std::tuple<int, int, double>{page, int(found.first().box.left() / 10), found.first().box.top()};
        }
        QVERIFY2(place, qPrintable(name + QStringLiteral(" missing in:\n") + text));
        QVERIFY2(previous < *place, qPrintable(name + QStringLiteral(" out of order")));
        previous = *place;
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The database file must be byte for byte as before.
    QVERIFY(file.readAll() == before);
}

QTEST_MAIN(TestPrintContactsCli)
#include "tst_print_contacts_cli.moc"
