#include "JovMediaInfo.h"
#include "JovScreenManager.h"
#include "ScreenFixture.h"
#include "VideoFixtures.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace Pyra;

// What a viewer sees at the switch between two loaded items, with a fade and with a cut to a video:
// never a black window.
class TestJovScreenManagerFrames : public QObject
{
    Q_OBJECT

private slots:
    void noBlackFrameAtTheSwitch_data();
    void noBlackFrameAtTheSwitch();
};

namespace {
bool allBlack(const QImage &frame)
{
    for (int y = 0; y < frame.height(); y += 16) {
        for (int x = 0; x < frame.width(); x += 16) {
            if (frame.pixelColor(x, y).rgb() != qRgb(0, 0, 0))
                return false;
        }
    }
    return true;
}

// The content at the window's left and right edges, clear of the start-up logo and the bars.
bool blackAtEdges(const QImage &frame)
{
    const int w = frame.width();
    for (int y = frame.height() / 4; y < frame.height() * 3 / 4; y += 16) {
        for (int x : { 4, 20, w - 21, w - 5 }) {
            if (frame.pixelColor(x, y).rgb() != qRgb(0, 0, 0))
                return false;
        }
    }
    return true;
}
} // namespace

void TestJovScreenManagerFrames::noBlackFrameAtTheSwitch_data()
{
    QTest::addColumn<int>("transition");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("liveUpdate");
    QTest::newRow("fade between pictures") << int(JovDefs::TransitionType_Fade) << false << false;
    // the video's view has no picture until its player has decoded one
    QTest::newRow("cut to a video") << int(JovDefs::TransitionType_None) << true << false;
    // the folder's only item, a playing video, is replaced through its live-update file
    QTest::newRow("live update of the only video") << int(JovDefs::TransitionType_None) << true << true;
}

void TestJovScreenManagerFrames::noBlackFrameAtTheSwitch()
{
    QFETCH(int, transition);
    QFETCH(bool, video);
    QFETCH(bool, liveUpdate);
    ScreenFixture fixture;
    const QString clip = QDir(fixture.contentFolder()).filePath(QStringLiteral("2.mp4"));
    if (!liveUpdate)
        fixture.addPicture("1.png", Qt::red);
    if (video)
        QVERIFY(VideoFixtures::makeClip(clip, { 4000, 320, 240, 25, false }));
    else
        fixture.addPicture("2.png", Qt::blue);
    const QString update = clip + QStringLiteral("._qxu");
    if (liveUpdate)
        QVERIFY(VideoFixtures::makeClip(fixture.dir.filePath(QStringLiteral("new.mp4")), { 3000, 320, 240, 30, false }));
    fixture.config.setTransTypeNumber(transition);
    fixture.config.setTransDuration(500);
    fixture.config.setDuration(1500);
    QVERIFY(fixture.load());
    auto *window = qobject_cast<QQuickWindow *>(fixture.engine.rootObjects().first());
    QVERIFY(window);
    window->setGeometry(0, 0, 640, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    JovScreenManager screen(&fixture.engine);
    QSignalSpy started(&screen, &JovScreenManager::mediaItemStarted);
    screen.setup();
    // wait for the first picture (after the start-up logo)
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 60000);
    int enough = 4;
    qint64 updatedSize = -1;
    if (liveUpdate) {
        // the clip is on screen; its new version arrives the way an outside tool delivers it
        QTRY_VERIFY_WITH_TIMEOUT(!blackAtEdges(window->grabWindow()), 30000);
        updatedSize = QFileInfo(fixture.dir.filePath(QStringLiteral("new.mp4"))).size();
        QVERIFY(QFile::rename(fixture.dir.filePath(QStringLiteral("new.mp4")), update));
        enough = started.count() + 2;
    }

    // Frames are grabbed at whatever pace the machine allows: on a loaded one, further switches (the
    // folder plays in a loop) are watched until enough frames have been seen.
    constexpr int EnoughFrames = 21;
    int frames = 0;
    int black = 0;
    QElapsedTimer clock;
    clock.start();
    while ((started.count() < enough || frames < EnoughFrames) && clock.elapsed() < 90000) {
        const QImage frame = window->grabWindow();
        ++frames;
        if (video ? blackAtEdges(frame) : allBlack(frame))
            ++black;
        QTest::qWait(30);
    }
    qInfo("frames grabbed: %d over %lld ms, black: %d", frames, clock.elapsed(), black);
    QVERIFY(started.count() >= enough);
    QVERIFY(frames >= EnoughFrames);
    QCOMPARE(black, 0);
    if (liveUpdate) {
        QVERIFY(!QFile::exists(update));
        QCOMPARE(QFileInfo(clip).size(), updatedSize);
    }

    QSignalSpy finished(&screen, &JovScreenManager::finished);
    screen.quit();
    QVERIFY(finished.wait(30000));
}

int main(int argc, char **argv)
{
    VideoFixtures::usePlatformMediaBackend();
    QGuiApplication app(argc, argv);
    TestJovScreenManagerFrames test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_jovscreenmanager_frames.moc"
