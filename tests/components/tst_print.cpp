// The print module over a printed table and a card view: the printer check,
// the print and preview paths into a real PDF (read back with pdftotext),
// and errors.

#include "components/card_printout.h"
#include "components/dm_print.h"
#include "components/print_dialogs.h"
#include "components/printer_list.h"
#include "components/table_printout.h"
#include "datastore/dataset.h"
#include "platform/exception.h"
#include "tests/support/debug_capture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch_database.h"
#include "tests/support/scripted_dialogs.h"

#include <QPrinter>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Printing always throws an Exception with a fixed reason, which drives the error message of both
// the print and the preview path.
class ThrowingPrintable final : public Printable {
public:
    void printPages(QPrinter*, const QString&) override { throw Exception(QStringLiteral("The spooler is gone.")); }
};

struct PrintFixture {
    // The clock is fixed and the PDF dialogs write to out.pdf in the sandbox. The fixture installs
    // its printer list and dialogs, and its destructor uninstalls both.
    PrintFixture() : clock(DateTime::fromParts(2026, 3, 2, 9, 0)), dialogs(sandbox.path() + QStringLiteral("/out.pdf"))
    {
        InstallPrinterList(&printers);
        InstallPrintDialogs(&dialogs);
    }
    ~PrintFixture()
    {
        InstallPrinterList(nullptr);
        InstallPrintDialogs(nullptr);
    }
    // pdfText reads the sandbox's out.pdf back as text; it is only meaningful after a print or
    // preview wrote it.
    QString pdfText() const { return PdfText(sandbox.path() + QStringLiteral("/out.pdf")); }

    // sandbox is declared before dialogs because members are built in declaration order, and
    // dialogs' initializer reads sandbox.path().
    Sandbox sandbox;
    FakeClock clock;
    ScriptedDialogs boxes;
    // One installed printer is enough for the printer check to pass; noPrinterOnlyWarns swaps in
    // an empty list.
    FixedPrinters printers{{QStringLiteral("Office PDF")}};
    PdfDialogs dialogs;
};

// Builds a table with a caption row (group level 0) for North over count numbered places, then a
// South caption over one row.
TablePrintout places(int count)
{
    TablePrintout table;
    table.listName = QStringLiteral("Locations");
    table.headers = {QStringLiteral("Name"), QStringLiteral("Region"), QStringLiteral("Address")};
    table.columnWidths = {120, 80, 200};
    table.rows.append({{QStringLiteral("Region: North")}, 0, {}});
    // Place numbers are padded to three digits, so "Place 001" cannot be found inside another name
    // as "Place 1" would be inside "Place 12".
    for (int i = 1; i <= count; ++i)
        table.rows.append({{QStringLiteral("Place %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("North"),
                            QStringLiteral("%1 Harbour Road").arg(i)},
                           -1,
                           {}});
    table.rows.append({{QStringLiteral("Region: South")}, 0, {}});
    table.rows.append({{QStringLiteral("Quay"), QStringLiteral("South"), QStringLiteral("1 Pier Lane")}, -1, {}});
    return table;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void noPrinterOnlyWarns_data();
    void noPrinterOnlyWarns();
    void printsTheTableInItsOrderOnPages();
    void printsTheCardsInTheViewsOrder();
    void previewDrawsTheSamePages();
    void cancelledDialogPrintsNothing();
    void failureIsReportedWithAdvice_data();
    void failureIsReportedWithAdvice();
};

void TestPrint::noPrinterOnlyWarns_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addRow("print") << false;
    QTest::addRow("preview") << true;
}

void TestPrint::noPrinterOnlyWarns()
{
    QFETCH(bool, preview);
    PrintFixture fixture;
    FixedPrinters none({});
    // An empty list replaces the fixture's printer for this test only.
    InstallPrinterList(&none);
    TablePrintable table(places(3));
    TDMPrint print;
    if (preview)
        print.PrintPreviewControl(&table);
    else
        print.PrintControl(&table);

    // Without a printer exactly one warning box appears, and neither the print dialog nor the
    // preview runs.
    QCOMPARE(fixture.boxes.shown().size(), 1);
    QCOMPARE(fixture.boxes.shown().first().caption, QStringLiteral("Warning"));
    QCOMPARE(fixture.boxes.shown().first().text,
             QStringLiteral("Before you can perform printer-related tasks such as page setup \r\nor printing a document, "
                            "you need to install a printer."));
    QCOMPARE(fixture.dialogs.asked + fixture.dialogs.previewed, 0);
    QVERIFY(!QFile::exists(fixture.sandbox.path() + QStringLiteral("/out.pdf")));
}

void TestPrint::printsTheTableInItsOrderOnPages()
{
    PrintFixture fixture;
    // 120 places are enough to need more than one page.
    TablePrintable table(places(120));
    TDMPrint print;
    QCOMPARE(print.reportTitle(), QStringLiteral("Velmora"));
    print.PrintControl(&table);
    QCOMPARE(fixture.dialogs.asked, 1);
    QVERIFY(fixture.boxes.shown().isEmpty());

    const QString text = fixture.pdfText();
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    const int count = int(pages.size());
    // Every page: the title, the short date, the column headers and its number.
    const QString date = QLocale::system().toString(QDate(2026, 3, 2), QLocale::ShortFormat);
    for (int page = 0; page < count; ++page) {
        QVERIFY2(pages[page].contains(QStringLiteral("Velmora - Locations")), qPrintable(pages[page].left(200)));
        QVERIFY(pages[page].contains(date));
        QVERIFY(pages[page].contains(QStringLiteral("Address")));
        QVERIFY(pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count)));
    }
    // The rows in the table's order, each group caption before its rows.
    qsizetype at = text.indexOf(QStringLiteral("Region: North"));
    QVERIFY(at >= 0);
    for (const QString& name : {QStringLiteral("Place 001"), QStringLiteral("Place 060"), QStringLiteral("Place 120"),
                                QStringLiteral("Region: South"), QStringLiteral("Quay")}) {
        const qsizetype next = text.indexOf(name, at);
        QVERIFY2(next > at, qPrintable(name));
        at = next;
    }
}

void TestPrint::printsTheCardsInTheViewsOrder()
{
    PrintFixture fixture;
    test::ScratchDatabase db;
    // Names are padded to three digits to match captionPattern, and each item's Amount is its
    // number.
    for (int i = 1; i <= 90; ++i)
        db.addItem(QStringLiteral("Contact %1").arg(i, 3, 10, QLatin1Char('0')), i);
    // Only items whose key is a multiple of 3, 30 of the 90, get Notes.
    db.connection().execute(QStringLiteral("UPDATE Items SET Notes = 'Harbour Road ' || ItemID WHERE ItemID % 3 = 0"));
    DataSet contacts(&db.connection());
    contacts.setSql(QStringLiteral("SELECT * FROM Items"));
    contacts.open();
    CardView view;
    view.setCaptionField(QStringLiteral("Name"));
    // Each row pairs a field with the label it prints under: Amount as Number, Notes as Street.
    view.setRows({{QStringLiteral("Amount"), QStringLiteral("Number")}, {QStringLiteral("Notes"), QStringLiteral("Street")}});
    view.setDataSet(&contacts);
    // With the descending sort the view starts at Contact 090, which the printed order must
    // follow.
    view.sortBy(QStringLiteral("Name"), Qt::DescendingOrder);
    CardViewPrintable cards(view, QStringLiteral("Contacts"));
    TDMPrint().PrintControl(&cards);
    QVERIFY(fixture.boxes.shown().isEmpty());

    const QString text = fixture.pdfText();
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text.left(400)));
    const int count = int(pages.size());
    const QString date = QLocale::system().toString(QDate(2026, 3, 2), QLocale::ShortFormat);
    for (int page = 0; page < count; ++page) {
        QVERIFY2(pages[page].contains(QStringLiteral("Velmora - Contacts")), qPrintable(pages[page].left(200)));
        QVERIFY(pages[page].contains(date));
        QVERIFY(pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count)));
    }
    // The captions in the view's order: pdftotext reads the columns of a
    // page side by side, so the order is checked on the captions alone.
    static const QRegularExpression captionPattern(QStringLiteral("Contact (\\d{3})"));
    QList<int> printed;
    for (const QString& page : pages) {
        QList<std::pair<int, int>> onPage; // column position, then line
        const QStringList lines = page.split(QLatin1Char('\n'));
        for (int line = 0; line < lines.size(); ++line)
            for (auto match = captionPattern.globalMatch(lines[line]); match.hasNext();) {
                const auto found = match.next();
                onPage.append({int(found.capturedStart()) * 10000 + line, found.captured(1).toInt()});
            }
        std::sort(onPage.begin(), onPage.end());
        for (const auto& [place, number] : onPage)
            printed.append(number);
    }
    QList<int> expected;
    for (int i = 90; i >= 1; --i)
        expected.append(i);
    QCOMPARE(printed, expected);
    // Empty values are left out: only every third card has a street.
    QCOMPARE(int(text.count(QStringLiteral("Street:"))), 30);
    QCOMPARE(int(text.count(QStringLiteral("Number:"))), 90);
}

void TestPrint::previewDrawsTheSamePages()
{
    PrintFixture fixture;
    // The capture collects debug output; QTRY_VERIFY polls with the event loop running until the
    // preview's message shows up.
    DebugCapture capture;
    TablePrintable table(places(3));
    TDMPrint().PrintPreviewControl(&table);
    QCOMPARE(fixture.dialogs.previewed, 1);
    QVERIFY(fixture.pdfText().contains(QStringLiteral("Place 003")));
    QTRY_VERIFY(capture.contains(QStringLiteral("PrintPreviewControl: the preview ran.")));
}

void TestPrint::cancelledDialogPrintsNothing()
{
    PrintFixture fixture;
    // A false answer cancels the print dialog, so nothing may be written and no message box shown.
    fixture.dialogs.answer = false;
    TablePrintable table(places(3));
    TDMPrint().PrintControl(&table);
    QCOMPARE(fixture.dialogs.asked, 1);
    QVERIFY(!QFile::exists(fixture.sandbox.path() + QStringLiteral("/out.pdf")));
    QVERIFY(fixture.boxes.shown().isEmpty());
}

void TestPrint::failureIsReportedWithAdvice_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("heading");
    // The heading names the path that failed; the reason and advice that follow are the same for
    // both.
    QTest::addRow("print") << false << "Fail to start printing.";
    QTest::addRow("preview") << true << "Fail to start previewing.";
}

void TestPrint::failureIsReportedWithAdvice()
{
    QFETCH(bool, preview);
    QFETCH(QString, heading);
    PrintFixture fixture;
    ThrowingPrintable broken;
    TDMPrint print;
    if (preview)
        print.PrintPreviewControl(&broken);
    else
        print.PrintControl(&broken);
    QCOMPARE(fixture.boxes.shown().size(), 1);
    const QString text = fixture.boxes.shown().first().text;
    // The message begins with the heading, a CR LF and the exception's text as the reason; the
    // advice comes after it.
    QVERIFY2(text.startsWith(heading + QStringLiteral("\r\nReason: The spooler is gone.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("To success operating on printer:\r\n1, Make sure your computer has connected "
                                         "to printer; \r\n2, Make sure your printer work normally.")));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
