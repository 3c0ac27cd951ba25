/*
 * Serves as the calendar's editor set: appointments open in one TFrmAppointmentEntry that is
 * reused between calls, and tasks are passed on to SummaryCalendarEditors.
 * InstallAppointmentEditors registers a function-static instance. CalendarEditNotice builds the
 * lParam that NotifyCalendarOfEdit sends to the calendar window.
 */
#include "velmora/calendar/appointment_editors.h"

#include "foundation/window_messages.h"
#include "velmora/calendar/frm_appointment_entry.h"

namespace velmora {

namespace {

constexpr int kWmRefreshCalendarItem = 2187;
constexpr qint64 kDeletedNotice = 5000;

} // namespace

AppointmentEditorResult AppointmentEditors::openAppointment(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                                            QWidget* parent)
{
    // A new editor is made when the kept one was destroyed (the QPointer becomes null) or when the
    // data module or parent differs; the earlier one is left to its own parent.
    if (!m_editor || m_editorDm != &dm || m_editor->parentWidget() != parent) {
        m_editor = new TFrmAppointmentEntry(dm, parent);
        m_editorDm = &dm;
    }
    return m_editor->run(request);
}

bool AppointmentEditors::openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget* parent)
{
    return SummaryCalendarEditors().openTask(dm, request, parent);
}

void InstallAppointmentEditors()
{
    static AppointmentEditors editors;
    InstallCalendarEditors(&editors);
}

qint64 CalendarEditNotice(const AppointmentEditorResult& result, int mode)
{
    if (result.result == 3)
        return kDeletedNotice;
    // Example: mode 2 with a changed pattern gives 2001, mode 1 unchanged gives 1000; result 3
    // gives 5000 whatever the mode.
    return qint64(mode) * 1000 + (result.patternChanged ? 1 : 0);
}

bool NotifyCalendarOfEdit(const AppointmentEditorResult& result, int mode)
{
    // Any other result sends nothing and reports false.
    if (result.result != 0 && result.result != 3)
        return false;
    return SendMessageToWindow(QStringLiteral("Calendar"), kWmRefreshCalendarItem, result.taskId,
                               CalendarEditNotice(result, mode));
}

} // namespace velmora
