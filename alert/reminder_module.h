#pragma once
// TDMReminder: the alert service's data module. One search of the shared
// database marks today's reminders once a day, queues the due ones in the
// work table TempNotification, performs their ways and tells the launcher
// bar when the next one is due.

#include "alert/rec_reminder.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora {

class DataSet;
class DbConnection;
class ReminderWays;
struct ReminderWaySettings;

struct ExceptionEntry {
    qint64 ExceptionID = 0;
    qint64 ITaskID = 0;
    qint64 ParentID = 0;
    DateTime OriginalDate;
    bool IsDeleted = false;
};

class TDMReminder : public QObject {
    Q_OBJECT
public:
    // The creation handler: settings, queries, connection to the install
    // root's database, InitQueries and the first GetReminders.
    explicit TDMReminder(QObject* parent = nullptr);
    // The same over another database file and way settings (tests, benchmarks).
    TDMReminder(const QString& databasePath, const ReminderWaySettings& settings, QObject* parent = nullptr);
    ~TDMReminder() override;

    // True when the database could not be opened or its queue table not be
    // checked or made, and the user chose not to try again: the program ends.
    bool terminated() const { return m_terminated; }
    // g_iNotificationNum: rows the last search inserted into the queue.
    int notificationNum() const { return m_notificationNum; }

    // Opens the connection and InitQueries; on failure the "Confirm" box asks
    // whether to try again (the reason also goes to stderr). False when the
    // user gave up.
    bool OpenDatabase(const QString& databasePath);
    void GetReminders();
    bool LoadAllQueries();
    void LoadExceptions();
    bool HasMarkTodayReminder();
    bool MarkTodayReminders();
    void SetMarkAfterMarkTodayReminder(DateTime value);
    bool SearchNextReminder();
    bool IsRecurrenceValidToday();      // the current row of qryReminders
    DateTime GetOccurrenceStartTime();  // current rows of qryTasks and qryReminders
    bool HasReminderInList(qint64 reminderID);
    void MarkReminderNotified(qint64 reminderID, bool value);
    void DeleteNotification(DataSet* query, bool mark);
    void RemoveNofifications();
    void AddReminderToList();           // from the current row of qryReminders
    void ProcessReminderList();
    void ResetNextReminder();
    void NotifyTopBarOfNextReminder();
    void CloseAllDataSets();

    RecNextReminder& nextReminder() { return m_next; }
    const std::vector<ExceptionEntry>& exceptions() const { return m_exceptions; }
    ReminderWays& ways() { return *m_ways; }
    DbConnection* connection() const { return m_connection.get(); }

    DataSet* qryTasks() const { return m_qryTasks; }
    DataSet* qryRecurrences() const { return m_qryRecurrences; }
    DataSet* qryReminders() const { return m_qryReminders; }
    DataSet* qryExceptions() const { return m_qryExceptions; }
    DataSet* qryTempNotification() const { return m_qryTempNotification; }

private:
    void create(const QString& databasePath, const ReminderWaySettings& settings);
    void InitQueries();
    void wireQuery(DataSet* query, int tag, bool clientSide);
    DataSet* makeQuery(const char* name);
    void deleteQueueRow(DataSet& queue);
    void indexTasks();
    bool locateTask(qint64 reminderID);

    std::unique_ptr<DbConnection> m_connection;
    std::unique_ptr<ReminderWays> m_ways;
    DataSet* m_qryTasks = nullptr;
    DataSet* m_qryRecurrences = nullptr;
    DataSet* m_qryReminders = nullptr;
    DataSet* m_qryExceptions = nullptr;
    DataSet* m_qryTempNotification = nullptr;
    RecNextReminder m_next;
    std::deque<RecReminder> m_reminderList;
    std::vector<ExceptionEntry> m_exceptions;
    // qryTasks' first record for each ReminderID, made at each load: a search
    // looks every candidate's task up, and the tasks are many.
    std::unordered_map<qint64, qint64> m_taskByReminder;
    int m_notificationNum = 0;
    int m_searching = 0;
    bool m_terminated = false;
};

} // namespace velmora
