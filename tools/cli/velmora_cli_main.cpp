// velmora_cli: the suite's work without a window, on the database file:
// the agenda of a range of days, a list or a view of the calendar printed
// to a PDF as its window prints it, the tasks of a view of the task list,
// and the calendar's events exported to a file, all without changing the
// file; and one appointment added.

#include "datastore/agenda.h"
#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "platform/sqlite_handle.h"
#include "tools/cli/cli_add.h"
#include "tools/cli/cli_common.h"
#include "tools/cli/cli_interchange.h"
#include "tools/cli/cli_calendar.h"
#include "tools/cli/cli_print.h"
#include "tools/cli/cli_tasks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

using velmora::cli::kExitFailed;
using velmora::cli::kExitUsage;
using velmora::cli::ParsedDay;
using velmora::cli::parseDay;
using velmora::cli::printLine;
using velmora::cli::usage;

// Standard output through a buffer of a few pages; a write that fails
// (a full disk, a closed pipe) is remembered and reported at the end.
class AgendaOutput {
public:
    void add(const velmora::AgendaEntry& entry)
    {
        velmora::AppendAgendaLine(m_buffer, entry);
        if (m_buffer.size() >= kFlushAt)
            flush();
    }
    // True when every line reached the output.
    bool finish()
    {
        flush();
        if (!m_failed && std::fflush(stdout) != 0)
            fail();
        return !m_failed;
    }
    // The system's reason for the first failed write.
    int error() const { return m_error; }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    void flush()
    {
        if (!m_failed && !m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout) != m_buffer.size())
            fail();
        m_buffer.clear();
    }
    void fail()
    {
        m_failed = true;
        m_error = errno;
    }

    std::string m_buffer;
    bool m_failed = false;
    int m_error = 0;
};

// The file opened for reading only: the agenda never changes it.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        m_db = velmora::platform::openSqliteForReading(path, velmora::DbConnection::kBusyTimeoutMs);
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

int runAgenda(const QStringList& arguments)
{
    QStringList days;
    std::optional<qint64> userId;
    QString path;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--user") || argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("%1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--db")) {
                path = value;
                continue;
            }
            bool ok = false;
            const qint64 id = value.toLongLong(&ok);
            if (!ok)
                return usage(QStringLiteral("the user must be a number: %1").arg(value));
            userId = id;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(argument));
        } else {
            days << argument;
        }
    }
    if (days.size() != 2)
        return usage(QStringLiteral("expected FROM and TO"));
    const ParsedDay from = parseDay(days[0]);
    if (!from.day)
        return usage(from.problem);
    const ParsedDay to = parseDay(days[1]);
    if (!to.day)
        return usage(to.problem);
    if (*to.day < *from.day)
        return usage(QStringLiteral("FROM lies after TO"));

    path = velmora::cli::databasePathOr(path);
    if (!QFileInfo(path).isFile()) {
        printLine(stderr, QStringLiteral("velmora_cli: no database file at %1").arg(path));
        return kExitFailed;
    }
    try {
        ReadOnlyDatabase database(path);
        AgendaOutput output;
        velmora::ForEachAgendaEntry(database.handle(), *from.day, *to.day, userId,
                                    [&](const velmora::AgendaEntry& entry) {
                                        output.add(entry);
                                        return true;
                                    });
        if (!output.finish()) {
            printLine(stderr, QStringLiteral("velmora_cli: the agenda could not be written in full (%1); "
                                             "check where the output goes (free space, the receiving program)")
                                  .arg(QString::fromLocal8Bit(std::strerror(output.error()))));
            return kExitFailed;
        }
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(velmora::Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("print"))
        return velmora::cli::runPrint(argc, argv);
    if (command == QLatin1String("export")) {
        if (argc > 2 && velmora::cli::IsExportKind(QString::fromLocal8Bit(argv[2])))
            return velmora::cli::runItemsExport(argc, argv);
        return velmora::cli::runExport(argc, argv);
    }
    if (command == QLatin1String("import"))
        return velmora::cli::runImport(argc, argv);
    if (command == QLatin1String("add"))
        return velmora::cli::runAdd(argc, argv);
    if (command == QLatin1String("tasks"))
        return velmora::cli::runTasks(argc, argv);
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    if (command != QLatin1String("agenda"))
        return usage(QStringLiteral("expected the command \"agenda\", \"print\", \"export\", \"add\", \"tasks\" or \"import\""));
    return runAgenda(arguments);
}
