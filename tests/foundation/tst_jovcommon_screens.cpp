// The window bound on screens of different sizes: a 1920 x 1080 screen at (0, 0), a 1280 x 720 one to
// its right and a 240 x 320 one below it, so that the rectangle round them holds much that is on no
// screen; and the same bound on walls of screens given to it, with the player's smallest window size.
#include "JovCommon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QtTest>

#include <algorithm>

using Pyra::JovCommon;

class TestJovCommonScreens : public QObject
{
    Q_OBJECT
private slots:
    void screensAsConfigured();
    void boundToScreens_data();
    void boundToScreens();
    void boundOnWalls_data();
    void boundOnWalls();
};

void TestJovCommonScreens::screensAsConfigured()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    std::sort(screens.begin(), screens.end(), [](const QRect &a, const QRect &b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    QCOMPARE(screens, (QList<QRect> { QRect(0, 0, 1920, 1080), QRect(0, 1080, 240, 320), QRect(1920, 0, 1280, 720) }));
}

void TestJovCommonScreens::boundToScreens_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("bounded");
    QTest::newRow("below the smaller screen, too small") << QRect(3000, 1000, 10, 10) << QRect(2950, 470, 250, 250);
    QTest::newRow("one pixel on the smaller screen") << QRect(3199, 719, 400, 400) << QRect(2800, 320, 400, 400);
    QTest::newRow("corner of the larger screen, below the smaller")
        << QRect(1800, 800, 400, 300) << QRect(1520, 780, 400, 300);
    // wholly on the screens, however little of it lies on either
    QTest::newRow("across both, less than 250 on either")
        << QRect(1700, 100, 400, 300) << QRect(1700, 100, 400, 300);
    QTest::newRow("across both, 250 on the smaller") << QRect(1750, 100, 420, 300) << QRect(1750, 100, 420, 300);
    QTest::newRow("over both larger screens") << QRect(0, 0, 3200, 1080) << QRect(0, 0, 3200, 1080);
    // over the whole small screen and off it: wholly on the large one, the nearest it fits on
    QTest::newRow("over the small screen and beyond") << QRect(-100, 1100, 340, 300) << QRect(0, 780, 340, 300);
    // wider than the small screen: wholly on the large one
    QTest::newRow("one pixel on the small screen") << QRect(-299, 1399, 300, 300) << QRect(0, 780, 300, 300);
    // as large as the small screen allows, and wholly on it
    QTest::newRow("too small on the small screen") << QRect(10, 1100, 200, 200) << QRect(0, 1100, 240, 250);
}

void TestJovCommonScreens::boundToScreens()
{
    QFETCH(QRect, rect);
    QTEST(JovCommon::boundToScreens(rect, QSize(250, 250)), "bounded");
}

namespace {
// Layouts of screens, each screen 1920 x 1080 unless said otherwise.
const QList<QRect> TwoSideBySide { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080) };
const QList<QRect> Wall2x2 { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(0, 1080, 1920, 1080),
    QRect(1920, 1080, 1920, 1080) };
const QList<QRect> Stacked { QRect(0, 0, 1920, 1080), QRect(0, 1080, 1920, 1080) };
// three screens in an L: the square round them holds a screen's gap at the bottom right
const QList<QRect> ThreeInAnL { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(0, 1080, 1920, 1080) };
const QList<QRect> LargeAndSmall { QRect(0, 0, 1920, 1080), QRect(1920, 0, 240, 320) };
const QList<QRect> Sizes { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720), QRect(0, 1080, 240, 320) };
// a row of three whose middle screen is lower, so that a wide window fits only over two of them
const QList<QRect> Steps { QRect(0, 0, 1920, 1080), QRect(1920, 540, 1920, 1080), QRect(3840, 0, 1920, 1080) };

// Whether the rectangle lies wholly on the screens.
bool onScreens(const QRect &rect, const QList<QRect> &screens)
{
    QRegion left(rect);
    for (const QRect &screen : screens)
        left -= screen;
    return left.isEmpty();
}
} // namespace

void TestJovCommonScreens::boundOnWalls_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("bounded");
    // kept as asked: at least the smallest size of it lies on a screen
    QTest::newRow("two: over both") << TwoSideBySide << QRect(0, 0, 3840, 1080) << QRect(0, 0, 3840, 1080);
    QTest::newRow("two: across the seam") << TwoSideBySide << QRect(960, 100, 1920, 800) << QRect(960, 100, 1920, 800);
    QTest::newRow("2x2: the whole wall") << Wall2x2 << QRect(0, 0, 3840, 2160) << QRect(0, 0, 3840, 2160);
    QTest::newRow("2x2: across the middle") << Wall2x2 << QRect(1000, 500, 1840, 1160) << QRect(1000, 500, 1840, 1160);
    QTest::newRow("stacked: both") << Stacked << QRect(0, 0, 1920, 2160) << QRect(0, 0, 1920, 2160);
    QTest::newRow("L: the square round it") << ThreeInAnL << QRect(0, 0, 3840, 2160) << QRect(0, 0, 3840, 2160);
    QTest::newRow("L: the upper row") << ThreeInAnL << QRect(0, 0, 3840, 1080) << QRect(0, 0, 3840, 1080);
    QTest::newRow("sizes: over both larger screens") << Sizes << QRect(0, 0, 3200, 1080) << QRect(0, 0, 3200, 1080);
    QTest::newRow("large and small: across both") << LargeAndSmall << QRect(1800, 0, 360, 300)
                                                   << QRect(1800, 0, 360, 300);
    // wider than one screen: over the neighbouring screens, wholly
    QTest::newRow("two: beyond the right") << TwoSideBySide << QRect(5000, 0, 3000, 1000) << QRect(840, 0, 3000, 1000);
    QTest::newRow("two: a wide one hanging off the right") << TwoSideBySide << QRect(1500, 0, 3000, 1000)
                                                           << QRect(840, 0, 3000, 1000);
    QTest::newRow("two: a small one hanging off the right") << TwoSideBySide << QRect(3700, 0, 400, 300)
                                                            << QRect(3440, 0, 400, 300);
    QTest::newRow("two: before the left") << TwoSideBySide << QRect(-5000, 0, 3000, 1000) << QRect(0, 0, 3000, 1000);
    QTest::newRow("two: hanging below") << TwoSideBySide << QRect(500, 900, 3000, 400) << QRect(500, 680, 3000, 400);
    QTest::newRow("two: wider than the wall") << TwoSideBySide << QRect(100, 100, 5000, 500) << QRect(0, 100, 3840, 500);
    QTest::newRow("L: wide, below the upper row") << ThreeInAnL << QRect(100, 3000, 3000, 500)
                                                  << QRect(100, 580, 3000, 500);
    QTest::newRow("L: tall, right of the left column") << ThreeInAnL << QRect(4000, 100, 1000, 2000)
                                                       << QRect(920, 100, 1000, 2000);
    QTest::newRow("steps: over the two it fits on") << Steps << QRect(2500, -400, 3000, 500)
                                                    << QRect(2500, 540, 3000, 500);
    QTest::newRow("sizes: wider than any screen") << Sizes << QRect(5000, 2000, 2500, 600) << QRect(700, 120, 2500, 600);
    // larger than the wall: the wall
    QTest::newRow("2x2: a strip above the wall") << Wall2x2 << QRect(0, -20, 3840, 2200) << QRect(0, 0, 3840, 2160);
    QTest::newRow("2x2: a pixel left of the wall") << Wall2x2 << QRect(-1, 0, 3841, 2160) << QRect(0, 0, 3840, 2160);
    // larger than every arrangement, not than the square round them: within the square
    QTest::newRow("L: larger than every arrangement") << ThreeInAnL << QRect(3000, 3000, 3000, 1500)
                                                      << QRect(840, 660, 3000, 1500);
    // the smallest size gives way to the screen it goes to, not to the square round all screens
    QTest::newRow("large and small: too small on the small screen") << LargeAndSmall << QRect(1920, 0, 200, 200)
                                                                    << QRect(1920, 0, 240, 250);
    // fits on one screen: moved wholly onto the nearest one
    QTest::newRow("L: in the gap") << ThreeInAnL << QRect(2500, 1500, 400, 300) << QRect(2500, 780, 400, 300);
    QTest::newRow("two: across the seam, too little on either") << TwoSideBySide << QRect(1700, 1000, 400, 300)
                                                                 << QRect(1520, 780, 400, 300);
    QTest::newRow("stacked: beside both") << Stacked << QRect(2000, 900, 500, 500) << QRect(1420, 1080, 500, 500);
}

void TestJovCommonScreens::boundOnWalls()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, rect);
    QFETCH(QRect, bounded);
    const QRect result = JovCommon::boundToScreens(rect, screens, QSize(250, 250));
    QCOMPARE(result, bounded);
    // a rectangle the bound moved lies wholly on the screens, unless no arrangement of them holds it
    if (result != rect && QByteArray(QTest::currentDataTag()) != "L: larger than every arrangement")
        QVERIFY(onScreens(result, screens));
}

int main(int argc, char *argv[])
{
    const QString config = QDir(QDir::tempPath()).filePath(QStringLiteral("vistrela-screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "large", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
        {"name": "smaller", "x": 1920, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "dpr": 1},
        {"name": "small", "x": 0, "y": 1080, "width": 240, "height": 320, "logicalDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toUtf8());
    QGuiApplication app(argc, argv);
    TestJovCommonScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovcommon_screens.moc"
