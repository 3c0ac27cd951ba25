#pragma once
// The fixed choices of the appointment editor's lists: priority, status,
// percent, busy state and the calendar's labels with their colours.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class TDMVelmora;

QStringList PriorityTexts();   // Importance 0..2
QStringList StatusTexts();     // Status 0..4
QStringList PercentTexts();    // "0%" .. "100%" in steps of 25
QStringList BusyStatusTexts(); // BusyStatus 0..3

// The Label value an item gets when no label is chosen.
inline constexpr int kNoLabelColor = 0xFFFFFF;

struct EventLabel {
    QString name;
    QColor color;
};
// The user's ten label names with the calendar's label colours.
QList<EventLabel> EventLabels(const TDMVelmora& dm);
// The first label of that stored colour (0x00BBGGRR), -1 for none.
int LabelIndexOfColor(const QList<EventLabel>& labels, qint64 colorRef);

} // namespace velmora
