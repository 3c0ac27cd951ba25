#pragma once
// One event of the calendar's store: a plain appointment, a series (its
// pattern), or one occurrence of a series, computed, changed or deleted.

#include "datastore/recurrence_info.h"
#include "foundation/date_time.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace velmora {

struct SchedulerEvent {
    qint64 id = 0;
    DateTime start;
    DateTime finish;
    bool allDay = false;
    QString caption;
    QString message;
    QString location;
    int state = 0; // free/busy
    int labelColor = 0;
    bool reminder = false;
    qint64 resourceId = 0;
    // etException is a deleted occurrence, etCustom a changed one; both stand
    // for their series' occurrence parentId/recurrenceIndex.
    TcxEventType type = etNone;
    QMap<QString, QVariant> customFields;
    // A pattern's series; its first occurrence is start..finish.
    RecurrenceInfo recurrenceInfo;
    qint64 parentId = 0;
    int recurrenceIndex = 0; // 1 for a series' first occurrence

    QVariant customField(const QString& name) const { return customFields.value(name); }
    void setCustomField(const QString& name, const QVariant& value) { customFields.insert(name, value); }
};

} // namespace velmora
