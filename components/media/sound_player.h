#pragma once
// SoundPlayer: plays wave files without waiting, each on its own sound
// effect that lives until it has played out.

#include <QList>
#include <QObject>
#include <QString>

class QSoundEffect;

namespace velmora {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts playing the file once it has loaded and returns at once. A file
    // that cannot be loaded or played is logged, never reported to the user.
    void Play(const QString& fileName);

    // The sounds loading or playing now, oldest first.
    QList<QSoundEffect*> effects() const { return m_effects; }

signals:
    void started(const QString& fileName);
    void finished(const QString& fileName, bool played);

private:
    void release(QSoundEffect* effect, bool played);

    QList<QSoundEffect*> m_effects;
};

} // namespace velmora
