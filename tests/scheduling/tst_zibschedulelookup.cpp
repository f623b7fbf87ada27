/*
 * Tests the look-up that tells which content a schedule file shows, and which trigger fires, at a
 * given moment. Rows belong to a date, a holiday, a weekday or the default, and the kind that
 * applies to the day decides even when its answer is blank. Times are minutes after midnight with
 * the end excluded. initTestCase() writes one schedule file that several tests share and only
 * read; the others build their own files to reach special cases. Content and trigger are separate
 * entries of the result, so one never replaces the other.
 */
#include "ScheduleFixture.h"
#include "ZibDataInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Nerot::ZibDataInfo;
using Nerot::ZibDefs;
using ScheduleFixture::Row;
using TimeInfo = Nerot::ZibDataInfo::TimeInfo;

namespace {

// Holds exactly one action, which is why the noon rows in moments_data() expect a count of 1.
const QString NoonActions = QStringLiteral(
    R"({"executableInfo":[{"type":127,"name":"tool","path":"/bin/tool","arguments":"-x","multiple":true}]})");

// The two numbers in a row are start and end in minutes, so 540 to 780 is 09:00 to 13:00, and -1
// means not set. Weekday rows carry a date of the reference week checked in dayOfWeekReference(),
// holiday and default rows 2000-01-01. The expectations in moments_data() depend on these values.
QList<Row> standardRows()
{
    const int url = ZibDefs::TIT_Url;
    const int trigger = ZibDefs::TIT_Trigger;
    return {
        { "2026-03-10", ZibDefs::DIT_Date, "long", 540, 780, url, "/c/long", {} },
        { "2026-03-10", ZibDefs::DIT_Date, "morning", 600, 720, url, "/c/morning", {} },
        { "2026-03-10", ZibDefs::DIT_Date, "allday", -1, -1, url, "/c/allday", {} },
        { "2026-03-10", ZibDefs::DIT_Date, "noon trigger", 720, -1, trigger, {}, NoonActions },
        { "2026-03-11", ZibDefs::DIT_Date, "only trigger", 600, -1, trigger, {}, "{not json" },
        { "2026-03-20", ZibDefs::DIT_Date, "ten", 600, 720, url, "/c/ten", {} },
        { "2006-07-10", ZibDefs::DIT_DayOfWeek, "monday", 0, 1440, url, "/c/monday", {} },
        { "2006-07-12", ZibDefs::DIT_DayOfWeek, "wednesday", 0, 1440, url, "/c/wednesday", {} },
        { "2000-01-01", ZibDefs::DIT_Holiday, "holiday", 0, 1440, url, "/c/holiday", {} },
        { "2000-01-01", ZibDefs::DIT_Default, "default", 480, 1080, url, "/c/default", {} },
    };
}

const QLocale Japan(QLocale::Japanese, QLocale::Japan);

// Text without an offset is read as local time; malformed text gives an invalid QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

} // namespace

class TestZibScheduleLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void moments_data();
    void moments();
    void triggerEntry();
    void holidayWithoutHolidayRows();
    void localeWithoutTerritory();
    void sharedHolidayDatabase_data();
    void sharedHolidayDatabase();
    void missingSharedHolidayDatabase();
    void failures_data();
    void failures();
    void emptyScheduleFile();
    void lookUpsFromManyThreads();
    void dayOfWeekReference();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestZibScheduleLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("schedule.qxscd"));
    // Two territories share the file, so the look-up has to filter by the locale's territory: only
    // 12 March is a holiday for Japan.
    const QList<ScheduleFixture::Holiday> holidays {
        { "2026-03-12", "JP", "ja", QStringLiteral("祝日") },
        { "2026-03-13", "US", "en", "US day" },
    };
    // The fixture answers with an error text, so an empty string means that the file was written.
    QCOMPARE(ScheduleFixture::createScheduleFile(m_path, standardRows(), holidays), QString());
}

void TestZibScheduleLookup::moments_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("dateType");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("isBlank");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<int>("triggerActions"); // -1: no trigger entry in the result

    const QDate d10(2026, 3, 10);
    const int date = ZibDefs::DIT_Date;
    QTest::newRow("slot") << at("2026-03-10T10:30:00") << "/c/long" << date << d10 << false << false << -1;
    // Minute 660 lies in both "long" (540 to 780) and "morning" (600 to 720); the one ending at
    // 780 is expected.
    QTest::newRow("latest end wins") << at("2026-03-10T11:00:00") << "/c/long" << date << d10 << false
                                     << false << -1;
    QTest::newRow("trigger at 12:00:00.000")
        << at("2026-03-10T12:00:00.000") << "/c/long" << date << d10 << false << false << 1;
    // A trigger stays due for its whole second: 12:00:00.950 still fires and 12:00:01.000 no
    // longer does.
    QTest::newRow("trigger at 12:00:00.950")
        << at("2026-03-10T12:00:00.950") << "/c/long" << date << d10 << false << false << 1;
    QTest::newRow("no trigger at 12:00:01")
        << at("2026-03-10T12:00:01.000") << "/c/long" << date << d10 << false << false << -1;
    QTest::newRow("no trigger at 12:01")
        << at("2026-03-10T12:01:00.000") << "/c/long" << date << d10 << false << false << -1;
    // 13:00 is minute 780, the excluded end of "long", so the row without times steps in. It is
    // reported as blank and default although it has a URL.
    QTest::newRow("all-day row after the slots")
        << at("2026-03-10T13:00:00") << "/c/allday" << date << d10 << true << true << -1;
    // The last moment of the day counts as minute 1440, not 1439, so even a slot that ends at 1440
    // is over by then.
    QTest::newRow("23:59:59.999 is minute 1440")
        << at("2026-03-10T23:59:59.999") << "/c/allday" << date << d10 << true << true << -1;
    QTest::newRow("slot start inclusive")
        << at("2026-03-20T10:00:00") << "/c/ten" << date << QDate(2026, 3, 20) << false << false << -1;
    QTest::newRow("slot last second")
        << at("2026-03-20T11:59:59") << "/c/ten" << date << QDate(2026, 3, 20) << false << false << -1;
    // Minute 720 is excluded and this date has no row without times, so the answer is blank and
    // carries the date that was asked for.
    QTest::newRow("slot end exclusive")
        << at("2026-03-20T12:00:00") << "" << date << QDate(2026, 3, 20) << true << false << -1;
    // 11 March 2026 is a Wednesday, but the weekly row is not used: the date has a row of its own,
    // if only a trigger, and that keeps the look-up on the date.
    QTest::newRow("blank stops the chain")
        << at("2026-03-11T09:00:00") << "" << date << QDate(2026, 3, 11) << true << false << -1;
    // Unreadable action text does not suppress the trigger: the entry is present and valid with 0
    // actions, which differs from -1 for no entry.
    QTest::newRow("malformed trigger actions")
        << at("2026-03-11T10:00:00") << "" << date << QDate(2026, 3, 11) << true << false << 0;
    // 18 March has no rows of its own, so the Wednesday row applies. The result carries the row's
    // reference date, not the date asked for.
    QTest::newRow("weekly") << at("2026-03-18T09:00:00") << "/c/wednesday" << int(ZibDefs::DIT_DayOfWeek)
                            << QDate(2006, 7, 12) << false << false << -1;
    // The Monday row from 0 to 1440 no longer covers minute 1440. The answer is blank, keeps the
    // weekday kind and does not move on to the default rows.
    QTest::newRow("weekly at 1440") << at("2026-03-09T23:59:59.999") << "" << int(ZibDefs::DIT_DayOfWeek)
                                    << QDate(2026, 3, 9) << true << false << -1;
    QTest::newRow("holiday of the territory")
        << at("2026-03-12T09:00:00") << "/c/holiday" << int(ZibDefs::DIT_Holiday) << QDate(2000, 1, 1)
        << false << false << -1;
    // 13 March is a holiday only for the US, and that Friday has no weekly row, so the default row
    // from 480 to 1080 covers 09:00, minute 540.
    QTest::newRow("other territory's holiday")
        << at("2026-03-13T09:00:00") << "/c/default" << int(ZibDefs::DIT_Default) << QDate(2000, 1, 1)
        << false << false << -1;
    // 20:00 is minute 1200, past the default row's end at 1080, and there is nothing further to
    // fall back on.
    QTest::newRow("default blank") << at("2026-03-13T20:00:00") << "" << int(ZibDefs::DIT_Default)
                                   << QDate(2026, 3, 13) << true << false << -1;
}

void TestZibScheduleLookup::moments()
{
    QFETCH(QDateTime, moment);
    QFETCH(int, triggerActions);
    ZibDataInfo::ErrorInfo error;
    // The fourth argument picks the source of the holidays: true reads those stored in the
    // schedule file, while sharedHolidayDatabase() passes false to use the shared one.
    const auto result = ZibDataInfo::getTimeInfoBySpecifyTime(moment, m_path, Japan, true, &error);
    QVERIFY2(!error.hasError, qPrintable(error.message));
    // The content entry is expected even for blank answers; the trigger entry, checked below, is
    // there only when one is due.
    QVERIFY(result.contains(ZibDefs::TIT_Url));
    const TimeInfo content = result.value(ZibDefs::TIT_Url);
    QVERIFY(content.isValid());
    QTEST(content.url, "url");
    QTEST(int(content.dateType), "dateType");
    QTEST(content.date, "date");
    QTEST(content.isBlank, "isBlank");
    QTEST(content.isDefault, "isDefault");
    QCOMPARE(result.contains(ZibDefs::TIT_Trigger), triggerActions >= 0);
    if (triggerActions >= 0) {
        const TimeInfo trigger = result.value(ZibDefs::TIT_Trigger);
        QVERIFY(trigger.isValid());
        QCOMPARE(trigger.type, ZibDefs::TIT_Trigger);
        QCOMPARE(trigger.executableInfo.size(), triggerActions);
    }
}

void TestZibScheduleLookup::triggerEntry()
{
    const auto result
        = ZibDataInfo::getTimeInfoBySpecifyTime(at("2026-03-10T12:00:00.500"), m_path, Japan, true, nullptr);
    const TimeInfo trigger = result.value(ZibDefs::TIT_Trigger);
    QCOMPARE(trigger.name, QStringLiteral("noon trigger"));
    QCOMPARE(trigger.startTime, QTime(12, 0));
    QCOMPARE(trigger.date, QDate(2026, 3, 10));
    QCOMPARE(trigger.dateType, ZibDefs::DIT_Date);
    QVERIFY(trigger.rowId > 0);
    QCOMPARE(trigger.executableInfo.first().path(), QStringLiteral("/bin/tool"));
    QCOMPARE(trigger.executableInfo.first().arguments(), QStringLiteral("-x"));
    // The trigger does not displace the content that is showing at the same moment.
    QCOMPARE(result.value(ZibDefs::TIT_Url).url, QStringLiteral("/c/long"));
}

void TestZibScheduleLookup::holidayWithoutHolidayRows()
{
    const QString path = m_dir.filePath(QStringLiteral("no-holiday-rows.qxscd"));
    // 9 March 2026 is a Monday and is entered as a holiday, but the file has no holiday rows. The
    // look-up must then use the Monday row and not end in a blank.
    const QList<Row> rows { { "2006-07-10", ZibDefs::DIT_DayOfWeek, "monday", 0, 1440, ZibDefs::TIT_Url,
        "/c/monday", {} } };
    QCOMPARE(
        ScheduleFixture::createScheduleFile(path, rows, { { "2026-03-09", "JP", "ja", "h" } }), QString());
    const auto result
        = ZibDataInfo::getTimeInfoBySpecifyTime(at("2026-03-09T08:00:00"), path, Japan, true, nullptr);
    QCOMPARE(result.value(ZibDefs::TIT_Url).url, QStringLiteral("/c/monday"));
}

// The C locale has no territory code: holidays written under it carry an empty one and match under it,
// and no holiday of a territory does.
void TestZibScheduleLookup::localeWithoutTerritory()
{
    const QLocale c = QLocale::c();
    const QMap<QDate, QString> days { { QDate(2026, 3, 12), QStringLiteral("day") } };
    const QList<Row> rows {
        { "2000-01-01", ZibDefs::DIT_Holiday, "holiday", 0, 1440, ZibDefs::TIT_Url, "/c/holiday", {} },
        { "2000-01-01", ZibDefs::DIT_Default, "default", 0, 1440, ZibDefs::TIT_Url, "/c/default", {} },
    };
    // Returns the error text in place of the URL, so a failed look-up shows up in the comparison
    // instead of passing as an empty answer.
    const auto urlAt = [](const QString &path, const QLocale &locale) {
        ZibDataInfo::ErrorInfo error;
        const auto result
            = ZibDataInfo::getTimeInfoBySpecifyTime(at("2026-03-12T09:00:00"), path, locale, true, &error);
        return error.hasError ? error.message : result.value(ZibDefs::TIT_Url).url;
    };

    const QString japan = m_dir.filePath(QStringLiteral("japan-only.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(japan, rows, { { "2026-03-12", "JP", "ja", "h" } }), QString());
    QCOMPARE(urlAt(japan, c), QStringLiteral("/c/default"));
    QCOMPARE(urlAt(japan, Japan), QStringLiteral("/c/holiday"));

    const QString written = m_dir.filePath(QStringLiteral("written-under-c.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(written, rows), QString());
    {
        // The block closes the connection and drops its handle before urlAt() opens the same file
        // again.
        QSqlDatabase db = ZibDataInfo::database(written);
        QString error;
        QVERIFY2(ZibDataInfo::updateHolidays(db, days, c, &error), qPrintable(error));
        QVERIFY(ZibDataInfo::isMatchHolidays(db, days, c));
        db.close();
    }
    QCOMPARE(urlAt(written, c), QStringLiteral("/c/holiday"));
    QCOMPARE(urlAt(written, Japan), QStringLiteral("/c/default"));
}

void TestZibScheduleLookup::sharedHolidayDatabase_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("url");

    // Switzerland lets several languages share one territory, and so one database file, which
    // leaves the language to choose the table.
    const QLocale german(QLocale::German, QLocale::Switzerland);
    // the table of the locale's language, whose name needs quoting
    QTest::newRow("own language") << german << at("2026-03-13T09:00:00") << "/c/holiday";
    // 19 March is listed only in the default-language table. A language with a table of its own
    // must not fall back to that one.
    QTest::newRow("own language, not listed") << german << at("2026-03-19T09:00:00") << "/c/default";
    // no row for English: the default-language table
    QTest::newRow("default language")
        << QLocale(QLocale::English, QLocale::Switzerland) << at("2026-03-19T09:00:00") << "/c/holiday";
    // a table name that is not a table of the file is never queried
    QTest::newRow("unknown table name")
        << QLocale(QLocale::French, QLocale::Switzerland) << at("2026-03-13T09:00:00") << "/c/default";
}

void TestZibScheduleLookup::sharedHolidayDatabase()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QCOMPARE(QLocale::territoryToCode(locale.territory()), QStringLiteral("CH"));
    const QString db = ZibDataInfo::defaultHolidayDatabasePath(locale);
    QCOMPARE(db, qEnvironmentVariable("XDG_DATA_HOME") + "/com.morvane.Vistrela/holidays/holidays_CH.db");
    // The file lies below XDG_DATA_HOME and outlives a data row, so the first row creates it and
    // the later ones reuse it.
    if (!QFile::exists(db)) {
        const QList<ScheduleFixture::HolidayTable> tables {
            { "german \"days\"", "de", false, { "2026-03-13" } },
            { "fallback", "it", true, { "2026-03-19" } },
            { "missing\" WHERE 1=1 --", "fr", false, {} },
        };
        QCOMPARE(ScheduleFixture::createHolidayDatabase(db, tables), QString());
        // Drops the third table but leaves its entry in the list of tables, so that entry names
        // something that does not exist. The doubled quote is how SQL writes a quote inside a
        // quoted name.
        QCOMPARE(ScheduleFixture::runSql(db, { "DROP TABLE \"missing\"\" WHERE 1=1 --\"" }), QString());
    }
    const auto result = ZibDataInfo::getTimeInfoBySpecifyTime(moment, m_path, locale, false, nullptr);
    QTEST(result.value(ZibDefs::TIT_Url).url, "url");
    // After the look-up the list of tables must still answer a query.
    QCOMPARE(ScheduleFixture::runSql(db, { "SELECT count(*) FROM tables_tbl" }), QString());
}

void TestZibScheduleLookup::missingSharedHolidayDatabase()
{
    const QLocale germany(QLocale::German, QLocale::Germany);
    const QString db = ZibDataInfo::defaultHolidayDatabasePath(germany);
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // Taken before the look-up for the comparison at the end: SQLite creates a file that does not
    // exist when it is opened for writing, and that must not happen here.
    const QStringList before = ScheduleFixture::filesBelow(dataHome);
    // Has to be registered before the look-up. Qt Test also fails the test if the warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Holiday database not found: ") + db));
    ZibDataInfo::ErrorInfo error;
    const auto result
        = ZibDataInfo::getTimeInfoBySpecifyTime(at("2026-03-12T09:00:00"), m_path, germany, false, &error);
    // An absent holiday database is only worth a warning; the look-up goes on as if the day were
    // no holiday.
    QVERIFY(!error.hasError);
    QCOMPARE(result.value(ZibDefs::TIT_Url).url, QStringLiteral("/c/default"));
    QVERIFY(!QFile::exists(db));
    QCOMPARE(ScheduleFixture::filesBelow(dataHome), before);
}

void TestZibScheduleLookup::failures_data()
{
    QTest::addColumn<QString>("name"); // file made in a fresh folder, or none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("message"); // %1: the path

    const QDateTime noon = at("2026-03-10T12:00:00");
    // The file exists but is empty, so it would fail as well. Getting the date message shows that
    // the moment is checked before the file's contents.
    QTest::newRow("invalid moment") << "s.qxscd" << QByteArray() << QDateTime()
                                    << "The specified date and time is invalid.";
    QTest::newRow("empty path") << "" << QByteArray() << noon << "The specified data path is empty.";
    QTest::newRow("missing file") << "missing/s.qxscd" << QByteArray() << noon
                                  << "The specified data path does not exist. (%1)";
    QTest::newRow("not sqlite") << "text.qxscd" << QByteArray("just some text, not a database\n") << noon
                                << "Unable to open the file. file is not a database";
    // SQLite accepts a file of zero length as an empty database, so opening succeeds and only the
    // check for the tables rejects it.
    QTest::newRow("without tables") << "empty.qxscd" << QByteArray("") << noon
                                    << "The specified file is not a schedule file. (%1)";
}

void TestZibScheduleLookup::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QDateTime, moment);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path;
    if (!name.isEmpty()) {
        path = dir.filePath(name);
        if (QTest::currentDataTag() != QByteArray("missing file")) {
            // The block's end closes the file, so its content is on disk before the folder is
            // listed and the look-up opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    const QStringList before = ScheduleFixture::filesBelow(dir.path());
    ZibDataInfo::ErrorInfo error;
    const auto result = ZibDataInfo::getTimeInfoBySpecifyTime(moment, path, Japan, true, &error);
    QVERIFY(result.isEmpty());
    QVERIFY(error.hasError);
    // Only some messages hold a place marker, and calling arg() without one would print a warning.
    if (message.contains(QStringLiteral("%1")))
        message = message.arg(path);
    // Compares only the beginning, because the database driver may add its own words after the
    // message.
    QVERIFY2(error.message.startsWith(message), qPrintable(error.message));
    // nothing created or changed, no journal left behind
    QCOMPARE(ScheduleFixture::filesBelow(dir.path()), before);
    if (!name.isEmpty() && QFile::exists(path)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    // a null error record simply drops the message
    QVERIFY(ZibDataInfo::getTimeInfoBySpecifyTime(moment, path, Japan, true, nullptr).isEmpty());
}

void TestZibScheduleLookup::emptyScheduleFile()
{
    const QString path = m_dir.filePath(QStringLiteral("rowless.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path, {}), QString());
    ZibDataInfo::ErrorInfo error;
    const auto result
        = ZibDataInfo::getTimeInfoBySpecifyTime(at("2026-03-10T12:00:00"), path, Japan, true, &error);
    QVERIFY(!error.hasError);
    // Without any rows both entries are present but invalid, whereas a day with rows gives a valid
    // blank one. Finding a key is therefore not enough; isValid() has to be asked too.
    QCOMPARE(result.size(), 2);
    QVERIFY(!result.value(ZibDefs::TIT_Url).isValid());
    QVERIFY(!result.value(ZibDefs::TIT_Trigger).isValid());
    QVERIFY(result.value(ZibDefs::TIT_Url) == TimeInfo());
}

void TestZibScheduleLookup::lookUpsFromManyThreads()
{
    // threads come and go (their ids are reused); each look-up works on a connection of its own thread
    for (int round = 0; round < 6; ++round) {
        QString url;
        // The lambda writes to url by reference, so url is declared before the thread and read
        // only after wait() has returned.
        QScopedPointer<QThread> thread(QThread::create([&] {
            url = ZibDataInfo::getTimeInfoBySpecifyTime(
                at("2026-03-10T10:30:00"), m_path, Japan, true, nullptr)
                      .value(ZibDefs::TIT_Url)
                      .url;
        }));
        thread->start();
        QVERIFY(thread->wait(10000));
        QCOMPARE(url, QStringLiteral("/c/long"));
    }
}

void TestZibScheduleLookup::dayOfWeekReference()
{
    // Days count from 1 for Monday to 7 for Sunday and map to the week of 10 to 16 July 2006, the
    // dates that weekly rows are stored under. 0 and 8 give an invalid date.
    QCOMPARE(ZibDataInfo::getDateFroDayOfWeek(1), QDate(2006, 7, 10));
    QCOMPARE(ZibDataInfo::getDateFroDayOfWeek(7), QDate(2006, 7, 16));
    QVERIFY(!ZibDataInfo::getDateFroDayOfWeek(0).isValid());
    QVERIFY(!ZibDataInfo::getDateFroDayOfWeek(8).isValid());
}

QTEST_GUILESS_MAIN(TestZibScheduleLookup)
#include "tst_zibschedulelookup.moc"
