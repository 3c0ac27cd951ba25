#pragma once
// One row of the alert queue TempNotification, and the writing of a
// search's new rows in one transaction.

#include "foundation/date_time.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace velmora {

class DbConnection;

// What the unused V2 column of a queue row holds for a reminder that fell
// due while no search ran (the machine was off or asleep).
inline const QString kMissedMark = QStringLiteral("Missed");

struct QueueEntry {
    qint64 TaskID = 0;
    qint64 UserID = 0;
    QVariant SnoozeTime;
    qint64 ReminderID = 0;
    DateTime StartTime;
    QString Subject;
    QString UserName;
    QString Description;
    QVariant RichDescription;
    QString PlaceName;
    bool missed = false;
};

// Appends the entries to TempNotification, all or none: a failure rolls
// them back and is raised, so every reminder stays a candidate of the next
// search.
void AppendQueueEntries(DbConnection& connection, const std::vector<QueueEntry>& entries);

} // namespace velmora
