#pragma once
// The user's names of the scheduler's ten labels under "Calendar Label":
// read at start and by the label names dialog, written by that dialog.

#include <QStringList>

namespace velmora {

inline constexpr int kCalendarLabelCount = 10;

// The scheduler's own captions, labels 1 to 10.
QStringList defaultCalendarLabels();
// The value names, labels 1 to 10, spelled as they have always been stored.
QStringList calendarLabelValueNames();

// The ten names. A missing value reads as an empty name; a missing key, or
// a value that cannot be read as text, gives the ten default captions
// (logged, never shown).
QStringList ReadCalendarLabels();
// Writes the ten names, creating the key; a failure is logged only. False
// then, or when not given ten names.
bool WriteCalendarLabels(const QStringList& labels);

} // namespace velmora
