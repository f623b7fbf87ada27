/*
 * Checks a media player that pauses itself shortly before the end of a clip and can be reset for
 * use by another playback. The tests run real clips, made with ffmpeg in a temporary folder,
 * through the platform's media back end and watch signals and states with spies. One test sends
 * position reports by hand instead, to hit the threshold to the millisecond. Where a machine has
 * no audio device, the checks on sound expect a player without an audio output.
 */
#include "CMediaPlayer.h"
#include "VideoFixtures.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

class TestCMediaPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults();
    void pausesOnceNearTheEnd_data();
    void pausesOnceNearTheEnd();
    void playsOnToTheRealEndAfterTheNearEndPause();
    void thresholdAtPositionReports_data();
    void thresholdAtPositionReports();
    void setMutedReplacesARemovedAudioOutput();
    void renderTargetTakesOnlyVideoOutputs();
    void resetMakesThePlayerAsNew();
    void turnedClipIsShownTurned();

private:
    // Loads the clip and waits until its duration is known.
    bool load(CMediaPlayer &player, const QString &path);

    // Shared by all tests and removed with its clips when the test object goes.
    QTemporaryDir m_dir;
    QString m_clip2s;
};

// The clip that several tests share is made once here; if that fails, Qt Test does not run the
// test functions.
void TestCMediaPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_clip2s = m_dir.filePath(QStringLiteral("clip2s.mp4"));
    QVERIFY(VideoFixtures::makeClip(m_clip2s));
}

// Call it before play(): the status is LoadedMedia while the clip is loaded but not yet playing.
// Gives false after 10 seconds.
bool TestCMediaPlayer::load(CMediaPlayer &player, const QString &path)
{
    player.setSource(QUrl::fromLocalFile(path));
    return QTest::qWaitFor([&] { return player.mediaStatus() == QMediaPlayer::LoadedMedia && player.duration() > 0; },
        10000);
}

void TestCMediaPlayer::defaults()
{
    CMediaPlayer player;
    QCOMPARE(player.reachedThreshold(), 200);
    QVERIFY(player.pauseAtMediaEnd());
    QVERIFY(!player.isReachedNearByMediaEnd());
    // no audio output without an audio device: the FFmpeg back end would crash on its sink
    QCOMPARE(player.audioOutput() != nullptr, CMediaPlayer::hasAudioDevice());
    // Without an output the player counts as muted, so both checks follow from whether there is a
    // device.
    QCOMPARE(player.isMuted(), !CMediaPlayer::hasAudioDevice());
    QCOMPARE(player.renderTarget(), nullptr);
}

void TestCMediaPlayer::pausesOnceNearTheEnd_data()
{
    QTest::addColumn<bool>("cutAndReconnect");
    QTest::newRow("as made") << false;
    QTest::newRow("after disconnect-all and reconnectSelf") << true;
}

void TestCMediaPlayer::pausesOnceNearTheEnd()
{
    QFETCH(bool, cutAndReconnect);
    QVideoSink sink; // outlives the player
    CMediaPlayer player;
    player.setVideoSink(&sink);
    if (cutAndReconnect) {
        // Without arguments this cuts every connection of the player's signals, its own watch for
        // the near end included; reconnectSelf() has to bring that back.
        player.disconnect();
        player.reconnectSelf();
        player.reconnectSelf(); // twice still acts once
    }
    // The spies come after the disconnect above, which would have cut them off as well.
    QSignalSpy reached(&player, &CMediaPlayer::reachedNearByMediaEnd);
    QSignalSpy states(&player, &QMediaPlayer::playbackStateChanged);
    player.setSource(QUrl::fromLocalFile(m_clip2s));
    player.play();

    QVERIFY(reached.wait(10000));
    QCOMPARE(player.duration(), 2000);
    // With 2000 ms and the default threshold of 200 ms the pause must come beyond 1800.
    QVERIFY2(player.position() > 1800, qPrintable(QString::number(player.position())));
    QVERIFY(player.isReachedNearByMediaEnd());
    QCOMPARE(player.playbackState(), QMediaPlayer::PausedState);
    // Leaves time for a second signal or a further state change, either of which would break the
    // counts below.
    QTest::qWait(500);
    QCOMPARE(reached.count(), 1);
    // Exactly playing and then paused: a stop in between would show up as an extra entry.
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(0).first().value<QMediaPlayer::PlaybackState>(), QMediaPlayer::PlayingState);
    QCOMPARE(states.at(1).first().value<QMediaPlayer::PlaybackState>(), QMediaPlayer::PausedState);
    QVERIFY(player.mediaStatus() != QMediaPlayer::EndOfMedia);
}

void TestCMediaPlayer::playsOnToTheRealEndAfterTheNearEndPause()
{
    QVideoSink sink; // outlives the player
    CMediaPlayer player;
    player.setVideoSink(&sink);
    QSignalSpy reached(&player, &CMediaPlayer::reachedNearByMediaEnd);
    player.setSource(QUrl::fromLocalFile(m_clip2s));
    player.play();
    QVERIFY(reached.wait(10000));

    // The pause near the end happens once per playback, so this second play() runs through the
    // last 200 ms. The flag stays set and the signal is not repeated.
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), QMediaPlayer::EndOfMedia, 5000);
    QCOMPARE(reached.count(), 1);
    QVERIFY(player.isReachedNearByMediaEnd());
}

void TestCMediaPlayer::thresholdAtPositionReports_data()
{
    QTest::addColumn<int>("clipMs");
    QTest::addColumn<QList<qlonglong>>("reports");
    QTest::addColumn<int>("pausingReport"); // index into reports, -1 for none

    // The report must be greater than duration minus threshold: 10000 - 200 = 9800, so 9800 does
    // not count and 9801 does.
    QTest::newRow("exactly at the threshold does not count") << 10000 << QList<qlonglong> { 5000, 9800 } << -1;
    QTest::newRow("first report beyond the threshold") << 10000 << QList<qlonglong> { 9800, 9801, 9900 } << 1;
    // A clip shorter than the threshold gives a negative limit, 120 - 200 = -80, which every
    // report would pass. Position 0 is left out all the same, so the first pausing report is 1.
    QTest::newRow("zero never counts") << 120 << QList<qlonglong> { 0 } << -1;
    QTest::newRow("short clip pauses above zero") << 120 << QList<qlonglong> { 0, 1, 40 } << 1;
}

void TestCMediaPlayer::thresholdAtPositionReports()
{
    QFETCH(int, clipMs);
    QFETCH(QList<qlonglong>, reports);
    QFETCH(int, pausingReport);

    // Named after the length, so rows with the same length reuse one file.
    const QString path = m_dir.filePath(QStringLiteral("clip%1.mp4").arg(clipMs));
    VideoFixtures::Clip clip;
    clip.durationMs = clipMs;
    clip.width = 64;
    clip.height = 48;
    QVERIFY(QFileInfo::exists(path) || VideoFixtures::makeClip(path, clip));

    CMediaPlayer player;
    QVERIFY(load(player, path));
    // The lengths are whole numbers of frames at 25 frames per second, 40 ms each: 120 ms is 3
    // frames and 10000 ms is 250. This lets the duration match exactly.
    QCOMPARE(player.duration(), qint64(clipMs));
    QSignalSpy reached(&player, &CMediaPlayer::reachedNearByMediaEnd);
    // The player is loaded but not started, so it has no progress of its own to mix into these
    // reports.
    for (int i = 0; i < reports.size(); ++i) {
        // the report as the back end would deliver it
        emit player.positionChanged(reports.at(i));
        // Once reached, the flag stays set for later reports and the count stays at 1.
        const bool shouldHaveReached = pausingReport >= 0 && i >= pausingReport;
        QCOMPARE(player.isReachedNearByMediaEnd(), shouldHaveReached);
        QCOMPARE(reached.count(), shouldHaveReached ? 1 : 0);
    }
    // A pause may take a moment to show, hence the retrying check; without a pausing report the
    // player must still be stopped, as after loading.
    if (pausingReport >= 0)
        QTRY_COMPARE(player.playbackState(), QMediaPlayer::PausedState);
    else
        QCOMPARE(player.playbackState(), QMediaPlayer::StoppedState);
}

void TestCMediaPlayer::setMutedReplacesARemovedAudioOutput()
{
    CMediaPlayer player;
    if (!CMediaPlayer::hasAudioDevice()) {
        // Asking for sound must not create an output here: the player stays without one and stays
        // muted.
        player.setMuted(false);
        QCOMPARE(player.audioOutput(), nullptr);
        QVERIFY(player.isMuted());
        QSKIP("no audio output device: the player has no audio output to replace");
    }
    player.setMuted(true);
    QVERIFY(player.isMuted());
    player.setMuted(false);
    QVERIFY(!player.isMuted());

    player.setAudioOutput(nullptr);
    QVERIFY(player.isMuted()); // no output counts as muted
    // Muting with no output in place makes a new one, and it is already muted.
    player.setMuted(true);
    QVERIFY(player.audioOutput());
    QVERIFY(player.audioOutput()->isMuted());
    QVERIFY(player.isMuted());
}

void TestCMediaPlayer::renderTargetTakesOnlyVideoOutputs()
{
    CMediaPlayer player;
    QSignalSpy changed(&player, &CMediaPlayer::renderTargetChanged);
    // Null is the current value, and a plain QObject is refused, so neither sends the change
    // signal.
    player.setRenderTarget(nullptr);
    QObject plain;
    player.setRenderTarget(&plain);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(player.renderTarget(), nullptr);

    // A QQuickItem is accepted, and the signal carries it as its argument.
    QQuickItem item;
    player.setRenderTarget(&item);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QObject *>(), &item);
    QCOMPARE(player.renderTarget(), &item);
}

// Whatever one playback changed, the next starts from a player as new.
void TestCMediaPlayer::resetMakesThePlayerAsNew()
{
    QVideoSink sink; // outlives the player
    CMediaPlayer player;
    player.setObjectName(QStringLiteral("first_player"));
    QQuickItem target;
    player.setRenderTarget(&target);
    player.setVideoSink(&sink);
    // Receiver of a connection made by an earlier user of the player; reset() must cut it.
    QObject earlier;
    int earlierCalls = 0;
    connect(&player, &QMediaPlayer::positionChanged, &earlier, [&earlierCalls] { ++earlierCalls; });
    // an output of someone else's (only with a device: without one it fails the playback)
    QAudioOutput foreign;
    if (CMediaPlayer::hasAudioDevice())
        player.setAudioOutput(&foreign);
    // Both values differ from those of a new output, so the checks after the reset can tell the
    // foreign output from the player's own.
    foreign.setVolume(0.25f);
    foreign.setMuted(true);
    // These three also differ from the defaults (once, 1.0 and 200), so a setting that reset()
    // forgot would show.
    player.setLoops(3);
    player.setPlaybackRate(2.0);
    player.setReachedThreshold(50);
    QSignalSpy reached(&player, &CMediaPlayer::reachedNearByMediaEnd);
    player.setSource(QUrl::fromLocalFile(m_clip2s));
    player.play();
    QVERIFY(reached.wait(10000));
    QVERIFY(player.isReachedNearByMediaEnd());

    player.reset();
    QCOMPARE(player.source(), QUrl());
    QCOMPARE(player.playbackState(), QMediaPlayer::StoppedState);
    QCOMPARE(player.videoOutput(), nullptr);
    QVERIFY(player.videoSink() != &sink); // its own parking sink
    QCOMPARE(player.renderTarget(), nullptr);
    QCOMPARE(player.loops(), int(QMediaPlayer::Once));
    QCOMPARE(player.playbackRate(), 1.0);
    QCOMPARE(player.reachedThreshold(), CMediaPlayer::DefaultReachedThreshold);
    QVERIFY(player.pauseAtMediaEnd());
    QVERIFY(!player.isReachedNearByMediaEnd());
    QVERIFY(player.objectName().isEmpty());
    QVERIFY(player.audioOutput() != &foreign);
    if (CMediaPlayer::hasAudioDevice()) {
        QVERIFY(player.audioOutput());
        QVERIFY(!player.isMuted());
        QCOMPARE(player.audioOutput()->volume(), 1.0f);
    } else {
        QCOMPARE(player.audioOutput(), nullptr);
    }

    // the earlier connection is gone, the own near-end watch is back and acts again
    QVideoSink nextSink;
    player.setVideoSink(&nextSink);
    // The first playback has counted up; from zero, any further call proves a connection that
    // survived.
    earlierCalls = 0;
    // A new spy is needed because reset() also cut the old one, whose count stays at the 1 of the
    // first playback.
    QSignalSpy reachedAgain(&player, &CMediaPlayer::reachedNearByMediaEnd);
    QVERIFY(load(player, m_clip2s));
    player.play();
    QVERIFY(reachedAgain.wait(10000));
    QCOMPARE(reached.count(), 1); // spies of before are cut off too
    QCOMPARE(earlierCalls, 0);
    QCOMPARE(player.playbackState(), QMediaPlayer::PausedState);
    // The second sink is declared after the player and so is destroyed first; the reset takes it
    // out of the player in time.
    player.reset(); // before the sink goes
}

// The player keeps stream tags from the back end (they cost memory per clip), all but the turn.
void TestCMediaPlayer::turnedClipIsShownTurned()
{
    VideoFixtures::Clip clip;
    clip.durationMs = 1000;
    // The turn is stored in the file's header alone, so the frames can report it only if the
    // player passes it on.
    clip.rotation = 90;
    const QString path = m_dir.filePath(QStringLiteral("turned.mp4"));
    QVERIFY(VideoFixtures::makeClip(path, clip));
    QVideoSink sink;
    CMediaPlayer player;
    player.setVideoSink(&sink);
    QVideoFrame::RotationAngle angle = QVideoFrame::Rotation0;
    // With the player as context the function runs on the test's thread, even when a frame is
    // delivered from another one.
    connect(&sink, &QVideoSink::videoFrameChanged, &player, [&angle](const QVideoFrame &frame) {
        // An invalid frame clears the picture and must not overwrite the angle seen before.
        if (frame.isValid())
            angle = frame.rotationAngle();
    });
    QVERIFY(load(player, path));
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(angle, QVideoFrame::Rotation90, 10000);
    player.reset();
}

// Written out instead of QTEST_MAIN, since the back end has to be chosen before the application
// object exists.
int main(int argc, char **argv)
{
    VideoFixtures::usePlatformMediaBackend();
    QGuiApplication app(argc, argv);
    TestCMediaPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cmediaplayer.moc"
