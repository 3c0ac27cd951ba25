/*
 * Builds the short label that reports use for an item: the word for its kind, then its subject in
 * quotes, or its UID when the subject is empty.
 */
#include "velmora/print_export/calendar_item.h"

namespace velmora {

QString DescribeCalendarItem(const CalendarItem& item)
{
    const char* what = item.kind == CalendarItemKind::Event ? "event"
        : item.kind == CalendarItemKind::Todo               ? "to-do"
                                                            : "journal entry";
    return QStringLiteral("The %1 \"%2\"").arg(QLatin1String(what), item.subject.isEmpty() ? item.uid : item.subject);
}

} // namespace velmora
