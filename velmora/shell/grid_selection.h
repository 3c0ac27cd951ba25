#pragma once
// The grid's multi-selection interface lives with the data grid.
#include "components/grid_selection.h"
