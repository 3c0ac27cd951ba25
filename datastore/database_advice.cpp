/*
 * Builds the text shown when the database or one of its tables cannot be opened: a numbered
 * checklist of what to check, and a variant that ends by asking whether to try again.
 */
#include "datastore/database_advice.h"

#include <QStringList>

namespace velmora {

QString DatabaseAdvice()
{
    return QStringList{
        QStringLiteral("1, Make sure the database exist there; "),
        QStringLiteral("2, Make sure the database is not corrupted; "),
        QStringLiteral("3, Make sure the network between your PC and Database Server is okay; "),
        QStringLiteral("4, Make sure the Database Server is running; "),
        QStringLiteral("5, MAKE SURE NO APPLICATION USE THE DATABASE EXCLUSIVELY!"),
        QStringLiteral("Please contact Velmora Administrator, or take corrective actions and try again! "),
    }
        .join(QStringLiteral("\r\n"));
}

QString DatabaseOpenFailureText(const QString& reason)
{
    const QString crLf = QStringLiteral("\r\n");
    // The result is the reason, a CR LF, the lead-in, the six advice lines, a blank line and then
    // the question; only the question has no break after it.
    return reason + crLf + QStringLiteral("Before proceed, ") + crLf + DatabaseAdvice() + crLf + crLf
        + QStringLiteral("To Continue?");
}

} // namespace velmora
