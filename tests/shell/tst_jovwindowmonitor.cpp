/*
 * Drives a JovWindowMonitor through its queues, polling loop, window commands, process starts and
 * database comparison, and checks the signals and state that result. Where a window has to answer,
 * a FakeWindowServer is created under that window's id and given its replies first; without one
 * the window counts as unreachable. One SubWindowTestBed supplies config, database and program
 * path for the whole run and is reset before each test. Signals may come later or from another
 * thread, so the tests wait with the QTRY macros and add a fixed wait where a surplus signal must
 * be ruled out.
 */
#include "FakeWindowServer.h"
#include "SubWindowFixtures.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovIpcCommand.h"
#include "JovWindowMonitor.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using Pyra::JovIpcCommand;
using Pyra::JovSubWindowItem;
using Pyra::JovWindowMonitor;
namespace NameStrs = Pyra::JovDefs::NameStrs;

namespace {

// The ids ascend, so the sorted keys of a QMap can be compared with lists written in the order A,
// B, C, D.
const QString WidA = QStringLiteral("WID000000011");
const QString WidB = QStringLiteral("WID000000012");
const QString WidC = QStringLiteral("WID000000013");
const QString WidD = QStringLiteral("WID000000014");

JovSubWindowItem makeItem(const QString &wid)
{
    JovSubWindowItem item;
    item.setWid(wid);
    return item;
}

} // namespace

// Collects the monitor's reports in the test's thread, whichever thread emits them.
class Reports : public QObject
{
public:
    // The context object passed to connect() is what moves the calls: a signal from another thread
    // is queued to the thread this object lives in. The members therefore need no lock, but they
    // grow only while the test's event loop runs, as it does inside QTRY macros and qWait().
    explicit Reports(JovWindowMonitor *monitor)
    {
        connect(monitor, &JovWindowMonitor::windowProcessRunningChanged, this,
            [this](const QString &wid, bool running) { runningReports.append({ wid, running }); });
        connect(monitor, &JovWindowMonitor::windowProcessConnectionFailed, this,
            [this](const QString &wid) { failedConnections.append(wid); });
        connect(monitor, &JovWindowMonitor::finished, this, [this]() { ++finished; });
    }
    // Holds one entry per signal in order of arrival, repeats included, so the number of entries
    // for an id shows how many loop turns reported it.
    QList<QPair<QString, bool>> runningReports;
    QStringList failedConnections;
    // A counter instead of a flag, so that a second finished signal would show up as 2.
    int finished = 0;

    // Filters by id and keeps order and repeats: from (A, true), (B, false), (A, true) it returns
    // true, true for A. An id without reports gives an empty list, which is different from a list
    // of false values; the check on the silent window relies on that.
    [[nodiscard]] QList<bool> runningOf(const QString &wid) const
    {
        QList<bool> result;
        for (const auto &report : runningReports) {
            if (report.first == wid)
                result.append(report.second);
        }
        return result;
    }
};

// Qt Test calls the private slots by itself. A slot ending in _data fills the table for the test
// of the same name, which then runs once per row, with init() before each row.
class TestJovWindowMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void queues();
    void probesFromWorkerThread();
    void pausedLoopEndsWhenDisabled();
    void quitBeforeTheFirstTurnEndsTheLoop();
    void stopProcess_data();
    void stopProcess();
    void windowCommands_data();
    void windowCommands();
    void startProcess();
    void failedStart();
    void japaneseMessages();
    void databaseComparison();
    void databaseComparisonOnWorkerThread();
    void unreadableDatabaseKeepsItems();

private:
    void insertRow(const QString &wid, bool enabled, const QString &name, const QByteArray &windows = {},
        const QString &updateTime = QStringLiteral("2026-01-01 10:00:00.000"));
    [[nodiscard]] QString programPath() const { return m_bed.programPath(); }
    [[nodiscard]] QString startedLog() const { return m_bed.startedLog(); }

    SubWindowTestBed m_bed;
    // Borrowed from m_bed, not deleted here, and valid only between initTestCase() and
    // cleanupTestCase().
    JovConfig *m_config = nullptr;
};

// QVERIFY2 returns on failure and leaves m_config null. Qt Test then skips the test functions,
// which is why they use the pointer without checking it.
void TestJovWindowMonitor::initTestCase()
{
    QString message;
    QVERIFY2(m_bed.setUp(&message), qPrintable(message));
    m_config = m_bed.config();
}

void TestJovWindowMonitor::init()
{
    QVERIFY(m_bed.reset());
}

void TestJovWindowMonitor::cleanupTestCase()
{
    m_bed.tearDown();
    m_config = nullptr;
}

// Writes one row through the config's own connection. A failed insert marks the test as failed but
// leaves only this helper, so the caller carries on. The default update time is fixed, which lets
// databaseComparison() check the value read back and later change a row without moving its time.
void TestJovWindowMonitor::insertRow(
    const QString &wid, bool enabled, const QString &name, const QByteArray &windows, const QString &updateTime)
{
    QSqlDatabase db = m_config->getDataBaseObject();
    QVariantMap row { { NameStrs::Id, wid }, { NameStrs::Enabled, enabled ? 1 : 0 }, { NameStrs::ConfigType, 1 },
        { NameStrs::Name, name }, { NameStrs::UpdateTime, updateTime }, { NameStrs::AutoStart, 0 } };
    // Without window data the column is left out of the row altogether; the monitor then has to
    // come up with a null rectangle for that item.
    if (!windows.isEmpty())
        row.insert(Pyra::JovDefs::GroupStrs::Window, windows);
    QString message;
    QVERIFY2(JovDatabase::insertValueToDataBase(row, db, &message), qPrintable(message));
}

// Both queues keep first-come order and drop an id they already hold. Starting A and then B, A, C
// gives A, B, C; stopping C, C and then A gives C, A. The queues are independent, since A and C
// wait in both at once.
void TestJovWindowMonitor::queues()
{
    JovWindowMonitor monitor;
    monitor.startWindowProcess(WidA);
    monitor.startWindowProcesses({ WidB, WidA, WidC });
    monitor.stopWindowProcesses({ WidC, WidC });
    monitor.stopWindowProcess(WidA);
    QCOMPARE(monitor.getStartQueueSize(), 3);
    QCOMPARE(monitor.getStopQueueSize(), 2);
    QCOMPARE(monitor.dequeueStartQueue(), WidA);
    QCOMPARE(monitor.dequeueStartQueue(), WidB);
    QCOMPARE(monitor.dequeueStartQueue(), WidC);
    // A drained queue hands back an empty id.
    QCOMPARE(monitor.dequeueStartQueue(), QString());
    QCOMPARE(monitor.dequeueStopQueue(), WidC);
    QCOMPARE(monitor.dequeueStopQueue(), WidA);
}

// Covers four kinds of window in one loop: A answers that it runs, B has no server, C answers in
// another spelling and D accepts the connection but stays silent.
void TestJovWindowMonitor::probesFromWorkerThread()
{
    FakeWindowServer running(WidA);
    running.answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, JovIpcCommand::Param_True);
    FakeWindowServer upperCase(WidC);
    upperCase.answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, QStringLiteral("TRUE"));
    FakeWindowServer hung(WidD); // accepts and never answers
    QVERIFY(running.isListening() && upperCase.isListening() && hung.isListening());

    // Created without a parent, because a QObject with a parent cannot be moved to another thread.
    auto *monitor = new JovWindowMonitor;
    // Config and items are set before moveToThread(), while no other thread can be using the
    // monitor.
    monitor->setConfig(m_config);
    monitor->setItems({ { WidA, makeItem(WidA) }, { WidB, makeItem(WidB) }, { WidC, makeItem(WidC) },
        { WidD, makeItem(WidD) } });
    Reports reports(monitor);
    QThread thread;
    // The monitor lives in the worker by the time this fires, so startMainLoop() runs there.
    connect(&thread, &QThread::started, monitor, &JovWindowMonitor::startMainLoop);
    // The monitor deletes itself once its loop has ended, so the pointer must not be used after
    // finished has been emitted.
    connect(monitor, &JovWindowMonitor::finished, monitor, &QObject::deleteLater);
    monitor->moveToThread(&thread);
    thread.start();
    // a failed check must not leave the thread running
    auto stopThread = qScopeGuard([&]() {
        // quit() only asks the event loop to end. wait() is needed too, because a QThread must not
        // be destroyed while it is still running, and this one is a local variable.
        thread.quit();
        thread.wait(5000);
    });

    // about ten turns a second: well over five turns in a second and a half
    QTRY_VERIFY_WITH_TIMEOUT(reports.runningOf(WidA).size() >= 5, 5000);
    // At ten turns a second this adds about five more turns, so the checks for values that must
    // not appear cover more than the first few reports.
    QTest::qWait(500);
    QVERIFY(!reports.runningOf(WidA).contains(false));
    QVERIFY(reports.runningOf(WidB).size() >= 5);
    QVERIFY(!reports.runningOf(WidB).contains(true));
    // An unreachable window is reported in two ways: as not running and as a failed connection.
    QVERIFY(reports.failedConnections.contains(WidB));
    // The answer must match the expected word exactly, letter case included: "TRUE" yields a
    // report, but one that says not running.
    QVERIFY(!reports.runningOf(WidC).isEmpty());
    QVERIFY(!reports.runningOf(WidC).contains(true));
    // the hung window still holds its first probe: it is not asked again
    QCOMPARE(hung.connections, 1);
    // Silence is not taken as stopped. Until an answer comes there is no report in either
    // direction.
    QVERIFY(reports.runningOf(WidD).isEmpty());
    QCOMPARE(running.requests.first().id, JovConfig::CONFIG_ID_MAIN);
    QCOMPARE(running.requests.first().parameter, JovIpcCommand::Param_True);

    monitor->quit();
    // The wait also runs the event loop, without which the queued finished signal would not reach
    // the counter.
    QTRY_COMPARE_WITH_TIMEOUT(reports.finished, 1, 1000);
}

// The window manager may quit right after the list first opened, before the loop has turned.
void TestJovWindowMonitor::quitBeforeTheFirstTurnEndsTheLoop()
{
    JovWindowMonitor monitor;
    Reports reports(&monitor);
    monitor.quit();
    // Starting must not undo the earlier quit(): the monitor stays disabled, yet finished is still
    // reported once, so whoever waits for it can go on.
    monitor.startMainLoop();
    QVERIFY(!monitor.enabled());
    QTRY_COMPARE_WITH_TIMEOUT(reports.finished, 1, 1000);
}

// Pausing leaves the monitor enabled and its loop alive; only disabling ends it, and that has to
// work during a pause as well.
void TestJovWindowMonitor::pausedLoopEndsWhenDisabled()
{
    JovWindowMonitor monitor;
    Reports reports(&monitor);
    monitor.setPaused(true);
    monitor.startMainLoop();
    QVERIFY(monitor.enabled());
    QTest::qWait(250);
    QCOMPARE(reports.finished, 0);
    QElapsedTimer timer;
    timer.start();
    monitor.setEnabled(false);
    QTRY_COMPARE_WITH_TIMEOUT(reports.finished, 1, 1000);
    // The limit makes sure the paused loop notices the change promptly and does not sit out a long
    // sleep first.
    QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
}

// Word and parameter both count: only Res_Quit together with Param_ACT is an acceptance. The
// "wrong word" row has the right parameter and must still fail. The last row leaves the reply
// empty because there is no server to send it.
void TestJovWindowMonitor::stopProcess_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("accepted") << true << JovIpcCommand::Res_Quit << JovIpcCommand::Param_ACT << true;
    QTest::newRow("rejected") << true << JovIpcCommand::Res_Quit << JovIpcCommand::Param_REJ << false;
    QTest::newRow("undefined") << true << JovIpcCommand::Cmd_Undefined << JovIpcCommand::Param_REJ << false;
    QTest::newRow("wrong word") << true << JovIpcCommand::Res_Stop << JovIpcCommand::Param_ACT << false;
    QTest::newRow("no server") << false << QString() << QString() << false;
}

void TestJovWindowMonitor::stopProcess()
{
    QFETCH(bool, serverUp);
    QFETCH(QString, word);
    QFETCH(QString, parameter);
    QFETCH(bool, accepted);

    // Stays null in the "no server" row, so nothing listens under WidA.
    std::unique_ptr<FakeWindowServer> server;
    if (serverUp) {
        server = std::make_unique<FakeWindowServer>(WidA);
        server->answer(JovIpcCommand::Cmd_Quit, word, parameter);
    }
    JovWindowMonitor monitor;
    monitor.setConfig(m_config);
    QSignalSpy acceptedSpy(&monitor, &JovWindowMonitor::stopWindowProcessAccepted);
    QSignalSpy failedSpy(&monitor, &JovWindowMonitor::failedToStopWindowProcess);
    monitor.stopProcess(WidA);
    // Waiting for the sum of both spies ends the wait on either outcome, so a wrong one is seen at
    // once and not after a timeout.
    QTRY_COMPARE(acceptedSpy.size() + failedSpy.size(), 1);
    // Leaves time for a second signal, such as a failure following an acceptance; each request
    // must end in exactly one of the two.
    QTest::qWait(50);
    QCOMPARE(acceptedSpy.size() + failedSpy.size(), 1);
    if (accepted) {
        QCOMPARE(acceptedSpy.first().first().toString(), WidA);
    } else {
        QCOMPARE(failedSpy.first().at(0).toString(), WidA);
        QCOMPARE(failedSpy.first().at(1).toString(), QStringLiteral("Failed to stop the process with %1.").arg(WidA));
    }
    if (server) {
        // The request goes out once, without a retry, and carries no parameter.
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(server->requests.first().command, JovIpcCommand::Cmd_Quit);
        QCOMPARE(server->requests.first().parameter, QString());
    }
}

// The message column separates the two kinds of failure: a rejection names the command, while an
// unreachable window gives an empty text. Accepted rows have no message either, but there no
// failure signal may come at all.
void TestJovWindowMonitor::windowCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");

    // These values must stay in step with the ones windowCommands() passes to the monitor, since
    // the text sent is compared with them.
    const QString rect = JovIpcCommand::rectToString(QRect(10, 20, 300, 200));
    const QString pos = JovIpcCommand::pointToString(QPoint(1920, 5));
    QTest::newRow("rect accepted") << JovIpcCommand::Cmd_SetRect << rect << true << JovIpcCommand::Param_ACT
                                   << QString();
    QTest::newRow("rect rejected") << JovIpcCommand::Cmd_SetRect << rect << true << JovIpcCommand::Param_REJ
                                   << QStringLiteral("Set Rect command was rejected.");
    QTest::newRow("rect unreachable") << JovIpcCommand::Cmd_SetRect << rect << false << QString() << QString();
    // Param_Error is treated like Param_REJ: whatever differs from Param_ACT is a rejection.
    QTest::newRow("screen rejected") << JovIpcCommand::Cmd_MoveToScreen << pos << true << JovIpcCommand::Param_Error
                                     << QStringLiteral("Move to Screen command was rejected.");
    QTest::newRow("state rejected") << JovIpcCommand::Cmd_SetWindowState << QStringLiteral("2") << true
                                    << JovIpcCommand::Param_REJ
                                    << QStringLiteral("Set Window State command was rejected.");
    QTest::newRow("state accepted") << JovIpcCommand::Cmd_SetWindowState << QStringLiteral("2") << true
                                    << JovIpcCommand::Param_ACT << QString();
    QTest::newRow("pinning rejected") << JovIpcCommand::Cmd_SetWindowPinning << QStringLiteral("true") << true
                                      << JovIpcCommand::Param_REJ
                                      << QStringLiteral("Set Window Pinning command was rejected.");
    QTest::newRow("pinning unreachable")
        << JovIpcCommand::Cmd_SetWindowPinning << QStringLiteral("true") << false << QString() << QString();
}

void TestJovWindowMonitor::windowCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, parameter);
    QFETCH(bool, serverUp);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    std::unique_ptr<FakeWindowServer> server;
    if (serverUp) {
        server = std::make_unique<FakeWindowServer>(WidB);
        // the answer word is not looked at
        server->answer(command, JovIpcCommand::Cmd_Undefined, answer);
    }
    JovWindowMonitor monitor;
    monitor.setConfig(m_config);
    // All four failure signals are watched in every row, so a failure sent through the wrong one
    // is caught by the total below.
    QSignalSpy rectFailed(&monitor, &JovWindowMonitor::failedToSendCommandSetRect);
    QSignalSpy screenFailed(&monitor, &JovWindowMonitor::failedToSendCommandMoveToScreen);
    QSignalSpy stateFailed(&monitor, &JovWindowMonitor::failedToSendCommandSetWindowState);
    QSignalSpy pinningFailed(&monitor, &JovWindowMonitor::failedToSendCommandSetWindowPinning);
    // Points to the one spy that may fire, while value keeps the argument in its own type, because
    // the failure signal hands the requested value back.
    QSignalSpy *expected = nullptr;
    QVariant value;
    if (command == JovIpcCommand::Cmd_SetRect) {
        value = QRect(10, 20, 300, 200);
        monitor.sendCommandSetRect(value.toRect(), WidB);
        expected = &rectFailed;
    } else if (command == JovIpcCommand::Cmd_MoveToScreen) {
        value = QPoint(1920, 5);
        monitor.sendCommnadMoveToScreen(value.toPoint(), WidB);
        expected = &screenFailed;
    } else if (command == JovIpcCommand::Cmd_SetWindowState) {
        value = 2;
        monitor.sendCommandSetWindowState(2, WidB);
        expected = &stateFailed;
    } else {
        value = true;
        monitor.sendCommandSetWindowPinning(true, WidB);
        expected = &pinningFailed;
    }

    // An accepted command is silent. "rect accepted" gives false and expects 0 signals; "pinning
    // unreachable" gives true and expects 1 with an empty message.
    const bool fails = !serverUp || answer != JovIpcCommand::Param_ACT;
    // With no success signal to wait for, the arrival of the request is the sign that the command
    // went out.
    if (server)
        QTRY_COMPARE(server->requests.size(), 1);
    if (fails)
        QTRY_COMPARE(expected->size(), 1);
    QTest::qWait(100);
    QCOMPARE(rectFailed.size() + screenFailed.size() + stateFailed.size() + pinningFailed.size(), fails ? 1 : 0);
    if (fails) {
        QCOMPARE(expected->first().at(0), value);
        QCOMPARE(expected->first().at(1).toString(), WidB);
        QCOMPARE(expected->first().at(2).toString(), message);
    }
    if (server) {
        QCOMPARE(server->requests.first().command, command);
        QCOMPARE(server->requests.first().parameter, parameter);
    }
}

// A window that already listens is only connected to and reported as running; the program is
// launched just for an id without a server.
void TestJovWindowMonitor::startProcess()
{
    FakeWindowServer running(WidB);
    JovWindowMonitor monitor;
    monitor.setProgram(programPath());
    QSignalSpy runningSpy(&monitor, &JovWindowMonitor::windowProcessRunningChanged);
    QSignalSpy succeeded(&monitor, &JovWindowMonitor::windowProcessConnectionSucceed);
    QSignalSpy failed(&monitor, &JovWindowMonitor::failedToStartWindowProcess);

    monitor.startProcess(WidB);
    QTRY_COMPARE(runningSpy.size(), 1);
    QCOMPARE(runningSpy.first(), (QVariantList { WidB, true }));
    QCOMPARE(succeeded.first().first().toString(), WidB);

    monitor.startProcess(WidA);
    // The whole log is compared, so this also proves that nothing was launched for WidB before.
    QTRY_COMPARE(TestSupport::readLines(startedLog()), QStringList { QStringLiteral("--id ") + WidA });
    QTest::qWait(200);
    QCOMPARE(TestSupport::readLines(startedLog()).size(), 1);
    // Still 1 from WidB: launching the program does not by itself report WidA as running.
    QCOMPARE(runningSpy.size(), 1);
    QCOMPARE(failed.size(), 0);
}

void TestJovWindowMonitor::failedStart()
{
    JovWindowMonitor monitor;
    monitor.setProgram(m_bed.filePath(QStringLiteral("missing-player")));
    QSignalSpy failed(&monitor, &JovWindowMonitor::failedToStartWindowProcess);
    // Has to be set before the start. It also makes the test fail if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not start")));
    monitor.startProcess(WidC);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), (QVariantList { WidC, QStringLiteral("Failed to start the process with %1.").arg(WidC) }));
}

void TestJovWindowMonitor::japaneseMessages()
{
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
    // Runs on an early return from a failed check too; otherwise the tests after this one would
    // compare English texts with Japanese ones.
    auto removeTranslation = qScopeGuard([]() { TestSupport::installTranslation(QString()); });
    FakeWindowServer server(WidA);
    server.answer(JovIpcCommand::Cmd_SetRect, JovIpcCommand::Res_Rect, JovIpcCommand::Param_REJ);
    JovWindowMonitor monitor;
    monitor.setConfig(m_config);
    QSignalSpy stopFailed(&monitor, &JovWindowMonitor::failedToStopWindowProcess);
    QSignalSpy rectFailed(&monitor, &JovWindowMonitor::failedToSendCommandSetRect);
    // WidB has no server, so stopping it fails, while WidA's server rejects the rectangle: one
    // message from each path.
    monitor.stopProcess(WidB);
    monitor.sendCommandSetRect(QRect(1, 2, 3, 4), WidA);
    QTRY_COMPARE(stopFailed.size(), 1);
    QTRY_COMPARE(rectFailed.size(), 1);
    QCOMPARE(stopFailed.first().at(1).toString(), QStringLiteral("%1 のプロセスを停止できませんでした。").arg(WidB));
    QCOMPARE(rectFailed.first().at(2).toString(), QStringLiteral("位置とサイズの設定コマンドが拒否されました。"));
}

// One monitor goes through first read, unchanged file, changed rows, lost rows and quit. Each step
// builds on the items the previous one left, and the spies are not cleared, so their counts run
// on.
void TestJovWindowMonitor::databaseComparison()
{
    insertRow(WidA, true, QStringLiteral("Hall"), windowsJson(QRect(0, 0, 800, 600), 0, false));
    insertRow(WidB, true, QStringLiteral("Foyer"), windowsJson(QRect(100, 100, 640, 480), 2, true));
    insertRow(WidC, true, QStringLiteral("Office"));
    // A disabled row must not become an item, which is why three of these four rows are expected.
    insertRow(WidD, false, QStringLiteral("Reserved"));

    JovWindowMonitor monitor;
    monitor.setConfig(m_config);
    // nothing is compared before the monitor is enabled
    QSignalSpy added(&monitor, &JovWindowMonitor::itemAdded);
    QSignalSpy removed(&monitor, &JovWindowMonitor::itemRemoved);
    QSignalSpy named(&monitor, &JovWindowMonitor::nameUpdated);
    QSignalSpy rects(&monitor, &JovWindowMonitor::rectUpdated);
    QSignalSpy pinnings(&monitor, &JovWindowMonitor::windowPinningUpdated);
    monitor.monitorDatabase();
    QCOMPARE(added.size(), 0);
    monitor.setEnabled(true);

    QTest::ignoreMessage(QtDebugMsg, "Database updated in monitorDatabase()");
    monitor.monitorDatabase();
    // All new rows arrive together in one signal, not one signal per row.
    QCOMPARE(added.size(), 1);
    const auto items = added.first().first().value<QList<JovSubWindowItem>>();
    QCOMPARE(items.size(), 3);
    // Sorting by id keeps the checks independent of the order of the reported list.
    QMap<QString, JovSubWindowItem> byId;
    for (const JovSubWindowItem &item : items)
        byId.insert(item.wid(), item);
    QCOMPARE(byId.keys(), (QStringList { WidA, WidB, WidC }));
    QCOMPARE(byId.value(WidB).windowName(), QStringLiteral("Foyer"));
    QCOMPARE(byId.value(WidB).windowRect(), QRect(100, 100, 640, 480));
    QCOMPARE(byId.value(WidB).windowState(), 2);
    QVERIFY(byId.value(WidB).windowPinning());
    QCOMPARE(byId.value(WidB).lastUpdated(), QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    QVERIFY(byId.value(WidC).windowRect().isNull());
    QCOMPARE(monitor.items().size(), 3);

    // an unchanged file is not read again: forgotten items do not come back
    monitor.setItems({});
    monitor.monitorDatabase();
    QCOMPARE(added.size(), 1);
    // Gives the monitor its known items back; without them the next comparison would report the
    // rows as added, not as changed.
    monitor.setItems(byId);

    // a changed row with the same update time counts as unchanged
    QSqlDatabase db = m_config->getDataBaseObject();
    // Only the name is written: the file changes, but the row keeps its 10:00 update time and is
    // passed over.
    QVERIFY(JovDatabase::updateDataBase({ { NameStrs::Id, WidA }, { NameStrs::Name, QStringLiteral("Lobby") } }, db));
    monitor.monitorDatabase();
    QCOMPARE(named.size(), 0);

    // a new update time reports what changed, in the row's own values
    QVERIFY(JovDatabase::updateDataBase({ { NameStrs::Id, WidA }, { NameStrs::Name, QStringLiteral("Lobby") },
                                            { NameStrs::UpdateTime, QStringLiteral("2026-01-01 11:00:00.000") },
                                            { Pyra::JovDefs::GroupStrs::Window,
                                                windowsJson(QRect(0, 0, 800, 600), 0, true) } },
        db));
    // The time moves from 10:00 to 11:00, so the row is compared field by field. The name goes
    // from Hall to Lobby and the pinning from false to true, while the rectangle stays 800 by 600
    // and must not be reported.
    monitor.monitorDatabase();
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first(), (QVariantList { WidA, QStringLiteral("Lobby") }));
    QCOMPARE(rects.size(), 0);
    QCOMPARE(pinnings.size(), 1);
    // The stored item has to take the new values as well, or later comparisons would start from
    // the old name.
    QCOMPARE(monitor.items().value(WidA).windowName(), QStringLiteral("Lobby"));
    QCOMPARE(added.size(), 1);

    // two rows gone (one deleted, one disabled): one report with both ids
    QVERIFY(db.isOpen() || db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("DELETE FROM AppConfig_TBL WHERE Id='%1'").arg(WidA)));
    // Only Enabled is set, so the loss must be noticed from the row no longer counting, without a
    // new update time.
    QVERIFY(query.exec(QStringLiteral("UPDATE AppConfig_TBL SET Enabled=0 WHERE Id='%1'").arg(WidC)));
    monitor.monitorDatabase();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().value<QList<QString>>(), (QList<QString> { WidA, WidC }));
    QCOMPARE(monitor.items().keys(), QStringList { WidB });

    // after quit nothing is compared any more
    insertRow(WidD + QStringLiteral("0"), true, QStringLiteral("Late"));
    // The row just added has an id of its own, unlike WidD, whose disabled row is already in the
    // table. A comparison that still ran would report it as a second addition.
    monitor.quit();
    monitor.monitorDatabase();
    QCOMPARE(added.size(), 1);
}

void TestJovWindowMonitor::databaseComparisonOnWorkerThread()
{
    insertRow(WidB, true, QStringLiteral("Foyer"), windowsJson(QRect(100, 100, 640, 480), 1, true));
    auto *monitor = new JovWindowMonitor;
    monitor->setConfig(m_config);
    QList<JovSubWindowItem> added;
    // With this as context the lambda runs in the test's thread, so the list is used by one thread
    // only.
    connect(monitor, &JovWindowMonitor::itemAdded, this,
        [&added](const QList<JovSubWindowItem> &items) { added += items; });
    QThread thread;
    connect(&thread, &QThread::started, monitor, &JovWindowMonitor::startMainLoop);
    // Deletion hangs on the end of the thread here, not on the monitor's own finished signal, so
    // the pointer is still valid when the scope guard calls quit() on it.
    connect(&thread, &QThread::finished, monitor, &QObject::deleteLater);
    monitor->moveToThread(&thread);
    thread.start();
    auto stopThread = qScopeGuard([&]() {
        // The monitor's loop is ended first, then the thread's event loop, and the thread is
        // waited for before the local QThread goes away.
        monitor->quit();
        thread.quit();
        thread.wait(5000);
    });
    // A comparison asked for before startMainLoop() has enabled the monitor would do nothing, and
    // the wait for the item would time out.
    QTRY_VERIFY(monitor->enabled());

    // the window manager asks through a queued call; the thread reads through its own connection
    QMetaObject::invokeMethod(monitor, "monitorDatabase", Qt::QueuedConnection);
    QTRY_COMPARE(added.size(), 1);
    QCOMPARE(added.first().wid(), WidB);
    QCOMPARE(added.first().windowRect(), QRect(100, 100, 640, 480));
    QVERIFY(added.first().windowPinning());
    // The item has crossed threads, so it must not come with a parent left behind in the worker.
    QVERIFY(!added.first().parent());
}

// A failed read must not be mistaken for an empty table, which would report every known window as
// removed.
void TestJovWindowMonitor::unreadableDatabaseKeepsItems()
{
    insertRow(WidA, true, QStringLiteral("Hall"));
    JovWindowMonitor monitor;
    monitor.setConfig(m_config);
    monitor.setEnabled(true);
    QSignalSpy removed(&monitor, &JovWindowMonitor::itemRemoved);
    monitor.monitorDatabase();
    QCOMPARE(monitor.items().size(), 1);

    // The connection is closed before the file is overwritten underneath it. The 4096 bytes of x
    // are no valid database, and as the file has changed, the monitor tries to read it again.
    m_config->getDataBaseObject().close();
    QVERIFY(TestSupport::writeFile(m_config->getDataBaseFilePath(), QByteArray(4096, 'x')));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the sub-window rows")));
    monitor.monitorDatabase();
    QCOMPARE(removed.size(), 0);
    QCOMPARE(monitor.items().size(), 1);
}

// The test class is declared in a .cpp file, so its moc output has to be included here for the
// Q_OBJECT code to be built.
QTEST_MAIN(TestJovWindowMonitor)
#include "tst_jovwindowmonitor.moc"
