/*
 * Data module owning one database connection and fifteen tagged DataSet queries, from recurrences
 * and reminders through contacts, plus a transaction helper. Construction creates the queries with
 * their base SQL, installs handlers and the reminder-info provider, then opens the connection and
 * each query. It does this either from a path, retrying while the user agrees, or from a given
 * connection. Destruction clears the provider before closing every query. Other methods act on
 * whichever query they are passed: opening with filters, deleting current or grid-selected entries
 * with their dependents, bulk field edits, copy and paste through a cloned buffer, reminder links
 * and holiday rule text.
 */
#include "velmora/shell/dm_velmora.h"

#include "datastore/connection_string.h"
#include "datastore/database_advice.h"
#include "datastore/database_schema.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/foreign_key_defaults.h"
#include "datastore/general_handlers.h"
#include "datastore/item_removal.h"
#include "datastore/post_edition.h"
#include "datastore/post_handlers.h"
#include "datastore/query_reload.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_info.h"
#include "datastore/task_clone.h"
#include "foundation/application_title.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/week_masks.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"
#include "velmora/shell/calendar_labels.h"
#include "velmora/shell/value_lists.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace velmora {

namespace {

// Line break used in trace text and in the messages shown to the user.
const QString kCrLf = QStringLiteral("\r\n");
const QString kChannel = QStringLiteral("DMVelmora");
const QString kBanner = QStringLiteral("~~~~~~~~~~~~~~");
constexpr char kCalendarCaption[] = "Calendar";
// Message id and notice code sent with each deleted appointment's key to the window captioned by
// kCalendarCaption; see NotifyCalendarOfDeletes.
constexpr int WM_CalendarItemDeleted = 2187;
constexpr int kCalendarDeleteNotice = 5001;

void trace(const QString& text)
{
    SendDebugMessage(kChannel, kTraceLevel, text);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The hourglass while a long operation runs; restored on every way out.
class WaitCursor {
public:
    // Only a GUI application has a cursor to override; under a plain core application nothing is
    // set and the destructor restores nothing.
    WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

// Runs a step on every way out of a scope.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F step) : m_step(std::move(step)) {}
    // Because the step runs in the destructor, it also runs when an exception leaves the scope.
    ~ScopeExit() { m_step(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_step;
};

QString valueListText(const ValueList& list, int value)
{
    return ValueListDescription(list, value);
}

} // namespace

// An empty path makes DataModuleCreate use the default database file.
TDMVelmora::TDMVelmora(QObject* parent) : TDMVelmora(QString(), parent) {}

// The queries must exist before DataModuleCreate prepares them and opens the database.
TDMVelmora::TDMVelmora(const QString& databasePath, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMVelmora"));
    createQueries();
    DataModuleCreate(databasePath);
}

// Uses a connection that is already open, with no retry prompt. A constructor that throws never
// runs its destructor, so a failed open tears the module down here before the exception is passed
// on.
TDMVelmora::TDMVelmora(std::unique_ptr<DbConnection> connection, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMVelmora"));
    createQueries();
    prepareQueries();
    m_connection = std::move(connection);
    // Kept in step with the connection's path, like the string DataModuleCreate builds.
    m_connectionString = BuildConnectionString(m_connection->path());
    int tagReached = 0;
    try {
        openQueriesOnConnection(tagReached);
    } catch (...) {
        DataModuleDestroy();
        throw;
    }
}

TDMVelmora::~TDMVelmora()
{
    DataModuleDestroy();
}

void TDMVelmora::createQueries()
{
    // Each query has this module as its Qt parent, so it is deleted with the module. m_queries
    // keeps creation order, which is also the order of tracing, opening and closing.
    auto make = [this](const char* name, int tag) {
        auto* query = new DataSet(nullptr, this);
        query->setObjectName(QLatin1String(name));
        query->setTag(tag);
        m_queries.append(query);
        return query;
    };
    m_qryRecurrences = make("qryRecurrences", kTagRecurrences);
    m_qryReminders = make("qryReminders", kTagReminders);
    m_qryTasks = make("qryTasks", kTagTasks);
    m_qryAppointments = make("qryAppointments", kTagAppointments);
    m_qryToDoListTasks = make("qryToDoListTasks", kTagTaskToDos);
    m_qryCategories = make("qryCategories", kTagCategories);
    m_qryHolidays = make("qryHolidays", kTagHolidays);
    m_qryUsers = make("qryUsers", kTagUsers);
    m_qryPlaces = make("qryPlaces", kTagPlaces);
    m_qryRegions = make("qryRegions", kTagRegions);
    m_qryNotes = make("qryNotes", kTagNotes);
    m_qryToDoListAppointments = make("qryToDoListAppointments", kTagAppointmentToDos);
    m_qryExceptions = make("qryExceptions", kTagExceptions);
    m_qryContacts = make("qryContacts", kTagContacts);
    m_qryTransaction = make("qryTransaction", kTagTransaction);

    // Base SQL with no suffix or filter. The transaction query has no case in OpenQuerySql, so it
    // starts with the empty SQL passed in.
    for (DataSet* query : std::as_const(m_queries))
        query->setSql(OpenQuerySql(query->tag(), QString(), QString(), QString()));
    // The to-do queries follow the current task or appointment; their SQL filters on the :ITaskID
    // parameter.
    m_qryToDoListTasks->setMasterSource(m_qryTasks);
    m_qryToDoListAppointments->setMasterSource(m_qryAppointments);
}

void TDMVelmora::loadCalendarLabels()
{
    // ReadCalendarLabels falls back to the defaults, so this list always holds ten names.
    m_calendarLabels = ReadCalendarLabels();
}

void TDMVelmora::DataModuleCreate(const QString& databasePath)
{
    trace(kBanner + ApplicationTitle::text() + QStringLiteral(" is starting!") + kBanner);
    prepareQueries();

    SetDatabaseUsed(0);
    m_connection.reset();

    const QString path = databasePath.isEmpty() ? GetDefaultDatabasePath(QLatin1String(kDatabaseFileName))
                                                : databasePath;
    m_connectionString = BuildConnectionString(path);
    // Stored before the open, so it is recorded even if every attempt fails.
    WriteConnectionString(m_connectionString);
    trace(QStringLiteral("DataModuleCreate ConnectionString: ") + m_connectionString);

    StartTiming(QStringLiteral("Open Database"));
    // The result is not used here; a declined retry leaves the startup-aborted flag for the
    // caller.
    OpenDatabase();
    LogElapsed(QStringLiteral("Open Database"));
}

void TDMVelmora::prepareQueries()
{
    loadCalendarLabels();
    m_engineSwitches = GetSystemSetting();

    QString tags = QStringLiteral("GetQueryTags: ");
    for (DataSet* query : std::as_const(m_queries))
        tags += kCrLf + query->name() + QLatin1Char('\t') + QString::number(query->tag());
    trace(tags);

    for (DataSet* query : std::as_const(m_queries)) {
        AttachGeneralHandlers(*query);
        SetQueryCursorOptions(*query, query->tag() != kTagReminders);
    }
    // Every post of a task or appointment stores the text the lists and
    // prints show of its series and reminder.
    InstallReminderInfoProvider(m_qryRecurrences, m_qryReminders);
}

void TDMVelmora::openQueriesOnConnection(int& tagReached)
{
    // An empty or foreign file opens as a database; caught here it is one
    // failure to open, not one per table and then a crash.
    const QString problem = missingTablesProblem(m_connection->handle(), m_connection->path());
    if (!problem.isEmpty())
        throw Exception(problem);
    // Every query gets the connection, including any that this function does not open.
    for (DataSet* query : std::as_const(m_queries))
        query->setConnection(m_connection.get());
    for (DataSet* query : std::as_const(m_queries)) {
        // Recorded before each open, so OpenDatabase's failure trace names the tag that was being
        // opened.
        tagReached = query->tag();
        // Only tags from kTagRecurrences through kTagContacts are opened in this loop.
        if (query->tag() >= kTagRecurrences && query->tag() <= kTagContacts)
            OpenQuery(query);
    }
    // Inside the caller's retry: a file whose tables cannot be read must
    // not leave the constructor with an exception.
    tagReached = m_qryTransaction->tag();
    GetDefaultIndex(*m_qryTransaction);
}

bool TDMVelmora::OpenDatabase()
{
    // Repeats until the open succeeds or the user declines. Each failure closes and detaches every
    // query and drops the connection, so the next attempt starts from nothing.
    for (;;) {
        int tagReached = 0;
        try {
            m_connection = DbConnection::openConnectionString(m_connectionString);
            openQueriesOnConnection(tagReached);
            break;
        } catch (const std::exception& error) {
            for (DataSet* query : std::as_const(m_queries)) {
                query->close();
                query->setConnection(nullptr);
            }
            m_connection.reset();
            const QString text = DatabaseOpenFailureText(Exception::messageOf(error));
            trace(QStringLiteral("Tag: ") + QString::number(tagReached) + kCrLf + text);
            if (!AskConfirm(text, true, true)) {
                // The caller sees the flag and ends the program without a main window.
                setStartupAborted(true);
                return false;
            }
        }
    }
    return true;
}

void TDMVelmora::DataModuleDestroy()
{
    // The provider reads the queries about to go.
    setReminderInfoProvider({});
    // The copy buffer is a clone of one of the queries, so it goes before they close.
    m_copyBuffer.reset();
    for (DataSet* query : std::as_const(m_queries)) {
        // Each close is guarded, so one failure neither stops the rest from closing nor escapes
        // from the destructor.
        try {
            CloseDataComponent(query);
        } catch (const std::exception& error) {
            LogException(kChannel, QStringLiteral("TDMVelmora.DataModuleDestroy"), error);
        }
        query->setConnection(nullptr);
    }
    m_connection.reset();
    trace(kBanner + ApplicationTitle::text() + QStringLiteral(" is closed!") + kBanner);
}

// The filter applies to reminders, tasks, appointments and notes, the suffix only to tasks, and a
// filter of blanks counts as none. Example: tasks with filter "Name = 'A' OR Name = 'B'" and
// suffix "ORDER BY Name" give "SELECT * FROM ITask WHERE (IsTask <> 0) AND (Name = 'A' OR Name =
// 'B') ORDER BY Name". The parentheses keep the OR from escaping the IsTask test. Unknown tags
// return currentSql unchanged.
QString TDMVelmora::OpenQuerySql(int tag, const QString& currentSql, const QString& suffix, const QString& filter)
{
    const bool filtered = !filter.trimmed().isEmpty();
    switch (tag) {
    case kTagRecurrences:
        return QStringLiteral("SELECT * FROM IRecurrencePattern ");
    case kTagReminders:
        return filtered ? QStringLiteral("SELECT * FROM Reminders WHERE ") + filter
                        : QStringLiteral("SELECT * FROM Reminders ");
    case kTagTasks:
        if (filtered)
            return QStringLiteral("SELECT * FROM ITask WHERE (IsTask <> 0) AND (") + filter + QStringLiteral(") ")
                + suffix;
        // The task list's order holds with or without a filter.
        return suffix.trimmed().isEmpty() ? QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0")
                                          : QStringLiteral("SELECT * FROM ITask WHERE IsTask <> 0 ") + suffix;
    case kTagAppointments:
        return filtered ? QStringLiteral("SELECT * FROM ITask WHERE (IsTask = 0) AND (") + filter
                + QStringLiteral(") ORDER BY RecurrenceState ")
                        : QStringLiteral("SELECT * FROM ITask WHERE IsTask = 0 ORDER BY RecurrenceState ");
    case kTagTaskToDos:
        // Task and appointment to-dos share one table and differ only in LinkType, 'T' or 'A'.
        return QStringLiteral("SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = ") + "'T'"
            + QStringLiteral(")");
    case kTagAppointmentToDos:
        return QStringLiteral("SELECT * FROM ToDoList WHERE (LinkID = :ITaskID) AND (LinkType = ") + "'A'"
            + QStringLiteral(")");
    case kTagCategories:
        // Rows named [None] are left out here and for holidays, places and regions.
        return QStringLiteral("SELECT * FROM Categories WHERE (Name <> '[None]')  ORDER By Name");
    case kTagHolidays:
        return QStringLiteral("SELECT * FROM Holidays WHERE (Name <> '[None]')  ORDER By PlaceName");
    case kTagUsers:
        return QStringLiteral("SELECT * FROM Users ");
    case kTagPlaces:
        return QStringLiteral("SELECT * FROM Places WHERE (Name <> '[None]')  ORDER By Name ");
    case kTagRegions:
        return QStringLiteral("SELECT * FROM Regions WHERE (Name <> '[None]') ");
    case kTagNotes:
        return filtered ? QStringLiteral("SELECT * FROM Notes WHERE ") + filter : QStringLiteral("SELECT * FROM Notes");
    case kTagExceptions:
        return QStringLiteral("SELECT * FROM Exceptions ");
    case kTagContacts:
        return QStringLiteral("SELECT * FROM Contacts ");
    default:
        return currentSql;
    }
}

// A null query is ignored. Each attempt closes and reopens the query with controls disabled. An
// exception derived from std::exception re-enables them, shows the reason with advice and asks
// whether to retry. Declining returns without rethrowing, so the query may be left closed.
void TDMVelmora::OpenQuery(DataSet* query, const QString& suffix, const QString& filter)
{
    if (!query)
        return;
    const QString sql = OpenQuerySql(query->tag(), query->sql(), suffix, filter);
    trace(QStringLiteral("OpenQuery: ") + query->name() + QStringLiteral(": ") + sql);
    query->setSql(sql);
    const QString timing = QStringLiteral("Open Query: ") + query->name();
    for (;;) {
        StartTiming(timing);
        try {
            query->disableControls();
            query->close();
            query->open();
            query->enableControls();
            LogElapsed(timing);
            return;
        } catch (const std::exception& error) {
            query->enableControls();
            const QString message = Exception::messageOf(error);
            trace(QStringLiteral("TDMVelmora.OpenQuery(): ==== E X C E P T I O N====") + message + kCrLf
                  + QString::number(Exception::helpContextOf(error)));
            const QString text = QStringLiteral("Fail to open the table.") + kCrLf + QStringLiteral("Reason: ")
                + message + kCrLf + kCrLf + QStringLiteral("To success opening the table:") + kCrLf
                + DatabaseAdvice() + kCrLf + kCrLf + QStringLiteral("Try to reopen the table?");
            if (!AskConfirm(text, true, true))
                return;
        }
    }
}

// Returns false only for an inactive query; other tags return true without deleting anything.
// Tasks pass no exceptions query, while appointments pass m_qryExceptions. The to-do query is
// passed only for the module's own task or appointment query, so another query with the same tag
// leaves to-dos untouched.
bool TDMVelmora::DeleteTaskDependents(DataSet* query)
{
    if (!IsDataSetActive(query))
        return false;
    if (query->tag() == kTagTasks)
        DeleteItemDependents(query, nullptr, m_qryRecurrences, m_qryReminders,
                             query == m_qryTasks ? m_qryToDoListTasks : nullptr);
    else if (query->tag() == kTagAppointments)
        DeleteItemDependents(query, m_qryExceptions, m_qryRecurrences, m_qryReminders,
                             query == m_qryAppointments ? m_qryToDoListAppointments : nullptr);
    return true;
}

QString TDMVelmora::EntryKindName(const DataSet* query)
{
    switch (query ? query->tag() : 0) {
    case kTagTasks:
        return QStringLiteral("task");
    case kTagAppointments:
        return QStringLiteral("appointment");
    case kTagTaskToDos:
    case kTagAppointmentToDos:
        return QStringLiteral("To Do");
    case kTagCategories:
        return QStringLiteral("category");
    case kTagHolidays:
        return QStringLiteral("holiday");
    case kTagPlaces:
        return QStringLiteral("place(location)");
    case kTagRegions:
        return QStringLiteral("region");
    case kTagNotes:
        return QStringLiteral("note");
    case kTagContacts:
        return QStringLiteral("contact");
    default:
        return QString();
    }
}

namespace {

bool confirmDelete(const DataSet* query)
{
    return AskConfirm(QStringLiteral("Do you want to delete all selected ") + TDMVelmora::EntryKindName(query)
                          + QStringLiteral(" entry(ies)?"),
                      false, true);
}

// A pasted task or appointment is an item of its own: it belongs to no
// series and to no item of another program (a sync would otherwise take it
// for the original); its reminder and pattern rows are copied after the post.
bool isSharedLink(const QString& fieldName)
{
    return fieldName.compare(QLatin1String("ParentID"), Qt::CaseInsensitive) == 0
        || fieldName.compare(QLatin1String("LinkInfo"), Qt::CaseInsensitive) == 0;
}

bool isOccurrence(const DataSet& item)
{
    const Field* state = item.findField(QStringLiteral("RecurrenceState"));
    // A RecurrenceState of 2 or more counts as an occurrence; a missing field counts as none.
    return state && state->asInteger() >= 2;
}

} // namespace

// Nothing happens on an empty query or a refused confirmation. For tasks and appointments the
// dependents are removed first, while the current row is still the item, and then the row itself.
void TDMVelmora::DeleteCurrentEntry(DataSet* query, bool confirm)
{
    if (!HasRecords(query))
        return;
    if (confirm && !confirmDelete(query))
        return;
    query->disableControls();
    // Controls come back on even when a delete throws.
    ScopeExit enable([query] { query->enableControls(); });
    if (query->tag() == kTagTasks || query->tag() == kTagAppointments)
        DeleteTaskDependents(query);
    DeleteARecord(query);
}

void TDMVelmora::NotifyCalendarOfDeletes(GridSelection* view, int keyColumn)
{
    if (!view)
        return;
    // Only keys that convert to a non-null integer are sent. DeleteSelectedEntries calls this
    // before deleting, while the grid still holds the selected rows.
    for (int index = view->selectedRowCount() - 1; index >= 0; --index) {
        const QVariant value = view->selectedRowValue(index, keyColumn);
        bool isInteger = false;
        const qint64 key = value.toLongLong(&isInteger);
        if (isInteger && !value.isNull())
            SendMessageToWindow(QLatin1String(kCalendarCaption), WM_CalendarItemDeleted, key, kCalendarDeleteNotice);
    }
}

QList<qint64> TDMVelmora::selectedNumbers(GridSelection* view, int keyColumn) const
{
    QList<qint64> numbers;
    for (int index = 0; index < view->selectedRowCount(); ++index) {
        // Record positions are 1-based: selected record indexes 0 and 3 give numbers 1 and 4.
        if (keyColumn == kRecordPositionColumn) {
            numbers.append(view->selectedRecordIndex(index) + 1);
            continue;
        }
        const QVariant value = view->selectedRowValue(index, keyColumn);
        bool isInteger = false;
        const qint64 key = value.toLongLong(&isInteger);
        if (isInteger && !value.isNull())
            numbers.append(key);
    }
    // Sorted ascending so walkSelected can go through them from highest to lowest.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void TDMVelmora::walkSelected(DataSet* query, GridSelection* view, const QString& keyField, int keyColumn,
                              const std::function<void()>& onRow)
{
    // Declared before the restore step, so the cursor is restored last, after the view's updates
    // end.
    WaitCursor wait;
    view->beginUpdate();
    query->disableControls();
    // Runs even when a row's step throws; the selection is cleared because the selected rows may
    // no longer exist.
    ScopeExit restore([&] {
        view->clearSelection();
        query->enableControls();
        view->endUpdate();
    });
    const QList<qint64> numbers = selectedNumbers(view, keyColumn);
    // Highest first, so removing a row by position leaves the positions still to visit unchanged.
    // With 1 and 4 selected, 4 goes first and 1 stays 1, whereas deleting 1 first would turn the
    // old 4 into 3. Positions outside 1..recordCount and keys not found are skipped.
    for (auto it = numbers.crbegin(); it != numbers.crend(); ++it) {
        if (keyColumn == kRecordPositionColumn) {
            if (*it < 1 || *it > query->recordCount())
                continue;
            query->setRecNo(int(*it));
        } else if (!query->locate(keyField, *it)) {
            continue;
        }
        onRow();
    }
}

void TDMVelmora::DeleteSelectedEntries(DataSet* query, GridSelection* view, const QString& keyField, int keyColumn,
                                       bool confirm)
{
    if (!view || !HasRecords(query))
        return;
    if (confirm && !confirmDelete(query))
        return;
    // Only appointment deletions are announced, and before any row is gone.
    if (query->tag() == kTagAppointments)
        NotifyCalendarOfDeletes(view, keyColumn);
    // Confirmation was asked once above, so each row is deleted without asking again.
    walkSelected(query, view, keyField, keyColumn, [&] { DeleteCurrentEntry(query, false); });
}

void TDMVelmora::SetFieldOfSelectedRows(DataSet* query, GridSelection* view, const QString& keyField,
                                        int keyColumn, const QString& fieldName, const QString& value)
{
    if (!view || !HasRecords(query))
        return;
    walkSelected(query, view, keyField, keyColumn, [&] {
        // A blank field name makes every row a no-op, though the selection is still cleared
        // afterwards.
        if (fieldName.trimmed().isEmpty())
            return;
        query->edit();
        query->fieldByName(fieldName.trimmed()).setValue(value);
        query->post();
    });
}

void TDMVelmora::CopyDBRecord(DataSet* query)
{
    if (!HasRecords(query))
        return;
    // The transaction query is closed and afterwards serves only to hold the SQL the buffer came
    // from, which CanPasteDBRecord compares.
    m_copyBuffer.reset();
    m_qryTransaction->close();
    m_qryTransaction->setSql(query->sql());
    // The clone is moved to the source's current row through its bookmark.
    m_copyBuffer = query->clone();
    m_copyBuffer->gotoBookmark(query->bookmark());
    trace(QStringLiteral("CopyDBRecord: Copy Successfully! qryTransaction.Active, datasetSrc.Active, "
                         "qryTransaction.SQL.Text: ")
          + boolText(m_copyBuffer->isActive()) + QStringLiteral(", ") + boolText(query->isActive())
          + QStringLiteral(", ") + m_qryTransaction->sql());
}

bool TDMVelmora::CanPasteDBRecord(DataSet* query)
{
    // Paste needs an active target, an active buffer and the same SQL text as the copy source.
    // Reopening the target with a new filter or suffix changes its SQL and so disables pasting.
    const bool result = IsDataSetActive(query) && m_copyBuffer && m_copyBuffer->isActive()
        && m_qryTransaction->sql() == query->sql();
    trace(QStringLiteral("CanPasteDBRecord: Result: ") + boolText(result));
    return result;
}

bool TDMVelmora::PasteDBRecord(DataSet* query, const QString& skipField)
{
    if (!CanPasteDBRecord(query))
        return false;
    WaitCursor wait;
    // A field is skipped when its upper-cased name occurs anywhere in the upper-cased skipField, a
    // substring test.
    const QString skip = skipField.toUpper();
    const bool isItem = query->tag() == kTagTasks || query->tag() == kTagAppointments;
    try {
        query->insert();
        for (const Field* source : m_copyBuffer->fields()) {
            Field* target = query->findField(source->name());
            // The new record keeps its own key: a copied key would collide
            // with the record it was copied from.
            if (!target || !target->inBaseTable() || target->isKey())
                continue;
            const QString name = source->name();
            // Time stamps get the current time and Name gets a "Copy Of " prefix. These come
            // before the skip test, so they are never skipped.
            if (name.compare(QLatin1String("TimeCreated"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("TimeModified"), Qt::CaseInsensitive) == 0)
                target->setDateTime(now());
            else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                target->setValue(QStringLiteral("Copy Of ") + source->asString());
            else if (!skip.isEmpty() && skip.contains(name.toUpper()))
                continue;
            else if (isItem && isSharedLink(name))
                continue;
            else
                target->setValue(source->value());
        }
        if (isItem && isOccurrence(*m_copyBuffer)) {
            // Without its series the copy stands alone.
            query->fieldByName(QStringLiteral("RecurrenceState")).setValue(0);
            query->fieldByName(QStringLiteral("IsRecurring")).setValue(false);
        }
        query->post();
        if (isItem)
            UnshareReminderAndPattern(query, m_qryRecurrences, m_qryReminders, true, true);
    } catch (const std::exception& error) {
        // An insert still open is cancelled so the query is not left in insert state; the error is
        // logged, not rethrown.
        if (query->isEditing())
            query->cancel();
        LogException(kChannel, QStringLiteral("TDMVelmora.PasteDBRecord"), error);
        return false;
    }
    trace(QStringLiteral("PasteDBRecord: Result: ") + QStringLiteral("True"));
    return true;
}

// Adding appends and posts an empty reminder row to get its ReminderID. It then writes that ID and
// HasReminder into the item without posting and leaves the reminder row in edit. Removing captures
// the ID first, clears the link, posts the item and reopens it for editing, then deletes the
// reminder row if found.
void TDMVelmora::SetReminderLink(DataSet* itemQuery, DataSet* remindersQuery, bool add)
{
    if (!IsDataSetActive(itemQuery) || !IsDataSetActive(remindersQuery))
        return;
    if (add) {
        remindersQuery->append();
        remindersQuery->post();
        const QVariant reminderID = remindersQuery->fieldByName(QStringLiteral("ReminderID")).value();
        if (!itemQuery->isEditing())
            itemQuery->edit();
        itemQuery->fieldByName(QStringLiteral("ReminderID")).setValue(reminderID);
        itemQuery->fieldByName(QStringLiteral("HasReminder")).setValue(true);
        remindersQuery->edit();
        return;
    }
    const QVariant reminderID = itemQuery->fieldByName(QStringLiteral("ReminderID")).value();
    {
        itemQuery->disableControls();
        ScopeExit enable([itemQuery] { itemQuery->enableControls(); });
        if (!itemQuery->isEditing())
            itemQuery->edit();
        itemQuery->fieldByName(QStringLiteral("ReminderID")).setNull();
        itemQuery->fieldByName(QStringLiteral("HasReminder")).setValue(false);
        itemQuery->post();
        itemQuery->edit();
    }
    if (!reminderID.isNull() && remindersQuery->locate(QStringLiteral("ReminderID"), reminderID))
        DeleteARecord(remindersQuery);
}

QString TDMVelmora::HolidayRuleText(DataSet* holidays)
{
    if (!HasRecords(holidays))
        return QString();
    auto integer = [holidays](const char* name) { return int(holidays->fieldByName(QLatin1String(name)).asInteger()); };
    switch (integer("HolidayType")) {
    // Type 1 is a fixed day each year: DayOfMonth 25 gives "Every ", the month's list text, a
    // space and "25".
    case 1:
        return QStringLiteral("Every ") + valueListText(MonthNameValues(), integer("MonthOfYear")) + QLatin1Char(' ')
            + QString::number(integer("DayOfMonth"));
    case 2:
        // Type 2 reads "The ", the instance's list text, the week mask's days, " of " and the
        // month's text.
        return QStringLiteral("The ") + valueListText(WeekNumberValues(), integer("Instance")) + QLatin1Char(' ')
            + WeekMaskText(integer("WeekMask"), 0) + QStringLiteral(" of ")
            + valueListText(MonthNameValues(), integer("MonthOfYear"));
    case 3: {
        const Field& date = holidays->fieldByName(QStringLiteral("HolidayDate"));
        // Type 3 is one date; a null date gives no rule.
        return date.isNull() ? QString() : DateDisplayText(date.asDateTime());
    }
    default:
        return QString();
    }
}

void TDMVelmora::RefreshHolidayRules()
{
    DataSet* holidays = m_qryHolidays;
    if (!IsDataSetActive(holidays))
        return;
    holidays->disableControls();
    ScopeExit enable([holidays] { holidays->enableControls(); });
    // Every holiday is visited from the first row, with its rule recomputed and posted while
    // controls stay disabled.
    holidays->first();
    while (!holidays->eof()) {
        const QString rule = HolidayRuleText(holidays);
        holidays->edit();
        // An empty rule is stored as null, not as an empty string.
        holidays->fieldByName(QStringLiteral("Rule")).setValue(rule.isEmpty() ? QVariant() : QVariant(rule));
        holidays->post();
        holidays->next();
    }
}

void TDMVelmora::ReloadItems()
{
    ReloadQuery(m_qryAppointments, QStringLiteral("ITaskID"));
    ReloadQuery(m_qryTasks, QStringLiteral("ITaskID"));
    ReloadQuery(m_qryReminders, QStringLiteral("ReminderID"));
}

} // namespace velmora
