#include "JovMediaInfo.h"
#include "JovScreenManager.h"
#include "ScreenFixture.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace Pyra;

// What a viewer sees at the switch between two loaded pictures: never a black window.
class TestJovScreenManagerFrames : public QObject
{
    Q_OBJECT

private slots:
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
} // namespace

void TestJovScreenManagerFrames::noBlackFrameAtTheSwitch()
{
    ScreenFixture fixture;
    fixture.addPicture("1.png", Qt::red);
    fixture.addPicture("2.png", Qt::blue);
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
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 15000);

    int frames = 0;
    int black = 0;
    QElapsedTimer clock;
    clock.start();
    while (started.count() < 4 && clock.elapsed() < 10000) {
        const QImage frame = window->grabWindow();
        ++frames;
        if (allBlack(frame))
            ++black;
        QTest::qWait(30);
    }
    qInfo("frames grabbed: %d over %lld ms, black: %d", frames, clock.elapsed(), black);
    QVERIFY(started.count() >= 4);
    QVERIFY(frames > 20);
    QCOMPARE(black, 0);

    QSignalSpy finished(&screen, &JovScreenManager::finished);
    screen.quit();
    QVERIFY(finished.wait(5000));
}

QTEST_MAIN(TestJovScreenManagerFrames)
#include "tst_jovscreenmanager_frames.moc"
