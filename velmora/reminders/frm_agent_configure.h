#pragma once
// TFrmAgentConfigure: the "Agent Configure" dialog, where the user keeps the
// list of agent characters reminders can show, and tries one out.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora::center {

class TFrmAgentConfigure : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAgentConfigure(QWidget* parent = nullptr);

    // 0 once the list was stored with OK; 1 otherwise.
    int configureResult() const { return m_result; }

    // Runs the dialog modally and gives its result. With a run hook set,
    // the hook gets the dialog instead of the user.
    static int Run(QWidget* parent);
    using RunHook = std::function<void(TFrmAgentConfigure&)>;
    static void setRunHook(RunHook hook);
    // The character files in list order.
    QStringList characterFiles() const;

    QListWidget* characterList() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* helpButton() const { return m_help; }
    QLabel* moreCharactersLink() const { return m_moreLink; }
    QLabel* customCharactersLink() const { return m_customLink; }
    QLabel* learnMoreLink() const { return m_learnLink; }

    void ActionAddExecute();
    void ActionRemoveExecute();
    void ActionTestExecute();
    void ActionOkExecute();

    // How long a tried character stays before it is unloaded (10 seconds;
    // tests shorten it).
    static void setPlayHoldMsecs(int msecs);

private:
    void addCharacter(const QString& file);
    void updateButtons();
    void openCharacterPage();

    int m_result = 1;
    QString m_pickFolder;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    QLabel* m_moreLink = nullptr;
    QLabel* m_customLink = nullptr;
    QLabel* m_learnLink = nullptr;
};

// Makes the dialog the main window's "Agent Configure..." command.
void RegisterAgentConfigureCommand();

} // namespace velmora::center
