#pragma once
// One entry for every import and export the wizard and velmora_cli offer:
// the file's type picks the engine, so both run the same code.

#include "velmora/print_export/import_report.h"
#include "velmora/print_export/table_export.h"

#include <QString>

namespace velmora {

class TDMVelmora;

enum class ExportFileType { Table, VCard, ICalendar };

struct ExportRequest {
    ExportKind kind = ExportKind::Contacts;
    ExportFileType type = ExportFileType::Table;
    TableFormat table = TableFormat::CsvWindows;
    QString path;
};

struct ExportOutcome {
    QString error;   // nothing was written when set
    QString summary; // "12 contacts written to PATH"
    bool ok() const { return error.isEmpty(); }
};

// Why the kind cannot go into a file of the type (vCard holds contacts,
// iCalendar appointments, tasks and notes); empty when it can.
QString ExportRefusal(ExportKind kind, ExportFileType type);

ExportOutcome ExportItems(TDMVelmora& dm, const ExportRequest& request);

// Whether the file's extension is one ImportFileByType reads (.ics, .vcs,
// .vcf, .csv, .tsv, .txt).
bool IsImportableFile(const QString& path);

// Imports by the extension: calendars, vCards, or contacts from a table
// with the default column mapping.
ImportReport ImportFileByType(TDMVelmora& dm, const QString& path, const ImportProgress& progress = {});

// Tells the running programs of the session that items came in: the
// calendar and the main window reread, a shown reminder window searches again.
void AnnounceImportedItems();

} // namespace velmora
