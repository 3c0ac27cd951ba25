/*
 * Lays out the frame around a printed list: the constructor measures the printable page and one
 * line of the painter's font on the printer, then builds the title and the date. Each page then
 * calls draw to paint the header and footer.
 */
#include "components/printed_page_frame.h"

#include "foundation/clock.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

namespace velmora {

PrintedPageFrame::PrintedPageFrame(const QPainter& painter, QPrinter* printer, const QString& reportTitle,
                                   const QString& listName)
    : m_page(printer->pageLayout().paintRectPixels(printer->resolution()))
    , m_lineHeight(QFontMetricsF(painter.font(), printer).height())
    , m_title(listName.isEmpty() ? reportTitle : reportTitle + QStringLiteral(" - ") + listName)
    , m_date(QLocale::system().toString(today().toQDateTime().date(), QLocale::ShortFormat))
{
    // The header and the footer each take two lines. With 50 px lines and a 3000 px page, the body
    // starts at 100 and is 2800 high.
    const qreal band = m_lineHeight * 2;
    m_body = QRectF(0, band, m_page.width(), m_page.height() - 2 * band);
}

void PrintedPageFrame::draw(QPainter& painter, int number, int count) const
{
    const QRectF header(0, 0, m_page.width(), m_lineHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, m_date);
    const QRectF footer(0, m_page.height() - m_lineHeight, m_page.width(), m_lineHeight);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(number).arg(count));
}

} // namespace velmora
