// Opening the process monitor twice from a running controller: one monitor, its window shown.
#include "JovDefs.h"
#include "JovManager.h"
#include "JovSharedBlock.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <signal.h>

using namespace Pyra;

namespace {

// Sentrel processes of the build tree started in this test's environment (same TMPDIR).
QList<qint64> monitorProcesses()
{
    QList<qint64> pids;
    for (const TestSupport::ProcessEntry &process : TestSupport::processesOf(QStringLiteral(SENTREL_PROGRAM)))
        pids.append(process.pid);
    return pids;
}

// Whether the monitor window is mapped and viewable, from xwininfo.
bool monitorWindowShown()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    if (!tree.waitForFinished(5000))
        return false;
    static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"Vistrela Process Monitor\""),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(tree.readAllStandardOutput()));
    if (!match.hasMatch())
        return false;
    QProcess info;
    info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), match.captured(1) });
    if (!info.waitForFinished(5000))
        return false;
    return info.readAllStandardOutput().contains("Map State: IsViewable");
}

} // namespace

class TestJovManagerProcMon : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void openTwice();
};

void TestJovManagerProcMon::cleanup()
{
    for (const qint64 pid : monitorProcesses())
        ::kill(pid_t(pid), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(monitorProcesses().isEmpty(), 5000);
    // the last detach of a block nobody holds removes it
    for (const char *suffix : { ".Sentrel.pid", ".Sentrel.command" }) {
        JovSharedBlock block(JovDefs::ApplicationId + QLatin1String(suffix));
        if (block.attach())
            block.detach();
    }
}

void TestJovManagerProcMon::openTwice()
{
    QVERIFY(QFileInfo(QStringLiteral(SENTREL_PROGRAM)).isExecutable());
    QVERIFY(monitorProcesses().isEmpty());

    QQmlApplicationEngine engine;
    JovManager manager(&engine);
    QSignalSpy messages(&manager, &JovManager::requestMessageBox);

    QVERIFY(manager.openProcMon());
    QVERIFY(manager.openProcMon());
    QElapsedTimer clock;
    clock.start();

    QTRY_VERIFY_WITH_TIMEOUT(monitorWindowShown(), 15000);
    const qint64 shownAfter = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(monitorProcesses().size(), 1, 10000);
    qInfo("monitor window shown %lld ms after the second call", shownAfter);

    // the one left stays alone with its window shown
    const QList<qint64> monitors = monitorProcesses();
    QTest::qWait(1500);
    QCOMPARE(monitorProcesses(), monitors);
    QVERIFY(monitorWindowShown());
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestJovManagerProcMon)
#include "tst_jovmanager_procmon.moc"
