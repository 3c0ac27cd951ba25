#pragma once
// What every printed list has around its body: the report title (with the
// list's name) and the short date above, "Page n of m" below.

#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

namespace velmora {

class PrintedPageFrame {
public:
    // listName follows the report title: "Velmora - Locations".
    PrintedPageFrame(const QPainter& painter, QPrinter* printer, const QString& reportTitle,
                     const QString& listName);

    // The room left for the list on each page, in the painter's coordinates.
    QRectF body() const { return m_body; }
    void draw(QPainter& painter, int number, int count) const; // number from 1

private:
    QRectF m_page;
    QRectF m_body;
    qreal m_lineHeight = 0;
    QString m_title;
    QString m_date;
};

} // namespace velmora
