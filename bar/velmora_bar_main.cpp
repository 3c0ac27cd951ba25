// velmora_bar: the launcher bar. One copy per session: a second start brings
// the first bar back and ends.

#include "bar/frm_top_bar.h"
#include "foundation/application_title.h"
#include "foundation/velmora_application.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication app(argc, argv);
    // The bar lives in its window and its tray icon alone.
    app.setQuitOnLastWindowClosed(false);
    velmora::ApplicationTitle& title = velmora::ApplicationTitle::instance();
    title.set(QStringLiteral("Velmora TopBar"));
    if (title.restoreOtherCopy())
        return 0;
    app.setApplicationName(title.title());
    app.setApplicationDisplayName(title.title());

    velmora::TFrmTopBar bar;
    QObject::connect(&bar, &velmora::TFrmTopBar::exited, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    bar.ShowBar();
    bar.StartUp();
    return app.exec();
}
