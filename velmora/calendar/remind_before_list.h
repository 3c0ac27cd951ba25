#pragma once
// The remind-before choices of the item editors and their reading as minutes.

#include <QString>
#include <QStringList>

namespace velmora {

inline constexpr char kDefaultRemindBeforeText[] = "15 minutes";

// "0 minute" ... "2 weeks", in the order the list offers them.
QStringList RemindBeforeTexts();
// The minutes a text stands for: the number before its first unit word
// (minute, hour, day, week, without case); -1 when it names none.
int RemindBeforeMinutes(const QString& text);
// The list's own text for the minutes when it has one, else a text that
// reads back as those minutes.
QString RemindBeforeText(int minutes);

} // namespace velmora
