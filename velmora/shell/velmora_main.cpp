// Velmora: the main program. One copy at a time; the database is opened
// (with a retry box) before the main window exists.

#include "foundation/application_title.h"
#include "foundation/velmora_application.h"
#include "velmora/calendar/calendar_registration.h"
#include "velmora/contacts_notes/contact_registration.h"
#include "velmora/contacts_notes/note_registration.h"
#include "velmora/lists/reference_list_windows.h"
#include "velmora/print_export/frm_import_export_wizard.h"
#include "velmora/reminders/frm_agent_configure.h"
#include "velmora/shell/dm_velmora.h"
#include "velmora/shell/frm_velmora.h"
#include "velmora/shell/single_instance.h"
#include "velmora/shell/startup_aborted.h"
#include "velmora/tasks/task_editors.h"
#include "velmora/tasks/task_registration.h"

int main(int argc, char** argv)
{
    // The application object comes first, since Qt needs it before any widget is created.
    velmora::VelmoraApplication app(argc, argv);
    velmora::ApplicationTitle& title = velmora::ApplicationTitle::instance();
    title.set(QString::fromLatin1(velmora::kStartTitle));
    // A second copy ends at once with exit code 0, before the data module is built.
    if (velmora::IsAlreadyRunning())
        return 0;
    velmora::SecondStartAnswer secondStart(title);

    velmora::TDMVelmora dataModule;
    // Building the data module can end in an aborted startup, which also exits with 0 and shows no
    // window.
    if (velmora::startupAborted())
        return 0;

    // Every window and command is registered with the data module before the main window is built.
    velmora::RegisterReferenceListWindows(dataModule);
    velmora::RegisterCalendarWindow(dataModule);
    velmora::RegisterTaskWindow(dataModule);
    velmora::RegisterContactWindow(dataModule);
    velmora::RegisterNoteWindow(dataModule);
    velmora::InstallTaskEditors();
    velmora::center::RegisterAgentConfigureCommand();
    velmora::RegisterImportExportWizard(dataModule);
    // dataModule is declared before form, so it outlives it: locals are destroyed in reverse order
    // after exec returns.
    velmora::TFrmVelmora form(&dataModule);
    form.show();
    // The second-start answer gets the main window only once that window has been shown.
    secondStart.setMainWindow(&form);
    return app.exec();
}
