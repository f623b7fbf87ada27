// Sentrel and the real player of the build tree: a killed player window is started again and
// answers, and the monitor's day log tells the story once; a deleted sub window stays deleted; a
// monitor window opened before the player ever ran monitors once the player has run and Start is
// pressed.
#include "AppMain.h"
#include "Config.h"
#include "JovConfig.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovSubWindowItem.h"
#include "JovSubWindowItemModel.h"
#include "JovWindowManager.h"
#include "LoggerAsync.h"
#include "ProcessInfo.h"
#include "ProcessInfoModel.h"
#include "SentrelTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <signal.h>

using namespace SentrelTest;

namespace {

// The player started without an --id option answers to this id; a player the monitor starts for it
// gets the same id spelled out after --id.
const QString MainId = QStringLiteral("WID000000001");

// The reply's parameter to one request, "" when none came.
QString request(const QString &windowId, const QString &command)
{
    Pyra::JovIpcClient client(QStringLiteral("JovServer_") + windowId);
    // Shorter than the 3000 ms the loop below waits, so the client's own error can still end the
    // wait before the loop gives up.
    client.setReplyTimeout(2000);
    // Both spies are in place before send(), so an answer or error that comes at once is not
    // missed.
    QSignalSpy received(&client, &Pyra::JovIpcClient::recieved);
    QSignalSpy failed(&client, &Pyra::JovIpcClient::errorOccured);
    client.send(Pyra::JovIpcCommand::createCommandText({ windowId, command, QString() }));
    QElapsedTimer clock;
    clock.start();
    while (received.isEmpty() && failed.isEmpty() && clock.elapsed() < 3000)
        QTest::qWait(20);
    return received.isEmpty() ? QString() : Pyra::JovIpcCommand::parse(received.first().at(0).toString()).parameter;
}

// Whether the player's settings database holds a row of that window, on a connection of its own.
bool hasRow(const QString &windowId)
{
    // Declared outside the inner block: the end of that block destroys the query and the database
    // object, as Qt requires before removeDatabase() drops the connection they use.
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")));
        // A database that does not open and a query that fails both give false, the same answer as
        // a missing row.
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT COUNT(*) FROM AppConfig_TBL WHERE Id=:Id"));
            query.bindValue(QStringLiteral(":Id"), windowId);
            found = query.exec() && query.next() && query.value(0).toInt() > 0;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return found;
}

// Looks for the id as a whole argument. A player started without --id does not carry its id there,
// so this does not find it even while it runs.
bool hasPlayer(const QString &windowId)
{
    for (const PlayerProcess &player : playerProcesses()) {
        if (player.arguments.contains(windowId))
            return true;
    }
    return false;
}

} // namespace

// The tests share one data folder, settings database and log, and cleanup() leaves these as they
// are. The first test counts lines in the whole log, so it relies on running before the others add
// the same lines; the last one removes the database and reads only what the log gained.
class TestSentrelEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void restartsAKilledPlayer();
    void deletedSubWindowStaysDeleted();
    void monitorOpenedBeforeThePlayer();

private:
    Processes m_processes;
};

void TestSentrelEndToEnd::initTestCase()
{
    // the windows' default content folders exist: a player the monitor starts has nothing of its
    // own to say on the error output it shares with the monitor
    for (const auto location : { QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation })
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(location)));
}

void TestSentrelEndToEnd::cleanup()
{
    // The processes go first: a killed monitor leaves its shared blocks behind, and they can be
    // removed for good only once nobody uses them.
    m_processes.killAll();
    removeLeftoverMonitorBlocks();
}

void TestSentrelEndToEnd::restartsAKilledPlayer()
{
    QProcess *player = m_processes.startPlayer({ "--withoutSplashScreen" });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);
    QVERIFY(QFileInfo::exists(QDir(dataFolder()).filePath("AppConfig.db")));

    Config::setAppDataFolderPath(dataFolder());
    QVERIFY(Config::load());
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo(MainId, {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    // The monitor is a process of its own, so the list has to be saved before it starts.
    QVERIFY(Config::save());

    QProcess *monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    const QString down = QStringLiteral("Vistrela (WID000000001) is down.");
    const QString starting = QStringLiteral("Starting up Vistrela (WID000000001)...");
    // The monitor must have seen the player up before the kill; otherwise the log would not hold
    // the sequence checked at the end.
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().count(working) == 1, 15000);

    ::kill(pid_t(player->processId()), SIGKILL);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(player->waitForFinished(3000));
    // The first player was started without --id, so a match on these arguments shows that the
    // monitor started this one.
    const QStringList restartArguments { "--withoutSplashScreen", "--id", MainId };
    auto restarted = [&] {
        const QList<PlayerProcess> players = playerProcesses();
        return players.size() == 1 && players.first().arguments == restartArguments;
    };
    // The wait runs past the 8000 ms accepted below, so a slow restart still gets its time
    // reported: one after 9000 ms passes the next check, is printed by qInfo and then fails on
    // restartMs.
    while (!restarted() && clock.elapsed() < 10000)
        QTest::qWait(50);
    const qint64 restartMs = clock.elapsed();
    QVERIFY2(restarted(), qPrintable(monitorLog()));
    // The 40 s also count from the kill: a restart after 5 s leaves 35 s for the answer.
    while (!playerAnswers(MainId) && clock.elapsed() < 40000)
        QTest::qWait(100);
    const qint64 answerMs = clock.elapsed();
    qInfo("kill to restart: %lld ms, kill to answer: %lld ms", restartMs, answerMs);
    QVERIFY(restartMs <= 8000);
    QVERIFY(playerAnswers(MainId));

    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().count(working) == 2, 15000);
    // the check of the ticked window every second writes nothing on the error output
    const QString errors = errorOutput(monitor);
    QTest::qWait(3000);
    QCOMPARE(errorOutput(monitor), errors);
    // One copy of the log for all the checks, so that counts and positions refer to the same text.
    const QString log = monitorLog();
    QCOMPARE(log.count(down), 1);
    QCOMPARE(log.count(starting), 1);
    QCOMPARE(log.count(working), 2);
    // With two "working" lines and one each of the others, these comparisons allow a single order:
    // working, down, starting, working.
    const int firstWorking = int(log.indexOf(working));
    QVERIFY(firstWorking < log.indexOf(down));
    QVERIFY(log.indexOf(down) < log.indexOf(starting));
    QVERIFY(log.indexOf(starting) < log.lastIndexOf(working));
    QCOMPARE(monitor->state(), QProcess::Running);
    QCOMPARE(playerProcesses().size(), 1);
}

void TestSentrelEndToEnd::deletedSubWindowStaysDeleted()
{
    m_processes.startPlayer({ "--withoutSplashScreen" });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);

    // the main window's window manager, here in the test, on the player's settings database
    Pyra::JovConfig record;
    record.setDirPath(dataFolder());
    QVERIFY(record.load());
    Pyra::JovWindowManager windows(nullptr, &record);
    windows.setSubWindowProgram(QStringLiteral(VISTRELA_PROGRAM));
    windows.addNewSubWindowItem(false);
    windows.loadSubWindowConfigs();
    Pyra::JovSubWindowItemModel *model = windows.subWindowItemModel();
    // Exactly one sub window is expected, which makes row 0 the one just added.
    QTRY_COMPARE(model->itemCount(), 1);
    const QString subId = model->index(0, 0).data(Pyra::JovSubWindowItemModel::WidRole).toString();
    QVERIFY(hasRow(subId));
    windows.startWindowProcess(subId);
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(subId), 30000);

    Config::setAppDataFolderPath(dataFolder());
    QVERIFY(Config::load());
    Config::setTargetInfoList(
        QList<ProcessInfo> { ProcessInfo(MainId, {}, true, {}, 0, JovPmDefs::Unmonitoring),
            ProcessInfo(subId, {}, false, {}, 0, JovPmDefs::Unmonitoring) });
    QVERIFY(Config::save());
    QVERIFY(waitForMonitor(m_processes.startMonitor()));
    // The monitor has to know the sub window as running first; only then does stopping it make the
    // monitor decide between a restart and letting go.
    QTRY_VERIFY_WITH_TIMEOUT(
        monitorLog().contains(QStringLiteral("Vistrela (%1) is working.").arg(subId)), 15000);

    // Quit on the sub window's row, then Delete
    windows.stopWindowProcess(subId);
    // The row may be deleted only once its process has ended. The item is looked up through the
    // model here, while its row still exists.
    QTRY_VERIFY_WITH_TIMEOUT(!model->item(subId)->running(), 15000);
    windows.deleteSubWindowItemAfterStopping(subId);
    QVERIFY(!hasRow(subId));
    QElapsedTimer sinceDeleted;
    sinceDeleted.start();

    // the monitor finds the window down, looks for its row and stops watching it
    QTRY_VERIFY_WITH_TIMEOUT(
        monitorLog().contains(QStringLiteral("Vistrela (%1) is unmonitored.").arg(subId)), 30000);
    qInfo("the monitor let the deleted window go %lld ms after the delete", sinceDeleted.elapsed());
    // Checked after the "unmonitored" line, when the monitor has made its decision; earlier, a
    // missing start line would prove nothing.
    QVERIFY(!monitorLog().contains(QStringLiteral("Starting up Vistrela (%1)...").arg(subId)));
    QVERIFY(!hasPlayer(subId));
    QVERIFY(!hasRow(subId));
    QVERIFY(playerAnswers(MainId));
}

void TestSentrelEndToEnd::monitorOpenedBeforeThePlayer()
{
    const QString settings = QDir(dataFolder()).filePath("AppConfig.db");
    // Earlier tests leave this file behind. The result is ignored because the file need not exist.
    QFile::remove(settings);
    Config::setAppDataFolderPath(dataFolder());
    QVERIFY(Config::load());
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo(MainId, {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    QVERIFY(Config::save());
    // The log keeps the lines of earlier tests, so newLog() cuts off as many characters as it had
    // here and returns the rest.
    const qsizetype logBefore = monitorLog().size();
    const auto newLog = [logBefore] { return monitorLog().mid(logBefore); };

    // the monitor's window, here in the test, before the player has made its settings
    AppMain window;
    QTRY_VERIFY_WITH_TIMEOUT(newLog().contains(QStringLiteral("Unable to start monitoring.")), 5000);
    QCOMPARE(window.state(), AppMain::Stopped);
    // The button is recognised by the English text of its default action, so this depends on the
    // window being untranslated.
    QToolButton *startStop = nullptr;
    for (QToolButton *button : window.findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->text() == QLatin1String("Start Monitoring"))
            startStop = button;
    }
    QVERIFY(startStop);

    m_processes.startPlayer({ "--withoutSplashScreen" });
    QTRY_VERIFY_WITH_TIMEOUT(playerAnswers(MainId), 30000);
    QVERIFY(QFileInfo::exists(settings));

    QTest::mouseClick(startStop, Qt::LeftButton);
    const QString working = QStringLiteral("Vistrela (WID000000001) is working.");
    QTRY_VERIFY_WITH_TIMEOUT(newLog().contains(working), 15000);
    QCOMPARE(window.state(), AppMain::Monitoring);
    // Still the one failure from opening the window: pressing Start added no second one.
    QCOMPARE(newLog().count(QStringLiteral("Unable to start monitoring.")), 1);

    auto *model = window.findChild<ProcessInfoModel *>();
    auto *logger = window.findChild<LoggerAsync *>();
    QVERIFY(model && logger);
    // The spies must exist before the quit request, and the window must outlive the model's
    // threads and the logger, so the test waits for both before it returns.
    QSignalSpy modelFinished(model, &ProcessInfoModel::allThreadFinished);
    QSignalSpy loggerFinished(logger, &LoggerAsync::finished);
    emit window.requestToQuitManager();
    QVERIFY(modelFinished.wait(10000));
    // The logger may have finished during the wait above, and QSignalSpy::wait() counts only
    // signals that arrive after it is called, so the recorded signals are checked instead.
    QTRY_VERIFY_WITH_TIMEOUT(!loggerFinished.isEmpty(), 5000);
}

QTEST_MAIN(TestSentrelEndToEnd)
#include "tst_sentrel_endtoend.moc"
