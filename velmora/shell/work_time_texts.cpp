/*
 * Builds the 48 half-hour work-time texts and checks a chosen start and end against each other.
 */
#include "velmora/shell/work_time_texts.h"

#include "foundation/date_texts.h"

#include <QLocale>
#include <QTime>

namespace velmora {

QStringList workTimeTexts()
{
    QStringList texts;
    texts.reserve(48);
    const QLocale c = QLocale::c();
    for (int i = 0; i < 48; ++i)
        texts << c.toString(QTime(i / 2, (i % 2) * 30), QStringLiteral("h:mm AP"));
    return texts;
}

QString workTimeWarning(const QString& start, const QString& end)
{
    const QString notATime = QStringLiteral("You must enter a vaild time.");
    if (!IsTimeText(start) || !IsTimeText(end))
        return notATime;
    // Equal times are refused as well, for example a start and end both at 9:00 AM.
    if (TimeOfText(start) >= TimeOfText(end))
        return QStringLiteral("The start time you entered should occur before the end time.");
    return {};
}

} // namespace velmora
