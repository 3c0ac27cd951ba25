#include "velmora/lists/value_list_combo.h"

#include <QComboBox>

namespace velmora {

QComboBox* ValueListCombo(const ValueList& list, const ValueListImages& images, int visibleRows)
{
    auto* combo = new QComboBox;
    for (const ValueListItem& item : list) {
        const QIcon icon = images && item.imageIndex != kNoImage ? images(item.imageIndex) : QIcon();
        // A list of pictures only (the resource icons) shows its number as
        // well, so an item can be told by keyboard too.
        const QString text = item.description.isEmpty() ? item.value.toString() : item.description;
        combo->addItem(icon, text, item.value);
    }
    combo->setMaxVisibleItems(visibleRows);
    return combo;
}

} // namespace velmora
