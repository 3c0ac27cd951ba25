#include "components/scheduler/scheduler_time_zones.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace velmora {

const QList<SchedulerTimeZone>& SchedulerTimeZoneList()
{
    static const QList<SchedulerTimeZone> zones = [] {
        struct Entry {
            int offset;
            SchedulerTimeZone zone;
        };
        std::vector<Entry> entries;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const QTimeZone zone(id);
            if (!zone.isValid())
                continue;
            const int offset = zone.standardTimeOffset(now);
            const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
            const int minutes = std::abs(offset) / 60;
            const QString name = QStringLiteral("(UTC%1%2:%3) %4")
                                     .arg(sign)
                                     .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                     .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(id));
            entries.push_back({offset, {id, name}});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.offset != b.offset ? a.offset < b.offset : a.zone.id < b.zone.id;
        });
        QList<SchedulerTimeZone> list;
        for (Entry& entry : entries)
            list.append(std::move(entry.zone));
        return list;
    }();
    return zones;
}

int SchedulerTimeZoneOffsetMinutes(int zoneIndex)
{
    const QList<SchedulerTimeZone>& zones = SchedulerTimeZoneList();
    if (zoneIndex < 0 || zoneIndex >= zones.size())
        return 0;
    const QDateTime now = QDateTime::currentDateTime();
    const QTimeZone zone(zones.at(zoneIndex).id);
    return (zone.offsetFromUtc(now) - now.offsetFromUtc()) / 60;
}

} // namespace velmora
