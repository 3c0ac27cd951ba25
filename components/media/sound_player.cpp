#include "components/media/sound_player.h"

#include "foundation/debug_agent.h"
#include "foundation/program_paths.h"

#include <QSoundEffect>
#include <QUrl>

namespace velmora {

namespace {
const QString kChannel = QStringLiteral("SoundPlayer");
} // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer()
{
    for (QSoundEffect* effect : std::as_const(m_effects))
        effect->stop();
}

void SoundPlayer::Play(const QString& fileName)
{
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("Play: ") + fileName);
    // An effect without a source never loads nor fails: it would stay forever.
    if (fileName.trimmed().isEmpty()) {
        emit finished(fileName, false);
        return;
    }
    auto* effect = new QSoundEffect(this);
    m_effects.append(effect);

    // Loading is asynchronous: play once the samples are in, and let the
    // effect go when it has played out or could not be loaded.
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect, fileName] {
        switch (effect->status()) {
        case QSoundEffect::Ready:
            if (!effect->isPlaying())
                effect->play();
            break;
        case QSoundEffect::Error:
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("Play: can not load ") + fileName);
            release(effect, false);
            break;
        default:
            break;
        }
    });
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect, fileName] {
        if (effect->isPlaying()) {
            emit started(fileName);
            return;
        }
        release(effect, true);
    });
    effect->setSource(QUrl::fromLocalFile(ShippedFilePath(fileName)));
    if (effect->status() == QSoundEffect::Ready) // already in the sample cache
        effect->play();
}

void SoundPlayer::release(QSoundEffect* effect, bool played)
{
    if (!m_effects.removeOne(effect))
        return;
    emit finished(effect->source().toLocalFile(), played);
    effect->deleteLater();
}

} // namespace velmora
