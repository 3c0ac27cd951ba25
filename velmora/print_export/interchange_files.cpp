/*
 * Dispatches exports by file type and imports by file suffix. ExportItems first refuses pairs of
 * kind and type that the format cannot hold, then hands the request to the table, vCard or
 * iCalendar writer and builds a one-line summary. ImportFileByType picks the importer from the
 * lowercased suffix; for table files it reads the headers first and builds the default column
 * mapping without asking the user. AnnounceImportedItems messages other windows once data has
 * changed.
 */
#include "velmora/print_export/interchange_files.h"

#include "velmora/print_export/calendar_export.h"
#include "velmora/print_export/calendar_import.h"
#include "velmora/print_export/contact_table_import.h"
#include "velmora/print_export/contact_vcard.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/list_commands.h"

#include <QFileInfo>

namespace velmora {

namespace {

QString suffixOf(const QString& path)
{
    // Lowercasing lets "CSV" and "csv" match alike.
    return QFileInfo(path).suffix().toLower();
}

} // namespace

QString ExportRefusal(ExportKind kind, ExportFileType type)
{
    // For example, Tasks as vCard is refused with "export tasks as iCalendar or as a table".
    if (type == ExportFileType::VCard && kind != ExportKind::Contacts)
        return QStringLiteral("vCard files hold contacts only; export %1 as iCalendar or as a table")
            .arg(ExportKindName(kind).toLower());
    if (type == ExportFileType::ICalendar && kind == ExportKind::Contacts)
        return QStringLiteral("iCalendar files hold no contacts; export contacts as vCard or as a table");
    return {};
}

ExportOutcome ExportItems(TDMVelmora& dm, const ExportRequest& request)
{
    ExportOutcome outcome;
    outcome.error = ExportRefusal(request.kind, request.type);
    // A refused pair returns before any file is touched.
    if (!outcome.ok())
        return outcome;
    const QString what = ExportKindName(request.kind).toLower();
    switch (request.type) {
    case ExportFileType::Table: {
        const TableExportResult result = ExportTable(*dm.ADOConnectionVelmora(), request.kind, request.table, request.path);
        outcome.error = result.error;
        // The summary is set even when result.error is filled in; callers show it only when ok()
        // holds.
        outcome.summary = QStringLiteral("%1 %2 written to %3").arg(result.rows).arg(what, request.path);
        break;
    }
    case ExportFileType::VCard: {
        QString error;
        if (!ExportContactsToVCard(dm, request.path, {}, &error))
            outcome.error = error.isEmpty() ? QStringLiteral("%1 could not be written").arg(request.path) : error;
        outcome.summary = QStringLiteral("Contacts written to %1").arg(request.path);
        break;
    }
    case ExportFileType::ICalendar: {
        // Contacts never reach this case, because ExportRefusal rejects contacts as iCalendar; any
        // kind other than Appointments and Tasks exports notes.
        const int part = request.kind == ExportKind::Appointments ? int(CalendarParts::Appointments)
            : request.kind == ExportKind::Tasks                  ? int(CalendarParts::Tasks)
                                                                 : int(CalendarParts::Notes);
        const CalendarExportResult result = ExportCalendarFile(dm, request.path, part);
        outcome.error = result.error;
        // The three counts are summed, though only the chosen part is exported.
        const int count = result.events + result.tasks + result.notes;
        outcome.summary = QStringLiteral("%1 %2 written to %3").arg(count).arg(what, request.path);
        break;
    }
    }
    return outcome;
}

bool IsImportableFile(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral("ics"), QStringLiteral("vcs"), QStringLiteral("vcf"),
                                         QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("txt")};
    return suffixes.contains(suffixOf(path));
}

ImportReport ImportFileByType(TDMVelmora& dm, const QString& path, const ImportProgress& progress)
{
    const QString suffix = suffixOf(path);
    if (suffix == QLatin1String("ics") || suffix == QLatin1String("vcs"))
        return ImportCalendarFile(dm, path, progress);
    if (suffix == QLatin1String("vcf"))
        return ImportContactsFromVCard(dm, path, progress);
    // At this point the remaining accepted suffixes are csv, tsv and txt.
    if (IsImportableFile(path)) {
        const ContactTable table = ReadContactTable(path);
        // A table that cannot be read is refused here, before any mapping is built, and carries
        // the line the reader named.
        if (!table.error.isEmpty()) {
            ImportReport report;
            report.error = table.error + QStringLiteral("; nothing was imported");
            report.errorLine = table.errorLine;
            return report;
        }
        const ContactColumnMapping mapping =
            DefaultContactMapping(table.headers, ContactImportFields(*dm.ADOConnectionVelmora()));
        return ImportContactTable(dm, path, mapping, progress);
    }
    ImportReport report;
    // Any other suffix is refused with only the file name, not the full path.
    report.error = QStringLiteral("%1 is not a file that can be imported; use an .ics, .vcs, .vcf, .csv, .tsv or "
                                  ".txt file")
                       .arg(QFileInfo(path).fileName());
    return report;
}

void AnnounceImportedItems()
{
    // Each window is addressed by its title: the Calendar list is told to refresh, and the
    // reminder windows learn that reminders may have changed.
    SendMessageToWindow(QStringLiteral("Calendar"), int(ListCommand::Refresh), 0, 0);
    SendMessageToWindow(CenterTitle(), WM_ReminderChanged, 0, 0);
    SendMessageToWindow(ReadProductName() + QStringLiteral(" Message"), WM_ShowNextReminder, 0, 0);
}

} // namespace velmora
