#pragma once
// The database manager's fixed texts that more than one of its windows shows.

#include <QString>

namespace velmora {

inline constexpr char kDatabaseManagerHelpTopic[] = "Velmora Database Manager\\DatabaseManager.htm";

// "Database file [" + path + "] does not exist!"
QString MissingDatabaseText(const QString& path);

// heading, "Reason: " + reason on a line of its own (left out when empty),
// an empty line, intro and the numbered advice lines, and the closing
// "Please take corrective actions and try again!", joined by CR LF.
QString FileFailureText(const QString& heading, const QString& reason, const QString& intro,
                        const QStringList& advice);

// The advice of a failed backup or restore.
QStringList CopyFailureAdvice();

} // namespace velmora
