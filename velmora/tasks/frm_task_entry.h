/*
 * Declares the modal task editor window. run() loads a task through a TaskEntryState and shows the
 * window until the task is saved, cancelled or deleted. Because the controls are not bound to the
 * row, fillControls writes values into them and values() reads them back. The base ItemEntryWindow
 * reaches that state through entry(), and it saves and checks for changes through saveTyped and
 * typedChanged; both read the controls at the moment they are called. The accessors expose each
 * control and each named action, so a test installed with setShowHook can drive the shown editor.
 */
#pragma once
// TFrmTaskEntry: the modal task editor. Its controls are not bound to the
// row: TaskEntryState loads and saves them.

#include "velmora/calendar/item_entry_window.h"
#include "velmora/tasks/task_entry_state.h"

#include <QHash>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace velmora {

class DataGrid;
class TFmeEditor;

class TFrmTaskEntry : public ItemEntryWindow {
    Q_OBJECT
public:
    explicit TFrmTaskEntry(TDMVelmora& dm, QWidget* parent = nullptr);
    ~TFrmTaskEntry() override;

    // Loads, shows modally and returns the result code (0 saved, 1 nothing
    // done or cancelled, 3 deleted).
    int run(const TaskEditorRequest& request);

    // Tests act on the shown editor instead of a person; the editor is shown
    // without its own event loop and closed when the hook returns.
    using ShowHook = std::function<void(TFrmTaskEntry&)>;
    // The setter is static, so one hook is kept for the class rather than for a single window.
    static void setShowHook(ShowHook hook);

    TaskEntryState& state() { return m_state; }
    // The values the controls hold now.
    TaskEntryValues values() const;
    // A name with no registered action gives null, because QHash::value returns a
    // default-constructed pointer for a missing key.
    QAction* action(const QString& name) const { return m_actions.value(name); }

    QLineEdit* subjectEdit() const { return m_subject; }
    QComboBox* locationBox() const { return m_location; }
    QCheckBox* startBox() const { return m_startCheck; }
    QDateEdit* startDateEdit() const { return m_startDate; }
    QCheckBox* dueBox() const { return m_dueCheck; }
    QDateEdit* dueDateEdit() const { return m_dueDate; }
    QComboBox* statusBox() const { return m_status; }
    QComboBox* percentBox() const { return m_percent; }
    QComboBox* priorityBox() const { return m_priority; }
    QCheckBox* reminderBox() const { return m_reminder; }
    QDateEdit* reminderDateEdit() const { return m_reminderDate; }
    QComboBox* reminderTimeBox() const { return m_reminderTime; }
    QComboBox* resourceBox() const { return m_resource; }
    QLineEdit* contactsEdit() const { return m_contacts; }
    QCheckBox* privateBox() const { return m_private; }
    TFmeEditor* body() const { return m_body; }
    DataGrid* toDoGrid() const { return m_toDoGrid; }
    QCheckBox* completedBox() const { return m_completedCheck; }
    QDateEdit* completedDateEdit() const { return m_completedDate; }
    QDoubleSpinBox* totalWorkBox() const { return m_totalWork; }
    QDoubleSpinBox* actualWorkBox() const { return m_actualWork; }
    QLineEdit* mileageEdit() const { return m_mileage; }
    QLineEdit* billingEdit() const { return m_billing; }
    QLineEdit* companiesEdit() const { return m_companies; }
    QTabWidget* pages() const { return m_pages; }
    QTabWidget* bodyPages() const { return m_bodyPages; }
    QLabel* information() const { return m_information; }

protected:
    // The base window works on the state as an EditedEntry; the reference is to a member, so it
    // lives as long as the window.
    EditedEntry& entry() override { return m_state; }
    // Saving reads the controls afresh, so the last thing typed is what Save receives, and its
    // result is passed straight back.
    bool saveTyped() override { return m_state.Save(values()); }
    // Change detection compares what the controls show now with the state, rather than tracking
    // individual edits.
    bool typedChanged() const override { return m_state.IsChanged(values()); }

private:
    void createActions();
    QWidget* buildTaskPage();
    QWidget* buildDetailsPage();
    void fillControls(const TaskEntryValues& values);
    void showDates();
    void showCompletion();
    void showInformation();
    void updateEnabled();

    void startEdited();
    void dueEdited();
    void reminderEdited();
    void statusEdited(int status);
    void percentEdited();
    void completedEdited(bool checked);

    void markComplete();
    void navigate(EntryStep step);
    void editRecurrence();
    void editReminder();

    // The loaded row and its save logic. The widgets are unbound, so this member, not the
    // controls, holds what was loaded.
    TaskEntryState m_state;
    bool m_filling = false;
    TaskEntryDates m_dates;
    AppointmentCompletion m_completion;
    // Actions are stored under the names action() looks them up by.
    QHash<QString, QAction*> m_actions;

    // Every widget pointer starts null and is set only when the page that owns the widget is
    // built.
    QToolBar* m_tools = nullptr;
    QLabel* m_information = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_subject = nullptr;
    QComboBox* m_location = nullptr;
    QCheckBox* m_startCheck = nullptr;
    QDateEdit* m_startDate = nullptr;
    QCheckBox* m_dueCheck = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_percent = nullptr;
    QComboBox* m_priority = nullptr;
    QCheckBox* m_reminder = nullptr;
    QDateEdit* m_reminderDate = nullptr;
    QComboBox* m_reminderTime = nullptr;
    // Unlike its neighbours this is an action rather than a widget, and no accessor returns it.
    QAction* m_reminderButton = nullptr;
    QComboBox* m_resource = nullptr;
    QLineEdit* m_contacts = nullptr;
    QCheckBox* m_private = nullptr;
    QTabWidget* m_bodyPages = nullptr;
    TFmeEditor* m_body = nullptr;
    DataGrid* m_toDoGrid = nullptr;
    QCheckBox* m_completedCheck = nullptr;
    QDateEdit* m_completedDate = nullptr;
    QDoubleSpinBox* m_totalWork = nullptr;
    QDoubleSpinBox* m_actualWork = nullptr;
    QLineEdit* m_mileage = nullptr;
    QLineEdit* m_billing = nullptr;
    QLineEdit* m_companies = nullptr;
};

} // namespace velmora
