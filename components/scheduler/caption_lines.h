#pragma once
// An event's text broken into the lines of a small box: only between words,
// a word too long for the box cut with an ellipsis, and nothing at all when
// not even the start of a word fits (the box's colour and hint say enough).

#include <QFontMetrics>
#include <QStringList>

namespace velmora {

// At most maxLines lines, each no wider than width; the last ends in an
// ellipsis when words are left over.
QStringList CaptionLines(const QString& text, const QFontMetrics& metrics, qreal width, int maxLines);

} // namespace velmora
