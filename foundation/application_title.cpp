/*
 * Keeps one ApplicationTitle, created on first use, which stores the process's title and answers
 * to it on the window bus through a WindowBusListener. set closes the listener and reopens it
 * under the new title. restoreOtherCopy briefly switches titles to look for another copy, and a
 * restore posted by another copy comes back as restoreRequested.
 */
#include "foundation/application_title.h"

#include "foundation/window_messages.h"
#include "platform/window_bus.h"

#include <QCoreApplication>

namespace velmora {

namespace {
ApplicationTitle* g_instance = nullptr;
}

ApplicationTitle& ApplicationTitle::instance()
{
    if (!g_instance)
        g_instance = new ApplicationTitle(QCoreApplication::instance());
    return *g_instance;
}

QString ApplicationTitle::text()
{
    // Does not create the instance, so the text stays empty until instance() is used and a title
    // is set.
    return g_instance ? g_instance->m_title : QString();
}

ApplicationTitle::ApplicationTitle(QObject* parent)
    : QObject(parent), m_listener(new platform::WindowBusListener(this))
{
    connect(m_listener, &platform::WindowBusListener::posted, this, &ApplicationTitle::onPosted);
}

ApplicationTitle::~ApplicationTitle()
{
    // Clears the pointer so instance() makes a new object instead of using a deleted one.
    if (g_instance == this)
        g_instance = nullptr;
}

bool ApplicationTitle::isListening() const
{
    return m_listener->isListening();
}

bool ApplicationTitle::set(const QString& title, bool listen)
{
    m_title = title;
    // The old title stops answering before a new one is taken; an empty title or listen false
    // leaves nothing listening.
    m_listener->close();
    if (!listen || title.isEmpty())
        return true;
    return m_listener->listen(title);
}

bool ApplicationTitle::restoreOtherCopy()
{
    const QString startTitle = m_title;
    if (startTitle.isEmpty())
        return false;
    // Under another name for the look-up, so our own title is not found.
    set(QStringLiteral("OnlyOne") + QString::number(QCoreApplication::applicationPid()));
    std::optional<platform::BusTarget> other = platform::WindowBus::find(startTitle);
    set(startTitle);
    if (!other)
        return false;
    other->post(WM_SYSCOMMAND, SC_RESTORE, 0);
    return true;
}

void ApplicationTitle::onPosted(int message, qint64 wParam, qint64)
{
    if (message == WM_SYSCOMMAND && wParam == SC_RESTORE)
        emit restoreRequested();
}

} // namespace velmora
