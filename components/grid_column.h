#pragma once
// One column of a data grid: the dataset field it shows and how.

#include "components/grid_column_editor.h"

#include <QString>
#include <Qt>

#include <memory>

namespace velmora {

struct GridColumn {
    QString fieldName;
    QString caption; // the field's name when empty
    int width = 100;
    bool visible = true;
    bool readOnly = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::shared_ptr<const GridColumnEditor> editor = {}; // none: the value as it is stored
    QString headerToolTip = {}; // what a narrow column's short caption stands for
};

// The shared styles a window gives a whole row.
enum class GridRowStyle { Normal, StrikeOut, Red, Grey };

// The role under which a cell tells its row's GridRowStyle (as an int).
inline constexpr int GridRowStyleRole = Qt::UserRole + 1;

} // namespace velmora
