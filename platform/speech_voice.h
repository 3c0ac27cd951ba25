#pragma once
// The voice layer: the installed voices in one sorted order, volume, rate
// and speaking without waiting. The system voice is QTextToSpeech; tests may
// put a voice of their own in force.

#include <QStringList>

#include <functional>
#include <memory>

namespace velmora::platform {

class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Every installed voice, sorted by name, the same order in every program.
    virtual QStringList voiceNames() const = 0;
    // Each raises velmora::Exception when the engine refuses (no voice at
    // that index, a value out of range, no engine or audio).
    virtual void selectVoice(int index) = 0;
    virtual void setVolume(int volume) = 0; // 0..100
    virtual void setRate(int rate) = 0;     // -10..10
    virtual void speak(const QString& text) = 0; // returns at once
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;
};

// The voice in force: one from the installed factory, else the system voice.
// Raises velmora::Exception when no speech engine can be loaded.
std::unique_ptr<SpeechVoice> createSpeechVoice();

using SpeechVoiceFactory = std::function<std::unique_ptr<SpeechVoice>()>;
// An empty factory goes back to the system voice.
void installSpeechVoiceFactory(SpeechVoiceFactory factory);

} // namespace velmora::platform
