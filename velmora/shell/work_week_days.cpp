/*
 * Keeps which of the seven work-week boxes are ticked and maps each box to a weekday counted from
 * the chosen first day. It converts the ticks to and from a weekday bit mask. Changing the first
 * day moves the ticks so each stays with its day name.
 */
#include "velmora/shell/work_week_days.h"

#include "foundation/date_texts.h"

namespace velmora {

QStringList firstDayOfWeekNames()
{
    return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

// Example: with first day 0 and box 1 (Monday) ticked, after setFirstDay(1) box 0 is Monday and
// becomes the ticked box. Labels can serve as keys because each box shows a different day.
void WorkWeekDays::setFirstDay(int firstDay)
{
    // Ticks follow their day's name, not their box.
    QStringList remembered;
    for (int box = 0; box < 7; ++box) {
        if (isTicked(box))
            remembered << label(box);
    }
    m_ticked.fill(false);
    m_firstDay = firstDay;
    for (int box = 0; box < 7; ++box)
        setTicked(box, remembered.contains(label(box)));
}

// dayOfBox gives 0 to 6, so the dates used run from Sunday 1 January to Saturday 7 January.
QString WorkWeekDays::label(int box) const
{
    // 1 January 2023 was a Sunday.
    return ShortDayName(DateTime::fromParts(2023, 1, 1).addDays(dayOfBox(box)));
}

QStringList WorkWeekDays::labels() const
{
    QStringList names;
    for (int box = 0; box < 7; ++box)
        names << label(box);
    return names;
}

int WorkWeekDays::mask() const
{
    int mask = 0;
    for (int box = 0; box < 7; ++box) {
        // Example: with first day 1 and boxes 0 and 4 ticked, the days are 1 and 5, giving 2 | 32
        // = 34.
        if (isTicked(box))
            mask |= 1 << dayOfBox(box);
    }
    return mask;
}

void WorkWeekDays::setMask(int mask)
{
    // Every box is set, ticked or not, so earlier ticks are overwritten. Bits above 6 have no box
    // and are ignored.
    for (int box = 0; box < 7; ++box)
        setTicked(box, (mask & (1 << dayOfBox(box))) != 0);
}

} // namespace velmora
