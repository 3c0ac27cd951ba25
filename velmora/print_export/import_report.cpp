/*
 * Turns an import's outcome into one line: cancellation first, then the refusing error with its
 * line when known, else the three counts.
 */
#include "velmora/print_export/import_report.h"

namespace velmora {

QString ImportReport::summary() const
{
    if (cancelled)
        return QStringLiteral("The import was cancelled; nothing was changed.");
    if (!error.isEmpty())
        return errorLine > 0 ? QStringLiteral("Line %1: %2").arg(errorLine).arg(error) : error;
    return QStringLiteral("%1 imported, %2 updated, %3 skipped").arg(imported).arg(updated).arg(skipped);
}

} // namespace velmora
