#pragma once
// The work day's start and end as the Options dialog offers and checks them.

#include <QString>
#include <QStringList>

namespace velmora {

// "12:00 AM", "12:30 AM" ... "11:30 PM": the texts stored for the work
// time, the same in every locale.
QStringList workTimeTexts();

// Why the work time cannot be taken: "You must enter a vaild time." for a
// start or end that is no time, the start-before-end warning when the start
// is not before the end; empty when it can.
QString workTimeWarning(const QString& start, const QString& end);

} // namespace velmora
