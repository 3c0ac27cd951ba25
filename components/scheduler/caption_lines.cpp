#include "components/scheduler/caption_lines.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora {

namespace {

const QChar kEllipsis(0x2026);

// A cut word keeps a few letters, else it says nothing.
constexpr int kShortestCut = 3;

// The start of the word and an ellipsis, in the room; empty when too few
// letters would show.
QString cutWord(const QString& word, const QFontMetrics& metrics, int room)
{
    QString cut = word;
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + kEllipsis) > room)
        cut.chop(1);
    if (cut.size() < std::min<qsizetype>(kShortestCut, word.size()))
        return QString();
    return cut + kEllipsis;
}

} // namespace

QStringList CaptionLines(const QString& text, const QFontMetrics& metrics, qreal width, int maxLines)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = text.split(space, Qt::SkipEmptyParts);
    QStringList lines;
    const int room = int(width);
    if (words.isEmpty() || maxLines < 1 || room <= 0)
        return lines;
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= room; };

    qsizetype next = 0;
    while (next < words.size() && lines.size() < maxLines) {
        QString line;
        qsizetype taken = next;
        while (taken < words.size()) {
            const QString longer = line.isEmpty() ? words[taken] : line + QLatin1Char(' ') + words[taken];
            if (!fits(longer))
                break;
            line = longer;
            ++taken;
        }
        if (taken == next) {
            // The word alone is too wide: its start, cut, ends the text.
            const QString cut = cutWord(words[next], metrics, room);
            if (cut.isEmpty())
                break;
            lines << cut;
            return lines;
        }
        const bool lastLine = lines.size() == maxLines - 1;
        if (lastLine && taken < words.size()) {
            // Words left over: say so on the last line, dropping words until the mark fits.
            QStringList kept = words.mid(next, taken - next);
            while (!kept.isEmpty() && !fits(kept.join(QLatin1Char(' ')) + kEllipsis))
                kept.removeLast();
            if (kept.isEmpty()) {
                const QString cut = cutWord(words[next], metrics, room);
                if (!cut.isEmpty())
                    lines << cut;
                return lines;
            }
            lines << kept.join(QLatin1Char(' ')) + kEllipsis;
            return lines;
        }
        lines << line;
        next = taken;
    }
    if (next < words.size() && !lines.isEmpty() && !lines.back().endsWith(kEllipsis)) {
        // A cut word stopped the lines early: mark the last one as going on.
        QString& last = lines.back();
        while (!fits(last + kEllipsis) && last.contains(QLatin1Char(' ')))
            last.truncate(last.lastIndexOf(QLatin1Char(' ')));
        if (fits(last + kEllipsis))
            last += kEllipsis;
    }
    return lines;
}

} // namespace velmora
