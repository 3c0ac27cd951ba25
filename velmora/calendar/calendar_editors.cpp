/*
 * Chooses which appointment and task editors the calendar opens, through one process-wide pointer.
 * Installed editors are kept but not owned; until one is installed, or after a nullptr, the
 * built-in summaries answer. The summary appointment editor only shows the current row as text and
 * reports the default result 2, so nothing counts as saved. The summary task editor shows the
 * current task in mode 1 and otherwise appends a task row.
 */
#include "velmora/calendar/calendar_editors.h"

#include "datastore/dataset.h"
#include "datastore/field.h"
#include "datastore/item_text.h"
#include "datastore/post_edition.h"
#include "foundation/message_boxes.h"
#include "velmora/shell/dm_velmora.h"

namespace velmora {

namespace {

// Until the editors exist: an item opens as its text, a new task is made
// from what was dragged, and a new appointment is left to the calendar.
class SummaryEditors final : public CalendarEditors {
public:
    AppointmentEditorResult openAppointment(TDMVelmora& dm, const AppointmentEditorRequest& request,
                                            QWidget*) override
    {
        AppointmentEditorResult result;
        DataSet* appointments = dm.qryAppointments();
        // Only an existing row (mode 1) with data is shown; every path returns the default result.
        if (request.mode != 1 || !appointments || appointments->isEmpty())
            return result;
        ShowInformation(FormatAppointmentAsText(appointments,
                                                appointments->fieldByName(QStringLiteral("StartDate")).asDateTime(),
                                                appointments->fieldByName(QStringLiteral("DueDate")).asDateTime()));
        return result;
    }

    bool openTask(TDMVelmora& dm, const TaskEditorRequest& request, QWidget*) override
    {
        DataSet* tasks = dm.qryTasks();
        if (!tasks || !tasks->isActive())
            return false;
        // Mode 1 only displays the task and returns false; any other mode appends a new row.
        if (request.mode == 1) {
            if (!tasks->isEmpty())
                ShowInformation(FormatTaskAsText(tasks));
            return false;
        }
        tasks->append();
        tasks->fieldByName(QStringLiteral("Subject")).setValue(request.subject);
        // Body is filled only when the table has the field, and the dates only when they have a
        // date part.
        if (Field* body = tasks->findField(QStringLiteral("Body")))
            body->setValue(request.body);
        if (request.start.hasDatePart())
            tasks->fieldByName(QStringLiteral("StartDate")).setDateTime(request.start);
        if (request.due.hasDatePart())
            tasks->fieldByName(QStringLiteral("DueDate")).setDateTime(request.due);
        return PostEdition(tasks);
    }
};

SummaryEditors& summaries()
{
    // Made on first use and kept until the program ends.
    static SummaryEditors editors;
    return editors;
}

CalendarEditors* g_installed = nullptr;

} // namespace

CalendarEditors& CurrentCalendarEditors()
{
    return g_installed ? *g_installed : summaries();
}

CalendarEditors& SummaryCalendarEditors()
{
    return summaries();
}

void InstallCalendarEditors(CalendarEditors* editors)
{
    g_installed = editors;
}

bool CalendarEditorsInstalled()
{
    return g_installed != nullptr;
}

} // namespace velmora
