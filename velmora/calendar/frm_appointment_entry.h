/*
 * Declares the modal appointment editor, which works as an ItemEntryWindow whose edited entry is
 * the AppointmentEntryState member. Controls are read into an AppointmentEntryValues snapshot by
 * values(). That snapshot is what saveTyped hands to the state's Save and what typedChanged
 * compares with IsChanged, so saving and change detection always see the controls as they are at
 * that moment. The public control accessors and the named action table let a show hook drive the
 * editor in place of a person.
 */
#pragma once
// TFrmAppointmentEntry: the modal appointment editor. Its controls are not
// bound to the row: AppointmentEntryState loads and saves them.

#include "velmora/calendar/appointment_entry_state.h"
#include "velmora/calendar/item_entry_window.h"

#include <QHash>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace velmora {

class DataGrid;
class TFmeEditor;

class TFrmAppointmentEntry : public ItemEntryWindow {
    Q_OBJECT
public:
    // The TDMVelmora reference is taken by reference, so it must outlive the editor.
    explicit TFrmAppointmentEntry(TDMVelmora& dm, QWidget* parent = nullptr);
    ~TFrmAppointmentEntry() override;

    // Loads, shows modally and reports how it closed.
    AppointmentEditorResult run(const AppointmentEditorRequest& request);

    // Tests act on the shown editor instead of a person; the editor is shown
    // without its own event loop and closed when the hook returns.
    using ShowHook = std::function<void(TFrmAppointmentEntry&)>;
    // The hook is static, so one setting applies to every editor that runs after it.
    static void setShowHook(ShowHook hook);

    AppointmentEntryState& state() { return m_state; }
    // The values the controls hold now.
    AppointmentEntryValues values() const;
    // A name not in the table yields nullptr, because QHash::value returns a default-constructed
    // pointer.
    QAction* action(const QString& name) const { return m_actions.value(name); }
    const QHash<QString, QAction*>& actions() const { return m_actions; }

    QLineEdit* subjectEdit() const { return m_subject; }
    QComboBox* locationBox() const { return m_location; }
    QComboBox* priorityBox() const { return m_priority; }
    QDateEdit* startDateEdit() const { return m_startDate; }
    QComboBox* startTimeBox() const { return m_startTime; }
    QDateEdit* endDateEdit() const { return m_endDate; }
    QComboBox* endTimeBox() const { return m_endTime; }
    QCheckBox* allDayBox() const { return m_allDay; }
    QComboBox* statusBox() const { return m_status; }
    QComboBox* percentBox() const { return m_percent; }
    QComboBox* detailStatusBox() const { return m_detailStatus; }
    QComboBox* detailPercentBox() const { return m_detailPercent; }
    QCheckBox* completedBox() const { return m_completedCheck; }
    QDateEdit* completedDateEdit() const { return m_completedDate; }
    QCheckBox* reminderBox() const { return m_reminder; }
    QComboBox* remindBeforeBox() const { return m_remindBefore; }
    QComboBox* busyBox() const { return m_busy; }
    QComboBox* labelBox() const { return m_label; }
    QComboBox* resourceBox() const { return m_resource; }
    QLineEdit* contactsEdit() const { return m_contacts; }
    QCheckBox* privateBox() const { return m_private; }
    TFmeEditor* body() const { return m_body; }
    DataGrid* toDoGrid() const { return m_toDoGrid; }
    QTabWidget* pages() const { return m_pages; }
    QTabWidget* bodyPages() const { return m_bodyPages; }
    QLabel* seriesDescription() const { return m_seriesText; }
    bool datePanelShown() const;

protected:
    // The state object returned here is the same one saveTyped and typedChanged use, so the base
    // class and the typed overrides work on one entry.
    EditedEntry& entry() override { return m_state; }
    // The controls are re-read on each call, not cached. A save therefore uses whatever the user
    // left in the controls.
    bool saveTyped() override { return m_state.Save(values()); }
    // A change is reported only when the current control values differ from what the state holds.
    bool typedChanged() const override { return m_state.IsChanged(values()); }

private:
    QWidget* buildAppointmentPage();
    QWidget* buildDetailsPage();
    QWidget* buildToDoPage();
    void createActions();
    void fillLists();
    void fillControls(const AppointmentEntryValues& values);
    // With withStartTime false, the caller asks for the times to be shown without the start time.
    void showTimes(const AppointmentTimes& times, bool withStartTime = true);
    void showCompletion(const AppointmentCompletion& completion);
    void updateEnabled();

    void startDateEdited();
    void endDateEdited();
    void startTimeEdited();
    void endTimeEdited();
    void statusEdited(int status);
    void percentEdited(int index);
    void completedEdited(bool checked);

    void markComplete();
    void navigate(EntryStep step);
    void editRecurrence();
    void editReminder();

    // This is the single owner of the row being edited; run, the overrides and the accessor
    // state() all go through it.
    AppointmentEntryState m_state;
    bool m_filling = false;
    AppointmentTimes m_times;
    AppointmentCompletion m_completion;
    QHash<QString, QAction*> m_actions;

    QToolBar* m_tools = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_subject = nullptr;
    QComboBox* m_location = nullptr;
    QComboBox* m_priority = nullptr;
    QStackedWidget* m_dateStack = nullptr;
    QLabel* m_seriesText = nullptr;
    QDateEdit* m_startDate = nullptr;
    QComboBox* m_startTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QComboBox* m_endTime = nullptr;
    QCheckBox* m_allDay = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_percent = nullptr;
    QComboBox* m_detailStatus = nullptr;
    QComboBox* m_detailPercent = nullptr;
    QCheckBox* m_completedCheck = nullptr;
    QDateEdit* m_completedDate = nullptr;
    QCheckBox* m_reminder = nullptr;
    QComboBox* m_remindBefore = nullptr;
    QAction* m_reminderButton = nullptr;
    QComboBox* m_busy = nullptr;
    QComboBox* m_label = nullptr;
    QComboBox* m_resource = nullptr;
    QLineEdit* m_contacts = nullptr;
    QCheckBox* m_private = nullptr;
    QTabWidget* m_bodyPages = nullptr;
    TFmeEditor* m_body = nullptr;
    DataGrid* m_toDoGrid = nullptr;
};

} // namespace velmora
