#pragma once
// Contacts, appointments, tasks or notes written as a table: every column
// of every row, a header row of the field names, dates as ISO text.

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

class DbConnection;

enum class ExportKind { Contacts, Appointments, Tasks, Notes };
enum class TableFormat { CsvDos, CsvWindows, TsvDos, TsvWindows, Excel, Access };

// "Contacts", "Appointments", "Tasks", "Notes"; the table name of a file of them.
QString ExportKindName(ExportKind kind);
// "contacts" ... as velmora_cli names them.
std::optional<ExportKind> ExportKindNamed(const QString& name);
// The wizard's names: "Comma Separated Values (DOS)", ..., "Microsoft Access".
QString TableFormatName(TableFormat format);
QList<TableFormat> TableFormats();
// "csv", "txt", "xlsx", "db".
QString TableFormatSuffix(TableFormat format);

struct TableExportResult {
    int rows = 0;
    QString error; // nothing was written when set
    bool ok() const { return error.isEmpty(); }
};

TableExportResult ExportTable(DbConnection& db, ExportKind kind, TableFormat format, const QString& path);

} // namespace velmora
