// velmora_setup: the "Configurations" window. Arguments: the program file
// that is to start at logon, then the launcher bar's caption.

#include "foundation/velmora_application.h"
#include "tools/setup/configure_command_line.h"
#include "tools/setup/frm_configure.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velmora_setup"));

    velmora::TFrmConfigure form(velmora::ConfigureCommandLine::parse(app.arguments().mid(1)));
    form.show();
    form.exec();
    return 0;
}
