/*
 * Maps each window row style to its shared cell style, and builds each of the three named style
 * sheets once, as a function-local static returned by reference, so every grid holding one refers
 * to the same object.
 */
#include "components/grid_styles.h"

namespace velmora {

const GridCellStyle& CellStyleOf(GridRowStyle style)
{
    switch (style) {
    case GridRowStyle::StrikeOut: return GridCellStyles::StrikeOut;
    case GridRowStyle::Red: return GridCellStyles::Red;
    case GridRowStyle::Grey: return GridCellStyles::Grey;
    // Normal breaks out to the final return, which also catches any value the switch does not
    // name.
    case GridRowStyle::Normal: break;
    }
    return GridCellStyles::Normal;
}

const GridStyleSheet& ClassicStyleSheet()
{
    // Fields in declaration order: name, background White, even rows Blue, odd rows Cream, group
    // rows White; readOnly keeps its default false.
    static const GridStyleSheet sheet{QStringLiteral("Classic"), GridCellStyles::White, GridCellStyles::Blue,
                                      GridCellStyles::Cream, GridCellStyles::White};
    return sheet;
}

const GridStyleSheet& AlternativeStyleSheet()
{
    static const GridStyleSheet sheet{QStringLiteral("Alternative"), GridCellStyles::White, GridCellStyles::White,
                                      GridCellStyles::White, GridCellStyles::White};
    return sheet;
}

const GridStyleSheet& ReadOnlyStyleSheet()
{
    // Grey-blue group rows and a faint tint set a list that cannot be
    // edited apart from the ones that can.
    static const GridStyleSheet sheet{QStringLiteral("Read Only"),
                                      GridCellStyles::White,
                                      GridCellStyles::White,
                                      {QColor(246, 247, 249), {}},
                                      {QColor(236, 239, 243), {}},
                                      true};
    return sheet;
}

} // namespace velmora
