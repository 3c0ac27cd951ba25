/*
 * Writes a new appointment row straight into the data module's appointments query, with an
 * optional reminder row linked and posted first, and returns the new key. AnnounceNewAppointment
 * then tells other windows by message. Both queries must already be open, or nothing is written
 * and 0 comes back. A failed post of either row cancels the appointment's append and also returns
 * 0.
 */
#include "velmora/calendar/quick_appointment.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/post_edition.h"
#include "datastore/reminder_sync.h"
#include "datastore/reminder_timing.h"
#include "foundation/product_texts.h"
#include "foundation/window_messages.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

constexpr int kWmRefreshCalendarItem = 2187;
constexpr qint64 kNewItemNotice = 2000; // mode 2 (new) x 1000

} // namespace

qint64 AddQuickAppointment(TDMVelmora& dm, const QuickAppointment& appointment)
{
    DataSet* items = dm.qryAppointments();
    DataSet* reminders = dm.qryReminders();
    if (!items || !items->isActive() || !reminders || !reminders->isActive())
        return 0;
    DateTime start = appointment.start;
    DateTime finish = start.addMinutes(appointment.minutes);
    // All-day items run from midnight to a day boundary that covers the whole span, at least one
    // day: a 10:00 start with 90 minutes becomes midnight to the next midnight, while 23:00 with
    // 120 minutes ends at 01:00 next day and so spans two days.
    if (appointment.allDay) {
        start = start.datePart();
        const DateTime lastDay = finish.hasTimePart() ? finish.datePart().addDays(1) : finish.datePart();
        finish = std::max(start.addDays(1), lastDay);
    }
    items->append();
    items->fieldByName(QStringLiteral("Subject")).setValue(appointment.subject.left(255));
    items->fieldByName(QStringLiteral("StartDate")).setDateTime(start);
    items->fieldByName(QStringLiteral("DueDate")).setDateTime(finish);
    // Whole minutes between the final start and finish, so a one-day all-day item stores 1440.
    items->fieldByName(QStringLiteral("Duration")).setValue(qint64((finish.msecs() - start.msecs()) / 60000));
    items->fieldByName(QStringLiteral("IsAllDayEvent")).setValue(appointment.allDay);
    // All-day items leave BusyStatus as the append set it.
    if (!appointment.allDay)
        items->fieldByName(QStringLiteral("BusyStatus")).setValue(2);
    if (appointment.userId != 0)
        items->fieldByName(QStringLiteral("UserID")).setValue(appointment.userId);
    if (appointment.remindMinutes) {
        // Timed before the item is posted, so the post describes the right reminder.
        dm.SetReminderLink(items, reminders, true);
        // The reminder time is the start minus the lead: a 09:00 start with 15 minutes gives
        // 08:45, and an all-day item's midnight start gives 23:45 the day before.
        const DateTime remindAt = start.addMinutes(-*appointment.remindMinutes);
        reminders->fieldByName(QStringLiteral("ReminderMinutesBeforeStart")).setValue(*appointment.remindMinutes);
        reminders->fieldByName(QStringLiteral("ReminderTime")).setDateTime(remindAt);
        reminders->fieldByName(QStringLiteral("ReminderNewTime")).setDateTime(remindAt);
        if (!PostEdition(reminders)) {
            items->cancel();
            return 0;
        }
        reminders->checkBrowseMode();
    }
    if (!PostEdition(items)) {
        items->cancel();
        return 0;
    }
    // Read after the post, from the stored row.
    const qint64 taskId = items->fieldByName(QStringLiteral("ITaskID")).asInteger();
    if (appointment.remindMinutes)
        TimeAppointmentReminder(items, dm.qryRecurrences(), reminders, start, *appointment.remindMinutes, true);
    items->checkBrowseMode();
    reminders->checkBrowseMode();
    return taskId;
}

void AnnounceNewAppointment(qint64 taskId)
{
    // The calendar gets the new key with the new-item notice; the other two messages carry no
    // arguments.
    SendMessageToWindow(QStringLiteral("Calendar"), kWmRefreshCalendarItem, taskId, kNewItemNotice);
    SendMessageToWindow(CenterTitle(), WM_ReminderChanged, 0, 0);
    SendMessageToWindow(ReadProductName() + QStringLiteral(" Message"), WM_ShowNextReminder, 0, 0);
}

} // namespace velmora
