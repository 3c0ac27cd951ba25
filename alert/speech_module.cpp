/*
 * Drives the text-to-speech voice. SpeechSettings::read takes rate, volume, voice and sentence
 * from the Speech section, with volume defaulting to 100 and the others to 0. The default
 * TDMSpeech reads those settings and delegates to the constructor, which configures a platform
 * voice before keeping it. Speak passes text to that voice.
 */
#include "alert/speech_module.h"

#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"
#include "platform/speech_voice.h"

namespace velmora {

QString SpeechFailureText()
{
    return QStringLiteral(
        "This program can not speak.\rThere may be no audio devices currently installed on your machine. \rPlease "
        "install a new audio device! \rOr, \rYou may not install audio devices correctly. \rPlease contact with your "
        "computer vendor to fix the problem!\rOr, \rSome parts may have been destroyed.\rPlease resinstall Velmora "
        "Message!");
}

SpeechSettings SpeechSettings::read(const ConfigIni& ini)
{
    const QString section = QStringLiteral("Speech");
    SpeechSettings settings;
    settings.rate = ini.readInteger(section, QStringLiteral("Rate"), 0);
    settings.volume = ini.readInteger(section, QStringLiteral("Volume"), 100);
    settings.voice = ini.readInteger(section, QStringLiteral("Voice"), 0);
    settings.sentence = ini.readInteger(section, QStringLiteral("Sentence"), 0);
    return settings;
}

TDMSpeech::TDMSpeech() : TDMSpeech(SpeechSettings::read(ConfigIni())) {}

TDMSpeech::TDMSpeech(const SpeechSettings& settings) : m_settings(settings)
{
    // The voice is selected before its volume and rate are set, and stored only once all three
    // calls have returned.
    auto voice = platform::createSpeechVoice();
    voice->selectVoice(m_settings.voice);
    voice->setVolume(m_settings.volume);
    voice->setRate(m_settings.rate);
    m_voice = std::move(voice);
}

TDMSpeech::~TDMSpeech() = default;

void TDMSpeech::Speak(const QString& text)
{
    // Empty text returns before the trace line, so nothing is spoken or logged.
    if (text.isEmpty())
        return;
    SendDebugMessage(QStringLiteral("DMSpeech"), kTraceLevel, QStringLiteral("Speak: ") + text);
    m_voice->speak(text);
}

} // namespace velmora
