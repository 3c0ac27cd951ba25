#pragma once
// Cards as printed pages: in the view's order, top to bottom in columns
// across each page, under the same title, date and page numbers as a
// printed table.

#include "components/card_view.h"
#include "components/printable.h"

namespace velmora {

struct CardPrintout {
    QString listName; // after the report title: "Velmora - Contacts"
    QList<CardContent> cards;
};

// The view's cards in its order, as they are printed.
CardPrintout CardViewPrintout(const CardView& view, const QString& listName);

// Draws the cards on the printer's pages; returns the number of pages.
int PrintCardPages(const CardPrintout& cards, const QString& reportTitle, QPrinter* printer);

// A card view handed to the print module: its cards are read when printed.
class CardViewPrintable : public Printable {
public:
    explicit CardViewPrintable(const CardView& view, QString listName = {})
        : m_view(view), m_listName(std::move(listName))
    {
    }
    void printPages(QPrinter* printer, const QString& reportTitle) override;

private:
    const CardView& m_view;
    QString m_listName;
};

} // namespace velmora
