#pragma once
// "This and all following": a series cut in two at a day, the old master
// keeping the occurrences before it and a new master, with its own pattern
// and reminder rows, taking the rest.

#include "foundation/date_time.h"

namespace velmora {

class DataSet;

// The items stand on a master (RecurrenceState 1), the patterns on its
// pattern row. The old pattern ends the day before splitDay (an end after a
// count becomes an end by that date); a copy of the master takes the
// occurrences from splitDay on, its pattern starting on the first of them
// (so series every N weeks or months keep their rhythm) and its own start
// and due dates and reminder timed from it. Changed and deleted occurrence
// rows whose OriginalDate lies on or after splitDay go with the new master.
//
// The new master's ITaskID; the items stand on it and the patterns and
// reminders on its rows. The master's own ITaskID, with nothing changed,
// when no occurrence before splitDay would remain shown (splitDay on or
// before the first occurrence, or every earlier one deleted): the whole
// series is what follows. 0 with nothing changed when the series has no
// occurrence on or after splitDay, a dataset is closed, the items do not
// stand on a master, or a write fails (all writes are one transaction).
qint64 SplitSeries(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders, DateTime splitDay);

} // namespace velmora
