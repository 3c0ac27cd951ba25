/*
 * Finds the first item, in list order, whose stored value equals the one given, by a linear scan,
 * and gives its description.
 */
#include "components/value_list.h"

namespace velmora {

const ValueListItem* FindValueListItem(const ValueList& list, const QVariant& value)
{
    // A null value matches no item, even one that stores a null.
    if (value.isNull())
        return nullptr;
    for (const ValueListItem& item : list) {
        if (item.value == value)
            return &item;
    }
    return nullptr;
}

QString ValueListDescription(const ValueList& list, const QVariant& value)
{
    const ValueListItem* item = FindValueListItem(list, value);
    return item ? item->description : QString();
}

} // namespace velmora
