#pragma once
// LinkInfo holds "<tag>identifier</tag>" segments one after the other, each
// owned by one outside party. These read and replace one tag's segment and
// leave every other segment and any other text as it was.

#include <QString>

namespace velmora {

// The tags the import and export keep: the item's iCalendar/vCard UID and
// its SEQUENCE, so a second import of the same file finds the item again.
inline constexpr const char* kInterchangeUidTag = "eUID";
inline constexpr const char* kInterchangeSequenceTag = "eSequence";

QString FormatLinkSegment(const QString& tag, const QString& identifier);
// Empty when the text holds no segment of the tag.
QString LinkSegmentValue(const QString& linkInfo, const QString& tag);
// The text with the tag's segment replaced (or appended); an empty
// identifier removes the segment.
QString WithLinkSegment(const QString& linkInfo, const QString& tag, const QString& identifier);

} // namespace velmora
