#pragma once

#include <QMediaPlayer>
#include <QPointer>
#include <QVideoSink>

class QAudioOutput;

// A media player with its own audio output that pauses itself just before the end of the media,
// so that the last picture stays on screen. While the system has no audio output device it plays
// without an audio output: the FFmpeg back end would write the sound into a sink that never opened.
class CMediaPlayer : public QMediaPlayer
{
    Q_OBJECT
    Q_PROPERTY(QObject *renderTarget READ renderTarget WRITE setRenderTarget NOTIFY renderTargetChanged)
public:
    static constexpr int DefaultReachedThreshold = 200;

    explicit CMediaPlayer(QObject *parent = nullptr);
    ~CMediaPlayer() override;

    [[nodiscard]] int reachedThreshold() const { return m_reachedThreshold; }
    void setReachedThreshold(int threshold) { m_reachedThreshold = threshold; }
    [[nodiscard]] bool pauseAtMediaEnd() const { return m_pauseAtMediaEnd; }
    void setPauseAtMediaEnd(bool pause) { m_pauseAtMediaEnd = pause; }
    [[nodiscard]] bool isReachedNearByMediaEnd() const { return m_reachedNearByMediaEnd; }

    [[nodiscard]] bool isMuted() const;
    void setMuted(bool muted);

    // Restores the near-end watch after every connection of the player's signals was cut.
    void reconnectSelf();

    // Takes the player's pictures away from every output into a sink of its own that shows
    // nothing. Without any sink the back end makes a stand-in sink each time, and keeps some.
    void park();

    // Makes the player as new for its next playback: no connections but its own, stopped, no
    // source, no video output (parked), its own audio output (unmuted, full volume) when the system has an
    // audio output device, once through the media at normal rate, the near-end mark cleared.
    void reset();

    [[nodiscard]] QObject *renderTarget() const { return m_renderTarget; }
    void setRenderTarget(QObject *target);

    // True when the system has an audio output device; says once in the log when it has none.
    [[nodiscard]] static bool hasAudioDevice();

    // Whether the media back end turns a picture as its stream asks (GStreamer's does; Qt 6.4's
    // FFmpeg back end does not), by the back end named when the first player was made.
    [[nodiscard]] static bool turnsPictures();

signals:
    void reachedNearByMediaEnd();
    void renderTargetChanged(QObject *target);

private slots:
    void onPositionChanged(qlonglong currentPos);

private:
    // Sets the own audio output, made when missing and unmuted, or none without an audio device.
    void useOwnAudioOutput();

    QAudioOutput *m_audioOutput = nullptr;
    QVideoSink m_parkingSink;
    int m_reachedThreshold = DefaultReachedThreshold;
    bool m_pauseAtMediaEnd = true;
    bool m_reachedNearByMediaEnd = false;
    QPointer<QObject> m_renderTarget;
};
