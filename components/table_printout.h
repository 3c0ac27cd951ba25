#pragma once
// A list as printed pages: a table with the list's visible columns, group
// captions across the row, the column headers again on every page, the report
// title and the short date above and "Page n of m" below.

#include "components/printable.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>

class QPaintDevice;

namespace velmora {

struct TablePrintout {
    QString listName;         // after the report title: "Velmora - Locations"
    QStringList headers;
    QList<int> columnWidths;  // relative (the grid's widths); empty: even
    struct Row {
        QStringList cells;
        int groupLevel = -1;  // 0 and up: a group caption (cells.first()) at that depth
        QList<QImage> images; // by column, drawn before the cell's text; none when null or missing
    };
    QList<Row> rows;
};

// Each column's share of the page width, in percent: the table's relative
// widths, except that no column is made narrower than its widest word
// (header or cell, in the print font, up to a fifth of the page), so a
// narrow column's "Yes" or date is never broken; the other columns share
// what is left.
QList<qreal> PrintedColumnShares(const TablePrintout& table, const QFont& font, QPaintDevice* device,
                                 qreal pageWidth);

// Draws the table on the printer's pages; returns the number of pages.
int PrintTablePages(const TablePrintout& table, const QString& reportTitle, QPrinter* printer);

// A table handed to the print module as it stands.
class TablePrintable : public Printable {
public:
    explicit TablePrintable(TablePrintout table) : m_table(std::move(table)) {}
    void printPages(QPrinter* printer, const QString& reportTitle) override
    {
        PrintTablePages(m_table, reportTitle, printer);
    }

private:
    TablePrintout m_table;
};

} // namespace velmora
