#pragma once

#include "CMediaPlayer.h"
#include "JovAbstractMediaItem.h"

#include <QElapsedTimer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QQuickItem;
class QTimer;
class QVideoFrame;

namespace Pyra {

// Media item of a video file: its own player plays the file through a symbolic link made for this
// playback in the per-user link folder, and draws into the view "qrc:/MediaItem/JovVideoView.qml".
class JovVideoItem : public JovAbstractMediaItem
{
    Q_OBJECT
    Q_PROPERTY(QString fragmentShader READ fragmentShader CONSTANT)
public:
    static constexpr double DefaultContrast = 5.0;
    static constexpr double DefaultGamma = 1.0;
    static constexpr double Bt2020Contrast = 12.0;
    static constexpr double Bt2020Gamma = 1.1;
    // Longest time the GUI thread waits for the colour description of a loaded video.
    static constexpr int ColourReadTimeoutMs = 2000;
    // A started video that shows no picture, or whose position stands still, for the display time
    // and at least this long has failed.
    static constexpr qint64 StallBoundMs = 10000;

    explicit JovVideoItem(QObject *parent = nullptr);
    ~JovVideoItem() override;

    void createVideoPlayer();
    void setVideoPlayer(const QSharedPointer<CMediaPlayer> &player);
    [[nodiscard]] QSharedPointer<CMediaPlayer> videoPlayer() const { return m_player; }

    QQuickItem *createVisualItem() override;
    [[nodiscard]] QString mainItemId() const override;

    [[nodiscard]] bool muted() const { return m_muted; }
    [[nodiscard]] qint64 mediaDuration() const { return m_mediaDuration; }
    void setMediaDuration(qint64 duration) { m_mediaDuration = duration; }
    [[nodiscard]] bool hasMediaDuration() const { return m_mediaDuration > 0; }
    [[nodiscard]] QString colorFormatName() const { return m_colorFormatName; }
    [[nodiscard]] QStringList linkPaths() const { return m_linkPaths; }
    [[nodiscard]] QString fragmentShader() const;
    // A picture has reached the view: until then it draws nothing, so what lies below stays seen.
    [[nodiscard]] bool hasFrame() const { return m_hasFrame; }
    [[nodiscard]] bool isContentShown() const override { return m_hasFrame; }
    // How long a started video may stall before it counts as failed (see StallBoundMs).
    [[nodiscard]] qint64 stallBound() const;

    // The per-user folder of the playback links (mode 0700, owned by this user), created when
    // missing; empty with a message when no such folder can be had.
    [[nodiscard]] static QString linkFolderPath(QString *message = nullptr);
    // Removes the links of the folder whose process no longer runs: a link's name holds the id of
    // the process that made it. Runs once per process, with the first link it makes.
    static void removeStaleLinks(const QString &folder);

signals:
    void requestReleaseVideoPlayer(QSharedPointer<CMediaPlayer> videoPlayer);
    void mediaDurationChanged(qlonglong duration);
    void reachedNearByMediaEnd();
    void videoStarted();
    void firstFrameShown();
    void contrastAdjustmentBt2020Changed(bool enabled);

public slots:
    void setup() override;
    void start() override;
    void pause() override;
    void stop() override;
    void releaseResources() override;
    void setMuted(bool muted) { m_muted = muted; }

protected slots:
    void onPlayingStateChanged(QMediaPlayer::PlaybackState state);
    void onMediaStateChanged(QMediaPlayer::MediaStatus status);
    void onMediaDurationChanged(qlonglong duration);
    void onReachedNearByMediaEnd();
    void onMediaLoaded();
    void changeVideoContrastAndGamma(const QString &colorFormatName);
    void connectConfigSignals();
    void applyValuesToVisualItem(QQuickItem *item = nullptr);

protected:
    [[nodiscard]] QString itemQmlDeclaration() const override;
    QQuickItem *loadVisualItem();

private:
    // Links the node's file into the link folder under a fresh name; empty with a message on failure.
    [[nodiscard]] QString createLink(QString *message);
    void playLater();
    void watchFrames();
    void onVideoFrame(const QVideoFrame &frame);
    void watchProgress();
    void checkProgress();
    // For a back end that does not turn pictures as their stream asks (see CMediaPlayer).
    void turnPicture(int degrees);

    bool m_muted = false;
    QString m_colorFormatName;
    bool m_colourRead = false;
    bool m_hasFrame = false;
    QSharedPointer<CMediaPlayer> m_player;
    QTimer *m_playTimer = nullptr;
    // checks once a second that a started video moves on
    QTimer *m_progressTimer = nullptr;
    QElapsedTimer m_progressClock;
    qint64 m_watchedPosition = -1;
    qint64 m_mediaDuration = -1;
    QStringList m_linkPaths;
};

} // namespace Pyra
