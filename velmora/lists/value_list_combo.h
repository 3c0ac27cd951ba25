#pragma once
// A drop-down over one of the shared value lists: the description shown,
// the value as the item's data, the list's image beside it.

#include "velmora/shell/value_lists.h"

class QComboBox;

namespace velmora {

QComboBox* ValueListCombo(const ValueList& list, int visibleRows = 10);

} // namespace velmora
