/*
 * A fake speech voice that records the chosen voice, volume, rate and spoken text in a VoiceLog it
 * shares by reference, and throws Exception wherever the log's failure asks. The factory's lambda
 * also holds the log by reference, so the log must outlive the factory and every voice it makes.
 */
#include "tests/support/recording_voice.h"

#include "platform/exception.h"

namespace velmora::test {

QStringList RecordingVoice::voiceNames() const
{
    return {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
}

void RecordingVoice::selectVoice(int index)
{
    if (m_log.failure == VoiceLog::SelectFails)
        throw Exception(QStringLiteral("No such voice."));
    m_log.voice = index;
}

void RecordingVoice::speak(const QString& text)
{
    if (m_log.failure == VoiceLog::SpeakFails)
        throw Exception(QStringLiteral("The audio device is gone."));
    m_log.spoken << text;
}

platform::SpeechVoiceFactory recordingVoiceFactory(VoiceLog& log)
{
    return [&log]() -> std::unique_ptr<platform::SpeechVoice> {
        ++log.made;
        if (log.failure == VoiceLog::NoEngine)
            throw Exception(QStringLiteral("No speech engine is installed."));
        return std::make_unique<RecordingVoice>(log);
    };
}

} // namespace velmora::test
