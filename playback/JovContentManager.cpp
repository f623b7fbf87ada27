#include "JovContentManager.h"

#include "JovConfig.h"
#include "JovLog.h"
#include "TeskPdfCache.h"
#include "ZibScheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <limits>

namespace Pyra {

namespace {
Q_LOGGING_CATEGORY(lcContentManager, "vistrela.playback.content")

const QString StartupLogoUri = QStringLiteral("qrc:///images/vistrela_a08.svg");
constexpr qint64 OnlyOnceDuration = 2000;
constexpr int RetryInterval = 100;
constexpr int PendingLocationDelay = 500;
// how often a blank screen looks for something to play
constexpr int BlankRecheckInterval = 1000;
// the time taken as left of a video that runs to its end while its length is not known yet
constexpr qint64 UnknownLengthLeftMs = 1000;

// The failed-file memory compares the wall clock with file times, and waits on the monotonic one.
JovFailedFiles::Time now()
{
    return { QDateTime::currentMSecsSinceEpoch(), QDeadlineTimer::current().deadline() };
}

// What is on screen is timed on the monotonic clock: a clock set back or ahead changes no display time.
qint64 steadyNow()
{
    return QDeadlineTimer::current().deadline();
}

int clampInterval(qint64 ms)
{
    return int(qBound(qint64(0), ms, qint64(std::numeric_limits<int>::max())));
}

bool isBlank(const QSharedPointer<JovMediaInfo> &node)
{
    return node && node->onlyOnce() && node->uri().isEmpty();
}
} // namespace

JovContentManager::JovContentManager(QObject *parent)
    : QObject(parent)
{
    connect(Lumo::TeskPdfCache::instance(), &Lumo::TeskPdfCache::pageCountChanged, this,
        &JovContentManager::onMediaPageCountUpdated);
    connect(this, &JovContentManager::stateChanged, this, &JovContentManager::onStateChanged);
}

JovContentManager::~JovContentManager()
{
    // the timers live on the manager's thread; deleted elsewhere, its loop has already ended
    if (thread() == QThread::currentThread())
        stopTimers();
    m_root.reset();
    m_pendingPath.clear();
    m_pending = false;
}

JovDefs::PlayingStates JovContentManager::state() const
{
    return m_state;
}

void JovContentManager::setState(JovDefs::PlayingStates state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
    if (state & JovDefs::PlayingState_Paused)
        emit paused();
    if (state & JovDefs::PlayingState_Stopped)
        emit stopped();
}

// ---- node slots ----

QSharedPointer<JovMediaInfo> JovContentManager::take(QMutex &lock, QSharedPointer<JovMediaInfo> &slot)
{
    QMutexLocker locker(&lock);
    QSharedPointer<JovMediaInfo> node = slot;
    slot.reset();
    return node;
}

QSharedPointer<JovMediaInfo> JovContentManager::get(QMutex &lock, const QSharedPointer<JovMediaInfo> &slot)
{
    QMutexLocker locker(&lock);
    return slot;
}

void JovContentManager::put(QMutex &lock, QSharedPointer<JovMediaInfo> &slot, const QSharedPointer<JovMediaInfo> &node)
{
    QMutexLocker locker(&lock);
    slot = node;
}

// ---- node makers ----

QSharedPointer<JovMediaInfo> JovContentManager::createRootMediaInfo(const QString &path)
{
    QSharedPointer<JovMediaInfo> root = JovMediaInfo::createNode();
    root->setConfig(m_config);
    root->setUri(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
    root->setType(JovDefs::MediaType_Folder);
    if (m_firstItem) {
        m_firstItem = false;
        QSharedPointer<JovMediaInfo> startup = createStartupMediaInfo();
        root->addMediaInfoChild(startup);
    }
    root->updateChildren();
    return root;
}

QSharedPointer<JovMediaInfo> JovContentManager::createStartupMediaInfo()
{
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    node->setUri(StartupLogoUri);
    node->setType(JovDefs::MediaType_Image);
    node->setOnlyOnce(true);
    node->setDuration(OnlyOnceDuration);
    return node;
}

QSharedPointer<JovMediaInfo> JovContentManager::createBlankMediaInfo()
{
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    node->setUri(QString());
    node->setType(JovDefs::MediaType_Image);
    node->setOnlyOnce(true);
    node->setDuration(OnlyOnceDuration);
    return node;
}

QSharedPointer<JovMediaInfo> JovContentManager::getFirstMediaInfo(const QSharedPointer<JovMediaInfo> &root)
{
    if (!root)
        return {};
    QSharedPointer<JovMediaInfo> first = root->firstMediaInfoChild();
    return first ? first : createBlankMediaInfo();
}

QSharedPointer<JovMediaInfo> JovContentManager::getNextMediaInfo(const QSharedPointer<JovMediaInfo> &mediaInfo)
{
    if (isCancelRequested())
        return {};
    const QSharedPointer<JovMediaInfo> parent = mediaInfo ? mediaInfo->mediaInfoParent() : nullptr;
    if (parent) {
        QSharedPointer<JovMediaInfo> next = parent->nextMediaInfoChild(mediaInfo, false);
        return next ? next : createBlankMediaInfo();
    }
    return getFirstMediaInfo(m_root);
}

bool JovContentManager::isSameDirectory(const QString &a, const QString &b)
{
    const QString pathA = QDir::cleanPath(QDir::fromNativeSeparators(a));
    const QString pathB = QDir::cleanPath(QDir::fromNativeSeparators(b));
    if (pathA == pathB)
        return true;
    const QFileInfo infoA(pathA);
    const QFileInfo infoB(pathB);
    if (infoA.exists() && infoB.exists())
        return infoA.canonicalFilePath() == infoB.canonicalFilePath();
    if (!infoA.exists() && !infoB.exists())
        return QDir::cleanPath(infoA.absoluteFilePath()) == QDir::cleanPath(infoB.absoluteFilePath());
    return false;
}

// ---- set-up and locations ----

void JovContentManager::setup()
{
    m_config = JovConfig::instance();
    if (!m_config) {
        emit errorOccured(tr("The configuration dose not exist at Content Manager."), JovCommon::ErrorCode_Critical);
        return;
    }
    if (m_state != 0)
        setState(0);
    m_startTime = steadyNow();
    m_pausedTotal = 0;

    QString path;
    if (m_config->usingSchedule()) {
        m_timeInfo = currentScheduleEntry();
        path = scheduleLocation(m_timeInfo);
    } else {
        path = m_config->dataDirPath();
    }

    if (!path.isEmpty()) {
        JovLog::notice(tr("Data folder path has been set at startup. Path: %1").arg(QDir::toNativeSeparators(path)));
        m_root = createRootMediaInfo(path);
    } else {
        // no folder means a blank display, not the process's working folder
        JovLog::warn(tr("Data folder path is empty at startup."));
        m_root.reset();
    }

    connect(m_config, &JovConfig::dataDirPathChanged, this, &JovContentManager::onDefaultDataDirPathChanged,
        Qt::QueuedConnection);
    connect(m_config, &JovConfig::usingScheduleChanged, this, &JovContentManager::onUsingScheduleChanged,
        Qt::QueuedConnection);
    connect(m_config, &JovConfig::useDefaultPathIfEmptyScheduleChanged, this,
        &JovContentManager::onUsingDefaultPathIfEmptryScheduleChanged, Qt::QueuedConnection);
    connect(m_config, &JovConfig::videoUseOwnDurationChanged, this, &JovContentManager::onVideoRuleChanged,
        Qt::QueuedConnection);
    connect(m_config, &JovConfig::extractingDurationEmbeddedInNameChanged, this,
        &JovContentManager::onVideoRuleChanged, Qt::QueuedConnection);

    setState(JovDefs::PlayingState_SetUp);
    emit setupCompleted();
}

Nerot::ZibDataInfo::TimeInfo JovContentManager::lookUpSchedule() const
{
    return Nerot::ZibScheduler::getCurrentUrlTimeInfoByDirect(
        m_config->schedulePath(), QLocale(), m_config->holidayInSchedule());
}

// The scheduler's entry once it has announced one: a look-up of our own may have failed where the
// scheduler kept its last entry in force, and it announces changes only.
Nerot::ZibDataInfo::TimeInfo JovContentManager::currentScheduleEntry() const
{
    return m_hasSchedulerTimeInfo ? m_schedulerTimeInfo : lookUpSchedule();
}

QString JovContentManager::scheduleLocation(const Nerot::ZibDataInfo::TimeInfo &timeInfo) const
{
    if (timeInfo.url.isEmpty() && m_config->useDefaultPathIfEmptySchedule())
        return m_config->dataDirPath();
    return timeInfo.url;
}

void JovContentManager::onDataDirPathChanged(QString path, bool immediatry)
{
    QMutexLocker locker(&m_pathLock);
    QString absolute;
    if (!path.isEmpty()) {
        if (m_root && isSameDirectory(m_root->uri(), path))
            return;
        absolute = QFileInfo(path).absoluteFilePath();
        m_root = createRootMediaInfo(absolute);
    } else {
        m_root.reset();
    }
    forgetFailures();

    QSharedPointer<JovMediaInfo> first = getFirstMediaInfo(m_root);
    if (!first)
        first = createBlankMediaInfo();
    stopTimers();

    if (!path.isEmpty())
        JovLog::notice(tr("Data folder path has been changed. New path: %1").arg(QDir::toNativeSeparators(absolute)));
    else
        JovLog::warn(tr("Modified data folder path is empty; resulting display is black."));
    preloadContent(first, immediatry);
}

void JovContentManager::applyLocation(const QString &path)
{
    if (m_state == JovDefs::PlayingState_Started) {
        onDataDirPathChanged(path, true);
        return;
    }
    m_pendingPath = path;
    m_pending = true;
}

void JovContentManager::onStateChanged(JovDefs::PlayingStates states)
{
    if (states != JovDefs::PlayingState_Started || !m_pending)
        return;
    const QString path = m_pendingPath;
    m_pendingPath.clear();
    m_pending = false;
    QTimer::singleShot(PendingLocationDelay, this, [this, path]() { onDataDirPathChanged(path, true); });
}

void JovContentManager::changeDataDirPath(QString path, bool immediatry)
{
    Q_UNUSED(immediatry)
    applyLocation(path);
}

void JovContentManager::onDataDirEntryChanged(QString dirPath)
{
    Q_UNUSED(dirPath)
}

void JovContentManager::onMediaPageCountUpdated(QString uri, uint pageCount)
{
    emit mediaPageCountChanged(uri, pageCount);
}

void JovContentManager::onDefaultDataDirPathChanged(QString path)
{
    if (!m_config || m_config->usingSchedule())
        return;
    applyLocation(path);
}

void JovContentManager::onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo)
{
    // kept while the schedule is off as well: switching it on plays this entry
    m_schedulerTimeInfo = timeInfo;
    m_hasSchedulerTimeInfo = true;
    if (!m_config || !m_config->usingSchedule() || timeInfo == m_timeInfo)
        return;
    m_timeInfo = timeInfo;
    qCDebug(lcContentManager) << "CurrentShceduleTimeInfoChanged on ContentManager: " << timeInfo.url;
    applyLocation(scheduleLocation(timeInfo));
}

void JovContentManager::onUsingScheduleChanged()
{
    if (!m_config)
        return;
    if (!m_config->usingSchedule()) {
        applyLocation(m_config->dataDirPath());
        return;
    }
    m_timeInfo = currentScheduleEntry();
    applyLocation(scheduleLocation(m_timeInfo));
}

void JovContentManager::onUsingDefaultPathIfEmptryScheduleChanged(bool enabled)
{
    Q_UNUSED(enabled)
    onUsingScheduleChanged();
}

// ---- timers ----

void JovContentManager::armTimer(QSharedPointer<QTimer> &timer, int interval, void (JovContentManager::*handler)())
{
    if (!timer) {
        timer.reset(new QTimer());
        // a coarse timer may fire 5 % early: display times are kept to the millisecond
        timer->setTimerType(Qt::PreciseTimer);
    }
    timer->stop();
    timer->disconnect();
    timer->setSingleShot(true);
    timer->setInterval(interval);
    connect(timer.data(), &QTimer::timeout, this, handler);
    timer->start();
}

void JovContentManager::armPreloadTimer(int interval)
{
    armTimer(m_preloadTimer, interval, &JovContentManager::onPreloadContentTimerTimeout);
}

void JovContentManager::armDisplayTimer(int interval)
{
    armTimer(m_displayTimer, interval, &JovContentManager::changeToNext);
}

void JovContentManager::stopTimers()
{
    if (m_displayTimer)
        m_displayTimer->stop();
    if (m_preloadTimer)
        m_preloadTimer->stop();
    m_remainingDisplayTime = -1;
    m_remainingPreloadTime = -1;
}

JovContentManager::Times JovContentManager::timesOf(const QSharedPointer<JovMediaInfo> &mediaInfo) const
{
    Times times;
    if (!mediaInfo || !m_config)
        return times;
    const qint64 d = m_config->duration();
    if (mediaInfo->onlyOnce()) {
        // the logo and the blank node keep their own time, so the first file is ready when it ends
        times.display = mediaInfo->duration();
        times.preload = mediaInfo->duration();
        return times;
    }
    const bool video = mediaInfo->type() == JovDefs::MediaType_Video;
    const bool own = m_config->videoUseOwnDuration();
    const qint64 self = mediaInfo->mediaSelfDuration();
    const auto untilEnd = [&times, self]() {
        times.display = 0;
        times.preload = self;
        times.runsToEnd = true;
    };
    times.display = d;
    times.preload = d;
    if (!m_config->extractingDurationEmbeddedInName()) {
        if (video && own)
            untilEnd();
        return times;
    }
    const qint64 named = JovCommon::extractDurationFromName(mediaInfo->uri());
    if (named > 0) {
        times.display = named;
        times.preload = named;
    } else if (named == -2) {
        if (video)
            untilEnd();
    } else if (named == -1) {
        if (video && own)
            untilEnd();
    }
    return times;
}

// ---- sequencing ----

bool JovContentManager::isCancelRequested() const
{
    QMutexLocker locker(&m_cancelLock);
    return m_cancelRequested;
}

void JovContentManager::emitCreate(const QSharedPointer<JovMediaInfo> &mediaInfo, bool immediatry)
{
    // the screen side names the item's objects from this; it must not read the live tree
    mediaInfo->updateRelationId();
    emit requestCreateMediaItem(mediaInfo, false, false, immediatry);
}

void JovContentManager::preloadContent(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry)
{
    if (!mediaInfo) {
        armPreloadTimer(RetryInterval);
        return;
    }
    // another try: its reports are no longer stale
    m_failed.removeAll(mediaInfo);
    put(m_preparingLock, m_preparing, mediaInfo);
    emitCreate(mediaInfo, immediatry);
}

void JovContentManager::onMediaItemCreated(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry)
{
    // a creation whose item reported an error while it was made still ends with this report
    if (hasFailed(mediaInfo))
        return;
    {
        QMutexLocker preparingLocker(&m_preparingLock);
        if (!immediatry && (!mediaInfo || mediaInfo != m_preparing)) {
            preparingLocker.unlock();
            armPreloadTimer(0);
            return;
        }
        m_preparing.reset();
        put(m_preparedLock, m_prepared, mediaInfo);
    }
    m_failed.clear();
    emit requestChangeNextMediaItem(mediaInfo, false, immediatry);
}

void JovContentManager::onNextMediaItemChanged(QSharedPointer<JovMediaInfo> mediaInfo, bool immediatry)
{
    if (hasFailed(mediaInfo))
        return;
    {
        QMutexLocker preparedLocker(&m_preparedLock);
        if (!mediaInfo || mediaInfo != m_prepared) {
            preparedLocker.unlock();
            armPreloadTimer(0);
            return;
        }
        m_prepared.reset();
        put(m_nextLock, m_next, mediaInfo);
    }
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (immediatry || !current) {
        emit requestChangeCurrentMediaItem(mediaInfo, false);
        return;
    }
    armChange();
}

qint64 JovContentManager::shownTime() const
{
    const bool paused = m_state & (JovDefs::PlayingState_Pausing | JovDefs::PlayingState_Paused);
    return steadyNow() - m_startTime - m_pausedTotal - (paused ? m_pauseClock.elapsed() : 0);
}

void JovContentManager::armChange()
{
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (!current || !get(m_nextLock, m_next))
        return;
    // a stopped manager changes nothing; its start prepares the next node again
    if (m_state & (JovDefs::PlayingState_Stopping | JovDefs::PlayingState_Stopped))
        return;
    const Times times = timesOf(current);
    // a current item that has failed, or has ended and runs to its end, has no time left
    const bool over = m_currentFailed || (m_currentEnded && times.runsToEnd);
    const int remaining = over ? 0 : clampInterval(times.display - shownTime());
    if (m_state & (JovDefs::PlayingState_Pausing | JovDefs::PlayingState_Paused)) {
        // nothing changes while paused: the resume starts the display timer
        m_remainingDisplayTime = qMax(remaining, 1);
        return;
    }
    armDisplayTimer(remaining);
}

void JovContentManager::onVideoRuleChanged()
{
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    const bool paused = m_state == JovDefs::PlayingState_Paused;
    if ((m_state != JovDefs::PlayingState_Started && !paused) || !current
        || current->type() != JovDefs::MediaType_Video)
        return;
    // while paused, what is armed here is kept for the resume
    if (get(m_nextLock, m_next)) {
        armChange();
        return;
    }
    // nothing on its way yet: the next node is prepared at half the preload time of the new rule
    const int preload = clampInterval(timesOf(current).preload / 2 - shownTime());
    if (paused && m_remainingPreloadTime > 0)
        m_remainingPreloadTime = qMax(preload, 1);
    else if (!paused && m_preloadTimer && m_preloadTimer->isActive())
        armPreloadTimer(preload);
}

void JovContentManager::changeToNext()
{
    QMutexLocker locker(&m_changeLock);
    const QSharedPointer<JovMediaInfo> next = get(m_nextLock, m_next);
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (current && timesOf(current).runsToEnd && !m_currentEnded && !m_currentFailed)
        return;
    // without a next node the change waits until one is ready
    if (!next)
        return;
    emit requestChangeCurrentMediaItem(next, false);
}

void JovContentManager::changeTo(int seqId)
{
    Q_UNUSED(seqId)
}

void JovContentManager::onCurrentMediaItemChanged(QSharedPointer<JovMediaInfo> mediaInfo)
{
    QSharedPointer<JovMediaInfo> left;
    {
        QMutexLocker nextLocker(&m_nextLock);
        if (!mediaInfo || mediaInfo != m_next)
            return;
        m_next.reset();
        QMutexLocker currentLocker(&m_currentLock);
        left = m_current;
        m_current = mediaInfo;
    }
    m_firstItem = true;
    m_currentEnded = false;
    m_currentFailed = false;
    emit requestStartMediaItem(mediaInfo, true);
}

void JovContentManager::onMediaItemShown(QSharedPointer<JovMediaInfo> mediaInfo)
{
    // an item has played once its content was on screen
    if (mediaInfo && !hasFailed(mediaInfo) && mediaInfo == get(m_currentLock, m_current))
        notePlayed(mediaInfo);
}

void JovContentManager::onMediaItemStarted(QSharedPointer<JovMediaInfo> mediaInfo)
{
    if (!m_config)
        return;
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (!mediaInfo || mediaInfo != current) {
        emit requestCorrectCurrentMediaItem(mediaInfo, true);
        return;
    }
    // an answer to a start that a pause or stop has overtaken leaves the manager as it is
    if (m_state & (JovDefs::PlayingState_Stopping | JovDefs::PlayingState_Stopped))
        return;
    if ((m_state & (JovDefs::PlayingState_Pausing | JovDefs::PlayingState_Paused)) && !m_resuming)
        return;
    m_resuming = false;
    if (m_firstItem) {
        m_firstItem = false;
        m_startTime = steadyNow();
        m_pausedTotal = 0;
    }
    if (m_nothingPlays && !isBlank(current)) {
        m_nothingPlays = false;
        emit errorOccured(tr("The content folder plays again: %1").arg(rootPath()), JovCommon::ErrorCode_Information);
    }
    const bool resumed = m_state == JovDefs::PlayingState_Paused;
    setState(JovDefs::PlayingState_Started);
    // a next node that is ready or on its way is not prepared a second time
    if (resumed && get(m_nextLock, m_next)) {
        armChange();
        return;
    }
    if (resumed && (get(m_preparingLock, m_preparing) || get(m_preparedLock, m_prepared)))
        return;
    armPreloadTimer(clampInterval(timesOf(current).preload / 2));
}

// Tries of files that fail may take the first half of the time the current item has left; what
// fails after that waits for a later turn, so that tries never hold good content back.
void JovContentManager::startChain(const QSharedPointer<JovMediaInfo> &current)
{
    m_chainClock.start();
    const Times times = timesOf(current);
    qint64 left = times.display - shownTime();
    if (times.runsToEnd && current)
        left = current->mediaSelfDuration() > 0 ? current->mediaSelfDuration() - shownTime() : UnknownLengthLeftMs;
    m_chainBudget = qMax(qint64(0), left / 2);
}

void JovContentManager::onPreloadContentTimerTimeout()
{
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    startChain(current);
    const QSharedPointer<JovMediaInfo> next = nextPlayable(current);
    // nothing to play: the blank on screen stays and the folder is looked at again a little later
    if (isBlank(current) && isBlank(next)) {
        noteNothingPlays();
        armPreloadTimer(BlankRecheckInterval);
        return;
    }
    preloadContent(next, false);
}

bool JovContentManager::hasFailed(const QSharedPointer<JovMediaInfo> &mediaInfo) const
{
    return mediaInfo && m_failed.contains(mediaInfo);
}

QSharedPointer<JovMediaInfo> JovContentManager::nextPlayable(const QSharedPointer<JovMediaInfo> &mediaInfo)
{
    if (!checkRootReadable())
        return createBlankMediaInfo();
    m_failedFiles.prune(now().steady);
    QSharedPointer<JovMediaInfo> node = getNextMediaInfo(mediaInfo);
    for (qsizetype passed = 0; !isPlayable(node); ++passed) {
        // more resting nodes in a row than have failed: the walk went round without a good one
        if (passed >= m_failed.size() + m_failedFiles.size()) {
            noteNothingPlays();
            return createBlankMediaInfo();
        }
        node = getNextMediaInfo(node);
    }
    return node;
}

void JovContentManager::noteNothingPlays()
{
    // a folder that is not set or cannot be read has a line of its own
    if (m_nothingPlays || !m_root || m_rootUnreadable)
        return;
    m_nothingPlays = true;
    emit errorOccured(tr("Nothing in the content folder can be played; the screen stays blank: %1").arg(rootPath()),
        JovCommon::ErrorCode_Warning);
}

bool JovContentManager::isPlayable(const QSharedPointer<JovMediaInfo> &mediaInfo)
{
    if (!mediaInfo)
        return true;
    // the start-up and blank nodes have no file to wait for
    if (mediaInfo->onlyOnce())
        return !hasFailed(mediaInfo);
    const QString key = failureKey(mediaInfo);
    const JovFailedFiles::Time time = now();
    if (m_failedFiles.isResting(key, time))
        return false;
    QString reason;
    if (cannotBeShown(mediaInfo, &reason)) {
        if (m_failedFiles.noteFailure(key, JovCommon::normalizeToFilePath(mediaInfo->uri()), time))
            logFailure(mediaInfo, reason);
        return false;
    }
    return true;
}

bool JovContentManager::cannotBeShown(const QSharedPointer<JovMediaInfo> &mediaInfo, QString *reason)
{
    const QString path = JovCommon::normalizeToFilePath(mediaInfo->uri());
    // a waiting live update replaces the file before its item is made
    if (QFileInfo::exists(QStringLiteral("%1.%2").arg(path, JovDefs::Extension_ToUpdate_File)))
        return false;
    const QString suffix = QFileInfo(path).suffix();
    if (mediaInfo->type() == JovDefs::MediaType_Image && suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        if (reader.canRead())
            return false;
        *reason = reader.error() == QImageReader::FileNotFoundError
            ? QCoreApplication::translate("Pyra::JovImageProvider", "The image file cannot be opened: %1").arg(path)
            : QCoreApplication::translate("Pyra::JovImageProvider", "The image file cannot be decoded: %1").arg(path);
        return true;
    }
    if (mediaInfo->type() == JovDefs::MediaType_Video) {
        if (JovCommon::mayHoldMediaStreams(path))
            return false;
        *reason = tr("The video holds nothing that can be played: %1").arg(path);
        return true;
    }
    if (mediaInfo->type() == JovDefs::MediaType_PDF) {
        QString document = path;
        if (JovCommon::getPdfPageCount(document) > 0)
            return false;
        *reason = QCoreApplication::translate("Lumo::TeskPdfImageProvider", "The PDF file cannot be loaded: %1").arg(path);
        return true;
    }
    return false;
}

void JovContentManager::logFailure(const QSharedPointer<JovMediaInfo> &mediaInfo, const QString &reason)
{
    QString line = tr("An error occurred while processing the media. Switching to the next item. (%1)")
                       .arg(mediaInfo ? mediaInfo->uriAsNativePath() : QString());
    if (!reason.isEmpty())
        line += QLatin1Char(' ') + reason;
    emit errorOccured(line, JovCommon::ErrorCode_Warning);
}

QString JovContentManager::failureKey(const QSharedPointer<JovMediaInfo> &mediaInfo)
{
    return QStringLiteral("%1#%2").arg(mediaInfo->uri()).arg(mediaInfo->pageNumber());
}

void JovContentManager::notePlayed(const QSharedPointer<JovMediaInfo> &mediaInfo)
{
    if (mediaInfo->onlyOnce() || !m_failedFiles.notePlayed(failureKey(mediaInfo)))
        return;
    emit errorOccured(
        tr("The media file plays again: %1").arg(mediaInfo->uriAsNativePath()), JovCommon::ErrorCode_Information);
}

QString JovContentManager::rootPath() const
{
    return m_root ? QDir::toNativeSeparators(m_root->uri()) : QString();
}

void JovContentManager::forgetFailures()
{
    // what is on screen belongs to the folder before
    m_chainClock.invalidate();
    m_failedFiles.clear();
    m_rootUnreadable = false;
    m_nothingPlays = false;
}

bool JovContentManager::checkRootReadable()
{
    if (!m_root)
        return true;
    const QFileInfo folder(m_root->uri());
    const bool readable = folder.isDir() && folder.isReadable() && folder.isExecutable();
    if (readable == !m_rootUnreadable)
        return readable;
    m_rootUnreadable = !readable;
    const QString path = rootPath();
    if (readable) {
        // what comes back may be another folder under the same name
        m_failedFiles.clear();
        m_nothingPlays = false;
        emit errorOccured(tr("The content folder can be read again: %1").arg(path), JovCommon::ErrorCode_Information);
    } else {
        const QString line = unreadableRootLine(folder, path);
        emit errorOccured(line, JovCommon::ErrorCode_Warning);
        // logging is off by default: a window with nothing to play says why where it was started
        JovLog::toErrorOutput(tr("Window %1 has nothing to play. %2").arg(m_config->id(), line));
    }
    return readable;
}

QString JovContentManager::unreadableRootLine(const QFileInfo &folder, const QString &path) const
{
    const QString how = m_config->usingSchedule()
        ? tr("change the schedule's entry, or turn the schedule off on the Basic page of the settings pane")
        : tr("choose another under \"Data Folder\" on the Basic page of the settings pane");
    if (!folder.exists())
        return tr("The content folder does not exist; %1: %2").arg(how, path);
    if (!folder.isDir())
        return tr("The content folder is not a folder; %1: %2").arg(how, path);
    return tr("The content folder cannot be read; %1: %2").arg(how, path);
}

void JovContentManager::onMediaItemMediaEnded(QSharedPointer<JovMediaInfo> mediaInfo)
{
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (!mediaInfo || mediaInfo != current)
        return;
    qCDebug(lcContentManager) << "Media Ended";
    m_currentEnded = true;
    // a video whose display time decides keeps its last picture until then
    if (!timesOf(current).runsToEnd)
        return;
    if (m_displayTimer)
        m_displayTimer->stop();
    // a next node that is not ready yet changes as soon as it is (its display time has run out)
    const QSharedPointer<JovMediaInfo> next = get(m_nextLock, m_next);
    if (next)
        emit requestChangeCurrentMediaItem(next, false);
}

void JovContentManager::onMediaItemErrorOccured(
    QSharedPointer<JovMediaInfo> mediaInfo, JovDefs::MediaContainer type, QString reason)
{
    // one item may report more than one error: the first has already moved the walk on
    if (hasFailed(mediaInfo))
        return;
    const QString uri = mediaInfo ? mediaInfo->uriAsNativePath() : QString();
    qCDebug(lcContentManager) << "JovContentManager::onMediaItemErrorOccured, " << type << uri << reason;
    // a file of a folder that has gone fails for the folder, which has a line of its own; a file
    // that keeps failing has its line when it starts; an item that has already left the screen
    // played and is not held back
    const bool folderReadable = checkRootReadable();
    bool logged = folderReadable;
    if (folderReadable && mediaInfo && !mediaInfo->onlyOnce() && type != JovDefs::MediaContainer_Previous) {
        const QString path = JovCommon::normalizeToFilePath(mediaInfo->uri());
        logged = m_failedFiles.noteFailure(failureKey(mediaInfo), path, now());
    }
    if (logged)
        logFailure(mediaInfo, reason);
    // nor does it take anything else with it
    if (type == JovDefs::MediaContainer_Previous)
        return;
    stopTimers();

    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (mediaInfo) {
        m_failed.append(mediaInfo);
        // a failed node is never made current: it leaves every slot on its way there
        for (auto [lock, slot] : { std::pair { &m_preparingLock, &m_preparing }, std::pair { &m_preparedLock, &m_prepared },
                 std::pair { &m_nextLock, &m_next } }) {
            QMutexLocker locker(lock);
            if (*slot == mediaInfo)
                slot->reset();
        }
    }
    const bool failingCurrent = type == JovDefs::MediaContainer_Current;
    if (failingCurrent && mediaInfo && mediaInfo == current)
        m_currentFailed = true; // a failed video that would run to its end must not hold the walk
    if (failingCurrent && get(m_nextLock, m_next)) {
        changeToNext();
        return;
    }
    // a node already on its way follows the failed item as soon as it is ready
    if (failingCurrent && (get(m_preparingLock, m_preparing) || get(m_preparedLock, m_prepared)))
        return;
    preloadContent(nextAfterFailure(mediaInfo), false);
}

QSharedPointer<JovMediaInfo> JovContentManager::nextAfterFailure(const QSharedPointer<JovMediaInfo> &failed)
{
    // tries that have used the time the current item had for them take no more from it: it shows
    // once more, and the walk goes on from it at its next turn
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    const bool timeLeft = !m_chainClock.isValid() || m_chainClock.elapsed() < m_chainBudget;
    if (!timeLeft && current && current != failed && !current->onlyOnce() && !m_currentFailed && !hasFailed(current))
        return current;
    return nextPlayable(failed);
}

// ---- commands ----

void JovContentManager::start()
{
    if (m_state == 0) {
        if (!isCancelRequested())
            QTimer::singleShot(RetryInterval, this, &JovContentManager::start);
        return;
    }
    const QSharedPointer<JovMediaInfo> current = get(m_currentLock, m_current);
    if (!current) {
        // the first item is already on its way
        if (m_state == JovDefs::PlayingState_Starting)
            return;
        QSharedPointer<JovMediaInfo> first = getFirstMediaInfo(m_root);
        // without a root the screen stays blank until a location arrives
        if (!first && !m_root)
            first = createBlankMediaInfo();
        if (!first) {
            if (!isCancelRequested())
                QTimer::singleShot(RetryInterval, this, &JovContentManager::start);
            return;
        }
        put(m_preparingLock, m_preparing, first);
        setState(JovDefs::PlayingState_Starting);
        emitCreate(first, false);
        return;
    }
    if (m_state == JovDefs::PlayingState_Paused) {
        m_resuming = true;
        emit requestStartMediaItem(current, true);
        m_pausedTotal += m_pauseClock.elapsed();
        if (m_preloadTimer && m_remainingPreloadTime > 0)
            armPreloadTimer(m_remainingPreloadTime);
        else if (m_remainingDisplayTime > 0)
            armDisplayTimer(m_remainingDisplayTime);
        return;
    }
    if (m_state == JovDefs::PlayingState_Stopped) {
        setState(JovDefs::PlayingState_Starting);
        emitCreate(current, false);
    }
}

void JovContentManager::pause()
{
    if (m_state != JovDefs::PlayingState_Started)
        return;
    setState(JovDefs::PlayingState_Pausing);
    if (m_preloadTimer) {
        m_remainingPreloadTime = m_preloadTimer->isActive() ? m_preloadTimer->remainingTime() : -1;
        m_preloadTimer->stop();
    }
    if (m_displayTimer) {
        m_remainingDisplayTime = m_displayTimer->isActive() ? m_displayTimer->remainingTime() : -1;
        m_displayTimer->stop();
    }
    m_pauseClock.restart();
    emit requestPauseMediaItem(get(m_currentLock, m_current));
    setState(JovDefs::PlayingState_Paused);
}

void JovContentManager::stop()
{
    m_resuming = false;
    setState(JovDefs::PlayingState_Stopping);
    stopTimers();
    if (m_quitting)
        QTimer::singleShot(0, this, &QObject::deleteLater);
    else
        emit requestStopMediaItem(get(m_currentLock, m_current));
    setState(JovDefs::PlayingState_Stopped);
}

void JovContentManager::quit()
{
    m_quitting = true;
    stop();
}

void JovContentManager::abort()
{
    QMutexLocker locker(&m_cancelLock);
    m_cancelRequested = true;
}

// ---- reports without an effect ----

void JovContentManager::onMediaItemMediaLoaded(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onMediaItemPaused(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onMediaItemStopped(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onTransitionHeadStarted(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onTransitionHeadFinished(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onTransitionTailStarted(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

void JovContentManager::onMediaItemFinished(QSharedPointer<JovMediaInfo> mediaInfo)
{
    Q_UNUSED(mediaInfo)
}

} // namespace Pyra
