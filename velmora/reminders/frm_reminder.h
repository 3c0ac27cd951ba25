#pragma once
// TFrmReminder: the main program's reminder dialog. It edits the reminder
// row of the item the editor stands on (adding one when it has none): the
// ways the alert program is to use, with what they need, and links the row
// to the item on OK, or removes it.

#include "foundation/comm_settings.h"
#include "velmora/reminders/reminder_settings.h"

#include <QDialog>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velmora {
class DataSet;
class SoundPlayer;
class TDMVelmora;
}

namespace velmora::center {

class TFrmReminder : public QDialog {
    Q_OBJECT
public:
    // Opens on the reminder of the current row of items (a stored task or
    // appointment); the reminder row is edited, or inserted for an item
    // without one, until the dialog closes.
    TFrmReminder(TDMVelmora& dm, DataSet* items, QWidget* parent = nullptr);
    ~TFrmReminder() override;

    // 0 when saved or removed, 1 when cancelled.
    int reminderResult() const { return m_result; }
    bool isNewReminder() const { return m_newReminder; }

    // Runs the dialog modally and gives its result. With a run hook set,
    // the hook gets the dialog instead of the user; when it leaves the
    // dialog open, it is closed as cancelled.
    static int Run(TDMVelmora& dm, DataSet* items, QWidget* parent);
    using RunHook = std::function<void(TFrmReminder&)>;
    static void setRunHook(RunHook hook);

    QCheckBox* wayBox(ReminderWay way) const { return m_wayBoxes.at(way); }
    QToolButton* wayPicture(ReminderWay way) const { return m_wayPictures.at(way); }
    QLabel* informationLabel() const { return m_information; }
    QComboBox* agentList() const { return m_agentList; }
    QPushButton* agentConfigureButton() const { return m_agentConfigure; }
    QComboBox* recipientsList() const { return m_recipients; }
    QPushButton* mailConfigureButton() const { return m_mailConfigure; }
    QLineEdit* waveFileEdit() const { return m_waveFile; }
    QPushButton* openFileButton() const { return m_openFile; }
    QPushButton* playMusicButton() const { return m_playMusic; }
    QGroupBox* executeGroup() const { return m_executeGroup; }
    QLineEdit* applicationEdit() const { return m_application; }
    QComboBox* behaviorList() const { return m_behavior; }
    QPushButton* openApplicationButton() const { return m_openApplication; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    SoundPlayer* soundPlayer() const { return m_sound; }

    // The settings as the controls hold them.
    ReminderSettings settings() const;

    void ActionOkExecute();
    void ActionRemoveExecute();
    void ActionOpenFileExecute();
    void ActionOpenApplicationExecute();
    void ActionTestApplicationExecute();
    void ActionPlayMusicExecute();
    void ActionAgentConfigureExecute();
    void ActionMailConfigureExecute();
    void ActionHelpExecute();

    void done(int code) override;

private:
    void buildControls();
    void fillAgentList(int selected);
    void showSettings(const ReminderSettings& settings);
    void updateEnabling();

    TDMVelmora& m_dm;
    DataSet* m_items = nullptr;
    DataSet* m_reminders = nullptr;
    EngineSwitches m_engines;
    int m_result = 1;
    bool m_newReminder = false;
    bool m_pending = false; // the reminder row is being edited or inserted
    bool m_closed = false;

    QLabel* m_information = nullptr;
    std::map<ReminderWay, QCheckBox*> m_wayBoxes;
    std::map<ReminderWay, QToolButton*> m_wayPictures;
    QComboBox* m_agentList = nullptr;
    QPushButton* m_agentConfigure = nullptr;
    QComboBox* m_recipients = nullptr;
    QPushButton* m_mailConfigure = nullptr;
    QLineEdit* m_waveFile = nullptr;
    QPushButton* m_openFile = nullptr;
    QPushButton* m_playMusic = nullptr;
    QGroupBox* m_executeGroup = nullptr;
    QLineEdit* m_application = nullptr;
    QComboBox* m_behavior = nullptr;
    QPushButton* m_openApplication = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    SoundPlayer* m_sound = nullptr;
};

} // namespace velmora::center
