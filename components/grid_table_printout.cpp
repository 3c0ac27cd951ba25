/*
 * Turns a data grid into a TablePrintout and hands it to the print module. GridTablePrintout first
 * fixes the printed columns from the header, then walks the model depth first from the grid's root
 * index, following the grid's expansion state; cellText and cellImage give each cell's text and
 * picture. PrintGrid wraps the grid in a GridPrintable, whose table is only built when the module
 * calls printPages.
 */
#include "components/grid_table_printout.h"

#include "components/data_grid.h"
#include "components/dm_print.h"
#include "foundation/date_texts.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>

namespace velmora {

namespace {

// The text a cell shows on screen, in the same formats the view uses.
QString cellText(const QModelIndex& index)
{
    // A checkable cell prints "Yes" when checked and nothing otherwise, whatever its display text.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("Yes") : QString();
    const QVariant value = index.data(Qt::DisplayRole);
    const QLocale locale;
    // Dates and doubles go through the current default locale; everything else uses QVariant's own
    // conversion, so an invalid value prints as an empty string.
    switch (value.typeId()) {
    case QMetaType::QDateTime: return ShortDateTimeText(value.toDateTime());
    case QMetaType::QDate: return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Double: return locale.toString(value.toDouble());
    default: return value.toString();
    }
}

// The swatch or icon a cell shows beside its text; null for none.
QImage cellImage(const QModelIndex& index)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    constexpr int kSize = 32; // drawn at a quarter inch or so: sharp on paper
    switch (decoration.typeId()) {
    case QMetaType::QIcon: return decoration.value<QIcon>().pixmap(kSize, kSize).toImage();
    case QMetaType::QPixmap: return decoration.value<QPixmap>().toImage();
    case QMetaType::QImage: return decoration.value<QImage>();
    case QMetaType::QColor: {
        QImage swatch(kSize, kSize, QImage::Format_RGB32);
        // A colour decoration prints as a solid square of that colour.
        swatch.fill(decoration.value<QColor>());
        return swatch;
    }
    default: return {};
    }
}

} // namespace

TablePrintout GridTablePrintout(const DataGrid& grid, const QString& listName)
{
    TablePrintout table;
    table.listName = listName;
    const QAbstractItemModel* model = grid.model();
    // Without a model the table carries only the list name: no headers, widths or rows.
    if (!model)
        return table;
    const QHeaderView* header = grid.header();
    QList<int> columns;
    // Walked in visual order so columns print as the user arranged them; columns keeps logical
    // indexes for the model lookups, parallel to headers and columnWidths.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns.append(logical);
        table.headers.append(model->headerData(logical, Qt::Horizontal).toString());
        table.columnWidths.append(header->sectionSize(logical));
    }

    const auto addRecord = [&](const QModelIndex& parent, int row) {
        TablePrintout::Row printed;
        // Cells and images stay aligned, one entry each per printed column, with a null image
        // where the cell has none.
        for (int column : std::as_const(columns)) {
            const QModelIndex cell = model->index(row, column, parent);
            printed.cells.append(cellText(cell));
            printed.images.append(cellImage(cell));
        }
        table.rows.append(std::move(printed));
    };
    // Walks one level: a row with rows under it is a group caption.
    const auto addRows = [&](const auto& self, const QModelIndex& parent, int level) -> void {
        const int count = model->rowCount(parent);
        table.rows.reserve(table.rows.size() + count);
        for (int row = 0; row < count; ++row) {
            const QModelIndex first = model->index(row, 0, parent);
            // Only column 0 is asked for children; a row without any is a record and prints every
            // chosen column.
            if (!model->hasChildren(first)) {
                addRecord(parent, row);
                continue;
            }
            // A caption row holds only the first column's text, at the current nesting level and
            // with no images.
            table.rows.append({{first.data().toString()}, level, {}});
            // A collapsed group contributes its caption and none of the rows beneath it.
            if (grid.isExpanded(first))
                self(self, first, level + 1);
        }
    };
    // Starting at the grid's root index prints only what the grid shows, at level 0.
    addRows(addRows, grid.rootIndex(), 0);
    return table;
}

void PrintGrid(const DataGrid& grid, const QString& listName, bool preview, QWidget* parent)
{
    TDMPrint printing;
    // The printable keeps a reference to grid and is destroyed when PrintGrid returns.
    GridPrintable printable(grid, listName);
    if (preview)
        printing.PrintPreviewControl(&printable, parent);
    else
        printing.PrintControl(&printable, parent);
}

} // namespace velmora
