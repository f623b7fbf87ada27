// Sentrel on a wall clock of its own that NTP moves while it watches the real player (only the
// wall clock moves): a killed player is started again although the clock went back meanwhile.
#include "Config.h"
#include "ProcessInfo.h"
#include "SentrelTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace SentrelTest;
using TestSupport::FakeClock;

const QString MainId = QStringLiteral("WID000000001");

class TestSentrelClock : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void restartsAKilledPlayerOverAStepBack();

private:
    Processes m_processes;
    QTemporaryDir m_dir;
    QList<qint64> m_onTheClock; // programs whose clock's leftovers go when they have ended
};

void TestSentrelClock::cleanup()
{
    for (const PlayerProcess &player : playerProcesses())
        m_onTheClock << player.pid;
    m_processes.killAll();
    removeLeftoverMonitorBlocks();
    for (const qint64 pid : std::as_const(m_onTheClock))
        FakeClock::removeLeftovers(pid);
    m_onTheClock.clear();
}

// The player killed, and 1.5 s later the monitor's clock an hour back: the player runs again
// within 30 s.
void TestSentrelClock::restartsAKilledPlayerOverAStepBack()
{
    QVERIFY2(FakeClock::available(), "the faketime package is not installed");
    QProcess *player = m_processes.startPlayer({ "--withoutSplashScreen" });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);

    Config::setAppDataFolderPath(dataFolder());
    QVERIFY(Config::load());
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo(MainId, {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    QVERIFY(Config::save());

    const FakeClock clock(m_dir.filePath(QStringLiteral("clock")));
    QProcess *monitor = m_processes.startMonitor({}, {}, clock.wrapper());
    m_onTheClock << monitor->processId();
    QVERIFY(waitForMonitor(monitor));
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().count(working) == 1, 15000);

    ::kill(pid_t(player->processId()), SIGKILL);
    QVERIFY(player->waitForFinished(3000));
    // the clock goes back once the monitor has seen the player gone and its restart delay runs
    const QString down = QStringLiteral("Vistrela (WID000000001) is down.");
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains(down), 15000);
    QVERIFY(clock.set(QStringLiteral("-1h")));
    QElapsedTimer sinceJump;
    sinceJump.start();
    const QStringList restartArguments { "--withoutSplashScreen", "--id", MainId };
    auto restarted = [&] {
        const QList<PlayerProcess> players = playerProcesses();
        return players.size() == 1 && players.first().arguments == restartArguments;
    };
    while (!restarted() && sinceJump.elapsed() < 30000)
        QTest::qWait(50);
    qInfo("restart %lld ms after the jump", sinceJump.elapsed());
    QVERIFY2(restarted(), "no player within 30 s of the jump");
    QCOMPARE(monitor->state(), QProcess::Running);
}

QTEST_MAIN(TestSentrelClock)
#include "tst_sentrel_clock.moc"
