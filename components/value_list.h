#pragma once
// The items of a column's drop-down: the text shown, the value stored and
// the image of each; and a lookup that shows a reference row's name for the
// key a column stores.

#include <QList>
#include <QString>
#include <QVariant>

namespace velmora {

inline constexpr int kNoImage = -1;

struct ValueListItem {
    QString description;
    QVariant value;
    int imageIndex = kNoImage;
};
using ValueList = QList<ValueListItem>;

// The item that stores value; nullptr when none does. Numbers compare by
// value, so a key read back as a 64-bit integer finds an int item.
const ValueListItem* FindValueListItem(const ValueList& list, const QVariant& value);
// The description of value in list; empty when none stores it.
QString ValueListDescription(const ValueList& list, const QVariant& value);

struct LookupList {
    QString dataSetName; // the data module's query
    QString keyField;
    QString listField;
    QString listCaption; // the drop-down's column caption; empty for none
    bool sortedAscending = false;
};

} // namespace velmora
