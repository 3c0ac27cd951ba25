/*
 * Builds the database manager's fixed message texts: a line for a missing database file, and a
 * failure report stacking a heading, an optional reason, an intro, numbered advice and a closing
 * request, joined by CR LF.
 */
#include "tools/dbtool/database_manager_texts.h"

#include <QStringList>

namespace velmora {

QString MissingDatabaseText(const QString& path)
{
    return QStringLiteral("Database file [") + path + QStringLiteral("] does not exist!");
}

QString FileFailureText(const QString& heading, const QString& reason, const QString& intro, const QStringList& advice)
{
    QStringList lines{heading};
    // A blank reason drops the whole Reason line, so the report then runs heading, empty line,
    // intro.
    if (!reason.isEmpty())
        lines.append(QStringLiteral("Reason: ") + reason);
    lines += {QString(), intro};
    lines += advice;
    lines.append(QStringLiteral("Please take corrective actions and try again!"));
    return lines.join(QStringLiteral("\r\n"));
}

QStringList CopyFailureAdvice()
{
    return {QStringLiteral("1. Make sure the source file is not corrupted, "),
            QStringLiteral("2, Make sure no other application access the source database exclusively; ")};
}

} // namespace velmora
