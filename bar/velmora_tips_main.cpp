// velmora_tips: shows one tip at a time from a tips file in the Help folder.
// Arguments: the file name, then the settings key of the caller (its blanks
// split it into several arguments).

#include "bar/frm_tip_of_the_day.h"
#include "foundation/velmora_application.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Show Tips"));

    velmora::TFrmTipOfTheDay form(app.arguments().mid(1));
    form.show();
    form.exec();
    return 0;
}
