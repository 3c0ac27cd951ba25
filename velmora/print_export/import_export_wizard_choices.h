#pragma once
// The wizard's choices as the user reads them: the actions with their
// descriptions, the file types besides the table formats, and the order of
// those formats.

#include "velmora/print_export/table_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

inline const QStringList kActionNames = {QStringLiteral("Export to a file"), QStringLiteral("Import a VCARD file (.vcf)"),
                                  QStringLiteral("Import an iCalendar or vCalendar file (.vcs)"),
                                  QStringLiteral("Import from another program or file")};

inline const QStringList kActionTexts = {
    QStringLiteral("Export Velmora information to a file for use in other \nprograms."),
    QStringLiteral("Import contacts from a vCard file (.vcf) written by an address book or a phone. "
                   "Cards imported before are updated, not added again."),
    QStringLiteral("Import appointments, tasks and notes from an iCalendar (.ics) or vCalendar (.vcs) file. "
                   "Items imported before are updated only when the file holds a newer version."),
    QStringLiteral("Import contacts from a comma- or tab-separated file another program wrote. "
                   "You choose which column fills which contact field."),
};

inline const QString kICalendarType = QStringLiteral("iCalendar (.ics)");
inline const QString kVCardType = QStringLiteral("vCard (.vcf)");
inline const QString kNotImported = QStringLiteral("(not imported)");

// The order the wizard lists the table formats in.
inline const QList<TableFormat> kListedFormats = {TableFormat::CsvDos, TableFormat::CsvWindows, TableFormat::Access,
                                           TableFormat::Excel, TableFormat::TsvDos, TableFormat::TsvWindows};

} // namespace velmora
