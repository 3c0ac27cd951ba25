/*
 * Formats a time as hours and minutes, in a 12-hour pattern when the locale's short time format
 * holds an am/pm marker.
 */
#include "components/scheduler/compact_time_text.h"

#include <QLocale>

namespace velmora {

QString CompactTimeText(QTime time)
{
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    const bool twelveHours = format.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    return QLocale().toString(time, twelveHours ? QStringLiteral("h:mm AP") : QStringLiteral("H:mm"));
}

} // namespace velmora
