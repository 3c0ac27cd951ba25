/*
 * Application event filter that answers What's This for widgets without their own What's This
 * text. It uses the first positive help context found on the widget or its parents and shows
 * context help for that number.
 */
#include "velmora/shell/context_help_filter.h"

#include "foundation/help.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace velmora {

int ContextHelpFilter::helpContextOf(const QObject* object)
{
    // The walk stops at the first window, so a dialog never borrows its owner's number; a missing
    // property converts to 0 and is skipped.
    for (; object; object = object->parent()) {
        const int number = object->property(kHelpContextProperty).toInt();
        if (number > 0)
            return number;
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow())
            break;
    }
    return 0;
}

bool ContextHelpFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    if (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis)
        return false;
    // A control with its own What's This text keeps it.
    if (!static_cast<QWidget*>(watched)->whatsThis().isEmpty())
        return false;
    const int number = helpContextOf(watched);
    if (number == 0)
        return false;
    if (event->type() == QEvent::WhatsThis)
        ShowContextHelp(number);
    event->accept();
    return true;
}

} // namespace velmora
