/*
 * Splits a recurring master in two inside one database transaction. An OccurrenceCalculator
 * computes the pattern's occurrences, and cutOf finds the first occurrence on or after the split
 * day and the series' last one. The copy made by CloneTask gets a pattern that starts at that
 * first occurrence, and exception rows dated on or after the day, with their occurrence tasks,
 * move to the copy. Only then is the old pattern ended the day before. Every write goes through
 * require, so any failed step throws StepFailed, rolls the transaction back and reopens the
 * datasets; success leaves them on the new master.
 */
#include "datastore/series_split.h"

#include "datastore/data_channels.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/item_fields.h"
#include "datastore/occurrence_calculator.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/recurrence_engine.h"
#include "datastore/reminder_sync.h"
#include "datastore/task_clone.h"
#include "foundation/debug_agent.h"

#include <set>
#include <vector>

namespace velmora {

namespace {

const QString kITaskID = QStringLiteral("ITaskID");
const QString kParentID = QStringLiteral("ParentID");
const QString kPatternID = QStringLiteral("IRecurrencePatternID");
const QString kExceptionID = QStringLiteral("ExceptionID");

constexpr int kEndByDate = 2;

// Thrown inside the split's transaction when a step did not happen; the
// step has already told the user (PostEdition) or logged why.
struct StepFailed { };

// Turns a step's false into StepFailed, so one catch handles every failed step and the transaction
// is rolled back rather than left half-written.
void require(bool done)
{
    if (!done)
        throw StepFailed{};
}

void trace(const QString& message)
{
    SendDebugMessage(QString::fromLatin1(kChannelScheduleEvents), kTraceLevel, message);
}

struct ExceptionRow {
    qint64 exceptionId = 0;
    qint64 taskId = 0;
    DateTime originalDay;
    bool deleted = false;
};

// Walks every row and collects those whose ParentID is the master, in dataset order. The bookmark
// is restored afterwards so the caller's current row is kept, unless the row it marked is gone.
// OriginalDate is cut to its day so it compares with the split day.
std::vector<ExceptionRow> exceptionRowsOf(DataSet& exceptions, qint64 masterId)
{
    std::vector<ExceptionRow> rows;
    exceptions.checkBrowseMode();
    const Bookmark place = exceptions.bookmark();
    for (exceptions.first(); !exceptions.eof(); exceptions.next()) {
        if (integerField(exceptions, kParentID) != masterId)
            continue;
        rows.push_back({integerField(exceptions, kExceptionID), integerField(exceptions, kITaskID),
            dateTimeField(exceptions, QStringLiteral("OriginalDate")).datePart(),
            booleanField(exceptions, QStringLiteral("IsDeleted"))});
    }
    if (!place.isNull() && exceptions.bookmarkValid(place))
        exceptions.gotoBookmark(place);
    return rows;
}

// Where the cut falls in the series as the engine computes it.
struct Cut {
    Occurrence following; // the first occurrence on or after the split day
    std::optional<Occurrence> last; // the series' last one, when it ends
    int before = 0; // occurrences before the split day
};

// The last day the engine lets the series reach: its end date, when it
// ends, bounds it as well as its count.
DateTime seriesEndDay(const RecurrencePattern& pattern)
{
    // No end date, or one not filled in, lets the walk run to the engine's search limit.
    if (pattern.noEndDate || !pattern.patternEndDate.hasDatePart())
        return SearchLimitDay();
    return pattern.patternEndDate.datePart();
}

// Nothing when no occurrence lies between splitDay and the series' last day. The first walk's
// callback returns false to stop after one occurrence; the second returns true to go on, so last
// ends on the final one.
std::optional<Cut> cutOf(const OccurrenceCalculator& series, const RecurrencePattern& pattern, DateTime splitDay)
{
    Cut cut;
    bool found = false;
    series.forEach(splitDay, seriesEndDay(pattern), true, [&](const Occurrence& occurrence) {
        cut.following = occurrence;
        found = true;
        return false;
    });
    if (!found)
        return std::nullopt;
    // Occurrence indexes count from 1: a following occurrence with index 5 has 4 before it.
    cut.before = cut.following.index - 1;
    if (!pattern.noEndDate) {
        const DateTime endDay = seriesEndDay(pattern);
        // With a count of 10, the tenth occurrence is the last unless it falls after the end date.
        // In that case, and when there is no count, the last is the latest occurrence up to that
        // date. With no end at all, last stays empty and the new pattern gets no end.
        if (pattern.occurrences > 0)
            cut.last = series.nth(pattern.occurrences);
        if (!cut.last || cut.last->start.datePart() > endDay) {
            cut.last.reset();
            series.forEach(splitDay, endDay, true, [&](const Occurrence& occurrence) {
                cut.last = occurrence;
                return true;
            });
        }
    }
    return cut;
}

// Changes the dataset's current row, with the user told of a failed post.
void writeRow(DataSet& ds, const QList<std::pair<QString, QVariant>>& values)
{
    // DateTime values go through setDateTime and anything else through setValue; a failed post
    // throws StepFailed through require.
    beginEditing(ds);
    for (const auto& [field, value] : values) {
        if (value.userType() == qMetaTypeId<DateTime>())
            ds.fieldByName(field).setDateTime(value.value<DateTime>());
        else
            ds.fieldByName(field).setValue(value);
    }
    require(PostEdition(&ds));
}

void reopen(DataSet* ds)
{
    // Cancels an unposted edit so close does not meet it; an exception is logged rather than
    // thrown, so the other datasets are still reopened.
    try {
        if (ds->isEditing())
            ds->cancel();
        ds->close();
        ds->open();
    } catch (const std::exception& error) {
        LogException(QString::fromLatin1(kChannelScheduleEvents), QStringLiteral("SplitSeries"), error);
    }
}

} // namespace

qint64 SplitSeries(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders, DateTime splitDay)
{
    // Each check that fails here returns 0 before anything is written.
    if (!HasRecords(items) || !IsDataSetActive(exceptions) || !HasRecords(patterns) || !IsDataSetActive(reminders)
        || !items->connection())
        return 0;
    if (integerField(*items, QStringLiteral("RecurrenceState")) != 1)
        return 0;
    const qint64 masterId = integerField(*items, kITaskID);
    const qint64 patternId = integerField(*items, kPatternID);
    // The patterns must stand on the master's own row, since the pattern is read from their
    // current row.
    if (patternId == 0 || integerField(*patterns, kPatternID) != patternId)
        return 0;

    const RecurrencePattern pattern = RecurrencePattern::fromDataSet(*patterns);
    const bool allDay = booleanField(*items, QStringLiteral("IsAllDayEvent"));
    const int firstDayOfWeek = ConfiguredFirstDayOfWeek();
    const RecurringEvent event = MakePatternEvent(pattern, allDay);
    const OccurrenceCalculator series(event, firstDayOfWeek);
    const DateTime day = splitDay.datePart();

    const std::optional<Occurrence> first = series.first();
    // A split on or before the first occurrence's day leaves nothing before it.
    if (!first || day <= first->start.datePart())
        return masterId;
    const std::optional<Cut> cut = cutOf(series, pattern, day);
    if (!cut)
        return 0;

    // A cut after nothing but deleted occurrences leaves the old master
    // showing nothing: the whole series is what follows.
    const std::vector<ExceptionRow> rows = exceptionRowsOf(*exceptions, masterId);
    // Deleted exceptions before the day count once per day, and only on days the series really has
    // an occurrence. With 3 occurrences before the day and all 3 days deleted, before (3) is not
    // above the count (3), so the master is returned unchanged.
    std::set<DateTime> deletedDaysBefore;
    for (const ExceptionRow& row : rows)
        if (row.deleted && row.originalDay < day && !series.between(row.originalDay, row.originalDay).empty())
            deletedDaysBefore.insert(row.originalDay);
    if (cut->before <= int(deletedDaysBefore.size()))
        return masterId;

    const std::optional<Occurrence>& last = cut->last;
    trace(QStringLiteral("SplitSeries, iTaskID, dtSplitDay: ") + QString::number(masterId) + QStringLiteral(", ")
        + day.toIsoText());

    DbConnection* connection = items->connection();
    qint64 newId = 0;
    try {
        connection->beginTransaction();
        try {
            // The items now stand on the copy, whose pattern and reminder rows are copies of the
            // master's; its pattern ID must name a new row, and the patterns are moved onto it.
            newId = CloneTask(items, patterns, reminders, true, true);
            require(newId != 0);
            const qint64 newPatternId = integerField(*items, kPatternID);
            require(newPatternId != 0 && newPatternId != patternId && moveToKey(*patterns, kPatternID, newPatternId));

            QList<std::pair<QString, QVariant>> newRange{
                {QStringLiteral("PatternStartDate"), QVariant::fromValue(cut->following.start.datePart())}};
            if (last) {
                newRange.append({QStringLiteral("PatternEndDate"), QVariant::fromValue(last->start.datePart())});
                // The copy keeps the occurrences after the cut: a series of 10 cut with 4 before
                // has a last index of 10 and a new count of 6.
                newRange.append({QStringLiteral("Occurrences"), last->index - cut->before});
            }
            writeRow(*patterns, newRange);
            // The copy's first occurrence gives its start and due dates, so the reminder synced
            // next is timed from them.
            writeRow(*items,
                {{QStringLiteral("StartDate"), QVariant::fromValue(cut->following.start)},
                    {QStringLiteral("DueDate"), QVariant::fromValue(cut->following.finish)}});
            if (booleanField(*items, QStringLiteral("HasReminder")))
                require(SyncModificationToReminder(items, reminders, patterns));

            // Exceptions dated before the day stay with the old master. An exception's occurrence
            // task is moved only while its ParentID is still the master.
            for (const ExceptionRow& row : rows) {
                if (row.originalDay < day)
                    continue;
                require(moveToKey(*exceptions, kExceptionID, row.exceptionId));
                writeRow(*exceptions, {{kParentID, newId}});
                if (moveToKey(*items, kITaskID, row.taskId)) {
                    if (integerField(*items, kParentID) == masterId)
                        writeRow(*items, {{kParentID, newId}});
                } else {
                    // A row the items do not show (another query's) still belongs to the new master.
                    connection->execute(
                        QStringLiteral("UPDATE ITask SET ParentID = ?1 WHERE ITaskID = ?2 AND ParentID = ?3"),
                        {newId, row.taskId, masterId});
                }
            }

            // The old pattern is changed last, once the copy holds the occurrences from the day
            // on; its count becomes the number of occurrences before the cut.
            require(moveToKey(*patterns, kPatternID, patternId));
            writeRow(*patterns,
                {{QStringLiteral("PatternEndDate"), QVariant::fromValue(day.addDays(-1))},
                    {QStringLiteral("NoEndDate"), false}, {QStringLiteral("EndType"), kEndByDate},
                    {QStringLiteral("Occurrences"), cut->before}});
            connection->commit();
        } catch (...) {
            // Every exception rolls the transaction back before it is handled below.
            connection->rollback();
            throw;
        }
    } catch (const StepFailed&) {
        trace(QStringLiteral("SplitSeries, ======Fail to split series!======, iTaskID: ") + QString::number(masterId));
        newId = 0;
    } catch (const std::exception& error) {
        LogException(QString::fromLatin1(kChannelScheduleEvents), QStringLiteral("SplitSeries"), error);
        newId = 0;
    }

    // After a rollback the datasets may hold rows that are not in the database; reopening rereads
    // them, and the master is found again.
    if (newId == 0) {
        // The rows the datasets read during the split were rolled back.
        for (DataSet* ds : {items, exceptions, patterns, reminders})
            reopen(ds);
        LocateITaskSubTables(kITaskID, masterId, items, reminders, patterns);
        return 0;
    }
    // Success leaves the items, patterns and reminders on the new master's rows.
    items->checkBrowseMode();
    patterns->checkBrowseMode();
    exceptions->checkBrowseMode();
    LocateITaskSubTables(kITaskID, newId, items, reminders, patterns);
    return newId;
}

} // namespace velmora
