#pragma once
// A sandbox with a freshly installed database (reserved rows and the default
// categories) opened by the main data module, message boxes answered by the
// test.

#include "datastore/database_schema.h"
#include "datastore/db_connection.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_dialogs.h"
#include "velmora/shell/dm_velmora.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace velmora::test {

class ReferenceDatabase {
public:
    ReferenceDatabase()
        : m_clock(DateTime::fromParts(2024, 3, 14, 9, 30))
    {
        createDatabase(m_sandbox.installRoot() + QStringLiteral("Data/VelmoraV2.mdb"));
        m_dm = std::make_unique<TDMVelmora>();
    }

    TDMVelmora& dm() { return *m_dm; }
    DbConnection& db() { return *m_dm->ADOConnectionVelmora(); }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    FakeClock& clock() { return m_clock; }

    qint64 insert(const QString& sql, const QVariantList& values = {})
    {
        db().execute(sql, values);
        return db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    qint64 count(const QString& table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    // The Name column of the table, without the reserved row, ascending.
    QStringList names(const QString& table)
    {
        QStringList list;
        const QString all = value(QStringLiteral("SELECT group_concat(Name, '|') FROM (SELECT Name FROM ") + table
                                  + QStringLiteral(" WHERE Name <> '[None]' ORDER BY Name COLLATE NOCASE)"))
                                .toString();
        if (!all.isEmpty())
            list = all.split(QLatin1Char('|'));
        return list;
    }

private:
    Sandbox m_sandbox;
    FakeClock m_clock;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TDMVelmora> m_dm;
};

} // namespace velmora::test
