#pragma once
// The category text of an item (names joined by ", ") and the mark the
// category picker shows beside a name that is not in the master list.

#include <QString>
#include <QStringList>

namespace velmora {

// Shown after a name that is not a row of Categories; never stored.
inline constexpr char kNotInMasterMark[] = " (not in Master Category List)";

QString RemoveNotInMasterMark(const QString& text);
QString WithNotInMasterMark(const QString& name);
bool HasNotInMasterMark(const QString& text);

// True when the two names are one category: names compare without case
// everywhere (the picker's list, the master list, the Categories table).
bool SameCategoryName(const QString& first, const QString& second);
// Ascending without case.
bool CategoryNameLess(const QString& first, const QString& second);

// The pieces of a text split at every "," and ";", marks removed, each
// trimmed; empty pieces stay (callers decide).
QStringList SplitCategoryText(const QString& text);

// The text sorted, each name once, without marks and empty names, joined by
// ", ". Of names equal but for case the first one given is kept.
QString NormalizeCategoryText(const QString& text);

} // namespace velmora
