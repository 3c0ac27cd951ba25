#pragma once
// TDMAgent: the alert service's agent way. Loads an animated character from
// a folder under Agents/, shows it with a speech balloon, speaks the text
// through the voice layer and passes the user's command ("Play", "Play All",
// "Dismiss", "Dismiss All", "Snooze") to the reminder window as copy-data.

#include <QObject>
#include <QString>

#include <memory>

namespace velmora {

class AgentCharacter;

class TDMAgent : public QObject {
    Q_OBJECT
public:
    explicit TDMAgent(QObject* parent = nullptr);
    ~TDMAgent() override; // removes the commands and unloads "InformChar"

    // The agent sequence for character slot agentChar (the settings value
    // "Character" + (agentChar + 1)). Nothing when the slot names no file.
    // False when the character could not be loaded: that failure has been
    // reported and the caller stops using the agent. Other failures raise.
    bool RunAgentSequence(int agentChar, const QString& text);

    // The character on screen (nullptr before the first load).
    AgentCharacter* character() const;
    // The caption the commands are sent to ("Velmora Message").
    static QString commandTarget();

private:
    std::unique_ptr<AgentCharacter> m_character;
    int m_lastChar = -1;
};

} // namespace velmora
