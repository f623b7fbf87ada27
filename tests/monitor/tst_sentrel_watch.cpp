// Sentrel with the real player of the build tree, where the world is less kind: the player's
// settings database is away while the monitor starts, and a watched player stops (SIGSTOP).
#include "Config.h"
#include "JovConfig.h"
#include "JovSubWindowItemModel.h"
#include "JovWindowManager.h"
#include "ProcessInfo.h"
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

int openFiles(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

qint64 playerPid(const QString &windowId)
{
    for (const PlayerProcess &player : playerProcesses()) {
        if (windowId == MainId ? !player.arguments.contains(QStringLiteral("--id")) || player.arguments.contains(MainId)
                               : player.arguments.contains(windowId))
            return player.pid;
    }
    return 0;
}

void tickWindows(const QStringList &ids)
{
    Config::setAppDataFolderPath(dataFolder());
    QVERIFY(Config::load());
    QList<ProcessInfo> targets;
    for (const QString &id : ids)
        targets << ProcessInfo(id, {}, false, {}, 0, JovPmDefs::Unmonitoring);
    Config::setTargetInfoList(targets);
    QVERIFY(Config::save());
}

} // namespace

class TestSentrelWatch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void listOutlivesADatabaseAwayAtStart();
    void stoppedPlayerCostsNothing();

private:
    Processes m_processes;
};

void TestSentrelWatch::cleanup()
{
    for (const PlayerProcess &player : playerProcesses())
        ::kill(pid_t(player.pid), SIGCONT);
    m_processes.killAll();
    removeLeftoverMonitorBlocks();
}

// The database is away while the monitor starts and comes back a few seconds later; the monitor
// ended by SIGTERM, started again and ended again keeps both ticked windows, watches them and
// brings a killed one back.
void TestSentrelWatch::listOutlivesADatabaseAwayAtStart()
{
    // the main window's row and a sub window's, made as the player makes them
    QString subId;
    {
        Pyra::JovConfig record;
        record.setDirPath(dataFolder());
        QVERIFY(record.load());
        Pyra::JovWindowManager windows(nullptr, &record);
        windows.addNewSubWindowItem(false);
        windows.loadSubWindowConfigs();
        Pyra::JovSubWindowItemModel *model = windows.subWindowItemModel();
        QTRY_COMPARE(model->itemCount(), 1);
        subId = model->index(0, 0).data(Pyra::JovSubWindowItemModel::WidRole).toString();
    }
    tickWindows({ MainId, subId });
    const QStringList both = QStringList { MainId, subId };
    QCOMPARE(storedTargets(), both);

    const QString database = QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db"));
    const QString away = database + QStringLiteral(".away");
    QVERIFY(QFile::rename(database, away));
    QProcess *monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    // the monitor has looked and found nothing
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains(QStringLiteral("The settings of Vistrela does not exist.")), 15000);
    QVERIFY(QFile::rename(away, database));
    ::kill(pid_t(monitor->processId()), SIGTERM);
    QVERIFY(monitor->waitForFinished(15000));
    QCOMPARE(monitor->exitCode(), 0);
    QCOMPARE(storedTargets(), both);

    // the next monitor watches both windows: it starts them, and a killed one again
    monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(subId), 60000);
    const qint64 sub = playerPid(subId);
    QVERIFY(sub > 0);
    ::kill(pid_t(sub), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!playerAnswers(subId), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(subId), 90000);
    QVERIFY(playerPid(subId) != sub);
    ::kill(pid_t(monitor->processId()), SIGTERM);
    QVERIFY(monitor->waitForFinished(15000));
    QCOMPARE(monitor->exitCode(), 0);
    QCOMPARE(storedTargets(), both);
}

// The watched player stops (SIGSTOP) until its queue of connections has been full for a while (about
// a minute of probes fills it; at most 150 s): the monitor says once that it does not answer and
// once that it answers again, spends next to no CPU time and keeps no more files open.
void TestSentrelWatch::stoppedPlayerCostsNothing()
{
    QProcess *player = m_processes.startPlayer({ QStringLiteral("--withoutSplashScreen") });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 60000);
    tickWindows({ MainId });
    QProcess *monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains(working), 15000);

    const qint64 monitorPid = monitor->processId();
    const int filesBefore = openFiles(monitorPid);
    const qint64 cpuBefore = TestSupport::cpuMs(monitorPid);
    QVERIFY(filesBefore > 0 && cpuBefore >= 0);
    const QString silent = QStringLiteral("Vistrela (WID000000001) does not answer.");
    const QString again = QStringLiteral("Vistrela (WID000000001) answers again.");
    constexpr qint64 StoppedAtMostMs = 150000;
    constexpr qint64 AfterSilentMs = 15000;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(::kill(pid_t(player->processId()), SIGSTOP) == 0);
    int mostFiles = filesBefore;
    qint64 silentAt = -1;
    while (clock.elapsed() < StoppedAtMostMs && (silentAt < 0 || clock.elapsed() < silentAt + AfterSilentMs)) {
        mostFiles = qMax(mostFiles, openFiles(monitorPid));
        if (silentAt < 0 && monitorLog().contains(silent))
            silentAt = clock.elapsed();
        QTest::qWait(500);
    }
    const double share = double(TestSupport::cpuMs(monitorPid) - cpuBefore) / double(clock.elapsed());
    qInfo("monitor with a stopped player for %lld ms: %.3f of a core, open files %d before, %d at most", clock.elapsed(),
        share, filesBefore, mostFiles);
    QVERIFY(::kill(pid_t(player->processId()), SIGCONT) == 0);
    QVERIFY2(share <= 0.05, qPrintable(QString::number(share)));
    QVERIFY2(mostFiles <= filesBefore + 5, qPrintable(QString::number(mostFiles)));
    QVERIFY2(silentAt >= 0, qPrintable(monitorLog()));
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(monitorLog().count(again), 1, 15000);
    QCOMPARE(monitorLog().count(silent), 1);
    // a stopped window is not one to start again: the same process goes on
    QCOMPARE(playerProcesses().size(), 1);
    QCOMPARE(monitor->state(), QProcess::Running);
}

QTEST_MAIN(TestSentrelWatch)
#include "tst_sentrel_watch.moc"
