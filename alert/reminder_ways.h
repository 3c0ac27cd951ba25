#pragma once
// DoReminderWays: performs the ways a reminder asks for (speech, agent,
// e-mail, sound, program and computer action, popup), each on its own so
// that a failing way never keeps the next one from running.

#include "alert/rec_reminder.h"
#include "alert/reading_content.h"

#include <QObject>
#include <QString>

#include <memory>

namespace velmora {

class TDMSpeech;
class TDMAgent;
class TDMEMail;
class SoundPlayer;
class NotificationPopup;

// What the ways read when the reminder module is created.
struct ReminderWaySettings {
    bool runSpeechEngine = false;
    bool runAgentEngine = false;
    int sentence = 0; // the tone
    ReadingOptions options;
    // The engine values from the settings store and the "Speech"/"Notify"
    // sections of Config.INI.
    static ReminderWaySettings read();
};

class ReminderWays : public QObject {
    Q_OBJECT
public:
    explicit ReminderWays(const ReminderWaySettings& settings, QObject* parent = nullptr);
    ~ReminderWays() override;

    void DoReminderWays(const RecReminder& reminder);

    bool speechAvailable() const { return m_speechAvailable; }
    bool agentAvailable() const { return m_agentAvailable; }
    const ReminderWaySettings& settings() const { return m_settings; }

    // The modules, created the first time their way runs (nullptr before).
    TDMSpeech* speech() const { return m_speech.get(); }
    TDMAgent* agent() const { return m_agent.get(); }
    TDMEMail* email() const { return m_email.get(); }
    SoundPlayer* sound() const { return m_sound.get(); }
    NotificationPopup* popup() const { return m_popup.get(); }

private:

    ReminderWaySettings m_settings;
    bool m_speechAvailable = true;
    bool m_agentAvailable = true;
    std::unique_ptr<TDMSpeech> m_speech;
    std::unique_ptr<TDMAgent> m_agent;
    std::unique_ptr<TDMEMail> m_email;
    std::unique_ptr<SoundPlayer> m_sound;
    std::unique_ptr<NotificationPopup> m_popup;
};

} // namespace velmora
