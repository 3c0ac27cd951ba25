#include "components/table_printout.h"

#include "components/printed_page_frame.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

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

// The table as rich text; <thead> repeats the headers on every page.
QString tableHtml(const TablePrintout& table)
{
    const int imageSize = 12; // points: a swatch or an icon beside the text
    const int columns = int(table.headers.size());
    QList<int> widths = table.columnWidths;
    if (widths.size() != columns)
        widths = QList<int>(columns, 1);
    const int total = std::max(1, std::accumulate(widths.begin(), widths.end(), 0));

    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"0\" "
                                  "style=\"border-collapse: collapse\"><thead><tr>");
    for (int column = 0; column < columns; ++column)
        html += QStringLiteral("<th align=\"left\" width=\"%1%\" style=\"background-color: #e8eef6; "
                               "border-bottom: 1px solid #7a8ca5\">%2</th>")
                    .arg(widths.at(column) * 100 / total)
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
                            .arg(imageSize);
            html += QStringLiteral("<td style=\"border-bottom: 1px solid #dddddd\">%1%2</td>")
                        .arg(image, escaped(row.cells.value(column)));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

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
    document.setHtml(tableHtml(table));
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
