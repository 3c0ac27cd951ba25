#pragma once
// Reading an iCalendar (.ics) or vCalendar (.vcs) file into the database:
// events become appointments (with their series, deleted and changed
// occurrences and reminder), to-dos become tasks and journal entries notes.
// Each item keeps its UID and SEQUENCE in LinkInfo, so a second import of
// the file finds it again: a higher SEQUENCE updates it in place, anything
// else leaves it as it is.

#include "velmora/print_export/import_report.h"

#include <QString>

namespace velmora {

class TDMVelmora;

// Everything in one transaction; a malformed file writes nothing and the
// report's error names the line. Properties we do not keep (X- ones) are
// listed after the skipped items' reasons, as "Not kept: ...". The
// data module's item queries are read afresh afterwards.
ImportReport ImportCalendarFile(TDMVelmora& dm, const QString& path, const ImportProgress& progress = {});

} // namespace velmora
