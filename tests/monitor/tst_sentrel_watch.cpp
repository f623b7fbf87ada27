// Sentrel with the real player of the build tree, where the world is less kind: the player's
// settings database is away while the monitor starts, and a watched player stops (SIGSTOP).
#include "Config.h"
#include "JovConfig.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovSubWindowItemModel.h"
#include "JovWindowManager.h"
#include "ProcessInfo.h"
#include "SentrelTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

using namespace SentrelTest;

namespace {

const QString MainId = QStringLiteral("WID000000001");

bool answers(const QString &windowId)
{
    Pyra::JovIpcClient client(QStringLiteral("JovServer_") + windowId);
    client.setReplyTimeout(2000);
    QSignalSpy received(&client, &Pyra::JovIpcClient::recieved);
    QSignalSpy failed(&client, &Pyra::JovIpcClient::errorOccured);
    client.send(Pyra::JovIpcCommand::createCommandText({ windowId, Pyra::JovIpcCommand::Cmd_GetRunning, QString() }));
    QElapsedTimer clock;
    clock.start();
    while (received.isEmpty() && failed.isEmpty() && clock.elapsed() < 3000)
        QTest::qWait(20);
    return !received.isEmpty();
}

// The window ids of the monitor's settings file.
QStringList storedTargets()
{
    QSettings settings(QDir(dataFolder()).filePath(QStringLiteral("ProcMon.config")), QSettings::IniFormat);
    QStringList ids;
    const int size = settings.beginReadArray(QStringLiteral("TargetInfo"));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        ids << settings.value(QStringLiteral("WId")).toString();
    }
    settings.endArray();
    ids.sort();
    return ids;
}

// The process's CPU time so far (user and system), in clock ticks; -1 when it cannot be read.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // the fields after the program name, which may hold spaces, in parentheses
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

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
    Pyra::JovConfig record;
    record.setDirPath(dataFolder());
    QVERIFY(record.load());
    Pyra::JovWindowManager windows(nullptr, &record);
    windows.addNewSubWindowItem(false);
    windows.loadSubWindowConfigs();
    Pyra::JovSubWindowItemModel *model = windows.subWindowItemModel();
    QTRY_COMPARE(model->itemCount(), 1);
    const QString subId = model->index(0, 0).data(Pyra::JovSubWindowItemModel::WidRole).toString();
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
    QTRY_VERIFY_WITH_TIMEOUT(answers(MainId), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(answers(subId), 60000);
    const qint64 sub = playerPid(subId);
    QVERIFY(sub > 0);
    ::kill(pid_t(sub), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(playerPid(subId) != sub && playerPid(subId) != 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(answers(subId), 60000);
    ::kill(pid_t(monitor->processId()), SIGTERM);
    QVERIFY(monitor->waitForFinished(15000));
    QCOMPARE(monitor->exitCode(), 0);
    QCOMPARE(storedTargets(), both);
}

// The watched player stops (SIGSTOP) long enough for its queue of connections to fill: the monitor
// says once that it does not answer and once that it answers again, spends next to no CPU time and
// keeps no more files open. VISTRELA_STOPPED_PLAYER_SECONDS sets how long (70 s by default).
void TestSentrelWatch::stoppedPlayerCostsNothing()
{
    QProcess *player = m_processes.startPlayer({ QStringLiteral("--withoutSplashScreen") });
    QTRY_VERIFY_WITH_TIMEOUT(answers(MainId), 60000);
    tickWindows({ MainId });
    QProcess *monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains(working), 15000);

    const qint64 monitorPid = monitor->processId();
    const int filesBefore = openFiles(monitorPid);
    const qint64 ticksBefore = cpuTicks(monitorPid);
    QVERIFY(filesBefore > 0 && ticksBefore >= 0);
    const qint64 stoppedMs = qEnvironmentVariableIntValue("VISTRELA_STOPPED_PLAYER_SECONDS") > 0
        ? qEnvironmentVariableIntValue("VISTRELA_STOPPED_PLAYER_SECONDS") * 1000LL
        : 70000;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(::kill(pid_t(player->processId()), SIGSTOP) == 0);
    int mostFiles = filesBefore;
    while (clock.elapsed() < stoppedMs) {
        mostFiles = qMax(mostFiles, openFiles(monitorPid));
        QTest::qWait(500);
    }
    const qint64 ticks = cpuTicks(monitorPid) - ticksBefore;
    const double share = double(ticks) / double(::sysconf(_SC_CLK_TCK)) / (double(clock.elapsed()) / 1000.0);
    qInfo("monitor with a stopped player for %lld ms: %.3f of a core, open files %d before, %d at most", clock.elapsed(),
        share, filesBefore, mostFiles);
    QVERIFY(::kill(pid_t(player->processId()), SIGCONT) == 0);
    QVERIFY2(share <= 0.05, qPrintable(QString::number(share)));
    QVERIFY2(mostFiles <= filesBefore + 5, qPrintable(QString::number(mostFiles)));
    QTRY_VERIFY_WITH_TIMEOUT(answers(MainId), 30000);
    const QString silent = QStringLiteral("Vistrela (WID000000001) does not answer.");
    const QString again = QStringLiteral("Vistrela (WID000000001) answers again.");
    QTRY_COMPARE_WITH_TIMEOUT(monitorLog().count(again), 1, 15000);
    QCOMPARE(monitorLog().count(silent), 1);
    // a stopped window is not one to start again: the same process goes on
    QCOMPARE(playerProcesses().size(), 1);
    QCOMPARE(monitor->state(), QProcess::Running);
}

QTEST_MAIN(TestSentrelWatch)
#include "tst_sentrel_watch.moc"
