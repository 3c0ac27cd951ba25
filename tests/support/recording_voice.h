#pragma once
// A voice for tests: lists "Alpha", "Beta" and "Gamma", notes what it is
// asked, and fails where the test tells it to, without any audio.

#include "platform/speech_voice.h"

#include <QStringList>

namespace velmora::test {

struct VoiceLog {
    enum Failure { None, NoEngine, SelectFails, SpeakFails };
    Failure failure = None;
    int made = 0; // voices asked for, including those that could not be made
    int voice = -1;
    int volume = -1;
    int rate = -99;
    QStringList spoken = {};
};

class RecordingVoice final : public platform::SpeechVoice {
public:
    explicit RecordingVoice(VoiceLog& log) : m_log(log) {}
    QStringList voiceNames() const override;
    void selectVoice(int index) override;
    void setVolume(int volume) override { m_log.volume = volume; }
    void setRate(int rate) override { m_log.rate = rate; }
    void speak(const QString& text) override;
    void stop() override {}
    bool isSpeaking() const override { return false; }

private:
    VoiceLog& m_log;
};

// Makes RecordingVoices on log; with NoEngine, asking for a voice raises as
// a machine without a speech engine does. Install it with
// platform::installSpeechVoiceFactory.
platform::SpeechVoiceFactory recordingVoiceFactory(VoiceLog& log);

} // namespace velmora::test
