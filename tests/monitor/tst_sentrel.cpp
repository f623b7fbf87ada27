// The Sentrel program as a child process: single instance, show request, restart after a kill,
// translations and bad settings databases. Needs a real display to see the window.
#include "AppMain.h"
#include "Config.h"
#include "JovDefs.h"
#include "JovSharedBlock.h"
#include "ProcessInfo.h"
#include "SentrelTestSupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include <signal.h>
#include <unistd.h>

using namespace SentrelTest;

namespace {

const char *const LeaveBlockArgument = "--leave-monitor-block";

} // namespace

class TestSentrel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStart_data();
    void secondStart();
    void lockedBlockGivesUp();
    void restartAfterKill();
    void leftBlockOfAnotherProgram();
    void japaneseTexts();
    void badDatabase_data();
    void badDatabase();

private:
    Processes m_processes;
};

void TestSentrel::init()
{
    QDir(dataFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(dataFolder()));
}

void TestSentrel::cleanup()
{
    m_processes.killAll();
    removeLeftoverMonitorBlocks();
}

void TestSentrel::secondStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("show");
    QTest::newRow("no option") << QStringList() << false;
    QTest::newRow("-SW") << QStringList { "-SW" } << true;
    QTest::newRow("-sw among others") << QStringList { "--id", "-sw" } << true;
    QTest::newRow("--showwindow") << QStringList { "--showWINDOW" } << true;
    QTest::newRow("--ShowWindow=1") << QStringList { "--ShowWindow=1" } << false;
    QTest::newRow("cut short") << QStringList { "-s" } << false;
}

void TestSentrel::secondStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, show);
    QProcess *first = m_processes.startMonitor();
    QVERIFY(waitForMonitor(first));
    QVERIFY(!monitorWindow().viewable);

    QProcess *second = m_processes.startMonitor(arguments);
    QVERIFY(second->waitForFinished(5000));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 254);
    QCOMPARE(first->state(), QProcess::Running);
    // it says why it ends, in one line
    const QStringList said = errorOutput(second).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QLatin1String("Sentrel: another process monitor is already running")),
             qPrintable(said.first()));
    QCOMPARE(said.first().contains(QLatin1String("asked to show its window")), show);

    if (!show) {
        QCOMPARE(readCommandBlock(), QString("Ready"));
        QTest::qWait(1500);
        QVERIFY(!monitorWindow().viewable);
        QCOMPARE(readCommandBlock(), QString("Ready"));
        return;
    }
    MonitorWindow window;
    while (!(window = monitorWindow()).viewable && clock.elapsed() < 3000)
        QTest::qWait(20);
    const qint64 shownAfter = clock.elapsed();
    qInfo("window shown %lld ms after the second start ended", shownAfter);
    QVERIFY(window.viewable);
    QVERIFY(shownAfter <= 1200);
    // centred under the pointer, which Xvfb keeps in the middle of its 1920 × 1080 screen
    QCOMPARE(window.position, QPoint(720, 380));
    QCOMPARE(readCommandBlock(), QString("Ready"));
}

void TestSentrel::lockedBlockGivesUp()
{
    QVERIFY(waitForMonitor(m_processes.startMonitor()));

    Pyra::JovSharedBlock block(AppMain::CommandBlockKey);
    QVERIFY(block.attach());
    QVERIFY(block.lock());
    QElapsedTimer clock;
    clock.start();
    QProcess *second = m_processes.startMonitor({ "-sw" });
    // the second start tries for about 3 s; a loaded machine may take much longer to end it
    QVERIFY(second->waitForFinished(60000));
    const qint64 gaveUpAfter = clock.elapsed();
    qInfo("second start gave up after %lld ms", gaveUpAfter);
    QCOMPARE(second->exitCode(), 254);
    QVERIFY(gaveUpAfter >= 3000);
    QVERIFY2(errorOutput(second).contains(QLatin1String("did not take the request to show its window")),
             qPrintable(errorOutput(second)));
    // the second start has ended, so nothing can write the block any more
    const QString text = QString::fromLocal8Bit(static_cast<const char *>(block.constData()));
    block.unlock();
    block.detach();
    QCOMPARE(text, QString("Ready"));
    // once the running monitor has polled the block again (it answers any other text with
    // "Ready"), it has seen no request: its window stays hidden
    QVERIFY(writeCommandBlock(QStringLiteral("Polled?")));
    QTRY_COMPARE_WITH_TIMEOUT(readCommandBlock(), QString("Ready"), 30000);
    QVERIFY(!monitorWindow().viewable);
}

void TestSentrel::restartAfterKill()
{
    QProcess *first = m_processes.startMonitor();
    QVERIFY(waitForMonitor(first));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(3000));

    // the blocks the killed monitor left behind do not keep the next one from starting, even while
    // we read them as it starts
    QProcess *next = m_processes.startMonitor();
    QVERIFY(waitForMonitor(next));
    QTest::qWait(1500);
    QCOMPARE(next->state(), QProcess::Running);
    QProcess *third = m_processes.startMonitor();
    QVERIFY(third->waitForFinished(5000));
    QCOMPARE(third->exitCode(), 254);
    QCOMPARE(next->state(), QProcess::Running);

    // any other text becomes "Ready"; "Show" in any case shows the window
    QVERIFY(writeCommandBlock(QStringLiteral("rEaDy?")));
    QTRY_COMPARE_WITH_TIMEOUT(readCommandBlock(), QString("Ready"), 1200);
    QVERIFY(!monitorWindow().viewable);
    QVERIFY(writeCommandBlock(QStringLiteral("sHOW")));
    QTRY_VERIFY_WITH_TIMEOUT(monitorWindow().viewable, 1200);
    QCOMPARE(readCommandBlock(), QString("Ready"));
}

// A killed monitor's block is left behind and its process id now belongs to another program, which
// runs on: the next monitor starts all the same.
void TestSentrel::leftBlockOfAnotherProgram()
{
    QProcess other;
    other.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    QVERIFY(other.waitForStarted(5000));
    // a copy of this program writes the block and is killed, so that nothing removes it
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(LeaveBlockArgument), QString::number(other.processId()) });
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("left"));
    ::kill(pid_t(writer.processId()), SIGKILL);
    // not read here: the last detach of a block nobody holds removes it
    QVERIFY(writer.waitForFinished(5000));

    // the command block comes after the pid block: until it is there the pid block is left alone
    QProcess *monitor = m_processes.startMonitor();
    QTRY_VERIFY_WITH_TIMEOUT(
        readCommandBlock() == QLatin1String("Ready") || monitor->state() == QProcess::NotRunning, 20000);
    QCOMPARE(monitor->state(), QProcess::Running);
    QVERIFY(waitForMonitor(monitor));
    QCOMPARE(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(5000);
}

void TestSentrel::japaneseTexts()
{
    QProcess *monitor = m_processes.startMonitor({}, { "LC_ALL=ja_JP.UTF-8", "LANG=ja_JP.UTF-8" });
    QVERIFY(waitForMonitor(monitor));
    // no settings database: the window's own line and the library's line, both in Japanese
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains(QString::fromUtf8("監視を開始できません。")), 8000);
    QVERIFY(monitorLog().contains(QString::fromUtf8("Vistrela の設定が存在しません。")));
    QCOMPARE(monitor->state(), QProcess::Running);
}

void TestSentrel::badDatabase_data()
{
    QTest::addColumn<bool>("textFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << false << "The settings of Vistrela does not exist.";
    QTest::newRow("text file") << true << "The settings of Vistrela is probably corrupted.";
}

void TestSentrel::badDatabase()
{
    QFETCH(bool, textFile);
    QFETCH(QString, reason);
    const QString db = QDir(dataFolder()).filePath("AppConfig.db");
    if (textFile) {
        QFile file(db);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database\n");
    }
    Config::setAppDataFolderPath(dataFolder());
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo("WID000000001", {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    QVERIFY(Config::save());

    QProcess *monitor = m_processes.startMonitor();
    QVERIFY(waitForMonitor(monitor));
    QTRY_VERIFY_WITH_TIMEOUT(monitorLog().contains("Unable to start monitoring."), 8000);
    QVERIFY(monitorLog().contains(reason));
    QTest::qWait(4000);
    QCOMPARE(monitor->state(), QProcess::Running);
    QVERIFY(playerProcesses().isEmpty());
    QCOMPARE(QFileInfo::exists(db), textFile);
}

// With LeaveBlockArgument and a process id: makes the monitor's pid block holding that id, says
// "left" and waits to be killed.
int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], LeaveBlockArgument) == 0) {
        Pyra::JovSharedBlock block(Pyra::JovDefs::ApplicationId + QStringLiteral(".Sentrel.pid"));
        if (!block.create(sizeof(qint64)))
            return 1;
        const qint64 pid = QByteArray(argv[2]).toLongLong();
        std::memcpy(block.data(), &pid, sizeof(pid));
        std::fputs("left\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    QApplication app(argc, argv);
    TestSentrel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sentrel.moc"
