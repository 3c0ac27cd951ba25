#pragma once
// Contacts to and from vCard files: the contact list's "Save As vCard...",
// the import and export wizard and velmora_cli all come through here.

#include "velmora/print_export/import_report.h"

#include <QList>
#include <QString>

namespace velmora {

class TDMVelmora;

ImportReport ImportContactsFromVCard(TDMVelmora& dm, const QString& path, const ImportProgress& progress = {});

bool ExportContactsToVCard(TDMVelmora& dm, const QString& path, const QList<int>& contactIds, QString* error);

} // namespace velmora
