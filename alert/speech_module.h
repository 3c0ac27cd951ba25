#pragma once
// TDMSpeech: the alert service's speech way. Sets up the voice layer with the
// "Speech" settings of Config.INI and reads texts aloud without waiting.

#include <QString>

#include <memory>

namespace velmora {

class ConfigIni;

namespace platform {
class SpeechVoice;
}

// What the user is told, once per run, when speech fails for any reason.
QString SpeechFailureText();

// The voice choice: the "Speech" section of Config.INI.
struct SpeechSettings {
    int rate = 0;      // "Rate", -10..10
    int volume = 100;  // "Volume", 0..100
    int voice = 0;     // "Voice": index among the installed voices
    int sentence = 0;  // "Sentence": the tone of the composed text
    static SpeechSettings read(const ConfigIni& ini);
};

class TDMSpeech {
public:
    // With the settings of Config.INI. Raises velmora::Exception when there
    // is no speech engine or the engine refuses the voice, volume or rate.
    TDMSpeech();
    explicit TDMSpeech(const SpeechSettings& settings);
    ~TDMSpeech();
    TDMSpeech(const TDMSpeech&) = delete;
    TDMSpeech& operator=(const TDMSpeech&) = delete;

    const SpeechSettings& settings() const { return m_settings; }
    platform::SpeechVoice& voice() const { return *m_voice; }

    // Starts reading the text and returns at once; an empty text is not
    // spoken. Raises when the engine refuses.
    void Speak(const QString& text);

private:
    SpeechSettings m_settings;
    std::unique_ptr<platform::SpeechVoice> m_voice;
};

} // namespace velmora
