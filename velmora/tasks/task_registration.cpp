/*
 * Registers a factory that builds the task list on the Tasks page; it holds the data module by
 * reference, so that module must outlive the registry.
 */
#include "velmora/tasks/task_registration.h"

#include "velmora/shell/list_window_registry.h"
#include "velmora/tasks/frm_tasks.h"

namespace velmora {

void RegisterTaskWindow(TDMVelmora& dm)
{
    RegisterListWindow(WorkPage::Tasks, [&dm](QWidget* page) -> QWidget* { return new TFrmTasks(dm, page); });
}

} // namespace velmora
