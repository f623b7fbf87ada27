/*
 * Checks the MacOSNative functions against real processes, real windows and the display sleep
 * assertions. Window levels are set and read by window id, style masks by QWindow pointer, and the
 * tests compare both with what Qt itself reports or with fixed values. The functions are called
 * without an object, so the list of assertions outlives a single call and has to be empty again
 * when its test ends.
 */
#include "MacOSNative.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <QtTest>

class TestMacOSNative : public QObject
{
    Q_OBJECT
private slots:
    void ownProcessRuns();
    void initRuns();
    void reapedChildIsGone();
    void invalidIds_data();
    void invalidIds();
    void windowLevels_data();
    void windowLevels();
    void levelOfUnknownWindowId();
    void nullWindowsAreIgnored();
    void minimizingAddsTheMiniaturizableBit();
    void resizableBitRemoved();
    void displaySleepAssertionTakenOnce();
};

void TestMacOSNative::ownProcessRuns()
{
    QVERIFY(MacOSNative::isProcessRunning(QCoreApplication::applicationPid()));
}

void TestMacOSNative::initRuns()
{
    // exists always; an unprivileged caller may not signal it
    QVERIFY(MacOSNative::isProcessRunning(1));
}

// A killed child keeps its process id until its parent has waited for it. waitForFinished does
// that, so the last check may not come before it.
void TestMacOSNative::reapedChildIsGone()
{
    QProcess child;
    child.start(QStringLiteral("sleep"), { QStringLiteral("30") });
    QVERIFY(child.waitForStarted());
    // Taken while the child runs, because QProcess reports 0 once it has finished.
    const qint64 pid = child.processId();
    QVERIFY(pid > 0);
    QVERIFY(MacOSNative::isProcessRunning(pid));
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(!MacOSNative::isProcessRunning(pid));
}

void TestMacOSNative::invalidIds_data()
{
    QTest::addColumn<qint64>("pid");
    // To the POSIX kill call 0 means the caller's own process group and -1 every process it may
    // signal, so a check that handed these on would find something running.
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("minus one") << qint64(-1);
    // The low 32 bits of this value are all zero, so cutting it short would turn it into the case
    // of 0.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min();
    // would wrap round to our own id if cut to 32 bits
    QTest::newRow("beyond pid range") << ((qint64(1) << 32) | QCoreApplication::applicationPid());
}

void TestMacOSNative::invalidIds()
{
    QFETCH(qint64, pid);
    QVERIFY(!MacOSNative::isProcessRunning(pid));
}

void TestMacOSNative::windowLevels_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<int>("type");
    QTest::newRow("normal") << QList<int> { 0 } << false << int(Qt::Window);
    // Level 25 also turns the window into a tool window; the rows that go on to 0 or 1000 check
    // that the type changes back.
    QTest::newRow("status") << QList<int> { 25 } << true << int(Qt::Tool);
    QTest::newRow("screen saver") << QList<int> { 1000 } << true << int(Qt::Window);
    QTest::newRow("topmost then normal") << QList<int> { 1000, 0 } << false << int(Qt::Window);
    QTest::newRow("status then normal") << QList<int> { 25, 0 } << false << int(Qt::Window);
    QTest::newRow("status then topmost") << QList<int> { 25, 1000 } << true << int(Qt::Window);
}

void TestMacOSNative::windowLevels()
{
    QFETCH(QList<int>, levels);
    QFETCH(bool, onTop);
    QFETCH(int, type);
    QWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    // winId creates the native window, so the levels can be tested without showing it.
    const quint64 id = window.winId();
    QCOMPARE(MacOSNative::windowLevel(id), MacOSNative::WindowLevel_Normal);
    for (int level : levels)
        MacOSNative::setWindowLevel(id, level);
    // Only the last level counts: after 25 and then 1000 the level reads 1000, and nothing of the
    // tool type is left.
    QCOMPARE(MacOSNative::windowLevel(id), levels.last());
    QCOMPARE(window.flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    QCOMPARE(int(window.type()), type);
    // Changing the type and the on-top hint rewrites the window flags, and the other hints must
    // survive that.
    QVERIFY(window.flags().testFlag(Qt::FramelessWindowHint));
}

void TestMacOSNative::levelOfUnknownWindowId()
{
    QWindow window;
    const quint64 id = window.winId();
    MacOSNative::setTopmost(id, true);
    QCOMPARE(MacOSNative::windowLevel(id), MacOSNative::WindowLevel_ScreenSaver);
    MacOSNative::setTopmost(id, false);
    QCOMPARE(MacOSNative::windowLevel(id), MacOSNative::WindowLevel_Normal);
    // an id no window has: nothing happens, the level reads as normal
    MacOSNative::setWindowLevel(id + 1000, 1000);
    QCOMPARE(MacOSNative::windowLevel(id + 1000), MacOSNative::WindowLevel_Normal);
    // An id of 0 must not be taken for the one window that exists, whose level is read next.
    MacOSNative::setWindowLevel(0, 1000);
    QCOMPARE(MacOSNative::windowLevel(id), MacOSNative::WindowLevel_Normal);
}

void TestMacOSNative::nullWindowsAreIgnored()
{
    MacOSNative::setWindowToMinimized(nullptr);
    MacOSNative::removeResizableMaskFromWindow(nullptr);
    QCOMPARE(MacOSNative::styleMask(nullptr), quint64(0));
}

void TestMacOSNative::minimizingAddsTheMiniaturizableBit()
{
    QWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A frameless window starts without the miniaturizable bit, so the bit found below was added
    // by the call.
    QCOMPARE(MacOSNative::styleMask(&window), MacOSNative::StyleMask_Resizable);
    MacOSNative::setWindowToMinimized(&window);
    QCOMPARE(MacOSNative::styleMask(&window),
        MacOSNative::StyleMask_Resizable | MacOSNative::StyleMask_Miniaturizable);
    // The mask is compared at once, but the window state may change only after events have been
    // handled, so it is polled.
    QTRY_COMPARE(window.windowState(), Qt::WindowMinimized);
}

void TestMacOSNative::resizableBitRemoved()
{
    QWindow framed;
    QCOMPARE(MacOSNative::styleMask(&framed), quint64(15));
    MacOSNative::removeResizableMaskFromWindow(&framed);
    QCOMPARE(MacOSNative::styleMask(&framed), quint64(7));
    // Going from 15 to 7 clears the bit worth 8. The second call must leave 7: flipping the bit
    // instead of clearing it would bring back 15.
    MacOSNative::removeResizableMaskFromWindow(&framed);
    QCOMPARE(MacOSNative::styleMask(&framed), quint64(7));
}

void TestMacOSNative::displaySleepAssertionTakenOnce()
{
    QVERIFY(MacOSNative::pmAssertionIds().isEmpty());
    // starting twice takes one assertion
    MacOSNative::preventMonitorPowerOff();
    MacOSNative::preventMonitorPowerOff();
    QCOMPARE(MacOSNative::pmAssertionIds().size(), 1);
    // pausing releases it; pausing again releases nothing
    MacOSNative::resetPreventMonitorPowerOff();
    QVERIFY(MacOSNative::pmAssertionIds().isEmpty());
    MacOSNative::resetPreventMonitorPowerOff();
    QVERIFY(MacOSNative::pmAssertionIds().isEmpty());
    // the next start takes a new one
    MacOSNative::preventMonitorPowerOff();
    QCOMPARE(MacOSNative::pmAssertionIds().size(), 1);
    // Leaves no assertion held when the test ends, since a held one would keep the display awake.
    MacOSNative::resetPreventMonitorPowerOff();
}

QTEST_MAIN(TestMacOSNative)
#include "tst_macosnative.moc"
