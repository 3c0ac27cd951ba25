#pragma once
// The SQL of the alert service's queries and of its queue table, shared by
// the data module's files.

#include <QString>
#include <QStringList>

namespace velmora::reminder_sql {

extern const QString kTasks;
extern const QString kRecurrences;
extern const QString kReminders;
extern const QString kExceptions;
extern const QString kTempNotification;
extern const QString kCreateTempNotification;
extern const QStringList kTempNotificationColumns;

// The loaded queries hold only what a search can touch: today's reminders
// not yet notified and those already in the queue. The rest of a large file
// (past and future items) is judged by the daily marking in SQL, so a search
// never reads it into memory.
QString OnlyCandidates(const QString& sql, const QString& reminderIdColumn);

} // namespace velmora::reminder_sql
