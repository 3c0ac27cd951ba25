/*
 * Builds the fixed list of zones the time rulers offer, once per process, from a table of Windows
 * zone ids. Each id is resolved through Qt to its default IANA id, and any entry Qt cannot load is
 * marked unavailable. A second cached list holds ready QTimeZone objects at the same indices.
 * Lookups by stored index use that second list and return an invalid zone for anything unusable,
 * which SchedulerZoneOrSystem turns into the system zone. SchedulerZoneTime converts a wall-clock
 * minute from one zone to another and settles the skipped or repeated hour around an offset change
 * by testing candidate offsets.
 */
#include "components/scheduler/scheduler_time_zones.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// One table row: the Windows zone id that Qt maps to an IANA zone, and the label users see, stored
// as UTF-8 and decoded once into the list.
struct ZoneName {
    const char* windowsId;
    const char* displayName;
};

// The settings keep a zone as its position in this table: entries are only
// ever appended at the end, never reordered or removed, or the users' stored
// choices would point at other zones. A zone that disappears stays here and
// is marked unavailable at run time.
constexpr ZoneName kZoneNames[] = {
    {"Dateline Standard Time", "(UTC-12:00) International Date Line West"},
    {"UTC-11", "(UTC-11:00) Coordinated Universal Time-11"},
    {"Aleutian Standard Time", "(UTC-10:00) Aleutian Islands"},
    {"Hawaiian Standard Time", "(UTC-10:00) Hawaii"},
    {"Marquesas Standard Time", "(UTC-09:30) Marquesas Islands"},
    {"Alaskan Standard Time", "(UTC-09:00) Alaska"},
    {"UTC-09", "(UTC-09:00) Coordinated Universal Time-09"},
    {"Pacific Standard Time (Mexico)", "(UTC-08:00) Baja California"},
    {"UTC-08", "(UTC-08:00) Coordinated Universal Time-08"},
    {"Pacific Standard Time", "(UTC-08:00) Pacific Time (US & Canada)"},
    {"US Mountain Standard Time", "(UTC-07:00) Arizona"},
    {"Mountain Standard Time (Mexico)", "(UTC-07:00) Chihuahua, La Paz, Mazatlan"},
    {"Mountain Standard Time", "(UTC-07:00) Mountain Time (US & Canada)"},
    {"Yukon Standard Time", "(UTC-07:00) Yukon"},
    {"Central America Standard Time", "(UTC-06:00) Central America"},
    {"Central Standard Time", "(UTC-06:00) Central Time (US & Canada)"},
    {"Easter Island Standard Time", "(UTC-06:00) Easter Island"},
    {"Central Standard Time (Mexico)", "(UTC-06:00) Guadalajara, Mexico City, Monterrey"},
    {"Canada Central Standard Time", "(UTC-06:00) Saskatchewan"},
    {"SA Pacific Standard Time", "(UTC-05:00) Bogota, Lima, Quito, Rio Branco"},
    {"Eastern Standard Time (Mexico)", "(UTC-05:00) Chetumal"},
    {"Eastern Standard Time", "(UTC-05:00) Eastern Time (US & Canada)"},
    {"Haiti Standard Time", "(UTC-05:00) Haiti"},
    {"Cuba Standard Time", "(UTC-05:00) Havana"},
    {"US Eastern Standard Time", "(UTC-05:00) Indiana (East)"},
    {"Turks And Caicos Standard Time", "(UTC-05:00) Turks and Caicos"},
    {"Paraguay Standard Time", "(UTC-04:00) Asuncion"},
    {"Atlantic Standard Time", "(UTC-04:00) Atlantic Time (Canada)"},
    {"Venezuela Standard Time", "(UTC-04:00) Caracas"},
    {"Central Brazilian Standard Time", "(UTC-04:00) Cuiaba"},
    {"SA Western Standard Time", "(UTC-04:00) Georgetown, La Paz, Manaus, San Juan"},
    {"Pacific SA Standard Time", "(UTC-04:00) Santiago"},
    {"Newfoundland Standard Time", "(UTC-03:30) Newfoundland"},
    {"Tocantins Standard Time", "(UTC-03:00) Araguaina"},
    {"E. South America Standard Time", "(UTC-03:00) Brasilia"},
    {"SA Eastern Standard Time", "(UTC-03:00) Cayenne, Fortaleza"},
    {"Argentina Standard Time", "(UTC-03:00) City of Buenos Aires"},
    {"Greenland Standard Time", "(UTC-03:00) Greenland"},
    {"Montevideo Standard Time", "(UTC-03:00) Montevideo"},
    {"Magallanes Standard Time", "(UTC-03:00) Punta Arenas"},
    {"Saint Pierre Standard Time", "(UTC-03:00) Saint Pierre and Miquelon"},
    {"Bahia Standard Time", "(UTC-03:00) Salvador"},
    {"UTC-02", "(UTC-02:00) Coordinated Universal Time-02"},
    {"Azores Standard Time", "(UTC-01:00) Azores"},
    {"Cape Verde Standard Time", "(UTC-01:00) Cabo Verde Is."},
    {"UTC", "(UTC) Coordinated Universal Time"},
    {"GMT Standard Time", "(UTC+00:00) Dublin, Edinburgh, Lisbon, London"},
    {"Greenwich Standard Time", "(UTC+00:00) Monrovia, Reykjavik"},
    {"Sao Tome Standard Time", "(UTC+00:00) Sao Tome"},
    {"Morocco Standard Time", "(UTC+01:00) Casablanca"},
    {"W. Europe Standard Time", "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"},
    {"Central Europe Standard Time", "(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague"},
    {"Romance Standard Time", "(UTC+01:00) Brussels, Copenhagen, Madrid, Paris"},
    {"Central European Standard Time", "(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb"},
    {"W. Central Africa Standard Time", "(UTC+01:00) West Central Africa"},
    {"Jordan Standard Time", "(UTC+02:00) Amman"},
    {"GTB Standard Time", "(UTC+02:00) Athens, Bucharest"},
    {"Middle East Standard Time", "(UTC+02:00) Beirut"},
    {"Egypt Standard Time", "(UTC+02:00) Cairo"},
    {"E. Europe Standard Time", "(UTC+02:00) Chisinau"},
    {"Syria Standard Time", "(UTC+02:00) Damascus"},
    {"West Bank Standard Time", "(UTC+02:00) Gaza, Hebron"},
    {"South Africa Standard Time", "(UTC+02:00) Harare, Pretoria"},
    {"FLE Standard Time", "(UTC+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius"},
    {"Israel Standard Time", "(UTC+02:00) Jerusalem"},
    {"South Sudan Standard Time", "(UTC+02:00) Juba"},
    {"Kaliningrad Standard Time", "(UTC+02:00) Kaliningrad"},
    {"Sudan Standard Time", "(UTC+02:00) Khartoum"},
    {"Libya Standard Time", "(UTC+02:00) Tripoli"},
    {"Namibia Standard Time", "(UTC+02:00) Windhoek"},
    {"Arabic Standard Time", "(UTC+03:00) Baghdad"},
    {"Turkey Standard Time", "(UTC+03:00) Istanbul"},
    {"Arab Standard Time", "(UTC+03:00) Kuwait, Riyadh"},
    {"Belarus Standard Time", "(UTC+03:00) Minsk"},
    {"Russian Standard Time", "(UTC+03:00) Moscow, St. Petersburg"},
    {"E. Africa Standard Time", "(UTC+03:00) Nairobi"},
    {"Volgograd Standard Time", "(UTC+03:00) Volgograd"},
    {"Iran Standard Time", "(UTC+03:30) Tehran"},
    {"Arabian Standard Time", "(UTC+04:00) Abu Dhabi, Muscat"},
    {"Astrakhan Standard Time", "(UTC+04:00) Astrakhan, Ulyanovsk"},
    {"Azerbaijan Standard Time", "(UTC+04:00) Baku"},
    {"Russia Time Zone 3", "(UTC+04:00) Izhevsk, Samara"},
    {"Mauritius Standard Time", "(UTC+04:00) Port Louis"},
    {"Saratov Standard Time", "(UTC+04:00) Saratov"},
    {"Georgian Standard Time", "(UTC+04:00) Tbilisi"},
    {"Caucasus Standard Time", "(UTC+04:00) Yerevan"},
    {"Afghanistan Standard Time", "(UTC+04:30) Kabul"},
    {"West Asia Standard Time", "(UTC+05:00) Ashgabat, Tashkent"},
    {"Ekaterinburg Standard Time", "(UTC+05:00) Ekaterinburg"},
    {"Pakistan Standard Time", "(UTC+05:00) Islamabad, Karachi"},
    {"Qyzylorda Standard Time", "(UTC+05:00) Qyzylorda"},
    {"India Standard Time", "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi"},
    {"Sri Lanka Standard Time", "(UTC+05:30) Sri Jayawardenepura"},
    {"Nepal Standard Time", "(UTC+05:45) Kathmandu"},
    {"Central Asia Standard Time", "(UTC+06:00) Astana"},
    {"Bangladesh Standard Time", "(UTC+06:00) Dhaka"},
    {"Omsk Standard Time", "(UTC+06:00) Omsk"},
    {"Myanmar Standard Time", "(UTC+06:30) Yangon (Rangoon)"},
    {"SE Asia Standard Time", "(UTC+07:00) Bangkok, Hanoi, Jakarta"},
    {"Altai Standard Time", "(UTC+07:00) Barnaul, Gorno-Altaysk"},
    {"W. Mongolia Standard Time", "(UTC+07:00) Hovd"},
    {"North Asia Standard Time", "(UTC+07:00) Krasnoyarsk"},
    {"N. Central Asia Standard Time", "(UTC+07:00) Novosibirsk"},
    {"Tomsk Standard Time", "(UTC+07:00) Tomsk"},
    {"China Standard Time", "(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi"},
    {"North Asia East Standard Time", "(UTC+08:00) Irkutsk"},
    {"Singapore Standard Time", "(UTC+08:00) Kuala Lumpur, Singapore"},
    {"W. Australia Standard Time", "(UTC+08:00) Perth"},
    {"Taipei Standard Time", "(UTC+08:00) Taipei"},
    {"Ulaanbaatar Standard Time", "(UTC+08:00) Ulaanbaatar"},
    {"Aus Central W. Standard Time", "(UTC+08:45) Eucla"},
    {"Transbaikal Standard Time", "(UTC+09:00) Chita"},
    {"Tokyo Standard Time", "(UTC+09:00) Osaka, Sapporo, Tokyo"},
    {"North Korea Standard Time", "(UTC+09:00) Pyongyang"},
    {"Korea Standard Time", "(UTC+09:00) Seoul"},
    {"Yakutsk Standard Time", "(UTC+09:00) Yakutsk"},
    {"Cen. Australia Standard Time", "(UTC+09:30) Adelaide"},
    {"AUS Central Standard Time", "(UTC+09:30) Darwin"},
    {"E. Australia Standard Time", "(UTC+10:00) Brisbane"},
    {"AUS Eastern Standard Time", "(UTC+10:00) Canberra, Melbourne, Sydney"},
    {"West Pacific Standard Time", "(UTC+10:00) Guam, Port Moresby"},
    {"Tasmania Standard Time", "(UTC+10:00) Hobart"},
    {"Vladivostok Standard Time", "(UTC+10:00) Vladivostok"},
    {"Lord Howe Standard Time", "(UTC+10:30) Lord Howe Island"},
    {"Bougainville Standard Time", "(UTC+11:00) Bougainville Island"},
    {"Russia Time Zone 10", "(UTC+11:00) Chokurdakh"},
    {"Magadan Standard Time", "(UTC+11:00) Magadan"},
    {"Norfolk Standard Time", "(UTC+11:00) Norfolk Island"},
    {"Sakhalin Standard Time", "(UTC+11:00) Sakhalin"},
    {"Central Pacific Standard Time", "(UTC+11:00) Solomon Is., New Caledonia"},
    {"Russia Time Zone 11", "(UTC+12:00) Anadyr, Petropavlovsk-Kamchatsky"},
    {"New Zealand Standard Time", "(UTC+12:00) Auckland, Wellington"},
    {"UTC+12", "(UTC+12:00) Coordinated Universal Time+12"},
    {"Fiji Standard Time", "(UTC+12:00) Fiji"},
    {"Kamchatka Standard Time", "(UTC+12:00) Petropavlovsk-Kamchatsky - Old"},
    {"Chatham Islands Standard Time", "(UTC+12:45) Chatham Islands"},
    {"UTC+13", "(UTC+13:00) Coordinated Universal Time+13"},
    {"Samoa Standard Time", "(UTC+13:00) Samoa"},
    {"Tonga Standard Time", "(UTC+13:00) Nuku'alofa"},
    {"Line Islands Standard Time", "(UTC+14:00) Kiritimati Island"},
};

// Zone objects are costly to make; the rulers ask for them on every paint.
const QList<QTimeZone>& zoneObjects()
{
    // This list is built from SchedulerTimeZoneList in the same order, so an index means the same
    // zone in both lists. A function-local static is initialised only once, even when first called
    // from several threads.
    static const QList<QTimeZone> zones = [] {
        QList<QTimeZone> list;
        // Unavailable entries get a default-constructed QTimeZone, which is invalid. They keep
        // their slot, and SchedulerTimeZoneAt returns an invalid zone for them.
        for (const SchedulerTimeZone& entry : SchedulerTimeZoneList())
            list.append(entry.available ? QTimeZone(entry.ianaId) : QTimeZone());
        return list;
    }();
    return zones;
}

} // namespace

const QList<SchedulerTimeZone>& SchedulerTimeZoneList()
{
    static const QList<SchedulerTimeZone> zones = [] {
        QList<SchedulerTimeZone> list;
        // The table's size is known at compile time, so the list reserves it in one step.
        list.reserve(qsizetype(std::size(kZoneNames)));
        for (const ZoneName& name : kZoneNames) {
            SchedulerTimeZone zone;
            zone.windowsId = name.windowsId;
            zone.displayName = QString::fromUtf8(name.displayName);
            // The Qt mapping gives an empty id when it knows no zone for the Windows id; the
            // availability test then fails on the empty check.
            zone.ianaId = QTimeZone::windowsIdToDefaultIanaId(zone.windowsId);
            // Not isTimeZoneIdAvailable(): it leaves out aliases such as
            // "Asia/Calcutta" and the "Etc/" zones, which load fine.
            zone.available = !zone.ianaId.isEmpty() && QTimeZone(zone.ianaId).isValid();
            // Every row yields one entry, available or not. List index and table position
            // therefore always match, which keeps stored indices pointing at the same zones.
            list.append(std::move(zone));
        }
        return list;
    }();
    return zones;
}

QTimeZone SchedulerTimeZoneAt(int index)
{
    const QList<QTimeZone>& zones = zoneObjects();
    // Negative and too-large indices, including the -1 that stands for the system zone, give an
    // invalid zone instead of an out-of-range access.
    if (index < 0 || index >= zones.size())
        return {};
    return zones.at(index);
}

int SchedulerTimeZoneIndexOf(const QString& displayName)
{
    const QList<SchedulerTimeZone>& zones = SchedulerTimeZoneList();
    // A linear search in table order. Unavailable entries never match, so a name whose zone the
    // system lacks gives -1; if a name were repeated, the first available entry would win.
    for (int i = 0; i < zones.size(); ++i) {
        if (zones.at(i).available && zones.at(i).displayName == displayName)
            return i;
    }
    return -1;
}

QTimeZone SchedulerZoneOrSystem(const QTimeZone& zone)
{
    // Invalid zones, such as those SchedulerTimeZoneAt returns for unavailable entries, fall back
    // to the system zone.
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDateTime SchedulerZoneTime(QDate day, int minuteOfDay, const QTimeZone& from, const QTimeZone& to)
{
    const QTimeZone source = SchedulerZoneOrSystem(from);
    // The wall-clock reading taken as if it were UTC; the moment is that less
    // the offset in force then. Around a change the offset a day before and a
    // day after are the only candidates.
    const QDateTime wall = QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(qint64(minuteOfDay) * 60);
    // The offsets a day before and a day after the reading serve as the offsets before and after
    // any nearby change. With no change they are equal, early and late coincide, and the first
    // test picks that moment.
    const int before = source.offsetFromUtc(wall.addDays(-1));
    const int after = source.offsetFromUtc(wall.addDays(1));
    // Subtracting the larger offset gives the earlier candidate moment; subtracting the smaller
    // gives the later one.
    const QDateTime early = wall.addSecs(-std::max(before, after));
    const QDateTime late = wall.addSecs(-std::min(before, after));
    // Spring example, Europe/Berlin at 02:30 on the change day: before is 3600 and after is 7200.
    // At early (00:30 UTC) the offset is 3600, not 7200, and at late (01:30 UTC) it is 7200, not
    // 3600. Neither test holds, so wall minus 3600 gives 01:30 UTC, which Berlin shows as 03:30.
    QDateTime moment;
    // The earlier candidate is tested first, so a reading shown twice resolves to its first
    // moment. Autumn example, Berlin at 02:30: before is 7200 and after is 3600. At early (00:30
    // UTC) the offset is still 7200, so early is taken.
    if (source.offsetFromUtc(early) == std::max(before, after))
        moment = early;
    else if (source.offsetFromUtc(late) == std::min(before, after))
        moment = late;
    else
        moment = wall.addSecs(-before); // skipped: read with the offset before the change
    // toTimeZone keeps the moment and changes only how it reads; an invalid target reads it in the
    // system zone.
    return moment.toTimeZone(SchedulerZoneOrSystem(to));
}

} // namespace velmora
