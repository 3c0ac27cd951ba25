/*
 * Builds an event's hint from its short-format start and finish, its caption, the location in
 * parentheses when it is not blank, and the message after a CRLF when that is not blank.
 */
#include "components/scheduler/event_hint.h"

#include "foundation/date_texts.h"

namespace velmora {

QString EventHintText(const SchedulerEvent& event)
{
    QString text = ShortTimeText(event.start) + QLatin1Char('-') + ShortTimeText(event.finish) + QLatin1Char(' ')
        + event.caption;
    if (!event.location.trimmed().isEmpty())
        text += QStringLiteral(" (") + event.location + QLatin1Char(')');
    if (!event.message.trimmed().isEmpty())
        text += QStringLiteral("\r\n") + event.message;
    return text;
}

} // namespace velmora
