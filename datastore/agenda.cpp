#include "datastore/agenda.h"

#include "datastore/db_connection.h"
#include "datastore/recurrence_engine.h"
#include "datastore/series_rows.h"
#include "foundation/printable_text.h"
#include "platform/sqlite_statement.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace velmora {

using platform::SqliteStatement;

namespace {

// Binds the range as ?1 (first moment) and ?2 (first moment after), and
// the user as ?3 when there is one.
void bindRange(SqliteStatement& statement, DateTime from, DateTime to, std::optional<qint64> userId)
{
    statement.bind(1, from.datePart().toDays());
    statement.bind(2, to.datePart().addDays(1).toDays());
    if (userId)
        statement.bind(3, std::int64_t(*userId));
}

QByteArray userCondition(std::optional<qint64> userId, const char* table)
{
    return userId ? QByteArray(" AND ") + table + ".\"UserID\" = ?3" : QByteArray();
}

bool before(DateTime start, qint64 taskId, DateTime otherStart, qint64 otherTaskId)
{
    return std::tie(start, taskId) < std::tie(otherStart, otherTaskId);
}

// Rows that stand at their own times (plain items, and changed or
// materialised occurrences), read in order from the StartDate index. Rows
// whose stored starts differ by less than a millisecond read as the same
// start; each such run is put in ITaskID order before it is handed out.
class RowsAtOwnTimes {
public:
    RowsAtOwnTimes(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId)
        : m_statement(db,
                      (QByteArray("SELECT t.\"ITaskID\", t.\"StartDate\", t.\"DueDate\", t.\"Subject\" FROM \"ITask\" t "
                                  "WHERE (t.\"RecurrenceState\" IS NULL OR t.\"RecurrenceState\" NOT IN (1, 3)) "
                                  "AND t.\"StartDate\" >= ?1 AND t.\"StartDate\" < ?2")
                       + userCondition(userId, "t") + " ORDER BY t.\"StartDate\", t.\"ITaskID\"")
                          .constData())
    {
        bindRange(m_statement, from, to, userId);
        m_pending = m_statement.step();
    }

    // The next row in order, nullptr when there is none.
    const AgendaEntry* head()
    {
        if (m_position == m_size)
            readRun();
        return m_position < m_size ? &m_run[m_position].entry : nullptr;
    }
    void pop() { ++m_position; }

private:
    struct Row {
        AgendaEntry entry;
        std::string subject; // the storage entry.subject views
    };

    void readRun()
    {
        m_size = m_position = 0;
        while (m_pending) {
            const DateTime start = DateColumn(m_statement, 1);
            if (m_size > 0 && start != m_run[0].entry.start)
                break;
            if (m_size == m_run.size())
                m_run.emplace_back();
            Row& row = m_run[m_size++];
            row.entry.taskId = m_statement.int64(0);
            row.entry.start = start;
            row.entry.finish = m_statement.isNull(2) ? start : DateColumn(m_statement, 2);
            row.subject.assign(m_statement.utf8Text(3)); // reuses the row's buffer
            m_pending = m_statement.step();
        }
        for (std::size_t i = 0; i < m_size; ++i)
            m_run[i].entry.subject = m_run[i].subject;
        if (m_size > 1)
            std::sort(m_run.begin(), m_run.begin() + std::ptrdiff_t(m_size),
                      [](const Row& a, const Row& b) { return a.entry.taskId < b.entry.taskId; });
    }

    SqliteStatement m_statement;
    bool m_pending = false; // the statement stands on a row not yet read
    std::vector<Row> m_run;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

// The days of each master whose computed occurrence a stored row stands
// for, each master's days in order.
using HiddenDays = std::unordered_map<qint64, std::vector<std::int64_t>>;

HiddenDays hiddenDays(sqlite3* db, DateTime from, DateTime to)
{
    SqliteStatement statement(db, "SELECT e.\"ParentID\", e.\"OriginalDate\" FROM \"Exceptions\" e "
                                  "WHERE e.\"OriginalDate\" >= ?1 AND e.\"OriginalDate\" < ?2");
    bindRange(statement, from, to, std::nullopt);
    HiddenDays hidden;
    while (statement.step())
        hidden[statement.int64(0)].push_back(DateColumn(statement, 1).dayNumber());
    for (auto& [master, days] : hidden)
        std::sort(days.begin(), days.end());
    return hidden;
}

// One series expanded a window of days at a time: a window yielding few
// occurrences doubles the next one, so a monthly series costs a handful of
// expansions over a year and a daily one holds a few weeks at most.
class SeriesCursor {
public:
    SeriesCursor(qint64 masterId, std::string_view subject, bool allDay, const RecurrencePattern& pattern,
                 DateTime from, std::vector<std::int64_t> hiddenDays)
        : m_masterId(masterId), m_subject(subject), m_allDay(allDay), m_pattern(pattern),
          m_timeOfDay(pattern.startTime.timePart()), m_nextDay(from.datePart()), m_hidden(std::move(hiddenDays))
    {
    }

    // Moves to the next occurrence not hidden by a stored row; false when
    // the series has none left up to the day given.
    bool advance(DateTime to, int firstDayOfWeek)
    {
        for (;;) {
            while (m_position < m_window.size()) {
                const std::int64_t day = m_window[m_position++].start.dayNumber();
                while (m_nextHidden < m_hidden.size() && m_hidden[m_nextHidden] < day)
                    ++m_nextHidden;
                if (m_nextHidden < m_hidden.size() && m_hidden[m_nextHidden] == day)
                    continue;
                m_entry.taskId = m_masterId;
                m_entry.start = DateTime().addDays(day) + m_timeOfDay;
                m_entry.finish = m_entry.start.addMinutes(m_pattern.duration);
                m_entry.subject = m_subject;
                return true;
            }
            if (m_nextDay > to)
                return false;
            const DateTime last = std::min(m_nextDay.addDays(m_windowDays - 1), to);
            m_window = ExpandSeries(m_pattern, m_allDay, m_nextDay, last, firstDayOfWeek);
            m_position = 0;
            m_nextDay = last.addDays(1);
            if (m_window.size() < 8 && m_windowDays < kLongestWindow)
                m_windowDays *= 2;
        }
    }
    const AgendaEntry& entry() const { return m_entry; }

private:
    static constexpr int kLongestWindow = 1 << 12;

    qint64 m_masterId;
    std::string m_subject;
    bool m_allDay;
    RecurrencePattern m_pattern;
    DateTime m_timeOfDay;
    DateTime m_nextDay;
    std::vector<std::int64_t> m_hidden;
    std::size_t m_nextHidden = 0;
    int m_windowDays = 16;
    std::vector<Occurrence> m_window;
    std::size_t m_position = 0;
    AgendaEntry m_entry;
};

// A binary min-heap of series cursors by their next occurrence. The keys
// are held in the heap itself, so sifting never touches the cursors.
class SeriesQueue {
public:
    void add(const AgendaEntry& entry, std::size_t cursor) { m_heap.push_back(keyOf(entry, cursor)); }
    void arrange()
    {
        for (std::size_t i = m_heap.size() / 2; i-- > 0;)
            siftDown(i);
    }
    bool empty() const { return m_heap.empty(); }
    std::size_t first() const { return m_heap.front().cursor; }
    // The first cursor moved on to the entry given.
    void replaceFirst(const AgendaEntry& entry)
    {
        m_heap.front() = keyOf(entry, m_heap.front().cursor);
        siftDown(0);
    }
    void removeFirst()
    {
        m_heap.front() = m_heap.back();
        m_heap.pop_back();
        if (!m_heap.empty())
            siftDown(0);
    }

private:
    struct Key {
        std::int64_t start;
        qint64 taskId;
        std::size_t cursor;
        bool operator<(const Key& other) const
        {
            return std::tie(start, taskId) < std::tie(other.start, other.taskId);
        }
    };
    static Key keyOf(const AgendaEntry& entry, std::size_t cursor) { return {entry.start.msecs(), entry.taskId, cursor}; }

    void siftDown(std::size_t i)
    {
        const Key moving = m_heap[i];
        const std::size_t size = m_heap.size();
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= size)
                break;
            if (child + 1 < size && m_heap[child + 1] < m_heap[child])
                ++child;
            if (!(m_heap[child] < moving))
                break;
            m_heap[i] = m_heap[child];
            i = child;
        }
        m_heap[i] = moving;
    }

    std::vector<Key> m_heap;
};

std::vector<SeriesCursor> readSeries(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId)
{
    HiddenDays hidden = hiddenDays(db, from, to);
    const QByteArray sql = QByteArray("SELECT t.\"ITaskID\", t.\"Subject\", t.\"IsAllDayEvent\", ") + kPatternColumns
        + " FROM \"ITask\" t JOIN \"IRecurrencePattern\" p ON p.\"IRecurrencePatternID\" = t.\"IRecurrencePatternID\" "
          "WHERE t.\"RecurrenceState\" = 1 AND p.\"PatternStartDate\" < ?2"
        + userCondition(userId, "t");
    SqliteStatement statement(db, sql.constData());
    bindRange(statement, from, to, userId);
    std::vector<SeriesCursor> series;
    while (statement.step()) {
        const qint64 masterId = statement.int64(0);
        const auto days = hidden.find(masterId);
        series.emplace_back(masterId, statement.utf8Text(1), statement.int64(2) != 0, PatternFromStatement(statement, 3),
                            from, days == hidden.end() ? std::vector<std::int64_t>() : std::move(days->second));
    }
    return series;
}

char* putDigits(char* out, std::int64_t value, int width)
{
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// "YYYY-MM-DD HH:MM", the seconds dropped. The agenda is in order of
// start, so the day's text is kept and made again only when the day changes.
void appendMinute(std::string& out, DateTime value)
{
    thread_local std::int64_t textDay = std::numeric_limits<std::int64_t>::min();
    thread_local char dayText[24];
    thread_local std::size_t dayLength = 0;
    const std::int64_t day = value.dayNumber();
    if (day != textDay) {
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        DateTime().addDays(day).date().getDate(&year, &month, &dayOfMonth);
        char* end = putDigits(dayText, year, 4);
        *end++ = '-';
        end = putDigits(end, month, 2);
        *end++ = '-';
        end = putDigits(end, dayOfMonth, 2);
        *end++ = ' ';
        dayLength = std::size_t(end - dayText);
        textDay = day;
    }
    out.append(dayText, dayLength);
    const std::int64_t minutes = (value.msecs() - day * DateTime::kMsecsPerDay) / DateTime::kMsecsPerMinute;
    const char text[5] = {char('0' + minutes / 600), char('0' + minutes / 60 % 10), ':', char('0' + minutes % 60 / 10),
                          char('0' + minutes % 10)};
    out.append(text, sizeof text);
}

} // namespace

void ForEachAgendaEntry(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId,
                        const std::function<bool(const AgendaEntry&)>& visit)
{
    if (to.dayNumber() < from.dayNumber())
        return;
    const int firstDayOfWeek = ConfiguredFirstDayOfWeek();
    const DateTime lastDay = to.datePart();

    // The series by their next occurrence, merged with the rows at their
    // own times, which the index already hands out in order.
    std::vector<SeriesCursor> series = readSeries(db, from, to, userId);
    SeriesQueue queue;
    for (std::size_t i = 0; i < series.size(); ++i)
        if (series[i].advance(lastDay, firstDayOfWeek))
            queue.add(series[i].entry(), i);
    queue.arrange();

    RowsAtOwnTimes rows(db, from, to, userId);
    for (;;) {
        const AgendaEntry* row = rows.head();
        if (!queue.empty()) {
            SeriesCursor& next = series[queue.first()];
            if (!row || before(next.entry().start, next.entry().taskId, row->start, row->taskId)) {
                if (!visit(next.entry()))
                    return;
                if (next.advance(lastDay, firstDayOfWeek))
                    queue.replaceFirst(next.entry());
                else
                    queue.removeFirst();
                continue;
            }
        }
        if (!row)
            return;
        if (!visit(*row))
            return;
        rows.pop();
    }
}

std::vector<AgendaItem> Agenda(sqlite3* db, DateTime from, DateTime to, std::optional<qint64> userId)
{
    std::vector<AgendaItem> items;
    ForEachAgendaEntry(db, from, to, userId, [&](const AgendaEntry& entry) {
        items.push_back({entry.start, entry.finish, entry.taskId,
                         QString::fromUtf8(entry.subject.data(), qsizetype(entry.subject.size()))});
        return true;
    });
    return items;
}

std::vector<AgendaItem> Agenda(DbConnection& connection, DateTime from, DateTime to, std::optional<qint64> userId)
{
    return Agenda(connection.handle(), from, to, userId);
}

void AppendAgendaLine(std::string& out, const AgendaEntry& entry)
{
    appendMinute(out, entry.start);
    out += '\t';
    appendMinute(out, entry.finish);
    out += '\t';
    char id[24];
    out.append(id, std::size_t(putDigits(id, entry.taskId, 1) - id));
    out += '\t';
    AppendPrintable(out, entry.subject);
    out += '\n';
}

} // namespace velmora
