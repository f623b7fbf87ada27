/*
 * Plays one medium after another on a player that can be reused. Construction installs the tag
 * filter, sets up sound when a device exists and starts watching the position. Each position
 * change goes to onPositionChanged(), which pauses once near the end, and the mark it sets blocks
 * a second pause until reset() clears it. reset() cuts the connections first and restores its own
 * last, so stopping the old source reaches no former listener.
 */
#include "CMediaPlayer.h"
#include "JovHeap.h"
#include "JovLog.h"
#include "JovMediaTagFilter.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcMediaPlayer, "vistrela.playback.player")

namespace {

// before the back end builds the player's pipeline
QObject *withTagFilter(QObject *parent)
{
    Pyra::JovMediaTagFilter::install();
    return parent;
}

} // namespace

// The parent goes through withTagFilter() because a base-class argument is evaluated before the
// QMediaPlayer constructor runs.
CMediaPlayer::CMediaPlayer(QObject *parent)
    : QMediaPlayer(withTagFilter(parent))
{
    (void)turnsPictures();
    useOwnAudioOutput();
    reconnectSelf();
}

CMediaPlayer::~CMediaPlayer()
{
    stop();
    setSource(QUrl());
    setVideoOutput(nullptr);
    setVideoSink(nullptr); // the parking sink goes before the player
    // The player lets go of the output before it is deleted; the output has no parent, so it must
    // be deleted here.
    setAudioOutput(nullptr);
    delete m_audioOutput;
    qCDebug(lcMediaPlayer) << "Destroyed CMediaPlayer: " << this;
    // each playback's demuxer, queues and decoder ran on threads of their own
    Pyra::JovHeap::trimSoon();
}

bool CMediaPlayer::hasAudioDevice()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    static bool told = false;
    if (!told) {
        told = true;
        const QString text = QStringLiteral("No audio output device: videos play without sound.");
        qCInfo(lcMediaPlayer).noquote() << text;
        Pyra::JovLog::notice(text);
    }
    return false;
}

bool CMediaPlayer::turnsPictures()
{
    // Read once, at the first call, so later changes to the environment have no effect. An unset
    // variable gives an empty array, which also counts as true.
    static const bool turns = qgetenv("QT_MEDIA_BACKEND") != QByteArrayLiteral("ffmpeg");
    return turns;
}

void CMediaPlayer::useOwnAudioOutput()
{
    if (!hasAudioDevice()) {
        setAudioOutput(nullptr);
        return;
    }
    if (!m_audioOutput)
        m_audioOutput = new QAudioOutput;
    // Set on each call, since the default device may have changed since the last playback.
    m_audioOutput->setDevice(QMediaDevices::defaultAudioOutput());
    m_audioOutput->setMuted(false);
    m_audioOutput->setVolume(1.0f);
    setAudioOutput(m_audioOutput);
}

bool CMediaPlayer::isMuted() const
{
    const QAudioOutput *output = audioOutput();
    // A player without an output gives no sound, so it reports itself as muted.
    return !output || output->isMuted();
}

void CMediaPlayer::setMuted(bool muted)
{
    if (!audioOutput()) {
        // ours was removed from outside: replace it (there is none to mute without a device)
        if (!hasAudioDevice())
            return;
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

void CMediaPlayer::reset()
{
    // This cuts the player's own position watch as well, hence reconnectSelf() at the end.
    disconnect();
    stop();
    setSource(QUrl());
    park();
    setLoops(QMediaPlayer::Once);
    setPlaybackRate(1.0);
    useOwnAudioOutput();
    m_reachedThreshold = DefaultReachedThreshold;
    m_pauseAtMediaEnd = true;
    m_reachedNearByMediaEnd = false;
    m_renderTarget = nullptr;
    setObjectName(QString());
    reconnectSelf();
}

void CMediaPlayer::park()
{
    // also takes the place of a video output (a sink given directly is none)
    setVideoSink(&m_parkingSink);
}

void CMediaPlayer::setRenderTarget(QObject *target)
{
    // Null or an object of another kind is ignored, and the present output stays.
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
    // With a length of 10000 and a threshold of 200, position 9800 plays on and 9801 pauses. A
    // length of 0 gives no end to measure from, and position 0 is left out so that a clip shorter
    // than the threshold is not paused before it begins.
    if (currentPos > 0 && length > 0 && currentPos > length - m_reachedThreshold) {
        // Marked before pausing, so a position change raised by pause() returns early.
        m_reachedNearByMediaEnd = true;
        pause();
        emit reachedNearByMediaEnd();
    }
}
