/*
 * Grabs a window showing one paused BT.2020 frame three times, with the contrast adjustment off,
 * on and off again, and compares the pictures. The item gets its media info and engine before its
 * player and view are created, and is started only once its content is ready. The switch is made
 * on the JovConfig object alone, so the test also covers its way to the view.
 */
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovMediaInfo.h"
#include "JovVideoItem.h"
#include "VideoFixtures.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Pyra;

// The picture of a paused BT.2020 video, drawn plainly and through the contrast and gamma shader.
class TestJovVideoViewPixels : public QObject
{
    Q_OBJECT
private slots:
    void shaderDrawsTheAdjustedPicture();
};

namespace {

// Mean grey level of the window's middle.
double meanLevel(const QImage &image)
{
    // Half the width and height, centred: a 640x360 image gives x 160 to 479 and y 90 to 269. A
    // null image gives 0/0, a NaN that fails the callers' lower bounds.
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    double sum = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (middle.width() * middle.height());
}

} // namespace

void TestJovVideoViewPixels::shaderDrawsTheAdjustedPicture()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a real window");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VideoFixtures::Clip clip;
    clip.bt2020 = true;
    const QString path = dir.filePath(QStringLiteral("clip2020.mp4"));
    QVERIFY(VideoFixtures::makeClip(path, clip));

    JovConfig config;
    config.setMuted(true);
    config.setContrastAdjustmentBt2020(false);
    config.setContentStretch(0);
    QQmlApplicationEngine engine;
    engine.loadData(VideoFixtures::hostQml());
    QVERIFY(!engine.rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Declared after config and engine, so it is destroyed before both.
    JovVideoItem item;
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    node->setUri(path);
    node->setType(JovDefs::MediaType_Video);
    item.setMediaInfo(node);
    item.setEngine(&engine);
    item.createVideoPlayer();
    QVERIFY(item.createVisualItem());
    item.setVisible(true);
    QTRY_VERIFY_WITH_TIMEOUT(item.isContentReady(), 10000);
    QCOMPARE(item.colorFormatName(), QStringLiteral("BT.2020"));
    QSignalSpy started(&item, &JovAbstractMediaItem::started);
    item.start();
    // wait() counts only emissions made after it is called, so the signal has to come from the
    // event loop, not from within start().
    QVERIFY(started.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(item.videoPlayer()->position() > 500, 5000);
    item.pause();
    QTRY_COMPARE(item.videoPlayer()->playbackState(), QMediaPlayer::PausedState);
    // Time for the last frame to reach the window; a frame arriving between grabs would make them
    // differ without the shader.
    QTest::qWait(300);

    const QImage plain = window->grabWindow();
    const double plainLevel = meanLevel(plain);
    QVERIFY2(plainLevel > 10, qPrintable(QString::number(plainLevel))); // the picture is there

    config.setContrastAdjustmentBt2020(true);
    // Tells a switch that never reached the view from a shader that draws nothing different.
    QVERIFY(item.visualItem()->property("contrastAdjustmentBt2020").toBool());
    QTest::qWait(300);
    const QImage adjusted = window->grabWindow();
    const double adjustedLevel = meanLevel(adjusted);
    qInfo() << "mean grey plain" << plainLevel << "adjusted" << adjustedLevel;
    QVERIFY(adjustedLevel > 10);
    QVERIFY(plain != adjusted);

    // switched off again, the plain picture returns
    config.setContrastAdjustmentBt2020(false);
    QTest::qWait(300);
    // Compares means within one grey level, not pixel for pixel.
    QVERIFY(qAbs(meanLevel(window->grabWindow()) - plainLevel) < 1.0);
}

int main(int argc, char **argv)
{
    VideoFixtures::usePlatformMediaBackend();
    QGuiApplication app(argc, argv);
    TestJovVideoViewPixels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovvideoview_pixels.moc"
