#pragma once
// The calendar without its window on screen: a view of it printed to a PDF
// (velmora_cli print day|week|month|year) and its events exported to a file
// (velmora_cli export), both through the calendar window made off the bus.

#include "components/scheduler/scheduler_types.h"
#include "foundation/date_time.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::cli {

// "day", "week", "month", "year"; none for any other name.
std::optional<SchedulerViewKind> CalendarViewNamed(const QString& name);

// Within a running application.
int printCalendar(SchedulerViewKind view, const QString& out, DateTime day, const QString& database);

// velmora_cli export FORMAT FROM TO OUT [--table] [--db PATH].
int runExport(int argc, char* argv[]);

} // namespace velmora::cli
