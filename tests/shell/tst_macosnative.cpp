/*
 * Checks MacOSNative::isProcessRunning with ids of live processes, with a child that has ended,
 * and with numbers that cannot name a single process.
 */
#include "MacOSNative.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

class TestMacOSNative : public QObject
{
    Q_OBJECT
private slots:
    void ownProcessRuns();
    void initRuns();
    void reapedChildIsGone();
    void invalidIds_data();
    void invalidIds();
};

void TestMacOSNative::ownProcessRuns()
{
    QVERIFY(MacOSNative::isProcessRunning(QCoreApplication::applicationPid()));
}

void TestMacOSNative::initRuns()
{
    // exists always; an unprivileged caller may not signal it
    QVERIFY(MacOSNative::isProcessRunning(1));
}

void TestMacOSNative::reapedChildIsGone()
{
    QProcess child;
    child.start(QStringLiteral("sleep"), { QStringLiteral("30") });
    QVERIFY(child.waitForStarted());
    // Kept in a variable because processId() returns 0 once the child has finished.
    const qint64 pid = child.processId();
    QVERIFY(pid > 0);
    QVERIFY(MacOSNative::isProcessRunning(pid));
    child.kill();
    // kill() only sends the signal; until this wait reaps the child, a zombie can still hold the
    // pid.
    QVERIFY(child.waitForFinished());
    QVERIFY(!MacOSNative::isProcessRunning(pid));
}

void TestMacOSNative::invalidIds_data()
{
    QTest::addColumn<qint64>("pid");
    // To kill(2), 0 means the caller's process group and -1 every process it may signal.
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("minus one") << qint64(-1);
    // The low 32 bits of -2^63 are zero, so a cut to 32 bits would give 0.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min();
    // would wrap round to our own id if cut to 32 bits
    QTest::newRow("beyond pid range") << ((qint64(1) << 32) | QCoreApplication::applicationPid());
}

void TestMacOSNative::invalidIds()
{
    QFETCH(qint64, pid);
    QVERIFY(!MacOSNative::isProcessRunning(pid));
}

QTEST_GUILESS_MAIN(TestMacOSNative)
#include "tst_macosnative.moc"
