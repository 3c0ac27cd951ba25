// The dataset's life: its query and parameters, its master, opening and
// closing, its fields, the word it sends its observers, and its clones. The
// cursor lives in dataset_cursor.cpp, the editing states in
// dataset_editing.cpp, the SQL a post or delete writes in dataset_writer.cpp.
#include "datastore/dataset.h"

#include "datastore/db_connection.h"
#include "datastore/record_store.h"
#include "datastore/sql_dialect.h"
#include "platform/exception.h"
#include "platform/sqlite_statement.h"

#include <QRegularExpression>

namespace velmora {

using platform::SqliteStatement;

namespace {

// The table a "SELECT ... FROM Table ..." reads; empty for a sub-select.
QString baseTableOf(const QString& sql)
{
    // Takes the first FROM after SELECT, ignoring case and across line breaks, and captures either
    // a double-quoted name or a bare identifier. 'select * from "ITask" where ...' gives ITask,
    // while 'SELECT * FROM (SELECT ...)' does not match and gives an empty name.
    static const QRegularExpression from(QStringLiteral("^\\s*SELECT\\b.*?\\bFROM\\s+(?:\"([^\"]+)\"|([A-Za-z_]\\w*))"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const auto match = from.match(sql);
    if (!match.hasMatch())
        return {};
    // Group 1 holds a quoted name and group 2 a bare one; only one of them is filled.
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

} // namespace

DataSet::DataSet(DbConnection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

DataSet::~DataSet()
{
    // The dataset owns its Field objects; createFields deletes and replaces them in the same way
    // on each open.
    qDeleteAll(m_fields);
}

void DataSet::setConnection(DbConnection* connection)
{
    // Changing the connection of an open dataset closes it first; setSql does the same, so open
    // records always come from the current query and connection.
    if (isActive())
        close();
    m_connection = connection;
}

void DataSet::setSql(const QString& sql)
{
    if (isActive())
        close();
    m_sql = sql;
}

void DataSet::setParameter(const QString& name, const QVariant& value)
{
    // A leading colon is dropped, so ":ID" and "ID" name the same parameter; open strips the
    // prefix from SQLite's parameter names in the same way.
    m_parameters.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

QVariant DataSet::parameter(const QString& name) const
{
    return m_parameters.value(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
}

void DataSet::setMasterSource(DataSet* master)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (!master)
        return;
    // Both moving and changing data in the master can change the values this dataset's query
    // binds. The destroyed handler keeps a deleted master from being read.
    connect(master, &DataSet::currentChanged, this, &DataSet::masterChanged);
    connect(master, &DataSet::dataChanged, this, &DataSet::masterChanged);
    connect(master, &QObject::destroyed, this, [this] { m_master = nullptr; });
}

QVariantMap DataSet::currentParameters() const
{
    QVariantMap values = m_parameters;
    if (m_master) {
        // Each master field's value replaces a parameter of the same name. With no current record,
        // and the master not editing, those values are null instead.
        const bool hasRecord = m_master->isActive() && m_master->recordCount() > 0;
        for (Field* field : m_master->fields())
            values.insert(field->name(), hasRecord || m_master->isEditing() ? field->value() : QVariant());
    }
    return values;
}

void DataSet::masterChanged()
{
    if (!isActive() || !m_master)
        return;
    QVariantMap wanted = currentParameters();
    bool differs = false;
    // Only the parameters the last open actually bound are compared, so master fields that the
    // query does not use never cause a reopen.
    for (auto it = m_usedParameters.begin(); it != m_usedParameters.end() && !differs; ++it)
        differs = wanted.value(it.key()) != it.value();
    if (!differs)
        return;
    // checkBrowseMode runs before the close, and the query then reopens with the new master
    // values.
    checkBrowseMode();
    close();
    open();
}

void DataSet::open()
{
    if (isActive())
        return;
    if (!m_connection)
        throw Exception(QStringLiteral("%1: no connection to open the query on").arg(name()));
    if (m_events.beforeOpen)
        m_events.beforeOpen(*this);

    const QString sql = SqlDialect::translate(m_sql);
    SqliteStatement statement(m_connection->handle(), sql.toUtf8().constData());
    const QVariantMap values = currentParameters();
    m_usedParameters.clear();
    // SQLite numbers parameters from 1, and its names keep their prefix character, which mid(1)
    // removes before the lookup. Every bound value is recorded for masterChanged to compare later.
    for (int position = 1; position <= statement.parameterCount(); ++position) {
        const QString parameterName = statement.parameterName(position).mid(1);
        const QVariant value = values.value(parameterName);
        statement.bindValue(position, value);
        m_usedParameters.insert(parameterName, value);
    }

    auto store = std::make_shared<RecordStore>();
    store->baseTable = baseTableOf(sql);
    QString keyColumn;
    if (!store->baseTable.isEmpty()) {
        // Asks for the single primary-key column of the base table; the count condition yields no
        // row when the table has a composite key or no key at all.
        keyColumn = m_connection
                        ->scalar(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk = 1 AND "
                                                "(SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1"),
                                 {store->baseTable})
                        .toString();
    }
    store->defineFields(statement, keyColumn);
    // All rows are read during open; order lists the records in the sequence the query returned
    // them.
    while (statement.step())
        store->order.push_back(store->addRead(statement));

    m_store = std::move(store);
    createFields();
    // The view version and position are reset before syncWithStore builds the view from the new
    // store. Afterwards the cursor is on the first record, or at -1 with eof set when there are
    // none.
    m_viewVersion = 0;
    m_position = -1;
    setState(DataSetState::Browse);
    syncWithStore();
    m_position = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    // afterOpen and then afterScroll run before observers hear of the new data through notifyData.
    if (m_events.afterOpen)
        m_events.afterOpen(*this);
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
    notifyData();
}

void DataSet::createFields()
{
    qDeleteAll(m_fields);
    m_fields.clear();
    m_baseTable = m_store->baseTable;
    m_keyIndex = m_store->keyIndex;
    m_keyField = m_keyIndex >= 0 ? m_store->fields[size_t(m_keyIndex)].name : QString();
    for (size_t i = 0; i < m_store->fields.size(); ++i) {
        const auto& definition = m_store->fields[i];
        // Each Field gets its column index in the store, and the flag is set when the definition
        // has a non-empty origin.
        m_fields.append(new Field(this, int(i), definition.name, definition.type, !definition.origin.isEmpty(),
                                  definition.isKey));
    }
}

void DataSet::close()
{
    if (!isActive())
        return;
    if (m_events.beforeClose)
        m_events.beforeClose(*this);
    // Only this dataset's reference to the store is released, so a clone that shares the store
    // keeps its records.
    m_buffer.clear();
    m_modified = false;
    m_store.reset();
    m_view.clear();
    m_position = -1;
    m_bof = m_eof = true;
    setState(DataSetState::Inactive);
    if (m_events.afterClose)
        m_events.afterClose(*this);
    notifyData();
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw Exception(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
}

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    // While controls are disabled, stateChanged is neither emitted nor queued; enableControls
    // sends it only together with pending data.
    if (!controlsDisabled())
        emit stateChanged();
}

Field* DataSet::findField(const QString& fieldName) const
{
    for (Field* field : m_fields)
        if (field->name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

Field& DataSet::fieldByName(const QString& fieldName) const
{
    if (Field* field = findField(fieldName))
        return *field;
    throw Exception(QStringLiteral("%1: Field '%2' not found").arg(name(), fieldName));
}

void DataSet::disableControls()
{
    ++m_disabled;
}

void DataSet::enableControls()
{
    // Disable and enable calls nest: only the call that brings the count back to zero sends the
    // held notifications, and an enable at zero does nothing.
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    // Pending data includes the current record, so this branch clears both flags and sends all
    // three signals.
    if (m_pendingData) {
        m_pendingData = m_pendingCurrent = false;
        emit stateChanged();
        emit dataChanged();
        emit currentChanged();
    } else if (m_pendingCurrent) {
        m_pendingCurrent = false;
        emit currentChanged();
    }
}

void DataSet::notifyCurrent()
{
    if (controlsDisabled()) {
        m_pendingCurrent = true;
        return;
    }
    emit currentChanged();
}

void DataSet::notifyData()
{
    if (controlsDisabled()) {
        m_pendingData = true;
        return;
    }
    emit dataChanged();
    // A data change also changes what the current record shows, so currentChanged follows
    // dataChanged.
    emit currentChanged();
}

std::unique_ptr<DataSet> DataSet::clone(QObject* parent) const
{
    requireActive();
    auto copy = std::make_unique<DataSet>(m_connection, parent);
    copy->setObjectName(objectName());
    copy->m_sql = m_sql;
    copy->m_parameters = m_parameters;
    copy->m_tag = m_tag;
    copy->m_clientSide = m_clientSide;
    // The clone shares the same record store rather than copying its rows; the master link and the
    // event handlers are not copied.
    copy->m_store = m_store;
    copy->createFields();
    // The state is set directly, so the clone emits no stateChanged, and its cursor starts at the
    // first record whatever the position of this dataset.
    copy->m_state = DataSetState::Browse;
    copy->syncWithStore();
    copy->m_position = copy->m_view.empty() ? -1 : 0;
    copy->m_bof = true;
    copy->m_eof = copy->m_view.empty();
    return copy;
}

} // namespace velmora
