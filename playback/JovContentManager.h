#pragma once

#include "JovCommon.h"
#include "JovDefs.h"
#include "JovFailedFiles.h"
#include "JovMediaInfo.h"
#include "ZibDataInfo.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QFileInfo;
class QTimer;

namespace Pyra {

class JovConfig;

// Decides what one screen plays and when. Lives on a worker thread of its own and talks to the
// screen side only through queued signals carrying content nodes; it never touches QML or items.
class JovContentManager : public QObject
{
    Q_OBJECT
public:
    explicit JovContentManager(QObject *parent = nullptr);
    ~JovContentManager() override;

    [[nodiscard]] JovDefs::PlayingStates state() const;

    [[nodiscard]] QSharedPointer<JovMediaInfo> createRootMediaInfo(const QString &path);
    [[nodiscard]] static QSharedPointer<JovMediaInfo> createStartupMediaInfo();
    [[nodiscard]] static QSharedPointer<JovMediaInfo> createBlankMediaInfo();
    [[nodiscard]] QSharedPointer<JovMediaInfo> getFirstMediaInfo(const QSharedPointer<JovMediaInfo> &root);
    [[nodiscard]] QSharedPointer<JovMediaInfo> getNextMediaInfo(const QSharedPointer<JovMediaInfo> &mediaInfo);

    // True when both name the same directory ("dir/" and "dir" do).
    [[nodiscard]] static bool isSameDirectory(const QString &a, const QString &b);

signals:
    void setupCompleted();
    void started();
    void paused();
    void stopped();
    void contentChanged();
    void tailTransitionStarted();
    void tailTransitionFinished();
    void stateChanged(JovDefs::PlayingStates state);
    void errorOccured(QString message, JovCommon::ErrorCode errorCode);
    void requestCreateMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal = false,
        bool skipCheckUpdate = false, bool immediatry = false);
    void requestStartMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool show = true);
    void requestPauseMediaItem(QSharedPointer<JovMediaInfo> mediaInfo);
    void requestStopMediaItem(QSharedPointer<JovMediaInfo> mediaInfo);
    void requestPurgeMediaItem(QSharedPointer<JovMediaInfo> mediaInfo);
    void requestStartTransitionTail(QSharedPointer<JovMediaInfo> mediaInfo);
    void requestChangeNextMediaItem(
        QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal = false, bool immediatry = false);
    void requestChangeCurrentMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal = false);
    void requestCorrectCurrentMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool autoStart = false);
    void mediaPageCountChanged(QString uri, uint pageCount);

public slots:
    void setup();
    void start();
    void changeToNext();
    void changeTo(int seqId);
    void pause();
    void stop();
    void quit();
    void abort();
    void onMediaItemCreated(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry = false);
    void onMediaItemMediaLoaded(QSharedPointer<JovMediaInfo> mediaInfo);
    void onMediaItemStarted(QSharedPointer<JovMediaInfo> mediaInfo);
    // The item's content is on screen (its start line): it has played.
    void onMediaItemShown(QSharedPointer<JovMediaInfo> mediaInfo);
    void onMediaItemPaused(QSharedPointer<JovMediaInfo> mediaInfo);
    void onMediaItemStopped(QSharedPointer<JovMediaInfo> mediaInfo);
    void onMediaItemMediaEnded(QSharedPointer<JovMediaInfo> mediaInfo);
    void onTransitionHeadStarted(QSharedPointer<JovMediaInfo> mediaInfo);
    void onTransitionHeadFinished(QSharedPointer<JovMediaInfo> mediaInfo);
    void onTransitionTailStarted(QSharedPointer<JovMediaInfo> mediaInfo);
    void onMediaItemFinished(QSharedPointer<JovMediaInfo> mediaInfo);
    void onNextMediaItemChanged(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry = false);
    void onCurrentMediaItemChanged(QSharedPointer<JovMediaInfo> mediaInfo);
    void onPreloadContentTimerTimeout();
    void preloadContent(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry = false);
    // reason: why the item failed, as its item told (may be empty)
    void onMediaItemErrorOccured(
        QSharedPointer<JovMediaInfo> mediaInfo, JovDefs::MediaContainer type, QString reason = QString());
    void onDataDirPathChanged(QString path, bool immediatry = false);
    void changeDataDirPath(QString path, bool immediatry = false);
    void onDataDirEntryChanged(QString dirPath);
    void onMediaPageCountUpdated(QString uri, uint pageCount);
    void onDefaultDataDirPathChanged(QString path);
    void onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo);
    void onUsingScheduleChanged();
    void onUsingDefaultPathIfEmptryScheduleChanged(bool enabled);

private slots:
    void onStateChanged(JovDefs::PlayingStates states);
    // Whether a video runs to its end is the live rule: a change re-arms what the new rule needs.
    void onVideoRuleChanged();

private:
    struct Times
    {
        qint64 display = 0;
        qint64 preload = 0;
        bool runsToEnd = false;
    };

    void setState(JovDefs::PlayingStates state);
    [[nodiscard]] Times timesOf(const QSharedPointer<JovMediaInfo> &mediaInfo) const;
    [[nodiscard]] bool isCancelRequested() const;
    void applyLocation(const QString &path);
    [[nodiscard]] QString scheduleLocation(const Nerot::ZibDataInfo::TimeInfo &timeInfo) const;
    [[nodiscard]] Nerot::ZibDataInfo::TimeInfo lookUpSchedule() const;
    [[nodiscard]] Nerot::ZibDataInfo::TimeInfo currentScheduleEntry() const;

    void armTimer(QSharedPointer<QTimer> &timer, int interval, void (JovContentManager::*handler)());
    void armPreloadTimer(int interval);
    void armDisplayTimer(int interval);
    void stopTimers();
    void emitCreate(const QSharedPointer<JovMediaInfo> &mediaInfo, bool immediatry);
    // Arms the change from the current node to the ready next one after what is left of the
    // current node's display time (at once when it has failed, or has ended and runs to its end).
    void armChange();
    [[nodiscard]] qint64 shownTime() const;
    // The node after the given one, passing over files that failed and are not due for another
    // try, and files that cannot be shown at all (a picture no decoder knows, a PDF without pages);
    // a blank node when every node met is resting, or when the content folder cannot be read.
    [[nodiscard]] QSharedPointer<JovMediaInfo> nextPlayable(const QSharedPointer<JovMediaInfo> &mediaInfo);
    [[nodiscard]] bool isPlayable(const QSharedPointer<JovMediaInfo> &mediaInfo);
    // The screen stays blank with nothing of the folder to play: one line, until something plays.
    void noteNothingPlays();
    // What to prepare after a failed item: the next playable node, or the current one once more
    // when the tries have used up the time it had for them.
    [[nodiscard]] QSharedPointer<JovMediaInfo> nextAfterFailure(const QSharedPointer<JovMediaInfo> &failed);
    // What the screen side would fail on, found without making an item; the reason is its own.
    [[nodiscard]] static bool cannotBeShown(const QSharedPointer<JovMediaInfo> &mediaInfo, QString *reason);
    void logFailure(const QSharedPointer<JovMediaInfo> &mediaInfo, const QString &reason);
    [[nodiscard]] bool hasFailed(const QSharedPointer<JovMediaInfo> &mediaInfo) const;
    // Starts the clock of the tries made to prepare the node after the current one.
    void startChain(const QSharedPointer<JovMediaInfo> &current);

    [[nodiscard]] static QString failureKey(const QSharedPointer<JovMediaInfo> &mediaInfo);
    // The node's item has played without failing: its file is forgotten, with a line when its
    // failure had been logged.
    void notePlayed(const QSharedPointer<JovMediaInfo> &mediaInfo);
    // Whether the content folder can be read; one line when that stops and one when it comes back.
    bool checkRootReadable();
    // The line of a content folder that cannot be walked: which of missing, not a folder or
    // unreadable it is, how to choose another, and the folder.
    [[nodiscard]] QString unreadableRootLine(const QFileInfo &folder, const QString &path) const;
    void forgetFailures();
    [[nodiscard]] QString rootPath() const;

    static QSharedPointer<JovMediaInfo> take(QMutex &lock, QSharedPointer<JovMediaInfo> &slot);
    static QSharedPointer<JovMediaInfo> get(QMutex &lock, const QSharedPointer<JovMediaInfo> &slot);
    static void put(QMutex &lock, QSharedPointer<JovMediaInfo> &slot, const QSharedPointer<JovMediaInfo> &node);

    JovConfig *m_config = nullptr;
    JovDefs::PlayingStates m_state = 0;
    QSharedPointer<JovMediaInfo> m_root;

    QSharedPointer<JovMediaInfo> m_current;
    QSharedPointer<JovMediaInfo> m_next;
    QSharedPointer<JovMediaInfo> m_preparing;
    QSharedPointer<JovMediaInfo> m_prepared;
    mutable QMutex m_currentLock;
    mutable QMutex m_nextLock;
    mutable QMutex m_preparingLock;
    mutable QMutex m_preparedLock;
    QMutex m_changeLock;

    QSharedPointer<QTimer> m_displayTimer;
    QSharedPointer<QTimer> m_preloadTimer;
    int m_remainingDisplayTime = -1;
    int m_remainingPreloadTime = -1;

    qint64 m_startTime = 0;
    qint64 m_pausedTotal = 0;
    QElapsedTimer m_pauseClock;
    bool m_firstItem = true;
    // the current node's media has ended: a video that runs to its end may be left
    bool m_currentEnded = false;
    bool m_quitting = false;
    // a resume has asked for the current item's start; its answer ends the pause
    bool m_resuming = false;

    // Nodes whose item failed since an item was last made without error: reports that still come
    // for them are stale.
    QList<QSharedPointer<JovMediaInfo>> m_failed;
    // the current node's item has failed
    bool m_currentFailed = false;
    // Files whose item failed, by path and page, with the time of their next try; dropped with
    // the folder.
    JovFailedFiles m_failedFiles;
    bool m_rootUnreadable = false;
    // the screen is blank because every file of the folder has failed
    bool m_nothingPlays = false;
    QElapsedTimer m_chainClock;
    qint64 m_chainBudget = 0;

    bool m_cancelRequested = false;
    mutable QMutex m_cancelLock;

    Nerot::ZibDataInfo::TimeInfo m_timeInfo;
    // the entry the scheduler announced last, whether the schedule was in use or not
    Nerot::ZibDataInfo::TimeInfo m_schedulerTimeInfo;
    bool m_hasSchedulerTimeInfo = false;
    QMutex m_pathLock;
    QString m_pendingPath;
    bool m_pending = false;
};

} // namespace Pyra
