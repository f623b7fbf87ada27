/*
 * Drives Manager against fake player processes and checks when it starts, stops, leaves alone or
 * drops a window. In most tests Supervisor keeps the Manager on a thread of its own and queues
 * calls to it; its signals come back to the test thread, where Results files them with a time.
 * Tests therefore poll Results, the starts recorded by the players and getMonitoringInfo() instead
 * of expecting an effect at once. One FakePlayers serves the whole run, and cleanup() kills its
 * processes after each test function and data row.
 */
#include "FakePlayers.h"
#include "JovDefs.h"
#include "Manager.h"

#include <QDateTime>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

namespace {

const QString MainWid = QStringLiteral("WID000000001");
const QString KilledWid = QStringLiteral("WID000000002");
const QString SteadyWid = QStringLiteral("WID000000003");

// Wall clock time, so that it can be set against the startedAt and listeningAt times of the
// players, which are processes of their own.
qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// User and system time of the whole process: the supervisor's thread is counted, the running
// player processes are not. One second and 250000 microseconds make 1250.
qint64 cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// A supervisor on a thread of its own, as the window list runs it.
struct Supervisor
{
    // As a member it is destroyed after the destructor body, which has stopped it by then;
    // destroying a running QThread aborts the program.
    QThread thread;
    Manager *manager = new Manager;

    Supervisor()
    {
        // Both moves come before the thread starts, while no event can reach the manager there.
        // The timer is moved by a call of its own, as a Qt timer has to be started and stopped on
        // the thread it lives in.
        manager->moveToThread(&thread);
        manager->moveTimerToThread(&thread);
        thread.start();
    }
    ~Supervisor()
    {
        if (thread.isRunning()) {
            // The stop has to run on the supervisor's thread, and the blocking call returns when
            // it is done. Made from that same thread, the call would deadlock.
            QMetaObject::invokeMethod(manager, &Manager::stop, Qt::BlockingQueuedConnection);
            thread.quit();
            // With the thread ended, the manager handles no more events and can be deleted from
            // the test thread.
            thread.wait();
        }
        delete manager;
    }
    template<typename F>
    void call(F f)
    {
        // Queued calls run on the supervisor's thread in the order they were made, so a target is
        // added before the start that follows it. The call returns at once, and a test has to wait
        // for the effect.
        QMetaObject::invokeMethod(manager, f, Qt::QueuedConnection);
    }
};

// The times at which the supervisor's per-window results reach the test thread.
struct Results : QObject
{
    // One signal as it arrived: msg stays empty for signals that carry the id alone, and at is the
    // time of arrival on the test thread, which is no earlier than the emission.
    struct Event
    {
        QString signal;
        QString wid;
        QString msg;
        qint64 at;
    };
    QList<Event> events;

    // The lambdas run in the context of this object, which lives on the test thread, so events
    // needs no lock; it grows while the test's event loop runs, as in the QTRY macros and qWait().
    // Create it after the Supervisor, so that it is destroyed first and its connections end before
    // the manager does.
    explicit Results(Manager *manager)
    {
        auto track = [this, manager](auto signal, const char *name) {
            connect(manager, signal, this, [this, name](const QString &wid) { events.append({ name, wid, {}, now() }); });
        };
        track(&Manager::failedToFindProcessWorking, "failedToFind");
        track(&Manager::succeededToFindProcessWorking, "succeededToFind");
        track(&Manager::succeededToStartProcess, "succeededToStart");
        track(&Manager::succeededToStopProcess, "succeededToStop");
        track(&Manager::processUnmonitored, "unmonitored");
        track(&Manager::monitoringTargetRemoved, "targetRemoved");
        connect(manager, &Manager::failedToStartProcess, this, [this](const QString &wid, const QString &msg) {
            events.append({ "failedToStart", wid, msg, now() });
        });
        connect(manager, &Manager::failedToStopProcess, this, [this](const QString &wid, const QString &msg) {
            events.append({ "failedToStop", wid, msg, now() });
        });
    }
    QList<Event> of(const QString &signal, const QString &wid, qint64 since = 0) const
    {
        QList<Event> result;
        for (const Event &event : events) {
            if (event.signal == signal && event.wid == wid && event.at >= since)
                result.append(event);
        }
        return result;
    }
    // Counts probe results whatever their outcome, which tells whether probing goes on.
    int countAfter(const QString &wid, qint64 since) const
    {
        return of("failedToFind", wid, since).size() + of("succeededToFind", wid, since).size();
    }
};

} // namespace

class TestManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void defaultProgramIsThreeFoldersUp();
    void restartsAKilledWindowButNeverOneThatAnswers();
    void missingPidBlockCountsAsDown();
    void malformedIdsAreRefused_data();
    void malformedIdsAreRefused();
    void targets();
    void restartRequestForAnAnsweringWindowStartsNothing();
    void missingExecutable();
    void restartLooksAtTheWindowRow_data();
    void restartLooksAtTheWindowRow();
    void stopTable_data();
    void stopTable();
    void quitDuringRestartWaitsForTheTask();
    void quitWhenIdleFinishesAtOnce();
    void stopAndStart();

private:
    FakePlayers *m_players = nullptr;
};

void TestManager::initTestCase()
{
    QVERIFY2(QFileInfo::exists(FakePlayers::program()), qPrintable(FakePlayers::program()));
    m_players = new FakePlayers;
}

void TestManager::cleanup()
{
    m_players->killAll();
    // Players inherit this process's environment, so a variable left set would change the players
    // of later tests.
    qunsetenv("FAKE_PLAYER_QUIT");
    qunsetenv("FAKE_PLAYER_DELAY_MS");
}

void TestManager::defaultProgramIsThreeFoldersUp()
{
    Manager manager;
    QCOMPARE(manager.playerProgram(), FakePlayers::program());
    QVERIFY(manager.playerProgram().endsWith("/Vistrela.app/Contents/MacOS/Vistrela"));
}

void TestManager::restartsAKilledWindowButNeverOneThatAnswers()
{
    // Both players have started before the supervisor does, so the first probes can succeed and
    // the failures looked for later come from the kill.
    QProcess *killed = m_players->start(KilledWid);
    QVERIFY(m_players->start(SteadyWid));
    QVERIFY(killed);
    QVERIFY(m_players->waitForStarts(KilledWid, 1) && m_players->waitForStarts(SteadyWid, 1));

    Supervisor supervisor;
    Results results(supervisor.manager);
    const QList<QString> targets { KilledWid, SteadyWid };
    supervisor.call([m = supervisor.manager, targets] { m->addMonitoringTargets(targets); });
    supervisor.call(&Manager::start);
    QTRY_VERIFY(!results.of("succeededToFind", KilledWid).isEmpty() && !results.of("succeededToFind", SteadyWid).isEmpty());
    const qint64 watchedFrom = now();
    QCOMPARE(supervisor.manager->getMonitoringInfo(SteadyWid).state(), JovPmDefs::Running);
    QVERIFY(supervisor.manager->getMonitoringInfo(SteadyWid).pid() > 0);

    ::kill(pid_t(killed->processId()), SIGKILL);
    // SIGKILL leaves the player no chance to clean up. Waiting for its end makes killedAt a time
    // at which it is surely gone.
    QVERIFY(killed->waitForFinished(2000));
    const qint64 killedAt = now();

    QVERIFY2(m_players->waitForStarts(KilledWid, 2, 8000), "not restarted within 8 s");
    const FakePlayers::Start restart = m_players->starts(KilledWid).at(1);
    QVERIFY2(restart.listeningAt - killedAt <= 8000, qPrintable(QString::number(restart.listeningAt - killedAt)));
    QCOMPARE(restart.arguments, (QStringList { "--withoutSplashScreen", "--id", KilledWid }));

    const QList<Results::Event> failures = results.of("failedToFind", KilledWid, killedAt);
    QVERIFY(!failures.isEmpty());
    // One failed probe is not enough for a restart. With the first failure at 1000 ms the new
    // process may start after 4000 ms, and it must answer within 8000 ms of the kill.
    const qint64 gap = restart.startedAt - failures.first().at;
    QVERIFY2(gap > 3000, qPrintable(QStringLiteral("restart %1 ms after the first failed probe").arg(gap)));
    qInfo("restarted %lld ms after the first failed probe, answering %lld ms after the kill", gap,
          restart.listeningAt - killedAt);
    QTRY_COMPARE(results.of("succeededToStart", KilledWid).size(), 1); // reported after the start task has seen it answer
    QTRY_VERIFY(!results.of("succeededToFind", KilledWid, restart.listeningAt).isEmpty());

    // the steady window answered throughout
    QTest::qWait(int(qMax<qint64>(0, 10000 - (now() - watchedFrom))));
    QCOMPARE(m_players->starts(SteadyWid).size(), 1);
    QVERIFY(results.of("succeededToStart", SteadyWid).isEmpty());
    QVERIFY(results.of("failedToFind", SteadyWid).isEmpty());
    // A result from 8 s or more into the watch shows that the steady window was still being probed
    // near the end of the 10 s.
    QVERIFY(results.of("succeededToFind", SteadyWid, watchedFrom + 8000).size() >= 1);
    QCOMPARE(supervisor.manager->getMonitoringInfo(SteadyWid).state(), JovPmDefs::Running);
    QCOMPARE(supervisor.manager->getMonitoringInfo(KilledWid).state(), JovPmDefs::Running);
}

void TestManager::missingPidBlockCountsAsDown()
{
    // a server of the window's name answers, but there is no pid block
    QLocalServer server;
    QLocalServer::removeServer(Pyra::JovDefs::IpcServerBaseName + MainWid);
    QVERIFY(server.listen(Pyra::JovDefs::IpcServerBaseName + MainWid));

    Supervisor supervisor;
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(MainWid); });
    supervisor.call(&Manager::start);
    QTRY_COMPARE(results.of("failedToFind", MainWid).size(), 2);
    QVERIFY(results.of("succeededToFind", MainWid).isEmpty());
    QCOMPARE(supervisor.manager->getMonitoringInfo(MainWid).state(), JovPmDefs::Stopped);
    // The supervisor did not even connect: with no pid block the probe fails before it comes to
    // the server. QTRY_COMPARE has run the event loop, so a connection would have shown.
    QVERIFY(!server.hasPendingConnections());
}

void TestManager::malformedIdsAreRefused_data()
{
    QTest::addColumn<QString>("wid");
    QTest::newRow("lower case") << "wid000000002";
    QTest::newRow("shell text") << "WID2;touch x";
    QTest::newRow("path") << "WID2/../../x";
    QTest::newRow("option") << "--noSilent";
    QTest::newRow("empty") << "";
}

void TestManager::malformedIdsAreRefused()
{
    QFETCH(QString, wid);
    // This manager lives on the test thread, so its calls are direct and the spies can be read
    // right after them.
    Manager manager;
    QSignalSpy added(&manager, &Manager::monitoringTargetAdded);
    QSignalSpy many(&manager, &Manager::monitoringTargetsAdded);
    QSignalSpy started(&manager, &Manager::succeededToStartProcess);
    QSignalSpy failed(&manager, &Manager::failedToStartProcess);
    QSignalSpy stopFailed(&manager, &Manager::failedToStopProcess);
    const QRegularExpression refusal("^Refused .* of the malformed window id");

    // The test fails if the announced warning does not come, so each of these lines also demands a
    // refusal from the call after it.
    QTest::ignoreMessage(QtWarningMsg, refusal);
    manager.addMonitoringTarget(wid);
    QVERIFY(added.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, refusal);
    // One bad id does not spoil the list: the well-formed one is added, and the signal names it
    // alone.
    manager.addMonitoringTargets({ wid, SteadyWid });
    QCOMPARE(many.size(), 1);
    QCOMPARE(many.at(0).at(0).value<QList<QString>>(), QList<QString> { SteadyWid });
    QVERIFY(!manager.getMonitoringInfo(wid).valid());

    QTest::ignoreMessage(QtWarningMsg, refusal);
    manager.startProcess(wid);
    QTest::ignoreMessage(QtWarningMsg, refusal);
    manager.stopProcess(wid);
    manager.start();
    QTest::ignoreMessage(QtWarningMsg, refusal);
    manager.monitorProcess(wid);
    // SteadyWid is a target without a player, but 300 ms is well under the 3 s of failure that
    // come before a restart, so no start may show up here.
    QTest::qWait(300);
    QVERIFY(started.isEmpty() && failed.isEmpty() && stopFailed.isEmpty());
    QVERIFY(m_players->starts().isEmpty());
    manager.stop();
}

void TestManager::targets()
{
    Manager manager;
    QSignalSpy added(&manager, &Manager::monitoringTargetsAdded);
    QSignalSpy removed(&manager, &Manager::monitoringTargetsRemoved);
    QSignalSpy removedOne(&manager, &Manager::monitoringTargetRemoved);

    manager.addMonitoringTargets({ KilledWid, SteadyWid });
    manager.setMonitoringStateAndProcessing(KilledWid, JovPmDefs::Stopped, true);
    manager.setMonitoringFailureTime(KilledWid, QDateTime::currentDateTime());
    // Adding a list skips ids that are targets already: the signal carries MainWid alone and the
    // record of KilledWid stays.
    manager.addMonitoringTargets({ KilledWid, MainWid });
    QCOMPARE(added.at(1).at(0).value<QList<QString>>(), QList<QString> { MainWid });
    QCOMPARE(manager.getMonitoringInfo(KilledWid).state(), JovPmDefs::Stopped);
    QVERIFY(manager.isProcessing());

    // adding one resets its record
    manager.addMonitoringTarget(KilledWid);
    const Manager::MonitoringInfo reset = manager.getMonitoringInfo(KilledWid);
    QCOMPARE(reset.state(), JovPmDefs::Ready);
    QVERIFY(!reset.processing() && reset.valid() && !reset.failureTime().isValid());
    QCOMPARE(reset.pid(), qint64(-1));
    QVERIFY(!manager.isProcessing());

    // updates of an id that is no target create nothing
    manager.setMonitoringState("WID000000099", JovPmDefs::Running);
    QVERIFY(!manager.getMonitoringInfo("WID000000099").valid());
    QCOMPARE(manager.getMonioringFailureCount("WID000000099"), -1);

    manager.removeMonitoringTargets({ SteadyWid, "WID000000099" });
    QCOMPARE(removed.at(0).at(0).value<QList<QString>>(), QList<QString> { SteadyWid });
    // Unlike the list form, which leaves unknown ids out of its signal, removing a single one is
    // signalled even if it was no target.
    manager.removeMonitoringTarget("WID000000099");
    QCOMPARE(removedOne.size(), 1);
}

void TestManager::restartRequestForAnAnsweringWindowStartsNothing()
{
    QVERIFY(m_players->start(SteadyWid));
    QVERIFY(m_players->waitForStarts(SteadyWid, 1));
    Supervisor supervisor;
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(SteadyWid); });
    // start() is not called: startProcess() works without the periodic probing. It finds the
    // window answering, reports it as found and clears the processing mark without starting a
    // player.
    supervisor.call([m = supervisor.manager] { m->startProcess(SteadyWid); });
    QTRY_COMPARE(results.of("succeededToFind", SteadyWid).size(), 1);
    QTRY_VERIFY(!supervisor.manager->isProcessing());
    QCOMPARE(supervisor.manager->getMonitoringInfo(SteadyWid).state(), JovPmDefs::Running);
    QCOMPARE(m_players->starts(SteadyWid).size(), 1);
}

void TestManager::missingExecutable()
{
    Supervisor supervisor;
    supervisor.manager->setPlayerProgram(QDir::temp().filePath("nowhere/Vistrela"));
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(KilledWid); });
    supervisor.call([m = supervisor.manager] { m->startProcess(KilledWid); });
    QTRY_COMPARE(results.of("failedToStart", KilledWid).size(), 1);
    QCOMPARE(results.of("failedToStart", KilledWid).first().msg,
             QString("Failed to start the process with WID000000002. This is because the Vistrela executable "
                     "file is not found."));
    QVERIFY(!supervisor.manager->isProcessing());
    // The failed start clears the processing mark but leaves the state at Starting.
    QCOMPARE(supervisor.manager->getMonitoringInfo(KilledWid).state(), JovPmDefs::Starting);
}

void TestManager::restartLooksAtTheWindowRow_data()
{
    // The text is the Enabled value of the row for KilledWid; an empty text leaves that row out,
    // and garbage and none are markers for a broken and a missing file.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("enabled row") << "1" << true;
    QTest::newRow("deleted row") << "" << false;
    QTest::newRow("disabled row") << "0" << false;
    // what cannot be read says nothing about the window
    QTest::newRow("not a database") << "garbage" << true;
    QTest::newRow("no database") << "none" << true;
}

void TestManager::restartLooksAtTheWindowRow()
{
    QFETCH(QString, rows);
    QFETCH(bool, restarted);
    QTemporaryDir dir;
    const QString database = dir.filePath("AppConfig.db");
    if (rows == "garbage") {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a database") > 0);
    } else if (rows != "none") {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE AppConfig_TBL (Id TEXT PRIMARY KEY, Enabled INTEGER DEFAULT 1)"));
        // Another window's row is there in all three readable databases, so a missing row means
        // this window was deleted and not that the table is empty.
        QVERIFY(query.exec("INSERT INTO AppConfig_TBL (Id, Enabled) VALUES ('WID000000001', 1)"));
        if (!rows.isEmpty())
            QVERIFY(query.exec(QStringLiteral("INSERT INTO AppConfig_TBL (Id, Enabled) VALUES ('%1', %2)")
                                   .arg(KilledWid, rows)));
        query.finish();
        db.close();
    }
    // Outside the block, because db and query must be gone before their connection is removed.
    // Without such a connection the call does nothing.
    QSqlDatabase::removeDatabase("rows");

    Supervisor supervisor;
    supervisor.manager->setDatabasePath(database);
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(KilledWid); });
    supervisor.call([m = supervisor.manager] { m->startProcess(KilledWid); });
    if (restarted) {
        QVERIFY(m_players->waitForStarts(KilledWid, 1, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(results.of("succeededToStart", KilledWid).size(), 1, 10000);
        QVERIFY(supervisor.manager->getMonitoringInfo(KilledWid).valid());
        QVERIFY(results.of("unmonitored", KilledWid).isEmpty());
        return;
    }
    // A deleted or disabled window is dropped as a target instead of started; both signals come
    // once, and the processing mark is cleared.
    QTRY_COMPARE_WITH_TIMEOUT(results.of("targetRemoved", KilledWid).size(), 1, 10000);
    QCOMPARE(results.of("unmonitored", KilledWid).size(), 1);
    QVERIFY(!supervisor.manager->getMonitoringInfo(KilledWid).valid());
    QVERIFY(!supervisor.manager->isProcessing());
    QVERIFY(results.of("succeededToStart", KilledWid).isEmpty());
    QVERIFY(m_players->starts(KilledWid).isEmpty());
}

void TestManager::stopTable_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("RES_QUIT ACT") << "act" << true;
    QTest::newRow("RES_QUIT REJ") << "rej" << false;
    QTest::newRow("other word") << "other" << false;
    QTest::newRow("garbled frame") << "garbled" << false;
    QTest::newRow("closed connection") << "close" << false;
    QTest::newRow("silence") << "silent" << false;
}

void TestManager::stopTable()
{
    QFETCH(QString, mode);
    QFETCH(bool, accepted);
    QVERIFY(m_players->start(KilledWid, { "FAKE_PLAYER_QUIT=" + mode }));
    QVERIFY(m_players->waitForStarts(KilledWid, 1));

    Supervisor supervisor;
    // Short enough for the silent row to end within the five seconds that QTRY_VERIFY waits by
    // default.
    supervisor.manager->setStopReplyTimeout(1500);
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(KilledWid); });
    supervisor.call(&Manager::start);
    QTRY_VERIFY(!results.of("succeededToFind", KilledWid).isEmpty());

    supervisor.call([m = supervisor.manager] { m->stopProcess(KilledWid); });
    QTRY_VERIFY(!results.of("succeededToStop", KilledWid).isEmpty() || !results.of("failedToStop", KilledWid).isEmpty());
    const qint64 answeredAt = now();
    if (accepted) {
        QVERIFY(results.of("failedToStop", KilledWid).isEmpty());
        QCOMPARE(results.of("succeededToStop", KilledWid).size(), 1);
    } else {
        QVERIFY(results.of("succeededToStop", KilledWid).isEmpty());
        QCOMPARE(results.of("failedToStop", KilledWid).size(), 1);
        QCOMPARE(results.of("failedToStop", KilledWid).first().msg,
                 QString("Failed to stop the process with WID000000002."));
    }
    QVERIFY(!supervisor.manager->isProcessing(KilledWid));
    // probing goes on
    QTRY_VERIFY(results.countAfter(KilledWid, answeredAt) >= 2);
    if (accepted)
        QTRY_VERIFY(!results.of("failedToFind", KilledWid, answeredAt).isEmpty());
}

void TestManager::quitDuringRestartWaitsForTheTask()
{
    Supervisor supervisor;
    Results results(supervisor.manager);
    QSignalSpy finished(supervisor.manager, &Manager::finished);
    // Set in this process, because the player it is meant for is started by the supervisor and
    // inherits it.
    qputenv("FAKE_PLAYER_DELAY_MS", "2500");
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(KilledWid); });
    supervisor.call([m = supervisor.manager] { m->startProcess(KilledWid); });
    QTRY_COMPARE(results.of("succeededToStart", KilledWid).size(), 1);
    // The quit has to come while the start is still in progress, or there would be no task to wait
    // for.
    QVERIFY(supervisor.manager->isProcessing(KilledWid));

    const qint64 cpuBefore = cpuMs();
    const qint64 quitAt = now();
    supervisor.call(&Manager::quit);
    QVERIFY(finished.wait(10000));
    const qint64 finishedAt = now();
    const qint64 cpu = cpuMs() - cpuBefore;

    QVERIFY(m_players->waitForStarts(KilledWid, 1, 1000));
    const qint64 listeningAt = m_players->starts(KilledWid).first().listeningAt;
    // A finished() before the player listens would mean that quit() left the start task behind.
    QVERIFY2(finishedAt >= listeningAt, qPrintable(QString::number(listeningAt - finishedAt)));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!supervisor.manager->isProcessing());
    QCOMPARE(supervisor.manager->state(), Manager::Stopped);
    // waiting on events, not spinning: far less processor time than wall time
    const qint64 wall = finishedAt - quitAt;
    // A wait of 2400 ms must use less than 600 ms of processor time.
    QVERIFY2(cpu * 4 < wall, qPrintable(QStringLiteral("%1 ms cpu in %2 ms").arg(cpu).arg(wall)));
    qInfo("quit waited %lld ms using %lld ms of processor time", wall, cpu);
}

void TestManager::quitWhenIdleFinishesAtOnce()
{
    Supervisor supervisor;
    QSignalSpy finished(supervisor.manager, &Manager::finished);
    QSignalSpy states(supervisor.manager, &Manager::stateChanged);
    supervisor.call(&Manager::start);
    // Queued right behind start(), so the manager is Running when it is handled. With no task in
    // progress the way down is Stopping and then Stopped, and both have been signalled by the time
    // finished() arrives.
    supervisor.call(&Manager::quit);
    QVERIFY(finished.wait(2000));
    QCOMPARE(states.size(), 4);
    QCOMPARE(states.at(0).at(0).value<Manager::States>(), Manager::Starting);
    QCOMPARE(states.at(1).at(0).value<Manager::States>(), Manager::Running);
    QCOMPARE(states.at(2).at(0).value<Manager::States>(), Manager::Stopping);
    QCOMPARE(states.at(3).at(0).value<Manager::States>(), Manager::Stopped);
    QVERIFY(!supervisor.manager->running());
}

void TestManager::stopAndStart()
{
    QVERIFY(m_players->start(SteadyWid));
    QVERIFY(m_players->waitForStarts(SteadyWid, 1));
    Supervisor supervisor;
    Results results(supervisor.manager);
    supervisor.call([m = supervisor.manager] { m->addMonitoringTarget(SteadyWid); });
    supervisor.call(&Manager::start);
    QTRY_VERIFY(!results.of("succeededToFind", SteadyWid).isEmpty());
    QMetaObject::invokeMethod(supervisor.manager, &Manager::stop, Qt::BlockingQueuedConnection);
    QTest::qWait(500); // a probe already under way may still report
    const qint64 stoppedAt = now();
    QTest::qWait(1500);
    QCOMPARE(results.countAfter(SteadyWid, stoppedAt), 0);
    // Stopping keeps the targets, so start() resumes without adding them again.
    QVERIFY(supervisor.manager->getMonitoringInfo(SteadyWid).valid());
    supervisor.call(&Manager::start);
    QTRY_VERIFY(results.countAfter(SteadyWid, stoppedAt) > 0);
}

QTEST_GUILESS_MAIN(TestManager)
#include "tst_manager.moc"
