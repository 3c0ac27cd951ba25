#pragma once
// The configuration tool's voice: the installed voices for its list and the
// auditions, telling the user once per run when speech fails and staying
// silent afterwards.

#include <QString>
#include <QStringList>

#include <memory>

namespace velmora {

namespace platform {
class SpeechVoice;
}

class ConfigureVoice {
public:
    ConfigureVoice();
    ~ConfigureVoice();
    ConfigureVoice(const ConfigureVoice&) = delete;
    ConfigureVoice& operator=(const ConfigureVoice&) = delete;

    // The installed voices, sorted; empty after a failure.
    QStringList loadVoices();
    // Speaks the text with the voice at that index of the list, without
    // waiting; an empty text is not spoken.
    void audition(const QString& text, int voiceIndex, int volume, int rate);

    bool hasVoice() const { return m_voice != nullptr; }
    bool failureReported() const { return !m_reportPending; }

private:
    void reportFailure(const std::exception& error);

    std::unique_ptr<platform::SpeechVoice> m_voice;
    bool m_reportPending = true;
};

} // namespace velmora
