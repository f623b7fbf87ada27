#pragma once

#include <QMediaPlayer>
#include <QPointer>

class QAudioOutput;

// A media player with its own audio output that pauses itself just before the end of the media,
// so that the last picture stays on screen.
class CMediaPlayer : public QMediaPlayer
{
    Q_OBJECT
    Q_PROPERTY(QObject *renderTarget READ renderTarget WRITE setRenderTarget NOTIFY renderTargetChanged)
public:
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

    [[nodiscard]] QObject *renderTarget() const { return m_renderTarget; }
    void setRenderTarget(QObject *target);

signals:
    void reachedNearByMediaEnd();
    void renderTargetChanged(QObject *target);

private slots:
    void onPositionChanged(qlonglong currentPos);

private:
    QAudioOutput *m_audioOutput = nullptr;
    int m_reachedThreshold = 200;
    bool m_pauseAtMediaEnd = true;
    bool m_reachedNearByMediaEnd = false;
    QPointer<QObject> m_renderTarget;
};
