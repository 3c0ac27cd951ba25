/*
 * Parses the database manager's command-line arguments into one Request and carries it out. parse
 * fills the Request and rejects a second mode, a repeated --db or --demo, a flag without its
 * value, --demo outside --create, and --db with --create. run then hands the request to database
 * creation or to DatabaseMaintenance and prints what was done on stdout. RunDbToolCommandLine maps
 * a failed parse to the usage exit code, and any std::exception thrown during the work to one
 * stderr line and exit code 1.
 */
#include "tools/dbtool/dbtool_command_line.h"

#include "datastore/database_schema.h"
#include "datastore/demo_data.h"
#include "foundation/clock.h"
#include "platform/exception.h"
#include "tools/dbtool/database_maintenance.h"

#include <QDir>

#include <cstdio>
#include <functional>

namespace velmora {

namespace {

// None means no mode flag has been seen yet; parse rejects a request that ends with it.
enum class Mode { None, Create, Backup, Restore, Compact, Check };

struct Request {
    Mode mode = Mode::None;
    QString file; // --create, --backup and --restore
    // Empty makes DatabaseMaintenance work on the installed database; parse refuses it together
    // with Create.
    QString database;
    bool demo = false;
};

// Flushes after every line, so each one reaches the stream at once, even when the program then
// exits or fails.
void printLine(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

int usage()
{
    printLine(stderr,
              QStringLiteral(
                  "Usage: velmora_dbtool --create PATH [--demo]\n"
                  "       velmora_dbtool (--backup FILE | --restore FILE | --compact | --check) [--db PATH]\n"
                  "       velmora_dbtool              (no arguments: the database manager window)\n"
                  "  --create PATH   make a new, empty database file at PATH (never overwrites)\n"
                  "  --demo          also fill it with a sample of items around today\n"
                  "  --backup FILE   copy the database to FILE (a consistent copy, even while in use)\n"
                  "  --restore FILE  replace the database's contents by the backup FILE, once it is checked\n"
                  "  --compact       rebuild the database file without its free space\n"
                  "  --check         run the integrity check on the database and look for the suite's tables\n"
                  "  --db PATH       work on PATH instead of the installed database (<install root>/Data/VelmoraV2.mdb)"));
    return kDbToolExitUsage;
}

// The next argument counts as a value only when it exists and does not start with --; e.g. for
// [--backup, --check] at i = 0 this is false, so a file name cannot begin with --.
bool takesValue(const QStringList& arguments, int i)
{
    return i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"));
}

// False when the arguments do not form one request.
bool parse(const QStringList& arguments, Request& request)
{
    // Only the first mode flag is accepted; a second one, even the same flag again, makes setMode
    // return false and the parse fail.
    const auto setMode = [&request](Mode mode) {
        if (request.mode != Mode::None)
            return false;
        request.mode = mode;
        return true;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--create") || argument == QLatin1String("--backup")
            || argument == QLatin1String("--restore")) {
            const Mode mode = argument == QLatin1String("--create") ? Mode::Create
                : argument == QLatin1String("--backup")             ? Mode::Backup
                                                                    : Mode::Restore;
            // The value is checked before the mode is set, so a trailing --backup with nothing
            // after it fails at once.
            if (!takesValue(arguments, i) || !setMode(mode))
                return false;
            // Advancing i consumes the value, so the loop does not read it as a flag of its own.
            request.file = arguments[++i];
        } else if (argument == QLatin1String("--compact")) {
            if (!setMode(Mode::Compact))
                return false;
        } else if (argument == QLatin1String("--check")) {
            if (!setMode(Mode::Check))
                return false;
        } else if (argument == QLatin1String("--db") && request.database.isEmpty() && takesValue(arguments, i)) {
            // A second --db, or --db without a value, misses this branch and reaches the final
            // else, failing the parse.
            request.database = arguments[++i];
        } else if (argument == QLatin1String("--demo") && !request.demo) {
            // A repeated --demo likewise falls through to the final else.
            request.demo = true;
        } else {
            return false;
        }
    }
    if (request.mode == Mode::None)
        return false;
    // --demo only fills a newly created database, so it is refused with any other mode.
    if (request.demo && request.mode != Mode::Create)
        return false;
    // --create names its own path, so --db alongside it is refused; e.g. --create a.db --db b.db
    // returns false.
    return !(request.mode == Mode::Create && !request.database.isEmpty());
}

// With --demo, populate runs addDemoData on the new database and keeps its summary for the
// message; otherwise populate is passed to createDatabase empty.
int create(const Request& request)
{
    DemoDataSummary summary;
    std::function<void(sqlite3*)> populate;
    if (request.demo)
        populate = [&summary](sqlite3* db) { summary = addDemoData(db, today()); };
    createDatabase(request.file, populate);
    printLine(stdout, QStringLiteral("Created %1").arg(QDir::toNativeSeparators(request.file)));
    printLine(stdout, QStringLiteral("Added the reserved entries and the default categories."));
    if (request.demo)
        printLine(stdout, QStringLiteral("Added sample data: %1.").arg(summary.describe()));
    return 0;
}

int run(const Request& request)
{
    // Built before the switch, even for Create, so database holds the resolved path: the installed
    // one when --db was absent.
    const DatabaseMaintenance maintenance(request.database);
    const QString database = QDir::toNativeSeparators(maintenance.databasePath());
    switch (request.mode) {
    case Mode::Create:
        return create(request);
    case Mode::Backup: {
        // A damaged source still yields a written backup; a non-empty problem turns that success
        // into a warning and exit code 1, after the Backed up line.
        const QString problem = maintenance.backupTo(request.file);
        printLine(stdout, QStringLiteral("Backed up %1 to %2").arg(database, QDir::toNativeSeparators(request.file)));
        if (problem.isEmpty())
            return 0;
        printLine(stderr, QStringLiteral("velmora_dbtool: warning: the backup is not sound, as the database is not: %1 "
                                         "Keep your older backups, and run --check on the database.")
                              .arg(problem));
        return kDbToolExitFailed;
    }
    case Mode::Restore:
        maintenance.restoreFrom(request.file);
        printLine(stdout, QStringLiteral("Restored %1 from %2").arg(database, QDir::toNativeSeparators(request.file)));
        return 0;
    case Mode::Compact:
        maintenance.compact();
        printLine(stdout, QStringLiteral("Compacted %1").arg(database));
        return 0;
    case Mode::Check: {
        const QStringList findings = maintenance.check();
        // A sound database gives exactly one "ok" line; any other list, e.g. three integrity
        // findings, is reported by its count and first entry.
        if (findings == QStringList(QStringLiteral("ok"))) {
            printLine(stdout, QStringLiteral("%1: ok").arg(database));
            return 0;
        }
        printLine(stderr, QStringLiteral("velmora_dbtool: %1 failed the check (%2 findings), first: %3")
                              .arg(database)
                              .arg(findings.size())
                              .arg(findings.value(0)));
        return kDbToolExitFailed;
    }
    // parse never lets None through, so this only leads to usage.
    case Mode::None:
        break;
    }
    return usage();
}

} // namespace

int RunDbToolCommandLine(const QStringList& arguments)
{
    Request request;
    if (!parse(arguments, request))
        return usage();
    try {
        return run(request);
    } catch (const std::exception& error) {
        QString reason = Exception::messageOf(error);
        // Line breaks are dropped or made spaces so the reason prints as one line; e.g. "a\r\nb"
        // becomes "a b".
        reason.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        printLine(stderr, QStringLiteral("velmora_dbtool: %1").arg(reason));
        return kDbToolExitFailed;
    }
}

} // namespace velmora
