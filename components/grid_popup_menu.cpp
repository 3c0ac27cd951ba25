/*
 * Builds the context menu of a grid column: sorting, grouping, a column chooser and best-fit
 * actions, each enabled only when the grid's state allows it. SetGridPopupMenuGrid attaches the
 * menu to one grid at a time, kept in function-local statics, and attaching another grid restores
 * the previous one's default context menus and drops its connections. Each right click builds a
 * fresh menu that deletes itself when closed.
 */
#include "components/grid_popup_menu.h"

#include "components/data_grid.h"

#include <QHeaderView>
#include <QPointer>

namespace velmora {

namespace {

// One grid at a time; the QPointer turns null if that grid is destroyed.
QPointer<DataGrid>& attachedGrid()
{
    static QPointer<DataGrid> grid;
    return grid;
}

QList<QMetaObject::Connection>& attachedConnections()
{
    static QList<QMetaObject::Connection> connections;
    return connections;
}

void popUp(DataGrid* grid, int column, const QPoint& global)
{
    // Parented to the grid, so the captured grid and header pointers outlive the menu.
    auto* menu = new GridPopupMenu(grid, column, grid);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

} // namespace

GridPopupMenu::GridPopupMenu(DataGrid* grid, int column, QWidget* parent) : QMenu(parent), m_grid(grid), m_column(column)
{
    DataSetGridModel* model = grid ? grid->gridModel() : nullptr;
    // A click outside every column gives -1 and disables the column actions.
    const bool onColumn = model && column >= 0 && column < model->columns().size();
    const bool sorted = model && model->sortColumn() >= 0;
    const bool grouped = model && model->groupColumn() >= 0;
    QHeaderView* header = grid ? grid->header() : nullptr;

    add(QStringLiteral("Sort Ascending"), onColumn, [=] { grid->sortByColumn(column, Qt::AscendingOrder); });
    add(QStringLiteral("Sort Descending"), onColumn, [=] { grid->sortByColumn(column, Qt::DescendingOrder); });
    add(QStringLiteral("Clear Sorting"), sorted, [=] { grid->sortByColumn(-1, Qt::AscendingOrder); });
    addSeparator();
    // Grouping by the column already grouped is disabled.
    add(QStringLiteral("Group By This Column"), onColumn && model->groupColumn() != column,
        [=] { grid->groupByColumn(column); });
    add(QStringLiteral("Remove Grouping"), grouped, [=] { grid->groupByColumn(-1); });
    add(QStringLiteral("Expand All"), grouped, [=] { grid->expandAll(); });
    add(QStringLiteral("Collapse All"), grouped, [=] { grid->collapseAll(); });
    addSeparator();
    addColumnChooser();
    add(QStringLiteral("Best Fit"), onColumn, [=] { grid->resizeColumnToContents(column); });
    // Resizes only the shown sections, by logical index.
    add(QStringLiteral("Best Fit (all columns)"), model != nullptr, [=] {
        for (int logical = 0; logical < header->count(); ++logical)
            if (!header->isSectionHidden(logical))
                grid->resizeColumnToContents(logical);
    });
}

QAction* GridPopupMenu::add(const QString& text, bool enabled, std::function<void()> run)
{
    QAction* action = addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void GridPopupMenu::addColumnChooser()
{
    QMenu* chooser = addMenu(QStringLiteral("Columns"));
    DataSetGridModel* model = m_grid ? m_grid->gridModel() : nullptr;
    chooser->setEnabled(model != nullptr);
    if (!model)
        return;
    QHeaderView* header = m_grid->header();
    // Counts shown columns so the last one cannot be unchecked: its action is disabled while it is
    // the only one shown.
    int shown = 0;
    for (int logical = 0; logical < header->count(); ++logical)
        shown += header->isSectionHidden(logical) ? 0 : 1;
    // Walks visual positions so the list follows the on-screen order, while each action toggles
    // its logical section.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        QAction* action = chooser->addAction(model->headerData(logical, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(logical));
        action->setEnabled(header->isSectionHidden(logical) || shown > 1); // the last column stays
        connect(action, &QAction::toggled, this, [header, logical](bool on) {
            header->setSectionHidden(logical, !on);
            // A column shown again narrower than twice the minimum section size gets the default
            // width so it does not come back as a sliver.
            if (on && header->sectionSize(logical) < header->minimumSectionSize() * 2)
                header->resizeSection(logical, header->defaultSectionSize());
        });
    }
}

QAction* GridPopupMenu::command(const QString& text) const
{
    // Depth-first search by exact text through this menu and its submenus; the lambda takes itself
    // as a parameter to recurse, and null means no action has that text.
    const auto find = [&](const QMenu* menu, const auto& self) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                if (QAction* inner = self(action->menu(), self))
                    return inner;
        }
        return nullptr;
    };
    return find(this, find);
}

void SetGridPopupMenuGrid(DataGrid* grid)
{
    // Drops the previous grid's handlers and restores its default context menus first; passing
    // null only detaches.
    for (const QMetaObject::Connection& connection : std::as_const(attachedConnections()))
        QObject::disconnect(connection);
    attachedConnections().clear();
    if (DataGrid* before = attachedGrid()) {
        before->setContextMenuPolicy(Qt::DefaultContextMenu);
        before->header()->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    attachedGrid() = grid;
    if (!grid)
        return;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Positions come in viewport coordinates, so columnAt takes the x directly (-1 past the last
    // column) and the viewport maps it to the screen.
    attachedConnections() << QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid](const QPoint& at) {
        popUp(grid, grid->columnAt(at.x()), grid->viewport()->mapToGlobal(at));
    });
    attachedConnections() << QObject::connect(grid->header(), &QWidget::customContextMenuRequested, grid,
                                              [grid](const QPoint& at) {
                                                  // Header clicks map through the header itself, which
                                                  // gives the logical section under the point.
                                                  popUp(grid, grid->header()->logicalIndexAt(at),
                                                        grid->header()->mapToGlobal(at));
                                              });
}

DataGrid* GridPopupMenuGrid()
{
    return attachedGrid();
}

} // namespace velmora
