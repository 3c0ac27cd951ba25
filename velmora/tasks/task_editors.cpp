/*
 * Opens calendar tasks in one task editor that is kept and reused between calls, and installs a
 * single static TaskEditors for the calendar.
 */
#include "velmora/tasks/task_editors.h"

#include "velmora/tasks/frm_task_entry.h"

namespace velmora {

bool TaskEditors::openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget* parent)
{
    // A new editor is made when the old one is gone or was made for another data module or parent.
    if (!m_editor || m_editorDm != &dm || m_editor->parentWidget() != parent) {
        m_editor = new TFrmTaskEntry(dm, parent);
        m_editorDm = &dm;
    }
    m_editor->run(request);
    return m_editor->state().wasSaved();
}

void InstallTaskEditors()
{
    static TaskEditors editors;
    InstallCalendarEditors(&editors);
}

} // namespace velmora
