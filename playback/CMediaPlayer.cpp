#include "CMediaPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcMediaPlayer, "vistrela.playback.player")

namespace {

constexpr int TrimDelayMs = 500;
constexpr int HeapArenas = 2;

// Each playback runs its demuxer, queues and decoder on threads of its own; once players have
// gone, the heap's free pages are handed back, off the GUI thread and at most once per delay.
void scheduleHeapTrim()
{
#ifdef __GLIBC__
    static std::atomic<bool> pending { false };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || pending.exchange(true))
        return;
    QTimer::singleShot(TrimDelayMs, app, [] {
        pending = false;
        QThreadPool::globalInstance()->start([] { ::malloc_trim(0); });
    });
#endif
}

} // namespace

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
    scheduleHeapTrim();
}

void CMediaPlayer::useFewHeapArenas()
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, HeapArenas);
#endif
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
