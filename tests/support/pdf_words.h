#pragma once
// Where the words of a printed PDF stand (pdftotext -bbox), and the day
// boxes of a printed month found from where its day numbers stand.

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

namespace velmora::test {

struct PdfWord {
    QString text;
    QRectF box; // in PDF points, y downwards
};

// The words of each page with their places.
QList<QList<PdfWord>> PdfWords(const QString& path);
QList<PdfWord> WordsNamed(const QList<PdfWord>& words, const QString& text);

// A month printed as a grid of weeks: the box of each day reaches from its
// number to the numbers of the next day and of the same weekday a week on.
class PdfMonthGrid {
public:
    // firstColumn: the column (0..6) of day 1. The numbers are read in the
    // page's order from the first "1" under the weekday header, so the
    // neighbouring months' days before it are passed over.
    PdfMonthGrid(const QList<PdfWord>& words, int daysInMonth, int firstColumn,
                 const QString& headerWord = QStringLiteral("Sun"));

    bool complete() const { return m_numbers.size() == m_days; }
    QRectF box(int day) const;
    // The words of that text inside the day's box.
    int countIn(int day, const QString& text) const;
    QList<PdfWord> wordsIn(int day) const;

private:
    QList<PdfWord> m_words;
    QMap<int, QRectF> m_numbers;
    QList<qreal> m_rowTops; // of the rows of day numbers, top to bottom
    int m_days;
    int m_firstColumn;
    qreal m_bottom = 1e6;
};

} // namespace velmora::test
