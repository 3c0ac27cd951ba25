#pragma once
// TFrmTasks: the "Tasks" page, every task in a grid with eight views, a find
// box and the commands that open, make, complete, clone and delete tasks.
// Edits happen in the task editor.

#include "velmora/shell/list_window.h"
#include "velmora/tasks/task_list_views.h"

#include <functional>
#include <memory>

class QActionGroup;
class QComboBox;
class QDialog;
class QToolBar;
class QToolButton;
class QWidget;

namespace velmora {

class DataGrid;
class FindPanel;
class DataSetGridModel;
class ItemViewRows;
class TDMVelmora;

// The list's key below "Velmora Center": its view and its find history.
inline const QString kTaskFormKey = QStringLiteral("TaskForm");

class TFrmTasks : public ListWindow {
    Q_OBJECT
public:
    explicit TFrmTasks(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmTasks() override;

    TaskView view() const { return m_view; }
    // Shows the view, keeps it for the next start and tells the main window.
    void setView(TaskView view);
    // Reads the tasks again and shows the current view.
    void refill();

    DataGrid* grid() const { return m_grid; }
    DataSetGridModel* gridModel() const { return m_model; }
    // The task of the focused row; 0 with none.
    qint64 currentTaskId() const;
    bool selectTaskId(qint64 taskId);
    QAction* action(const QString& name) const;

    // "&Find Now": only tasks whose subject holds the text (taken as it is,
    // never as a pattern); the text goes to the top of the find list.
    void findNow(const QString& text);
    void clearFind();    // "&Clear"
    void clearAllFind(); // "Clear &All": the find list too
    QStringList findItems() const;

    void newTask();
    void openCurrent();
    void markCurrentComplete();
    void cloneCurrent();
    void editCategories();
    void showProperties();

    // How the category picker and the properties box are shown (modally);
    // tests answer them themselves.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void onNew() override { newTask(); }
    void onEdit() override { openCurrent(); }
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onReloadItems() override { refill(); }
    void onPrint() override { print(false); }
    void onPrintPreview() override { print(true); }
    void onProperties() override { showProperties(); }
    void onGridBackground() override;
    void onStyle(int style) override;
    void onView(int message) override;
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
    void print(bool preview);
    int runDialog(QDialog& dialog);

    TDMVelmora& m_dm;
    BusPresence m_presence;
    TaskView m_view = kDefaultTaskView;
    std::unique_ptr<ItemViewRows> m_rows;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_viewButton = nullptr;
    QActionGroup* m_viewActions = nullptr;
    FindPanel* m_findPanel = nullptr;
    DataGrid* m_grid = nullptr;
    DataSetGridModel* m_model = nullptr;
    DialogRunner m_runDialog;
};

} // namespace velmora
