/*
 * Wraps one platform speech voice, created lazily by loadVoices and dropped whenever creating or
 * configuring it fails. Every failure is logged to the debug channel. The message box appears only
 * for the first failure, because m_reportPending is cleared then and never set again. audition
 * does nothing until loadVoices has succeeded, so the list must be loaded first.
 */
#include "tools/setup/configure_voice.h"

#include "alert/speech_module.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "platform/exception.h"
#include "platform/speech_voice.h"

namespace velmora {

namespace {
const QString kChannel = QStringLiteral("Configure");
}

ConfigureVoice::ConfigureVoice() = default;
ConfigureVoice::~ConfigureVoice() = default;

QStringList ConfigureVoice::loadVoices()
{
    try {
        if (!m_voice)
            m_voice = platform::createSpeechVoice();
        return m_voice->voiceNames();
    } catch (const std::exception& error) {
        reportFailure(error);
        // With the voice dropped, audition returns at once until a later loadVoices recreates it.
        m_voice.reset();
        return {};
    }
}

void ConfigureVoice::audition(const QString& text, int voiceIndex, int volume, int rate)
{
    if (text.isEmpty() || !m_voice)
        return;
    try {
        m_voice->selectVoice(voiceIndex);
        m_voice->setVolume(volume);
        m_voice->setRate(rate);
    } catch (const std::exception& error) {
        reportFailure(error);
        // A voice that cannot take its settings is discarded. A failure in speak below keeps the
        // voice for the next audition.
        m_voice.reset();
        return;
    }
    try {
        m_voice->speak(text);
    } catch (const std::exception& error) {
        reportFailure(error);
    }
}

void ConfigureVoice::reportFailure(const std::exception& error)
{
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("Speech failure: ") + Exception::messageOf(error));
    if (!m_reportPending)
        return;
    m_reportPending = false;
    ShowMessageBox(mbInformation, SpeechFailureText());
}

} // namespace velmora
