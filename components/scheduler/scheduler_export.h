#pragma once
// The calendar's events written to a file for other programs: an Excel
// workbook, tab-separated text, an HTML page or XML, as one table or as a
// list of captioned items, every series expanded into its occurrences.

#include "components/scheduler/scheduler_types.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class SchedulerEventStore;

// In the order of the calendar's export commands 1..4.
enum class SchedulerExportFormat { Excel = 1, Text, Html, Xml };

// "xlsx", "txt", "html", "xml".
QString DefaultExportExtension(SchedulerExportFormat format);

// The save dialog's filter as the calendar window has always written it,
// with the workbook as *.xlsx, and the same filter in Qt's form.
extern const char kCalendarExportFilter[];
QString CalendarExportNameFilter();

struct SchedulerExportOptions {
    // One row per event; otherwise a list of items under captions.
    bool asTable = false;
    // Whole days, both included: the events that start on them. Without a
    // first day from the earliest event's; without a last day up to ten
    // years after the latest start of any event (a series that ends later
    // runs to its end), so a series without end stops there.
    std::optional<DateTime> from;
    std::optional<DateTime> to;
    // "%d" is the item's number, from 1 (list form).
    QString itemCaption = QStringLiteral("Event %d");
    // Names of the Resource column; an event of an unlisted resource shows
    // its number, one without a resource nothing.
    std::vector<SchedulerResource> resources;
    // The Label column's text for a label colour (0x00BBGGRR); "#rrggbb"
    // when not given.
    std::function<QString(int labelColor)> labelName;
};

struct SchedulerExportResult {
    bool ok = false;
    QString errorText; // why nothing (or not all) was written
    int eventCount = 0;
};

// The occurrences the export writes: series expanded, changed occurrences
// at their own times, deleted ones left out, in order of start.
std::vector<SchedulerEvent> EventsToExport(
    const SchedulerEventStore& store, std::optional<DateTime> from, std::optional<DateTime> to);

SchedulerExportResult ExportSchedulerEvents(const SchedulerEventStore& store, SchedulerExportFormat format,
    const QString& fileName, const SchedulerExportOptions& options = {});

} // namespace velmora
