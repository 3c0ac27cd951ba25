/*
 * Keeps the recurrence dialog's controls and the pattern row in step. Show opens the item's
 * pattern row, or inserts a new one, and fills m_controls from it. Each control action
 * (ControlClick, the pickers, timesChanged) writes the matching pattern fields at once and then
 * recomputes the range through RefreshRange. Ok runs Prepare and the validation, drops a series'
 * exceptions after the user confirms, posts the pattern and writes the link, the recurring flag
 * and the dates into the item row, then retimes its reminder. Remove unlinks the master and
 * deletes a stored pattern. m_result is 1 after Show, 0 after Ok and 4 after Remove.
 */
#include "velmora/calendar/recurrence_pattern_editor.h"

#include "datastore/dataset.h"
#include "datastore/item_fields.h"
#include "datastore/post_edition.h"
#include "datastore/record_lookup.h"
#include "datastore/recurrence_engine.h"
#include "datastore/reminder_sync.h"
#include "datastore/series_links.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/week_masks.h"
#include "foundation/window_messages.h"
#include "platform/dialogs.h"
#include "velmora/calendar/recurrence_texts.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("FrmRecurrencePattern");
constexpr int kWmCalendarRefreshEvent = 2187;
constexpr int kSeriesExceptionsDropped = 1001;

void trace(const QString& message)
{
    SendDebugMessage(kChannel, kTraceLevel, message);
}

// Trimmed text as an integer, or nothing: " 12 " gives 12, while "abc" gives nothing and callers
// then leave the field alone.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// An invalid date gives an empty DateTime, which Show detects through hasDatePart.
DateTime dayOf(const QDate& date)
{
    return date.isValid() ? DateTime::fromDate(date) : DateTime();
}

} // namespace

// True when the current page's choice is its regenerate option; Prepare stores this as Regenerate
// only in task mode.
bool RecurrenceControls::regenerateSelected() const
{
    switch (kind) {
    case RecurrenceKind::Daily: return dailyChoice == 2;
    case RecurrenceKind::Weekly: return weeklyChoice == 1;
    case RecurrenceKind::Monthly: return monthlyChoice == 2;
    case RecurrenceKind::Yearly: return yearlyChoice == 2;
    }
    // Reached only with a kind outside the four handled ones.
    return false;
}

RecurrencePatternEditor::RecurrencePatternEditor(TDMVelmora& dm, const RecurrenceDialogRequest& request)
    : m_request(request)
    , m_items(request.items)
    , m_patterns(dm.qryRecurrences())
    , m_reminders(dm.qryReminders())
    , m_exceptions(dm.qryExceptions())
{
}

void RecurrencePatternEditor::Show()
{
    // Opened on demand before any moveToKey or insert on it.
    if (!m_patterns->isActive())
        m_patterns->open();
    m_itemKey = integerField(*m_items, QStringLiteral("ITaskID"));
    const qint64 patternId = integerField(*m_items, QStringLiteral("IRecurrencePatternID"));
    // An existing pattern is edited in place. Otherwise any pending edit is dropped and a new row
    // inserted, starting on the requested day (or the item's start day) and ending 63 days later.
    if (patternId > 0 && moveToKey(*m_patterns, QStringLiteral("IRecurrencePatternID"), patternId)) {
        beginEditing(*m_patterns);
        m_caption = QStringLiteral("Modify Recurrence");
    } else {
        if (m_patterns->isEditing())
            m_patterns->cancel();
        m_patterns->insert();
        m_caption = QStringLiteral("Add Recurrence");
        DateTime day = dayOf(m_request.startDay);
        if (!day.hasDatePart())
            day = dateTimeField(*m_items, QStringLiteral("StartDate")).datePart();
        setField("PatternStartDate", QVariant::fromValue(day));
        setField("PatternEndDate", QVariant::fromValue(day.addDays(63)));
    }

    DateTime start = dateTimeField(*m_patterns, QStringLiteral("PatternStartDate")).datePart();
    DateTime end = dateTimeField(*m_patterns, QStringLiteral("PatternEndDate")).datePart();
    // Dates missing on a stored pattern fall back to today, so neither picker starts empty.
    if (!start.hasDatePart()) {
        start = today();
        setField("PatternStartDate", QVariant::fromValue(start));
    }
    if (!end.hasDatePart()) {
        end = today();
        setField("PatternEndDate", QVariant::fromValue(end));
    }
    m_controls.startPicker = start;
    m_controls.endPicker = end;

    showPattern();

    // EndType 1 means end after, 2 means end by, and any other value means no end date;
    // RefreshRange writes it back the same way.
    switch (integerField(*m_patterns, QStringLiteral("EndType"))) {
    case 1: m_controls.range = RangeChoice::EndAfter; break;
    case 2: m_controls.range = RangeChoice::EndBy; break;
    default: m_controls.range = RangeChoice::NoEndDate; break;
    }

    // The request's start time takes precedence over the stored one, and only its time of day is
    // kept.
    DateTime startTime = m_request.startTime.isValid() ? DateTime::fromTime(m_request.startTime)
                                                       : dateTimeField(*m_patterns, QStringLiteral("StartTime"));
    startTime = startTime.timePart();
    // Tasks take the duration stored on the pattern, with 30 as the fallback; appointments take it
    // from the request.
    const int minutes = m_request.taskMode ? int(integerField(*m_patterns, QStringLiteral("Duration"), 30))
                                           : m_request.durationMinutes;
    m_controls.startTimeText = RecurrenceTimeText(startTime);
    m_controls.endTimes = RecurrenceTimeList(startTime);
    m_controls.endTimeText = RecurrenceTimeText(startTime.addMinutes(minutes));
    m_controls.durations = RecurrenceDurationTexts();
    m_controls.durationText = RecurrenceDurationText(minutes);
    // A duration missing from the standard list, such as 37 minutes, is added so the list holds
    // the shown text.
    if (!m_controls.durations.contains(m_controls.durationText))
        m_controls.durations.append(m_controls.durationText);

    // Selecting the range choice refreshes the range, as every choice does.
    RefreshRange();
    m_result = 1;
}

void RecurrencePatternEditor::showPattern()
{
    // Chooses the page from RecurrenceType: type 0, or type 0 or 1 with interval 0 and the weekday
    // mask, is the daily page; 2 and 3 are monthly; 5 and 6 are yearly; anything else is weekly.
    // Regenerate counts only in task mode and selects the page's last choice.
    const int type = int(integerField(*m_patterns, QStringLiteral("RecurrenceType")));
    const int interval = int(integerField(*m_patterns, QStringLiteral("Interval")));
    const int mask = int(integerField(*m_patterns, QStringLiteral("DayOfWeekMask")));
    const bool regenerate = m_request.taskMode && booleanField(*m_patterns, QStringLiteral("Regenerate"));
    const bool everyWeekday = (type == 0 || type == 1) && interval == 0 && mask == kWeekdayMask;

    // A mask that matches no day kind falls back to the bit of the pattern start date's weekday.
    int dayKind = DayKindIndexOfMask(mask);
    if (dayKind < 0)
        dayKind = DayKindIndexOfMask(WeekdayBit(dateTimeField(*m_patterns, QStringLiteral("PatternStartDate"))));

    if (type == 0 || everyWeekday) {
        m_controls.kind = RecurrenceKind::Daily;
        m_controls.dailyEveryText = everyWeekday ? QStringLiteral("1") : QString::number(interval);
        m_controls.dailyChoice = regenerate ? 2 : everyWeekday ? 1 : 0;
    } else if (type == 2 || type == 3) {
        m_controls.kind = RecurrenceKind::Monthly;
        m_controls.monthlyChoice = regenerate ? 2 : type == 3 ? 1 : 0;
        m_controls.monthlyDayKind = dayKind;
    } else if (type == 5 || type == 6) {
        m_controls.kind = RecurrenceKind::Yearly;
        m_controls.yearlyChoice = regenerate ? 2 : type == 6 ? 1 : 0;
        m_controls.yearlyDayKind = dayKind;
    } else {
        m_controls.kind = RecurrenceKind::Weekly;
        // Only the bits inside kEveryDayMask become ticked boxes.
        m_controls.weekdayBoxes = mask & kEveryDayMask;
        m_controls.weeklyChoice = regenerate ? 1 : 0;
    }
    // Daily regeneration shows the interval but at least 1, so a stored 0 shows as 1.
    if (regenerate && m_controls.kind == RecurrenceKind::Daily)
        m_controls.dailyRegenerateText = QString::number(std::max(interval, 1));
}

void RecurrencePatternEditor::setField(const char* name, const QVariant& value)
{
    // Each write puts the pattern row into editing first, so callers can write fields in any
    // order. DateTime values go through setDateTime and all others through setValue.
    beginEditing(*m_patterns);
    Field& field = m_patterns->fieldByName(QLatin1String(name));
    if (value.canConvert<DateTime>() && value.userType() == qMetaTypeId<DateTime>())
        field.setDateTime(value.value<DateTime>());
    else
        field.setValue(value);
}

QString RecurrencePatternEditor::boundText(const QString& field) const
{
    // A missing or null field gives empty text, so the control shows blank rather than 0.
    const Field* found = m_patterns->findField(field);
    return found && !found->isNull() ? QString::number(found->asInteger()) : QString();
}

int RecurrencePatternEditor::boundNumber(const QString& field) const
{
    return int(integerField(*m_patterns, field));
}

void RecurrencePatternEditor::setBoundText(const QString& field, const QString& text)
{
    // Text that is not a whole number leaves both the field and the row's edit state untouched.
    if (const auto number = wholeNumber(text)) {
        beginEditing(*m_patterns);
        m_patterns->fieldByName(field).setValue(*number);
    }
}

DateTime RecurrencePatternEditor::startDay() const
{
    return m_controls.startPicker.datePart();
}

void RecurrencePatternEditor::storeFromDate(int type, bool keepInterval)
{
    // Derives the day of month, the weekday bit and the week-of-month instance from the start
    // picker; a start on the 17th stores DayOfMonth 17. MonthOfYear is written only for the yearly
    // types 5 and 6, and Interval is reset to 1 unless keepInterval is set.
    const DateTime day = startDay();
    setField("RecurrenceType", type);
    setField("DayOfMonth", day.day());
    setField("DayOfWeekMask", WeekdayBit(day));
    setField("Instance", WeekOfMonth(day));
    if (type == 5 || type == 6)
        setField("MonthOfYear", day.month());
    if (!keepInterval)
        setField("Interval", 1);
    // Both day-kind selectors follow the start day, so either page shows the same weekday.
    const int dayKind = DayKindIndexOfMask(WeekdayBit(day));
    m_controls.monthlyDayKind = dayKind;
    m_controls.yearlyDayKind = dayKind;
}

void RecurrencePatternEditor::maskFromBoxes()
{
    // Stores the boxes as they are, even with none ticked; ValidatePattern rejects a weekly page
    // with no box ticked.
    setField("RecurrenceType", 1);
    setField("DayOfWeekMask", m_controls.weekdayBoxes);
}

void RecurrencePatternEditor::storeTimes(DateTime start, int minutes)
{
    // EndTime wraps as a time of day: 23:00 plus 90 minutes stores 00:30, while Duration keeps the
    // full 90.
    setField("StartTime", QVariant::fromValue(start.timePart()));
    setField("EndTime", QVariant::fromValue(start.addMinutes(minutes).timePart()));
    setField("Duration", minutes);
}

void RecurrencePatternEditor::ControlClick(int tag)
{
    using namespace RecurrenceTag;
    // Each tag sets the page's choice in m_controls and writes the matching pattern fields at
    // once; every tag, including unknown ones, then refreshes the range.
    RecurrenceControls& c = m_controls;
    // Daily by interval: type 0, the given interval, and TodayMask's value as the mask.
    const auto daily = [this](int interval) {
        setField("RecurrenceType", 0);
        setField("Interval", interval);
        setField("DayOfWeekMask", TodayMask());
    };
    // Looked up before the switch; value() gives a default-constructed entry for an index outside
    // the list, such as -1.
    const int monthlyKindMask = RecurrenceDayKinds().value(c.monthlyDayKind).mask;
    const int yearlyKindMask = RecurrenceDayKinds().value(c.yearlyDayKind).mask;

    switch (tag) {
    case Daily:
        c.kind = RecurrenceKind::Daily;
        c.dailyEveryText = QStringLiteral("1");
        c.dailyChoice = 0;
        daily(1);
        break;
    case DailyEvery: {
        // The number beside the choice is what the user sees; store it.
        const auto shown = wholeNumber(c.dailyEveryText);
        c.dailyChoice = 0;
        // A count that does not parse, or is zero or negative, is stored as 1; text "0" gives
        // interval 1.
        daily(shown && *shown > 0 ? *shown : 1);
        break;
    }
    case DailyWeekday:
        c.dailyEveryText = QStringLiteral("1");
        c.dailyChoice = 1;
        setField("RecurrenceType", 1);
        // Every weekday is stored as type 1 with interval 0, the combination that showPattern
        // reads back as the daily weekday choice and that ValidatePattern accepts despite the zero
        // interval.
        setField("Interval", 0);
        setField("DayOfWeekMask", kWeekdayMask);
        break;
    case DailyRegenerate:
        c.dailyChoice = 2;
        daily(1);
        break;
    case DailyEveryNumber:
        c.dailyRegenerateText = QStringLiteral("1");
        // Any whole number is stored as typed, and ValidatePattern later rejects one below 1; text
        // that does not parse changes neither the field nor the choice.
        if (const auto number = wholeNumber(c.dailyEveryText)) {
            daily(*number);
            c.dailyChoice = 0;
        }
        break;
    case DailyRegenerateNumber:
        c.dailyEveryText = QStringLiteral("1");
        c.dailyChoice = 2;
        daily(1);
        break;
    case Weekly:
        c.kind = RecurrenceKind::Weekly;
        c.weeklyChoice = 0;
        c.weekdayBoxes = WeekdayBit(startDay());
        // Choosing the weekly page ticks only the start day's box and resets the interval to 1.
        setField("Interval", 1);
        maskFromBoxes();
        break;
    case WeeklyRecur:
    case WeeklyRecurNumber:
        c.kind = RecurrenceKind::Weekly;
        c.weeklyChoice = 0;
        maskFromBoxes();
        break;
    case WeeklyRegenerate:
    case WeeklyRegenerateNumber:
        c.kind = RecurrenceKind::Weekly;
        c.weeklyChoice = 1;
        maskFromBoxes();
        break;
    case WeekdayBox: maskFromBoxes(); break;
    case Monthly:
        c.kind = RecurrenceKind::Monthly;
        c.monthlyChoice = 0;
        // Switching to the monthly page resets the interval; the Day and The choices keep it.
        storeFromDate(2, false);
        break;
    case MonthlyDay:
        c.monthlyChoice = 0;
        storeFromDate(2, true);
        break;
    case MonthlyThe:
        c.monthlyChoice = 1;
        storeFromDate(3, true);
        break;
    case MonthlyRegenerate:
        c.monthlyChoice = 2;
        storeFromDate(2, false);
        break;
    case MonthlyInstance:
        c.monthlyChoice = 1;
        setField("RecurrenceType", 3);
        setField("DayOfWeekMask", monthlyKindMask);
        break;
    case MonthlyDayKind:
        c.monthlyChoice = 1;
        setField("RecurrenceType", 3);
        setField("DayOfWeekMask", monthlyKindMask);
        break;
    case Yearly:
        c.kind = RecurrenceKind::Yearly;
        c.yearlyChoice = 0;
        storeFromDate(5, false);
        break;
    case YearlyEvery:
        c.yearlyChoice = 0;
        storeFromDate(5, false);
        break;
    case YearlyThe:
        c.yearlyChoice = 1;
        // The yearly choices reset the interval to 1, even when switching between Every and The.
        storeFromDate(6, false);
        break;
    case YearlyRegenerate:
        c.yearlyChoice = 2;
        storeFromDate(5, false);
        break;
    case YearlyEveryMonth:
        c.yearlyChoice = 0;
        // Only the type changes; the stored month and day stay.
        setField("RecurrenceType", 5);
        break;
    case YearlyTheMonth:
    case YearlyInstance:
    case YearlyDayKind:
        c.yearlyChoice = 1;
        setField("RecurrenceType", 6);
        setField("DayOfWeekMask", yearlyKindMask);
        break;
    // Editing the occurrence count selects end after; the range tags themselves rely only on
    // RefreshRange, using c.range as the caller left it.
    case OccurrencesNumber: c.range = RangeChoice::EndAfter; break;
    case RangeNoEnd:
    case RangeEndAfter:
    case RangeEndBy: break;
    case StartTime:
    case EndTime:
    case Duration:
        // Times are not edited here in task mode; Ok takes a task's time of day from its reminder
        // instead.
        if (!m_request.taskMode)
            timesChanged(tag);
        break;
    default: break;
    }
    RefreshRange();
}

void RecurrencePatternEditor::timesChanged(int tag)
{
    // Keeps start, end and duration consistent from the control the user changed: a new start
    // moves the end by the duration, a new end recomputes the duration, and a new duration moves
    // the end.
    RecurrenceControls& c = m_controls;
    const auto start = RecurrenceTimeOfText(c.startTimeText);
    const auto duration = RecurrenceDurationMinutes(c.durationText);
    if (tag == RecurrenceTag::StartTime) {
        // A blank start or duration, or a start that cannot be read, leaves everything as it was.
        if (c.startTimeText.trimmed().isEmpty() || c.durationText.trimmed().isEmpty() || !start)
            return;
        // An unreadable duration counts as 0 minutes, which puts the end at the start.
        const int minutes = duration.value_or(0);
        c.endTimes = RecurrenceTimeList(*start);
        c.endTimeText = RecurrenceTimeText(start->addMinutes(minutes));
        storeTimes(*start, minutes);
    } else if (tag == RecurrenceTag::EndTime) {
        const auto end = RecurrenceTimeOfText(c.endTimeText);
        if (c.durationText.trimmed().isEmpty() || !start || !end)
            return;
        const qint64 startMinutes = start->msecs() / 60000;
        const qint64 endMinutes = end->msecs() / 60000;
        // Whole days of the old duration are kept, and the end time sets the rest. With a start at
        // 22:00, an old duration of 1500 and a new end at 01:00, this gives 60 − 1320 + 1440 =
        // 180; because the end is earlier than the start, a further day is added, giving 1620.
        int minutes = int(endMinutes - startMinutes) + duration.value_or(0) / 1440 * 1440;
        if (endMinutes < startMinutes)
            minutes += 1440;
        c.durationText = RecurrenceDurationText(minutes);
        if (!c.durations.contains(c.durationText))
            c.durations.append(c.durationText);
        storeTimes(*start, minutes);
    } else if (start && duration) {
        c.endTimeText = RecurrenceTimeText(start->addMinutes(*duration));
        storeTimes(*start, *duration);
    }
}

void RecurrencePatternEditor::RefreshRange()
{
    // Writes NoEndDate and EndType from the range choice and fills in the side not chosen. No end
    // and end after recompute the end picker from an occurrence count; end by recomputes
    // Occurrences from the end picker.
    RecurrenceControls& c = m_controls;
    setField("NoEndDate", c.range == RangeChoice::NoEndDate);
    switch (c.range) {
    case RangeChoice::NoEndDate:
        setField("EndType", 0);
        // No end date still stores 10 occurrences and shows the end date those 10 give.
        setField("Occurrences", 10);
        c.endPicker = GetPatternEndDate(*m_patterns, 10).datePart();
        break;
    case RangeChoice::EndAfter:
        setField("EndType", 1);
        // The end picker follows the stored count, so it moves whenever the pattern changes.
        c.endPicker = GetPatternEndDate(*m_patterns, boundNumber(QStringLiteral("Occurrences"))).datePart();
        break;
    case RangeChoice::EndBy:
        setField("EndType", 2);
        setField("Occurrences", GetOccurrenceCount(*m_patterns, c.endPicker.datePart()));
        break;
    }
}

void RecurrencePatternEditor::StartPickerChanged(DateTime day)
{
    m_controls.startPicker = day.datePart();
    setField("PatternStartDate", QVariant::fromValue(day.datePart()));
    RefreshRange();
}

void RecurrencePatternEditor::EndPickerChanged(DateTime day)
{
    m_controls.endPicker = day.datePart();
    // Picking an end date selects end by, so RefreshRange recomputes Occurrences from it.
    m_controls.range = RangeChoice::EndBy;
    setField("PatternEndDate", QVariant::fromValue(day.datePart()));
    RefreshRange();
}

QString RecurrencePatternEditor::ValidatePattern(bool showMessages)
{
    // Runs the checks in this order and returns the first failure's message, or empty text when
    // all pass; the message is shown only with showMessages.
    const RecurrenceControls& c = m_controls;
    const auto check = [&]() -> QString {
        if (!m_request.taskMode && (!RecurrenceTimeOfText(c.startTimeText) || !RecurrenceTimeOfText(c.endTimeText)))
            return QStringLiteral("Appointment time is not a valid time.");
        const int occurrences = boundNumber(QStringLiteral("Occurrences"));
        if (occurrences == 0)
            return QStringLiteral("Occurrence cannot be 0.");
        if (occurrences < 0)
            return QStringLiteral("Occurrence cannot be less than 0.");
        const int interval = boundNumber(QStringLiteral("Interval"));
        const int mask = boundNumber(QStringLiteral("DayOfWeekMask"));
        // An interval of 0 passes only with the weekday mask, which is the every-weekday form.
        if (interval < 0 || (interval == 0 && mask != kWeekdayMask))
            return QStringLiteral("Interval cannot be less than 1.");
        if (c.kind == RecurrenceKind::Weekly && c.weekdayBoxes == 0)
            return QStringLiteral("At least one day should be checked.");
        if (c.kind == RecurrenceKind::Monthly || c.kind == RecurrenceKind::Yearly) {
            const int dayOfMonth = boundNumber(QStringLiteral("DayOfMonth"));
            if (dayOfMonth == 0)
                return QStringLiteral("The day of month cannot be 0.");
            if (dayOfMonth < 0)
                return QStringLiteral("The day of month cannot less than 0. ");
        }
        if (c.range == RangeChoice::EndBy && c.startPicker.datePart() > c.endPicker.datePart())
            return QStringLiteral("The end date cannot be less than the start date.");
        // For appointments, the span from the start date plus the start time to the end of the
        // duration is checked against the pattern by IsRecurrenceDurationValid.
        if (!m_request.taskMode) {
            const DateTime start = c.startPicker.datePart() + RecurrenceTimeOfText(c.startTimeText).value_or(DateTime());
            const DateTime finish = start.addMinutes(RecurrenceDurationMinutes(c.durationText).value_or(0));
            if (!IsRecurrenceDurationValid(*m_patterns, start, finish))
                return QStringLiteral("The duration of the appointment must be shorter than how frequently it "
                                      "occurs. Shorten the duration, or change the recurrence pattern.");
        }
        QString message;
        // The pattern engine's own check comes last and supplies its own message.
        if (!IsRecurrencePatternValid(*m_patterns, message))
            return message;
        return {};
    };
    const QString message = check();
    if (showMessages && !message.isEmpty())
        ShowWarning(message);
    return message;
}

void RecurrencePatternEditor::Prepare()
{
    // Brings the pattern row up to date with the controls before validation: first the times, then
    // both picker dates. When the pattern is valid, the start moves to the first occurrence.
    RecurrenceControls& c = m_controls;
    beginEditing(*m_patterns);
    // An unreadable start time leaves the stored times as they are; an unreadable duration keeps
    // the stored Duration.
    if (const auto start = RecurrenceTimeOfText(c.startTimeText)) {
        const auto duration = RecurrenceDurationMinutes(c.durationText);
        storeTimes(*start, duration.value_or(boundNumber(QStringLiteral("Duration"))));
    }
    setField("PatternStartDate", QVariant::fromValue(c.startPicker.datePart()));
    setField("PatternEndDate", QVariant::fromValue(c.endPicker.datePart()));
    trace(QStringLiteral("GetPatternStartDate PatternStartDate, PatternEndDate: ") + DateTimeText(c.startPicker)
          + QStringLiteral(", ") + DateTimeText(c.endPicker));
    if (ValidatePattern(false).isEmpty()) {
        const DateTime first = GetOccurenceStartDate(*m_patterns, 1).datePart();
        const int type = boundNumber(QStringLiteral("RecurrenceType"));
        // "Day N of the month (or year)" keeps N: a series started in a
        // shorter month must still come back on the 31st (or 29 February).
        if (type != 2 && type != 5)
            setField("DayOfMonth", first.day());
        // MonthOfYear follows the first occurrence for every type.
        setField("MonthOfYear", first.month());
        setField("PatternStartDate", QVariant::fromValue(first));
        c.startPicker = first;
        trace(QStringLiteral("GetPatternStartDate StartDate: ") + DateTimeText(first));
    }
    // Regenerate is cleared for appointments even when a regenerate choice is selected.
    setField("Regenerate", m_request.taskMode && c.regenerateSelected());
}

qint64 RecurrencePatternEditor::masterKey() const
{
    // An occurrence's ParentID leads to its series master; a row with no parent is its own master.
    const qint64 parent = integerField(*m_items, QStringLiteral("ParentID"));
    return parent > 0 ? parent : m_itemKey;
}

void RecurrencePatternEditor::deleteSeriesOccurrences(qint64 master)
{
    // The exceptions are deleted only when the master is found, but the calendar is told with the
    // dropped-exceptions code either way.
    if (moveToKey(*m_items, QStringLiteral("ITaskID"), master))
        DeleteAppointmentExceptions(m_items, m_exceptions, m_reminders);
    SendMessageToWindow(QStringLiteral("Calendar"), kWmCalendarRefreshEvent, master, kSeriesExceptionsDropped);
    // An occurrence that opened the dialog went with its series.
    if (!moveToKey(*m_items, QStringLiteral("ITaskID"), m_itemKey))
        moveToKey(*m_items, QStringLiteral("ITaskID"), master);
}

bool RecurrencePatternEditor::Ok()
{
    // The pattern is posted before its key is read and written into the item, and the reminder is
    // retimed only after the item is posted with its new start. A false return leaves m_result as
    // it was.
    Prepare();
    if (!ValidatePattern(true).isEmpty())
        return false;
    // Declining returns false before anything is posted; the fields Prepare wrote stay pending on
    // the pattern row.
    if (HasSeriesLinks(m_items, m_exceptions)) {
        platform::MessageBoxRequest ask;
        ask.caption = QStringLiteral("Confirm");
        ask.text = QStringLiteral("Any exceptions associated with this recurring appointment will be lost. Is this OK?");
        ask.icon = platform::DialogIcon::Question;
        ask.buttons = platform::DialogButtons::OkCancel;
        ask.topmost = true;
        if (platform::showMessageBox(ask) != platform::DialogButton::Ok)
            return false;
        deleteSeriesOccurrences(masterKey());
    }
    if (!PostEdition(m_patterns))
        return false;

    const qint64 patternId = integerField(*m_patterns, QStringLiteral("IRecurrencePatternID"));
    const DateTime day = dateTimeField(*m_patterns, QStringLiteral("PatternStartDate")).datePart();
    DateTime start = day + dateTimeField(*m_patterns, QStringLiteral("StartTime")).timePart();
    DateTime end = day + dateTimeField(*m_patterns, QStringLiteral("EndTime")).timePart();
    const qint64 reminderId = integerField(*m_items, QStringLiteral("ReminderID"));
    const bool hasReminderRow =
        reminderId > 0 && moveToKey(*m_reminders, QStringLiteral("ReminderID"), reminderId);
    // Tasks start on the pattern's day at the reminder's time of day, or on the day alone without
    // a reminder row, and end on that same day.
    if (m_request.taskMode) {
        start = day + (hasReminderRow ? dateTimeField(*m_reminders, QStringLiteral("ReminderTime")).timePart()
                                      : DateTime());
        end = day;
    }

    beginEditing(*m_items);
    m_items->fieldByName(QStringLiteral("IRecurrencePatternID")).setValue(patternId);
    m_items->fieldByName(QStringLiteral("IsRecurring")).setValue(true);
    setFieldIfPresent(*m_items, QStringLiteral("RecurrenceState"), 1);
    // Each date field is written only where the items query has it, all from toDays().
    for (const char* name : {"StartDate", "StartTime"})
        setFieldIfPresent(*m_items, QLatin1String(name), start.toDays());
    for (const char* name : {"DueDate", "EndDate", "DueTime"})
        setFieldIfPresent(*m_items, QLatin1String(name), end.toDays());
    if (!PostEdition(m_items))
        return false;

    // The reminder keeps its minutes before start and is retimed from the new start.
    if (hasReminderRow)
        AdjustReminderTime(m_items, m_patterns, m_reminders, false,
                           integerField(*m_reminders, QStringLiteral("ReminderMinutesBeforeStart")), start);
    // Reported together with m_result through editor() when the dialog returns.
    m_patternChanged = true;
    m_result = 0;
    return true;
}

bool RecurrencePatternEditor::Remove()
{
    // Unlinks the series master from its pattern and deletes a stored pattern row; a pattern still
    // being inserted has no stored row, so only its insert is cancelled. False only when the
    // patterns query is not open.
    if (!IsDataSetActive(m_patterns))
        return false;
    // Taken before anything else, so the insert state and key belong to the dialog's pattern.
    const bool newPattern = m_patterns->state() == DataSetState::Insert;
    const qint64 patternId = integerField(*m_patterns, QStringLiteral("IRecurrencePatternID"));
    const qint64 master = masterKey();
    deleteSeriesOccurrences(master);

    if (moveToKey(*m_items, QStringLiteral("ITaskID"), master)) {
        beginEditing(*m_items);
        m_items->fieldByName(QStringLiteral("IRecurrencePatternID")).setValue(0);
        m_items->fieldByName(QStringLiteral("IsRecurring")).setValue(false);
        setFieldIfPresent(*m_items, QStringLiteral("RecurrenceState"), 0);
        // The trace below reports the fields as the row holds them after this post.
        PostEdition(m_items);
        trace(QStringLiteral("Remove: ITaskID, IRecurrencePatternID, IsRecurring, RecurrenceState: %1, %2, %3, %4")
                  .arg(master)
                  .arg(integerField(*m_items, QStringLiteral("IRecurrencePatternID")))
                  .arg(booleanField(*m_items, QStringLiteral("IsRecurring")))
                  .arg(integerField(*m_items, QStringLiteral("RecurrenceState"))));
    }

    // The pending edit is dropped before moving, so the delete acts on the stored row.
    if (m_patterns->isEditing())
        m_patterns->cancel();
    if (!newPattern && moveToKey(*m_patterns, QStringLiteral("IRecurrencePatternID"), patternId))
        DeleteARecord(m_patterns);
    m_patternChanged = true;
    // 4 marks a removed pattern, distinct from 0 for Ok and 1 for nothing done.
    m_result = 4;
    return true;
}

void RecurrencePatternEditor::Cancel()
{
    // Only a pending pattern edit is dropped; the item rows are not touched.
    if (m_patterns->isEditing())
        m_patterns->cancel();
}

} // namespace velmora
