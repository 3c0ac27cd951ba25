// A data grid printed as it stands: its shown columns in the header's
// order and widths, its rows in its order with the texts it shows, its
// group captions over their rows, narrow columns wide enough for their
// words; read back from a real PDF.

#include "components/grid_table_printout.h"
#include "tests/components/items_grid.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_words.h"

#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

using namespace velmora;
using namespace velmora::test;

namespace {

// The Amount column shows One to Four for stored values 1 to 4, so the printout can be told to
// print the cells' texts rather than the stored numbers.
QList<GridColumn> describedColumns()
{
    QList<GridColumn> columns = itemColumns();
    columns[AmountColumn].editor = GridColumnEditor::imageCombo(
        {{QStringLiteral("One"), 1}, {QStringLiteral("Two"), 2}, {QStringLiteral("Three"), 3}, {QStringLiteral("Four"), 4}});
    return columns;
}

// At the resolution the program prints at, where the document's pixel
// lengths (padding, pictures) are many device pixels wide.
void printToPdf(const TablePrintout& table, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // "Velmora" is the title; the printout heads the page with it and the list name, as "Velmora -
    // Items".
    PrintTablePages(table, QStringLiteral("Velmora"), &printer);
}

QString printedText(const TablePrintout& table)
{
    // The temporary directory, and the PDF in it, is removed when dir goes out of scope, after
    // pdftotext has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    printToPdf(table, path);
    QProcess pdftotext;
    // With -layout the cells of one row stay on one line, and "-" sends the text to standard
    // output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // If pdftotext does not finish within 20 seconds, or cannot be started, the text is empty and
    // the checks that follow fail instead of hanging.
    if (!pdftotext.waitForFinished(20000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The lines of the text that hold any of the words, in their order.
QStringList linesWith(const QString& text, const QStringList& words)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Words are matched whole after runs of spaces are collapsed, so "a" does not pick up the
        // "Amount" line.
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        for (const QString& word : words)
            if (parts.contains(word) || (word.contains(QLatin1Char(':')) && line.contains(word + QLatin1Char(' ')))) {
                // The break adds each line only once, however many words it holds.
                found << line.simplified();
                break;
            }
    }
    return found;
}

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT
private slots:
    void printsTheGridAsItStands();
    void groupedGridPrintsCaptionsOverTheirRows();
    void narrowColumnsKeepTheirWordsWhole_data();
    void narrowColumnsKeepTheirWordsWhole();
    void oneLongWordDoesNotStarveTheOtherColumns();
};

void TestGridPrint::printsTheGridAsItStands()
{
    // A fixed clock keeps the page's date the same whatever the day the test runs.
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    GridFixture grid(false, describedColumns());
    // Moving Amount to the front changes only the header's visual order; the printout follows that
    // order, not the model's.
    grid.view.header()->moveSection(grid.view.header()->visualIndex(AmountColumn), 0);
    grid.view.header()->resizeSection(NameColumn, 240);
    // The hidden Code column must be left out of the headers, the cells and the PDF alike.
    grid.view.header()->setSectionHidden(CodeColumn, true);
    grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);
    // Only c is Done, so only its row prints "Yes" and the others leave that cell blank.
    grid.db.connection().execute(QStringLiteral("UPDATE Items SET Done = 1 WHERE Name = 'c'"));
    grid.items.close();
    grid.items.open();

    const TablePrintout table = GridTablePrintout(grid.view, QStringLiteral("Items"));
    QCOMPARE(table.listName, QStringLiteral("Items"));
    // The headers are in visual order without Code, and the widths follow the same order, with
    // Name at the 240 set above.
    QCOMPARE(table.headers, (QStringList{"Amount", "ID", "Name", "Done"}));
    QCOMPARE(table.columnWidths, (QList<int>{80, 50, 240, 40}));
    QCOMPARE(table.rows.size(), 4);
    // The rows are sorted by Name descending, so d comes first, its Amount shown as "Four".
    QCOMPARE(table.rows[0].cells, (QStringList{"Four", "3", "d", ""}));
    QCOMPARE(table.rows[1].cells, (QStringList{"Three", "1", "c", "Yes"}));
    // groupLevel -1 marks a data row; a caption row carries its group level, 0 for the top level.
    for (const TablePrintout::Row& row : table.rows)
        QCOMPARE(row.groupLevel, -1);

    const QString text = printedText(table);
    QVERIFY2(text.contains(QStringLiteral("Velmora - Items")), qPrintable(text));
    // Each line is found by its first word; d's blank Done cell leaves its line as "Four 3 d".
    QCOMPARE(linesWith(text, {"Amount", "Four", "Three", "Two", "One"}),
             (QStringList{"Amount ID Name Done", "Four 3 d", "Three 1 c Yes", "Two 4 b", "One 2 a"}));
    QVERIFY(!text.contains(QStringLiteral("Code")));
}

void TestGridPrint::groupedGridPrintsCaptionsOverTheirRows()
{
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    GridFixture grid(true, describedColumns());
    grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);
    grid.view.groupByColumn(AmountColumn);
    // Only Code captions are expected below, so this second call leaves a single grouping level,
    // on Code.
    grid.view.groupByColumn(CodeColumn);
    grid.view.header()->setSectionHidden(IdColumn, true);
    // With ID and Done hidden, each data row prints Name, Amount and Code.
    grid.view.header()->setSectionHidden(DoneColumn, true);

    TablePrintout table = GridTablePrintout(grid.view, QString());
    // Two captions plus four data rows make 6.
    QCOMPARE(table.rows.size(), 6);
    QCOMPARE(table.rows[0].groupLevel, 0);
    // A caption holds the column's caption, the stored value N (Code has no editor here) and the
    // row count.
    QCOMPARE(table.rows[0].cells, QStringList{"Code : N (2)"});
    QCOMPARE(table.rows[1].groupLevel, -1);
    QCOMPARE(linesWith(printedText(table), {"d", "c", "b", "a", "Code :"}),
             (QStringList{"Code : N (2)", "d Four N", "c Three N", "Code : S (2)", "b Two S", "a One S"}));

    // A collapsed group prints its caption only, as the grid shows it.
    grid.view.collapse(grid.model.index(0, 0));
    table = GridTablePrintout(grid.view, QString());
    QCOMPARE(table.rows.size(), 4);
    QCOMPARE(linesWith(printedText(table), {"d", "c", "b", "a", "Code :"}),
             (QStringList{"Code : N (2)", "Code : S (2)", "b Two S", "a One S"}));
}

// A list like the task list: twelve columns, picture columns a few pixels
// wide, then the texts; the narrow column under test holds the value on
// every row.
void TestGridPrint::narrowColumnsKeepTheirWordsWhole_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("value");
    // Each row gives a narrow column's header, its requested width and a value that must print
    // unbroken on every row.
    QTest::addRow("a flag column's Yes") << QStringLiteral(" ") << 24 << QStringLiteral("Yes");
    QTest::addRow("a date in a narrowed column") << QStringLiteral("Due") << 30 << QStringLiteral("12/28/2026");
    QTest::addRow("a header word wider than its values") << QStringLiteral("Importance") << 24
                                                         << QStringLiteral("High");
    QTest::addRow("a long word among many columns") << QStringLiteral("Status") << 60
                                                    << QStringLiteral("Miscellaneous");
}

void TestGridPrint::narrowColumnsKeepTheirWordsWhole()
{
    QFETCH(QString, header);
    QFETCH(int, width);
    QFETCH(QString, value);
    TablePrintout table;
    table.listName = QStringLiteral("Tasks");
    table.headers = {QStringLiteral(" "),  QStringLiteral(" "),         header,
                     QStringLiteral("!"),  QStringLiteral("Subject"),   QStringLiteral("Start"),
                     QStringLiteral("Kind"), QStringLiteral("Finish"),  QStringLiteral("Done"),
                     QStringLiteral("Completed On"), QStringLiteral("Categories"), QStringLiteral("Resource")};
    // The widths add up to 802 plus the narrow one, so for a width of 24 the total is 826. Subject
    // sits at position 4 with 150 and Resource at 11 with 110.
    table.columnWidths = {24, 24, width, 24, 150, 80, 76, 80, 54, 80, 100, 110};
    const int rows = 5;
    for (int row = 0; row < rows; ++row)
        table.rows.append({{QString(), QString(), value, QString(),
                            QStringLiteral("Ask the landlord about the heating before winter comes"),
                            QStringLiteral("1/4/27"), QStringLiteral("Call"), QStringLiteral("1/9/27"),
                            QStringLiteral("40"), QString(), QStringLiteral("Home, Money"),
                            QStringLiteral("Everyone")},
                           -1,
                           {}});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("narrow.pdf"));
    printToPdf(table, path);
    // PdfWords reads the PDF back word by word, page by page, and all five rows fit on one page.
    const QList<QList<PdfWord>> pages = PdfWords(path);
    QCOMPARE(pages.size(), 1);
    // A value broken across lines would not be found as one word, so finding it once per row shows
    // it stayed whole.
    QCOMPARE(WordsNamed(pages.first(), value).size(), rows);
    // The blank header " " is not looked for; any other header must appear once, also whole.
    if (!header.trimmed().isEmpty())
        QCOMPARE(WordsNamed(pages.first(), header).size(), 1);
    // The wide columns give up only what the narrow one needed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The page width is taken in device pixels at the high resolution the PDF was printed at.
    const qreal page = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    const QList<qreal> shares = PrintedColumnShares(table, QFont(), &printer, page);
    // std::accumulate adds the widths as ints from 0; the total is then held as a qreal, so the
    // divisions below are done in floating point.
    const qreal total = std::accumulate(table.columnWidths.begin(), table.columnWidths.end(), 0);
    // The shares are percentages of the page width. For a width of 24 Subject asked for 150 * 100
    // / 826 ≈ 18.2 and must keep more than 80% of that, about 14.5.
    QVERIFY2(shares[4] > 0.8 * 150 * 100 / total, qPrintable(QString::number(shares[4])));
    // Subject and Resource shrink by the same factor: their ratio stays within 0.01 of 150 / 110 ≈
    // 1.364.
    QVERIFY(qAbs(shares[4] / shares[11] - 150.0 / 110.0) < 0.01);
    // The narrow column ends up above its requested share; for a width of 24 that is 2400 / 826 ≈
    // 2.9 percent.
    QVERIFY(shares[2] > width * 100 / total);
}

void TestGridPrint::oneLongWordDoesNotStarveTheOtherColumns()
{
    TablePrintout table;
    table.headers = {QStringLiteral("Link"), QStringLiteral("Subject"), QStringLiteral("Due")};
    // Link asks for 20 of 400, 5 percent, but its address is one word with no spaces to break at.
    table.columnWidths = {20, 300, 80};
    table.rows.append({{QStringLiteral("https://example.org/a/very/long/address/that/has/no/spaces/at/all/anywhere"),
                        QStringLiteral("Read it"), QStringLiteral("12/28/2026")},
                       -1,
                       {}});
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A width of 1000 is passed directly, in place of the page width taken from the printer.
    const QList<qreal> shares = PrintedColumnShares(table, QFont(), &printer, 1000);
    QCOMPARE(shares.size(), 3);
    // The address gets at most 20 percent of the width, however long it is, and Subject still ends
    // up wider than Due.
    QVERIFY2(shares[0] <= 20 + 1e-9, qPrintable(QString::number(shares[0])));
    QVERIFY(shares[1] > shares[2]);
    // The shares always add up to the whole width, 100 percent.
    QVERIFY(qAbs(shares[0] + shares[1] + shares[2] - 100) < 1e-6);
}

QTEST_MAIN(TestGridPrint)
#include "tst_grid_print.moc"
