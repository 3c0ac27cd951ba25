#pragma once
// A private sound server for the tests that really play and speak: a
// PulseAudio daemon with only a null sink, in its own runtime folder, put in
// force for this process (and the speech daemon it spawns) while it lives.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace velmora::test {

class NullSoundServer {
public:
    NullSoundServer();
    ~NullSoundServer(); // stops the speech daemon started under it, then the server
    NullSoundServer(const NullSoundServer&) = delete;
    NullSoundServer& operator=(const NullSoundServer&) = delete;

    // Starts the server and waits until it answers; on failure errorString()
    // says why (no pulseaudio installed, the daemon refused to start, ...).
    bool start(int msecs = 15000);
    QString errorString() const { return m_error; }
    QString serverAddress() const; // "unix:<folder>/pulse/native"

    // The streams now playing into the null sink, one "pactl list short
    // sink-inputs" line each.
    QStringList sinkInputs() const;

private:
    void setEnv(const char* name, const QString& value);
    void stopSpeechDaemon();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace velmora::test
