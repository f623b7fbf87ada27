/*
 * Plays one video file on a screen with a player of its own. The player is lent and wired first,
 * then createVisualItem makes the view, links the file under a fresh name and loads that link;
 * without a player it makes nothing. The loaded status leads to onMediaLoaded, which reads the
 * colour description and marks the content ready, while the first valid frame marks the picture as
 * shown. Starting sets off a short play delay and a progress watch that fails a stalled video.
 * Player signals become the item's own states and signals, and the destructor gives back player
 * and view and removes the links.
 */
#include "JovVideoItem.h"

#include "JovAbstractTransitionItem.h"
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovMediaInfo.h"
#include "JovMediaPlayerPool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWaitCondition>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcVideoItem, "vistrela.playback.video")

namespace Pyra {

namespace {

const QString Bt2020Name = QStringLiteral("BT.2020");
constexpr int LinkNameAttempts = 3200;
constexpr int PlayDelayMs = 100;
// A stall is noticed at the first check after the bound, so up to about one interval late.
constexpr int ProgressCheckMs = 1000;

// A real folder (not a link) owned by this user with no access for others; tightens the mode of
// our own folder, refuses anyone else's.
bool isPrivateFolder(const QString &path, QString *message)
{
    // The result of mkdir is ignored because the folder usually exists already; the lstat below
    // decides, and as it does not follow links, a link under this name fails the folder test.
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        *message = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *message = QStringLiteral("%1 is not a folder of this user").arg(path);
        return false;
    }
    // Any group or other bit counts: 0755 & 077 leaves 055 and leads to the chmod, while 0700
    // leaves 0 and needs none.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        *message = QStringLiteral("cannot restrict %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Result slot between the pool thread that reads the file and the GUI thread that waits for it.
// Both hold it by shared pointer, so a read that outlasts the wait still has somewhere to write.
// The other fields count only once finished is true, and all are touched under the mutex.
struct ColourRead
{
    QMutex mutex;
    QWaitCondition done;
    bool finished = false;
    QMap<QString, QString> formats;
    int rotation = 0;
};

} // namespace

JovVideoItem::JovVideoItem(QObject *parent)
    : JovAbstractMediaItem(parent)
    , m_playTimer(new QTimer(this))
    , m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(ProgressCheckMs);
    connect(m_progressTimer, &QTimer::timeout, this, &JovVideoItem::checkProgress);
    m_playTimer->setSingleShot(true);
    m_playTimer->setInterval(PlayDelayMs);
    // The player can be replaced or taken away during the delay, so it is looked up when the timer
    // fires.
    connect(m_playTimer, &QTimer::timeout, this, [this] {
        if (m_player)
            m_player->play();
    });
    connectConfigSignals();
}

// The order matters: silence the player, empty it if it is not playing, park it, and only then
// take the view apart. The player is handed on after the view has let go of it, and the links go
// last.
JovVideoItem::~JovVideoItem()
{
    if (m_player) {
        // its last signals must not reach an item that is going away
        m_player->disconnect(this);
        // a paused pipeline empties at once; taking the view's output from it first would make the
        // emptying wait for a new first picture that never comes (about a second on the GUI thread)
        if (m_player->playbackState() != QMediaPlayer::PlayingState)
            m_player->setSource(QUrl());
    }
    if (m_player)
        m_player->park();
    if (QQuickItem *view = visualItem()) {
        QMetaObject::invokeMethod(view, "purgeVideoOutput",
            Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_player.data())));
        // the view's output goes back to its pool: the next view must not show our last picture
        if (const QObject *output = view->property("videoOutput").value<QObject *>()) {
            if (QVideoSink *sink = output->property("videoSink").value<QVideoSink *>())
                sink->setVideoFrame(QVideoFrame());
        }
        QMetaObject::invokeMethod(view, "releaseObject");
        setVisualItem(nullptr);
        QMetaObject::invokeMethod(view, "destroyItem");
    }
    if (m_player) {
        // Swapping leaves the item without a player before the signal goes out; the local pointer
        // keeps it alive while the receivers take their own share.
        QSharedPointer<CMediaPlayer> player;
        player.swap(m_player);
        emit requestReleaseVideoPlayer(player);
    }
    for (const QString &link : std::as_const(m_linkPaths))
        QFile::remove(link);
}

QString JovVideoItem::mainItemId() const
{
    return baseItemId() + QStringLiteral("_main");
}

// No QML text here: loadVisualItem gets the view by calling createVideoItem on the root content.
QString JovVideoItem::itemQmlDeclaration() const
{
    return {};
}

QString JovVideoItem::fragmentShader() const
{
    QFile file(QStringLiteral(":/shader/videoadjustfilter.frag.qsb"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void JovVideoItem::connectConfigSignals()
{
    JovConfig *record = config();
    if (!record)
        return;
    connect(record, &JovConfig::mutedChanged, this, &JovVideoItem::setMuted);
    // The lambda drops whatever value the signal carries, since applyValuesToVisualItem would take
    // an argument as a view, and reads all settings afresh from the record.
    const auto apply = [this] { applyValuesToVisualItem(); };
    connect(record, &JovConfig::expandVideoPlaybackBufferChanged, this, apply);
    connect(record, &JovConfig::contrastAdjustmentBt2020Changed, this, apply);
    connect(record, &JovConfig::backgroundColorChanged, this, apply);
    connect(record, &JovConfig::contentStretchChanged, this, apply);
}

// Has to run before createVisualItem, which needs the player. Without an engine or root context
// the item stays without one, and start, pause and stop then leave playback alone.
void JovVideoItem::createVideoPlayer()
{
    if (!engine() || !engine()->rootContext())
        return;
    JovMediaPlayerPool *pool = JovMediaPlayerPool::instance();
    QSharedPointer<CMediaPlayer> player = pool ? pool->lend() : QSharedPointer<CMediaPlayer>(new CMediaPlayer);
    player->setObjectName(QStringLiteral("%1_player").arg(baseItemId()));
    if (JovConfig *record = config()) {
        m_muted = record->muted();
        player->setMuted(m_muted);
    }
    setVideoPlayer(player);
}

// A null player just detaches the item from the old one. The old player's connections are cut
// first, so its late signals cannot change this item's state.
void JovVideoItem::setVideoPlayer(const QSharedPointer<CMediaPlayer> &player)
{
    if (m_player && m_player != player)
        m_player->disconnect(this);
    m_player = player;
    if (!player)
        return;
    player->reconnectSelf();
    connect(player.data(), &QMediaPlayer::playbackStateChanged, this, &JovVideoItem::onPlayingStateChanged);
    connect(player.data(), &QMediaPlayer::mediaStatusChanged, this, &JovVideoItem::onMediaStateChanged);
    connect(player.data(), &QMediaPlayer::durationChanged, this, &JovVideoItem::onMediaDurationChanged);
}

QString JovVideoItem::linkFolderPath(QString *message)
{
    // a user-specific name: another local user cannot have prepared it for us, and when someone
    // has, a fresh unpredictable folder takes its place for this process
    static QString fallback;
    QString reason;
    const QString preferred = QDir(QDir::tempPath())
                                  .filePath(QStringLiteral("%1-%2").arg(JovDefs::ApplicationId).arg(::geteuid()));
    if (fallback.isEmpty() && isPrivateFolder(preferred, &reason))
        return preferred;
    // Reached with an empty fallback only when the preferred folder was refused. Once a fallback
    // exists, the preferred folder is not tried again, so later links of this process go to the
    // fallback too.
    if (fallback.isEmpty()) {
        qCWarning(lcVideoItem).noquote() << reason;
        QTemporaryDir made(preferred + QStringLiteral("-XXXXXX"));
        // The folder must outlive this local object, because links are put into it for the rest of
        // the process.
        made.setAutoRemove(false);
        if (made.isValid())
            fallback = made.path();
    }
    // Checked on each call, not just when made: this also creates the folder again if something
    // has removed it meanwhile.
    if (!fallback.isEmpty() && isPrivateFolder(fallback, &reason))
        return fallback;
    if (message)
        *message = reason;
    return {};
}

// The message pointer must not be null here, as the failure paths write through it. When the
// folder is missing, linkFolderPath has already filled it in.
QString JovVideoItem::createLink(QString *message)
{
    const QString folder = linkFolderPath(message);
    if (folder.isEmpty())
        return {};
    static bool swept = false;
    if (!swept) {
        swept = true;
        removeStaleLinks(folder);
    }
    // symlink() does not look at its target, so a missing video still gets a link and fails later
    // in the player.
    const QFileInfo target(JovCommon::normalizeToFilePath(mediaInfo()->uri()));
    const QString suffix = target.suffix();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // symlink() fails on an existing name, so two items never share a link even within one
    // millisecond or across processes; later names count on from the time
    for (int attempt = 0; attempt < LinkNameAttempts; ++attempt) {
        // For clip.mp4 in process 4321 at time 1700000000000 the name is 1700000000000-4321.mp4,
        // and the next attempt uses 1700000000001. removeStaleLinks reads the process id back from
        // this pattern, so both must change together.
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1-%2.%3").arg(now + attempt).arg(QCoreApplication::applicationPid()).arg(suffix));
        if (::symlink(QFile::encodeName(target.absoluteFilePath()).constData(), QFile::encodeName(path).constData())
            == 0)
            return path;
        // Only a taken name is worth another attempt; a full disk or a missing right would fail
        // for the next name as well.
        if (errno != EEXIST) {
            *message = QStringLiteral("cannot create the link %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
    }
    *message = QStringLiteral("no free link name in %1").arg(folder);
    return {};
}

void JovVideoItem::removeStaleLinks(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^\\d+-(\\d+)\\."));
    // QDir::System makes the listing include links whose target is gone; without it those would
    // never be swept.
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        const QRegularExpressionMatch match = name.match(link.fileName());
        if (!link.isSymLink() || !match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves it is
        // gone; EPERM means it runs under another user, so the link stays. Ids of 0 or less would
        // address process groups, and a number too long to convert gives 0 and is skipped too.
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(link.filePath());
    }
}

QQuickItem *JovVideoItem::createVisualItem()
{
    if (!engine() || !mediaInfo() || !m_player)
        return nullptr;
    QQuickItem *view = loadVisualItem();
    setVisualItem(view);

    QString message;
    const QString link = createLink(&message);
    if (link.isEmpty()) {
        // the player never gets a path that is not our own link; reported once the item is placed
        qCWarning(lcVideoItem).noquote() << message;
        QMetaObject::invokeMethod(this, "onErrorOccuredInItem", Qt::QueuedConnection, Q_ARG(QString, message));
        return view;
    }
    // Remembered so that the destructor can remove it.
    m_linkPaths << link;
    // Comes after the view is stored, because loading ends in onMediaLoaded, which turns the
    // picture and sets the contrast through visualItem().
    m_player->setSource(QUrl::fromLocalFile(link));
    return view;
}

// Returns null when the engine is not a QML application engine, the root content is not found or
// its createVideoItem gives no item. The view is not yet stored as the visual item while this
// runs.
QQuickItem *JovVideoItem::loadVisualItem()
{
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(engine());
    QQuickItem *root = appEngine ? JovCommon::getItem(appEngine, JovDefs::Default_Root_Content_Name) : nullptr;
    if (!root)
        return nullptr;
    QVariant created;
    QMetaObject::invokeMethod(root, "createVideoItem", Q_RETURN_ARG(QVariant, created),
        Q_ARG(QVariant, QVariant(baseItemId())));
    auto *view = qobject_cast<QQuickItem *>(created.value<QObject *>());
    if (!view)
        return nullptr;
    view->setZ(-3);
    QMetaObject::invokeMethod(view, "setVideoOutput", Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_player.data())));
    applyValuesToVisualItem(view);
    // Needs the output set above, since the frames are taken from the player's sink.
    watchFrames();
    return view;
}

// Without a sink no frame is ever noted, so a started item is failed by checkProgress once the
// bound has passed.
void JovVideoItem::watchFrames()
{
    QVideoSink *sink = m_player ? m_player->videoSink() : nullptr;
    if (!sink)
        return;
    // frames arrive on the decoder's thread; the view is changed on ours
    connect(sink, &QVideoSink::videoFrameChanged, this, &JovVideoItem::onVideoFrame, Qt::QueuedConnection);
}

// Only the first valid frame counts; empty frames are passed over and later ones return at once.
// The view learns of it before the signals go out, so listeners find it already drawing.
void JovVideoItem::onVideoFrame(const QVideoFrame &frame)
{
    if (m_hasFrame || !frame.isValid())
        return;
    m_hasFrame = true;
    if (QQuickItem *view = visualItem())
        view->setProperty("hasFrame", true);
    emit firstFrameShown();
    emit contentShown();
}

// A display time of 4000 gives 10000, one of 30000 stays 30000.
qint64 JovVideoItem::stallBound() const
{
    return qMax(displayTime(), StallBoundMs);
}

// Takes the baseline that checkProgress compares with. Each start begins a new measurement, so
// time spent paused does not count as a stall, but the play delay does fall within the bound.
void JovVideoItem::watchProgress()
{
    m_watchedPosition = m_player ? m_player->position() : -1;
    m_progressClock.start();
    m_progressTimer->start();
}

// A player may stall without a word (a file whose index never comes, a decoder that hangs): a
// video that runs to its end would then hold the walk for ever.
void JovVideoItem::checkProgress()
{
    // Near the end, at the end or after an error a position that stands still is expected, so the
    // watch ends without a report.
    if (!m_player || hasErrorOccured() || m_player->isReachedNearByMediaEnd()
        || m_player->mediaStatus() == QMediaPlayer::EndOfMedia) {
        m_progressTimer->stop();
        return;
    }
    const qint64 position = m_player->position();
    // Movement counts only once a picture has been seen: a video whose position advances without
    // any frame still runs into the bound. With a bound of 10 s and a last move at 3 s, the
    // failure comes at the first check from 13 s on.
    if (m_hasFrame && position != m_watchedPosition) {
        m_watchedPosition = position;
        m_progressClock.restart();
        return;
    }
    const qint64 bound = stallBound();
    if (m_progressClock.elapsed() < bound)
        return;
    // Stopped before reporting, so one stall is reported once.
    m_progressTimer->stop();
    const QString path = mediaInfo() ? mediaInfo()->uriAsNativePath() : QString();
    // the walk's line for the failure says this
    onErrorOccuredInItem(m_hasFrame
            ? tr("The video has not moved on for %1 s and is skipped: %2").arg(bound / 1000).arg(path)
            : tr("The video has shown no picture for %1 s and is skipped: %2").arg(bound / 1000).arg(path));
}

// The view's output shows the picture turned by the degrees clockwise; it is lent upright again.
void JovVideoItem::turnPicture(int degrees)
{
    QQuickItem *view = visualItem();
    QObject *output = view ? view->property("videoOutput").value<QObject *>() : nullptr;
    if (output)
        output->setProperty("orientation", degrees);
}

void JovVideoItem::applyValuesToVisualItem(QQuickItem *view)
{
    // loadVisualItem passes its view because it is not stored yet; the configuration signals pass
    // none and mean the stored one.
    if (!view)
        view = visualItem();
    JovConfig *record = config();
    if (!view || !record)
        return;
    view->setProperty("fillMode", record->contentStretch());
    view->setProperty("color", record->backgroundColor());
    view->setProperty("scale", record->expandVideoPlaybackBuffer() ? 2.0 : 1.0);
    changeVideoContrastAndGamma(m_colorFormatName);
}

// Expects exactly the name BT.2020, to which onMediaLoaded reduces longer descriptions. That gives
// contrast 12.0 and gamma 1.1; any other name, including the empty one before the colours are
// read, gives 5.0 and 1.0.
void JovVideoItem::changeVideoContrastAndGamma(const QString &colorFormatName)
{
    QQuickItem *view = visualItem();
    JovConfig *record = config();
    if (!view || !record)
        return;
    const bool bt2020 = colorFormatName == Bt2020Name;
    view->setProperty("contrast", bt2020 ? Bt2020Contrast : DefaultContrast);
    view->setProperty("gamma", bt2020 ? Bt2020Gamma : DefaultGamma);
    view->setProperty("contrastAdjustmentBt2020", bt2020 && record->contrastAdjustmentBt2020());
}

// Nothing is left to prepare: loading began in createVisualItem, and readiness is reported
// separately by onMediaLoaded.
void JovVideoItem::setup()
{
    beginSetup();
    endSetup(true);
}

void JovVideoItem::playLater()
{
    if (!m_player)
        return;
    // setMuted only stores the value; this is where it reaches the player.
    m_player->setMuted(m_muted);
    // Starting a running timer restarts it, so two quick starts lead to one play().
    m_playTimer->start();
}

void JovVideoItem::start()
{
    beginStart();
    JovAbstractTransitionItem *head = headTransitionItem();
    playLater();
    // The transition starts at once while the player still waits for its delay; one that has
    // already completed is not run again.
    if (head && !head->isCompleted())
        head->start();
    if (m_player)
        watchProgress();
    endStart(true);
    emit videoStarted();
}

void JovVideoItem::pause()
{
    // a start still waiting for its delay must not play the item after this
    m_playTimer->stop();
    m_progressTimer->stop();
    if (!m_player)
        return;
    m_player->pause();
    if (JovAbstractTransitionItem *head = headTransitionItem())
        head->pause();
}

// Pauses rather than stops, so a playing item reports paused, not stopped. A player near its end
// is left alone, because pausing it would arrive in onPlayingStateChanged as reachedToEnd.
void JovVideoItem::stop()
{
    m_playTimer->stop();
    m_progressTimer->stop();
    if (!m_player || m_player->isReachedNearByMediaEnd())
        return;
    m_player->pause();
}

void JovVideoItem::releaseResources()
{
    m_playTimer->stop();
    m_progressTimer->stop();
    if (!m_player)
        return;
    // Without arguments this cuts the player's signals from all receivers, so the stop below does
    // not come back as a state change of this item.
    m_player->disconnect();
    m_player->stop();
}

void JovVideoItem::onPlayingStateChanged(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::StoppedState:
        setState(JovDefs::PlayingState_Stopped);
        emit stopped(mediaInfo());
        break;
    case QMediaPlayer::PausedState:
        // A pause near the end means the video is over, so it is reported as the end and the state
        // is left unchanged.
        if (m_player && m_player->isReachedNearByMediaEnd()) {
            emit reachedToEnd(mediaInfo());
        } else {
            setState(JovDefs::PlayingState_Paused | JovDefs::PlayingState_Started);
            emit paused(mediaInfo());
        }
        break;
    case QMediaPlayer::PlayingState:
        setState(JovDefs::PlayingState_Started);
        emit started(mediaInfo());
        break;
    }
}

void JovVideoItem::onMediaStateChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
        onMediaLoaded();
        break;
    case QMediaPlayer::EndOfMedia:
        // The near-end case is reported by the paused branch of onPlayingStateChanged; this covers
        // an end reached without it and keeps the end from being reported twice.
        if (!m_player || !m_player->isReachedNearByMediaEnd())
            emit reachedToEnd(mediaInfo());
        break;
    case QMediaPlayer::InvalidMedia:
        onErrorOccuredInItem(tr("The video cannot be played: %1").arg(m_player ? m_player->errorString() : QString()));
        break;
    default:
        break;
    }
}

void JovVideoItem::onMediaDurationChanged(qlonglong duration)
{
    qCDebug(lcVideoItem) << "onMediaDurationChanged" << duration;
    // The stored duration starts at -1, so even a first duration of 0 is passed on, while repeats
    // are dropped.
    if (duration == m_mediaDuration)
        return;
    m_mediaDuration = duration;
    if (const QSharedPointer<JovMediaInfo> node = mediaInfo())
        node->setMediaSelfDuration(duration);
    emit mediaDurationChanged(duration);
}

void JovVideoItem::onReachedNearByMediaEnd() { }

// Runs on the GUI thread and may hold it for up to ColourReadTimeoutMs. The colours are read for
// the first load only; later loads just mark the content ready.
void JovVideoItem::onMediaLoaded()
{
    if (!m_player)
        return;
    // This is the link's path, not the video's own; the isFile test below follows it to the
    // target.
    const QString path = m_player->source().toLocalFile();
    if (!path.isEmpty() && !m_colourRead) {
        m_colourRead = true;
        // only regular files: opening a pipe or device would never come back
        if (QFileInfo(path).isFile()) {
            auto read = QSharedPointer<ColourRead>::create();
            const bool turnHere = !CMediaPlayer::turnsPictures();
            // Captures copies and no pointer to the item, so the task may finish after the item is
            // gone.
            QThreadPool::globalInstance()->start([read, path, turnHere] {
                const QMap<QString, QString> formats = JovCommon::getVideoColorFormats(path);
                const int rotation = turnHere ? JovCommon::getVideoRotation(path) : 0;
                // Locked only after the slow reads: a waiter whose time is up must get the mutex
                // back to return, and would otherwise hang with the read.
                QMutexLocker locker(&read->mutex);
                read->formats = formats;
                read->rotation = rotation;
                read->finished = true;
                read->done.wakeAll();
            });
            QMap<QString, QString> formats;
            int rotation = 0;
            {
                QMutexLocker locker(&read->mutex);
                // One deadline for the whole loop, so early wake-ups cannot stretch the wait.
                const QDeadlineTimer deadline(ColourReadTimeoutMs);
                while (!read->finished && read->done.wait(&read->mutex, deadline)) { }
                // Tested again under the same lock, so a result that arrives just as time runs out
                // is still used. Otherwise the picture stays unturned with default contrast, and
                // the late result is dropped.
                if (read->finished) {
                    formats = read->formats;
                    rotation = read->rotation;
                } else {
                    qCWarning(lcVideoItem) << "colour description not read within" << ColourReadTimeoutMs << "ms:" << path;
                }
            }
            if (rotation != 0)
                turnPicture(rotation);
            for (const QString &value : std::as_const(formats)) {
                if (value.startsWith(Bt2020Name, Qt::CaseInsensitive)) {
                    m_colorFormatName = Bt2020Name;
                    changeVideoContrastAndGamma(m_colorFormatName);
                    break;
                }
            }
        }
    }
    // Also reached when the colours were not read in time or the path is no regular file: missing
    // colour data must not keep the item from playing.
    setIsContentReady(true);
}

} // namespace Pyra
