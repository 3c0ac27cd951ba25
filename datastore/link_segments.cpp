/*
 * Reads and rewrites one tag's segment inside LinkInfo text. A segment runs from the first opening
 * tag to the first closing tag after it. Both public functions work from that same span, so an
 * opening tag with no closing tag counts as no segment.
 */
#include "datastore/link_segments.h"

namespace velmora {

namespace {

struct SegmentSpan {
    qsizetype start = -1; // of "<tag>"
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1; // of "</tag>"
    qsizetype end = -1;      // past "</tag>"
};

SegmentSpan findSegment(const QString& linkInfo, const QString& tag)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    SegmentSpan span;
    // Only the first segment of the tag is found, and later ones are left alone.
    const qsizetype start = linkInfo.indexOf(open);
    if (start < 0)
        return span;
    // The search starts at the value. For example, in "<a></a>" the value runs from 3 to 3 and is
    // empty.
    const qsizetype closeAt = linkInfo.indexOf(close, start + open.size());
    if (closeAt < 0)
        return span;
    span.start = start;
    span.valueStart = start + open.size();
    span.valueEnd = closeAt;
    span.end = closeAt + close.size();
    return span;
}

} // namespace

QString FormatLinkSegment(const QString& tag, const QString& identifier)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + identifier + QStringLiteral("</") + tag + QLatin1Char('>');
}

QString LinkSegmentValue(const QString& linkInfo, const QString& tag)
{
    const SegmentSpan span = findSegment(linkInfo, tag);
    return span.start < 0 ? QString() : linkInfo.mid(span.valueStart, span.valueEnd - span.valueStart);
}

QString WithLinkSegment(const QString& linkInfo, const QString& tag, const QString& identifier)
{
    const SegmentSpan span = findSegment(linkInfo, tag);
    const QString segment = identifier.isEmpty() ? QString() : FormatLinkSegment(tag, identifier);
    // A missing segment is appended at the end. With an empty identifier nothing is added and the
    // text is returned unchanged.
    if (span.start < 0)
        return linkInfo + segment;
    QString result = linkInfo;
    // The whole span, tags included, is replaced, so a removal joins the text on either side.
    result.replace(span.start, span.end - span.start, segment);
    return result;
}

} // namespace velmora
