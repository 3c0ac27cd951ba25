#pragma once
// Writes the items of an iCalendar file through the data module's queries:
// appointments and tasks with their series, deleted and changed occurrences
// and reminder; journal entries as notes. Failures throw, so the import can
// roll its one transaction back.

#include "velmora/print_export/calendar_item.h"

namespace velmora {

class DataSet;
class DbConnection;
class TDMVelmora;

class CalendarItemWriter {
public:
    explicit CalendarItemWriter(TDMVelmora& dm);

    // Adds the item, or with existing rewrites that row; its key.
    qint64 write(const CalendarItem& item, qint64 existing);
    // The occurrence of the series (master) the item changes.
    void writeChangedOccurrence(qint64 master, const CalendarItem& item);
    bool isSeries(qint64 id);

private:
    DataSet* itemsOf(CalendarItemKind kind) const;
    void removeOccurrenceRows(qint64 master);
    void writePattern(DataSet* items, DataSet* patterns, const CalendarItem& item);
    qint64 occurrence(qint64 master, DateTime original, int state, const CalendarItem& item);
    qint64 writeNote(const CalendarItem& item, qint64 existing);

    TDMVelmora& m_dm;
    DbConnection& m_db;
};

} // namespace velmora
