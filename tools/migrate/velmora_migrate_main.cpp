// velmora_migrate: compares the published release note with the installed
// version and, only when a newer one is out, shows the "Upgrade" window.

#include "foundation/velmora_application.h"
#include "tools/migrate/dm_upgrade.h"
#include "tools/migrate/frm_upgrade.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Velmora Upgrade Manager"));
    app.setApplicationDisplayName(app.applicationName());
    app.setQuitOnLastWindowClosed(true);

    const velmora::TDMUpgrade module;
    if (!module.NewVersionAvailable())
        return 0;
    velmora::TFrmUpgrade form(module);
    form.show();
    return app.exec();
}
