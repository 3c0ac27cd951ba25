#pragma once
// A grid's column layout as the user left it (order, widths, shown columns,
// sorting, grouping), kept in the settings store under the grid's name.

#include <QList>
#include <QString>
#include <Qt>

namespace velmora {

struct GridColumnLayout {
    QString fieldName;
    int width = 100;
    bool visible = true;
    bool operator==(const GridColumnLayout&) const = default;
};

struct GridLayout {
    QList<GridColumnLayout> columns; // in the order shown
    QString sortField;               // empty: the dataset's own order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    QString groupField;              // empty: not grouped
    bool operator==(const GridLayout&) const = default;
};

// The key the layout of the grid called gridName lives under.
QString gridLayoutKeyPath(const QString& gridName);
// Failures go to the debug channel: a layout not kept only costs the user
// the columns as they were.
bool saveGridLayout(const QString& gridName, const GridLayout& layout);
// An empty layout (no columns) when none was kept or it could not be read.
GridLayout loadGridLayout(const QString& gridName);

} // namespace velmora
