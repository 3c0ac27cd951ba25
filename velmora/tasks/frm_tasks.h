#pragma once
// TFrmTasks: the "Tasks" page, every task in a grid with eight views, a find
// box and the commands that open, make, complete, clone and delete tasks.
// Edits happen in the task editor.

#include "velmora/shell/grid_list_window.h"
#include "velmora/tasks/task_list_views.h"

#include <memory>

class QActionGroup;
class QToolButton;

namespace velmora {

class ItemViewRows;
class TDMVelmora;

// The list's key below "Velmora Center": its view and its find history.
inline const QString kTaskFormKey = QStringLiteral("TaskForm");

class TFrmTasks : public GridListWindow {
    Q_OBJECT
public:
    explicit TFrmTasks(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmTasks() override;

    TaskView view() const { return m_view; }
    // Shows the view, keeps it for the next start and tells the main window.
    void setView(TaskView view);
    // Reads the tasks again and shows the current view.
    void refill();

    // The task of the focused row; 0 with none.
    qint64 currentTaskId() const;
    bool selectTaskId(qint64 taskId);

    void newTask();
    void openCurrent();
    void markCurrentComplete();
    void cloneCurrent();
    void editCategories();
    void showProperties();

protected:
    void onNew() override { newTask(); }
    void onEdit() override { openCurrent(); }
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onReloadItems() override { refill(); }
    void onProperties() override { showProperties(); }
    void onView(int message) override;
    // Only tasks whose subject holds the find text (taken as it is, never as
    // a pattern).
    void onSearchChanged() override { refill(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildToolBar();
    void buildViewMenu(QToolButton* button);
    void buildHelpMenu(QToolButton* button);
    void buildGrid();
    // Moves the data module's task rows to the focused row's task.
    bool locateCurrent();
    void afterEditor(bool saved);
    void reopenTasks();
    void showViewColumns();
    void focusedChanged();
    void updateActions();

    TDMVelmora& m_dm;
    TaskView m_view = kDefaultTaskView;
    std::unique_ptr<ItemViewRows> m_rows;
    QToolButton* m_viewButton = nullptr;
    QActionGroup* m_viewActions = nullptr;
};

} // namespace velmora
