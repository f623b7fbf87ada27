/*
 * Runs ZibScheduler against small schedule files and checks which entries it announces, how often
 * trigger programs run, what it logs and how its worker thread starts and ends. Where time
 * matters, a ScriptedClock feeds the scheduler a list of moments, and runThrough() starts the run,
 * waits until the list is used up and stops it again. Other tests call start() and stop() directly
 * and follow the signals through spies. The tests share one temporary folder, a schedule and a
 * script made by initTestCase(), and one day log, so log checks first take a line count and then
 * compare only what was added after it.
 */
#include "DayLog.h"
#include "ScheduleFixture.h"
#include "TestSupport.h"
#include "ScriptedClock.h"
#include "ZibScheduler.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Nerot::ZibDataInfo;
using Nerot::ZibDefs;
using Nerot::ZibExecutableInfo;
using Nerot::ZibScheduler;

namespace {

// Parses local time, since the text carries no offset. The default date is the day of the noon
// trigger in m_schedule, so at("12:00:00.990") reads "2026-03-10T12:00:00.990". Text that does not
// parse gives an invalid QDateTime, not an error.
QDateTime at(const QString &time, const QString &date = QStringLiteral("2026-03-10"))
{
    return QDateTime::fromString(date + QLatin1Char('T') + time, Qt::ISODateWithMs);
}

// Threads of this process as the system counts them.
int threadCount()
{
    // procfs is a Linux facility. Where it cannot be opened the result is -1, which
    // destroyedWhileRunning() rejects before it compares any counts.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go, because files under /proc report a size of zero and a loop on atEnd() could
    // stop before the first line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The label is eight characters long, so mid(8) leaves the tab and the number:
        // "Threads:\t5" gives 5.
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

// Times of the trigger's day, or "date time" moments of other days.
QList<QDateTime> moments(const QStringList &times)
{
    QList<QDateTime> list;
    // A space marks an entry with its own date: "2025-03-10 11:59:59.990" is split into section 0,
    // the date, and section 1, the time, and at() takes them in the opposite order.
    for (const QString &time : times)
        list << (time.contains(QLatin1Char(' ')) ? at(time.section(QLatin1Char(' '), 1), time.section(QLatin1Char(' '), 0, 0)) : at(time));
    return list;
}

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase() first, and calls a
// slot once for each row of its _data partner. Each test makes its own scheduler, so no run
// carries over into the next test; files in m_dir do.
class TestZibScheduler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void triggerRunsOncePerFallingDue_data();
    void triggerRunsOncePerFallingDue();
    void publishesChangedEntriesOnly();
    void startAndStop();
    void stopTwiceBeforeTheRunStarts();
    void startFromAStoppedSlot();
    void startRightAfterStop();
    void destroyedWhileRunning();
    void schedulePath();
    void unusableScheduleWarnsOnce_data();
    void unusableScheduleWarnsOnce();
    void unusedScheduleIsNoWarning();
    void entryAnnouncedAgainAfterALookUpError();
    void localeWithoutTerritoryWarnsOnce_data();
    void localeWithoutTerritoryWarnsOnce();
    void triggersDueTogether();
    void directLookUp();
    void processRegistry();

private:
    // Runs a scheduler on the file through the scripted moments and stops it.
    void runThrough(ZibScheduler &scheduler, const QSharedPointer<ScriptedClock> &clock);

    // Deleted with its contents when the test object goes, so tests need not remove the schedules
    // they create, but file names have to differ where contents must not mix.
    QTemporaryDir m_dir;
    // Whole-day entries for 10 and 11 March 2026 and a trigger at noon on the 10th. Many tests
    // read it, and none rewrites it after initTestCase().
    QString m_schedule;
    // Gets one line for each run of the noon trigger's script, so its line count is the number of
    // runs.
    QString m_output;
};

void TestZibScheduler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The log has to be running before the first test takes a line count from it.
    QVERIFY(DayLog::start(m_dir.filePath(QStringLiteral("logs"))));
    const QString script = m_dir.filePath(QStringLiteral("append.sh"));
    m_output = m_dir.filePath(QStringLiteral("runs.txt"));
    // The script appends to the file named by its first argument, which lets triggersDueTogether()
    // reuse it with other output files.
    QVERIFY(TestSupport::writeScript(script, "echo ran >> \"$1\"\n"));

    ZibExecutableInfo action = ZibExecutableInfo::getUserDefinedInfo();
    action.setPath(script);
    // The arguments are a single string, so the path is put in quotes in case the temporary
    // folder's name holds a space.
    action.setArguments(QLatin1Char('"') + m_output + QLatin1Char('"'));
    m_schedule = m_dir.filePath(QStringLiteral("schedule.qxscd"));
    // Times are minutes of the day: 0 to 1440 covers the whole day and 720 is 12 * 60, noon. The
    // trigger is a moment, not a span, and has -1 where the others have their end.
    const QList<ScheduleFixture::Row> rows {
        { "2026-03-10", ZibDefs::DIT_Date, "day", 0, 1440, ZibDefs::TIT_Url, "/c/day", {} },
        { "2026-03-10", ZibDefs::DIT_Date, "noon", 720, -1, ZibDefs::TIT_Trigger, {},
            ZibExecutableInfo::listToJsonString({ action }) },
        { "2026-03-11", ZibDefs::DIT_Date, "next day", 0, 1440, ZibDefs::TIT_Url, "/c/next", {} },
    };
    QCOMPARE(ScheduleFixture::createScheduleFile(m_schedule, rows), QString());
}

// Returns only after the scheduler has reported its stop, so callers can check signals and log
// lines of a finished run. The clock is set before start() so that the first reading already comes
// from the script. Programs started by a trigger are separate processes and may still be writing
// at that point.
void TestZibScheduler::runThrough(ZibScheduler &scheduler, const QSharedPointer<ScriptedClock> &clock)
{
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    scheduler.setClock(clock);
    scheduler.start();
    // The limit is real time, whatever span the scripted moments cover.
    QTRY_VERIFY_WITH_TIMEOUT(clock->consumed(), 15000);
    scheduler.stop();
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
}

// Each row is a series of clock readings and the number of times the noon trigger must run. Two
// rows set the clock back after a run and differ in how far: after three minutes the slot counts
// as done and the total stays 1, after a year it falls due again and the total is 2.
void TestZibScheduler::triggerRunsOncePerFallingDue_data()
{
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<int>("runs");

    QTest::newRow("one tick a second")
        << QStringList { "11:59:58.990", "11:59:59.990", "12:00:00.990", "12:00:01.990" } << 1;
    // Three readings fall within 12:00:00, and the first of them uses up the trigger.
    QTest::newRow("ticks doubled in second 0")
        << QStringList { "11:59:59.990", "12:00:00.950", "12:00:00.970", "12:00:00.990", "12:00:01.990" }
        << 1;
    // 12:00:00.000 itself already counts as due, and the reading 990 ms later must not count
    // again.
    QTest::newRow("tick on the boundary and just after")
        << QStringList { "11:59:59.999", "12:00:00.000", "12:00:00.990", "12:00:01.990" } << 1;
    // No reading falls in 12:00:00. The trigger must still be found, because noon lies between
    // 11:59:59.990 and 12:00:02.990.
    QTest::newRow("tick delayed past second 0")
        << QStringList { "11:59:59.990", "12:00:02.990", "12:00:03.990" } << 1;
    QTest::newRow("late first tick") << QStringList { "11:59:59.950", "12:00:01.950" } << 1;
    // Noon is crossed twice, at 12:00:00.960 and, after the step back to 11:59:59.970, again at
    // 12:00:00.990. The second crossing must not start the program again.
    QTest::newRow("clock stepped back over the boundary") << QStringList { "11:59:59.990", "12:00:00.960",
        "11:59:59.970", "12:00:00.990", "12:00:01.990" } << 1;
    // Noon is 120.99 seconds old at the second reading and is still caught up.
    QTest::newRow("clock stepped two minutes forward") << QStringList { "11:59:59.990", "12:02:00.990" } << 1;
    // The first reading is already past noon and there is none before it, so a trigger missed
    // before the start is not made up.
    QTest::newRow("started after second 0") << QStringList { "12:00:01.990", "12:00:02.990" } << 0;
    QTest::newRow("clock set back over a trigger that ran")
        << QStringList { "11:59:59.990", "12:00:00.990", "12:03:05.990", "11:59:59.990", "12:00:00.990",
               "12:00:01.990" }
        << 1;
    // the run under the clock a year ahead does not stand for the slot when its day really comes
    QTest::newRow("clock a year ahead over the trigger for a moment")
        << QStringList { "2025-03-10 11:59:59.990", "12:00:00.990", "2025-03-10 12:00:01.990",
               "2025-03-10 12:00:02.990", "11:59:59.990", "12:00:00.990", "12:00:01.990" }
        << 2;
    // Noon is 150.99 seconds old at the first reading after it, against 120.99 in the two-minute
    // row above, and here the trigger is dropped, not run late.
    QTest::newRow("clock jumped past the catch-up window")
        << QStringList { "11:57:30.990", "12:02:30.990", "12:02:31.990" } << 0;
}

void TestZibScheduler::triggerRunsOncePerFallingDue()
{
    QFETCH(QStringList, ticks);
    QFETCH(int, runs);
    // The rows share this file, so lines left by the row before would be counted as runs of this
    // one.
    QFile::remove(m_output);
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    runThrough(scheduler, QSharedPointer<ScriptedClock>::create(moments(ticks)));
    // The script runs as a process of its own and may write after the scheduler has stopped. With
    // no run expected there is nothing to wait for.
    if (runs > 0)
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readLines(m_output).size(), runs, 5000);
    // The wait above ends as soon as the expected count is reached. This pause gives a surplus run
    // time to show up before the final count.
    QTest::qWait(300);
    QCOMPARE(TestSupport::readLines(m_output).size(), runs);
}

void TestZibScheduler::publishesChangedEntriesOnly()
{
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    QVERIFY(!scheduler.currentTimeInfo().isValid());
    QSignalSpy changed(&scheduler, &ZibScheduler::currentTimeInfoChanged);
    // Three readings on the 10th share one entry and two on the 11th share the next, so five
    // readings must give two signals. The 11th also shows that a change of day alone brings a new
    // entry.
    const QList<QDateTime> ticks { at("09:00:00.990"), at("09:00:01.990"), at("09:00:02.990"),
        at("09:00:00.990", "2026-03-11"), at("09:00:01.990", "2026-03-11") };
    runThrough(scheduler, QSharedPointer<ScriptedClock>::create(ticks));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).value<ZibDataInfo::TimeInfo>().url, QStringLiteral("/c/day"));
    QCOMPARE(changed.at(1).at(0).value<ZibDataInfo::TimeInfo>().url, QStringLiteral("/c/next"));
    QCOMPARE(scheduler.currentTimeInfo().url, QStringLiteral("/c/next"));
}

void TestZibScheduler::startAndStop()
{
    ZibScheduler scheduler;
    QSignalSpy started(&scheduler, &ZibScheduler::started);
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    QSignalSpy threadFinished(&scheduler, &ZibScheduler::workerThreadFinished);
    // Stopping an idle scheduler reports stopped() at once, before any event loop runs. That
    // signal is why the first real run below ends with a count of 2.
    scheduler.stop();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!scheduler.running());

    scheduler.setSchedulePath(m_schedule);
    scheduler.start();
    // A second start() during the same run is absorbed and must not produce a second started().
    scheduler.start();
    QTRY_COMPARE(started.count(), 1);
    QVERIFY(scheduler.running());
    scheduler.stop();
    QTRY_COMPARE(stopped.count(), 2);
    // The idle stop() at the top had no thread to end, so this count stays one behind that of
    // stopped().
    QTRY_COMPARE(threadFinished.count(), 1);
    QVERIFY(!scheduler.running());

    // a second run evaluates again, once started and once stopped
    scheduler.start();
    QTRY_COMPARE(started.count(), 2);
    scheduler.stop();
    QTRY_COMPARE(stopped.count(), 3);
    QTRY_COMPARE(threadFinished.count(), 2);
    // Leaves time for a late or doubled signal, which the checks above would miss because they end
    // once the number is reached.
    QTest::qWait(100);
    QCOMPARE(started.count(), 2);
    QCOMPARE(stopped.count(), 3);
}

// All three calls are made without returning to the event loop, so both stops are requested before
// the run has been reported as started.
void TestZibScheduler::stopTwiceBeforeTheRunStarts()
{
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    QSignalSpy started(&scheduler, &ZibScheduler::started);
    QSignalSpy threadFinished(&scheduler, &ZibScheduler::workerThreadFinished);
    scheduler.start();
    scheduler.stop();
    scheduler.stop();
    // Two stops still end one thread once.
    QTRY_COMPARE(threadFinished.count(), 1);
    QVERIFY(!scheduler.running());
    // the worker came home and runs again
    scheduler.start();
    // The count is 2 because the run that was stopped early reports started() as well.
    QTRY_COMPARE(started.count(), 2);
    QTRY_VERIFY(scheduler.running());
    scheduler.stop();
    QTRY_COMPARE(threadFinished.count(), 2);
}

// Restarts the scheduler from within its own stopped() signal, where the previous run has only
// just ended, and repeats this so that a start lost at that moment would show as a timeout.
void TestZibScheduler::startFromAStoppedSlot()
{
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    QSignalSpy started(&scheduler, &ZibScheduler::started);
    const int rounds = 40;
    int stops = 0;
    connect(&scheduler, &ZibScheduler::stopped, &scheduler, [&] {
        // With 40 rounds, the first start comes from the test and 39 from here. The 40th stop
        // fails the condition and leaves the scheduler stopped.
        if (++stops < rounds)
            scheduler.start();
    });
    scheduler.start();
    QVERIFY(started.wait(30000));
    // Begins at 2 because round 1 is already running. Each pass stops one round and waits for the
    // start that the slot above makes in response.
    for (int round = 2; round <= rounds; ++round) {
        scheduler.stop();
        // an event loop, not polling: the stop is heard the moment it is reported
        QVERIFY2(started.wait(30000), qPrintable(QStringLiteral("round %1").arg(round)));
    }
    scheduler.stop();
    QTRY_COMPARE_WITH_TIMEOUT(stops, rounds, 30000);
    QTest::qWait(100);
    QCOMPARE(started.count(), rounds);
    QVERIFY(!scheduler.running());
}

void TestZibScheduler::startRightAfterStop()
{
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    QSignalSpy started(&scheduler, &ZibScheduler::started);
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    scheduler.start();
    QVERIFY(started.wait(3000));
    // the run is still on its thread: the start follows once it has ended
    scheduler.stop();
    scheduler.start();
    QTRY_COMPARE(stopped.count(), 1);
    // The start requested while the run was ending is kept and carried out, not dropped with the
    // old run.
    QTRY_COMPARE(started.count(), 2);
    QVERIFY(scheduler.running());

    // a stop after that start cancels it: the start is dropped while the run is still ending, or
    // runs at once when the run has already come home and is then stopped; either way every start
    // has its stop and the scheduler stays stopped
    scheduler.stop();
    scheduler.start();
    scheduler.stop();
    QTRY_VERIFY(stopped.count() >= 2 && stopped.count() >= started.count() && !scheduler.running());
    // A start that was wrongly kept would come through in this time and break one of the checks
    // below.
    QTest::qWait(300);
    QVERIFY(stopped.count() >= started.count());
    // One for each of the first two runs, plus one if the last start ran before its stop took
    // effect.
    QVERIFY(started.count() <= 3);
    QVERIFY(!scheduler.running());
}

// Deletes a scheduler while a trigger's program is still being retried, and checks that neither
// its clock nor a thread outlives it.
void TestZibScheduler::destroyedWhileRunning()
{
    // a trigger whose program never starts keeps its executer retrying for three seconds
    const QString script = m_dir.filePath(QStringLiteral("never.sh"));
    QVERIFY(TestSupport::writeScript(script, "exit 0\n"));
    ZibExecutableInfo action = ZibExecutableInfo::getUserDefinedInfo();
    action.setPath(script);
    // A process cannot be started in a folder that does not exist, so each attempt fails although
    // the script itself is fine.
    action.setWorkingDirectory(m_dir.filePath(QStringLiteral("no-such-folder")));
    const QString path = m_dir.filePath(QStringLiteral("retrying.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path,
                 { { "2026-03-10", ZibDefs::DIT_Date, "noon", 720, -1, ZibDefs::TIT_Trigger, {},
                     ZibExecutableInfo::listToJsonString({ action }) } }),
        QString());

    // Gives threads of earlier tests time to end, since any that ended later would make the count
    // taken next too high.
    QTest::qWait(200);
    const int threadsBefore = threadCount();
    QVERIFY(threadsBefore > 0);
    const qsizetype before = DayLog::settledCount();
    auto clock = QSharedPointer<ScriptedClock>::create(moments({ "11:59:59.990", "12:00:00.990" }));
    // Watches the clock without keeping it alive, so it turns null when the last owner lets go.
    const QWeakPointer<ScriptedClock> released = clock;
    auto *scheduler = new ZibScheduler;
    scheduler->setSchedulePath(path);
    scheduler->setClock(clock);
    scheduler->start();
    QTRY_VERIFY_WITH_TIMEOUT(clock->consumed(), 5000);
    // Drops the test's own reference. Otherwise the clock would survive the delete and the check
    // on the weak pointer would fail.
    clock.reset();
    // The weak pointer is checked right after this without waiting, so the destructor may return
    // only when the worker has released the clock.
    delete scheduler;

    // the worker is gone with its front, and no thread of the run is left
    QVERIFY(released.isNull());
    // Half a second is well below the three seconds of retrying, so a retry thread left behind by
    // the delete would be noticed.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threadsBefore, 500);
    const QString failed = QStringLiteral("[Warning]\tFailed to start process \"%1\".").arg(script);
    // count() compares whole lines, so level, tab and wording must match exactly.
    QCOMPARE(DayLog::settledLinesAfter(before).count(failed), 4);
}

void TestZibScheduler::schedulePath()
{
    ZibScheduler scheduler;
    QSignalSpy changed(&scheduler, &ZibScheduler::schedulePathChanged);
    scheduler.setSchedulePath(m_schedule);
    scheduler.setSchedulePath(m_schedule);
    // Setting the same path a second time is no change and gives no signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(scheduler.schedulePath(), m_schedule);

    const QString first = m_dir.filePath(QStringLiteral("first.qxscd"));
    const QString other = m_dir.filePath(QStringLiteral("other.qxscd"));
    // The address in each file is made from its name, "/c/first" for first.qxscd, so the current
    // entry tells which file the scheduler is reading.
    for (const QString &path : { first, other }) {
        const QString url = QStringLiteral("/c/") + QFileInfo(path).baseName();
        QCOMPARE(ScheduleFixture::createScheduleFile(path,
                     { { "2000-01-01", ZibDefs::DIT_Default, "d", 0, 1440, ZibDefs::TIT_Url, url, {} } }),
            QString());
    }
    scheduler.setSchedulePath(first);
    QSignalSpy entry(&scheduler, &ZibScheduler::currentTimeInfoChanged);
    scheduler.start();
    QTRY_COMPARE(entry.count(), 1);
    QCOMPARE(scheduler.currentTimeInfo().url, QStringLiteral("/c/first"));
    // The path is changed during the run: the worker has to move to the other file without a
    // restart. It is the third different path set, hence the count of 3.
    scheduler.setSchedulePath(other);
    QCOMPARE(changed.count(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(scheduler.currentTimeInfo().url, QStringLiteral("/c/other"), 3000);
    QCOMPARE(scheduler.schedulePath(), other);
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    scheduler.stop();
    QVERIFY(stopped.wait(3000));
}

void TestZibScheduler::unusableScheduleWarnsOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty path") << QString() << QStringLiteral("[Warning]\tThe specified data path is empty.");
    const QString missing = m_dir.filePath(QStringLiteral("missing.qxscd"));
    QTest::newRow("missing file") << missing
                                  << QStringLiteral("[Warning]\tThe specified data path does not exist. (%1)").arg(missing);
}

// A schedule that cannot be used stays so until it changes: one day-log line, not one a second.
void TestZibScheduler::unusableScheduleWarnsOnce()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    const qsizetype before = DayLog::settledCount();
    ZibScheduler scheduler;
    scheduler.setSchedulePath(path);
    QSignalSpy changed(&scheduler, &ZibScheduler::currentTimeInfoChanged);
    // The look-up fails at all four readings. The whole list of new lines is compared, so a
    // repeated warning fails the test as surely as a missing one.
    runThrough(scheduler,
        QSharedPointer<ScriptedClock>::create(
            moments({ "10:00:00.990", "10:00:01.990", "10:00:02.990", "10:00:03.990" })));
    QCOMPARE(DayLog::settledLinesAfter(before), QStringList { line });
    QCOMPARE(changed.count(), 0);
}

// A missing file of a schedule nobody uses is no warning; once the schedule is used, it is one.
void TestZibScheduler::unusedScheduleIsNoWarning()
{
    const QString missing = m_dir.filePath(QStringLiteral("unused.qxscd"));
    const qsizetype before = DayLog::settledCount();
    ZibScheduler scheduler;
    scheduler.setSchedulePath(missing);
    scheduler.setLookUpErrorsLogged(false);
    auto clock = QSharedPointer<ScriptedClock>::create(
        moments({ "10:00:00.990", "10:00:01.990", "10:00:02.990", "10:00:03.990" }));
    // Readings are counted from 0, so logging is switched on before 10:00:02.990. The first two
    // failures stay silent, and they must not use up the one warning that is due afterwards.
    clock->beforeReading(2, [&] { scheduler.setLookUpErrorsLogged(true); });
    runThrough(scheduler, clock);
    QCOMPARE(DayLog::settledLinesAfter(before),
             QStringList { QStringLiteral("[Warning]\tThe specified data path does not exist. (%1)").arg(missing) });
}

// While the file is missing the last entry stays in force; once it reads again the entry is announced anew
// for those whose own look-up found nothing meanwhile.
void TestZibScheduler::entryAnnouncedAgainAfterALookUpError()
{
    const QString path = m_dir.filePath(QStringLiteral("comes-and-goes.qxscd"));
    const QString aside = path + QStringLiteral(".aside");
    QCOMPARE(ScheduleFixture::createScheduleFile(path,
                 { { "2000-01-01", ZibDefs::DIT_Default, "d", 0, 1440, ZibDefs::TIT_Url, "/c/always", {} } }),
        QString());
    auto clock = QSharedPointer<ScriptedClock>::create(
        moments({ "10:00:00.990", "10:00:01.990", "10:00:02.990", "10:00:03.990", "10:00:04.990" }));
    // Reading 0 finds the entry, readings 1 and 2 find no file, and readings 3 and 4 find it
    // again. That makes two announcements of the same entry, where an uninterrupted run would make
    // one.
    clock->beforeReading(1, [&] { QFile::rename(path, aside); });
    clock->beforeReading(3, [&] { QFile::rename(aside, path); });
    ZibScheduler scheduler;
    scheduler.setSchedulePath(path);
    QSignalSpy changed(&scheduler, &ZibScheduler::currentTimeInfoChanged);
    runThrough(scheduler, clock);
    QCOMPARE(changed.count(), 2);
    for (const QList<QVariant> &arguments : std::as_const(changed))
        QCOMPARE(arguments.at(0).value<ZibDataInfo::TimeInfo>().url, QStringLiteral("/c/always"));
}

// The warning needs both a locale without a territory and a schedule with holiday rows. The second
// and third rows each take one of the two away.
void TestZibScheduler::localeWithoutTerritoryWarnsOnce_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("holidayRows");
    QTest::addColumn<bool>("warned");
    QTest::newRow("C, holiday rows") << QLocale::c() << true << true;
    QTest::newRow("C, no holiday rows") << QLocale::c() << false << false;
    QTest::newRow("territory, holiday rows") << QLocale(QLocale::Japanese, QLocale::Japan) << true << false;
}

void TestZibScheduler::localeWithoutTerritoryWarnsOnce()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, holidayRows);
    QFETCH(bool, warned);
    // Named after the data row, so that each row gets a schedule of its own.
    const QString path = m_dir.filePath(QStringLiteral("%1.qxscd").arg(QTest::currentDataTag()));
    QList<ScheduleFixture::Row> rows {
        { "2000-01-01", ZibDefs::DIT_Default, "d", 0, 1440, ZibDefs::TIT_Url, "/c/default", {} } };
    if (holidayRows)
        rows.append({ "2000-01-01", ZibDefs::DIT_Holiday, "h", 0, 1440, ZibDefs::TIT_Url, "/c/holiday", {} });
    // The holiday for JP on 10 March is stored in every case, also when no holiday row makes use
    // of it.
    QCOMPARE(ScheduleFixture::createScheduleFile(path, rows, { { "2026-03-10", "JP", "ja", "h" } }), QString());

    const qsizetype before = DayLog::settledCount();
    ZibScheduler scheduler;
    scheduler.setSchedulePath(path);
    scheduler.setLocale(locale);
    runThrough(scheduler,
        QSharedPointer<ScriptedClock>::create(
            moments({ "10:00:00.990", "10:00:01.990", "10:00:02.990", "10:00:03.990" })));
    const QStringList expected { QStringLiteral(
        "[Warning]\tThe locale \"C\" has no territory, so the holidays of a territory do not apply to the "
        "schedule. Choose a locale with the --locale option, for example --locale ja_JP.") };
    QCOMPARE(DayLog::settledLinesAfter(before), warned ? expected : QStringList());
    // The holiday entry wins over the default only for the Japanese locale. Under "C" the holiday
    // row is passed over and the default entry applies.
    QCOMPARE(scheduler.currentTimeInfo().url, QStringLiteral("%1").arg(
        locale.territory() == QLocale::Japan && holidayRows ? "/c/holiday" : "/c/default"));
}

// The look-up takes the first trigger row due; the others due in that minute are named once.
void TestZibScheduler::triggersDueTogether()
{
    const QString script = m_dir.filePath(QStringLiteral("append.sh"));
    // Each trigger writes to a file of its own, so the files show which of them ran. All are set
    // to minute 720 of the same day.
    const auto trigger = [&](const char *name, const QString &output) {
        ZibExecutableInfo action = ZibExecutableInfo::getUserDefinedInfo();
        action.setPath(script);
        action.setArguments(QLatin1Char('"') + output + QLatin1Char('"'));
        return ScheduleFixture::Row { "2026-03-10", ZibDefs::DIT_Date, name, 720, -1, ZibDefs::TIT_Trigger, {},
            ZibExecutableInfo::listToJsonString({ action }) };
    };
    const QString first = m_dir.filePath(QStringLiteral("first.txt"));
    const QString second = m_dir.filePath(QStringLiteral("second.txt"));
    const QString third = m_dir.filePath(QStringLiteral("third.txt"));
    const QString path = m_dir.filePath(QStringLiteral("together.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path,
                 { trigger("first", first), trigger("second", second), trigger("third", third) }),
        QString());

    const qsizetype before = DayLog::settledCount();
    ZibScheduler scheduler;
    scheduler.setSchedulePath(path);
    // Four of the five readings lie in the minute 12:00, yet the skipped triggers must be named
    // once, not at each reading.
    runThrough(scheduler,
        QSharedPointer<ScriptedClock>::create(
            moments({ "11:59:59.990", "12:00:00.950", "12:00:00.990", "12:00:01.990", "12:00:02.990" })));
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readLines(first).size(), 1, 5000);
    // Only warnings are compared, so lines of other levels do not matter here.
    QCOMPARE(DayLog::settledLinesAfter(before).filter(QStringLiteral("[Warning]")),
        QStringList { QStringLiteral("[Warning]\tSeveral triggers are due at 2026-03-10 12:00; only \"first\" "
                                     "(row 1) runs. Skipped: \"second\" (row 2), \"third\" (row 3)") });
    QCOMPARE(TestSupport::readLines(first).size(), 1);
    // The script creates its output file on its first run, so a missing file means that the
    // trigger never ran.
    QVERIFY(!QFile::exists(second));
    QVERIFY(!QFile::exists(third));
}

void TestZibScheduler::directLookUp()
{
    const QString path = m_dir.filePath(QStringLiteral("always.qxscd"));
    // A default row applies to days long after its own date. The direct look-up is given no clock,
    // so the result must not depend on the day the test runs.
    QCOMPARE(ScheduleFixture::createScheduleFile(path,
                 { { "2000-01-01", ZibDefs::DIT_Default, "d", 0, 1440, ZibDefs::TIT_Url, "/c/always", {} } }),
        QString());
    QCOMPARE(
        ZibScheduler::getCurrentUrlTimeInfoByDirect(path, QLocale(), true).url, QStringLiteral("/c/always"));
    // A missing file gives an invalid entry, which callers can tell apart with isValid().
    QVERIFY(!ZibScheduler::getCurrentUrlTimeInfoByDirect(
        m_dir.filePath(QStringLiteral("none.qxscd")), QLocale(), true)
                 .isValid());
}

void TestZibScheduler::processRegistry()
{
    ZibScheduler scheduler;
    scheduler.setSchedulePath(m_schedule);
    scheduler.registerProcess(4242, QStringLiteral("/before/start")); // no worker yet: nothing
    QSignalSpy started(&scheduler, &ZibScheduler::started);
    scheduler.start();
    QVERIFY(started.wait(3000));

    QProcess child;
    // Sleeps far longer than the test needs, so the child ends when it is killed below and not by
    // itself.
    child.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    const qsizetype before = DayLog::settledCount();
    scheduler.registerProcess(pid, QStringLiteral("/first/path"));
    // Registering a PID again replaces its path: the exit message further down names /bin/sleep,
    // not /first/path.
    scheduler.registerProcess(pid, QStringLiteral("/bin/sleep"));
    scheduler.registerProcess(0, QStringLiteral("/zero"));
    scheduler.registerProcess(-5, QStringLiteral("/negative"));
    scheduler.registerProcess(QCoreApplication::applicationPid(), QStringLiteral("/myself"));
    scheduler.monitorProcesses();
    QStringList log = DayLog::settledLinesAfter(before);
    // Five registrations and one exit report. PID 0 is logged when registered but never reported
    // as exited, while -5 is reported at the first check. The child and this process are alive and
    // add nothing.
    QCOMPARE(log.size(), 6);
    QCOMPARE(log.at(0), QStringLiteral("[Notice]\tp_registerProcess: %1, /first/path").arg(pid));
    QCOMPARE(log.at(1), QStringLiteral("[Notice]\tp_registerProcess: %1, /bin/sleep").arg(pid));
    QCOMPARE(log.at(2), QStringLiteral("[Notice]\tp_registerProcess: 0, /zero"));
    QVERIFY(log.at(5).startsWith(
        QStringLiteral("[Notice]\tProcess \"/negative\" (PID -5) has exited. (Started at ")));

    // the child ends: reported once, then forgotten
    child.kill();
    // Also collects the child's exit status. Until then a killed child remains as a zombie and its
    // PID still exists.
    QVERIFY(child.waitForFinished());
    const qsizetype afterExit = DayLog::lines().size();
    scheduler.monitorProcesses();
    // The second check must stay silent, because the entry is dropped once its exit has been
    // reported.
    scheduler.monitorProcesses();
    log = DayLog::settledLinesAfter(afterExit);
    QCOMPARE(log.size(), 1);
    // A pattern, because the start time differs from run to run. Only its form is checked, to the
    // second and without an offset.
    QVERIFY2(QRegularExpression(
                 QStringLiteral(R"(^\[Notice\]	Process "/bin/sleep" \(PID %1\) has exited\. )"
                                R"(\(Started at \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\)$)")
                     .arg(pid))
                 .match(log.first())
                 .hasMatch(),
        qPrintable(log.first()));

    // an unregistered process is not watched
    scheduler.unregisterProcess(QCoreApplication::applicationPid());
    QSignalSpy stopped(&scheduler, &ZibScheduler::stopped);
    scheduler.stop();
    QVERIFY(stopped.wait(3000));
    const qsizetype idle = DayLog::lines().size();
    scheduler.registerProcess(-6, QStringLiteral("/idle")); // the worker is home again: handled at once
    scheduler.unregisterProcess(-6);
    scheduler.monitorProcesses();
    // PID -6 was taken out before the check, so its registration is logged but no exit, unlike -5
    // above.
    QCOMPARE(DayLog::settledLinesAfter(idle),
        QStringList { QStringLiteral("[Notice]\tp_registerProcess: -6, /idle") });
}

// Provides a QCoreApplication, enough for the event loop and processes without a display. The moc
// output has to be included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestZibScheduler)
#include "tst_zibscheduler.moc"
