/*
 * Feeds a real scheduler six scripted clock readings around half past two, three in each pass of
 * the hour that repeats when the clocks go back, and counts how often its action ran. The action
 * is a shell script that appends one line per run to a text file, so the number of lines is the
 * number of runs. main sets the time zone first, because the conversion to local time in the test
 * depends on it.
 */
#include "ScheduleFixture.h"
#include "TestSupport.h"
#include "ScriptedClock.h"
#include "ZibScheduler.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Nerot::ZibDefs;
using Nerot::ZibExecutableInfo;
using Nerot::ZibScheduler;

namespace {

// A local moment given in UTC, so that both passes of the repeated hour can be named.
QDateTime utc(const QString &text)
{
    // The text carries no offset, so it is read as local time; setTimeZone then keeps the digits
    // and declares them UTC. Thus 00:30 becomes 02:30 in summer time.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    moment.setTimeZone(QTimeZone::utc());
    return moment.toLocalTime();
}

} // namespace

// Runs in Central European time, where 2026-10-25 passes 02:00 to 03:00 twice.
class TestZibSchedulerDst : public QObject
{
    Q_OBJECT
private slots:
    void triggerInTheRepeatedHourRunsOnce();
};

void TestZibSchedulerDst::triggerInTheRepeatedHourRunsOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("append.sh"));
    const QString output = dir.filePath(QStringLiteral("runs.txt"));
    QVERIFY(TestSupport::writeScript(script, "echo ran >> \"$1\"\n"));
    ZibExecutableInfo action = ZibExecutableInfo::getUserDefinedInfo();
    action.setPath(script);
    action.setArguments(QLatin1Char('"') + output + QLatin1Char('"'));
    const QString schedule = dir.filePath(QStringLiteral("schedule.qxscd"));
    // 150 counts minutes from midnight: 2 * 60 + 30.
    QCOMPARE(ScheduleFixture::createScheduleFile(schedule,
                 { { "2026-10-25", ZibDefs::DIT_Date, "half past two", 150, -1, ZibDefs::TIT_Trigger, {},
                     ZibExecutableInfo::listToJsonString({ action }) } }),
        QString());

    // 02:29:59 to 02:30:01 in summer time (UTC+2), then the same again an hour later in winter time
    const QList<QDateTime> ticks { utc("2026-10-25T00:29:59.990"), utc("2026-10-25T00:30:00.990"),
        utc("2026-10-25T00:30:01.990"), utc("2026-10-25T01:29:59.990"), utc("2026-10-25T01:30:00.990"),
        utc("2026-10-25T01:30:01.990") };
    // Both passes must show the same wall-clock time. Without the zone in force the two ticks
    // would read an hour apart and a single run would prove nothing.
    QCOMPARE(ticks.at(1).time(), QTime(2, 30, 0, 990));
    QCOMPARE(ticks.at(4).time(), QTime(2, 30, 0, 990));

    ZibScheduler scheduler;
    scheduler.setSchedulePath(schedule);
    auto clock = QSharedPointer<ScriptedClock>::create(ticks);
    scheduler.setClock(clock);
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    scheduler.start();
    QTRY_VERIFY_WITH_TIMEOUT(clock->consumed(), 15000);
    scheduler.stop();
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readLines(output).size(), 1, 5000);
    // The script runs as its own process, so a second run could write its line late; one line seen
    // above does not yet rule that out.
    QTest::qWait(500);
    QCOMPARE(TestSupport::readLines(output).size(), 1);
}

int main(int argc, char *argv[])
{
    // Must come before the first use of local time, since the zone is taken from the environment.
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication application(argc, argv);
    TestZibSchedulerDst test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zibscheduler_dst.moc"
