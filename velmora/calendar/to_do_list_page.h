#pragma once
// The "To Do List" page of the item editors: the to-do rows of the edited
// item in a grid, with the commands that add, delete, save, copy and paste them.

#include <QHash>
#include <QWidget>

class QAction;

namespace velmora {

class DataGrid;
class DataSet;
class DataSetGridModel;
class TDMVelmora;

class ToDoListPage : public QWidget {
    Q_OBJECT
public:
    // toDos: the data module's to-do query of the item (a detail of its items).
    ToDoListPage(TDMVelmora& dm, DataSet* toDos, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // By object name: ActionAddToDo, ActionDeleteToDo, ActionSaveToDo,
    // ActionRefreshToDo, ActionCopyToDo, ActionPasteToDo.
    const QHash<QString, QAction*>& actions() const { return m_actions; }

private:
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    QHash<QString, QAction*> m_actions;
};

} // namespace velmora
