#pragma once
// Items with reminders in a test's database: one call a task with its user
// and reminder row, a recurring series with its pattern, or an exception.

#include "datastore/db_connection.h"
#include "foundation/date_time.h"

#include <QString>

#include <memory>

namespace velmora::test {

struct ReminderItem {
    QString subject = QStringLiteral("Call Bob");
    QString userName = QStringLiteral("Ann Smith");
    DateTime reminderTime;     // the configured moment; ReminderNewTime starts equal
    int minutesBefore = 0;     // ReminderMinutesBeforeStart
    int method = 1;            // ReminderMethod bits
    int behavior = 0;
    int snoozeTime = 5;
    bool isTodayReminder = true;
    bool hasNotified = false;
    bool isComplete = false;
    QString body = QStringLiteral("About the contract");
    QString richBody = {};
    QString placeName = QStringLiteral("Office");
    QString categories = QStringLiteral("[None]");
    QString media = {};
    QString applicationPath = {};
    QString recipients = {};
};

struct SeriesPattern {
    int recurrenceType = 0; // 0 daily, 1 weekly, 2 monthly, ...
    int interval = 1;
    int dayOfWeekMask = 0;
    int dayOfMonth = 0;
    DateTime patternStart;  // the first day
    DateTime startTime;     // time of day of each occurrence
    int durationMinutes = 30;
};

struct AddedReminder {
    qint64 taskID = 0;
    qint64 reminderID = 0;
    qint64 userID = 0;
};

class ReminderRows {
public:
    // Opens the database file (created with the full schema when missing).
    explicit ReminderRows(const QString& databasePath);
    ~ReminderRows();

    DbConnection& connection() { return *m_connection; }

    AddedReminder addSingle(const ReminderItem& reminder);
    AddedReminder addSeries(const ReminderItem& reminder, const SeriesPattern& series);
    // A changed occurrence of a series (its own task, RecurrenceState 4) or a
    // deleted one, standing for originalDate.
    qint64 addException(qint64 parentTaskID, DateTime originalDate, bool deleted, qint64 occurrenceTaskID = 0);

    QVariant reminderValue(qint64 reminderID, const QString& column);
    qint64 queuedCount();

private:
    qint64 userFor(const QString& fullName);
    AddedReminder addTask(const ReminderItem& reminder, bool recurring, qint64 patternID, int recurrenceState);

    std::unique_ptr<DbConnection> m_connection;
};

} // namespace velmora::test
