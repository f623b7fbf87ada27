// The controller's scheduler answers from the record's holiday source, as the screens' own look-ups do:
// the same folder at start-up and after a slot boundary, and again after the source changes.
#include "JovConfig.h"
#include "JovManager.h"
#include "ScheduleFixture.h"
#include "ScriptedClock.h"
#include "ZibDataInfo.h"
#include "ZibScheduler.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;
using Nerot::ZibDataInfo;
using Nerot::ZibDefs;
using Nerot::ZibScheduler;

namespace {

const QLocale Japan(QLocale::Japanese, QLocale::Japan);
const QString HolidayFolder = QStringLiteral("/c/holiday");
const QString WeekdayFolder = QStringLiteral("/c/weekday");

// Holiday and weekday slots that change at 10:00, on every day of the week, one folder each.
QList<ScheduleFixture::Row> slotRows()
{
    const int url = ZibDefs::TIT_Url;
    // Slot limits are minutes from midnight: 0 to 600 ends at 10:00 and 600 to 1440 fills the rest
    // of the day. Both halves of a day name the same folder, so crossing 10:00 changes the entry's
    // start time but not its folder. A different folder can then only come from a different answer
    // to whether today is a holiday.
    QList<ScheduleFixture::Row> rows {
        { "2000-01-01", ZibDefs::DIT_Holiday, "holiday morning", 0, 600, url, HolidayFolder, {} },
        { "2000-01-01", ZibDefs::DIT_Holiday, "holiday rest", 600, 1440, url, HolidayFolder, {} },
    };
    // Seven days with two slots each, plus the two holiday rows, give 16 rows, so a weekday entry
    // exists whichever day the test runs on.
    for (int day = 1; day <= 7; ++day) {
        const QString date = ZibDataInfo::getDateFroDayOfWeek(day).toString(Qt::ISODate);
        rows.append({ date, ZibDefs::DIT_DayOfWeek, "weekday morning", 0, 600, url, WeekdayFolder, {} });
        rows.append({ date, ZibDefs::DIT_DayOfWeek, "weekday rest", 600, 1440, url, WeekdayFolder, {} });
    }
    return rows;
}

ZibDataInfo::TimeInfo entryOf(const QList<QVariant> &arguments)
{
    return arguments.at(0).value<ZibDataInfo::TimeInfo>();
}

} // namespace

class TestJovManagerSchedule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void holidaySource_data();
    void holidaySource();

private:
    // Ends the scheduler's run and starts it again on the clock.
    void restart(ZibScheduler *scheduler, const QSharedPointer<Nerot::ZibClock> &clock);

    QTemporaryDir m_dir;
    JovConfig *m_config = nullptr;
};

void TestJovManagerSchedule::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // the scheduler and the screens take the default locale
    QLocale::setDefault(Japan);
    // One record serves every data row. The directory is set before load() so that the record
    // lives in the temporary folder, and each row then overwrites the schedule path and the
    // holiday source.
    m_config = new JovConfig;
    m_config->setDirPath(m_dir.path());
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
}

void TestJovManagerSchedule::cleanupTestCase()
{
    // The controllers that used the record are locals of holidaySource() and are gone by now.
    delete m_config;
}

// The spy is attached before stop(), so the signal counts even if it comes during the call. The
// clock is replaced only after the old run has reported its end, which keeps one run from reading
// two clocks.
void TestJovManagerSchedule::restart(ZibScheduler *scheduler, const QSharedPointer<Nerot::ZibClock> &clock)
{
    QSignalSpy stopped(scheduler, &ZibScheduler::stopped);
    scheduler->stop();
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
    scheduler->setClock(clock);
    scheduler->start();
}

// The expected folder is the holiday one exactly when the source the record selects lists today;
// an entry in the other source must make no difference. It holds for start-up and for the 10:00
// boundary, while the result after the source switch is worked out in the test.
void TestJovManagerSchedule::holidaySource_data()
{
    QTest::addColumn<bool>("inFileTable");  // today is listed in the schedule file's holiday table
    QTest::addColumn<bool>("inSharedFile"); // today is listed in the shared holiday file
    QTest::addColumn<bool>("fromFileTable"); // the record's holiday source
    QTest::addColumn<QString>("folder");

    QTest::newRow("file table only, source file table") << true << false << true << HolidayFolder;
    QTest::newRow("file table only, source shared file") << true << false << false << WeekdayFolder;
    QTest::newRow("shared file only, source file table") << false << true << true << WeekdayFolder;
    QTest::newRow("shared file only, source shared file") << false << true << false << HolidayFolder;
    QTest::newRow("both, source file table") << true << true << true << HolidayFolder;
    QTest::newRow("both, source shared file") << true << true << false << HolidayFolder;
    QTest::newRow("neither, source file table") << false << false << true << WeekdayFolder;
    QTest::newRow("neither, source shared file") << false << false << false << WeekdayFolder;
}

void TestJovManagerSchedule::holidaySource()
{
    QFETCH(bool, inFileTable);
    QFETCH(bool, inSharedFile);
    QFETCH(bool, fromFileTable);
    QFETCH(QString, folder);

    const QDate today = QDate::currentDate();
    // Tomorrow is listed as well, so a look-up on the real clock still finds a holiday if the run
    // passes midnight.
    const QStringList days { today.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate) };
    QList<ScheduleFixture::Holiday> holidays;
    if (inFileTable) {
        for (const QString &day : days)
            holidays.append({ day, "JP", "ja", "h" });
    }
    const QString path = m_dir.filePath(QStringLiteral("%1.qxscd").arg(QTest::currentDataTag()));
    QCOMPARE(ScheduleFixture::createScheduleFile(path, slotRows(), holidays), QString());
    const QString shared = ZibDataInfo::defaultHolidayDatabasePath(Japan);
    // The shared file's path depends on the locale and not on the data row, so a file left by an
    // earlier row would turn the "neither" rows into holidays.
    QFile::remove(shared);
    if (inSharedFile)
        QCOMPARE(ScheduleFixture::createHolidayDatabase(shared, { { "days", "ja", true, days } }), QString());

    m_config->setSchedulePath(path);
    m_config->setHolidayInSchedule(fromFileTable);
    QQmlApplicationEngine engine;
    JovManager manager(&engine);
    // The spy has to exist before setConfig(), or the first announcement could be missed.
    QSignalSpy announced(&manager, &JovManager::currentScheduleTimeInfoChanged);
    manager.setConfig(m_config);
    ZibScheduler *scheduler = manager.scheduler();
    QVERIFY(scheduler);

    // start-up: the screens' own look-up and the scheduler's first announcement
    QCOMPARE(ZibScheduler::getCurrentUrlTimeInfoByDirect(path, QLocale(), m_config->holidayInSchedule()).url,
        folder);
    QTRY_COMPARE_WITH_TIMEOUT(announced.size(), 1, 5000);
    QCOMPARE(entryOf(announced.first()).url, folder);

    // over the 10:00 boundary
    const auto at = [&today](const char *time) {
        return QDateTime(today, QTime::fromString(QString::fromLatin1(time), Qt::ISODateWithMs));
    };
    // The two times lie one second apart on either side of the boundary: 09:59:59.990 belongs to
    // the slot 0 to 600, 10:00:00.990 to the slot 600 to 1440.
    auto crossing = QSharedPointer<ScriptedClock>::create(QList<QDateTime> { at("09:59:59.990"), at("10:00:00.990") });
    restart(scheduler, crossing);
    QTRY_VERIFY_WITH_TIMEOUT(crossing->consumed(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(entryOf(announced.last()).startTime, QTime(10, 0), 5000);
    // Checks every announcement so far, including those from start-up and the restart, so a brief
    // wrong folder fails too.
    for (const QList<QVariant> &arguments : std::as_const(announced))
        QCOMPARE(entryOf(arguments).url, folder);

    // the source changed while running: the scheduler follows it
    restart(scheduler, QSharedPointer<ScriptedClock>::create(QList<QDateTime> { at("10:30:00.000") }));
    m_config->setHolidayInSchedule(!fromFileTable);
    // The flag has just been inverted, so the source now in force is the one fromFileTable did not
    // select. For "file table only, source file table" that is the shared file, which lacks today:
    // the folder goes from holiday to weekday. For the "both" rows it stays the same.
    const bool holidayNow = fromFileTable ? inSharedFile : inFileTable;
    const QString changed = holidayNow ? HolidayFolder : WeekdayFolder;
    QCOMPARE(ZibScheduler::getCurrentUrlTimeInfoByDirect(path, QLocale(), m_config->holidayInSchedule()).url,
        changed);
    // With an unchanged folder the last announcement already matches, so waiting would prove
    // nothing.
    if (changed != folder)
        QTRY_COMPARE_WITH_TIMEOUT(entryOf(announced.last()).url, changed, 5000);
}

QTEST_MAIN(TestJovManagerSchedule)
#include "tst_jovmanager_schedule.moc"
