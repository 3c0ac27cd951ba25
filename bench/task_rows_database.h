#pragma once
// The ITask rows the data-store and grid benchmarks open: a database file of
// a given number of items, made once per size for the benchmark's run.

#include <QString>

namespace velmora::bench {

// rows ITask rows (half tasks, half appointments, one in ten with a
// reminder, one in five with two to-do items) in a temporary file.
const QString& databaseWith(int rows);

} // namespace velmora::bench
