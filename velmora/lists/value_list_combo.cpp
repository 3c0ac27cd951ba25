#include "velmora/lists/value_list_combo.h"

#include <QComboBox>

namespace velmora {

QComboBox* ValueListCombo(const ValueList& list, int visibleRows)
{
    auto* combo = new QComboBox;
    for (const ValueListItem& item : list) {
        // A list of pictures only (the resource icons) names them by number
        // until the pictures show.
        const QString text = item.description.isEmpty() ? item.value.toString() : item.description;
        combo->addItem(text, item.value);
    }
    combo->setMaxVisibleItems(visibleRows);
    return combo;
}

} // namespace velmora
