/*
 * Runs the calendar without showing it. printCalendar prints one view to a PDF, and runExport
 * writes the events between two days to a file. Each builds an OffscreenCalendar on a read-only
 * connection and works through the window's scheduler. runExport sets up its own off-screen
 * application, while printCalendar expects one to be running already. Both return kExitFailed when
 * the database file or output folder is missing, when writing fails or when an exception is
 * thrown, and 0 on success.
 */
#include "tools/cli/cli_calendar.h"

#include "components/dm_print.h"
#include "components/printable.h"
#include "components/scheduler/scheduler_export.h"
#include "datastore/db_connection.h"
#include "platform/exception.h"
#include "tools/cli/cli_common.h"
#include "velmora/calendar/frm_calendar.h"
#include "velmora/shell/dm_velmora.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <memory>

namespace velmora::cli {

namespace {

// The calendar window over a connection that cannot write, filled as on screen.
struct OffscreenCalendar {
    // dm is declared before window, so it is built first and destroyed last, outliving the window
    // that is given it.
    explicit OffscreenCalendar(const QString& path)
        : dm(DbConnection::openForReading(path))
        , window(std::make_unique<TFrmCalendar>(dm, nullptr, BusPresence::Silent))
    {
        // FormShow fills the window as on screen, so the scheduler has its view, resources and
        // events before any call below.
        window->FormShow();
    }
    TDMVelmora dm;
    std::unique_ptr<TFrmCalendar> window;
};

// Names match exactly and in lower case, so "XLSX" yields none.
std::optional<SchedulerExportFormat> formatNamed(const QString& name)
{
    if (name == QLatin1String("xlsx"))
        return SchedulerExportFormat::Excel;
    if (name == QLatin1String("txt"))
        return SchedulerExportFormat::Text;
    if (name == QLatin1String("html"))
        return SchedulerExportFormat::Html;
    if (name == QLatin1String("xml"))
        return SchedulerExportFormat::Xml;
    return std::nullopt;
}

} // namespace

std::optional<SchedulerViewKind> CalendarViewNamed(const QString& name)
{
    if (name == QLatin1String("day"))
        return SchedulerViewKind::Day;
    if (name == QLatin1String("week"))
        return SchedulerViewKind::Week;
    if (name == QLatin1String("month"))
        return SchedulerViewKind::Month;
    if (name == QLatin1String("year"))
        return SchedulerViewKind::Year;
    return std::nullopt;
}

int printCalendar(SchedulerViewKind view, const QString& out, DateTime day, const QString& database)
{
    const QString path = databasePathOr(database);
    // Both paths are checked before any window is built.
    if (!databaseFileExists(path) || !outputFolderExists(out))
        return kExitFailed;
    const QString file = QFileInfo(out).absoluteFilePath();
    const StandardErrorDialogs dialogs;
    try {
        OffscreenCalendar calendar(path);
        // The view is set before the date, and the printable is made only after both, so it
        // captures that range.
        calendar.window->scheduler()->setView(view);
        calendar.window->scheduler()->goToDate(day.date());
        const std::unique_ptr<Printable> printable = calendar.window->makePrintable();

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        const TDMPrint printing;
        printer.setDocName(printing.reportTitle());
        // The old file is removed first so it cannot pass the check below; a missing or empty file
        // afterwards means this run wrote nothing.
        QFile::remove(file);
        printable->printPages(&printer, printing.reportTitle());
        if (QFileInfo(file).size() == 0) {
            printLine(stderr, QStringLiteral("velmora_cli: %1 could not be written; check that the folder can be "
                                             "written and has free space").arg(out));
            return kExitFailed;
        }
        // The range printed is read back from the scheduler, so it reports what the view showed,
        // which can be wider than the one day asked for.
        const QDate first = calendar.window->scheduler()->firstVisibleDay();
        const QDate last = calendar.window->scheduler()->lastVisibleDay();
        printLine(stdout, QStringLiteral("Calendar %1 to %2 written to %3")
                              .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate), out));
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

int runExport(int argc, char* argv[])
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // it; this lets the command run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst(); // the program
    arguments.removeFirst(); // "export"

    QString database;
    bool asTable = false;
    QStringList positional;
    // As in add, "--db" always takes the next argument, even one starting with "--".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("--db needs a value"));
            database = arguments[++i];
        } else if (argument == QLatin1String("--table")) {
            asTable = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(argument));
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 4)
        return usage(QStringLiteral("expected FORMAT, FROM, TO and OUT"));
    const std::optional<SchedulerExportFormat> format = formatNamed(positional[0]);
    if (!format)
        return usage(QStringLiteral("%1 is no export format; use xlsx, txt, html or xml").arg(positional[0]));
    const ParsedDay from = parseDay(positional[1]);
    if (!from.day)
        return usage(from.problem);
    const ParsedDay to = parseDay(positional[2]);
    if (!to.day)
        return usage(to.problem);
    // FROM equal to TO is allowed and exports that single day.
    if (*to.day < *from.day)
        return usage(QStringLiteral("FROM lies after TO"));
    const QString out = positional[3];
    const QString path = databasePathOr(database);
    if (!databaseFileExists(path) || !outputFolderExists(out))
        return kExitFailed;

    const StandardErrorDialogs dialogs;
    try {
        OffscreenCalendar calendar(path);
        SchedulerExportOptions options;
        options.asTable = asTable;
        options.from = *from.day;
        options.to = *to.day;
        // The export covers the resources the window loaded, taken from its scheduler.
        options.resources = calendar.window->scheduler()->resources();
        const SchedulerExportResult result = ExportSchedulerEvents(calendar.window->store(), *format, out, options);
        // A failed export reports the exporter's own errorText alongside the path as given.
        if (!result.ok) {
            printLine(stderr, QStringLiteral("velmora_cli: %1 could not be written: %2").arg(out, result.errorText));
            return kExitFailed;
        }
        printLine(stdout, QStringLiteral("%1 events written to %2").arg(result.eventCount).arg(out));
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace velmora::cli
