#pragma once
// TDMAgent: the main program's agent player, which lets the user try a
// character: it appears, reads and says a text, and goes again.

#include <QObject>
#include <QString>

#include <memory>

namespace velmora {
class AgentCharacter;
}

namespace velmora::center {

class TDMAgent : public QObject {
    Q_OBJECT
public:
    explicit TDMAgent(QObject* parent = nullptr);
    ~TDMAgent() override;

    // Plays the character file with the text. False, doing nothing, while
    // the agent engine is off or without a file; false too when the
    // character cannot be loaded, which is reported and keeps the agent
    // engine off for the rest of the run.
    bool Play(const QString& characterFile, const QString& text);

    AgentCharacter* character() const { return m_character.get(); }
    // Whether an earlier failure switched the agent off for this run.
    static bool agentDisabledForRun();
    static void resetAgentForRun(); // for tests: a run starts afresh

    // Where commands the user gives the character go.
    static QString commandTarget() { return QStringLiteral("Velmora Center"); }

private:
    std::unique_ptr<AgentCharacter> m_character;
};

} // namespace velmora::center
