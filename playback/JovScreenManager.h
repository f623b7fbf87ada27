#pragma once

#include "JovCommon.h"
#include "JovDefs.h"
#include "ZibDataInfo.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <functional>

class QQmlApplicationEngine;
class QThread;
class CMediaPlayer;

namespace Pyra {

class JovMediaInfo;
class JovAbstractMediaItem;
class JovAbstractTransitionItem;
class JovContentManager;

// The GUI-thread half of playback for one window: publishes itself as "screen_<id>", runs the
// content manager on a worker thread and carries out its requests: creating each node's media
// item in "rootContent", moving items created -> next -> current -> previous with head
// transitions, starting, pausing and stopping them, and quitting in order.
class JovScreenManager : public QObject
{
    Q_OBJECT
public:
    explicit JovScreenManager(QQmlApplicationEngine *engine, QObject *parent = nullptr);
    ~JovScreenManager() override;

    [[nodiscard]] int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    [[nodiscard]] QQmlApplicationEngine *engine() const { return m_engine; }
    void setEngine(QQmlApplicationEngine *engine) { m_engine = engine; }
    [[nodiscard]] bool autoStartAfterSetup() const { return m_autoStartAfterSetup; }
    void setAutoStartAfterSetup(bool value) { m_autoStartAfterSetup = value; }
    [[nodiscard]] QString rootContentName() const { return m_rootContentName; }
    void setRootContentName(const QString &name) { m_rootContentName = name; }
    [[nodiscard]] JovDefs::PlayingStates state() const { return m_state; }
    [[nodiscard]] bool creatingMediaItem() const;
    [[nodiscard]] JovContentManager *contentManager() const { return m_contentManager; }

    // The item and its slot when a slot holds it (looked for in current, next, created, previous).
    QSharedPointer<JovAbstractMediaItem> getMediaContainer(JovAbstractMediaItem *item, JovDefs::MediaContainer *type);
    void createTransition(JovDefs::TransitionSide side, const QSharedPointer<JovAbstractMediaItem> &target,
                          const QSharedPointer<JovAbstractMediaItem> &other);

    [[nodiscard]] QSharedPointer<JovAbstractMediaItem> currentItem() const { return m_current; }
    [[nodiscard]] QSharedPointer<JovAbstractMediaItem> previousItem() const { return m_previous; }
    [[nodiscard]] QSharedPointer<JovAbstractMediaItem> nextItem() const { return m_next; }
    [[nodiscard]] QSharedPointer<JovAbstractMediaItem> createdItem() const { return m_created; }

    // A request whose item cannot be made is retried at most this often before it is reported.
    static constexpr int MaxNextRetries = 3;
    static constexpr int ContentWaitMs = 5000;
    // longest time the previous item stays below a video that has no picture yet
    static constexpr int FirstFrameWaitMs = 1000;
    // time a released player that was still playing gets to settle in its pause before it is emptied
    static constexpr int PlayerSettleMs = 300;

signals:
    void stateChanged(Pyra::JovDefs::PlayingStates state);
    void errorOccured(QString message, Pyra::JovCommon::ErrorCode errorCode);
    void quitContent();
    void startContent();
    void stopContent();
    void pauseContent();
    void finished();
    void mediaItemCreated(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool immediatry);
    void mediaItemMediaLoaded(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void mediaItemStarted(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    // The current item's content is on screen: its start line is written.
    void mediaItemShown(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void mediaItemPaused(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void mediaItemStopped(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void mediaItemMediaEnded(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void nextMediaItemChanged(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool immediatry);
    void currentMediaItemChanged(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void transitionHeadStarted(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void transitionHeadFinished(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void transitionTailStarted(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void mediaItemFinished(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void requestCreateMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal, bool skipCheckUpdate,
                                bool immediatry);
    void requestChangeNextMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal, bool immediatry);
    // reason: what the item said about its failure (may be empty)
    void mediaItemErrorOccured(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, Pyra::JovDefs::MediaContainer type,
                               QString reason);
    void currentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeIfo);
    void setupCompleted(bool *isAbort);

public slots:
    void setup();
    void start();
    void stop();
    void pause();
    void setState(Pyra::JovDefs::PlayingStates state);
    void quit();
    void moveMediaItem(QSharedPointer<Pyra::JovAbstractMediaItem> *fromMedia,
                       QSharedPointer<Pyra::JovAbstractMediaItem> *toMedia);
    void onTransitionStarted(QString transitionId, Pyra::JovDefs::TransitionSide transitionSide);
    void onTransitionStopped(QString transitionId, Pyra::JovDefs::TransitionSide transitionSide);
    void onTransitionStarted(Pyra::JovAbstractTransitionItem *trans);
    void onTransitionStopped(Pyra::JovAbstractTransitionItem *trans);
    void onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo);

private slots:
    void onContentErrorOccured(QString message, Pyra::JovCommon::ErrorCode errorCode);
    void onContentStateChanged(Pyra::JovDefs::PlayingStates state);
    void onContentSetupCompleted();
    void onContentDestoryed();
    void onContentThreadFinished();
    void onContentPaused();
    void onMediaItemErrorOccured(Pyra::JovAbstractMediaItem *item);
    void onHeadTransitionFinished(Pyra::JovAbstractMediaItem *item);
    void onMediaItemReachedToEnd(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void createMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal, bool skipCheckUpdate,
                         bool immediatry);
    void changeNextMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal, bool immediatry);
    void changeCurrentMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool noSignal);
    void startMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo, bool show);
    void pauseMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void stopMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void purgeMediaItem(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void startTransitionTail(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void releaseVideoPlayer(QSharedPointer<CMediaPlayer> player);

private:
    // Requests of the content manager run one at a time: one that arrives while another waits in
    // its local event loop is queued and runs, in order, once that one has returned.
    void runRequest(std::function<void()> request);
    void doCreateMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal, bool skipCheckUpdate,
                           bool immediatry);
    void doChangeNextMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal, bool immediatry);
    void doChangeCurrentMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal);
    void doStartMediaItem(const QSharedPointer<JovMediaInfo> &node, bool show);
    void hidePreviousBelow(const QSharedPointer<JovAbstractMediaItem> &item);
    // Proof of play: the start line is written once the item shows its content, and never for an
    // item that fails or leaves the screen before that.
    void logStartWhenShown(const QSharedPointer<JovAbstractMediaItem> &item);
    // Writes the start line of the item on screen and tells the content side it has played.
    void noteShown(const QSharedPointer<JovMediaInfo> &node);
    void setCreating(bool creating);
    void releaseItems();
    void finish();
    [[nodiscard]] bool isQuitting() const;

    int m_id = 1;
    QQmlApplicationEngine *m_engine = nullptr;
    JovDefs::PlayingStates m_state = 0;
    bool m_autoStartAfterSetup = true;
    QString m_rootContentName;
    JovContentManager *m_contentManager = nullptr;
    QThread *m_contentThread = nullptr;
    QSharedPointer<JovAbstractMediaItem> m_current;
    QSharedPointer<JovAbstractMediaItem> m_previous;
    QSharedPointer<JovAbstractMediaItem> m_next;
    QSharedPointer<JovAbstractMediaItem> m_created;
    bool m_creatingMediaItem = false;
    mutable QMutex m_creatingLock;
    QMutex m_controlLock;

    int m_busy = 0;
    QList<std::function<void()>> m_pending;
    QSet<QString> m_liveUpdates;
    QHash<const JovMediaInfo *, int> m_nextRetries;
    bool m_quitting = false;
    bool m_finished = false;
};

} // namespace Pyra
