#include "components/table_printout.h"

#include "components/printed_page_frame.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace velmora {

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The URL a cell's image is handed to the document under.
QString imageName(int row, int column)
{
    return QStringLiteral("cell-%1-%2").arg(row).arg(column);
}

constexpr int kImageSize = 12;   // a swatch or an icon beside the text
constexpr int kCellPadding = 3;

// The widest word of a text: the line may wrap between words, never inside
// one.
qreal widestWord(const QFontMetricsF& metrics, const QString& text)
{
    qreal widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The table as rich text; <thead> repeats the headers on every page.
QString tableHtml(const TablePrintout& table, const QList<qreal>& shares)
{
    const int columns = int(table.headers.size());
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\" border=\"0\" "
                                  "style=\"border-collapse: collapse\"><thead><tr>")
                       .arg(kCellPadding);
    for (int column = 0; column < columns; ++column)
        html += QStringLiteral("<th align=\"left\" width=\"%1%\" style=\"background-color: #e8eef6; "
                               "border-bottom: 1px solid #7a8ca5\">%2</th>")
                    .arg(shares.at(column), 0, 'f', 2)
                    .arg(escaped(table.headers.at(column)));
    html += QStringLiteral("</tr></thead>");
    for (int rowIndex = 0; rowIndex < table.rows.size(); ++rowIndex) {
        const TablePrintout::Row& row = table.rows.at(rowIndex);
        if (row.groupLevel >= 0) {
            html += QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-left: %2px; background-color: #f3f3f3\">"
                                   "<b>%3</b></td></tr>")
                        .arg(columns)
                        .arg(4 + row.groupLevel * 16)
                        .arg(escaped(row.cells.value(0)));
            continue;
        }
        html += QStringLiteral("<tr>");
        for (int column = 0; column < columns; ++column) {
            QString image;
            if (!row.images.value(column).isNull())
                image = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\"> ")
                            .arg(imageName(rowIndex, column))
                            .arg(kImageSize);
            html += QStringLiteral("<td style=\"border-bottom: 1px solid #dddddd\">%1%2</td>")
                        .arg(image, escaped(row.cells.value(column)));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

QList<qreal> PrintedColumnShares(const TablePrintout& table, const QFont& font, QPaintDevice* device, qreal pageWidth)
{
    const int columns = int(table.headers.size());
    if (columns == 0)
        return {};
    QList<qreal> widths;
    for (int column = 0; column < columns; ++column)
        widths << (table.columnWidths.size() == columns ? std::max(0, table.columnWidths.at(column)) : 1);
    const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    if (total <= 0)
        widths = QList<qreal>(columns, 1);

    // Each column's floor: its widest word, in bold for the header, with the
    // cell's padding and picture. A floor never passes a fifth of the page,
    // so one long word cannot starve the other columns.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF plain(font, device);
    const QFontMetricsF heading(bold, device);
    // The document draws its pixel lengths (padding, pictures) at the
    // device's resolution, 96 of them to the inch.
    const qreal pixel = device->logicalDpiX() / 96.0;
    const qreal space = plain.horizontalAdvance(QLatin1Char(' '));
    const qreal padding = (2 * kCellPadding + 2) * pixel + space;
    QList<qreal> floors;
    for (int column = 0; column < columns; ++column) {
        qreal widest = widestWord(heading, table.headers.at(column));
        for (const TablePrintout::Row& row : table.rows) {
            if (row.groupLevel >= 0)
                continue;
            qreal cell = widestWord(plain, row.cells.value(column));
            if (!row.images.value(column).isNull())
                cell += kImageSize * pixel + space;
            widest = std::max(widest, cell);
        }
        floors << std::min(widest + padding, pageWidth / 5);
    }

    // The columns keep their proportions; one whose share would fall below
    // its floor takes the floor, and the rest share what is left. Raising
    // one can push another under its floor, so this repeats until none is.
    QList<bool> fixed(columns, false);
    QList<qreal> result(columns, 0);
    for (bool changed = true; changed;) {
        changed = false;
        qreal free = pageWidth;
        qreal weight = 0;
        for (int column = 0; column < columns; ++column) {
            if (fixed[column])
                free -= floors[column];
            else
                weight += widths[column];
        }
        for (int column = 0; column < columns; ++column) {
            if (fixed[column]) {
                result[column] = floors[column];
                continue;
            }
            result[column] = weight > 0 ? std::max(qreal(0), free) * widths[column] / weight : 0;
            if (result[column] < floors[column]) {
                fixed[column] = true;
                changed = true;
            }
        }
    }
    // Floors that together pass the page shrink alike.
    const qreal used = std::accumulate(result.begin(), result.end(), qreal(0));
    const qreal scale = used > pageWidth ? pageWidth / used : 1;
    for (qreal& share : result)
        share = share * scale * 100 / pageWidth;
    return result;
}

int PrintTablePages(const TablePrintout& table, const QString& reportTitle, QPrinter* printer)
{
    QPainter painter(printer);
    const PrintedPageFrame frame(painter, printer, reportTitle, table.listName);
    const QRectF body = frame.body();

    QTextDocument document;
    document.documentLayout()->setPaintDevice(printer);
    document.setDefaultFont(painter.font());
    for (int row = 0; row < table.rows.size(); ++row)
        for (int column = 0; column < table.rows.at(row).images.size(); ++column)
            if (!table.rows.at(row).images.at(column).isNull())
                document.addResource(QTextDocument::ImageResource, QUrl(imageName(row, column)),
                                     table.rows.at(row).images.at(column));
    document.setHtml(tableHtml(table, PrintedColumnShares(table, document.defaultFont(), printer, body.width())));
    document.setPageSize(body.size());
    const int pages = std::max(1, document.pageCount());

    for (int number = 0; number < pages; ++number) {
        if (number > 0)
            printer->newPage();
        frame.draw(painter, number + 1, pages);
        painter.save();
        painter.translate(0, body.top() - number * body.height());
        document.drawContents(&painter, QRectF(0, number * body.height(), body.width(), body.height()));
        painter.restore();
    }
    return pages;
}

} // namespace velmora
