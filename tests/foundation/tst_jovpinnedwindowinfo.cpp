/*
 * Checks how a pinned window's rectangle, monitor rectangle and monitor dpi are written to JSON
 * and read back. Reading is tolerant: keys match in any of the tested letter cases, unknown keys
 * are skipped, and unusable values fall back to defaults instead of failing. The data functions
 * supply rows that Qt feeds to the test of the same name. The last tests cover the window state,
 * which is left out of the JSON, and the change signals.
 */
#include "JovPinnedWindowInfo.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using Pyra::JovPinnedWindowInfo;

namespace {
// QJsonObject keeps its keys sorted, so the compact text is stable and can be compared byte for
// byte.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
// If the text is not an object, as with [1,2], object() gives an empty one and the result has
// default values.
JovPinnedWindowInfo fromText(const QByteArray &json)
{
    return JovPinnedWindowInfo::fromJsonValue(QJsonDocument::fromJson(json).object());
}
} // namespace

class TestJovPinnedWindowInfo : public QObject
{
    Q_OBJECT
private slots:
    void defaultJson();
    void roundTrip_data();
    void roundTrip();
    void reading_data();
    void reading();
    void stateIsNotStored();
    void signalsOnlyOnChange();
};

void TestJovPinnedWindowInfo::defaultJson()
{
    JovPinnedWindowInfo info;
    QCOMPARE(compact(info.toJsonObject()),
             QByteArray(R"({"MonitorDpi":72,"MonitorRect":{"height":0,"width":0,"x":0,"y":0},)"
                        R"("WindowRect":{"height":0,"width":0,"x":0,"y":0}})"));
    QVERIFY(JovPinnedWindowInfo::fromJsonValue(info.toJsonObject()) == info);
}

void TestJovPinnedWindowInfo::roundTrip_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<int>("dpi");
    QTest::newRow("primary") << QRect(100, 100, 800, 600) << QRect(0, 0, 1920, 1080) << 96;
    // A monitor left of the primary one has negative coordinates, which must survive the trip.
    QTest::newRow("left of primary") << QRect(-1800, -20, 640, 480) << QRect(-1920, -100, 1920, 1200) << 144;
}

void TestJovPinnedWindowInfo::roundTrip()
{
    QFETCH(QRect, window);
    QFETCH(QRect, monitor);
    QFETCH(int, dpi);
    JovPinnedWindowInfo info;
    info.setWindowRect(window);
    info.setMonitorRect(monitor);
    info.setMonitorDpi(dpi);
    const JovPinnedWindowInfo back = JovPinnedWindowInfo::fromJsonValue(info.toJsonObject());
    QCOMPARE(back.windowRect(), window);
    QCOMPARE(back.monitorRect(), monitor);
    QCOMPARE(back.monitorDpi(), dpi);
    QVERIFY(back == info);
}

void TestJovPinnedWindowInfo::reading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<int>("dpi");
    QTest::newRow("lower case keys") << QByteArray(R"({"monitordpi":96,"windowrect":{"x":1,"y":2,"width":3,"height":4}})")
                                     << QRect(1, 2, 3, 4) << QRect() << 96;
    QTest::newRow("upper case keys") << QByteArray(R"({"MONITORRECT":{"X":5,"Y":6,"WIDTH":7,"HEIGHT":8}})")
                                     << QRect() << QRect(5, 6, 7, 8) << 72;
    // A dpi given as text or as a fraction is not converted or rounded; the default 72 stays.
    QTest::newRow("dpi as text") << QByteArray(R"({"MonitorDpi":"96"})") << QRect() << QRect() << 72;
    QTest::newRow("dpi fraction") << QByteArray(R"({"MonitorDpi":96.5})") << QRect() << QRect() << 72;
    // A missing member becomes 0 while the others are kept.
    QTest::newRow("missing height") << QByteArray(R"({"WindowRect":{"x":10,"y":20,"width":30}})")
                                    << QRect(10, 20, 30, 0) << QRect() << 72;
    QTest::newRow("not an object") << QByteArray(R"([1,2])") << QRect() << QRect() << 72;
    // 4294967392 is 2^32 + 96, so cutting it to 32 bits would give a believable 96. The expected
    // 72 shows that the range is checked first.
    QTest::newRow("dpi beyond int") << QByteArray(R"({"MonitorDpi":4294967392})") << QRect() << QRect() << 72;
    // 4294967306 is 2^32 + 10. Just this member becomes 0, not 10, and the rest of the rectangle
    // stands.
    QTest::newRow("member beyond int")
        << QByteArray(R"({"WindowRect":{"x":4294967306,"y":2,"width":3,"height":4}})") << QRect(0, 2, 3, 4)
        << QRect() << 72;
    // Each member fits an int here, but the right edge, 2147483000 + 1000 - 1 = 2147483999,
    // exceeds 2147483647, so the whole rectangle is dropped.
    QTest::newRow("right edge beyond int")
        << QByteArray(R"({"WindowRect":{"x":2147483000,"y":0,"width":1000,"height":10}})") << QRect()
        << QRect() << 72;
    // The bottom edge is 2147483647 + 2 - 1, one past the largest int.
    QTest::newRow("bottom edge beyond int")
        << QByteArray(R"({"MonitorRect":{"x":0,"y":2147483647,"width":10,"height":2}})") << QRect()
        << QRect() << 72;
    QTest::newRow("other keys ignored") << QByteArray(R"({"Foo":1,"WindowRect":{"x":1,"y":1,"width":2,"height":2,"z":9}})")
                                        << QRect(1, 1, 2, 2) << QRect() << 72;
}

void TestJovPinnedWindowInfo::reading()
{
    QFETCH(QByteArray, json);
    QFETCH(QRect, window);
    QFETCH(QRect, monitor);
    QFETCH(int, dpi);
    const JovPinnedWindowInfo info = fromText(json);
    QCOMPARE(info.windowRect(), window);
    QCOMPARE(info.monitorRect(), monitor);
    QCOMPARE(info.monitorDpi(), dpi);
}

void TestJovPinnedWindowInfo::stateIsNotStored()
{
    JovPinnedWindowInfo info;
    info.setWindowState(Qt::WindowMaximized);
    // The state takes part in the comparison but is lost in the JSON, so the object read back
    // differs.
    QVERIFY(JovPinnedWindowInfo::fromJsonValue(info.toJsonObject()) != info);
}

void TestJovPinnedWindowInfo::signalsOnlyOnChange()
{
    JovPinnedWindowInfo info;
    QSignalSpy window(&info, &JovPinnedWindowInfo::windowRectChanged);
    QSignalSpy monitor(&info, &JovPinnedWindowInfo::monitorRectChanged);
    QSignalSpy dpi(&info, &JovPinnedWindowInfo::monitorDpiChanged);
    info.setWindowRect(QRect(1, 2, 3, 4));
    info.setWindowRect(QRect(1, 2, 3, 4));
    // 72 and the null rectangle are the defaults, so neither call is a change.
    info.setMonitorDpi(72);
    info.setMonitorRect(QRect());
    QCOMPARE(window.count(), 1);
    QCOMPARE(dpi.count(), 0);
    QCOMPARE(monitor.count(), 0);

    JovPinnedWindowInfo other;
    other.setMonitorDpi(120);
    // Assignment raises the dpi from 72 to 120 without a signal, and copyFrom and clear are silent
    // as well. The counts below therefore stay as the setters left them.
    info = other;
    info.copyFrom(other);
    info.clear();
    JovPinnedWindowInfo copy(other);
    QCOMPARE(copy.monitorDpi(), 120);
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(window.count(), 1);
    QCOMPARE(dpi.count(), 0);
}

QTEST_GUILESS_MAIN(TestJovPinnedWindowInfo)
#include "tst_jovpinnedwindowinfo.moc"
