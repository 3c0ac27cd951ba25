#pragma once
// The pop-up menu every grid shares: sorting, grouping, expanding, the
// column chooser and best fit, on the column it was opened over. Only the
// grid it is attached to (the active list window's) shows it.

#include <QMenu>

#include <functional>

namespace velmora {

class DataGrid;

class GridPopupMenu : public QMenu {
    Q_OBJECT
public:
    // column: the grid's logical column the menu was opened over; -1 when
    // none (the column commands are then disabled).
    GridPopupMenu(DataGrid* grid, int column, QWidget* parent = nullptr);

    // The command with that text; nullptr when the menu has none.
    QAction* command(const QString& text) const;

private:
    QAction* add(const QString& text, bool enabled, std::function<void()> run);
    void addColumnChooser();

    DataGrid* m_grid;
    int m_column;
};

// From now on the grid's cells and header open the menu; the grid attached
// before no longer does. nullptr detaches.
void SetGridPopupMenuGrid(DataGrid* grid);
DataGrid* GridPopupMenuGrid();

} // namespace velmora
