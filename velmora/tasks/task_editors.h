#pragma once
// The calendar's editors with tasks opened in TFrmTaskEntry.

#include "velmora/calendar/appointment_editors.h"

#include <QPointer>

namespace velmora {

class TFrmTaskEntry;

class TaskEditors final : public AppointmentEditors {
public:
    bool openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget* parent) override;

private:
    // Owned by the window it was opened over.
    QPointer<TFrmTaskEntry> m_editor;
    TDMVelmora* m_editorDm = nullptr;
};

// Installs the appointment and task editors for the calendar, for the program's life.
void InstallTaskEditors();

} // namespace velmora
