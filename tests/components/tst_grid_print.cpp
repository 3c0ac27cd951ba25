// A data grid printed as it stands: its shown columns in the header's
// order and widths, its rows in its order with the texts it shows, its
// group captions over their rows; read back from a real PDF.

#include "components/grid_table_printout.h"
#include "tests/components/items_grid.h"
#include "tests/support/fake_clock.h"

#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

QList<GridColumn> describedColumns()
{
    QList<GridColumn> columns = itemColumns();
    columns[AmountColumn].editor = GridColumnEditor::imageCombo(
        {{QStringLiteral("One"), 1}, {QStringLiteral("Two"), 2}, {QStringLiteral("Three"), 3}, {QStringLiteral("Four"), 4}});
    return columns;
}

QString printedText(const TablePrintout& table)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintTablePages(table, QStringLiteral("Velmora"), &printer);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The lines of the text that hold any of the words, in their order.
QStringList linesWith(const QString& text, const QStringList& words)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        for (const QString& word : words)
            if (parts.contains(word) || (word.contains(QLatin1Char(':')) && line.contains(word + QLatin1Char(' ')))) {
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
};

void TestGridPrint::printsTheGridAsItStands()
{
    FakeClock clock(DateTime::fromParts(2026, 3, 2, 9, 0));
    GridFixture grid(false, describedColumns());
    grid.view.header()->moveSection(grid.view.header()->visualIndex(AmountColumn), 0);
    grid.view.header()->resizeSection(NameColumn, 240);
    grid.view.header()->setSectionHidden(CodeColumn, true);
    grid.view.sortByColumn(NameColumn, Qt::DescendingOrder);
    grid.db.connection().execute(QStringLiteral("UPDATE Items SET Done = 1 WHERE Name = 'c'"));
    grid.items.close();
    grid.items.open();

    const TablePrintout table = GridTablePrintout(grid.view, QStringLiteral("Items"));
    QCOMPARE(table.listName, QStringLiteral("Items"));
    QCOMPARE(table.headers, (QStringList{"Amount", "ID", "Name", "Done"}));
    QCOMPARE(table.columnWidths, (QList<int>{80, 50, 240, 40}));
    QCOMPARE(table.rows.size(), 4);
    QCOMPARE(table.rows[0].cells, (QStringList{"Four", "3", "d", ""}));
    QCOMPARE(table.rows[1].cells, (QStringList{"Three", "1", "c", "Yes"}));
    for (const TablePrintout::Row& row : table.rows)
        QCOMPARE(row.groupLevel, -1);

    const QString text = printedText(table);
    QVERIFY2(text.contains(QStringLiteral("Velmora - Items")), qPrintable(text));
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
    grid.view.groupByColumn(CodeColumn);
    grid.view.header()->setSectionHidden(IdColumn, true);
    grid.view.header()->setSectionHidden(DoneColumn, true);

    TablePrintout table = GridTablePrintout(grid.view, QString());
    QCOMPARE(table.rows.size(), 6);
    QCOMPARE(table.rows[0].groupLevel, 0);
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

QTEST_MAIN(TestGridPrint)
#include "tst_grid_print.moc"
