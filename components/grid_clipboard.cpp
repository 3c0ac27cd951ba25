/*
 * Turns a grid's selected rows into tab-separated lines, skipping hidden columns, and hands the
 * text to the system clipboard.
 */
#include "components/grid_clipboard.h"

#include "components/data_grid.h"
#include "components/data_set_grid_model.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>

namespace velmora {

QString SelectedGridRowsText(const DataGrid& grid)
{
    const DataSetGridModel* model = grid.gridModel();
    if (!model)
        return QString();
    // Two selected rows over columns A, B, C with B hidden give "a1\tc1\na2\tc2", with no trailing
    // newline; an empty selection gives an empty string.
    QStringList lines;
    const int columns = model->columnCount();
    for (int index = 0; index < grid.selectedRowCount(); ++index) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            if (!grid.isColumnHidden(column))
                cells << grid.selectedRowValue(index, column).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void CopySelectedGridRows(const DataGrid& grid)
{
    QApplication::clipboard()->setText(SelectedGridRowsText(grid));
}

} // namespace velmora
