#pragma once
// The appointment editor as the calendar's editor, and how the other
// windows that open it tell the calendar what became of the item.

#include "velmora/calendar/calendar_editors.h"

#include <QPointer>

namespace velmora {

class TFrmAppointmentEntry;

// Opens appointments in TFrmAppointmentEntry (made on first use and kept);
// tasks keep their summary unless a derived class opens them (TaskEditors).
class AppointmentEditors : public CalendarEditors {
public:
    AppointmentEditorResult openAppointment(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                            QWidget* parent) override;
    bool openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget* parent) override;

private:
    // Owned by the window it was opened over.
    QPointer<TFrmAppointmentEntry> m_editor;
    TDMVelmora* m_editorDm = nullptr;
};

// Installs the appointment editor for the calendar, for the program's life.
void InstallAppointmentEditors();

// The calendar's 2187 after an editor closed with result 0 or 3: wParam the
// item, lParam 5000 for a deletion, else mode x 1000 (+1 when the pattern
// changed). Windows other than the calendar call it; the calendar refreshes
// the item itself. Whether a message was posted.
bool NotifyCalendarOfEdit(const AppointmentEditorResult& result, int mode);
// The lParam of that message.
qint64 CalendarEditNotice(const AppointmentEditorResult& result, int mode);

} // namespace velmora
