#include "velmora/shell/dm_velmora.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"

namespace velmora {

TDMVelmora::TDMVelmora(QObject* parent) : TDMVelmora(QString(), parent) {}

TDMVelmora::TDMVelmora(const QString& databasePath, QObject* parent) : QObject(parent)
{
    createQueries();
    DataModuleCreate(databasePath);
}

TDMVelmora::~TDMVelmora()
{
    DataModuleDestroy();
}

void TDMVelmora::createQueries()
{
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
}

void TDMVelmora::DataModuleCreate(const QString&) {}
bool TDMVelmora::OpenDatabase() { return false; }
void TDMVelmora::DataModuleDestroy() {}
void TDMVelmora::loadCalendarLabels() {}
QString TDMVelmora::OpenQuerySql(int, const QString& currentSql, const QString&, const QString&) { return currentSql; }
void TDMVelmora::OpenQuery(DataSet*, const QString&, const QString&) {}
bool TDMVelmora::DeleteTaskDependents(DataSet*) { return false; }
QString TDMVelmora::EntryKindName(const DataSet*) { return QString(); }
void TDMVelmora::DeleteCurrentEntry(DataSet*, bool) {}
void TDMVelmora::DeleteSelectedEntries(DataSet*, GridSelection*, const QString&, int, bool) {}
void TDMVelmora::NotifyCalendarOfDeletes(GridSelection*, int) {}
void TDMVelmora::SetFieldOfSelectedRows(DataSet*, GridSelection*, const QString&, int, const QString&, const QString&) {}
void TDMVelmora::CopyDBRecord(DataSet*) {}
bool TDMVelmora::CanPasteDBRecord(DataSet*) { return false; }
bool TDMVelmora::PasteDBRecord(DataSet*, const QString&) { return false; }
void TDMVelmora::SetReminderLink(DataSet*, DataSet*, bool) {}
void TDMVelmora::RefreshHolidayRules() {}
QString TDMVelmora::HolidayRuleText(DataSet*) { return QString(); }
void TDMVelmora::ReloadItems() {}
QList<qint64> TDMVelmora::selectedNumbers(GridSelection*, int) const { return {}; }
void TDMVelmora::walkSelected(DataSet*, GridSelection*, const QString&, int, const std::function<void()>&) {}

} // namespace velmora
