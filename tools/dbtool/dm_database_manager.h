#pragma once
// The database manager's data module: the one connection, opened only to
// bring a database of an older release up to the current table layout.

#include "datastore/db_connection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace velmora {

// A table and the columns it must have, written as "name   type, name   type".
struct LayoutUpdate {
    QString table;
    QString columns;
};

// ITask gained Anniversary and Birthday in release 4.0.
const QList<LayoutUpdate>& LayoutUpdateList();

// What the ALTER statement adds for the entries of columns that existing
// lacks (names compared without case): " [name]  type" joined by commas;
// empty when nothing is missing.
QString MissingColumnsText(const QString& columns, const QStringList& existing);

class TDMDatabaseManager {
public:
    explicit TDMDatabaseManager(const QString& databasePath);
    ~TDMDatabaseManager();

    // Opens the connection; errors reach the caller.
    void ConnectToServer();
    void Disconnect();
    bool connected() const { return m_connection != nullptr; }

    // Adds the missing columns of every table of the update list. An error
    // while adding a column ends the update and reaches the caller. Returns
    // the ALTER statements it ran.
    QStringList UpdateDB30To40();

private:
    QStringList OpenQueryWithSQL(const QString& queryName, const QString& sql, const QString& table);
    QString m_databasePath;
    std::unique_ptr<DbConnection> m_connection;
};

} // namespace velmora
