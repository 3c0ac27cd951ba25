/*
 * Writes the whole sample set through an open SQLite handle as one unit that lands either
 * completely or not at all. addDemoData wraps DemoWriter::write in a savepoint, so it works alone
 * or inside a caller's open transaction; describe turns the returned counts into one sentence.
 */
#include "datastore/demo_data.h"

#include "datastore/demo_writer.h"
#include "platform/sqlite_statement.h"

#include <sqlite3.h>

namespace velmora {

using platform::SqliteStatement;

QString DemoDataSummary::describe() const
{
    // Each .arg fills the lowest marker still unfilled, so the calls must follow %1 to %14 in
    // order.
    return QStringLiteral("%1 appointments, %2 tasks (%3 completed), %4 recurring series with %5 changed and %6 "
                          "deleted occurrences, %7 reminders, %8 to-do items, %9 contacts, %10 notes, %11 holidays, "
                          "%12 resources, %13 places, %14 regions")
        .arg(appointments)
        .arg(tasks)
        .arg(completedTasks)
        .arg(series)
        .arg(changedOccurrences)
        .arg(deletedOccurrences)
        .arg(reminders)
        .arg(toDoItems)
        .arg(contacts)
        .arg(notes)
        .arg(holidays)
        .arg(resources)
        .arg(places)
        .arg(regions);
}

DemoDataSummary addDemoData(sqlite3* db, DateTime today)
{
    SqliteStatement::execute(db, "SAVEPOINT demo_data");
    try {
        DemoDataSummary summary = DemoWriter(db, today).write();
        SqliteStatement::execute(db, "RELEASE demo_data");
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO demo_data; RELEASE demo_data", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace velmora
