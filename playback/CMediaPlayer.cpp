#include "CMediaPlayer.h"
#include "JovHeap.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcMediaPlayer, "vistrela.playback.player")

CMediaPlayer::CMediaPlayer(QObject *parent)
    : QMediaPlayer(parent)
    , m_audioOutput(new QAudioOutput)
{
    setAudioOutput(m_audioOutput);
    reconnectSelf();
}

CMediaPlayer::~CMediaPlayer()
{
    stop();
    setSource(QUrl());
    setVideoOutput(nullptr);
    setAudioOutput(nullptr);
    delete m_audioOutput;
    qCDebug(lcMediaPlayer) << "Destroyed CMediaPlayer: " << this;
    // each playback's demuxer, queues and decoder ran on threads of their own
    Pyra::JovHeap::trimSoon();
}

bool CMediaPlayer::isMuted() const
{
    const QAudioOutput *output = audioOutput();
    return !output || output->isMuted();
}

void CMediaPlayer::setMuted(bool muted)
{
    if (!audioOutput()) {
        // ours was removed from outside: replace it
        delete m_audioOutput;
        m_audioOutput = new QAudioOutput;
        setAudioOutput(m_audioOutput);
    }
    audioOutput()->setMuted(muted);
}

void CMediaPlayer::reconnectSelf()
{
    connect(this, &QMediaPlayer::positionChanged, this, &CMediaPlayer::onPositionChanged);
}

void CMediaPlayer::setRenderTarget(QObject *target)
{
    if (!target || !(target->inherits("QVideoWidget") || qobject_cast<QQuickItem *>(target)))
        return;
    m_renderTarget = target;
    setVideoOutput(target);
    emit renderTargetChanged(target);
}

void CMediaPlayer::onPositionChanged(qlonglong currentPos)
{
    if (!m_pauseAtMediaEnd || m_reachedNearByMediaEnd)
        return;
    const qint64 length = duration();
    if (currentPos > 0 && length > 0 && currentPos > length - m_reachedThreshold) {
        m_reachedNearByMediaEnd = true;
        pause();
        emit reachedNearByMediaEnd();
    }
}
