/*
 * Imports one calendar file into the database inside a single transaction. After checking that the
 * connection and the appointments query are open, it parses the file, sorts its components with
 * CalendarFileItemsOf and counts the components of other kinds as skipped. It then writes each
 * item through one CalendarItemWriter, and afterwards hangs the changed occurrences onto the
 * series this run wrote. The six item queries have their controls disabled during the work, and
 * reopen turns them back on and reloads them at the end. A false answer from the progress callback
 * rolls everything back, and so does any std::exception, which also sets the error.
 */
#include "velmora/print_export/calendar_import.h"

#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/record_lookup.h"
#include "platform/exception.h"
#include "velmora/print_export/calendar_file_items.h"
#include "velmora/print_export/calendar_item_match.h"
#include "velmora/print_export/calendar_item_reader.h"
#include "velmora/print_export/calendar_item_writer.h"
#include "velmora/print_export/calendar_times.h"
#include "velmora/shell/dm_velmora.h"

#include <QHash>

#include <variant>

namespace velmora {

namespace {

// The component's kind as libical spells it, such as VEVENT, which goes into skip reasons.
QString componentName(icalcomponent* component)
{
    return CalendarText(icalcomponent_kind_to_string(icalcomponent_isa(component)));
}

// Drops any edit still pending in each query, enables its controls again and reopens it, so the
// views show what was committed or what remains after a rollback.
void reopen(TDMVelmora& dm)
{
    for (DataSet* query : {dm.qryRecurrences(), dm.qryReminders(), dm.qryTasks(), dm.qryAppointments(),
                           dm.qryNotes(), dm.qryExceptions()}) {
        if (query->isEditing())
            query->cancel();
        query->enableControls();
        dm.OpenQuery(query);
    }
}

} // namespace

ImportReport ImportCalendarFile(TDMVelmora& dm, const QString& path, const ImportProgress& progress)
{
    ImportReport report;
    DbConnection* db = dm.ADOConnectionVelmora();
    // Returns before anything is read, with all counts left at zero.
    if (!db || !IsDataSetActive(dm.qryAppointments())) {
        report.error = QStringLiteral("The database is not open; open it and import again.");
        return report;
    }
    LocalCalendarZone(); // zone names are settled before any zone is loaded
    const CalendarComponentPtr root = ParseCalendarFile(path, report);
    if (!root)
        return report;
    // The lists hold raw pointers into root's tree, so root must outlive every loop below.
    const CalendarFileItems file = CalendarFileItemsOf(root.get());
    // Each unknown component, item and changed occurrence takes one step. For example, 2 unknown,
    // 5 items and 1 changed occurrence give a total of 8, so the callback sees (1, 8) up to (8,
    // 8).
    const int total = int(file.items.size() + file.changedOccurrences.size() + file.unknown.size());

    for (DataSet* query : {dm.qryRecurrences(), dm.qryReminders(), dm.qryTasks(), dm.qryAppointments(),
                           dm.qryNotes(), dm.qryExceptions()}) {
        query->checkBrowseMode();
        // Kept off until reopen at the end enables them again.
        query->disableControls();
    }
    CalendarItemWriter writer(dm);
    int done = 0;
    // Once cancelled stays set, every later call returns false and both loops stop at their next
    // check.
    auto step = [&]() {
        ++done;
        if (progress && !progress(done, total))
            report.cancelled = true;
        return !report.cancelled;
    };
    auto skip = [&](const QString& reason) {
        ++report.skipped;
        report.skipReasons << reason;
    };
    db->beginTransaction();
    try {
        // Unknown components are only counted, never written.
        for (const QString& name : file.unknown) {
            skip(QStringLiteral("A %1 component: not a kind of item kept here (events, to-dos and journal "
                                "entries are)").arg(name));
            if (!step())
                break;
        }
        // Per kind and UID: the series the file's changed occurrences belong
        // to, when this import wrote it.
        QHash<std::pair<int, QString>, std::pair<qint64, bool>> written; // key, updated
        for (icalcomponent* component : file.items) {
            if (report.cancelled)
                break;
            std::variant<CalendarItem, QString> read = ReadCalendarItem(component);
            // The reason is a phrase that follows the label, so a VTODO with no subject reads: The
            // VTODO "" repeats but has no date.
            if (const QString* reason = std::get_if<QString>(&read)) {
                const QString subject = CalendarText(icalcomponent_get_summary(component)).trimmed();
                skip(QStringLiteral("The %1 \"%2\" %3").arg(componentName(component), subject, *reason));
                step();
                continue;
            }
            const CalendarItem& item = std::get<CalendarItem>(read);
            const std::optional<StoredCalendarItem> stored = FindStoredCalendarItem(*db, item.kind, item.uid);
            // An equal or lower SEQUENCE leaves the stored item alone. With stored 2, a file value
            // of 2 is skipped, while 3 rewrites the same row in place.
            if (stored && item.sequence <= stored->sequence) {
                skip(QStringLiteral("%1 was already imported").arg(DescribeCalendarItem(item)));
            } else {
                // An id of 0 makes the writer append a new row.
                const qint64 id = writer.write(item, stored ? stored->id : 0);
                if (stored)
                    ++report.updated;
                else
                    ++report.imported;
                // Journal entries have no series, so no changed occurrence can attach to one.
                if (item.kind != CalendarItemKind::Journal)
                    written.insert({int(item.kind), item.uid}, {id, stored.has_value()});
            }
            step();
        }
        // These run after all items, so that each series of this file is already in written.
        for (icalcomponent* component : file.changedOccurrences) {
            if (report.cancelled)
                break;
            std::variant<CalendarItem, QString> read = ReadCalendarItem(component);
            if (const QString* reason = std::get_if<QString>(&read)) {
                skip(QStringLiteral("A changed occurrence of \"%1\" %2")
                         .arg(CalendarText(icalcomponent_get_summary(component)).trimmed(), *reason));
                step();
                continue;
            }
            const CalendarItem& item = std::get<CalendarItem>(read);
            const auto series = written.constFind({int(item.kind), item.uid});
            // isSeries also rejects an item written without a repeat rule, since only a series
            // master has RecurrenceState 1.
            if (series != written.cend() && writer.isSeries(series->first)) {
                writer.writeChangedOccurrence(series->first, item);
                // Each occurrence counts as updated or imported, following whether its series was
                // updated or newly imported.
                if (series->second)
                    ++report.updated;
                else
                    ++report.imported;
            } else if (FindStoredCalendarItem(*db, item.kind, item.uid)) {
                skip(QStringLiteral("A changed occurrence of %1 was already imported")
                         .arg(DescribeCalendarItem(item).mid(4)));
            } else {
                skip(QStringLiteral("A changed occurrence of %1 belongs to a series the file does not hold")
                         .arg(DescribeCalendarItem(item).mid(4)));
            }
            step();
        }
        if (report.cancelled)
            db->rollback();
        else
            db->commit();
    } catch (const std::exception& error) {
        // Rolling back here undoes every write of this run, because they all share the one
        // transaction.
        db->rollback();
        report.error = Exception::messageOf(error) + QStringLiteral("; nothing was imported");
    }
    // When succeeded() rejects the report, no counts or reasons are left to suggest that anything
    // was kept.
    if (!report.succeeded()) {
        report.imported = report.updated = report.skipped = 0;
        report.skipReasons.clear();
    } else if (!file.notKept.isEmpty()) {
        QStringList names;
        for (auto it = file.notKept.cbegin(); it != file.notKept.cend(); ++it)
            names << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        report.skipReasons << QStringLiteral("Not kept: ") + names.join(QStringLiteral(", "));
    }
    // Runs after a commit, a rollback or a caught exception alike.
    reopen(dm);
    return report;
}

} // namespace velmora
