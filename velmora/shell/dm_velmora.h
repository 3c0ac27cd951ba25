#pragma once
// The main program's one data module: the database connection, one query per
// table, and the operations every list window uses on them.

#include "datastore/query_tags.h"
#include "foundation/comm_settings.h"
#include "velmora/shell/grid_selection.h"
#include "velmora/shell/startup_aborted.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velmora {

class DataSet;
class DbConnection;

class TDMVelmora : public QObject {
    Q_OBJECT
public:
    // Opens the installed database (Data/VelmoraV2.mdb below the install root).
    explicit TDMVelmora(QObject* parent = nullptr);
    // Opens the database file at databasePath instead.
    explicit TDMVelmora(const QString& databasePath, QObject* parent = nullptr);
    // Works on a connection opened elsewhere (velmora_cli reads through one
    // that cannot write); raises, asking nothing, when the file is no
    // database of the suite.
    explicit TDMVelmora(std::unique_ptr<DbConnection> connection, QObject* parent = nullptr);
    ~TDMVelmora() override;

    // The connection; nullptr while the database is not open.
    DbConnection* ADOConnectionVelmora() const { return m_connection.get(); }
    QString connectionString() const { return m_connectionString; }
    bool isDatabaseOpen() const { return m_connection != nullptr; }

    DataSet* qryRecurrences() const { return m_qryRecurrences; }                 // tag 1
    DataSet* qryReminders() const { return m_qryReminders; }                     // tag 2
    DataSet* qryTasks() const { return m_qryTasks; }                             // tag 3
    DataSet* qryAppointments() const { return m_qryAppointments; }               // tag 4
    DataSet* qryToDoListTasks() const { return m_qryToDoListTasks; }             // tag 5
    DataSet* qryCategories() const { return m_qryCategories; }                   // tag 6
    DataSet* qryHolidays() const { return m_qryHolidays; }                       // tag 7
    DataSet* qryUsers() const { return m_qryUsers; }                             // tag 8
    DataSet* qryPlaces() const { return m_qryPlaces; }                           // tag 9
    DataSet* qryRegions() const { return m_qryRegions; }                         // tag 10
    DataSet* qryNotes() const { return m_qryNotes; }                             // tag 11
    DataSet* qryToDoListAppointments() const { return m_qryToDoListAppointments; } // tag 12
    DataSet* qryExceptions() const { return m_qryExceptions; }                   // tag 13
    DataSet* qryContacts() const { return m_qryContacts; }                       // tag 14
    DataSet* qryTransaction() const { return m_qryTransaction; }                 // tag 20
    // Every query in the order the module owns them.
    const QList<DataSet*>& queries() const { return m_queries; }

    // The user's names of the scheduler's ten labels, read at creation.
    const QStringList& calendarLabels() const { return m_calendarLabels; }
    // Loads the label names again from the settings store.
    void loadCalendarLabels();
    const EngineSwitches& engineSwitches() const { return m_engineSwitches; }

    // The SQL OpenQuery gives a query of the tag (currentSql for a tag
    // without its own text).
    static QString OpenQuerySql(int tag, const QString& currentSql, const QString& suffix, const QString& filter);
    // Reopens the query with its SQL for the filter; asks to retry on a failure.
    void OpenQuery(DataSet* query, const QString& suffix = QString(), const QString& filter = QString());

    // Deletes what hangs on the current task or appointment of the query
    // (DeleteItemDependents), before the row itself is deleted.
    bool DeleteTaskDependents(DataSet* query);
    static QString EntryKindName(const DataSet* query);
    void DeleteCurrentEntry(DataSet* query, bool confirm);
    void DeleteSelectedEntries(DataSet* query, GridSelection* view, const QString& keyField, int keyColumn,
                               bool confirm);
    static void NotifyCalendarOfDeletes(GridSelection* view, int keyColumn);
    void SetFieldOfSelectedRows(DataSet* query, GridSelection* view, const QString& keyField, int keyColumn,
                                const QString& fieldName, const QString& value);

    void CopyDBRecord(DataSet* query);
    bool CanPasteDBRecord(DataSet* query);
    // Inserts a copy of the copied record. A task or appointment copy gets
    // reminder and pattern rows of its own (as the lists' Clone does), no
    // sync link and no series: a copied occurrence becomes a plain item.
    bool PasteDBRecord(DataSet* query, const QString& skipField = QString());

    void SetReminderLink(DataSet* itemQuery, DataSet* remindersQuery, bool add);
    void RefreshHolidayRules();
    static QString HolidayRuleText(DataSet* holidays);
    // Rereads appointments, tasks and reminders, staying on the same records.
    void ReloadItems();

private:
    void createQueries();
    void DataModuleCreate(const QString& databasePath);
    void prepareQueries();
    bool OpenDatabase();
    void openQueriesOnConnection(int& tagReached);
    void DataModuleDestroy();
    // The record numbers (positions) or keys of the selected rows, ascending.
    QList<qint64> selectedNumbers(GridSelection* view, int keyColumn) const;
    void walkSelected(DataSet* query, GridSelection* view, const QString& keyField, int keyColumn,
                      const std::function<void()>& onRow);

    std::unique_ptr<DbConnection> m_connection;
    QString m_connectionString;
    QStringList m_calendarLabels;
    EngineSwitches m_engineSwitches;

    DataSet* m_qryRecurrences = nullptr;
    DataSet* m_qryReminders = nullptr;
    DataSet* m_qryTasks = nullptr;
    DataSet* m_qryAppointments = nullptr;
    DataSet* m_qryToDoListTasks = nullptr;
    DataSet* m_qryCategories = nullptr;
    DataSet* m_qryHolidays = nullptr;
    DataSet* m_qryUsers = nullptr;
    DataSet* m_qryPlaces = nullptr;
    DataSet* m_qryRegions = nullptr;
    DataSet* m_qryNotes = nullptr;
    DataSet* m_qryToDoListAppointments = nullptr;
    DataSet* m_qryExceptions = nullptr;
    DataSet* m_qryContacts = nullptr;
    DataSet* m_qryTransaction = nullptr;
    QList<DataSet*> m_queries;

    // The record last copied: a second cursor over the copied query's records.
    std::unique_ptr<DataSet> m_copyBuffer;
};

} // namespace velmora
