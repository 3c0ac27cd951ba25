// velmora_dbtool: the database manager. Without arguments it opens its
// window; with them it creates, backs up, restores, compacts or checks the
// database file from the command line.

#include "foundation/application_title.h"
#include "foundation/velmora_application.h"
#include "tools/dbtool/dbtool_command_line.h"
#include "tools/dbtool/frm_database_manager.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    if (argc > 1) {
        QCoreApplication application(argc, argv);
        QStringList arguments = application.arguments();
        arguments.removeFirst();
        return velmora::RunDbToolCommandLine(arguments);
    }
    velmora::VelmoraApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmora Database Manager"));
    application.setApplicationDisplayName(application.applicationName());
    // The window answers on the bus under the same caption itself.
    velmora::ApplicationTitle::instance().set(application.applicationName(), false);
    velmora::TFrmDatabaseManager form;
    form.show();
    return application.exec();
}
