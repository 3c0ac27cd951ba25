#pragma once
// The calendar's events in memory, filled by the calendar window from its
// rows: plain events, series and their changed or deleted occurrences, and
// the events a period shows with every series expanded in it.

#include "components/scheduler/scheduler_event.h"
#include "datastore/occurrence_calculator.h"

#include <QObject>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmora {

class SchedulerEventStore : public QObject {
    Q_OBJECT
public:
    explicit SchedulerEventStore(QObject* parent = nullptr);

    // 1 Sunday .. 7 Saturday: where the weeks of weekly series begin.
    void setFirstDayOfWeek(int firstDayOfWeek);
    int firstDayOfWeek() const { return m_firstDayOfWeek; }

    // Adds the event under its id, or under a new one when its id is 0; the
    // id, or 0 when the id is taken.
    qint64 add(SchedulerEvent event);
    // Replaces the event of the same id; false when there is none.
    bool update(const SchedulerEvent& event);
    // Removes the event; a pattern goes with its occurrences' events.
    bool remove(qint64 id);
    void clear();

    const SchedulerEvent* find(qint64 id) const;
    // The first event whose custom field holds the value (compared as text).
    const SchedulerEvent* findByCustomField(const QString& name, const QVariant& value) const;
    int count() const { return int(m_events.size()); }
    // Every stored event as it was added (patterns, not their occurrences),
    // in no particular order.
    void forEachEvent(const std::function<void(const SchedulerEvent&)>& visit) const;

    // The occurrence of the pattern on the day of originalDate as an event of
    // the type given (etOccurrence, etException or etCustom), with no id yet;
    // none when the pattern has no occurrence that day.
    std::optional<SchedulerEvent> makeOccurrence(qint64 patternId, DateTime originalDate, TcxEventType type) const;

    // The events to draw from..to: every event but patterns and deleted
    // occurrences that overlaps it (an event without length when it starts in
    // it), and the series' occurrences in it, those that a changed or stored
    // occurrence stands for left out. Of one resource when given. In order of
    // start, then id; a computed occurrence carries its pattern's id.
    std::vector<SchedulerEvent> occurrencesIn(DateTime from, DateTime to,
                                              std::optional<qint64> resourceId = std::nullopt) const;

    // Signals wait until the outermost endUpdate.
    void beginUpdate();
    void endUpdate();

signals:
    void eventsChanged();
    // An event was added or changed; the calendar writes it back.
    void eventModified(qint64 id);

private:
    struct Series {
        OccurrenceCalculator calculator;
        std::int64_t spanDays = 0; // days an occurrence reaches past its start day
    };
    struct TimedEntry {
        DateTime start;
        DateTime finish;
        qint64 id;
    };

    void attach(const SchedulerEvent& event);
    void detach(const SchedulerEvent& event);
    void changed(std::optional<qint64> modifiedId);
    void rebuildTimedIndex() const;
    bool isHidden(qint64 patternId, int recurrenceIndex) const;

    std::unordered_map<qint64, SchedulerEvent> m_events;
    std::unordered_map<qint64, Series> m_series;
    // Per pattern, the recurrence indices a stored occurrence stands for.
    std::unordered_map<qint64, std::vector<int>> m_standIns;
    // The events at their own times by start, made again after a change.
    mutable std::vector<TimedEntry> m_timed;
    mutable DateTime m_longestTimed;
    mutable bool m_timedDirty = false;
    qint64 m_lastId = 0;
    int m_firstDayOfWeek = 1;
    int m_updateDepth = 0;
    bool m_pendingChange = false;
    std::vector<qint64> m_pendingModified; // in the order of their first change
    std::unordered_set<qint64> m_pendingModifiedIds;
};

} // namespace velmora
