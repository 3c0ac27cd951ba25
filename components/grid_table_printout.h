#pragma once
// A data grid as it stands, as a printed table: the shown columns in the
// header's order with their widths, the rows in the grid's order with the
// texts the grid shows, and group captions over their rows (a collapsed
// group prints its caption only).

#include "components/table_printout.h"

namespace velmora {

class DataGrid;

TablePrintout GridTablePrintout(const DataGrid& grid, const QString& listName);

// A grid handed to the print module; the table is taken when it prints,
// so it shows the grid as it is then.
class GridPrintable : public Printable {
public:
    GridPrintable(const DataGrid& grid, QString listName) : m_grid(grid), m_listName(std::move(listName)) {}
    void printPages(QPrinter* printer, const QString& reportTitle) override
    {
        PrintTablePages(GridTablePrintout(m_grid, m_listName), reportTitle, printer);
    }

private:
    const DataGrid& m_grid;
    QString m_listName;
};

// What a list's Print and Print Preview do: the grid under the list's name,
// through the print module (the print dialog first, or the preview).
void PrintGrid(const DataGrid& grid, const QString& listName, bool preview, QWidget* parent);

} // namespace velmora
