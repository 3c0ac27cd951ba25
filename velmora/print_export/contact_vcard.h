#pragma once
// Contacts to and from vCard files: the contact list's "Save As vCard...",
// the import and export wizard and velmora_cli all come through here.

#include "velmora/print_export/import_report.h"

#include <QList>
#include <QString>

namespace velmora {

class TDMVelmora;

// Reads every card of the file (vCard 2.1, 3.0 or 4.0) into Contacts in one
// transaction. A card whose UID is stored already updates that contact; a
// card without UID updates the contact of the same FileAs and first e-mail.
// A malformed file imports nothing and names its line.
ImportReport ImportContactsFromVCard(TDMVelmora& dm, const QString& path, const ImportProgress& progress = {});

// Writes the contacts (all when contactIds is empty) as vCard 3.0, one card
// each in FileAs order; a contact without UID is given one, which is kept.
bool ExportContactsToVCard(TDMVelmora& dm, const QString& path, const QList<int>& contactIds, QString* error);

} // namespace velmora
