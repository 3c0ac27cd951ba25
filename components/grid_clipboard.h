#pragma once
// A grid's selected rows as text for other programs: a line per row, its
// shown columns separated by tabs, as the cells show them.

#include <QString>

namespace velmora {

class DataGrid;

QString SelectedGridRowsText(const DataGrid& grid);
// Puts that text on the clipboard.
void CopySelectedGridRows(const DataGrid& grid);

} // namespace velmora
