#pragma once
// TFrmReminder: the alert service's one window. Lists the queued reminders,
// shows the focused one, and lets the user dismiss, snooze, replay or copy
// them; the work itself is ReminderActions'. Closing it empties the queue.

#include "alert/reminder_actions.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QTextEdit;
class QToolButton;

namespace velmora {

class TDMReminder;
class QueueGridModel;

namespace platform {
class WindowBusListener;
}

class TFrmReminder : public QWidget {
    Q_OBJECT
public:
    explicit TFrmReminder(TDMReminder& module, QWidget* parent = nullptr);
    ~TFrmReminder() override;

    // Shows the window, centred, with the opening animation.
    void ShowReminders();
    void DisplayData();
    // The texts of the agent's commands; any other text does nothing.
    void CommandCenter(const QString& command);
    void PopupMenuAt(const QPoint& screenPoint);

    // For the tests: the parts a user looks at.
    QTableView* grid() const { return m_grid; }
    QComboBox* snoozeList() const { return m_snoozeList; }
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* dueLabel() const { return m_due; }
    QLabel* placeLabel() const { return m_place; }
    QTextEdit* richText() const { return m_rich; }
    QMenu* contextMenu() const { return m_menu; }
    QAction* action(const QString& name) const; // by object name, e.g. "ActionSnooze"

public slots:
    void ActionDismissExecute();
    void ActionDismissAllExecute();
    void ActionSnoozeExecute();
    void ActionShowMoreExecute();
    void ActionHelpExecute();
    void ActionPlayExecute();
    void ActionPlayAllExecute();
    void ActionCopyToClipboardExecute();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& caption, const QString& hint,
                        void (TFrmReminder::*handler)());
    void buildLayout();
    void buildMenu();
    void listenOnBus();
    void onPosted(int message, qint64 wParam, qint64 lParam);
    void syncQueueToGrid();
    void syncGridToQueue();
    void closeWhenEmpty(bool empty);

    TDMReminder& m_module;
    ReminderActions m_actions;
    QueueGridModel* m_model = nullptr;
    platform::WindowBusListener* m_listener = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_due = nullptr;
    QLabel* m_place = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_snoozeList = nullptr;
    QTextEdit* m_rich = nullptr;
    QMenu* m_menu = nullptr;
    bool m_syncing = false;
    bool m_closing = false;
};

} // namespace velmora
