#pragma once
// The small value types the calendar's control and its window share.

#include "components/scheduler/scheduler_event.h"
#include "foundation/date_time.h"

#include <QColor>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <functional>

class QWidget;
#include <optional>
#include <vector>

namespace velmora {

// In the order of the calendar's view codes 1..6.
enum class SchedulerViewKind { Day, WorkWeek, Week, Month, Year, TimeGrid };

struct SchedulerResource {
    qint64 id = 0;
    QString name;
    bool visible = true;
    int imageIndex = -1;
};

// A span of time on one resource (0: the view shows no resources).
struct SchedulerSelection {
    DateTime start;
    DateTime finish;
    qint64 resourceId = 0;
    bool allDay = false;
};

enum class SchedulerHitKind { Empty, Event, TimeRuler };

// The two time rulers of the day views. Events are wall-clock times of the
// main ruler's zone; the second ruler shows what the clocks of its own zone
// read at those moments. An invalid zone is the system's.
struct SchedulerTimeZones {
    QString currentLabel;
    QTimeZone current;
    QString additionalLabel;
    QTimeZone additional;
    bool showAdditional = false;
};

enum class SchedulerRuler { Current, Additional };

// One painted element's gradient; an unset end takes the element's own colour.
struct SchedulerGradient {
    bool on = false;
    bool horizontal = false;
    std::optional<QColor> from;
    std::optional<QColor> to;
};

struct SchedulerGradients {
    bool on = false; // nothing is painted with a gradient unless set
    SchedulerGradient navigatorHeader;
    SchedulerGradient resourceHeader;
    SchedulerGradient groupSeparator;
    SchedulerGradient dayHeader;
    SchedulerGradient timeRuler;
    SchedulerGradient dayContainer;
    SchedulerGradient content;
    SchedulerGradient event;
};

// What the recurrence selection dialog offers for one occurrence of a series.
enum class RecurrenceSelectionMode { Open, Delete, Drag };
enum class RecurrenceChoice { Occurrence, Series, ThisAndFollowing };

// What the window decides for the control. Every member may be empty.
struct SchedulerHooks {
    // Drawn struck out (a completed item).
    std::function<bool(const SchedulerEvent&)> isComplete;
    // The hint text of an event; the control's own when empty.
    std::function<QString(const SchedulerEvent&)> hint;
    // Replaces the recurrence selection dialog (tests); nullopt is Cancel.
    std::function<std::optional<RecurrenceChoice>(const SchedulerEvent&, RecurrenceSelectionMode)> chooseRecurrence;
    // After a drag, before the store changes: before is the event as it was,
    // dropped the events as they would land. False refuses the drop.
    std::function<bool(const SchedulerEvent& before, const std::vector<SchedulerEvent>& dropped)> acceptDrop;
    // A drag of an occurrence for "this and all following": the window
    // splits the series itself and reloads it.
    std::function<void(const SchedulerEvent& before, const SchedulerEvent& after)> moveFollowing;
};

// The choice the recurrence selection dialog makes, or the hook's when set.
std::optional<RecurrenceChoice> ChooseRecurrence(const SchedulerHooks& hooks, const SchedulerEvent& event,
                                                 RecurrenceSelectionMode mode, QWidget* parent);

} // namespace velmora
