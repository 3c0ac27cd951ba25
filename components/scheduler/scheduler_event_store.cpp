/*
 * Keeps every stored event in a map by id and maintains derived data beside it: a calculator and a
 * day span for each pattern, a sorted list of the recurrence indices that stored occurrence events
 * stand for, and a start-sorted index of the events with their own times. add, update and remove
 * keep these in step through attach and detach, which also mark the start-sorted index stale.
 * occurrencesIn rebuilds that index lazily, scans it, then expands every series over the period
 * while skipping hidden indices. Changes go through changed, which signals at once or, between
 * beginUpdate and the outermost endUpdate, collects signals for later.
 */
#include "components/scheduler/scheduler_event_store.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace velmora {

namespace {

// True for every type the start-sorted index holds; a pattern's times belong to its series, and a
// deleted occurrence is never drawn.
bool hasOwnTimes(TcxEventType type)
{
    return type != etPattern && type != etException;
}

// A parentId of 0 means no series, so such an event hides no occurrence whatever its type.
bool standsForOccurrence(const SchedulerEvent& event)
{
    return event.parentId != 0 && (event.type == etOccurrence || event.type == etException || event.type == etCustom);
}

// An event without length shows where it starts, so it belongs to the
// period it starts in.
bool overlaps(DateTime start, DateTime finish, DateTime from, DateTime to)
{
    // Periods are half-open: 09:00..10:00 does not overlap 10:00..11:00, and a zero-length event
    // at 10:00 belongs to the second period but not the first.
    if (finish <= start)
        return start >= from && start < to;
    return start < to && finish > from;
}

// Only the times, the all-day flag and the rule reach the calculator.
RecurringEvent recurringEventOf(const SchedulerEvent& event)
{
    RecurringEvent recurring;
    recurring.eventType = etPattern;
    recurring.allDayEvent = event.allDay;
    recurring.start = event.start;
    recurring.finish = event.finish;
    recurring.recurrenceInfo = event.recurrenceInfo;
    return recurring;
}

// The last day a series may show: the agenda and the reminders end a series
// with an end at the day of its finish as well as after its count.
DateTime seriesLastDay(const RecurrenceInfo& info)
{
    // An unlimited count or a finish without a date leaves only the global search limit; otherwise
    // the series stops at its finish day, never past that limit.
    if (info.count == kUnlimitedCount || !info.finish.hasDatePart())
        return SearchLimitDay();
    return std::min(info.finish.datePart(), SearchLimitDay());
}

SchedulerEvent occurrenceOf(const SchedulerEvent& pattern, const Occurrence& occurrence, TcxEventType type)
{
    // The copy keeps the pattern's id, caption, resource and fields; recurrence info is emptied
    // below so the occurrence is not taken for a series.
    SchedulerEvent event = pattern;
    event.type = type;
    event.start = occurrence.start;
    event.finish = occurrence.finish;
    event.parentId = pattern.id;
    event.recurrenceIndex = occurrence.index;
    event.recurrenceInfo = RecurrenceInfo();
    return event;
}

} // namespace

SchedulerEventStore::SchedulerEventStore(QObject* parent) : QObject(parent) {}

void SchedulerEventStore::setFirstDayOfWeek(int firstDayOfWeek)
{
    // Every calculator is rebuilt because weekly series depend on where weeks begin.
    if (firstDayOfWeek == m_firstDayOfWeek)
        return;
    m_firstDayOfWeek = firstDayOfWeek;
    for (auto& [id, series] : m_series)
        series.calculator = OccurrenceCalculator(recurringEventOf(m_events.at(id)), m_firstDayOfWeek);
    changed(std::nullopt);
}

qint64 SchedulerEventStore::add(SchedulerEvent event)
{
    // An id of 0 takes one past the highest id seen, and explicit ids raise that too: after adding
    // id 10, an event with id 0 gets 11.
    if (event.id == 0)
        event.id = m_lastId + 1;
    // A taken id leaves the store untouched.
    if (m_events.count(event.id))
        return 0;
    m_lastId = std::max(m_lastId, event.id);
    // The id is copied and attach runs before the move empties event.
    const qint64 id = event.id;
    attach(event);
    m_events.emplace(id, std::move(event));
    changed(id);
    return id;
}

bool SchedulerEventStore::update(const SchedulerEvent& event)
{
    const auto found = m_events.find(event.id);
    if (found == m_events.end())
        return false;
    detach(found->second);
    attach(event);
    found->second = event;
    changed(event.id);
    return true;
}

bool SchedulerEventStore::remove(qint64 id)
{
    const auto found = m_events.find(id);
    if (found == m_events.end())
        return false;
    // A removed pattern takes every stored occurrence, exception or changed occurrence pointing at
    // it along.
    if (found->second.type == etPattern) {
        for (auto it = m_events.begin(); it != m_events.end();) {
            if (it->second.parentId == id && standsForOccurrence(it->second)) {
                detach(it->second);
                it = m_events.erase(it);
            } else {
                ++it;
            }
        }
    }
    const auto event = m_events.find(id);
    detach(event->second);
    m_events.erase(event);
    // Removal emits eventsChanged only, with no eventModified.
    changed(std::nullopt);
    return true;
}

void SchedulerEventStore::clear()
{
    m_events.clear();
    m_series.clear();
    m_standIns.clear();
    m_timed.clear();
    m_timedDirty = false;
    // Ids restart at 1 after clearing.
    m_lastId = 0;
    changed(std::nullopt);
}

const SchedulerEvent* SchedulerEventStore::find(qint64 id) const
{
    const auto found = m_events.find(id);
    return found == m_events.end() ? nullptr : &found->second;
}

const SchedulerEvent* SchedulerEventStore::findByCustomField(const QString& name, const QVariant& value) const
{
    // With several matches, which one is returned depends on the hash map's iteration order.
    const QString text = value.toString();
    for (const auto& [id, event] : m_events) {
        const auto field = event.customFields.constFind(name);
        if (field != event.customFields.cend() && field->toString() == text)
            return &event;
    }
    return nullptr;
}

void SchedulerEventStore::forEachEvent(const std::function<void(const SchedulerEvent&)>& visit) const
{
    for (const auto& [id, event] : m_events)
        visit(event);
}

std::optional<SchedulerEvent> SchedulerEventStore::makeOccurrence(qint64 patternId, DateTime originalDate,
                                                                  TcxEventType type) const
{
    // Only patterns have a series entry, so any other or unknown id gives none.
    const auto series = m_series.find(patternId);
    if (series == m_series.end())
        return std::nullopt;
    const SchedulerEvent& pattern = m_events.at(patternId);
    const DateTime day = originalDate.datePart();
    if (day > seriesLastDay(pattern.recurrenceInfo))
        return std::nullopt;
    std::optional<SchedulerEvent> result;
    // The search covers just that day; the callback keeps the first occurrence reported and
    // returns false, and the id is cleared so add assigns a new one.
    series->second.calculator.forEach(day, day, true, [&](const Occurrence& occurrence) {
        result = occurrenceOf(pattern, occurrence, type);
        result->id = 0;
        return false;
    });
    return result;
}

std::vector<SchedulerEvent> SchedulerEventStore::occurrencesIn(DateTime from, DateTime to,
                                                               std::optional<qint64> resourceId) const
{
    std::vector<SchedulerEvent> result;
    if (to <= from)
        return result;
    const auto wanted = [&](const SchedulerEvent& event) { return !resourceId || event.resourceId == *resourceId; };

    if (m_timedDirty)
        rebuildTimedIndex();
    // No timed event is longer than m_longestTimed, so none starting earlier can reach from: with
    // a longest event of 3 hours and from at 10:00, the scan begins at 07:00.
    const DateTime earliestStart = from - m_longestTimed;
    auto entry = std::lower_bound(m_timed.begin(), m_timed.end(), earliestStart,
                                  [](const TimedEntry& e, DateTime start) { return e.start < start; });
    for (; entry != m_timed.end() && entry->start < to; ++entry) {
        if (!overlaps(entry->start, entry->finish, from, to))
            continue;
        const SchedulerEvent& event = m_events.at(entry->id);
        if (wanted(event))
            result.push_back(event);
    }

    // Only the days of the period are expanded, from as far back as an
    // occurrence can reach into it.
    const DateTime lastDay = to.addMsecs(-1).datePart();
    for (const auto& [id, series] : m_series) {
        const SchedulerEvent& pattern = m_events.at(id);
        if (!wanted(pattern))
            continue;
        const auto standIns = m_standIns.find(id);
        const std::vector<int>* hidden = standIns == m_standIns.end() ? nullptr : &standIns->second;
        // Expansion starts spanDays before from's day, so an occurrence that started earlier and
        // runs into the period is still found.
        series.calculator.forEach(from.datePart().addDays(-series.spanDays),
                                  std::min(lastDay, seriesLastDay(pattern.recurrenceInfo)), true,
                                  [&](const Occurrence& occurrence) {
                                      // An index with a stored event is skipped: a changed
                                      // occurrence comes from the timed index, a deleted one is
                                      // not drawn.
                                      if (hidden && std::binary_search(hidden->begin(), hidden->end(), occurrence.index))
                                          return true;
                                      if (overlaps(occurrence.start, occurrence.finish, from, to))
                                          result.push_back(occurrenceOf(pattern, occurrence, etOccurrence));
                                      return true;
                                  });
    }

    // Computed occurrences share their pattern's id, so recurrenceIndex orders two that start
    // together.
    std::sort(result.begin(), result.end(), [](const SchedulerEvent& a, const SchedulerEvent& b) {
        return std::tie(a.start, a.id, a.recurrenceIndex) < std::tie(b.start, b.id, b.recurrenceIndex);
    });
    return result;
}

void SchedulerEventStore::beginUpdate()
{
    ++m_updateDepth;
}

void SchedulerEventStore::endUpdate()
{
    // An unmatched endUpdate does nothing, and inner ones only count down.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // Pending state is reset before any signal, so a slot that changes the store again is reported
    // anew.
    const std::vector<qint64> modified = std::exchange(m_pendingModified, {});
    m_pendingModifiedIds.clear();
    const bool anyChange = std::exchange(m_pendingChange, false);
    // Ids removed during the batch are skipped.
    for (qint64 id : modified)
        if (m_events.count(id))
            emit eventModified(id);
    if (anyChange)
        emit eventsChanged();
}

void SchedulerEventStore::attach(const SchedulerEvent& event)
{
    if (event.type == etPattern) {
        // Days the last millisecond reaches past the start day: 22:00 to 02:00 next day gives 1,
        // 22:00 to midnight gives 0.
        const std::int64_t span =
            event.finish > event.start ? event.finish.addMsecs(-1).dayNumber() - event.start.dayNumber() : 0;
        m_series.insert_or_assign(event.id, Series{OccurrenceCalculator(recurringEventOf(event), m_firstDayOfWeek), span});
    }
    if (standsForOccurrence(event)) {
        std::vector<int>& indices = m_standIns[event.parentId];
        // Sorted insertion keeps binary_search valid; two stored events for one index both go in,
        // and detach removes one copy each.
        indices.insert(std::upper_bound(indices.begin(), indices.end(), event.recurrenceIndex), event.recurrenceIndex);
    }
    if (hasOwnTimes(event.type))
        m_timedDirty = true;
}

void SchedulerEventStore::detach(const SchedulerEvent& event)
{
    if (event.type == etPattern)
        m_series.erase(event.id);
    if (standsForOccurrence(event)) {
        const auto standIns = m_standIns.find(event.parentId);
        if (standIns != m_standIns.end()) {
            std::vector<int>& indices = standIns->second;
            const auto index = std::lower_bound(indices.begin(), indices.end(), event.recurrenceIndex);
            if (index != indices.end() && *index == event.recurrenceIndex)
                indices.erase(index);
            if (indices.empty())
                m_standIns.erase(standIns);
        }
    }
    if (hasOwnTimes(event.type))
        m_timedDirty = true;
}

void SchedulerEventStore::changed(std::optional<qint64> modifiedId)
{
    // Inside a batch each id is noted once, in order of its first change, and eventsChanged waits.
    if (m_updateDepth > 0) {
        m_pendingChange = true;
        if (modifiedId && m_pendingModifiedIds.insert(*modifiedId).second)
            m_pendingModified.push_back(*modifiedId);
        return;
    }
    if (modifiedId)
        emit eventModified(*modifiedId);
    emit eventsChanged();
}

void SchedulerEventStore::rebuildTimedIndex() const
{
    m_timed.clear();
    m_longestTimed = DateTime();
    for (const auto& [id, event] : m_events) {
        if (!hasOwnTimes(event.type))
            continue;
        // A finish before start counts as length 0, so m_longestTimed never goes negative.
        const DateTime finish = std::max(event.finish, event.start);
        m_timed.push_back({event.start, finish, id});
        m_longestTimed = std::max(m_longestTimed, finish - event.start);
    }
    // Ties on start are ordered by id.
    std::sort(m_timed.begin(), m_timed.end(),
              [](const TimedEntry& a, const TimedEntry& b) { return std::tie(a.start, a.id) < std::tie(b.start, b.id); });
    m_timedDirty = false;
}

} // namespace velmora
