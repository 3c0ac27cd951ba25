/*
 * Lists the tasks of one task-list view on standard output, one tab-separated line per task.
 * runTasks parses an optional numeric view code and --db, then opens the database for reading and
 * opens the tasks and recurrences queries. It fills an ItemViewRows from TaskViewRows for that
 * view and prints each row through taskLine. Bad arguments exit with 2 and name the valid views; a
 * missing database, an exception or a failed flush exit with 1.
 */
#include "tools/cli/cli_tasks.h"

#include "datastore/db_connection.h"
#include "datastore/dataset.h"
#include "platform/exception.h"
#include "tools/cli/cli_common.h"
#include "velmora/lists/item_view_rows.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/tasks/task_list_views.h"

#include <QCoreApplication>
#include <QStringList>

namespace velmora::cli {

namespace {

// Bad input is told in one line, and nothing is written.
int refuse(const QString& problem)
{
    printLine(stderr, QStringLiteral("velmora_cli tasks: %1").arg(problem));
    return kExitUsage;
}

// Each entry is the view's numeric code, a space and its caption, and the entries are joined by ",
// ".
QString viewChoices()
{
    QStringList choices;
    for (const TaskViewInfo& info : TaskViews())
        choices << QStringLiteral("%1 %2").arg(int(info.view)).arg(info.caption);
    return choices.join(QStringLiteral(", "));
}

// ITaskID, due day, percent complete, importance and subject, tab-separated.
QString taskLine(const DataSet& rows)
{
    const Field& due = rows.fieldByName(QStringLiteral("DueDate"));
    // A null DueDate becomes a default DateTime, and a due value without a date part prints as
    // "-".
    const DateTime dueDate = due.isNull() ? DateTime() : due.asDateTime();
    QString subject = rows.fieldByName(QStringLiteral("Subject")).asString();
    // Tabs and newlines in the subject become spaces, so each task stays on one line with exactly
    // five columns.
    subject.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringList{QString::number(rows.fieldByName(QStringLiteral("ITaskID")).asInteger()),
                       dueDate.hasDatePart() ? dueDate.date().toString(Qt::ISODate) : QStringLiteral("-"),
                       QString::number(rows.fieldByName(QStringLiteral("PercentComplete")).asInteger()),
                       QString::number(rows.fieldByName(QStringLiteral("Importance")).asInteger()), subject}
        .join(QLatin1Char('\t'));
}

} // namespace

int runTasks(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst(); // the program
    arguments.removeFirst(); // "tasks"

    QString database;
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("--db needs the database file's path"));
            database = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            return refuse(QStringLiteral("unknown option %1; only --db PATH is known").arg(argument));
        } else {
            positional << argument;
        }
    }
    if (positional.size() > 1)
        return refuse(QStringLiteral("expected at most one VIEW, got %1").arg(positional.join(QLatin1Char(' '))));
    TaskView view = kDefaultTaskView;
    if (!positional.isEmpty()) {
        bool number = false;
        // toInt sets number to false for text such as "two". A number that no view has, such as
        // 99, passes toInt but gets nullopt from TaskViewOfCode. Both cases are refused with the
        // list of views.
        const std::optional<TaskView> named = TaskViewOfCode(positional[0].toInt(&number));
        if (!number || !named)
            return refuse(QStringLiteral("%1 is no task view; give one of %2").arg(positional[0], viewChoices()));
        view = *named;
    }
    const QString path = databasePathOr(database);
    if (!databaseFileExists(path))
        return kExitFailed;
    const StandardErrorDialogs dialogs;
    try {
        TDMVelmora dm(DbConnection::openForReading(path));
        // Both queries are opened before TaskViewRows reads them.
        dm.OpenQuery(dm.qryTasks());
        dm.OpenQuery(dm.qryRecurrences());
        ItemViewRows rows(dm.ADOConnectionVelmora(), QStringLiteral("TaskViewRows"));
        rows.fill(TaskViewRows(dm.qryTasks(), dm.qryRecurrences(), view));
        DataSet* shown = rows.dataSet();
        for (shown->first(); !shown->eof(); shown->next())
            printLine(stdout, taskLine(*shown));
        // printLine does not report failed writes, so this final flush is the check that the lines
        // reached standard output.
        if (std::fflush(stdout) != 0) {
            printLine(stderr, QStringLiteral("velmora_cli: the tasks could not be written in full; "
                                             "check where the output goes (free space, the receiving program)"));
            return kExitFailed;
        }
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace velmora::cli
