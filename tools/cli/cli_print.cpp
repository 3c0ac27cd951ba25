/*
 * Prints a calendar view, the contact cards or one of the lists to a PDF by building the window
 * that shows it over a connection opened for reading. runPrint parses the arguments and hands
 * calendar view names to printCalendar and the word contacts to printContacts. Otherwise it makes
 * the appointments, tasks, notes or reference-list window and turns that window's grid into a
 * table printout. Both printing paths here share the same PDF steps: a high-resolution QPrinter
 * aimed at the absolute output path, the old file removed, pages printed, and the result checked
 * by page count and file size.
 */
#include "tools/cli/cli_print.h"

#include "components/card_printout.h"
#include "components/card_view.h"
#include "components/data_grid.h"
#include "components/dm_print.h"
#include "components/grid_table_printout.h"
#include "datastore/db_connection.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "foundation/clock.h"
#include "tools/cli/cli_calendar.h"
#include "tools/cli/cli_common.h"
#include "velmora/calendar/frm_appointment.h"
#include "velmora/contacts_notes/frm_contacts.h"
#include "velmora/contacts_notes/frm_notes.h"
#include "velmora/lists/reference_list_window.h"
#include "velmora/lists/reference_list_windows.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/tasks/frm_tasks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QStringList>

#include <memory>

namespace velmora::cli {

namespace {

// day stays empty unless --date is given; only the calendar path replaces an empty day with
// today().
struct PrintArguments {
    QString what;
    QString out;
    QString database;
    std::optional<DateTime> day;
};

// The contact cards as the contact list prints them.
int printContacts(const QString& outPath, const QString& database)
{
    const QString path = databasePathOr(database);
    if (!databaseFileExists(path) || !outputFolderExists(outPath))
        return kExitFailed;
    const QFileInfo out(outPath);
    const StandardErrorDialogs dialogs;
    try {
        TDMVelmora dm(DbConnection::openForReading(path));
        // The window is made without a parent and with BusPresence::Silent, only to supply its
        // cards and caption to the printout.
        const TFrmContacts window(dm, nullptr, BusPresence::Silent);
        const CardPrintout cards = CardViewPrintout(*window.cards(), window.caption());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.absoluteFilePath());
        // The same report title names the PDF document and is passed to the page printing.
        const TDMPrint printing;
        printer.setDocName(printing.reportTitle());
        // The old file is removed first so that the size check below describes this run. A
        // leftover PDF from an earlier run would otherwise pass that check even if nothing was
        // written.
        QFile::remove(out.absoluteFilePath());
        const int pages = PrintCardPages(cards, printing.reportTitle(), &printer);
        // Failure here is either no pages or an output file of size 0; QFileInfo reports size 0
        // for a file that does not exist.
        if (pages <= 0 || QFileInfo(out.absoluteFilePath()).size() == 0) {
            printLine(stderr, QStringLiteral("velmora_cli: %1 could not be written; check that the folder can be "
                                             "written and has free space").arg(outPath));
            return kExitFailed;
        }
        printLine(stdout, QStringLiteral("%1: %2 cards on %3 page(s) written to %4")
                              .arg(window.caption()).arg(cards.cards.size()).arg(pages).arg(outPath));
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace

int runPrint(int argc, char* argv[])
{
    // The pages are drawn for a file, never for a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication rather than a QCoreApplication is needed because windows are made. The
    // platform variable above must be set before this constructor runs, because that is when Qt
    // picks its platform plugin.
    QApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst(); // the program
    arguments.removeFirst(); // "print"

    PrintArguments given;
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Both options take the next argument, and a missing value is a usage error that names the
        // option.
        if (argument == QLatin1String("--date") || argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("%1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--db")) {
                given.database = value;
                continue;
            }
            // The lists print whole; the day matters to the calendar views.
            const ParsedDay day = parseDay(value);
            // A malformed or out-of-range day stops the command even when WHAT is a list that
            // ignores the day.
            if (!day.day)
                return usage(day.problem);
            given.day = day.day;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(argument));
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2)
        return usage(QStringLiteral("expected WHAT and OUT.pdf"));
    given.what = positional[0];
    given.out = positional[1];
    // Calendar view names are tried first, so a word that names both a calendar view and a list
    // prints the calendar.
    if (const std::optional<SchedulerViewKind> view = CalendarViewNamed(given.what))
        return printCalendar(*view, given.out, given.day.value_or(today()), given.database);
    const std::optional<ReferenceList> list = ReferenceListNamed(given.what);
    const bool appointments = given.what == QLatin1String("appointments");
    const bool tasks = given.what == QLatin1String("tasks");
    const bool notes = given.what == QLatin1String("notes");
    // contacts is handled before the list check below, so it needs no ReferenceList entry.
    if (given.what == QLatin1String("contacts"))
        return printContacts(given.out, given.database);
    // A word that is none of these is refused with exit 2 before the database is looked at.
    if (!list && !appointments && !tasks && !notes)
        return usage(QStringLiteral("%1 is no list that can be printed").arg(given.what));
    const QString path = databasePathOr(given.database);
    if (!databaseFileExists(path) || !outputFolderExists(given.out))
        return kExitFailed;
    const QFileInfo out(given.out);
    const StandardErrorDialogs dialogs;
    try {
        TDMVelmora dm(DbConnection::openForReading(path));
        // The list as its window shows it: its columns, its current view.
        std::unique_ptr<ListWindow> window;
        // grid is taken from the concrete type before ownership moves into window, and it is used
        // only while window still exists.
        const DataGrid* grid = nullptr;
        if (appointments) {
            auto* made = new TFrmAppointment(dm, nullptr, BusPresence::Silent);
            grid = made->grid();
            window.reset(made);
        } else if (tasks) {
            auto* made = new TFrmTasks(dm, nullptr, BusPresence::Silent);
            grid = made->grid();
            window.reset(made);
        } else if (notes) {
            auto* made = new TFrmNotes(dm, nullptr, BusPresence::Silent);
            grid = made->grid();
            window.reset(made);
        } else {
            // This branch is reached only when list holds a value, since the check above refused
            // every other word.
            ReferenceListWindow* made = MakeReferenceListWindow(*list, dm, nullptr, BusPresence::Silent);
            grid = made->grid();
            window.reset(made);
        }
        // The table is built from the grid and the window's caption while the window is still
        // alive.
        const TablePrintout table = GridTablePrintout(*grid, window->caption());

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.absoluteFilePath());
        const TDMPrint printing;
        printer.setDocName(printing.reportTitle());
        QFile::remove(out.absoluteFilePath());
        const int pages = PrintTablePages(table, printing.reportTitle(), &printer);
        if (pages <= 0 || QFileInfo(out.absoluteFilePath()).size() == 0) {
            printLine(stderr, QStringLiteral("velmora_cli: %1 could not be written; check that the folder can be "
                                             "written and has free space").arg(given.out));
            return kExitFailed;
        }
        // Only rows with a negative groupLevel are counted. For example, two rows at levels 0 and
        // 1 and five rows at -1 report 5 rows.
        int rows = 0;
        for (const TablePrintout::Row& row : table.rows)
            rows += row.groupLevel < 0 ? 1 : 0;
        printLine(stdout, QStringLiteral("%1: %2 rows on %3 page(s) written to %4")
                              .arg(window->caption()).arg(rows).arg(pages).arg(given.out));
        return 0;
    } catch (const std::exception& error) {
        printLine(stderr, QStringLiteral("velmora_cli: %1").arg(Exception::messageOf(error)));
        return kExitFailed;
    }
}

} // namespace velmora::cli
