#include "velmora/shell/single_instance.h"

#include "foundation/application_title.h"
#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QCoreApplication>

namespace velmora {

bool IsAlreadyRunning()
{
    ApplicationTitle& title = ApplicationTitle::instance();
    const QString startTitle = title.title();
    if (startTitle.isEmpty())
        return false;
    // Under another name for the look-up, so our own title is not found.
    title.set(QStringLiteral("OnlyOne") + QString::number(QCoreApplication::applicationPid()));
    std::optional<platform::BusTarget> other = platform::WindowBus::find(startTitle);
    title.set(startTitle);
    if (!other)
        return false;
    other->post(WM_SYSCOMMAND, SC_RESTORE, 0);
    return true;
}

} // namespace velmora
