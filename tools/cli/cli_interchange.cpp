/*
 * Runs the import and the per-kind export from the command line in one fixed order. The arguments
 * are split first, then checked without touching the database. Next the database file is checked,
 * and for export the output folder too. Only then is the database opened and the work done inside
 * a try block. Bad arguments or an unusable input file end with exit code 2 and a line naming the
 * command; a missing database, a failed export or any thrown exception end with 1.
 */
#include "tools/cli/cli_interchange.h"

#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "tools/cli/cli_common.h"
#include "velmora/print_export/interchange_files.h"
#include "velmora/shell/dm_velmora.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora::cli {

namespace {

// Unlike usage, this prints only the problem, prefixed with the command's name and without the
// synopsis; the exit code is still kExitUsage.
int refuse(const QString& command, const QString& problem)
{
    printLine(stderr, QStringLiteral("velmora_cli %1: %2").arg(command, problem));
    return kExitUsage;
}

// The arguments after the command, with --db taken out; false when --db
// has no value.
bool splitArguments(QStringList arguments, QStringList& positional, QString& database, QString& problem)
{
    // A repeated --db keeps its last value. Any other word starting with -- is refused, so flags
    // such as --table are not accepted by these two commands.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size()) {
                problem = QStringLiteral("--db needs a value");
                return false;
            }
            // The pre-increment consumes the value, so the loop never treats it as positional or
            // as an option, even when it starts with --.
            database = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            problem = QStringLiteral("unknown option %1").arg(argument);
            return false;
        } else {
            positional << argument;
        }
    }
    return true;
}

struct FormatChoice {
    ExportFileType type = ExportFileType::Table;
    TableFormat table = TableFormat::CsvWindows;
};

std::optional<FormatChoice> formatNamed(const QString& name)
{
    // Names match exactly and are case-sensitive, so "CSV" or ".csv" give nullopt.
    if (name == QLatin1String("csv"))
        return FormatChoice{ExportFileType::Table, TableFormat::CsvWindows};
    if (name == QLatin1String("tsv"))
        return FormatChoice{ExportFileType::Table, TableFormat::TsvWindows};
    if (name == QLatin1String("xlsx"))
        return FormatChoice{ExportFileType::Table, TableFormat::Excel};
    // For vcf and ics only the type differs; the table field keeps the struct's default,
    // CsvWindows.
    if (name == QLatin1String("vcf"))
        return FormatChoice{ExportFileType::VCard, TableFormat::CsvWindows};
    if (name == QLatin1String("ics"))
        return FormatChoice{ExportFileType::ICalendar, TableFormat::CsvWindows};
    return std::nullopt;
}

} // namespace

bool IsExportKind(const QString& word)
{
    return ExportKindNamed(word).has_value();
}

int runImport(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // mid(2) drops the program and the word import, leaving only what follows them.
    QStringList arguments = application.arguments().mid(2);
    QStringList positional;
    QString database;
    QString problem;
    if (!splitArguments(arguments, positional, database, problem))
        return refuse(QStringLiteral("import"), problem);
    if (positional.size() != 1)
        return refuse(QStringLiteral("import"), QStringLiteral("expected one FILE (.ics, .vcs, .vcf, .csv, .tsv or .txt)"));
    const QString file = positional.first();
    // Existence is checked before the file type, so a missing file is reported as missing rather
    // than as unimportable.
    if (!QFileInfo(file).isFile())
        return refuse(QStringLiteral("import"), QStringLiteral("there is no file %1").arg(file));
    if (!IsImportableFile(file))
        return refuse(QStringLiteral("import"),
                      QStringLiteral("%1 is not a file that can be imported; use an .ics, .vcs, .vcf, .csv, .tsv or "
                                     ".txt file")
                          .arg(file));
    // All argument checks above run before the database path is resolved, so bad input never opens
    // the database.
    const QString path = databasePathOr(database);
    if (!databaseFileExists(path))
        return kExitFailed;
    // This is constructed before the connection is opened and lives until the function returns. It
    // therefore covers the opening, the import and the handling of any exception.
    const StandardErrorDialogs dialogs;
    try {
        TDMVelmora dm(DbConnection::open(path));
        const ImportReport report = ImportFileByType(dm, file);
        if (!report.succeeded()) {
            // A file that cannot be read is bad input: nothing was written.
            return refuse(QStringLiteral("import"), QStringLiteral("%1: %2").arg(file, report.summary()));
        }
        // Skipped items do not fail the import. Their reasons follow the summary, indented by two
        // spaces, and the exit code stays 0.
        printLine(stdout, report.summary());
        for (const QString& reason : report.skipReasons)
            printLine(stdout, QStringLiteral("  ") + reason);
        // This is called only when at least one item was imported or updated. For example, a run
        // with 0 imported, 0 updated and 3 skipped does not call it.
        if (report.imported + report.updated > 0)
            AnnounceImportedItems();
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

int runItemsExport(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // main routes here only when the word after export passes IsExportKind, and that word becomes
    // positional[0].
    QStringList arguments = application.arguments().mid(2);
    QStringList positional;
    QString database;
    QString problem;
    if (!splitArguments(arguments, positional, database, problem))
        return refuse(QStringLiteral("export"), problem);
    if (positional.size() != 3)
        return refuse(QStringLiteral("export"), QStringLiteral("expected KIND, FORMAT and OUT"));
    const std::optional<ExportKind> kind = ExportKindNamed(positional[0]);
    if (!kind)
        return refuse(QStringLiteral("export"),
                      QStringLiteral("%1 is no kind of item; use contacts, appointments, tasks or notes").arg(positional[0]));
    const std::optional<FormatChoice> format = formatNamed(positional[1]);
    if (!format)
        return refuse(QStringLiteral("export"),
                      QStringLiteral("%1 is no export format; use csv, tsv, xlsx, vcf or ics").arg(positional[1]));
    // A non-empty text means this kind cannot be written in this format. The pair is refused with
    // exit 2 before any file is checked.
    const QString refusal = ExportRefusal(*kind, format->type);
    if (!refusal.isEmpty())
        return refuse(QStringLiteral("export"), refusal);
    const QString out = positional[2];
    const QString path = databasePathOr(database);
    // Short-circuit evaluation means a missing database is reported alone, and the output folder
    // is only checked once the database file is found.
    if (!databaseFileExists(path) || !outputFolderExists(out))
        return kExitFailed;
    const StandardErrorDialogs dialogs;
    try {
        TDMVelmora dm(DbConnection::open(path));
        ExportRequest request;
        request.kind = *kind;
        request.type = format->type;
        request.table = format->table;
        request.path = out;
        const ExportOutcome outcome = ExportItems(dm, request);
        // A failure that ExportItems reports goes to standard error with exit 1, unlike bad
        // arguments, which give 2.
        if (!outcome.ok()) {
            printLine(stderr, QStringLiteral("velmora_cli: %1").arg(outcome.error));
            return kExitFailed;
        }
        printLine(stdout, outcome.summary);
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace velmora::cli
