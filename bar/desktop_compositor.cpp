/*
 * Tells whether the desktop composites windows: Wayland always counts as compositing, X11 counts
 * only when some client owns the compositing-manager selection of screen 0, and every other
 * platform does not.
 */
#include "bar/desktop_compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace velmora {

namespace {

bool x11CompositorRunning()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // only_if_exists is 1, so the atom is not created; when no client ever interned the name, the
    // reply holds XCB_ATOM_NONE and no compositor is running.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // Both xcb replies are malloc'd and owned by the caller, hence std::free.
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
#else
    return false;
#endif
}

} // namespace

bool PlatformComposites(const QString& platformName, bool x11CompositorRunning)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        return true;
    if (platformName == QLatin1String("xcb"))
        return x11CompositorRunning;
    return false;
}

bool DesktopComposites()
{
    const QString platform = QGuiApplication::platformName();
    // The X server is asked only on xcb; the && skips the round trip on every other platform.
    return PlatformComposites(platform, platform == QLatin1String("xcb") && x11CompositorRunning());
}

} // namespace velmora
