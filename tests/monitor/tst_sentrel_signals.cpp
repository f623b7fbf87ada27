// Sentrel ended by a quit signal keeps what the user ticked, as its Quit does: the real monitor,
// shown under Xvfb, ticks the real player's window with Include All (xdotool); a signal ends it; the
// monitor started again monitors that window and starts it again after the player is killed.
#include "JovConfig.h"
#include "SentrelTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <signal.h>

using namespace SentrelTest;

namespace {

const QString MainId = QStringLiteral("WID000000001");
// The Include All button, the first of the tool bar, from the window's upper-left corner.
const QPoint IncludeAllButton(22, 22);

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

bool click(const QPoint &point)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

} // namespace

class TestSentrelSignals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tickedWindowOutlivesAQuitSignal_data();
    void tickedWindowOutlivesAQuitSignal();

private:
    Processes m_processes;
};

void TestSentrelSignals::init()
{
    QFile::remove(QDir(dataFolder()).filePath(QStringLiteral("ProcMon.config")));
    // the player's window in the lower right corner, clear of the monitor's
    Pyra::JovConfig config;
    config.setDirPath(dataFolder());
    QVERIFY(config.load());
    config.setWindowRect(QRect(1500, 700, 400, 300));
    QVERIFY(config.save());
}

void TestSentrelSignals::cleanup()
{
    m_processes.killAll();
    removeLeftoverMonitorBlocks();
}

void TestSentrelSignals::tickedWindowOutlivesAQuitSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSentrelSignals::tickedWindowOutlivesAQuitSignal()
{
    QFETCH(int, signal);
    QProcess *player = m_processes.startPlayer({ QStringLiteral("--withoutSplashScreen") });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);
    const qsizetype logBefore = monitorLog().size();
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    const auto workingLines = [&] { return monitorLog().mid(logBefore).count(working); };

    // no settings file: nothing is monitored until the user ticks the window
    QVERIFY(xdotool({ QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0") }));
    QProcess *monitor = m_processes.startMonitor({ QStringLiteral("-sw") });
    QVERIFY(waitForMonitor(monitor));
    // each look is taken once: while the window is placed, a look may miss it
    MonitorWindow window;
    QVERIFY(QTest::qWaitFor([&] { return (window = monitorWindow()).viewable; }, 20000));
    QPoint corner = window.position;
    QCOMPARE(workingLines(), 0);
    // the button does something once the window list has been read, and the window may still be
    // placed: looked for and clicked again until the click did it
    QElapsedTimer clock;
    clock.start();
    while (workingLines() == 0 && clock.elapsed() < 30000) {
        window = monitorWindow();
        if (window.viewable)
            corner = window.position;
        QVERIFY(click(corner + IncludeAllButton));
        if (QTest::qWaitFor([&] { return workingLines() > 0; }, 3000))
            break;
    }
    QCOMPARE(workingLines(), 1);

    ::kill(pid_t(monitor->processId()), signal);
    QVERIFY(monitor->waitForFinished(15000));
    QCOMPARE(monitor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(monitor->exitCode(), 0);
    QCOMPARE(storedTargets(), QStringList { MainId });

    QVERIFY(waitForMonitor(m_processes.startMonitor()));
    QTRY_COMPARE_WITH_TIMEOUT(workingLines(), 2, 15000);
    ::kill(pid_t(player->processId()), SIGKILL);
    QVERIFY(player->waitForFinished(5000));
    const QStringList restartArguments { QStringLiteral("--withoutSplashScreen"), QStringLiteral("--id"), MainId };
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QList<PlayerProcess> players = playerProcesses();
            return players.size() == 1 && players.first().arguments == restartArguments;
        }(),
        15000);
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 40000);
}

QTEST_MAIN(TestSentrelSignals)
#include "tst_sentrel_signals.moc"
