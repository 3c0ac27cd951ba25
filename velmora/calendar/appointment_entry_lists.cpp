/*
 * Supplies the fixed texts of the editor's lists, with each list index equal to the stored code,
 * and pairs the user's label names with the default label colours. LabelIndexOfColor maps a stored
 * colour value back to a list index for the label list.
 */
#include "velmora/calendar/appointment_entry_lists.h"

#include "foundation/color_ref.h"
#include "velmora/lists/frm_edit_label.h"
#include "velmora/shell/dm_velmora.h"


namespace velmora {

QStringList PriorityTexts()
{
    return {QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")};
}

QStringList StatusTexts()
{
    return {QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("Completed"),
            QStringLiteral("Waiting on someone esle"), QStringLiteral("Deferred")};
}

QStringList PercentTexts()
{
    return {QStringLiteral("0%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            QStringLiteral("100%")};
}

QStringList BusyStatusTexts()
{
    return {QStringLiteral("Free"), QStringLiteral("Tentative"), QStringLiteral("Busy"),
            QStringLiteral("Out of office")};
}

QList<EventLabel> EventLabels(const TDMVelmora& dm)
{
    const QList<QColor> colors = defaultCalendarLabelColors();
    const QStringList& names = dm.calendarLabels();
    QList<EventLabel> labels;
    // The label count follows the colour list: missing names become empty strings and extra names
    // are dropped.
    for (int index = 0; index < colors.size(); ++index)
        labels.append({index < names.size() ? names.at(index) : QString(), colors.at(index)});
    return labels;
}

int LabelIndexOfColor(const QList<EventLabel>& labels, qint64 colorRef)
{
    // Compares in stored integer form; when two labels share a colour the lower index wins.
    for (int index = 0; index < labels.size(); ++index)
        if (ColorRefOf(labels.at(index).color) == colorRef)
            return index;
    return -1;
}

} // namespace velmora
