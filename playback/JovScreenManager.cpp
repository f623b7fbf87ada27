/*
 * Makes, shows and swaps the media items of one screen at the request of a content manager that
 * lives on its own thread; the two talk through queued signals. An item is made in m_created,
 * usually waits in m_next, plays in m_current and ends in m_previous until the following change
 * releases it. Create, change, start and pause requests go through runRequest, because waiting for
 * content runs a nested event loop in which more requests can arrive. start, stop and pause reach
 * the content manager only after setup has connected it. quit asks it to end, and the end of its
 * thread leads to finish.
 */
#include "JovScreenManager.h"

#include "CMediaPlayer.h"
#include "JovAbstractMediaItem.h"
#include "JovAbstractTransitionItem.h"
#include "JovConfig.h"
#include "JovContentManager.h"
#include "JovFragShaderTransition.h"
#include "JovImageItem.h"
#include "JovLiveUpdater.h"
#include "JovLog.h"
#include "JovMediaInfo.h"
#include "JovMediaPlayerPool.h"
#include "JovPdfItem.h"
#include "JovTransition.h"
#include "JovVideoItem.h"
#include "JovWebItem.h"
#include "JovWebProfiles.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcScreen, "vistrela.playback.screen")

namespace Pyra {

namespace {
// Only the first set-up completion of the process may hold playback back.
bool g_setupCompletionReported = false;

// Runs a local event loop for one 100 ms step, or until the item reports ready, fails or goes: the
// first item after start-up (the logo) must not wait out a whole step when its content is there.
void waitStep(JovAbstractMediaItem *item)
{
    // The signals and the timer only end the loop and do not say which of them came, so the caller
    // tests the item again after each step. Events for this thread are handled in here, new
    // requests and quit included.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    QObject::connect(item, &JovAbstractMediaItem::isContentReadyChanged, &loop, &QEventLoop::quit);
    QObject::connect(item, &JovAbstractMediaItem::errorOccured, &loop, &QEventLoop::quit);
    QObject::connect(item, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

// Compares the shared media info and not its path: two infos for the same file count as different.
// An empty container never matches, not even a null node.
bool shows(const QSharedPointer<JovAbstractMediaItem> &item, const QSharedPointer<JovMediaInfo> &node)
{
    return item && item->mediaInfo() == node;
}
} // namespace

JovScreenManager::JovScreenManager(QQmlApplicationEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_rootContentName(JovDefs::Default_Root_Content_Name)
{
    // These types travel by value as arguments of queued signals between the two threads, so the
    // meta-object system has to know how to copy them.
    qRegisterMetaType<QSharedPointer<JovMediaInfo>>("QSharedPointer<JovMediaInfo>");
    qRegisterMetaType<JovDefs::TransitionSide>("JovDefs::TransitionSide");
    qRegisterMetaType<JovDefs::MediaContainer>("JovDefs::MediaContainer");
    qRegisterMetaType<JovDefs::PlayingStates>("Pyra::JovDefs::PlayingStates");
    qRegisterMetaType<JovCommon::ErrorCode>("Pyra::JovCommon::ErrorCode");
    qRegisterMetaType<Nerot::ZibDataInfo::TimeInfo>("Nerot::ZibDataInfo::TimeInfo");
}

JovScreenManager::~JovScreenManager()
{
    m_pending.clear();
    releaseItems();
    // A content thread still running at destruction is ended here, so no thread outlives us.
    if (m_contentThread) {
        // Disconnecting first keeps onContentThreadFinished, and with it the finished signal, from
        // being called on an object that is being destroyed. The manager lives on the content
        // thread, so its deletion is queued there and not done from here. The wait gives up after
        // 5 seconds.
        disconnect(m_contentThread, nullptr, this, nullptr);
        if (m_contentManager)
            QMetaObject::invokeMethod(m_contentManager, "deleteLater", Qt::QueuedConnection);
        m_contentThread->quit();
        m_contentThread->wait(5000);
    }
}

bool JovScreenManager::creatingMediaItem() const
{
    QMutexLocker locker(&m_creatingLock);
    return m_creatingMediaItem;
}

void JovScreenManager::setCreating(bool creating)
{
    QMutexLocker locker(&m_creatingLock);
    m_creatingMediaItem = creating;
}

bool JovScreenManager::isQuitting() const
{
    return m_quitting;
}

// Runs requests one at a time, in the order they arrive. Say the creation of A is waiting for its
// content and its nested event loop delivers "make A the next item": m_busy is 1, so that request
// is appended and returns, and the outermost call runs it once the creation has ended. Without
// this, the containers would change under a request that is still half done.
void JovScreenManager::runRequest(std::function<void()> request)
{
    if (m_busy > 0) {
        m_pending.append(std::move(request));
        return;
    }
    ++m_busy;
    request();
    --m_busy;
    while (m_busy == 0 && !m_pending.isEmpty()) {
        // Taken off the list before it runs, since the request may run an event loop that appends
        // to the list or, through quit, clears it.
        auto next = m_pending.takeFirst();
        ++m_busy;
        next();
        --m_busy;
    }
}

void JovScreenManager::setup()
{
    QMutexLocker locker(&m_controlLock);
    if (m_contentManager || m_contentThread)
        return;
    const QString name = JovCommon::getScreenManagerQmlName(m_id);
    setObjectName(name);
    JovCommon::attachObjectToQmlEngine(m_engine, this, name);

    // Made without a parent, because QObject does not move an object that has one to another
    // thread.
    m_contentManager = new JovContentManager(nullptr);
    auto *cm = m_contentManager;
    // After moveToThread the two ends live on different threads. Queued delivery runs each slot on
    // its receiver's thread, and no sender waits for an answer; replies come back as signals of
    // their own.
    const auto q = Qt::QueuedConnection;
    connect(cm, &JovContentManager::errorOccured, this, &JovScreenManager::onContentErrorOccured, q);
    connect(cm, &JovContentManager::stateChanged, this, &JovScreenManager::onContentStateChanged, q);
    connect(cm, &JovContentManager::setupCompleted, this, &JovScreenManager::onContentSetupCompleted, q);
    connect(cm, &QObject::destroyed, this, &JovScreenManager::onContentDestoryed);
    connect(cm, &JovContentManager::requestCreateMediaItem, this, &JovScreenManager::createMediaItem, q);
    connect(cm, &JovContentManager::requestChangeNextMediaItem, this, &JovScreenManager::changeNextMediaItem, q);
    connect(cm, &JovContentManager::requestChangeCurrentMediaItem, this, &JovScreenManager::changeCurrentMediaItem, q);
    connect(cm, &JovContentManager::requestStartMediaItem, this, &JovScreenManager::startMediaItem, q);
    connect(cm, &JovContentManager::requestPauseMediaItem, this, &JovScreenManager::pauseMediaItem, q);
    connect(cm, &JovContentManager::requestStopMediaItem, this, &JovScreenManager::stopMediaItem, q);
    connect(cm, &JovContentManager::requestPurgeMediaItem, this, &JovScreenManager::purgeMediaItem, q);
    connect(cm, &JovContentManager::requestStartTransitionTail, this, &JovScreenManager::startTransitionTail, q);
    connect(cm, &JovContentManager::paused, this, &JovScreenManager::onContentPaused, q);
    connect(this, &JovScreenManager::quitContent, cm, &JovContentManager::quit, q);
    connect(this, &JovScreenManager::startContent, cm, &JovContentManager::start, q);
    connect(this, &JovScreenManager::stopContent, cm, &JovContentManager::stop, q);
    connect(this, &JovScreenManager::pauseContent, cm, &JovContentManager::pause, q);
    connect(this, &JovScreenManager::mediaItemCreated, cm, &JovContentManager::onMediaItemCreated, q);
    connect(this, &JovScreenManager::mediaItemStarted, cm, &JovContentManager::onMediaItemStarted, q);
    connect(this, &JovScreenManager::mediaItemShown, cm, &JovContentManager::onMediaItemShown, q);
    connect(this, &JovScreenManager::mediaItemMediaEnded, cm, &JovContentManager::onMediaItemMediaEnded, q);
    connect(this, &JovScreenManager::nextMediaItemChanged, cm, &JovContentManager::onNextMediaItemChanged, q);
    connect(this, &JovScreenManager::currentMediaItemChanged, cm, &JovContentManager::onCurrentMediaItemChanged, q);
    connect(this, &JovScreenManager::mediaItemErrorOccured, cm, &JovContentManager::onMediaItemErrorOccured, q);
    connect(this, &JovScreenManager::currentScheduleTimeInfoChanged, cm,
            &JovContentManager::onCurrentScheduleTimeInfoChanged, q);
    connect(this, &JovScreenManager::requestCreateMediaItem, this, &JovScreenManager::createMediaItem, q);
    // A signal to this object itself: doChangeNextMediaItem uses it to ask for the change again
    // from the event loop, after its own request has returned.
    connect(this, &JovScreenManager::requestChangeNextMediaItem, this, &JovScreenManager::changeNextMediaItem, q);

    m_contentThread = new QThread();
    // The manager has moved by the time the thread starts, so its setup runs on the content
    // thread. The end runs as a chain: the destroyed manager quits the thread, the finished thread
    // deletes itself, and its destroyed signal calls onContentThreadFinished, which calls finish.
    connect(m_contentThread, &QThread::started, cm, &JovContentManager::setup);
    connect(cm, &QObject::destroyed, m_contentThread, &QThread::quit);
    connect(m_contentThread, &QThread::finished, m_contentThread, &QObject::deleteLater);
    connect(m_contentThread, &QObject::destroyed, this, &JovScreenManager::onContentThreadFinished);
    cm->moveToThread(m_contentThread);
    m_contentThread->start(QThread::InheritPriority);
    // web storage of link files that have gone is removed, also when no web page plays
    JovWebProfiles::instance()->startSweeping();
}

void JovScreenManager::start()
{
    QMutexLocker locker(&m_controlLock);
    emit startContent();
}

void JovScreenManager::stop()
{
    QMutexLocker locker(&m_controlLock);
    emit stopContent();
}

void JovScreenManager::pause()
{
    QMutexLocker locker(&m_controlLock);
    emit pauseContent();
}

void JovScreenManager::setState(JovDefs::PlayingStates state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void JovScreenManager::quit()
{
    // Set before anything else: from now on the request slots return at once, and a content wait
    // in doCreateMediaItem ends at its next check. Requests already queued are dropped with
    // m_pending.
    m_quitting = true;
    m_pending.clear();
    setState(JovDefs::PlayingState_Stopping);
    for (const auto &item : {m_current, m_next, m_previous, m_created}) {
        if (item)
            item->stop();
    }
    if (!m_contentThread) {
        // Never set up: there is no content thread whose end would finish the quit.
        finish();
        return;
    }
    emit quitContent();
}

void JovScreenManager::finish()
{
    setState(JovDefs::PlayingState_Stopped);
    releaseItems();
    qCDebug(lcScreen) << "screen manager finished";
    // finish can be reached more than once, for example by quit being called again after the
    // thread has gone; the signal is sent the first time only.
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

void JovScreenManager::releaseItems()
{
    m_current.reset();
    m_next.reset();
    m_previous.reset();
    m_created.reset();
}

void JovScreenManager::moveMediaItem(QSharedPointer<JovAbstractMediaItem> *fromMedia,
                                     QSharedPointer<JovAbstractMediaItem> *toMedia)
{
    // A move onto itself has to stop here, or the reset below would lose the item. Otherwise the
    // target gives up what it held, and an empty source leaves both containers empty.
    if (!fromMedia || !toMedia || fromMedia == toMedia)
        return;
    *toMedia = *fromMedia;
    fromMedia->reset();
}

void JovScreenManager::onTransitionStarted(QString, JovDefs::TransitionSide) {}
void JovScreenManager::onTransitionStopped(QString, JovDefs::TransitionSide) {}
void JovScreenManager::onTransitionStarted(JovAbstractTransitionItem *) {}
void JovScreenManager::onTransitionStopped(JovAbstractTransitionItem *) {}

void JovScreenManager::onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo)
{
    qCDebug(lcScreen).noquote() << "onCurrentScheduleTimeInfoChanged: " + timeInfo.toString(QStringLiteral(", "));
    emit currentScheduleTimeInfoChanged(timeInfo);
}

void JovScreenManager::onContentErrorOccured(QString message, JovCommon::ErrorCode errorCode)
{
    emit errorOccured(message, errorCode);
}

void JovScreenManager::onContentStateChanged(JovDefs::PlayingStates state)
{
    setState(state);
}

void JovScreenManager::onContentSetupCompleted()
{
    setState(JovDefs::PlayingState_SetUp);
    if (!g_setupCompletionReported) {
        g_setupCompletionReported = true;
        bool abort = false;
        // The receiver gets the address of a local variable, so it must be connected directly and
        // set the value before emit returns. When it does, the automatic start is left out and
        // playback waits for start().
        emit setupCompleted(&abort);
        if (abort)
            return;
    }
    if (m_autoStartAfterSetup)
        emit startContent();
}

void JovScreenManager::onContentDestoryed()
{
    m_contentManager = nullptr;
}

void JovScreenManager::onContentThreadFinished()
{
    // The thread object is deleting itself. With the pointer cleared, the destructor leaves it
    // alone and a later quit goes straight to finish.
    m_contentThread = nullptr;
    finish();
}

void JovScreenManager::onContentPaused() {}

QSharedPointer<JovAbstractMediaItem> JovScreenManager::getMediaContainer(JovAbstractMediaItem *item,
                                                                         JovDefs::MediaContainer *type)
{
    const std::pair<const QSharedPointer<JovAbstractMediaItem> *, JovDefs::MediaContainer> slotTable[] = {
        {&m_current, JovDefs::MediaContainer_Current},
        {&m_next, JovDefs::MediaContainer_Next},
        {&m_created, JovDefs::MediaContainer_Created},
        {&m_previous, JovDefs::MediaContainer_Previous},
    };
    for (const auto &[slot, container] : slotTable) {
        // Without the test for null, a null item would match the first empty container, whose
        // data() is null as well.
        if (item && slot->data() == item) {
            if (type)
                *type = container;
            return *slot;
        }
    }
    if (type)
        *type = JovDefs::MediaContainer_None;
    return {};
}

void JovScreenManager::onMediaItemErrorOccured(JovAbstractMediaItem *item)
{
    JovDefs::MediaContainer container = JovDefs::MediaContainer_None;
    const auto found = getMediaContainer(item, &container);
    // An item still being made is in no container yet, so its error finds nothing here and is not
    // sent; doCreateMediaItem sends it once the item has its place in m_created.
    if (found)
        emit mediaItemErrorOccured(found->mediaInfo(), container, found->errorReason());
}

void JovScreenManager::onHeadTransitionFinished(JovAbstractMediaItem *item)
{
    qCDebug(lcScreen) << "onHeadTransitionFinished";
    // A transition may end after the screen has moved on. Its item is then no longer current, and
    // m_previous must not be touched on its behalf.
    if (!item || m_current.data() != item || !m_previous)
        return;
    qCDebug(lcScreen) << "onHeadTransitionFinished 2";
    m_previous->setVisible(false);
    m_previous->stop();
}

void JovScreenManager::onMediaItemReachedToEnd(QSharedPointer<JovMediaInfo> mediaInfo)
{
    if (shows(m_current, mediaInfo))
        emit mediaItemMediaEnded(mediaInfo);
}

void JovScreenManager::createMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal, bool skipCheckUpdate,
                                       bool immediatry)
{
    if (isQuitting())
        return;
    // Captured by value, since the request may run long after this call has returned; the copied
    // pointer keeps the media info alive until then.
    runRequest([=] { doCreateMediaItem(mediaInfo, noSignal, skipCheckUpdate, immediatry); });
}

void JovScreenManager::doCreateMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal,
                                         bool skipCheckUpdate, bool immediatry)
{
    setCreating(true);
    // Clears the flag on each way out, the early returns below included.
    struct Guard {
        JovScreenManager *self;
        ~Guard() { self->setCreating(false); }
    } guard{this};

    QQuickItem *host = JovCommon::getItem(m_engine, m_rootContentName);
    if (!host) {
        emit errorOccured(tr("A critical error occured. The 'rootContent' could not be found."),
                          JovCommon::ErrorCode_Critical);
        return;
    }
    if (!node)
        return;

    const QString path = JovCommon::normalizeToFilePath(node->uri());
    if (!skipCheckUpdate) {
        // One live update per file: a second request waits for the first one's item.
        if (m_liveUpdates.contains(path))
            return;
        // An update waits beside the media file under the same name with one more extension. When
        // it is there, this call makes no item: the updater takes over, and its finished signal
        // starts the creation again with the flags it hands back.
        const QString updatePath = QStringLiteral("%1.%2").arg(path, JovDefs::Extension_ToUpdate_File);
        if (QFileInfo(updatePath).isFile()) {
            m_liveUpdates.insert(path);
            auto *updater = new JovLiveUpdater(node, m_current, m_previous, nullptr);
            connect(updater, &JovLiveUpdater::finished, this,
                    [this, path](QSharedPointer<JovMediaInfo> done, bool doneNoSignal, bool doneSkip) {
                        // The path is freed first; otherwise the new creation, if it checks for
                        // updates again, would take the file for one still being updated and
                        // return.
                        m_liveUpdates.remove(path);
                        createMediaItem(done, doneNoSignal, doneSkip, false);
                    });
            updater->startAsync();
            return;
        }
    }

    if (node->type() == JovDefs::MediaType_PDF && node->pageNumber() > node->pageCount())
        qCDebug(lcScreen) << "Invalid Page Number, pageCount:" << node->pageNumber() << node->pageCount();

    JovAbstractMediaItem *item = nullptr;
    // video and web stay null for the other types; the steps below that differ by type test these
    // pointers.
    JovVideoItem *video = nullptr;
    JovWebItem *web = nullptr;
    switch (node->type()) {
    case JovDefs::MediaType_Image:
        item = new JovImageItem(this);
        break;
    case JovDefs::MediaType_Video:
        item = video = new JovVideoItem(this);
        break;
    case JovDefs::MediaType_Web:
        item = web = new JovWebItem(this);
        break;
    case JovDefs::MediaType_PDF:
        item = new JovPdfItem(this);
        break;
    default:
        emit errorOccured(tr("This media type is not supported."), JovCommon::ErrorCode_Warning);
        return;
    }

    connect(item, &JovAbstractMediaItem::errorOccured, this, &JovScreenManager::onMediaItemErrorOccured);
    connect(item, &JovAbstractMediaItem::headTransitionFinished, this, &JovScreenManager::onHeadTransitionFinished);
    item->setMediaInfo(node);
    item->setEngine(m_engine);
    item->setScreenId(m_id);

    if (video) {
        connect(video, &JovVideoItem::requestReleaseVideoPlayer, this, &JovScreenManager::releaseVideoPlayer);
        // Every end is reported: whether the video's own end ends its display is the content
        // manager's live rule, and the settings may change while the video plays.
        connect(video, &JovAbstractMediaItem::reachedToEnd, this, &JovScreenManager::onMediaItemReachedToEnd);
        // Called after the connections are made, so a signal sent while the player is being set up
        // already has its receiver.
        video->createVideoPlayer();
    }

    QQuickItem *view = item->createVisualItem();
    if (!view) {
        delete item;
        emit errorOccured(tr("A critical error occured. The content item could not be created."),
                          JovCommon::ErrorCode_Critical);
        return;
    }
    // The item is made out of sight. doStartMediaItem lifts it to z order 7 and undoes the same
    // property as here, visibility for a video and opacity for the rest, so the two places must
    // agree.
    item->setZOrder(-1);
    if (video)
        item->setVisible(false);
    else
        item->setOpacity(0);
    view->setParentItem(host);

    // From here the shared pointers own the item, while the failure path above could still delete
    // it directly. This manager is its QObject parent too, but a deleted child takes itself off
    // its parent's list, so it is not deleted twice.
    QSharedPointer<JovAbstractMediaItem> created(item);
    // In place before the wait starts, so that an error raised during the wait is found by
    // getMediaContainer. An item left here by an earlier creation is released.
    m_created = created;
    // an error while the item was made, before it had a place, has not been told yet
    if (item->hasErrorOccured())
        emit mediaItemErrorOccured(node, JovDefs::MediaContainer_Created, item->errorReason());

    // a web page is not waited for: it goes on loading while the item before it plays out, and a
    // page that never answers holds nothing back; nor does the engine run inside a wait here
    bool wait = true;
    if (web) {
        node->setWebUrl(web->webUrl());
        wait = false;
    }
    if (wait && !created->isContentReady()) {
        // The time is tested between steps of at most 100 ms, so a step begun just inside
        // ContentWaitMs can carry the wait about that much past it. Running out of time is no
        // error: the item is kept and reported as created although it is not ready.
        QElapsedTimer clock;
        clock.start();
        QPointer<JovAbstractMediaItem> guardItem(item);
        // an item that has failed is reported as created at once: its error has gone ahead
        while (guardItem && !guardItem->isContentReady() && !guardItem->hasErrorOccured()
               && clock.elapsed() <= ContentWaitMs && !m_quitting) {
            const auto itemNode = guardItem->mediaInfo();
            if (!itemNode)
                break;
            const auto type = itemNode->type();
            if (type != JovDefs::MediaType_Image && type != JovDefs::MediaType_Video
                && type != JovDefs::MediaType_Web && type != JovDefs::MediaType_PDF)
                break;
            waitStep(guardItem);
        }
    }
    // This reference kept the item alive through the wait, in which finish may have emptied
    // m_created. It is dropped before the signal, so that the containers hold the item from here
    // on.
    created.reset();
    // The change requests create with noSignal set, as they answer with signals of their own.
    if (!noSignal)
        emit mediaItemCreated(node, immediatry);
}

void JovScreenManager::changeNextMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal, bool immediatry)
{
    if (isQuitting())
        return;
    runRequest([=] { doChangeNextMediaItem(mediaInfo, noSignal, immediatry); });
}

void JovScreenManager::doChangeNextMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal, bool immediatry)
{
    if (!m_created)
        return;
    // The usual case: the created item is the one asked for and only changes its place. If it
    // belongs to another node, the wanted item is made now and the change is asked for again,
    // unless a live update of its file is under way.
    if (shows(m_created, node)) {
        m_nextRetries.remove(node.data());
        moveMediaItem(&m_created, &m_next);
        if (!noSignal)
            emit nextMediaItemChanged(node, immediatry);
        return;
    }
    if (node && m_liveUpdates.contains(JovCommon::normalizeToFilePath(node->uri())))
        return; // the update's own creation reports the item
    // Counts the tries for one node, starting from 0 when the entry is new. If MaxNextRetries were
    // 3, tries 1 to 3 would each make the item again and the fourth would report the error.
    // Success and giving up both remove the entry, so a later round starts afresh.
    int &tries = m_nextRetries[node.data()];
    if (++tries > MaxNextRetries) {
        m_nextRetries.remove(node.data());
        qCWarning(lcScreen) << "could not prepare the next item, skipping it:" << (node ? node->uri() : QString());
        emit mediaItemErrorOccured(node, JovDefs::MediaContainer_Next, tr("The item could not be made."));
        return;
    }
    // Called directly: createMediaItem would only queue the work behind the request that is
    // running now.
    doCreateMediaItem(node, true, false, false);
    emit requestChangeNextMediaItem(node, false, immediatry);
}

void JovScreenManager::changeCurrentMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool noSignal)
{
    if (isQuitting())
        return;
    runRequest([=] { doChangeCurrentMediaItem(mediaInfo, noSignal); });
}

void JovScreenManager::doChangeCurrentMediaItem(const QSharedPointer<JovMediaInfo> &node, bool noSignal)
{
    setState(m_current ? JovDefs::PlayingState_Starting | JovDefs::PlayingState_Started
                       : JovDefs::PlayingState_Starting);
    // Releases the item that was previous until now. When nothing was playing, m_previous ends up
    // empty too, and no transition is made.
    moveMediaItem(&m_current, &m_previous);
    if (shows(m_next, node)) {
        moveMediaItem(&m_next, &m_current);
    } else {
        // The wanted item was not prepared, so it is made on the spot, and this request can last
        // as long as the content wait. m_current can still be empty afterwards, which is why the
        // code below and doStartMediaItem test it.
        doCreateMediaItem(node, true, false, false);
        moveMediaItem(&m_created, &m_current);
    }
    if (m_current && m_previous) {
        createTransition(JovDefs::TransitionSide_Head, m_current, m_previous);
        // The previous item is stopped here but not hidden; onHeadTransitionFinished or
        // hidePreviousBelow does that later, once the new item can cover it.
        if (m_current && m_previous)
            m_previous->stop();
    }
    if (!noSignal)
        emit currentMediaItemChanged(node);
}

void JovScreenManager::createTransition(JovDefs::TransitionSide side,
                                        const QSharedPointer<JovAbstractMediaItem> &target,
                                        const QSharedPointer<JovAbstractMediaItem> &other)
{
    const JovConfig *config = JovConfig::instance();
    if (!config || !target || !other)
        return;
    // Leaving without a transition is a normal outcome here and below: the target then has no head
    // transition, and doStartMediaItem has the previous item hidden instead.
    if (config->disableHeadTransitionOnVideo() && target->mediaInfo()
        && target->mediaInfo()->type() == JovDefs::MediaType_Video)
        return;
    const int type = config->transTypeNumber();
    if (type == JovDefs::TransitionType_None)
        return;

    JovTransition value;
    value.setSide(side);
    value.setTypeNumber(type);
    value.setDirections(config->transDirections());
    value.setDuration(config->transDuration());
    value.setColor(config->transColor());
    value.setAngle(config->transAngle());

    // Only types 2 to 10 and -1 go on to the shader item. Type 1 or 11, for example, returns here,
    // and the items change just as they do with no transition.
    if (!((type >= 2 && type <= 10) || type == -1))
        return; // "common" changes without an effect

    auto *transition = new JovFragShaderTransition(nullptr);
    transition->setScreenManager(this);
    transition->setEngine(m_engine);
    transition->setScreenId(m_id);
    transition->setSide(side);
    transition->setParentItem(target->parentItem());
    transition->setTargetVisualItem(target->visualItem());
    transition->setPreviousVisualItem(other->visualItem());
    transition->setTargetVisualItemId(target->baseItemId());
    transition->setPreviousVisualItemId(other->baseItemId());
    transition->setTransition(value);
    target->setHeadTransitionItem(transition);
    if (!transition->createItem()) {
        // The target was given the transition before createItem ran, so it has to let go of it
        // before the delete, or it would keep a pointer to a dead object.
        target->setHeadTransitionItem(nullptr);
        delete transition;
    }
}

void JovScreenManager::startMediaItem(QSharedPointer<JovMediaInfo> mediaInfo, bool show)
{
    if (isQuitting())
        return;
    runRequest([=] { doStartMediaItem(mediaInfo, show); });
}

void JovScreenManager::doStartMediaItem(const QSharedPointer<JovMediaInfo> &node, bool show)
{
    // A start may come for an item that was never made current. The change is then done here
    // without its own signal, and mediaItemStarted is the answer to the request.
    if (!shows(m_current, node))
        doChangeCurrentMediaItem(node, true);
    if (!m_current)
        return;
    // A reference of its own, so the item outlives this call even if m_current changes. The paused
    // state is read before start(), which may change it.
    const QSharedPointer<JovAbstractMediaItem> item = m_current;
    // a paused item that goes on has had its start line
    const bool resumed = item->state() & JovDefs::PlayingState_Paused;
    item->setZOrder(7);
    if (qobject_cast<JovVideoItem *>(item.data()))
        item->setVisible(show);
    else
        item->setOpacity(show ? 1.0 : 0.0);
    item->start();

    // With a running head transition the previous item has to stay visible, and
    // onHeadTransitionFinished hides it at the end. Without one, or with type 0, nothing else
    // would hide it.
    const JovAbstractTransitionItem *head = item->headTransitionItem();
    if ((!head || head->transition().typeNumber() == 0) && m_previous)
        hidePreviousBelow(item);

    const auto shown = item->mediaInfo();
    if (shown)
        qCDebug(lcScreen).noquote() << "MediaItem Started: " + shown->uri();
    if (!resumed)
        logStartWhenShown(item);
    emit mediaItemStarted(shown);
}

void JovScreenManager::logStartWhenShown(const QSharedPointer<JovAbstractMediaItem> &item)
{
    const auto node = item->mediaInfo();
    // An item marked onlyOnce or one that has failed gets neither a log line nor mediaItemShown.
    if (!node || node->onlyOnce() || item->hasErrorOccured())
        return;
    if (item->isContentShown()) {
        noteShown(node);
        return;
    }
    const QPointer<JovAbstractMediaItem> started(item.data());
    // one waiting line per item, however often it is started before it shows
    disconnect(item.data(), &JovAbstractMediaItem::contentShown, this, nullptr);
    // The item must still be current and without error when its content shows; one swapped out
    // before that leaves no line. A lambda cannot be named in a disconnect, so the one above drops
    // each contentShown connection to this object, and any other handler connected here would go
    // with it.
    connect(item.data(), &JovAbstractMediaItem::contentShown, this, [this, started] {
        if (started && m_current.data() == started.data() && !started->hasErrorOccured())
            noteShown(started->mediaInfo());
    }, Qt::SingleShotConnection);
}

void JovScreenManager::noteShown(const QSharedPointer<JovMediaInfo> &node)
{
    emit mediaItemShown(node);
    QString line = tr("Type: %1; Path: %2").arg(node->typeAsString(), node->uriAsNativePath());
    // The address was stored in the node by doCreateMediaItem when the web item was made.
    if (node->type() == JovDefs::MediaType_Web)
        line += tr("; Url: %1").arg(node->webUrl());
    else if (node->type() == JovDefs::MediaType_PDF)
        line += tr("; Page: %1").arg(node->pageNumber());
    JovLog::cStart(line);
}

// Without a transition the previous item goes at once, except below a video without a picture
// yet: it stays until the first frame, or at most FirstFrameWaitMs, so no black shows between.
void JovScreenManager::hidePreviousBelow(const QSharedPointer<JovAbstractMediaItem> &item)
{
    auto *video = qobject_cast<JovVideoItem *>(item.data());
    // m_previous is used without a test; the caller has made sure that it is set.
    if (!video || video->hasFrame()) {
        m_previous->setVisible(false);
        return;
    }
    const QPointer<JovAbstractMediaItem> shown(item.data());
    const QSharedPointer<JovAbstractMediaItem> previous = m_previous;
    // Held weakly, so the waiting lambda does not keep the previous item and its resources alive
    // after the containers have let it go.
    const QWeakPointer<JovAbstractMediaItem> below = previous;
    // Can run twice, for the first frame and for the timer, whichever comes first. It acts only
    // while the same two items are still current and previous; after a further change it does
    // nothing, and a second run merely hides what is already hidden.
    auto hide = [this, shown, below] {
        const QSharedPointer<JovAbstractMediaItem> previous = below.toStrongRef();
        if (shown && m_current.data() == shown.data() && previous && m_previous == previous)
            previous->setVisible(false);
    };
    connect(video, &JovVideoItem::firstFrameShown, this, hide, Qt::SingleShotConnection);
    QTimer::singleShot(FirstFrameWaitMs, this, hide);
}

void JovScreenManager::pauseMediaItem(QSharedPointer<JovMediaInfo> mediaInfo)
{
    if (isQuitting())
        return;
    // Queued like the other requests, so a pause that arrives during a creation waits for it. The
    // node is compared when the request runs, and a pause for an item no longer current has no
    // effect.
    runRequest([=] {
        if (shows(m_current, mediaInfo))
            m_current->pause();
    });
}

void JovScreenManager::stopMediaItem(QSharedPointer<JovMediaInfo>) {}
void JovScreenManager::purgeMediaItem(QSharedPointer<JovMediaInfo>) {}
void JovScreenManager::startTransitionTail(QSharedPointer<JovMediaInfo>) {}

void JovScreenManager::releaseVideoPlayer(QSharedPointer<CMediaPlayer> player)
{
    if (!player)
        return;
    // Cuts the player off from its receivers first, so that stopping and emptying it is not taken
    // for an event of the item that gave it up.
    disconnect(player.data(), nullptr, nullptr, nullptr);
    // The lambda holds a reference, which keeps the player alive until it has run. The player is
    // stopped and its source cleared before it goes back, as giveBack expects; if the pool is
    // full, it is deleted with its last reference.
    const auto empty = [player] {
        player->stop();
        player->setSource(QUrl());
        player->park();
        if (JovMediaPlayerPool *pool = JovMediaPlayerPool::instance())
            pool->giveBack(player);
    };
    if (player->playbackState() != QMediaPlayer::PlayingState) {
        empty();
        return;
    }
    // stopping a playing pipeline blocks this thread until its sink gives up waiting for this
    // thread (a third of a second or more); paused, it empties at once
    player->pause();
    // This object is the timer's context: if it goes before PlayerSettleMs is over, the lambda is
    // dropped unrun, and its reference to the player with it, so the player does not return to the
    // pool.
    QTimer::singleShot(PlayerSettleMs, this, empty);
}

} // namespace Pyra
