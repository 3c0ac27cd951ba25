#include "alert/reminder_module.h"

#include "alert/reminder_ways.h"
#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/dataset.h"
#include "datastore/post_handlers.h"
#include "datastore/db_connection.h"
#include "datastore/item_fields.h"
#include "datastore/query_reload.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_rules.h"
#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"
#include "foundation/registry_key.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"
#include "platform/named_mutex.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMReminder");
const QString kCrLf = QStringLiteral("\r\n");
const QString kCenterCaption = QStringLiteral("Velmora Center");
const QString kSearchMutexName = QStringLiteral("Velmora Message GetReminders Mutex");
constexpr int kSearchMutexWaitMs = 1000;
constexpr int kDueMinutesAhead = 3;
constexpr qint64 kNextReminderDataOffset = 999999;

const QString kTasksSql = QStringLiteral("SELECT ITask.* FROM ITask WHERE (ITask.HasReminder <> 0)");
const QString kRecurrencesSql = QStringLiteral(
    "SELECT IRecurrencePattern.* FROM IRecurrencePattern, ITask AS A WHERE (A.IsRecurring <> 0) AND (A.HasReminder "
    "<> 0) AND (A.IRecurrencePatternID = IRecurrencePattern.IRecurrencePatternID)");
const QString kRemindersSql = QStringLiteral(
    "SELECT Reminders.*, A.Subject As TaskName, Users.FullName As UserName, A.Categories As CategoryName, "
    "A.PlaceName As PlaceName, A.Body As TaskDescription,  A.RecurrenceState AS RecurrenceState, A.ITaskID AS ITaskID "
    "FROM Reminders, ITask AS A, Users  WHERE (A.HasReminder <> 0) AND (A.UserID = Users.UserID) AND (A.ReminderID = "
    "Reminders.ReminderID) ORDER By Reminders.ReminderNewTime");
const QString kExceptionsSql = QStringLiteral("SELECT * FROM Exceptions");
const QString kTempNotificationSql = QStringLiteral("SELECT * FROM TempNotification");
const QString kTodayFilter = QStringLiteral("(IsTodayReminder = True) and (HasNotified = False)");

// The rich-text column takes the type our provider has always been given
// for long texts.
const QString kCreateTempNotificationSql =
    QStringLiteral(" CREATE TABLE TempNotification (TaskID Integer Not Null,  UserID Integer Not Null, V2 Char(10),  "
                   "SnoozeTime Integer,  ReminderID Integer Not Null,  StartTime Datetime ,  Subject Char(255) ,  "
                   "UserName Char(255) ,  Description Char(255), ")
    + QStringLiteral(" RichDescription Memo, ") + QStringLiteral(" PlaceName Char(255)) ");

const QStringList kTempNotificationColumns = {
    QStringLiteral("TaskID"),     QStringLiteral("UserID"),    QStringLiteral("UserName"),
    QStringLiteral("V2"),         QStringLiteral("SnoozeTime"), QStringLiteral("StartTime"),
    QStringLiteral("ReminderID"), QStringLiteral("Subject"),   QStringLiteral("Description"),
    QStringLiteral("RichDescription"), QStringLiteral("PlaceName"),
};

const QString kPostHint = QStringLiteral(
    "To success posting data:\r\n1, DO NOT DELETE OR MOVE DATABASE FILE; \r\n2, DO NOT MODIFY TABLES IN DATABASE FILE "
    "MANUALLY; \r\n3, DO NOT DISCONNECT THE LINK TO DATABASE MANUALLY.");

const QString kMarkDateValue = QStringLiteral("Run MarkTodayReminder Date");

QString productInformationKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information");
}

void trace(const QString& message)
{
    SendDebugMessage(kChannel, kTraceLevel, message);
}

QString errorText(const std::exception& error)
{
    return Exception::messageOf(error) + kCrLf + QString::number(Exception::helpContextOf(error));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString timeText(DateTime value)
{
    return value.toIsoText();
}

void setSqlLogged(DataSet* query, const QString& sql)
{
    query->setSql(sql);
    trace(QStringLiteral("AddSQLToQuery: qrySrc.Name, SQL: ") + query->name() + QStringLiteral(", ") + sql);
}

// The end of today: what the bar is told when no reminder is coming.
DateTime endOfToday()
{
    return today().addMsecs(DateTime::kMsecsPerDay - 1);
}

} // namespace

TDMReminder::TDMReminder(QObject* parent) : QObject(parent)
{
    create(GetDefaultDatabasePath(QString::fromLatin1(kDatabaseFileName)), ReminderWaySettings::read());
}

TDMReminder::TDMReminder(const QString& databasePath, const ReminderWaySettings& settings, QObject* parent)
    : QObject(parent)
{
    create(databasePath, settings);
}

TDMReminder::~TDMReminder()
{
    // The queries go before the connection they read through.
    for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions, m_qryTempNotification})
        delete query;
    m_connection.reset();
}

DataSet* TDMReminder::makeQuery(const char* name)
{
    auto* query = new DataSet(nullptr, this);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}

void TDMReminder::create(const QString& databasePath, const ReminderWaySettings& settings)
{
    trace(QStringLiteral("~~~~~~~~~~~~~~") + QCoreApplication::applicationName() + QStringLiteral(" is starting!")
          + QStringLiteral("~~~~~~~~~~~~~~"));
    m_ways = std::make_unique<ReminderWays>(settings);
    ResetNextReminder();
    m_reminderList.clear();
    m_exceptions.clear();

    m_qryTasks = makeQuery("qryTasks");
    m_qryRecurrences = makeQuery("qryRecurrences");
    m_qryReminders = makeQuery("qryReminders");
    m_qryExceptions = makeQuery("qryExceptions");
    m_qryTempNotification = makeQuery("qryTempNotification");
    // Only the reminder rows are read server-side: each search sees them as
    // they are in the shared file.
    wireQuery(m_qryTasks, 1, true);
    wireQuery(m_qryRecurrences, 2, true);
    wireQuery(m_qryReminders, 3, false);
    wireQuery(m_qryExceptions, 4, true);
    wireQuery(m_qryTempNotification, 5, true);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        trace(QStringLiteral("DataModuleCreate.ParamStr:") + arguments.at(1));

    if (OpenDatabase(databasePath))
        GetReminders();
    else
        m_terminated = true;
}

bool TDMReminder::OpenDatabase(const QString& databasePath)
{
    for (;;) {
        try {
            m_connection = DbConnection::open(DataSourceOf(BuildConnectionString(databasePath)));
            for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions, m_qryTempNotification})
                query->setConnection(m_connection.get());
            InitQueries();
            return true;
        } catch (const std::exception& error) {
            LogException(kChannel, QStringLiteral("TDMReminder.DataModuleCreate"), error);
            for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions, m_qryTempNotification}) {
                query->close();
                query->setConnection(nullptr);
            }
            m_connection.reset();
            // The program usually runs unseen, started by the bar: whoever
            // reads its output learns why reminders did not come.
            const QString reason = Exception::messageOf(error);
            std::fprintf(stderr, "velmora_alert: the database cannot be opened, so no reminder can be searched: %s\n",
                         qPrintable(reason));
            // No is the default: where nobody can answer, the program ends
            // instead of trying again for ever.
            if (!AskConfirm(DatabaseOpenFailureText(reason), false, true))
                return false;
        }
    }
}

void TDMReminder::wireQuery(DataSet* query, int tag, bool clientSide)
{
    query->setTag(tag);
    SetQueryCursorOptions(*query, clientSide);
    DataSetEvents& events = query->events();
    events.beforePost = [](DataSet& ds) {
        try {
            if (DbConnection* connection = ds.connection())
                connection->beginTransaction();
        } catch (const std::exception& error) {
            trace(QStringLiteral("ADOQueryBeforePostGeneral: ==== E X C E P T I O N====") + errorText(error));
        }
    };
    events.afterPost = ADOQueryAfterPostGeneral;
    // Nobody sits at this program: a failed post is logged, never shown.
    events.onPostError = [](DataSet& ds, const std::exception& error, PostErrorAction& action) {
        trace(QStringLiteral("Post to database failed!") + kCrLf + QStringLiteral("Reason: ")
              + Exception::messageOf(error) + kCrLf + kPostHint);
        try {
            DbConnection* connection = ds.connection();
            if (connection && connection->transactionDepth() > 0)
                connection->rollback();
        } catch (const std::exception& rollbackError) {
            trace(QStringLiteral("Post to database failed!") + kCrLf + errorText(rollbackError));
        }
        action = PostErrorAction::Abort;
    };
}

void TDMReminder::InitQueries()
{
    setSqlLogged(m_qryTasks, kTasksSql);
    setSqlLogged(m_qryRecurrences, kRecurrencesSql);
    setSqlLogged(m_qryReminders, kRemindersSql);
    setSqlLogged(m_qryExceptions, kExceptionsSql);
    try {
        DataSet* queue = m_qryTempNotification;
        queue->close();
        queue->setSql(kTempNotificationSql);
        const bool exists = m_connection->tableExists(QStringLiteral("TempNotification"));
        bool valid = false;
        if (exists) {
            queue->open();
            valid = std::all_of(kTempNotificationColumns.begin(), kTempNotificationColumns.end(),
                                [&](const QString& column) { return queue->findField(column) != nullptr; });
        }
        if (!valid) {
            queue->close();
            if (exists)
                m_connection->execute(QStringLiteral("DROP TABLE TempNotification"));
            trace(QStringLiteral("Create TempNotification SQL: ") + kCreateTempNotificationSql);
            m_connection->execute(kCreateTempNotificationSql);
            queue->setSql(kTempNotificationSql);
            queue->open();
        }
    } catch (const std::exception& error) {
        trace(QStringLiteral("DMReminder.InitQueries: ==== E X C E P T I O N==== ") + m_qryTempNotification->sql()
              + kCrLf + errorText(error));
        throw;
    }
}

void TDMReminder::GetReminders()
{
    platform::NamedMutex mutex(kSearchMutexName);
    if (mutex.tryLock(kSearchMutexWaitMs)) {
        // A search asked for while this process's search waits in a dialog
        // returns at once.
        if (m_searching < 1) {
            ++m_searching;
            trace(QStringLiteral("DataModuleCreate.GetReminders: Start to run. "));
            StartTiming(QStringLiteral("Search Reminders"));
            try {
                if (LoadAllQueries()) {
                    LoadExceptions();
                    if (MarkTodayReminders())
                        SearchNextReminder();
                }
            } catch (const std::exception& error) {
                LogException(kChannel, QStringLiteral("TDMReminder.GetReminders"), error);
            }
            LogElapsed(QStringLiteral("Search Reminders"));
            --m_searching;
        }
        mutex.unlock();
    }
    trace(QStringLiteral("TDMReminder.GetReminders: Stop running!"));
}

bool TDMReminder::LoadAllQueries()
{
    trace(QStringLiteral("TDMReminder.LoadAllQueries Start to run!"));
    bool loaded = false;
    for (;;) {
        try {
            for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions}) {
                query->close();
                query->open();
            }
            indexTasks();
            loaded = true;
            break;
        } catch (const std::exception& error) {
            const QString text = QStringLiteral("Fail to open the table.\r\nReason: ") + Exception::messageOf(error)
                + kCrLf + kCrLf + QStringLiteral("To success opening the table:") + kCrLf + DatabaseAdvice() + kCrLf
                + kCrLf + QStringLiteral("Try to reopen the table?");
            if (!AskConfirm(text, true, true))
                break;
        }
    }
    trace(QStringLiteral("TDMReminder.LoadAllQueries Stop running!"));
    return loaded;
}

void TDMReminder::indexTasks()
{
    m_taskByReminder.clear();
    DataSet& tasks = *m_qryTasks;
    const Field* reminder = tasks.findField(QStringLiteral("ReminderID"));
    if (!reminder)
        return;
    for (tasks.first(); !tasks.eof(); tasks.next())
        m_taskByReminder.try_emplace(reminder->asInteger(), tasks.bookmark().id);
    tasks.first();
}

// What locating ReminderID in qryTasks gives, without walking the tasks.
bool TDMReminder::locateTask(qint64 reminderID)
{
    const auto found = m_taskByReminder.find(reminderID);
    if (found == m_taskByReminder.end() || !m_qryTasks->bookmarkValid(Bookmark{found->second}))
        return m_qryTasks->locate(QStringLiteral("ReminderID"), reminderID);
    m_qryTasks->gotoBookmark(Bookmark{found->second});
    return true;
}

void TDMReminder::LoadExceptions()
{
    // Read afresh for each search, so an exception made since the last one counts.
    m_exceptions.clear();
    if (!IsDataSetActive(m_qryExceptions))
        return;
    DataSet& query = *m_qryExceptions;
    for (query.first(); !query.eof(); query.next()) {
        ExceptionEntry entry;
        entry.ExceptionID = integerField(query, QStringLiteral("ExceptionID"));
        entry.ITaskID = integerField(query, QStringLiteral("ITaskID"));
        entry.ParentID = integerField(query, QStringLiteral("ParentID"));
        entry.OriginalDate = dateTimeField(query, QStringLiteral("OriginalDate"));
        entry.IsDeleted = booleanField(query, QStringLiteral("IsDeleted"));
        m_exceptions.push_back(entry);
    }
    std::stable_sort(m_exceptions.begin(), m_exceptions.end(),
                     [](const ExceptionEntry& a, const ExceptionEntry& b) { return a.OriginalDate > b.OriginalDate; });
}

bool TDMReminder::HasMarkTodayReminder()
{
    bool result = false;
    try {
        RegistryKey key;
        if (key.openKeyReadOnly(productInformationKey()))
            result = key.readDateTime(kMarkDateValue).datePart() == today();
    } catch (const std::exception&) {
        result = false; // an unreadable date counts as not marked
    }
    trace(QStringLiteral("HasMarkTodayReminder, Result: ") + boolText(result));
    return result;
}

void TDMReminder::SetMarkAfterMarkTodayReminder(DateTime value)
{
    trace(QStringLiteral("SetMarkAfterMarkTodayReminder, dtValue: ") + timeText(value));
    writeSettingsBatch(kChannel, productInformationKey(),
                       QStringLiteral("Failed to write registry about SetMarkAfterMarkTodayReminder."),
                       [&](RegistryKey& key) { key.writeDateTime(kMarkDateValue, value); });
}

bool TDMReminder::MarkTodayReminders()
{
    if (HasMarkTodayReminder())
        return true;
    bool result = false;
    DataSet& reminders = *m_qryReminders;
    reminders.setFilter(QString());
    reminders.setFiltered(false);
    if (reminders.isEmpty())
        return false;

    const DateTime day = today();
    const DateTime tomorrow = day.addDays(1);
    for (reminders.first(); !reminders.eof(); reminders.next()) {
        const qint64 reminderID = integerField(reminders, QStringLiteral("ReminderID"));
        trace(QStringLiteral("MarkTodayReminders, ReminderID:") + QString::number(reminderID));
        try {
            const DateTime newTime = dateTimeField(reminders, QStringLiteral("ReminderNewTime"));
            if (newTime >= tomorrow)
                continue;
            if (booleanField(reminders, QStringLiteral("IsTodayReminder")) && newTime.datePart() == day) {
                result = true;
                continue;
            }
            if (!locateTask(reminderID))
                continue;
            if (IsReminderDueOn(m_qryTasks, m_qryRecurrences, m_qryReminders, day)) {
                trace(QStringLiteral("MarkTodayReminders, Start to modify1, Hit: ")
                      + textField(*m_qryTasks, QStringLiteral("Subject")));
                result = true;
                reminders.edit();
                if (now() >= newTime)
                    reminders.fieldByName(QStringLiteral("ReminderNewTime"))
                        .setDateTime(day + dateTimeField(reminders, QStringLiteral("ReminderTime")).timePart());
                reminders.fieldByName(QStringLiteral("IsTodayReminder")).setValue(true);
                reminders.fieldByName(QStringLiteral("HasNotified")).setValue(false);
                reminders.post();
            } else if (booleanField(reminders, QStringLiteral("IsTodayReminder"))
                       || booleanField(reminders, QStringLiteral("HasNotified"))) {
                // Most rows are past or future days already in this state: a
                // post for them would rewrite the same values every day.
                trace(QStringLiteral("MarkTodayReminders, Start to modify2"));
                reminders.edit();
                reminders.fieldByName(QStringLiteral("IsTodayReminder")).setValue(false);
                reminders.fieldByName(QStringLiteral("HasNotified")).setValue(false);
                reminders.post();
            }
        } catch (const std::exception& error) {
            trace(QStringLiteral("MarkTodayReminders: ==== E X C E P T I O N==== ") + errorText(error));
            if (reminders.isEditing())
                reminders.cancel();
        }
    }
    reminders.setFilter(QString());
    SetMarkAfterMarkTodayReminder(day);
    return result;
}

bool TDMReminder::IsRecurrenceValidToday()
{
    const Field* state = m_qryReminders->findField(QStringLiteral("RecurrenceState"));
    if (!state)
        return true;
    switch (state->asInteger()) {
    case 0:
    case 2:
    case 4: return true;
    case 3: return false;
    default: break;
    }
    // A master does not remind on a day one of its occurrences was deleted
    // or changed: the changed occurrence reminds for itself.
    const qint64 taskID = integerField(*m_qryReminders, QStringLiteral("ITaskID"));
    const qint64 day = today().dayNumber();
    return std::none_of(m_exceptions.begin(), m_exceptions.end(), [&](const ExceptionEntry& entry) {
        return entry.ParentID == taskID && entry.OriginalDate.dayNumber() == day;
    });
}

DateTime TDMReminder::GetOccurrenceStartTime()
{
    if (!IsDataSetActive(m_qryTasks) || !IsDataSetActive(m_qryReminders))
        return DateTime();
    const qint64 lead = integerField(*m_qryReminders, QStringLiteral("ReminderMinutesBeforeStart"));
    if (IsSeriesMaster(*m_qryTasks)) {
        const DateTime announced = today().addMinutes(lead);
        const qint64 patternID = integerField(*m_qryTasks, QStringLiteral("IRecurrencePatternID"));
        // IsOccurrenceDate leaves the patterns on the task's pattern.
        if (IsOccurrenceDate(m_qryRecurrences, patternID, announced))
            return announced.datePart() + dateTimeField(*m_qryRecurrences, QStringLiteral("StartTime")).timePart();
    }
    return dateTimeField(*m_qryReminders, QStringLiteral("ReminderTime")).addMinutes(lead);
}

bool TDMReminder::HasReminderInList(qint64 reminderID)
{
    bool result = false;
    if (IsDataSetActive(m_qryTempNotification)) {
        // A second cursor, so the window's focused entry stays where it is.
        auto walker = m_qryTempNotification->clone();
        result = walker->locate(QStringLiteral("ReminderID"), reminderID);
    }
    trace(QStringLiteral("HasReminderInList: Result: ") + boolText(result));
    return result;
}

void TDMReminder::MarkReminderNotified(qint64 reminderID, bool value)
{
    DataSet* reminders = m_qryReminders;
    if (IsDataSetActive(reminders)) {
        const Bookmark kept = reminders->bookmark();
        const bool found = reminders->locate(QStringLiteral("ReminderID"), reminderID);
        if (found) {
            reminders->edit();
            reminders->fieldByName(QStringLiteral("HasNotified")).setValue(value);
            reminders->post();
        }
        if (!kept.isNull() && reminders->bookmarkValid(kept))
            reminders->gotoBookmark(kept);
        if (found)
            return;
    }
    // A queued reminder whose row the loaded query no longer shows (its
    // task changed since the search) is still marked in the file.
    if (m_connection)
        m_connection->execute(QStringLiteral("UPDATE Reminders SET HasNotified = ?1 WHERE ReminderID = ?2"),
                              {value ? 1 : 0, reminderID});
}

// The queue table has no key of its own, so a row is removed by its
// reminder (the queue holds each reminder once) and the queue read again,
// standing on the row that took the removed one's place.
void TDMReminder::deleteQueueRow(DataSet& queue)
{
    if (!queue.keyFieldName().isEmpty()) {
        queue.deleteRecord();
        return;
    }
    const qint64 reminderID = integerField(queue, QStringLiteral("ReminderID"));
    const int position = queue.recNo();
    DbConnection* connection = queue.connection();
    connection->beginTransaction();
    try {
        connection->execute(QStringLiteral("DELETE FROM TempNotification WHERE ReminderID = ?1"), {reminderID});
        connection->commit();
    } catch (...) {
        connection->rollback();
        throw;
    }
    queue.close();
    queue.open();
    if (!queue.isEmpty())
        queue.setRecNo(std::clamp(position, 1, queue.recordCount()));
}

void TDMReminder::DeleteNotification(DataSet* query, bool mark)
{
    if (!HasRecords(query))
        return;
    if (mark)
        MarkReminderNotified(integerField(*query, QStringLiteral("ReminderID")), true);
    try {
        deleteQueueRow(*query);
    } catch (const std::exception&) {
        // The reminder is marked already; a row left behind is not queued again.
    }
    SendMessageToWindow(kCenterCaption, WM_ReminderChanged, 0, 0);
}

void TDMReminder::RemoveNofifications()
{
    DataSet* queue = m_qryTempNotification;
    if (!HasRecords(queue))
        return;
    int removed = 0;
    queue->first();
    while (HasRecords(queue)) {
        try {
            queue->first();
            MarkReminderNotified(integerField(*queue, QStringLiteral("ReminderID")), true);
            deleteQueueRow(*queue);
            ++removed;
        } catch (const std::exception& error) {
            trace(QStringLiteral("Fail to delete one entry in Notification Table.") + kCrLf
                  + QStringLiteral("Reason: ") + Exception::messageOf(error));
            break;
        }
    }
    trace(QStringLiteral("RemoveNofifications() Remove records:") + QString::number(removed));
}

void TDMReminder::AddReminderToList()
{
    const DataSet& row = *m_qryReminders;
    // The task the row was joined with, so the start time is that task's.
    const qint64 taskID = integerField(row, QStringLiteral("ITaskID"));
    if (taskID != 0 && IsDataSetActive(m_qryTasks))
        moveToKey(*m_qryTasks, QStringLiteral("ITaskID"), taskID);

    RecReminder reminder;
    reminder.ReminderID = integerField(row, QStringLiteral("ReminderID"));
    reminder.ReminderMethod = int(integerField(row, QStringLiteral("ReminderMethod")));
    reminder.Behavior = int(integerField(row, QStringLiteral("Behavior")));
    reminder.AgentChar = int(integerField(row, QStringLiteral("AgentChar")));
    reminder.ReminderNewTime = dateTimeField(row, QStringLiteral("ReminderNewTime"));
    reminder.NotifyTime = GetOccurrenceStartTime();
    reminder.ReminderMedia = textField(row, QStringLiteral("ReminderMedia"));
    reminder.ApplicationPath = textField(row, QStringLiteral("ApplicationPath"));
    reminder.RecipientsTo = textField(row, QStringLiteral("RecipientsTo"));
    reminder.UserName = textField(row, QStringLiteral("UserName"));
    reminder.TaskName = textField(row, QStringLiteral("TaskName"));
    reminder.CategoryName = textField(row, QStringLiteral("CategoryName"));
    reminder.PlaceName = textField(row, QStringLiteral("PlaceName"));
    reminder.TaskDescription = textField(row, QStringLiteral("TaskDescription"));
    trace(QStringLiteral("AddReminderToList: ") + reminder.TaskName);
    m_reminderList.push_back(std::move(reminder));
}

void TDMReminder::ProcessReminderList()
{
    while (!m_reminderList.empty()) {
        const RecReminder reminder = std::move(m_reminderList.front());
        m_reminderList.pop_front();
        try {
            ways().DoReminderWays(reminder);
        } catch (const std::exception& error) {
            LogException(kChannel, QStringLiteral("TDMReminder.ProcessReminderList"), error);
        }
    }
}

void TDMReminder::ResetNextReminder()
{
    m_next.dtNextNotifyTime = endOfToday();
    m_next.iNextReminderID = 0;
    m_next.strSubject.clear();
}

void TDMReminder::NotifyTopBarOfNextReminder()
{
    const DateTime at = m_next.dtNextNotifyTime;
    const QString text = QString::asprintf("%d:%d:%d", at.hour(), at.minute(), at.second()) + QStringLiteral(" ")
        + m_next.strSubject;
    SendStringMessageToWindow(TopBarTitle(), text, m_next.iNextReminderID + kNextReminderDataOffset);
}

bool TDMReminder::SearchNextReminder()
{
    m_notificationNum = 0;
    ResetNextReminder();
    DataSet& reminders = *m_qryReminders;
    reminders.setFilter(kTodayFilter);
    reminders.setFiltered(true);
    if (reminders.isEmpty()) {
        reminders.setFiltered(false);
        reminders.setFilter(QString());
        return false;
    }

    // What HasReminderInList answers, read once: the queue grows only here.
    QSet<qint64> queued;
    if (IsDataSetActive(m_qryTempNotification)) {
        auto walker = m_qryTempNotification->clone();
        for (walker->first(); !walker->eof(); walker->next())
            queued.insert(integerField(*walker, QStringLiteral("ReminderID")));
    }
    qint64 last = std::numeric_limits<qint64>::max();
    bool found = false;
    bool result = false;
    const DateTime day = today();
    const DateTime timeOfDay = now().timePart();
    for (reminders.first(); !reminders.eof(); reminders.next()) {
        const qint64 reminderID = integerField(reminders, QStringLiteral("ReminderID"));
        const DateTime newTime = dateTimeField(reminders, QStringLiteral("ReminderNewTime"));
        trace(QStringLiteral("SearchNextReminder(), Time, ReminderID, iReminderIDSelected, HasNotified:")
              + timeText(newTime) + QStringLiteral(", ") + QString::number(reminderID) + QStringLiteral(", ")
              + QString::number(last) + QStringLiteral(", ")
              + boolText(booleanField(reminders, QStringLiteral("HasNotified"))));
        if (reminderID == last) {
            trace(QStringLiteral("SearchNextReminder(): Attention: ==========================ERROR!!!"
                                 "========================== ReminderID is duplicated!"));
            continue;
        }
        if (!IsRecurrenceValidToday())
            continue;

        const DateTime reminderTimeOfDay = newTime.timePart();
        const qint64 minutesApart =
            std::llabs(timeOfDay.msecs() - reminderTimeOfDay.msecs()) / DateTime::kMsecsPerMinute;
        if (minutesApart > kDueMinutesAhead && reminderTimeOfDay > timeOfDay && newTime < m_next.dtNextNotifyTime) {
            m_next.dtNextNotifyTime = day + reminderTimeOfDay;
            m_next.iNextReminderID = reminderID;
            m_next.strSubject = textField(reminders, QStringLiteral("TaskName"));
            found = true;
            trace(QStringLiteral("SearchNextReminder(), Next: ") + timeText(m_next.dtNextNotifyTime)
                  + QStringLiteral(", ") + QString::number(reminderID));
        }
        // Due from three whole minutes before its time on.
        if (!(timeOfDay >= reminderTimeOfDay || minutesApart <= kDueMinutesAhead))
            continue;
        if (!locateTask(reminderID)) {
            trace(QStringLiteral("Attention: SearchNextReminder Locates ReminderID: ") + QString::number(reminderID)
                  + QStringLiteral(" Failed!"));
            continue;
        }
        const bool inList = queued.contains(reminderID);
        trace(QStringLiteral("HasReminderInList: Result: ") + boolText(inList));
        if (inList)
            continue;

        DataSet& queue = *m_qryTempNotification;
        const DataSet& task = *m_qryTasks;
        try {
            const DateTime startTime = GetOccurrenceStartTime();
            queue.append();
            queue.fieldByName(QStringLiteral("StartTime")).setDateTime(startTime);
            queue.fieldByName(QStringLiteral("ReminderID")).setValue(reminderID);
            queue.fieldByName(QStringLiteral("UserID")).setValue(integerField(task, QStringLiteral("UserID")));
            queue.fieldByName(QStringLiteral("UserName"))
                .setValue(textField(reminders, QStringLiteral("UserName")).trimmed());
            queue.fieldByName(QStringLiteral("SnoozeTime"))
                .setValue(reminders.fieldByName(QStringLiteral("SnoozeTime")).value());
            queue.fieldByName(QStringLiteral("TaskID")).setValue(integerField(task, QStringLiteral("ITaskID")));
            queue.fieldByName(QStringLiteral("Description")).setValue(textField(task, QStringLiteral("Body")));
            if (const Field* rich = task.findField(QStringLiteral("DescriptionRich")))
                queue.fieldByName(QStringLiteral("RichDescription")).setValue(rich->value());
            queue.fieldByName(QStringLiteral("Subject"))
                .setValue(textField(task, QStringLiteral("Subject")).trimmed());
            queue.fieldByName(QStringLiteral("PlaceName")).setValue(textField(task, QStringLiteral("PlaceName")));
            queue.post();
        } catch (const std::exception& error) {
            // The reminder stays a candidate and the next search tries it again.
            LogException(kChannel, QStringLiteral("SearchNextReminder"), error);
            if (queue.isEditing())
                queue.cancel();
            continue;
        }
        ++m_notificationNum;
        queued.insert(reminderID);
        last = reminderID;
        AddReminderToList();
        result = true;
    }
    reminders.setFiltered(false);
    reminders.setFilter(QString());

    if (found) {
        NotifyTopBarOfNextReminder();
        trace(QStringLiteral("TDMReminder.SearchNextReminder: aRecNextReminder.dtNextNotifyTime, "
                             "aRecNextReminder.iNextReminderID:  ")
              + timeText(m_next.dtNextNotifyTime) + QStringLiteral(", ") + QString::number(m_next.iNextReminderID));
    } else {
        ResetNextReminder();
    }
    if (result)
        ProcessReminderList();
    trace(QStringLiteral("TDMReminder.SearchNextReminder: g_iNotificationNum: ") + QString::number(m_notificationNum));
    return result;
}

void TDMReminder::CloseAllDataSets()
{
    for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions, m_qryTempNotification}) {
        CloseDataComponent(query);
        query->setConnection(nullptr);
    }
    m_connection.reset();
}

} // namespace velmora
