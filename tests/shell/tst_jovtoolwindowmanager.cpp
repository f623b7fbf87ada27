/*
 * Checks on macOS that a window found by its object name becomes a tool window, with its native
 * level raised to status, while other windows stay as they are.
 */
#include "JovToolWindowManager.h"
#include "MacOSNative.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtTest>

using Pyra::JovToolWindowManager;

class TestJovToolWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void namedWindowBecomesToolWindow();
    void unknownNameDoesNothing();
};

void TestJovToolWindowManager::namedWindowBecomesToolWindow()
{
    QWindow player;
    player.setObjectName(QStringLiteral("rootWindow"));
    QWindow tool;
    tool.setObjectName(QStringLiteral("windowRectTool"));
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    QCOMPARE(JovToolWindowManager::getWindow(QStringLiteral("windowRectTool")), &tool);
    // exact names only
    QCOMPARE(JovToolWindowManager::getWindow(QStringLiteral("windowrecttool")), nullptr);

    // Both the Qt side (type and stay-on-top flag) and the native level are compared, and the
    // player window serves as the control that has to remain an ordinary window.
    JovToolWindowManager manager;
    manager.setAsToolWindow(QStringLiteral("windowRectTool"));
    QCOMPARE(MacOSNative::windowLevel(tool.winId()), MacOSNative::WindowLevel_Status);
    QCOMPARE(tool.type(), Qt::Tool);
    QVERIFY(tool.flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(MacOSNative::windowLevel(player.winId()), MacOSNative::WindowLevel_Normal);
    QCOMPARE(player.type(), Qt::Window);
}

// A name that no window has, or an empty one, must leave flags and level untouched. The flags are
// saved beforehand, as they are compared with themselves and not with a fixed value.
void TestJovToolWindowManager::unknownNameDoesNothing()
{
    QWindow window;
    window.setObjectName(QStringLiteral("someWindow"));
    const Qt::WindowFlags flags = window.flags();
    JovToolWindowManager manager;
    manager.setAsToolWindow(QStringLiteral("noSuchWindow"));
    manager.setAsToolWindow(QString());
    QCOMPARE(window.flags(), flags);
    QCOMPARE(MacOSNative::windowLevel(window.winId()), MacOSNative::WindowLevel_Normal);
}

QTEST_MAIN(TestJovToolWindowManager)
#include "tst_jovtoolwindowmanager.moc"
