/*
 * Parses the output of pdftotext -bbox into each page's words with their boxes, and builds a month
 * grid from such words. The grid's constructor picks the day numbers 1..daysInMonth in reading
 * order and notes the top of each row of numbers. box() derives a day's rectangle from its own
 * number, the next day's number and the next row. countIn() and wordsIn() then pick the words
 * whose centre lies in that rectangle.
 */
#include "tests/support/pdf_words.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace velmora::test {

QList<QList<PdfWord>> PdfWords(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // An empty list when pdftotext does not end within 20 s.
    if (!pdftotext.waitForFinished(20000))
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<PdfWord>> pages;
    // The text before the first "<page " is the document head, hence mid(1); each remaining chunk
    // is one page.
    for (const QString& page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<PdfWord> words;
        for (const QRegularExpressionMatch& match : word.globalMatch(page)) {
            const qreal x1 = match.captured(1).toDouble(), y1 = match.captured(2).toDouble();
            const qreal x2 = match.captured(3).toDouble(), y2 = match.captured(4).toDouble();
            QString text = match.captured(5);
            // Undoes the XML escapes pdftotext writes; NFKC then turns ligature glyphs back into
            // their letters.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            words << PdfWord{text.normalized(QString::NormalizationForm_KC), QRectF(QPointF(x1, y1), QPointF(x2, y2))};
        }
        pages << words;
    }
    return pages;
}

QList<PdfWord> WordsNamed(const QList<PdfWord>& words, const QString& text)
{
    QList<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.text == text)
            found << word;
    return found;
}

PdfMonthGrid::PdfMonthGrid(const QList<PdfWord>& words, int daysInMonth, int firstColumn, const QString& headerWord)
    : m_words(words)
    , m_days(daysInMonth)
    , m_firstColumn(firstColumn)
{
    const QList<PdfWord> header = WordsNamed(words, headerWord);
    const QList<PdfWord> footer = WordsNamed(words, QStringLiteral("Page"));
    // Without the header the grid starts at the page top; without a "Page" footer m_bottom stays
    // 1e6.
    const qreal top = header.isEmpty() ? 0 : header.first().box.bottom();
    if (!footer.isEmpty())
        m_bottom = footer.first().box.top();
    QList<PdfWord> numbers;
    for (const PdfWord& word : words) {
        // Day numbers only: "+3 more" holds a number too.
        bool number = word.text.size() <= 2 && !word.text.isEmpty() && word.text.front().isDigit();
        const int day = number ? word.text.toInt(&number) : 0;
        if (number && day >= 1 && day <= 31 && word.box.top() > top && word.box.top() < m_bottom)
            numbers << word;
    }
    // Reading order: row by row (numbers of one row share their top), then left to right.
    std::sort(numbers.begin(), numbers.end(), [](const PdfWord& a, const PdfWord& b) {
        // Tops within 2 points count as one row.
        if (std::abs(a.box.top() - b.box.top()) > 2)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    for (const PdfWord& word : numbers)
        if (m_rowTops.isEmpty() || word.box.top() - m_rowTops.last() > 2)
            m_rowTops << word.box.top();
    // Takes the first run 1, 2, 3... in reading order: a row "29 30 31 1 2" passes over the
    // previous month's 29..31, and once daysInMonth is reached the next month's 1 and 2 are
    // ignored.
    int next = 1;
    for (const PdfWord& word : numbers)
        if (next <= m_days && word.text.toInt() == next)
            m_numbers.insert(next++, word.box);
}

QRectF PdfMonthGrid::box(int day) const
{
    const QRectF number = m_numbers.value(day);
    const qreal pad = 6;
    // Example: firstColumn 3 and day 4 give (3+3)%7 = 6, the last column, whose box runs open to
    // the right, as does the box of the month's last day.
    const int column = (m_firstColumn + day - 1) % 7;
    const qreal right = column != 6 && day < m_days ? m_numbers.value(day + 1).left() - pad : 1e6;
    // The last week ends where the next month's first days begin, if shown.
    qreal bottom = m_bottom;
    // The first row of numbers starting more than 2 points below this day's number ends the box;
    // for the last row the bottom stays m_bottom.
    for (qreal top : m_rowTops)
        if (top > number.top() + 2) {
            bottom = top;
            break;
        }
    return QRectF(QPointF(number.left() - pad, number.top()), QPointF(right, bottom));
}

int PdfMonthGrid::countIn(int day, const QString& text) const
{
    int count = 0;
    // box(day) is recomputed for each word of that text.
    for (const PdfWord& word : WordsNamed(m_words, text))
        if (box(day).contains(word.box.center()))
            ++count;
    return count;
}

QList<PdfWord> PdfMonthGrid::wordsIn(int day) const
{
    QList<PdfWord> found;
    for (const PdfWord& word : m_words)
        if (box(day).contains(word.box.center()))
            found << word;
    return found;
}

} // namespace velmora::test
