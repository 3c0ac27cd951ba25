#pragma once
// A drop-down over one of the shared value lists: the description shown,
// the value as the item's data, the item's image beside it.

#include "velmora/shell/value_lists.h"

#include <QIcon>

#include <functional>

class QComboBox;

namespace velmora {

// An item's image by its index (the status images, the resource icons).
using ValueListImages = std::function<QIcon(int imageIndex)>;

QComboBox* ValueListCombo(const ValueList& list, const ValueListImages& images = {}, int visibleRows = 10);

} // namespace velmora
