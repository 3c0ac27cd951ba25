/*
 * Builds the alert data module and runs its search. Construction makes five named queries, sets
 * each one's tag, cursor side and post handlers, and reads [Notify] ShowMissedReminders. It then
 * opens the database, asking whether to retry on failure or setting terminated, settles leftover
 * queue rows and runs the first GetReminders. GetReminders is guarded by a named cross-process
 * mutex and a reentry counter. It reloads the source queries, maps tasks and series to bookmarks,
 * reads the exceptions and, when today's marking succeeds, searches for the next reminder. The
 * bookmark maps let later lookups jump straight to a task or pattern row, falling back to a walk
 * when a bookmark no longer holds.
 */
#include "alert/reminder_module.h"

#include "alert/reminder_module_log.h"
#include "alert/reminder_queries.h"
#include "alert/reminder_ways.h"
#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/database_schema.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/item_fields.h"
#include "datastore/post_handlers.h"
#include "datastore/query_reload.h"
#include "datastore/recurrence_engine.h"
#include "datastore/record_lookup.h"
#include "foundation/config_ini.h"
#include "foundation/message_boxes.h"
#include "foundation/product_texts.h"
#include "platform/named_mutex.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace velmora {

using namespace reminder_log;

namespace {

// The mutex is named, so alert processes over the same file take turns at searching. A search that
// cannot take it within kSearchMutexWaitMs is skipped rather than waiting longer.
const QString kSearchMutexName = QStringLiteral("Velmora Message GetReminders Mutex");
constexpr int kSearchMutexWaitMs = 1000;

const QString kPostHint = QStringLiteral(
    "To success posting data:\r\n1, DO NOT DELETE OR MOVE DATABASE FILE; \r\n2, DO NOT MODIFY TABLES IN DATABASE FILE "
    "MANUALLY; \r\n3, DO NOT DISCONNECT THE LINK TO DATABASE MANUALLY.");

// Each SQL text set through here goes to the trace with the query's name, so the log shows what
// each query read.
void setSqlLogged(DataSet* query, const QString& sql)
{
    query->setSql(sql);
    trace(QStringLiteral("AddSQLToQuery: qrySrc.Name, SQL: ") + query->name() + QStringLiteral(", ") + sql);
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

// Queries are made without a connection; OpenDatabase attaches one to each.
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
    // The next-reminder record, the list and the exceptions are reset before any query exists, so
    // a failed open still leaves them in a known state.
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

    // [Notify] ShowMissedReminders=0 gives up the missed reminders: the
    // marking of a new day then drops them as it always did.
    m_showMissed = ConfigIni().readInteger(QStringLiteral("Notify"), QStringLiteral("ShowMissedReminders"), 1) != 0;

    // False means the user declined to retry. terminated then tells the caller to end, and
    // settleLeftovers and GetReminders are skipped.
    if (!OpenDatabase(databasePath)) {
        m_terminated = true;
        return;
    }
    settleLeftovers();
    GetReminders();
}

bool TDMReminder::OpenDatabase(const QString& databasePath)
{
    // Loops until both the open and InitQueries succeed, or until the user answers No. InitQueries
    // rethrows its failures, so they land here too. Every query is closed and detached, and the
    // connection dropped, before the user is asked, so the next try starts from nothing half-open.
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
    // A failure to begin the transaction is only traced and not rethrown.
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
            // Rolls back only when a transaction is open, so a post that failed before any
            // transaction began has nothing rolled back.
            if (connection && connection->transactionDepth() > 0)
                connection->rollback();
        } catch (const std::exception& rollbackError) {
            trace(QStringLiteral("Post to database failed!") + kCrLf + errorText(rollbackError));
        }
        action = PostErrorAction::Abort;
    };
}

// The three candidate queries are narrowed by OnlyCandidates on their reminder key column; the
// exceptions are read in full. The queue table is checked, not assumed: if it is missing, or lacks
// any column in kTempNotificationColumns, it is dropped when present and created anew, and the
// rows it held are lost. Any failure is traced with the queue SQL and rethrown to OpenDatabase.
void TDMReminder::InitQueries()
{
    setSqlLogged(m_qryTasks, reminder_sql::OnlyCandidates(reminder_sql::kTasks, QStringLiteral("ITask.ReminderID")));
    setSqlLogged(m_qryRecurrences,
                 reminder_sql::OnlyCandidates(reminder_sql::kRecurrences, QStringLiteral("A.ReminderID")));
    setSqlLogged(m_qryReminders,
                 reminder_sql::OnlyCandidates(reminder_sql::kReminders, QStringLiteral("Reminders.ReminderID")));
    setSqlLogged(m_qryExceptions, reminder_sql::kExceptions);
    try {
        DataSet* queue = m_qryTempNotification;
        queue->close();
        queue->setSql(reminder_sql::kTempNotification);
        const bool exists = m_connection->tableExists(QStringLiteral("TempNotification"));
        bool valid = false;
        // The table is opened only when it exists. A missing table leaves valid false and takes
        // the create path.
        if (exists) {
            queue->open();
            valid = std::all_of(reminder_sql::kTempNotificationColumns.begin(), reminder_sql::kTempNotificationColumns.end(),
                                [&](const QString& column) { return queue->findField(column) != nullptr; });
        }
        if (!valid) {
            queue->close();
            if (exists)
                m_connection->execute(QStringLiteral("DROP TABLE TempNotification"));
            trace(QStringLiteral("Create TempNotification SQL: ") + reminder_sql::kCreateTempNotification);
            m_connection->execute(reminder_sql::kCreateTempNotification);
            queue->setSql(reminder_sql::kTempNotification);
            queue->open();
        }
    } catch (const std::exception& error) {
        trace(QStringLiteral("DMReminder.InitQueries: ==== E X C E P T I O N==== ") + m_qryTempNotification->sql()
              + kCrLf + errorText(error));
        throw;
    }
    ensureDueRemindersIndex();
}

// Files made before the index was get it at the alert program's first start:
// without it every search reads every reminder row of the file.
void TDMReminder::ensureDueRemindersIndex()
{
    const IndexSchema& index = dueRemindersIndex();
    try {
        // The index is looked up by name alone, so any index already carrying that name counts as
        // present.
        const bool present = m_connection
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                         "AND name = ?1"),
                                          {index.name})
                                 .toInt()
            > 0;
        if (!present)
            m_connection->execute(createIndexSql(index, true));
    } catch (const std::exception& error) {
        // Slower searches, nothing worse: a file that cannot be written to
        // is still searched.
        trace(QStringLiteral("ensureDueRemindersIndex: ") + errorText(error));
    }
}

// The named mutex keeps processes apart. m_searching keeps out a second call from this process
// that arrives while the search is still running. The steps run in order: load, exceptions, then
// the day's marking. The next-reminder search runs only when marking returns true. An exception
// from any step is logged and ends the search, and the counter is still decremented.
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

// Reopens tasks, patterns, reminders and exceptions, but not the queue, then rebuilds the bookmark
// maps. On failure the user is asked whether to retry, with Yes as the default. No returns false,
// and GetReminders goes no further.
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

// The candidates' lookups, made at each load: a search looks every
// candidate's task and series up, and on a busy day they are thousands.
void TDMReminder::indexTasks()
{
    // Patterns are only mapped to rows here; loadedPattern parses each one the first time it is
    // needed. The parsed cache is cleared with the map so no pattern from an earlier load
    // survives. The first day of the week is read again at each load.
    m_patterns.clear();
    m_patternRows.clear();
    m_firstDayOfWeek = ConfiguredFirstDayOfWeek();
    if (IsDataSetActive(m_qryRecurrences)) {
        DataSet& patterns = *m_qryRecurrences;
        if (const Field* id = patterns.findField(QStringLiteral("IRecurrencePatternID"))) {
            for (patterns.first(); !patterns.eof(); patterns.next())
                m_patternRows.try_emplace(id->asInteger(), patterns.bookmark().id);
        }
        // Rewound after the walk, so the query stands on its first row, as after a plain open.
        patterns.first();
    }

    m_taskByReminder.clear();
    m_taskById.clear();
    DataSet& tasks = *m_qryTasks;
    const Field* reminder = tasks.findField(QStringLiteral("ReminderID"));
    const Field* key = tasks.findField(QStringLiteral("ITaskID"));
    // Without either key column, neither task map is filled and every lookup falls back to locate
    // or moveToKey.
    if (!reminder || !key)
        return;
    for (tasks.first(); !tasks.eof(); tasks.next()) {
        m_taskByReminder.try_emplace(reminder->asInteger(), tasks.bookmark().id);
        m_taskById.try_emplace(key->asInteger(), tasks.bookmark().id);
    }
    tasks.first();
}

// What locating ReminderID in qryTasks gives, without walking the tasks.
bool TDMReminder::locateTask(qint64 reminderID)
{
    const auto found = m_taskByReminder.find(reminderID);
    // A missing or stale bookmark falls back to the ordinary locate, so the map only saves the
    // walk.
    if (found == m_taskByReminder.end() || !m_qryTasks->bookmarkValid(Bookmark{found->second}))
        return m_qryTasks->locate(QStringLiteral("ReminderID"), reminderID);
    m_qryTasks->gotoBookmark(Bookmark{found->second});
    return true;
}

// A loaded series' pattern, read from its row the first time it is asked for.
const RecurrencePattern* TDMReminder::loadedPattern(qint64 patternID)
{
    // Returns a pointer into m_patterns. It stays valid until indexTasks clears the map at the
    // next load, because unordered_map keeps element addresses across inserts. Null when the ID
    // has no mapped row or its bookmark no longer holds. The first call for an ID also moves
    // qryRecurrences.
    if (const auto known = m_patterns.find(patternID); known != m_patterns.end())
        return &known->second;
    const auto row = m_patternRows.find(patternID);
    if (row == m_patternRows.end() || !m_qryRecurrences->bookmarkValid(Bookmark{row->second}))
        return nullptr;
    m_qryRecurrences->gotoBookmark(Bookmark{row->second});
    return &m_patterns.emplace(patternID, RecurrencePattern::fromDataSet(*m_qryRecurrences)).first->second;
}

bool TDMReminder::locateTaskById(qint64 taskID)
{
    const auto found = m_taskById.find(taskID);
    // Same scheme as locateTask, keyed by ITaskID, with moveToKey as the fallback.
    if (found == m_taskById.end() || !m_qryTasks->bookmarkValid(Bookmark{found->second}))
        return moveToKey(*m_qryTasks, QStringLiteral("ITaskID"), taskID);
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
    // Sorted latest OriginalDate first, so an exception at 10:00 comes before one at 09:00.
    // stable_sort keeps the query's order among entries with the same time.
    std::stable_sort(m_exceptions.begin(), m_exceptions.end(),
                     [](const ExceptionEntry& a, const ExceptionEntry& b) { return a.OriginalDate > b.OriginalDate; });
}

void TDMReminder::reloadCandidates()
{
    // Unlike LoadAllQueries, this leaves the exceptions and the queue alone and asks nothing on
    // failure; an exception goes to the caller.
    for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders}) {
        query->close();
        query->open();
    }
    indexTasks();
}

void TDMReminder::CloseAllDataSets()
{
    // Each query is detached before the connection is released, as in the destructor. The queries
    // then have no connection until OpenDatabase sets one again.
    for (DataSet* query : {m_qryTasks, m_qryRecurrences, m_qryReminders, m_qryExceptions, m_qryTempNotification}) {
        CloseDataComponent(query);
        query->setConnection(nullptr);
    }
    m_connection.reset();
}

} // namespace velmora
