#pragma once
// Reading every record of a dataset without moving it for its observers.

#include <functional>

namespace velmora {

class DataSet;

// Visits every record from the first, with the observers kept quiet, and
// returns the dataset to the record it stood on. Nothing for a dataset that
// is missing or closed.
void ForEachRecord(DataSet* data, const std::function<void()>& visit);

} // namespace velmora
