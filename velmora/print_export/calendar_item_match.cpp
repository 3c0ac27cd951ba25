/*
 * Finds the stored row for an item's kind and UID by searching LinkInfo for the UID's segment,
 * then reads that row's stored SEQUENCE out of the same LinkInfo.
 */
#include "velmora/print_export/calendar_item_match.h"

#include "datastore/db_connection.h"
#include "datastore/link_segments.h"

#include <QVariant>

namespace velmora {

std::optional<StoredCalendarItem> FindStoredCalendarItem(DbConnection& db, CalendarItemKind kind, const QString& uid)
{
    const QString segment = FormatLinkSegment(QLatin1String(kInterchangeUidTag), uid);
    // Events and to-dos share ITask and are told apart by IsTask. RecurrenceState 0 or 1 keeps out
    // the deleted (3) and changed (4) occurrence rows, which would match the same UID.
    const QString sql = kind == CalendarItemKind::Journal
        ? QStringLiteral("SELECT NoteID FROM Notes WHERE instr(LinkInfo, ?1) > 0 LIMIT 1")
        : QStringLiteral("SELECT ITaskID FROM ITask WHERE IsTask %1 AND RecurrenceState IN (0, 1) "
                         "AND instr(LinkInfo, ?1) > 0 LIMIT 1")
              .arg(kind == CalendarItemKind::Todo ? QStringLiteral("<> 0") : QStringLiteral("= 0"));
    const QVariant id = db.scalar(sql, {segment});
    // No matching row means nothing was stored for this UID.
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    const QString linkSql = kind == CalendarItemKind::Journal
        ? QStringLiteral("SELECT LinkInfo FROM Notes WHERE NoteID = ?1")
        : QStringLiteral("SELECT LinkInfo FROM ITask WHERE ITaskID = ?1");
    const QString linkInfo = db.scalar(linkSql, {id}).toString();
    // A LinkInfo without a sequence segment yields 0 from toInt.
    return StoredCalendarItem{id.toLongLong(), LinkSegmentValue(linkInfo, QLatin1String(kInterchangeSequenceTag)).toInt()};
}

} // namespace velmora
