#pragma once
// Contacts read from a comma- or tab-separated file another program wrote:
// its header row names the columns, a mapping says which Contacts field
// each column fills. The default mapping knows our own field names and the
// common header names ("E-mail Address", "Mobile Phone", ...); the wizard
// shows it and lets the user change it.

#include "velmora/print_export/import_report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class DbConnection;
class TDMVelmora;

struct ContactColumnMapping {
    QStringList headers; // the file's columns
    QStringList fields;  // per column the Contacts field, empty when not imported
};

struct ContactTable {
    QStringList headers;
    QList<QStringList> rows;
    QString error; // the file could not be read as a table
    int errorLine = 0;
};

// The file's records: tab-separated for a .tsv or .txt file or when the
// header holds tabs and no commas, comma-separated otherwise; UTF-8 with or
// without a byte-order mark, or Windows-1252 when it is not UTF-8.
ContactTable ReadContactTable(const QString& path);

// The Contacts fields a column can fill.
QStringList ContactImportFields(DbConnection& db);

ContactColumnMapping DefaultContactMapping(const QStringList& headers, const QStringList& fields);

// Adds each row as a contact, in one transaction. A row whose FileAs and
// first e-mail address match a stored contact updates that contact's
// fields the row fills (an empty cell never clears one), or is skipped as
// already there when nothing differs.
ImportReport ImportContactTable(TDMVelmora& dm, const QString& path, const ContactColumnMapping& mapping,
                                const ImportProgress& progress = {});

} // namespace velmora
