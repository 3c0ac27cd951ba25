#pragma once
// TDMReminder: the alert service's data module. One search of the shared
// database marks today's reminders once a day, queues the due ones in the
// work table TempNotification, performs their ways and tells the launcher
// bar when the next one is due. Its operations are spread over
// reminder_module*.cpp by concern: life and loading, marking, search, queue,
// and the list of reminders to perform.

#include "alert/rec_reminder.h"
#include "datastore/recurrence_engine.h"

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
struct QueueEntry;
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
    // Rows an earlier run left in the queue (it was killed, or the session
    // ended), found at creation. They are shown again but not performed.
    int leftoverNum() const { return m_leftoverNum; }
    // Whether the window has anything to show: new, missed or left rows.
    bool queueHoldsEntries() const;

    // Opens the connection and InitQueries; on failure the "Confirm" box asks
    // whether to try again (the reason also goes to stderr). False when the
    // user gave up.
    bool OpenDatabase(const QString& databasePath);
    void GetReminders();
    bool LoadAllQueries();
    void LoadExceptions();
    bool HasMarkTodayReminder();
    bool MarkTodayReminders();
    // Before a new day's marking: queues, marked missed and without running
    // their ways, the one-time reminders that fell due since the last
    // marking day while no search ran. Off with [Notify] ShowMissedReminders=0.
    void QueueMissedReminders();
    void SetMarkAfterMarkTodayReminder(DateTime value);
    bool SearchNextReminder();
    bool IsRecurrenceValidToday();      // the current row of qryReminders
    DateTime GetOccurrenceStartTime();  // current rows of qryTasks and qryReminders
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
    void ensureDueRemindersIndex();
    void wireQuery(DataSet* query, int tag, bool clientSide);
    DataSet* makeQuery(const char* name);
    void deleteQueueRow(DataSet& queue);
    // The queue read again, standing on the entry it stood on.
    void reopenQueue();
    // The source queries read again after the marking changed which rows
    // are today's.
    void reloadCandidates();
    void settleLeftovers();
    QueueEntry queueEntryOfCurrentRows();
    void indexTasks();
    bool locateTask(qint64 reminderID);
    bool locateTaskById(qint64 taskID);
    const RecurrencePattern* loadedPattern(qint64 patternID);
    void addReminderToList(DateTime notifyTime);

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
    // qryTasks' first record for each ReminderID and each ITaskID, and the
    // loaded series patterns, made at each load.
    std::unordered_map<qint64, qint64> m_taskByReminder;
    std::unordered_map<qint64, qint64> m_taskById;
    std::unordered_map<qint64, qint64> m_patternRows;
    std::unordered_map<qint64, RecurrencePattern> m_patterns;
    int m_firstDayOfWeek = 1;
    int m_notificationNum = 0;
    int m_leftoverNum = 0;
    // Off while a search walks its rows and no viewer listens.
    bool m_rowTracing = true;
    bool m_showMissed = true;
    int m_searching = 0;
    bool m_terminated = false;
};

} // namespace velmora
