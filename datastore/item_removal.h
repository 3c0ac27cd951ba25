#pragma once
// What goes with a task or appointment when it is deleted: every row that
// hangs on it, so that nothing is left pointing at a row that is gone.

namespace velmora {

class DataSet;

// Deletes the rows of the current item of items, leaving the item itself for
// the caller to delete: for an appointment its occurrence rows with their
// reminder copies and Exceptions rows (a master's), or its own Exceptions
// row (an occurrence's); then its reminder and, unless it is an occurrence,
// its pattern; then its to-do items. toDos is the detail query that lists the
// item's to-dos, or null to find them by the item's key. The items stay on
// the item. False when items has no records.
bool DeleteItemDependents(DataSet* items, DataSet* exceptions, DataSet* patterns, DataSet* reminders,
                          DataSet* toDos);

} // namespace velmora
