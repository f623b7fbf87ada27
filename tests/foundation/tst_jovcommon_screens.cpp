// The window bound on screens of different sizes: a 1920 x 1080 screen at (0, 0), a 1280 x 720 one to
// its right and a 240 x 320 one below it, so that the rectangle round them holds much that is on no
// screen.
#include "JovCommon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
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
    QTest::newRow("across both, less than 250 on either")
        << QRect(1700, 100, 400, 300) << QRect(1520, 100, 400, 300);
    QTest::newRow("across both, 250 on the smaller") << QRect(1750, 100, 420, 300) << QRect(1750, 100, 420, 300);
    QTest::newRow("over both larger screens") << QRect(0, 0, 3200, 1080) << QRect(0, 0, 3200, 1080);
    QTest::newRow("the whole small screen is enough") << QRect(-100, 1100, 340, 300) << QRect(-100, 1100, 340, 300);
    // as much of it as the small screen holds lies on it
    QTest::newRow("one pixel on the small screen") << QRect(-299, 1399, 300, 300) << QRect(-60, 1100, 300, 300);
    QTest::newRow("too small on the small screen") << QRect(10, 1100, 200, 200) << QRect(0, 1100, 250, 250);
}

void TestJovCommonScreens::boundToScreens()
{
    QFETCH(QRect, rect);
    QTEST(JovCommon::boundToScreens(rect, QSize(250, 250)), "bounded");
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
