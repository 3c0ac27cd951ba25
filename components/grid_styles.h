#pragma once
// The styles the grids share: cell styles (a background, a text colour,
// struck-out text) and the style sheets that colour a grid's rows.

#include "components/grid_column.h"

#include <QColor>
#include <QString>

namespace velmora {

struct GridCellStyle {
    QColor background; // invalid: the row's own
    QColor text;       // invalid: the palette's
    bool strikeOut = false;
};

namespace GridCellStyles {
// Soft tints rather than pure colours: rows stay readable under the
// selection and beside each other.
inline const GridCellStyle White{QColor(255, 255, 255), {}};
inline const GridCellStyle Cream{QColor(253, 250, 238), QColor(0, 0, 0)};
inline const GridCellStyle Normal{{}, QColor(0, 0, 0)};
inline const GridCellStyle Blue{QColor(234, 244, 252), QColor(0, 0, 0)};
inline const GridCellStyle StrikeOut{{}, QColor(150, 150, 150), true};
inline const GridCellStyle Red{{}, QColor(255, 0, 0)};
inline const GridCellStyle Grey{{}, QColor(150, 150, 150)};
} // namespace GridCellStyles

// The cell style a window's row style stands for.
const GridCellStyle& CellStyleOf(GridRowStyle style);

struct GridStyleSheet {
    QString name;
    GridCellStyle background;
    GridCellStyle evenRows; // the first row is even
    GridCellStyle oddRows;
    GridCellStyle groupRows;
    bool readOnly = false; // cells are never edited in place
};

const GridStyleSheet& ClassicStyleSheet();     // "Classic": blue and cream rows
const GridStyleSheet& AlternativeStyleSheet(); // "Alternative": white rows
const GridStyleSheet& ReadOnlyStyleSheet();    // the reference lists

} // namespace velmora
