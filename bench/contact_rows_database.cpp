/*
 * Builds, once per row count, a database of that many Contacts rows in a temporary folder,
 * inserting them inside one transaction, and keeps the path in a static map so a later call with
 * the same count returns the same file without writing it again.
 */
#include "bench/contact_rows_database.h"

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"

#include <QTemporaryDir>

#include <map>

namespace velmora::bench {

const QString& contactsDatabaseWith(int rows)
{
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    if (auto found = made.find(rows); found != made.end())
        return found->second;
    const QString path = folder.filePath(QStringLiteral("contacts-%1.db").arg(rows));
    createDatabase(path);
    auto connection = DbConnection::open(path);
    connection->beginTransaction();
    for (int i = 0; i < rows; ++i) {
        // Names out of order, so the sort has work to do.
        const int n = int((qint64(i) * 7919) % rows);
        const QString last = QStringLiteral("Surname%1").arg(n, 5, 10, QLatin1Char('0'));
        const QString first = QStringLiteral("Given%1").arg(i % 97);
        connection->execute(
            QStringLiteral("INSERT INTO Contacts (FirstName, LastName, FullName, FileAs, BusinessTelephoneNumber, "
                           "MobileTelephoneNumber, Email1Address, BusinessAddress, CompanyName) "
                           "VALUES (?1, ?2, ?1 || ' ' || ?2, ?2 || ', ' || ?1, ?3, ?4, ?5, ?6, 'Company')"),
            {first, last, QStringLiteral("(555) 01-%1").arg(i), QStringLiteral("0170 %1").arg(n),
             QStringLiteral("%1@example.org").arg(last.toLower()),
             i % 2 ? QVariant() : QVariant(QStringLiteral("%1 Harbour Road\nPort Town").arg(i))});
    }
    connection->commit();
    // The reference points into the static map, whose entries stay in place for the rest of the
    // run.
    return made[rows] = path;
}

} // namespace velmora::bench
