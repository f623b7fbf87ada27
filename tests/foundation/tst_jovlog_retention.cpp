/*
 * Checks that a retention of -1 days is read back as 0 and that starting the log then removes
 * yesterday's file while today's keeps its earlier text. Both files are planted in a temporary
 * folder first, and the disk is checked once the started signal has arrived. Wid, base folder and
 * retention are static settings, made before the start.
 */
#include "JovCom.h"
#include "JovLog.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovLog;

// The expiry pass runs once a day per process, hence a test program of its own.
class TestJovLogRetention : public QObject
{
    Q_OBJECT
private slots:
    void negativeRetentionKeepsToday();
};

void TestJovLogRetention::negativeRetentionKeepsToday()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    Pyra::JovCom::setWid("WID000000001");
    JovLog::setBaseDirectory(base.path());
    const QString folder = base.filePath("WID000000001");
    const QDate today = QDate::currentDate();
    const QString todayFile = folder + "/logs_" + today.toString(Qt::ISODate) + ".log";
    const QString yesterdayFile = folder + "/logs_" + today.addDays(-1).toString(Qt::ISODate) + ".log";
    QVERIFY(TestSupport::writeFile(todayFile, "earlier today\n"));
    QVERIFY(TestSupport::writeFile(yesterdayFile, "yesterday\n"));

    JovLog::setRetentionDays(-1);
    QCOMPARE(JovLog::retentionDays(), 0);
    QSignalSpy started(JovLog::instance(), &JovLog::started);
    JovLog::start();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QVERIFY(!QFile::exists(yesterdayFile));
    QFile file(todayFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("earlier today\n"));
    JovLog::stop();
    // Wait until the log object is back on this thread, because the temporary folder is deleted on
    // return.
    QTRY_VERIFY(JovLog::instance()->thread() == QThread::currentThread() && !JovLog::instance()->running());
}

QTEST_GUILESS_MAIN(TestJovLogRetention)
#include "tst_jovlog_retention.moc"
