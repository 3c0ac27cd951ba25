/*
 * The selected holiday rows are turned into all-day appointments for one year.
 * AddHolidaysToAppointments collects the selected row positions and walks them from last to first
 * under a WalkGuard that holds back grid and dataset updates. For each holiday it works out the
 * date in that year and skips it when there is no such day, the day is past, or an SQL check finds
 * an appointment already there. Each remaining holiday is inserted through the appointments query,
 * and the Calendar window is told about it. An error ends the walk, and appointments already
 * posted stay.
 */
#include "velmora/lists/holiday_appointments.h"

#include "components/grid_selection.h"
#include "datastore/data_channels.h"
#include "datastore/dataset.h"
#include "datastore/db_connection.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/reminder_sync.h"
#include "foundation/clock.h"
#include "foundation/debug_agent.h"
#include "foundation/wait_cursor.h"
#include "foundation/window_messages.h"
#include "platform/exception.h"
#include "velmora/lists/holiday_date.h"
#include "velmora/shell/dm_velmora.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kWmLoadCalendarItem = 2187;
constexpr int kNoLabel = 0xFFFFFF;
constexpr int kNormalImportance = 1;
const QString kRoutine = QStringLiteral("AddHolidaysToAppointments");

void trace(const QString& text)
{
    SendDebugMessage(QStringLiteral("Holidays"), kTraceLevel, text);
}

QString text(const DataSet* holidays, const char* field)
{
    return holidays->fieldByName(QLatin1String(field)).asString();
}

// Grid updates, the holidays' controls and the cursor come back however the
// walk ends.
class WalkGuard {
public:
    // m_wait is built before the constructor body runs and destroyed after the destructor body, so
    // the wait cursor covers both beginUpdate and endUpdate.
    WalkGuard(GridSelection* selection, DataSet* holidays) : m_selection(selection), m_holidays(holidays)
    {
        m_selection->beginUpdate();
        m_holidays->disableControls();
    }
    ~WalkGuard()
    {
        m_holidays->enableControls();
        m_selection->endUpdate();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    WaitCursor m_wait;
    GridSelection* m_selection;
    DataSet* m_holidays;
};

// The inserted row runs from midnight of the holiday's date to midnight of the next day and is
// flagged all-day. If PostEdition fails, an exception is thrown, which ends the caller's walk.
qint64 insertAppointment(TDMVelmora& dm, const HolidayAppointment& holiday)
{
    DataSet* items = dm.qryAppointments();
    items->checkBrowseMode();
    items->insert();
    const DateTime start = DateTime::fromDate(holiday.date);
    items->fieldByName(QStringLiteral("Categories")).setValue(QStringLiteral("Holiday"));
    items->fieldByName(QStringLiteral("Subject")).setValue(holiday.name);
    items->fieldByName(QStringLiteral("PlaceName")).setValue(holiday.region);
    items->fieldByName(QStringLiteral("StartDate")).setDateTime(start);
    items->fieldByName(QStringLiteral("DueDate")).setDateTime(start.addDays(1));
    items->fieldByName(QStringLiteral("IsAllDayEvent")).setValue(true);
    items->fieldByName(QStringLiteral("Label")).setValue(kNoLabel);
    items->fieldByName(QStringLiteral("Importance")).setValue(kNormalImportance);
    if (!PostEdition(items))
        throw Exception(QStringLiteral("The appointment for %1 on %2 could not be stored.")
                            .arg(holiday.name, holiday.date.toString(Qt::ISODate)));
    // The key is read after the post, from the row just stored. It is returned as the item ID that
    // the Calendar window is told about.
    const qint64 key = items->fieldByName(QStringLiteral("ITaskID")).asInteger();
    MarkTodayReminder(items, dm.qryRecurrences(), dm.qryReminders(), dm.qryExceptions());
    items->checkBrowseMode();
    return key;
}

} // namespace

bool HasHolidayAppointment(TDMVelmora& dm, const QString& subject, const QString& region, const QDate& date)
{
    // day and day plus one give a half-open range of toDays values, so any start time on that date
    // matches and the next midnight does not.
    const DateTime day = DateTime::fromDate(date);
    // By the day, not the moment: an appointment moved to a time of that day
    // is still the holiday's.
    return dm.ADOConnectionVelmora()
               ->scalar(QStringLiteral("SELECT COUNT(*) FROM ITask WHERE IsTask = 0 AND IFNULL(Subject, '') = ?1 "
                                       "AND IFNULL(PlaceName, '') = ?2 AND StartDate >= ?3 AND StartDate < ?4"),
                        {subject, region, day.toDays(), day.addDays(1).toDays()})
               .toLongLong()
        > 0;
}

HolidayAppointmentsResult AddHolidaysToAppointments(TDMVelmora& dm, GridSelection* selection, int year)
{
    HolidayAppointmentsResult result;
    DataSet* holidays = dm.qryHolidays();
    if (!selection || !HasRecords(holidays) || !IsDataSetActive(dm.qryAppointments()))
        return result;
    QList<int> positions;
    for (int index = 0; index < selection->selectedRowCount(); ++index)
        positions.append(selection->selectedRecordIndex(index) + 1);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    const WalkGuard guard(selection, holidays);
    const QDate today = velmora::today().date();
    try {
        for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
            // A position outside 1 to recordCount is passed over without being listed as skipped.
            if (*it < 1 || *it > holidays->recordCount())
                continue;
            holidays->setRecNo(*it);
            // The date, itemId and reason start empty. The date is filled next, itemId only when
            // the appointment is added, and reason only when the holiday is skipped.
            HolidayAppointment holiday{text(holidays, "Name"), text(holidays, "PlaceName"), {}, 0, {}};
            const HolidayRule rule = HolidayRuleOf(holidays);
            holiday.date = HolidayDateInYear(rule, year);
            auto skip = [&](const QString& reason) {
                holiday.reason = reason;
                trace(kRoutine + QStringLiteral(": skipped ") + holiday.name + QStringLiteral(", ") + reason);
                result.skipped.append(holiday);
            };
            // A rule of type 3 whose date falls in another year is dropped silently. It is neither
            // added nor listed in result.skipped.
            if (rule.type == 3 && holiday.date.isValid() && holiday.date.year() != year)
                continue; // a single date belongs to one year only
            if (!holiday.date.isValid()) {
                skip(QStringLiteral("no such day in %1").arg(year));
                continue;
            }
            // Only days before today are past. A holiday falling on today is still added.
            if (today > holiday.date) {
                skip(QStringLiteral("%1 is past").arg(holiday.date.toString(Qt::ISODate)));
                continue;
            }
            if (HasHolidayAppointment(dm, holiday.name, holiday.region, holiday.date)) {
                skip(QStringLiteral("already in the calendar on %1").arg(holiday.date.toString(Qt::ISODate)));
                continue;
            }
            holiday.itemId = insertAppointment(dm, holiday);
            result.added.append(holiday);
            // The Calendar window gets the new ITaskID, with kHolidayItemLoadMode as the second
            // parameter.
            SendMessageToWindow(QStringLiteral("Calendar"), kWmLoadCalendarItem, holiday.itemId,
                                kHolidayItemLoadMode);
        }
    } catch (const std::exception& error) {
        // Only std::exception is caught here. The holidays processed before the error keep their
        // entries in result.added, because their rows were already posted.
        result.error = Exception::messageOf(error);
        LogException(QStringLiteral("Holidays"), kRoutine, error);
    }
    return result;
}

} // namespace velmora
