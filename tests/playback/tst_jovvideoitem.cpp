/*
 * Runs JovVideoItem on short generated clips, from making its player to handing that player back.
 * The usual path is makeItem(), which gives node, engine and player, then createVisualItem(),
 * which links the clip and loads it, then isContentReady(), start() and stop() or
 * releaseResources(). Deleting an item emits requestReleaseVideoPlayer, by which the player passes
 * to a new holder. The tests share one configuration, one QML engine and two clips, so a setting
 * made in one test stays in force for the next. Much of the work finishes in the event loop, which
 * is why spies are set up before the call that triggers it.
 */
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovMediaInfo.h"
#include "JovMediaPlayerPool.h"
#include "JovVideoItem.h"
#include "LogCapture.h"
#include "VideoFixtures.h"

#include <QAudioOutput>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Pyra;

// QTest runs the slots in the order declared here, and a slot ending in _data supplies the rows
// for the slot of the same name.
class TestJovVideoItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void itemWithoutNodeOrPlayerDoesNothing();
    void readyWithTheVideosOwnDuration();
    void viewTakesTheSettings();
    void bt2020Adjustment_data();
    void bt2020Adjustment();
    void playsPausesAndReportsItsEnd();
    void mutingTakesEffectAtTheNextStart();
    void invalidMediaIsAnItemError();
    void releaseResourcesCutsThePlayerLoose();
    void colourReadWaitIsBounded();
    void linksAreDistinctAndRemoved();
    void linkThatCannotBeMadeIsAnItemError();
    void linksOfEndedProcessesAreRemoved();
    void destructionReleasesViewAndPlayer();
    void stopBeforeTheDelayedPlayKeepsThePlayerStill_data();
    void stopBeforeTheDelayedPlayKeepsThePlayerStill();
    void destroyingAStoppedItemDoesNotBlock();
    void releasedViewPlaysItsBlackClip();
    void viewDestroyedRightAfterReleaseBuildsNoPipeline();
    void linkFolderIsPrivate();
    void stalledPlaybackIsAnItemError();
    void aLentPlayerCarriesNothingOver();

private:
    // A null engine selects m_engine. The item is a child of the test object, but callers delete
    // it themselves, which also takes it off the parent's list.
    JovVideoItem *makeItem(const QString &path, QQmlApplicationEngine *engine = nullptr);
    // Item with player and view whose content has become ready.
    JovVideoItem *makeReadyItem(const QString &path);
    // A bare view from the content host, with no item behind it.
    QQuickItem *makeView();

    // Holds the clips and other test files; the folder is removed together with the test object.
    QTemporaryDir m_dir;
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    // Made with the default settings of makeClip(); the tests count on its length of 2000 ms.
    QString m_clip;
    QString m_clip2020;
};

void TestJovVideoItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    m_clip2020 = m_dir.filePath(QStringLiteral("clip2020.mp4"));
    QVERIFY(VideoFixtures::makeClip(m_clip));
    // Only the colour tag differs from the plain clip, so differing results in bt2020Adjustment
    // come from the tag.
    VideoFixtures::Clip tagged;
    tagged.bt2020 = true;
    QVERIFY(VideoFixtures::makeClip(m_clip2020, tagged));

    // The configuration is not handed to any item, yet the tests expect changes made through it to
    // reach items and their views.
    m_config = new JovConfig(this);
    m_engine = new QQmlApplicationEngine(this);
    m_engine->loadData(VideoFixtures::hostQml());
    // An engine without root objects has failed to load the host, and no view could be made in the
    // tests that follow.
    QVERIFY(!m_engine->rootObjects().isEmpty());
}

void TestJovVideoItem::cleanupTestCase()
{
    // Deletes the engine while the application still runs. As a child of the test object it would
    // otherwise last until that object is destroyed.
    delete m_engine;
    m_engine = nullptr;
}

JovVideoItem *TestJovVideoItem::makeItem(const QString &path, QQmlApplicationEngine *engine)
{
    auto *item = new JovVideoItem(this);
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    node->setUri(path);
    node->setType(JovDefs::MediaType_Video);
    item->setMediaInfo(node);
    item->setEngine(engine ? engine : m_engine);
    // Node and engine must be set by now: without an engine this call leaves the item with no
    // player, and without a player there is no view.
    item->createVideoPlayer();
    return item;
}

// Returns null if no view is made or the content is not ready within 10 s, and deletes the item in
// that case. Callers check the pointer before using it.
JovVideoItem *TestJovVideoItem::makeReadyItem(const QString &path)
{
    JovVideoItem *item = makeItem(path);
    if (!item->createVisualItem() || !QTest::qWaitFor([item] { return item->isContentReady(); }, 10000)) {
        delete item;
        return nullptr;
    }
    return item;
}

// Takes away one precondition at a time: first node and player, then only the engine, and last the
// node of an item that already has its player.
void TestJovVideoItem::itemWithoutNodeOrPlayerDoesNothing()
{
    // as published for QML: no node, no player
    JovVideoItem blank;
    QCOMPARE(blank.videoPlayer(), nullptr);
    QCOMPARE(blank.createVisualItem(), nullptr);
    blank.setup();
    blank.start();
    blank.pause();
    blank.stop();
    blank.releaseResources();
    QVERIFY(blank.linkPaths().isEmpty());

    // no engine: no player, hence no view
    JovVideoItem withoutEngine;
    withoutEngine.setMediaInfo(JovMediaInfo::createNode());
    withoutEngine.createVideoPlayer();
    QCOMPARE(withoutEngine.videoPlayer(), nullptr);
    QCOMPARE(withoutEngine.createVisualItem(), nullptr);

    QScopedPointer<JovVideoItem> withPlayer(makeItem(m_clip));
    withPlayer->setMediaInfo({});
    QCOMPARE(withPlayer->createVisualItem(), nullptr);
    // The refusal comes before a link is made, so nothing is left on disk.
    QVERIFY(withPlayer->linkPaths().isEmpty());
}

void TestJovVideoItem::readyWithTheVideosOwnDuration()
{
    QScopedPointer<JovVideoItem> item(makeItem(m_clip));
    // The spies come before createVisualItem(), because that call sets the source and so begins
    // the loading that emits these signals.
    QSignalSpy durations(item.data(), &JovVideoItem::mediaDurationChanged);
    QSignalSpy ready(item.data(), &JovAbstractMediaItem::isContentReadyChanged);
    QCOMPARE(item->videoPlayer()->objectName(), item->baseItemId() + QStringLiteral("_player"));

    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QCOMPARE(view->objectName(), item->baseItemId());
    QCOMPARE(view->z(), -3.0);
    QCOMPARE(view->property("itemType").toString(), QStringLiteral("video"));
    auto *output = view->property("videoOutput").value<QQuickItem *>();
    QVERIFY(output);
    QCOMPARE(output->objectName(), QStringLiteral("videoOutput"));
    QCOMPARE(output->parentItem(), view);
    QCOMPARE(item->videoPlayer()->videoOutput(), output);
    QCOMPARE(item->linkPaths().size(), 1);
    // The player does not open the clip by its own path but through a symbolic link made for this
    // item; the link's target is the clip.
    QCOMPARE(item->videoPlayer()->source(), QUrl::fromLocalFile(item->linkPaths().first()));
    QCOMPARE(QFileInfo(item->linkPaths().first()).symLinkTarget(), m_clip);

    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.count(), 1);
    QVERIFY(item->isContentReady());
    // The one measured length shows up in three places: the item, its node and a single
    // mediaDurationChanged signal.
    QCOMPARE(item->mediaDuration(), 2000);
    QVERIFY(item->hasMediaDuration());
    QCOMPARE(item->mediaInfo()->mediaSelfDuration(), 2000);
    QCOMPARE(durations.count(), 1);
    QCOMPARE(durations.first().first().toLongLong(), 2000);

    // the same length again changes nothing
    emit item->videoPlayer()->durationChanged(2000);
    QCOMPARE(durations.count(), 1);
    QCOMPARE(item->mainItemId(), item->baseItemId() + QStringLiteral("_main"));
}

// The first three settings are made before the view exists and are read at its creation; the later
// ones must reach it through change signals.
void TestJovVideoItem::viewTakesTheSettings()
{
    m_config->setContentStretch(1);
    m_config->setBackgroundColor(QColor(Qt::darkBlue));
    m_config->setExpandVideoPlaybackBuffer(false);
    QScopedPointer<JovVideoItem> item(makeItem(m_clip));
    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QCOMPARE(view->property("fillMode").toInt(), 1);
    QCOMPARE(view->property("color").value<QColor>(), QColor(Qt::darkBlue));
    QCOMPARE(view->property("scale").toDouble(), 1.0);

    // changes reach a view that is already shown
    m_config->setExpandVideoPlaybackBuffer(true);
    // Turning the buffer setting on takes the scale from 1.0 to 2.0, and turning it off brings it
    // back.
    QCOMPARE(view->property("scale").toDouble(), 2.0);
    m_config->setContentStretch(2);
    QCOMPARE(view->property("fillMode").toInt(), 2);
    m_config->setBackgroundColor(QColor(Qt::black));
    QCOMPARE(view->property("color").value<QColor>(), QColor(Qt::black));
    m_config->setExpandVideoPlaybackBuffer(false);
    QCOMPARE(view->property("scale").toDouble(), 1.0);
}

void TestJovVideoItem::bt2020Adjustment_data()
{
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<bool>("settingOn");
    QTest::addColumn<double>("contrast");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<bool>("shader");

    // Contrast and gamma follow the tag alone, 12.0 and 1.1 in both BT.2020 rows. The shader needs
    // the tag and the setting together.
    QTest::newRow("BT.2020, setting on") << true << true << 12.0 << 1.1 << true;
    QTest::newRow("BT.2020, setting off") << true << false << 12.0 << 1.1 << false;
    QTest::newRow("BT.709, setting on") << false << true << 5.0 << 1.0 << false;
}

void TestJovVideoItem::bt2020Adjustment()
{
    QFETCH(bool, tagged);
    QFETCH(bool, settingOn);
    QFETCH(double, contrast);
    QFETCH(double, gamma);
    QFETCH(bool, shader);

    m_config->setContrastAdjustmentBt2020(settingOn);
    // The item must be ready before the view is read, since the colour format is found while the
    // content loads.
    QScopedPointer<JovVideoItem> item(makeReadyItem(tagged ? m_clip2020 : m_clip));
    QVERIFY(item);
    QQuickItem *view = item->visualItem();
    QCOMPARE(item->colorFormatName(), tagged ? QStringLiteral("BT.2020") : QString());
    QCOMPARE(view->property("contrast").toDouble(), contrast);
    QCOMPARE(view->property("gamma").toDouble(), gamma);
    QCOMPARE(view->property("contrastAdjustmentBt2020").toBool(), shader);

    // the setting switches the shader of a shown BT.2020 video at once
    m_config->setContrastAdjustmentBt2020(!settingOn);
    // In the row with the setting off it is now turned on, so a tagged clip expects true &&
    // !false, which is true. The untagged clip stays at false.
    QCOMPARE(view->property("contrastAdjustmentBt2020").toBool(), tagged && !settingOn);
    QCOMPARE(view->property("contrast").toDouble(), contrast);
}

void TestJovVideoItem::playsPausesAndReportsItsEnd()
{
    QScopedPointer<JovVideoItem> item(makeReadyItem(m_clip));
    QVERIFY(item);
    const QSharedPointer<JovMediaInfo> node = item->mediaInfo();
    QSignalSpy started(item.data(), &JovAbstractMediaItem::started);
    QSignalSpy paused(item.data(), &JovAbstractMediaItem::paused);
    QSignalSpy ended(item.data(), &JovAbstractMediaItem::reachedToEnd);
    QSignalSpy videoStarted(item.data(), &JovVideoItem::videoStarted);

    item->setup();
    QCOMPARE(item->state(), JovDefs::PlayingStates(JovDefs::PlayingState_SetUp));
    item->start();
    // Only these two flags are compared, since others may still be set at this moment. Started
    // must be there and Starting must be gone.
    QCOMPARE(item->state() & (JovDefs::PlayingState_Starting | JovDefs::PlayingState_Started),
        JovDefs::PlayingStates(JovDefs::PlayingState_Started));
    // start() emits this signal once by itself. A second one follows when playback begins, which
    // is why wait() and last() are used below.
    QCOMPARE(started.count(), 1);
    QCOMPARE(videoStarted.count(), 1);
    // playback itself begins a little later
    QCOMPARE(item->videoPlayer()->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(started.wait(5000));
    QCOMPARE(started.last().first().value<QSharedPointer<JovMediaInfo>>(), node);
    QCOMPARE(item->state(), JovDefs::PlayingStates(JovDefs::PlayingState_Started));

    // A position beyond 300 ms proves that the clip is really moving before the pause is asked
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(item->videoPlayer()->position() > 300, 5000);
    item->pause();
    QTRY_COMPARE(paused.count(), 1);
    // Pausing adds a flag and keeps Started, so the state still tells a paused item from one that
    // was never started.
    QCOMPARE(item->state(), JovDefs::PlayingStates(JovDefs::PlayingState_Paused | JovDefs::PlayingState_Started));

    // Resumes the paused clip. It is 2 s long, so its end has to come well within the 5 s allowed.
    item->start();
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().first().value<QSharedPointer<JovMediaInfo>>(), node);
    QVERIFY(item->videoPlayer()->isReachedNearByMediaEnd());

    // stopping after the player's own pause near the end issues no second pause
    QSignalSpy playerStates(item->videoPlayer().data(), &QMediaPlayer::playbackStateChanged);
    item->stop();
    // Player state changes can arrive late, so the counts are read only after a short wait.
    QTest::qWait(300);
    QCOMPARE(playerStates.count(), 0);
    QCOMPARE(ended.count(), 1);
    // The one pause counted is the one asked for above. The player's own pause near the end is not
    // reported as a pause of the item.
    QCOMPARE(paused.count(), 1);
}

// Two values are compared throughout: the item's muted() follows the setting at once, while the
// player's isMuted() changes only in start().
void TestJovVideoItem::mutingTakesEffectAtTheNextStart()
{
    m_config->setMuted(true);
    QScopedPointer<JovVideoItem> item(makeItem(m_clip));
    QVERIFY(item->muted());
    QVERIFY(item->videoPlayer()->isMuted());

    m_config->setMuted(false);
    QVERIFY(!item->muted());
    QVERIFY(item->videoPlayer()->isMuted());
    item->start();
    // without an audio device there is no output, and nothing to hear
    QCOMPARE(item->videoPlayer()->isMuted(), !CMediaPlayer::hasAudioDevice());
    item->releaseResources();
}

void TestJovVideoItem::invalidMediaIsAnItemError()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.mp4"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    QScopedPointer<JovVideoItem> item(makeItem(broken));
    QSignalSpy errors(item.data(), &JovAbstractMediaItem::errorOccured);
    // The view is still made for a broken file, because the failure is found later, while the
    // player loads it.
    QVERIFY(item->createVisualItem());
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.first().first().value<JovAbstractMediaItem *>(), item.data());
    QVERIFY(item->hasErrorOccured());
    // Only the fixed opening is compared; the wording after the colon is left open.
    QVERIFY2(item->errorReason().startsWith(QStringLiteral("The video cannot be played: ")),
        qPrintable(item->errorReason()));
}

void TestJovVideoItem::releaseResourcesCutsThePlayerLoose()
{
    QScopedPointer<JovVideoItem> item(makeReadyItem(m_clip));
    QVERIFY(item);
    QSignalSpy started(item.data(), &JovAbstractMediaItem::started);
    item->start();
    QVERIFY(started.wait(5000));
    // These spies begin after the start, so they count only what the item emits once it has let go
    // of the player.
    QSignalSpy stopped(item.data(), &JovAbstractMediaItem::stopped);
    QSignalSpy ended(item.data(), &JovAbstractMediaItem::reachedToEnd);

    item->releaseResources();
    // The item still returns its player after the release, which lets the test go on playing it
    // directly.
    CMediaPlayer *player = item->videoPlayer().data();
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    // no near-end watch and no item slots any more: played again, the clip runs to its very end
    QSignalSpy reached(player, &CMediaPlayer::reachedNearByMediaEnd);
    player->play();
    // An attached item has its player paused shortly before the end. Reaching EndOfMedia shows
    // that this watch is gone.
    QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::EndOfMedia, 5000);
    QCOMPARE(reached.count(), 0);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(ended.count(), 0);
}

// Blocks the global thread pool, in which the colour format is read, and measures how long the
// item then takes to become ready.
void TestJovVideoItem::colourReadWaitIsBounded()
{
    // a busy pool keeps the read from starting; the GUI thread waits only so long
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    // The semaphore starts at zero, so the task below occupies the only thread until release() is
    // called.
    QSemaphore release;
    pool->start([&release] { release.acquire(); });

    QElapsedTimer clock;
    clock.start();
    QScopedPointer<JovVideoItem> item(makeReadyItem(m_clip2020));
    const qint64 elapsed = clock.elapsed();
    // Comes before the checks on purpose: a failed check returns at once, which would destroy the
    // semaphore under the waiting task and leave the pool at one thread.
    release.release();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);

    QVERIFY(item);
    // The clip carries the BT.2020 tag, but without the read the item has to treat it as untagged,
    // with contrast 5.0 and not 12.0.
    QVERIFY(item->colorFormatName().isEmpty());
    QCOMPARE(item->visualItem()->property("contrast").toDouble(), 5.0);
    // The lower bound shows that the item did wait for the read; the upper one allows 3 s on top
    // for loading the clip.
    QVERIFY2(elapsed >= JovVideoItem::ColourReadTimeoutMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < JovVideoItem::ColourReadTimeoutMs + 3000, qPrintable(QString::number(elapsed)));
}

void TestJovVideoItem::linksAreDistinctAndRemoved()
{
    // without a content host no view is made; the players come first so that the links follow
    // each other closely
    QQmlApplicationEngine bare;
    // These items are plain pointers, so the qDeleteAll() below has to run before the engine goes
    // out of scope.
    QList<JovVideoItem *> items;
    for (int i = 0; i < 20; ++i)
        items << makeItem(m_clip, &bare);
    QElapsedTimer clock;
    clock.start();
    QStringList links;
    for (JovVideoItem *item : std::as_const(items)) {
        QCOMPARE(item->createVisualItem(), nullptr);
        QCOMPARE(item->linkPaths().size(), 1);
        links << item->linkPaths().first();
    }
    qInfo() << "20 links made in" << clock.elapsed() << "ms";
    // A set drops duplicates, so equal sizes mean that no two of the links share a name.
    QCOMPARE(QSet<QString>(links.begin(), links.end()).size(), links.size());
    const QString folder = QFileInfo(links.first()).absolutePath();
    QCOMPARE(folder, JovVideoItem::linkFolderPath());
    for (const QString &link : std::as_const(links)) {
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), m_clip);
        // The link keeps the suffix of the clip.
        QVERIFY(QFileInfo(link).fileName().endsWith(QStringLiteral(".mp4")));
    }

    // the names of this millisecond and the next second taken by other links
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QSet<QString> taken;
    // Link names are built from the millisecond and the process id, as in 1700000000000-4242.mp4.
    // This loop occupies the 1000 names from now to now + 999.
    for (qint64 ms = now; ms < now + 1000; ++ms) {
        const QString name = QDir(folder).filePath(QStringLiteral("%1-%2.mp4").arg(ms).arg(QCoreApplication::applicationPid()));
        // Linking fails where a name is in use already, so the set holds just the names made here.
        // The target does not exist, which makes these links dangling.
        if (QFile::link(m_dir.filePath(QStringLiteral("other.mp4")), name))
            taken << name;
    }
    JovVideoItem *late = makeItem(m_clip, &bare);
    late->createVisualItem();
    QCOMPARE(late->linkPaths().size(), 1);
    // With its likely names occupied, the item must find a free one and must not adopt a link that
    // points elsewhere.
    QVERIFY(!taken.contains(late->linkPaths().first()));
    QCOMPARE(QFileInfo(late->linkPaths().first()).symLinkTarget(), m_clip);
    items << late;
    links << late->linkPaths();

    // The destructor of each item removes that item's own links.
    qDeleteAll(items);
    for (const QString &link : std::as_const(links))
        QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
    for (const QString &name : std::as_const(taken))
        QVERIFY(QFileInfo(name).isSymLink()); // others' links stay
}

// Links that killed players left go at the next start; those of running processes, and names the
// player did not make, stay.
void TestJovVideoItem::linksOfEndedProcessesAreRemoved()
{
    // Running a trivial program to its end yields a process id that was in use and no longer is.
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(ended.waitForStarted(10000));
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished(10000));
    // Signal 0 delivers nothing and only asks whether the process can be signalled. The check
    // guards against an id that is already in use again.
    QVERIFY(::kill(pid_t(endedPid), 0) != 0);

    QTemporaryDir folder;
    const QString target = m_clip;
    // Gives an empty string if the link could not be made, so a single check further down covers
    // the three uses.
    const auto link = [&](const QString &name) {
        const QString path = QDir(folder.path()).filePath(name);
        return QFile::link(target, path) ? path : QString();
    };
    const QString stale = link(QStringLiteral("1700000000000-%1.mp4").arg(endedPid));
    // Its target does not exist, so the clean-up must look at the link itself; a test for
    // existence would follow the link and pass it over.
    const QString staleBroken = QDir(folder.path()).filePath(QStringLiteral("1700000000001-%1.mp4").arg(endedPid));
    QVERIFY(QFile::link(QDir(folder.path()).filePath(QStringLiteral("gone.mp4")), staleBroken));
    // This test's own process is running, so a link carrying its id must be kept.
    const QString own = link(QStringLiteral("1700000000002-%1.mp4").arg(QCoreApplication::applicationPid()));
    // With no process id in the name there is no owner to ask about, and the link is left alone.
    const QString older = link(QStringLiteral("1700000000003.mp4"));
    QVERIFY(!stale.isEmpty() && !own.isEmpty() && !older.isEmpty());

    JovVideoItem::removeStaleLinks(folder.path());
    QVERIFY(!QFileInfo(stale).isSymLink());
    QVERIFY(!QFileInfo(staleBroken).isSymLink());
    QVERIFY(QFileInfo(own).isSymLink());
    QVERIFY(QFileInfo(older).isSymLink());
    // Removing a link must not touch the clip behind it.
    QCOMPARE(QFileInfo(target).exists(), true);
}

void TestJovVideoItem::linkThatCannotBeMadeIsAnItemError()
{
    // a suffix too long for a file name
    QScopedPointer<JovVideoItem> item(makeItem(m_dir.filePath(QStringLiteral("clip.") + QString(300, 'x'))));
    // The suffix would be carried over into the link's name, where 300 characters exceed the 255
    // that common file systems allow.
    QSignalSpy errors(item.data(), &JovAbstractMediaItem::errorOccured);
    QVERIFY(item->createVisualItem());
    QVERIFY(item->linkPaths().isEmpty());
    QVERIFY(item->videoPlayer()->source().isEmpty());
    // The error has to arrive after createVisualItem() has returned, since wait() does not count a
    // signal emitted earlier.
    QVERIFY(errors.wait(1000));
    QCOMPARE(errors.count(), 1);
    QVERIFY(item->hasErrorOccured());
}

void TestJovVideoItem::destructionReleasesViewAndPlayer()
{
    JovVideoItem *item = makeReadyItem(m_clip);
    QVERIFY(item);
    // Guarded pointers turn null when their object dies and do not keep it alive, so they show who
    // is gone and when.
    QPointer<QQuickItem> view = item->visualItem();
    QPointer<CMediaPlayer> player = item->videoPlayer().data();
    const QStringList links = item->linkPaths();
    // Takes over the reference that the destructor passes out. Without a receiver the player would
    // have no holder left after the item.
    QSharedPointer<CMediaPlayer> released;
    connect(item, &JovVideoItem::requestReleaseVideoPlayer, this,
        [&released](QSharedPointer<CMediaPlayer> p) { released = p; });

    delete item;
    QCOMPARE(released.data(), player.data());
    QCOMPARE(released->videoOutput(), nullptr);
    // isSymLink() looks at the link itself, so a leftover would be noticed even if its target were
    // gone.
    QVERIFY(!QFileInfo(links.first()).isSymLink());
    // The view is destroyed from the event loop, so it may outlive the item for a moment.
    QTRY_VERIFY(view.isNull());
    released.reset();
    // The player dies with the last reference, which proves that no other holder has kept one.
    QVERIFY(player.isNull());
}

void TestJovVideoItem::stopBeforeTheDelayedPlayKeepsThePlayerStill_data()
{
    QTest::addColumn<bool>("byPause");
    QTest::newRow("stop") << false;
    QTest::newRow("pause") << true;
}

// start() only schedules the playback. A stop or a pause that comes before it is due has to cancel
// it, or the player would begin after the item was halted.
void TestJovVideoItem::stopBeforeTheDelayedPlayKeepsThePlayerStill()
{
    QFETCH(bool, byPause);
    QScopedPointer<JovVideoItem> item(makeReadyItem(m_clip));
    QVERIFY(item);
    item->setup();
    item->start();
    if (byPause)
        item->pause();
    else
        item->stop();
    QTest::qWait(400);
    // Any state but playing will do, because a pause and a stop may leave the player in different
    // states.
    QVERIFY(item->videoPlayer()->playbackState() != QMediaPlayer::PlayingState);
}

// The way a screen leaves a video: stopped when the next item takes over, destroyed a display
// time later. The GUI thread must not wait on the media back end meanwhile.
void TestJovVideoItem::destroyingAStoppedItemDoesNotBlock()
{
    constexpr qint64 AllowedMs = 250;
    JovVideoItem *item = makeReadyItem(m_clip);
    QVERIFY(item);
    QPointer<QQuickItem> view = item->visualItem();
    QSharedPointer<CMediaPlayer> released;
    connect(item, &JovVideoItem::requestReleaseVideoPlayer, this,
        [&released](QSharedPointer<CMediaPlayer> p) { released = p; });
    item->setup();
    item->start();
    // The player must be busy decoding, since letting go of an idle one would prove little about
    // blocking.
    QTRY_VERIFY_WITH_TIMEOUT(item->videoPlayer()->position() > 300, 5000);
    item->stop();
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    // The measured stretch covers the item's destructor and all that the receiver of the player
    // does: stop, empty, detach, and drop the last reference.
    delete item;
    released->stop();
    released->setSource(QUrl());
    released->setVideoOutput(nullptr);
    released.reset();
    const qint64 blocked = clock.elapsed();
    QVERIFY2(blocked < AllowedMs, qPrintable(QStringLiteral("%1 ms").arg(blocked)));
    QTRY_VERIFY(view.isNull());
}

// Looks up the content host by its object name and calls its QML function, whose argument and
// result travel as QVariant. Returns null if the host or the function is not found. The tests end
// the view with destroyItem.
QQuickItem *TestJovVideoItem::makeView()
{
    QObject *root = m_engine->rootObjects().value(0);
    QObject *content = root ? root->findChild<QObject *>(QStringLiteral("rootContent")) : nullptr;
    QVariant created;
    if (!content
        || !QMetaObject::invokeMethod(content, "createVideoItem", Q_RETURN_ARG(QVariant, created),
            Q_ARG(QVariant, QVariant(QStringLiteral("view")))))
        return nullptr;
    return qobject_cast<QQuickItem *>(created.value<QObject *>());
}

void TestJovVideoItem::releasedViewPlaysItsBlackClip()
{
    QPointer<QQuickItem> view = makeView();
    QVERIFY(view);
    QVERIFY(view->property("innerPlayer").value<QObject *>() == nullptr);
    // Set by hand, as no item stands behind this view; the release has to clear it again.
    view->setProperty("assigned", true);
    QMetaObject::invokeMethod(view, "releaseObject");
    QCOMPARE(view->property("assigned").toBool(), false);
    // The inner player is built after releaseObject has returned, so it has to be waited for.
    QTRY_VERIFY(view->property("innerPlayer").value<QObject *>());
    auto *inner = qobject_cast<QMediaPlayer *>(view->property("innerPlayer").value<QObject *>());
    QVERIFY(inner);
    QCOMPARE(inner->source(), QUrl(QStringLiteral("qrc:/videos/black.mp4")));
    // The black clip plays into the view's own output, the one the item's player was using.
    QCOMPARE(inner->videoOutput(), view->property("videoOutput").value<QObject *>());
    QTRY_COMPARE(inner->playbackState(), QMediaPlayer::PlayingState);

    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(view, "destroyItem");
    // The call has to return quickly even though a player is running; the view itself goes later,
    // from the event loop.
    QVERIFY2(clock.elapsed() < 250, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QTRY_VERIFY(view.isNull());
}

// Release and destruction follow each other with no turn of the event loop between them, so the
// inner player that the release has scheduled must not be built any more.
void TestJovVideoItem::viewDestroyedRightAfterReleaseBuildsNoPipeline()
{
    QPointer<QQuickItem> view = makeView();
    QVERIFY(view);
    QMetaObject::invokeMethod(view, "releaseObject");
    QMetaObject::invokeMethod(view, "destroyItem");
    // The view can still be read here because its destruction is deferred as well.
    QVERIFY(view->property("innerPlayer").value<QObject *>() == nullptr);
    QTRY_VERIFY(view.isNull());
}

void TestJovVideoItem::linkFolderIsPrivate()
{
    // The name ends in the effective user id, so each user has a separate folder below the shared
    // temporary one.
    const QString preferred = QDir(QDir::tempPath())
                                  .filePath(QStringLiteral("%1-%2").arg(JovDefs::ApplicationId).arg(::geteuid()));
    QCOMPARE(JovVideoItem::linkFolderPath(), preferred);
    // our own folder left open is closed again
    QVERIFY(::chmod(QFile::encodeName(preferred).constData(), 0777) == 0);
    QCOMPARE(JovVideoItem::linkFolderPath(), preferred);
    struct stat info {};
    // lstat() does not follow links, so a symbolic link put in place of the folder would be seen
    // as such.
    QVERIFY(::lstat(QFile::encodeName(preferred).constData(), &info) == 0);
    // The mask keeps the permission bits and drops the file type, which shares the same field.
    QCOMPARE(int(info.st_mode & 0777), 0700);

    // a folder prepared by someone else under our name is never used (the rest of the process
    // then keeps a fresh folder of its own)
    if (::geteuid() != 0)
        QSKIP("needs root to hand the folder to another user");
    QVERIFY(QDir(preferred).removeRecursively());
    QVERIFY(QDir().mkpath(preferred));
    QVERIFY(::chmod(QFile::encodeName(preferred).constData(), 0777) == 0);
    // Needs root, hence the skip above. The folder now has the expected name but another owner,
    // and it is open to everyone.
    QVERIFY(::chown(QFile::encodeName(preferred).constData(), 65534, 65534) == 0);
    const QString folder = JovVideoItem::linkFolderPath();
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder != preferred);
    QVERIFY(::lstat(QFile::encodeName(folder).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    // Private permissions are not enough by themselves; the folder must also belong to this user.
    QCOMPARE(info.st_uid, ::geteuid());

    QScopedPointer<JovVideoItem> item(makeItem(m_clip));
    item->createVisualItem();
    // Items made from now on have to put their links into the replacement folder too.
    QCOMPARE(QFileInfo(item->linkPaths().value(0)).absolutePath(), folder);
}

// Started videos side by side: one whose player never brings a picture and one whose position stands
// still behind the item's back fail after the bound, saying why; one paused by the
// screen, one that played to its end and one still playing do not.
void TestJovVideoItem::stalledPlaybackIsAnItemError()
{
    QVERIFY(LogCapture::start());
    m_config->setDuration(1000);
    m_config->setExtractingDurationEmbeddedInName(false);
    // At 30 s the clip is far longer than the 10 s bound, so a player of it cannot come to its end
    // while the stalls are being waited for.
    const QString longClip = m_dir.filePath(QStringLiteral("long.mp4"));
    QVERIFY(VideoFixtures::makeClip(longClip, { 30000, 160, 120, 10, false }));

    QScopedPointer<JovVideoItem> noPicture(makeReadyItem(m_clip));
    QScopedPointer<JovVideoItem> standsStill(makeReadyItem(longClip));
    QScopedPointer<JovVideoItem> pausedByScreen(makeReadyItem(longClip));
    QScopedPointer<JovVideoItem> playedToEnd(makeReadyItem(m_clip));
    QScopedPointer<JovVideoItem> playing(makeReadyItem(longClip));
    // The order matters below: indexes 0 and 1 are expected to fail, 2 to 4 are not.
    const QList<JovVideoItem *> items { noPicture.data(), standsStill.data(), pausedByScreen.data(), playedToEnd.data(),
        playing.data() };
    for (JovVideoItem *item : items)
        QVERIFY(item);
    QCOMPARE(noPicture->stallBound(), JovVideoItem::StallBoundMs);
    QList<QSharedPointer<QSignalSpy>> errors;
    for (JovVideoItem *item : items)
        errors << QSharedPointer<QSignalSpy>::create(item, &JovAbstractMediaItem::errorOccured);

    // a player that has lost its media: it plays nothing and shows nothing
    noPicture->videoPlayer()->setSource(QUrl());
    QSignalSpy ended(playedToEnd.data(), &JovAbstractMediaItem::reachedToEnd);
    QElapsedTimer clock;
    clock.start();
    for (JovVideoItem *item : items)
        item->start();
    // The other two are left out: one never gets a frame, and the other is followed through its
    // reachedToEnd signal.
    for (JovVideoItem *item : { standsStill.data(), pausedByScreen.data(), playing.data() })
        QVERIFY(QTest::qWaitFor([item] { return item->hasFrame() && item->videoPlayer()->position() > 300; }, 10000));
    // This pauses the player directly, so the item still believes it is playing. The next line
    // pauses through the item, which then knows the reason for the standstill.
    standsStill->videoPlayer()->pause();
    pausedByScreen->pause();

    QVERIFY(QTest::qWaitFor([&errors] { return errors.at(0)->count() > 0 && errors.at(1)->count() > 0; }, 20000));
    // The clock was started before the items, so an error below the bound would mean that the
    // watch fired too early.
    QVERIFY2(clock.elapsed() >= JovVideoItem::StallBoundMs, qPrintable(QString::number(clock.elapsed())));
    // The end has probably come during the long wait above. The count is tested first because
    // wait() accepts only a new signal.
    QVERIFY(ended.count() == 1 || ended.wait(5000));
    QVERIFY(!noPicture->hasFrame());
    for (int i = 2; i < items.size(); ++i)
        QVERIFY2(errors.at(i)->isEmpty(), qPrintable(QString::number(i)));
    QVERIFY(playing->videoPlayer()->playbackState() == QMediaPlayer::PlayingState);

    // the reason goes with the error; the walk writes the one line for the failure
    QCOMPARE(noPicture->errorReason(),
        QStringLiteral("The video has shown no picture for 10 s and is skipped: ") + QDir::toNativeSeparators(m_clip));
    QCOMPARE(standsStill->errorReason(),
        QStringLiteral("The video has not moved on for 10 s and is skipped: ") + QDir::toNativeSeparators(longClip));
    QVERIFY(LogCapture::lines().filter(QStringLiteral("and is skipped")).isEmpty());
}

// A player given back and lent to the next item carries nothing of the first item over.
void TestJovVideoItem::aLentPlayerCarriesNothingOver()
{
    JovMediaPlayerPool *pool = JovMediaPlayerPool::instance();
    QVERIFY(pool);
    // the screen manager's part: stopped, emptied, given back
    const auto giveBack = [pool](QSharedPointer<CMediaPlayer> player) {
        player->stop();
        player->setSource(QUrl());
        player->setVideoOutput(nullptr);
        pool->giveBack(player);
    };

    // The first item gets settings opposite to those of the second, so anything carried over shows
    // as a wrong value.
    m_config->setMuted(true);
    m_config->setContentStretch(0);
    JovVideoItem *first = makeReadyItem(m_clip);
    QVERIFY(first);
    first->visualItem()->setProperty("scale", 2.0);
    QPointer<QQuickItem> output = first->visualItem()->property("videoOutput").value<QQuickItem *>();
    QVERIFY(output);
    // The sink belongs to the output, not to the player, and shows later whether the last picture
    // was cleared.
    QVideoSink *sink = output->property("videoSink").value<QVideoSink *>();
    QVERIFY(sink);
    connect(first, &JovVideoItem::requestReleaseVideoPlayer, this, giveBack);
    QPointer<CMediaPlayer> player = first->videoPlayer().data();
    QSignalSpy firstEnded(first, &JovAbstractMediaItem::reachedToEnd);
    first->setup();
    first->start();
    // Playing to the end sets the near-end flag, which must be clear again for the next item.
    QVERIFY(firstEnded.wait(10000));
    QVERIFY(player->isReachedNearByMediaEnd());
    // Loops, rate and volume are moved off their defaults, so the later checks for Once, 1.0 and
    // 1.0 prove a reset.
    player->setLoops(3);
    player->setPlaybackRate(2.0);
    if (player->audioOutput())
        player->audioOutput()->setVolume(0.25f);
    // Link names differ from item to item, so the second source must not equal this one even
    // though both lead to the same clip.
    const QUrl firstSource = player->source();
    // A picture has to be there now; otherwise finding none after the deletion would prove
    // nothing.
    QVERIFY(sink->videoFrame().isValid());
    delete first;
    QTRY_COMPARE(pool->spareCount(), 1);
    // the output waits in its own pool with no picture, under the host, hidden
    QTRY_VERIFY(output && !output->isVisible());
    QVERIFY(!sink->videoFrame().isValid());

    m_config->setMuted(false);
    m_config->setContentStretch(2);
    JovVideoItem *second = makeItem(m_clip);
    // makeItem() has taken the spare: the pool is empty, and the pointer below is the same player.
    QCOMPARE(pool->spareCount(), 0);
    QCOMPARE(second->videoPlayer().data(), player.data());
    QSignalSpy durations(second, &JovVideoItem::mediaDurationChanged);
    QSignalSpy secondEnded(second, &JovAbstractMediaItem::reachedToEnd);
    QVERIFY(second->createVisualItem());
    QTRY_VERIFY_WITH_TIMEOUT(second->isContentReady(), 10000);
    QCOMPARE(player->objectName(), second->baseItemId() + QStringLiteral("_player"));
    QVERIFY(player->source() != firstSource);
    QCOMPARE(player->source(), QUrl::fromLocalFile(second->linkPaths().first()));
    // the same output, now the second view's: its size, its fill mode
    QCOMPARE(second->visualItem()->property("videoOutput").value<QQuickItem *>(), output.data());
    QCOMPARE(output->parentItem(), second->visualItem());
    QCOMPARE(player->videoOutput(), output.data());
    QCOMPARE(player->videoSink(), sink);
    // The output was hidden while it was waiting, so it has to become visible again along with its
    // new view.
    second->setVisible(true);
    QVERIFY(output->isVisible());
    QCOMPARE(output->size(), second->visualItem()->size());
    QCOMPARE(output->property("fillMode").toInt(), 2);
    QCOMPARE(player->loops(), int(QMediaPlayer::Once));
    QCOMPARE(player->playbackRate(), 1.0);
    QVERIFY(!player->isReachedNearByMediaEnd());
    QCOMPARE(player->position(), 0);
    if (player->audioOutput())
        QCOMPARE(player->audioOutput()->volume(), 1.0f);
    // the second item hears its own player, and only it: its length, its start, its end
    QTRY_COMPARE(durations.count(), 1);
    QCOMPARE(second->mediaDuration(), 2000);
    second->setup();
    second->start();
    // The setting was changed to unmuted before this item was made, and start() applies it where
    // there is an audio device.
    QCOMPARE(player->isMuted(), !CMediaPlayer::hasAudioDevice());
    QVERIFY(secondEnded.wait(10000));
    // One end only: a connection left over from the first run would report it twice.
    QCOMPARE(secondEnded.count(), 1);
    QCOMPARE(second->hasErrorOccured(), false);
    // Connected just before the deletion, so that this player returns to the pool as the first
    // time.
    connect(second, &JovVideoItem::requestReleaseVideoPlayer, this, giveBack);
    delete second;
    QTRY_COMPARE(pool->spareCount(), 1);
}

// Takes the place of QTEST_MAIN so that the media back end is chosen before the application object
// exists. The return value carries the number of failed tests.
int main(int argc, char **argv)
{
    VideoFixtures::usePlatformMediaBackend();
    QGuiApplication app(argc, argv);
    TestJovVideoItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovvideoitem.moc"
