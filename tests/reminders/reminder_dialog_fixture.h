/*
 * Builds a calendar database constructed with the fixed time 2027-02-20 09:00, holding one
 * appointment and one task whose ids are kept for the tests. appointment() and task() move the
 * data module's queries onto those items before a dialog is given them. itemValue, reminderValue
 * and reminderRows read the stored rows straight through SQL. The static setters write the engine
 * switches and character slots into the sandbox's settings.
 */
#pragma once
// An installed database with one appointment and one task for the reminder
// dialogs' tests, the main data module on them, the engine switches and
// the agent list in the sandbox's settings.

#include "datastore/dataset.h"
#include "foundation/registry_key.h"
#include "foundation/settings_keys.h"
#include "tests/calendar/calendar_database.h"

#include <QStringList>

namespace velmora::test {

class ReminderDialogFixture {
public:
    ReminderDialogFixture()
        : m_db(DateTime::fromParts(2027, 2, 20, 9, 0))
    {
        appointmentId = m_db.addAppointment(QStringLiteral("Dentist"), DateTime::fromParts(2027, 3, 1, 9, 30),
                                            DateTime::fromParts(2027, 3, 1, 10, 30));
        taskId = m_db.addTask(QStringLiteral("Send the report"), DateTime::fromParts(2027, 3, 2, 17, 0));
    }

    CalendarDatabase& db() { return m_db; }
    TDMVelmora& dm() { return m_db.dm(); }
    ScriptedDialogs& dialogs() { return m_db.dialogs(); }
    Sandbox& sandbox() { return m_db.sandbox(); }

    // The appointments query on the appointment (or the tasks query on the task).
    DataSet* appointment()
    {
        DataSet* items = dm().qryAppointments();
        items->locate(QStringLiteral("ITaskID"), appointmentId);
        return items;
    }
    DataSet* task()
    {
        DataSet* items = dm().qryTasks();
        items->locate(QStringLiteral("ITaskID"), taskId);
        return items;
    }

    // The field name is pasted into the SQL text, so it must be a plain column name; only the id
    // is bound.
    QVariant itemValue(qint64 id, const QString& field)
    {
        return m_db.value(QStringLiteral("SELECT %1 FROM ITask WHERE ITaskID = ?1").arg(field), {id});
    }
    QVariant reminderValue(qint64 reminderId, const QString& field)
    {
        return m_db.value(QStringLiteral("SELECT %1 FROM Reminders WHERE ReminderID = ?1").arg(field), {reminderId});
    }
    qint64 reminderRows() { return m_db.value(QStringLiteral("SELECT COUNT(*) FROM Reminders")).toLongLong(); }

    static void setEngines(bool speech, bool agent)
    {
        RegistryKey key;
        key.openKey(QLatin1String(kProductRootKey) + QStringLiteral("\\Product Information"), true);
        key.writeString(QStringLiteral("Run Speech Engine"), speech ? QStringLiteral("True") : QStringLiteral("False"));
        key.writeString(QStringLiteral("Run Microsoft Agent Engine"),
                        agent ? QStringLiteral("True") : QStringLiteral("False"));
    }

    // Slots are numbered from 1, as Character1, Character2 and so on. Only as many slots as there
    // are files are written, so higher slots keep what they held.
    static void setCharacters(const QStringList& files)
    {
        RegistryKey key;
        key.openKey(QLatin1String(kAgentsInformationKey), true);
        for (int slot = 0; slot < files.size(); ++slot)
            key.writeString(QStringLiteral("Character") + QString::number(slot + 1), files.at(slot));
    }

    // Set by the constructor from the rows it adds.
    qint64 appointmentId = 0;
    qint64 taskId = 0;

private:
    CalendarDatabase m_db;
};

} // namespace velmora::test
