/*
 * Turns an event into drag data and back. EventDragPayloadOf picks the fields a drop needs, and
 * EventMimeData writes them as UTF-8 key=value lines under the event type, with the caption as
 * plain text. ReadEventMime parses those lines back, and ReadTaskMime reads a bare task id written
 * under the task type.
 */
#include "components/scheduler/event_drag_mime.h"

#include <QMimeData>

namespace velmora {

EventDragPayload EventDragPayloadOf(const SchedulerEvent& event)
{
    EventDragPayload payload;
    payload.taskId = event.customField(QStringLiteral("ITaskID")).toString();
    payload.id = event.id;
    payload.parentId = event.parentId;
    payload.recurrenceIndex = event.recurrenceIndex;
    payload.start = event.start;
    payload.finish = event.finish;
    return payload;
}

QMimeData* EventMimeData(const SchedulerEvent& event)
{
    const EventDragPayload payload = EventDragPayloadOf(event);
    const QString text = QStringLiteral("ITaskID=%1\nid=%2\nparentId=%3\nindex=%4\nstart=%5\nfinish=%6\n")
                             .arg(payload.taskId)
                             .arg(payload.id)
                             .arg(payload.parentId)
                             .arg(payload.recurrenceIndex)
                             .arg(payload.start.toIsoText(), payload.finish.toIsoText());
    // The returned object has no parent, so the caller takes ownership of it.
    auto* mime = new QMimeData;
    mime->setData(kEventMimeType, text.toUtf8());
    mime->setText(event.caption);
    return mime;
}

std::optional<EventDragPayload> ReadEventMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(kEventMimeType))
        return std::nullopt;
    EventDragPayload payload;
    const QStringList lines = QString::fromUtf8(mime->data(kEventMimeType)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Lines without '=' are skipped, including the empty one after the final newline. Only the
        // first '=' splits a line, so a value may itself contain '='.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        // Unknown keys are ignored, missing ones keep the payload's defaults, and numbers that
        // fail to parse become 0.
        if (key == QLatin1String("ITaskID"))
            payload.taskId = value;
        else if (key == QLatin1String("id"))
            payload.id = value.toLongLong();
        else if (key == QLatin1String("parentId"))
            payload.parentId = value.toLongLong();
        else if (key == QLatin1String("index"))
            payload.recurrenceIndex = value.toInt();
        else if (key == QLatin1String("start"))
            payload.start = DateTime::fromQDateTime(QDateTime::fromString(value, Qt::ISODateWithMs));
        else if (key == QLatin1String("finish"))
            payload.finish = DateTime::fromQDateTime(QDateTime::fromString(value, Qt::ISODateWithMs));
    }
    // Any data under the event type yields a payload, even when no line matched.
    return payload;
}

std::optional<qint64> ReadTaskMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(kTaskMimeType))
        return std::nullopt;
    bool ok = false;
    // Whitespace around the id is trimmed, and text that is not a whole integer gives no value.
    const qint64 id = QString::fromUtf8(mime->data(kTaskMimeType)).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace velmora
