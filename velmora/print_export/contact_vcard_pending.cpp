/*
 * Both vCard functions only return a message that vCard files cannot be handled in this build,
 * pointing to CSV, and touch neither Contacts nor any file.
 */
#include "velmora/print_export/contact_vcard_pending.h"

namespace velmora {

ImportReport ImportContactsFromVCard(TDMVelmora&, const QString&, const ImportProgress&)
{
    ImportReport report;
    report.error = QStringLiteral("vCard files cannot be imported in this build yet; import a CSV file instead");
    return report;
}

bool ExportContactsToVCard(TDMVelmora&, const QString&, const QList<int>&, QString* error)
{
    if (error)
        *error = QStringLiteral("vCard files cannot be written in this build yet; export as CSV instead");
    return false;
}

} // namespace velmora
