/*
 * Creates speech voices through an installed factory or as a SystemVoice over QTextToSpeech. The
 * engine is chosen when each voice is constructed, and the voice list is read and sorted by name
 * at the same time, so the indices given to selectVoice follow the order voiceNames returns. Each
 * setter checks its range, applies the value and then checks the engine state, turning an engine
 * error into an Exception.
 */
#include "platform/speech_voice.h"

#include "platform/exception.h"

#include <QTextToSpeech>
#include <QVoice>

#include <algorithm>

namespace velmora::platform {

namespace {

SpeechVoiceFactory& installedFactory()
{
    // Tested as a bool by createSpeechVoice; an empty factory means a SystemVoice is built
    // instead.
    static SpeechVoiceFactory factory;
    return factory;
}

// VELMORA_SPEECH_ENGINE picks a Qt speech engine by name; otherwise the
// speech-dispatcher one, which knows every voice of the desktop, then flite,
// which needs no daemon.
QString chosenEngine()
{
    const QString wanted = qEnvironmentVariable("VELMORA_SPEECH_ENGINE");
    const QStringList engines = QTextToSpeech::availableEngines();
    if (!wanted.isEmpty()) {
        // A named engine that is not installed is an error, not a reason to fall back to the
        // default choice.
        if (!engines.contains(wanted))
            throw Exception(QStringLiteral("The speech engine \"%1\" is not installed.").arg(wanted));
        return wanted;
    }
    for (const QString& preferred : {QStringLiteral("speechd"), QStringLiteral("flite")}) {
        if (engines.contains(preferred))
            return preferred;
    }
    if (engines.isEmpty())
        throw Exception(QStringLiteral("No speech engine is installed."));
    return engines.first();
}

class SystemVoice final : public SpeechVoice {
public:
    SystemVoice() : m_speech(chosenEngine())
    {
        // A QTextToSpeech already in the Error state right after construction means the engine
        // could not be started.
        if (m_speech.state() == QTextToSpeech::Error)
            throw Exception(QStringLiteral("The speech engine could not be started: %1").arg(m_speech.errorString()));
        m_voices = m_speech.availableVoices();
        // stable_sort keeps the engine's order among voices of equal name.
        std::stable_sort(m_voices.begin(), m_voices.end(),
                         [](const QVoice& a, const QVoice& b) { return a.name() < b.name(); });
    }

    QStringList voiceNames() const override
    {
        QStringList names;
        for (const QVoice& voice : m_voices)
            names << voice.name();
        return names;
    }

    void selectVoice(int index) override
    {
        if (index < 0 || index >= m_voices.size())
            throw Exception(QStringLiteral("There is no voice number %1 (%2 installed).").arg(index).arg(m_voices.size()));
        m_speech.setVoice(m_voices.at(index));
        checkEngine();
    }

    void setVolume(int volume) override
    {
        if (volume < 0 || volume > 100)
            throw Exception(QStringLiteral("The volume %1 is outside 0 to 100.").arg(volume));
        // Maps the integer range onto Qt's 0.0 to 1.0: 50 becomes 0.5.
        m_speech.setVolume(volume / 100.0);
        checkEngine();
    }

    void setRate(int rate) override
    {
        if (rate < -10 || rate > 10)
            throw Exception(QStringLiteral("The rate %1 is outside -10 to 10.").arg(rate));
        // Qt's rate runs from -1.0 to 1.0: -5 becomes -0.5.
        m_speech.setRate(rate / 10.0);
        checkEngine();
    }

    void speak(const QString& text) override
    {
        m_speech.say(text);
        checkEngine();
    }

    // Unlike the other members, stop does not check the engine state afterwards.
    void stop() override { m_speech.stop(); }
    bool isSpeaking() const override { return m_speech.state() == QTextToSpeech::Speaking; }

private:
    void checkEngine() const
    {
        if (m_speech.state() == QTextToSpeech::Error)
            throw Exception(QStringLiteral("The speech engine reported an error: %1").arg(m_speech.errorString()));
    }

    QTextToSpeech m_speech;
    QList<QVoice> m_voices;
};

} // namespace

std::unique_ptr<SpeechVoice> createSpeechVoice()
{
    if (installedFactory())
        return installedFactory()();
    return std::make_unique<SystemVoice>();
}

void installSpeechVoiceFactory(SpeechVoiceFactory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace velmora::platform
