/*
 * Lays out card contents in fixed-width columns on printed pages and draws them. PrintCardPages
 * first places every card, computing only its page and rectangle, because the frame needs the
 * total page count to print with each page number. It then draws page by page, walking the
 * placements in card order. CardViewPrintout copies the view's cards in view order, and
 * CardViewPrintable runs both steps when the print module asks for pages.
 */
#include "components/card_printout.h"

#include "components/printed_page_frame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <algorithm>

namespace velmora {

namespace {

// Where a card lands: its zero-based page and its rectangle on that page, in printer coordinates.
struct PlacedCard {
    int page = 0;
    QRectF rect;
};

} // namespace

int PrintCardPages(const CardPrintout& cards, const QString& reportTitle, QPrinter* printer)
{
    QPainter painter(printer);
    const PrintedPageFrame frame(painter, printer, reportTitle, cards.listName);
    const QRectF body = frame.body();
    QFont bold = painter.font();
    bold.setBold(true);
    // Built on the printer as paint device, so widths and heights are in the printer's resolution,
    // the same units as the body rectangle.
    const QFontMetricsF lines(painter.font(), printer);
    const QFontMetricsF captionLines(bold, printer);
    const qreal padding = lines.height() / 2;
    const qreal gap = lines.height();
    const qreal lineHeight = lines.lineSpacing();
    const qreal captionHeight = captionLines.lineSpacing() + padding;

    // Columns at least as wide as a card on screen, sharing the page's width.
    const qreal least = lines.averageCharWidth() * 34;
    // Counts how many columns at least `least` wide fit, with a gap between neighbours. For
    // example, a body 1000 wide with least 300 and gap 20 gives 1020 / 320 = 3 columns, and never
    // fewer than 1.
    const int columns = std::max(1, int((body.width() + gap) / (least + gap)));
    // Continuing the example: (1000 - 40) / 3 = 320 per column.
    const qreal width = (body.width() - gap * (columns - 1)) / columns;

    std::vector<PlacedCard> placed;
    placed.reserve(size_t(cards.cards.size()));
    int page = 0;
    int column = 0;
    qreal y = body.top();
    for (const CardContent& card : cards.cards) {
        const qreal height =
            std::min(body.height(), 2 * padding + captionHeight + std::max<qsizetype>(1, card.rows.size()) * lineHeight);
        // Wraps only when the card is not the first in its column, so a capped card alone in a
        // column is never pushed on. Wrapping past the last column starts a new page.
        if (y > body.top() && y + height > body.bottom()) {
            y = body.top();
            if (++column == columns) {
                column = 0;
                ++page;
            }
        }
        placed.push_back({page, QRectF(body.left() + column * (width + gap), y, width, height)});
        y += height + gap;
    }
    const int pages = page + 1;

    size_t next = 0;
    for (int number = 0; number < pages; ++number) {
        if (number > 0)
            printer->newPage();
        frame.draw(painter, number + 1, pages);
        // Placements were made in card order with page numbers that never decrease, so next
        // resumes exactly where the previous page stopped.
        for (; next < placed.size() && placed[next].page == number; ++next) {
            const CardContent& card = cards.cards[qsizetype(next)];
            const QRectF rect = placed[next].rect;
            QPainterPath shape;
            shape.addRoundedRect(rect, padding, padding);
            painter.fillPath(shape, QColor(0xf6, 0xf7, 0xf9));
            painter.setPen(QPen(QColor(0xb8, 0xc0, 0xcc), 0));
            painter.drawPath(shape);

            const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
            painter.save();
            painter.setFont(bold);
            painter.setPen(QColor(0x1c, 0x4f, 0x8f));
            painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), captionHeight - padding),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             captionLines.elidedText(card.caption, Qt::ElideRight, inner.width()));
            painter.restore();
            const qreal rule = inner.top() + captionHeight - padding / 2;
            painter.setPen(QPen(QColor(0xd0, 0xd5, 0xdd), 0));
            painter.drawLine(QPointF(inner.left(), rule), QPointF(inner.right(), rule));
            qreal lineTop = inner.top() + captionHeight;
            for (const auto& [caption, value] : card.rows) {
                // Rows that would cross the inner bottom are dropped; the 0.5 absorbs rounding.
                if (lineTop + lineHeight > inner.bottom() + 0.5)
                    break;
                const QString label = caption + QStringLiteral(": ");
                // The label takes its own width, but never more than half the card; the value gets
                // the rest.
                const qreal labelWidth = std::min(lines.horizontalAdvance(label), inner.width() / 2);
                const QRectF line(inner.left(), lineTop, inner.width(), lineHeight);
                painter.setPen(QColor(0x5e, 0x64, 0x6e));
                painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                                 lines.elidedText(label, Qt::ElideRight, labelWidth));
                painter.setPen(Qt::black);
                painter.drawText(line.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 lines.elidedText(value, Qt::ElideRight, inner.width() - labelWidth));
                lineTop += lineHeight;
            }
        }
    }
    return pages;
}

CardPrintout CardViewPrintout(const CardView& view, const QString& listName)
{
    CardPrintout printout;
    printout.listName = listName;
    const int count = view.cardCount();
    printout.cards.reserve(count);
    for (int card = 0; card < count; ++card)
        printout.cards.append(view.cardContent(card));
    return printout;
}

void CardViewPrintable::printPages(QPrinter* printer, const QString& reportTitle)
{
    PrintCardPages(CardViewPrintout(m_view, m_listName), reportTitle, printer);
}

} // namespace velmora
