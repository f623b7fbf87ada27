/*
 * Checks the helpers of ZibDataInfo and its TimeInfo value: conversions between times and minutes,
 * texts and maps for display, and the SQLite work on schedule files. Each database slot uses file
 * names of its own in one shared temporary folder. Most of them seed a file through
 * ScheduleFixture, open it with ZibDataInfo::database and read the outcome back with column().
 * initTestCase has to come first, because the Japanese translation it installs decides the texts
 * that later slots expect.
 */
#include "ScheduleFixture.h"
#include "TestSupport.h"
#include "ZibDataInfo.h"

#include <QMetaEnum>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Nerot::ZibDataInfo;
using Nerot::ZibDefs;
using Nerot::ZibExecutableInfo;
using TimeInfo = Nerot::ZibDataInfo::TimeInfo;

namespace {

// Returns the first column of each result row as text. A failing statement gives a single "error:
// ..." entry, so the caller's comparison fails and prints the SQL error.
QStringList column(QSqlDatabase &db, const QString &statement)
{
    QStringList values;
    // The query ends with this call, so it leaves no read lock on the file when runSql next writes
    // through a connection of its own.
    QSqlQuery query(db);
    if (!query.exec(statement))
        return { QStringLiteral("error: ") + query.lastError().text() };
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// A valid content entry that the tests alter one field at a time. Its date is a Tuesday and its
// end is the last millisecond of the day, which stands for 24:00.
TimeInfo contentEntry()
{
    TimeInfo info;
    info.date = QDate(2026, 3, 10);
    info.startTime = QTime(9, 0);
    info.endTime = QTime(23, 59, 59, 999);
    info.name = QStringLiteral("morning");
    info.url = QStringLiteral("/content/morning");
    info.type = ZibDefs::TIT_Url;
    info.dateType = ZibDefs::DIT_Date;
    return info;
}

// A fixed locale keeps the expected texts independent of the machine. In the database tests it
// also selects the rows with territory JP and language ja.
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

} // namespace

class TestZibDataInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Slots ending in _data are not tests themselves; Qt Test calls them to fill the rows for the
    // slot of the same name.
    void timeFromMinutes_data();
    void timeFromMinutes();
    void timeToMinutes_data();
    void timeToMinutes();
    void typeNames();
    void enumsAreRegistered();
    void validityAndEquality();
    void debugText();
    void viewerMaps();
    void resultMap();
    void errorMessage();
    void connections();
    void checkTable();
    void schemas();
    void clearTableData();
    void updateHolidays();
    void updateHolidaysWithEmptySet();
    void isMatchHolidays();
    void updateInformation();
    void jsonFromMap();

private:
    QTemporaryDir m_dir;
};

void TestZibDataInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
}

void TestZibDataInfo::timeFromMinutes_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QTime>("time");
    // QTime cannot hold 24:00, so 1440 minutes and anything above become the last millisecond of
    // the day.
    QTest::newRow("1440") << 1440.0 << QTime(23, 59, 59, 999);
    QTest::newRow("1500") << 1500.0 << QTime(23, 59, 59, 999);
    QTest::newRow("half a minute") << 0.5 << QTime(0, 0, 30);
    // 1439.99999 minutes are 86399999.4 ms; dropping the fraction leaves 23:59:59.999, still
    // within the day.
    QTest::newRow("truncated") << 1439.99999 << QTime(23, 59, 59, 999);
    QTest::newRow("noon") << 720.0 << QTime(12, 0);
    // A negative number is no time of day and gives a null QTime.
    QTest::newRow("all-day mark") << -1.0 << QTime();
}

void TestZibDataInfo::timeFromMinutes()
{
    QFETCH(double, minutes);
    QTEST(ZibDataInfo::timeFromMinutes(minutes), "time");
}

void TestZibDataInfo::timeToMinutes_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("minutes");
    // The counterpart of the 1440 row above: exactly this last millisecond counts as the full day.
    QTest::newRow("end of day") << QTime(23, 59, 59, 999) << 1440.0;
    // One millisecond less and the ordinary rule applies: 23 * 60 + 59 = 1439 minutes plus 59
    // seconds, with the milliseconds dropped.
    QTest::newRow("one ms earlier") << QTime(23, 59, 59, 998) << 1439 + 59 / 60.0;
    // 8 * 60 + 30 = 510 minutes, and 45 s add 0.75; the 500 ms do not count.
    QTest::newRow("seconds count") << QTime(8, 30, 45, 500) << 510.75;
    QTest::newRow("milliseconds do not") << QTime(12, 0, 0, 900) << 720.0;
}

void TestZibDataInfo::timeToMinutes()
{
    QFETCH(QTime, time);
    // QTEST compares doubles with a tolerance, so fractions such as 59 / 60 need not match to the
    // last bit.
    QTEST(ZibDataInfo::timeToMinutes(time), "minutes");
}

void TestZibDataInfo::typeNames()
{
    QCOMPARE(ZibDataInfo::timeInfoTypeToString(ZibDefs::TIT_Unknown), QStringLiteral("TIT_Unknown"));
    // Numbers without an enumerator must fall back to the unknown name rather than give an empty
    // text; the same goes for date type 2 below.
    QCOMPARE(ZibDataInfo::timeInfoTypeToString(ZibDefs::TimeInfoTypes(7)), QStringLiteral("TIT_Unknown"));
    QCOMPARE(ZibDataInfo::timeInfoTypeToString(ZibDefs::TIT_Trigger), QStringLiteral("TIT_Trigger"));
    QCOMPARE(ZibDataInfo::dateInfoTypeToString(ZibDefs::DateInfoTypes(2)), QStringLiteral("DIT_Unknown"));
    QCOMPARE(ZibDataInfo::dateInfoTypeToString(ZibDefs::DIT_All), QStringLiteral("DIT_All"));
    QCOMPARE(ZibDataInfo::dateInfoTypeToString(ZibDefs::DIT_UserDefined), QStringLiteral("DIT_UserDefined"));
}

void TestZibDataInfo::enumsAreRegistered()
{
    // Adding or removing an action changes this count and shifts the key positions, so both checks
    // have to be updated together.
    QCOMPARE(QMetaEnum::fromType<ZibDefs::Actions>().keyCount(), 69);
    // value() takes the position of a key, here the last of 69, whereas valueToKey() below takes
    // the enumerator's number.
    QCOMPARE(QMetaEnum::fromType<ZibDefs::Actions>().value(68), int(ZibDefs::Act_CheckStoredSchedule));
    // The key is compared letter by letter, so the spelling has to stay as it is in the enum.
    QCOMPARE(QByteArray(QMetaEnum::fromType<ZibDefs::Actions>().valueToKey(4)),
        QByteArray("Act_openDefautlScheduleWithNewWindow"));
    QCOMPARE(
        QByteArray(QMetaEnum::fromType<ZibDefs::DateInfoTypes>().valueToKey(185)), QByteArray("DIT_All"));
    QCOMPARE(int(ZibDefs::TRG_UserDefined), 127);
}

void TestZibDataInfo::validityAndEquality()
{
    TimeInfo info;
    QVERIFY(!info.isValid());
    // A date type alone does not make an entry valid; the blank mark does, even without date, time
    // or url.
    info.dateType = ZibDefs::DIT_Holiday;
    QVERIFY(!info.isValid());
    info.isBlank = true;
    QVERIFY(info.isValid());

    TimeInfo a = contentEntry();
    a.type = ZibDefs::TIT_Trigger;
    a.executableInfo = { ZibExecutableInfo::getShutdownInfo(), ZibExecutableInfo::getRestartInfo() };
    TimeInfo b = a;
    QVERIFY(a == b);
    b.rowId = 42; // the row identifies a trigger but is not part of the value
    QVERIFY(a == b);
    // The same two actions in another order make a different trigger: the list is compared in
    // sequence.
    b.executableInfo = { ZibExecutableInfo::getRestartInfo(), ZibExecutableInfo::getShutdownInfo() };
    QVERIFY(a != b);
    b = a;
    // Urls are compared as plain text, so a trailing slash is enough to make two entries differ.
    b.url += QLatin1Char('/');
    QVERIFY(a != b);
    // Checks that the comparison also works through QVariant, which has to find the type's own
    // operator== for it.
    QVERIFY(QVariant::fromValue(a) == QVariant::fromValue(TimeInfo(a)));
}

void TestZibDataInfo::debugText()
{
    TimeInfo info = contentEntry();
    // The argument separates the fields. Times are printed to the second, so the end 23:59:59.999
    // reads 23:59:59.
    QCOMPARE(info.toString(QStringLiteral(", ")),
        QStringLiteral(
            "Schedule Type: DIT_Date, Type: TIT_Url, Date: 2026-03-10, Time: 09:00:00 - 23:59:59, "
            "isDefault: false, name: morning, url: /content/morning, isValid: true, isBlank: false, "
            "executableInfo: []"));
    // A weekly entry prints the weekday of its date in place of the date itself. The null start
    // time prints as nothing, which leaves two spaces after "Time:".
    info.dateType = ZibDefs::DIT_DayOfWeek;
    info.type = ZibDefs::TIT_Trigger;
    info.startTime = QTime();
    info.executableInfo = { ZibExecutableInfo::getUndefinedInfo(), ZibExecutableInfo::getUndefinedInfo() };
    const QString undefined = ZibExecutableInfo::getUndefinedInfo().toString(QStringLiteral(", "));
    QCOMPARE(info.toString(QStringLiteral("|")),
        QStringLiteral("Schedule Type: DIT_DayOfWeek|Type: TIT_Trigger|DayOfWeek: Tuesday|Time:  - 23:59:59|"
                       "isDefault: false|name: morning|url: /content/morning|isValid: true|isBlank: false|"
                       "executableInfo: [%1|%1]")
            .arg(undefined));
}

void TestZibDataInfo::viewerMaps()
{
    // QVariantMap keeps its keys sorted, so key lists can be compared directly. An entry without
    // data still yields the three keys that describe its type.
    const QVariantMap empty = TimeInfo().toVariantMap(Japan);
    QCOMPARE(empty.keys(), (QStringList { "scheduleType", "scheduleTypeToolTip", "viewType" }));
    QCOMPARE(empty.value("viewType").toString(), QStringLiteral("不明"));
    QCOMPARE(empty.value("scheduleType").toString(), QStringLiteral("スケジュールなし"));
    QCOMPARE(
        empty.value("scheduleTypeToolTip").toString(), QStringLiteral("表示はビューアーの設定によります"));

    // Default and blank together make the all-day entry: its time range and name are left out
    // although contentEntry sets both, while the url stays.
    TimeInfo allDay = contentEntry();
    allDay.isDefault = true;
    allDay.isBlank = true;
    const QVariantMap allDayMap = allDay.toVariantMap(Japan);
    QCOMPARE(allDayMap.value("scheduleType").toString(), QStringLiteral("終日スケジュール"));
    QCOMPARE(allDayMap.value("url").toString(), QStringLiteral("/content/morning"));
    QCOMPARE(allDayMap.value("date").toString(), Japan.toString(QDate(2026, 3, 10), QLocale::LongFormat));
    QVERIFY(allDayMap.value("isValid").toBool());
    QVERIFY(!allDayMap.contains("timeRangeText"));
    QVERIFY(!allDayMap.contains("name"));

    // Empty texts are replaced by a marked-up placeholder instead of being left out. The range is
    // cut to minutes, so the end reads 23:59.
    TimeInfo slot = contentEntry();
    slot.name.clear();
    slot.url.clear();
    const QVariantMap slotMap = slot.toVariantMap(Japan);
    QCOMPARE(slotMap.value("timeRangeText").toString(), QStringLiteral("9:00 - 23:59"));
    QCOMPARE(slotMap.value("name").toString(), QStringLiteral("<i>- なし -</i>"));
    QCOMPARE(slotMap.value("url").toString(), QStringLiteral("<i>- なし -</i>"));
    QCOMPARE(slotMap.value("scheduleType").toString(), QStringLiteral("時間スケジュール"));

    TimeInfo trigger = contentEntry();
    trigger.type = ZibDefs::TIT_Trigger;
    trigger.dateType = ZibDefs::DIT_DayOfWeek;
    // A Monday: for a weekly entry the date only carries the weekday, so the map must show day
    // name 1, Qt's number for Monday.
    trigger.date = QDate(2006, 7, 10);
    trigger.startTime = QTime(12, 5);
    QVariantMap triggerMap = trigger.toVariantMap(Japan);
    // A trigger is a moment, so only its start is shown although the entry still has an end time.
    QCOMPARE(triggerMap.value("timeRangeText").toString(), QStringLiteral("12:05"));
    QCOMPARE(triggerMap.value("dayOfWeek").toString(), Japan.standaloneDayName(1, QLocale::LongFormat));
    QCOMPARE(triggerMap.value("viewType").toString(), QStringLiteral("毎週"));
    QVERIFY(!triggerMap.contains("executableInfo"));
    QVERIFY(!triggerMap.contains("url"));
    // The executableInfo key appears only once there is an action; each action becomes a map with
    // a translated type name.
    trigger.executableInfo = { ZibExecutableInfo::getShutdownInfo() };
    triggerMap = trigger.toVariantMap(Japan);
    QCOMPARE(triggerMap.value("executableInfo").toList().size(), 1);
    QCOMPARE(triggerMap.value("executableInfo").toList().first().toMap().value("typeString").toString(),
        QStringLiteral("シャットダウン"));
}

void TestZibDataInfo::resultMap()
{
    QCOMPARE(ZibDataInfo::toVariantMap({}, Japan), QVariantMap());
    QMap<ZibDefs::TimeInfoTypes, TimeInfo> result;
    result.insert(ZibDefs::TIT_Url, contentEntry());
    QCOMPARE(ZibDataInfo::toVariantMap(result, Japan).keys(), QStringList { "url" });
    // Even a default entry gets its key. "trigger" comes first because the keys are sorted, not
    // because of the order of insertion.
    result.insert(ZibDefs::TIT_Trigger, TimeInfo());
    QCOMPARE(ZibDataInfo::toVariantMap(result, Japan).keys(), (QStringList { "trigger", "url" }));
}

void TestZibDataInfo::errorMessage()
{
    ZibDataInfo::ErrorInfo error;
    // An empty message means no error and must leave the flag unset.
    ZibDataInfo::setErrorMessage(&error, QString());
    QVERIFY(!error.hasError);
    // Callers may pass no error object; this call only has to return.
    ZibDataInfo::setErrorMessage(nullptr, QStringLiteral("x"));
    ZibDataInfo::setErrorMessage(&error, QStringLiteral("broken"));
    QVERIFY(error.hasError);
    QCOMPARE(error.message, QStringLiteral("broken"));
}

void TestZibDataInfo::connections()
{
    const QString a = m_dir.filePath(QStringLiteral("日本.qxscd"));
    const QString b = m_dir.filePath(QStringLiteral("日付.qxscd"));
    // Two handles for the same file on the same thread have to share one connection name.
    QSqlDatabase first = ZibDataInfo::database(a);
    QSqlDatabase again = ZibDataInfo::database(a);
    QCOMPARE(first.connectionName(), again.connectionName());
    QVERIFY(first.connectionName().startsWith(a + QStringLiteral("_0x")));
    // Lowering the whole name and then restoring the path gives the same name back only if the
    // part after the path has no capitals.
    QCOMPARE(first.connectionName(), first.connectionName().toLower().replace(a.toLower(), a));
    QVERIFY(ZibDataInfo::database(b).connectionName() != first.connectionName());
    QVERIFY(ZibDataInfo::database(a, true).connectionName() != first.connectionName());
    QString other;
    // Qt allows a connection to be used only on the thread that created it, so another thread must
    // get another name for the same file.
    QScopedPointer<QThread> thread(
        QThread::create([&] { other = ZibDataInfo::database(a).connectionName(); }));
    thread->start();
    // The lambda writes to a local by reference, so the thread has to finish before that name is
    // read.
    QVERIFY(thread->wait(5000));
    QVERIFY(!other.isEmpty());
    QVERIFY(other != first.connectionName());
}

void TestZibDataInfo::checkTable()
{
    const QString path = m_dir.filePath(QStringLiteral("check.qxscd"));
    QSqlDatabase db = ZibDataInfo::database(path);
    QString error;
    // The file is new, so this one call has to create all tables and indexes.
    QVERIFY2(ZibDataInfo::checkTable(db, &error), qPrintable(error));
    const QString tables = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    const QString indexes = QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' ORDER BY name");
    QCOMPARE(column(db, tables), (QStringList { "holidays_tbl", "info_tbl", "schedule_tbl" }));
    // An INTEGER PRIMARY KEY is SQLite's rowid and needs no index of its own, so only the three
    // named ones are listed.
    QCOMPARE(column(db, indexes), (QStringList { "holidays_idx", "info_idx", "schedule_idx" }));
    // seqno is the position of a column within the index, so this checks the order of the columns
    // and not just their names.
    QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_index_info('holidays_idx') ORDER BY seqno")),
        (QStringList { "date", "language_code", "name", "territory_code" }));
    // SQLite keeps the text of the CREATE statement, so even the blank in "TEXT ," is part of the
    // comparison. value(0) gives an empty string if no row was found.
    QCOMPARE(column(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='schedule_tbl'")).value(0),
        QStringLiteral(
            "CREATE TABLE \"schedule_tbl\" (\"id\" INTEGER PRIMARY KEY,\"version\" TEXT NOT NULL,"
            "\"updatetime\" TEXT NOT NULL,\"user\" TEXT NOT NULL DEFAULT 'unknown',\"date\" TEXT NOT "
            "NULL,\"date_type\" INTEGER NOT NULL DEFAULT 0,\"name\" TEXT ,\"start_time\" REAL NOT "
            "NULL DEFAULT 0,\"end_time\" REAL NOT NULL DEFAULT -1,\"type\" INTEGER NOT NULL DEFAULT "
            "0,\"url\" TEXT ,\"extra\" TEXT)"));

    // a complete file stays as it is; a missing index alone is created again
    const QStringList before = column(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    QVERIFY(ZibDataInfo::checkTable(db, &error));
    QCOMPARE(column(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), before);
    QSqlQuery(db).exec(QStringLiteral("DROP INDEX holidays_idx"));
    QVERIFY(ZibDataInfo::checkTable(db, &error));
    QCOMPARE(column(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")), before);

    // A name without a schema is refused before any table is made.
    QVERIFY(!ZibDataInfo::createTable(QStringLiteral("other_tbl"), db, &error));
    QCOMPARE(error, QStringLiteral("スケジュールファイルのスキーマを取得できません。"));
    // This table exists already, so SQLite rejects the CREATE; the message has a translated first
    // line and continues after the line break.
    QVERIFY(!ZibDataInfo::createTable(QStringLiteral("info_tbl"), db, &error));
    QVERIFY(
        error.startsWith(QStringLiteral("スケジュールファイルに info_tbl のテーブルを作成できません。\n")));
    // The error pointer may be null here too.
    QVERIFY(!ZibDataInfo::createTableIndex(QStringLiteral("x_idx"), db, nullptr));
    db.close();
}

void TestZibDataInfo::schemas()
{
    // The counts include the id column; 12 matches the columns of the CREATE text compared in
    // checkTable.
    QCOMPARE(ZibDataInfo::getTableSchema(QStringLiteral("schedule_tbl")).size(), 12);
    QCOMPARE(ZibDataInfo::getTableSchema(QStringLiteral("info_tbl")).size(), 8);
    QCOMPARE(ZibDataInfo::getTableSchema(QStringLiteral("holidays_tbl")).size(), 8);
    // tables_tbl belongs to the shared holiday database, not to a schedule file, so it has no
    // schema here.
    QVERIFY(ZibDataInfo::getTableSchema(QStringLiteral("tables_tbl")).isEmpty());
    const auto index = ZibDataInfo::getIndexParams(QStringLiteral("holidays_idx"));
    QVERIFY(index.isValid);
    QCOMPARE(index.tableName, QStringLiteral("holidays_tbl"));
    QCOMPARE(index.columns.keys(), (QStringList { "date", "language_code", "name", "territory_code" }));
    // An unknown name gives an invalid result with every field empty, not a partly filled one.
    const auto none = ZibDataInfo::getIndexParams(QStringLiteral("nothing"));
    QVERIFY(!none.isValid);
    QVERIFY(none.name.isEmpty() && none.tableName.isEmpty() && none.columns.isEmpty());
}

void TestZibDataInfo::clearTableData()
{
    const QString path = m_dir.filePath(QStringLiteral("clear.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path, { { "2026-01-01", 1, "n", 0, 10, 1, "/u", {} } },
                 { { "2026-01-01", "JP", "ja", "h" } }),
        QString());
    QSqlDatabase db = ZibDataInfo::database(path);
    // Only the schedule rows go; the holiday stored in the same file has to survive.
    QVERIFY(ZibDataInfo::clearTableData(db));
    QCOMPARE(column(db, QStringLiteral("SELECT count(*) FROM schedule_tbl")), QStringList { "0" });
    QCOMPARE(column(db, QStringLiteral("SELECT count(*) FROM holidays_tbl")), QStringList { "1" });
    db.close();
}

void TestZibDataInfo::updateHolidays()
{
    const QString path = m_dir.filePath(QStringLiteral("holidays.qxscd"));
    // Four rows belong to JP and ja, the locale being updated. The US row and the English JP row
    // differ in territory or language and must never be touched.
    QCOMPARE(ScheduleFixture::createScheduleFile(path, {},
                 {
                     { "2025-12-31", "JP", "ja", "old" },
                     { "2026-01-01", "JP", "ja", "元日" },
                     { "2026-02-11", "JP", "ja", "建国記念の日" },
                     { "2026-03-20", "JP", "ja", "dropped" },
                     { "2026-01-01", "US", "en", "New Year" },
                     { "2026-01-01", "JP", "en", "New Year" },
                 }),
        QString());
    QSqlDatabase db = ZibDataInfo::database(path);
    QVERIFY(db.open());
    // Joins each row, including its updatetime, into one text: an untouched row compares equal,
    // while a rewritten one shows a new time. Ordering by id shows whether a row kept its place.
    const QString rows
        = QStringLiteral("SELECT date || ' ' || territory_code || ' ' || language_code || ' ' || name "
                         "|| ' ' || updatetime FROM holidays_tbl ORDER BY id");
    QMap<QDate, QString> holidays { { QDate(2026, 1, 1), QStringLiteral("元日") },
        { QDate(2026, 2, 11), QStringLiteral("建国記念の日") },
        { QDate(2026, 3, 20), QStringLiteral("dropped") } };
    // an equal set leaves every row untouched
    QCOMPARE(
        ScheduleFixture::runSql(path, { "DELETE FROM holidays_tbl WHERE date = '2025-12-31'" }), QString());
    // With the 2025 row gone, the JP ja rows equal the map exactly: positions 0 to 2 are those
    // days, 3 the US row and 4 the English one.
    const QStringList before = column(db, rows);
    QString error;
    QVERIFY2(ZibDataInfo::updateHolidays(db, holidays, Japan, &error), qPrintable(error));
    QCOMPARE(column(db, rows), before);
    QVERIFY(ZibDataInfo::isMatchHolidays(db, holidays, Japan));

    // a renamed day, a removed day, a new day and an older row of the same territory and language
    QCOMPARE(ScheduleFixture::runSql(path,
                 { "INSERT INTO holidays_tbl (updatetime, date, name, territory_code, "
                   "language_code) VALUES ('2026-01-01 00:00:00', '2025-12-31', 'old', "
                   "'JP', 'ja')" }),
        QString());
    // The map is the complete wanted state, so a day missing from it is to be deleted from the
    // file.
    holidays[QDate(2026, 2, 11)] = QStringLiteral("renamed");
    holidays.remove(QDate(2026, 3, 20));
    holidays.insert(QDate(2026, 4, 29), QStringLiteral("昭和の日"));
    QVERIFY2(ZibDataInfo::updateHolidays(db, holidays, Japan, &error), qPrintable(error));
    const QStringList after = column(db, rows);
    // Five rows plus the old one inserted above make six; the dropped and the old row go and one
    // new day comes, which leaves five.
    QCOMPARE(after.size(), 5);
    QCOMPARE(after.at(0), before.at(0)); // 2026-01-01 JP ja untouched
    // Still in second place by id, so the row was changed where it stands and not deleted and
    // inserted again at the end.
    QVERIFY(after.at(1).startsWith(QStringLiteral("2026-02-11 JP ja renamed ")));
    QVERIFY(after.at(1) != before.at(1));
    QCOMPARE(after.at(2), before.at(3)); // US row untouched
    QCOMPARE(after.at(3), before.at(4)); // English row untouched
    QVERIFY(after.at(4).startsWith(QStringLiteral("2026-04-29 JP ja 昭和の日 ")));
    QVERIFY(ZibDataInfo::isMatchHolidays(db, holidays, Japan));
    db.close();
}

void TestZibDataInfo::updateHolidaysWithEmptySet()
{
    const QString path = m_dir.filePath(QStringLiteral("holidays-empty.qxscd"));
    QCOMPARE(
        ScheduleFixture::createScheduleFile(path, {}, { { "2026-01-01", "JP", "ja", "元日" } }), QString());
    QSqlDatabase db = ZibDataInfo::database(path);
    QString error;
    // An empty set succeeds without touching the file; it does not mean that all holidays are to
    // be deleted.
    QVERIFY(ZibDataInfo::updateHolidays(db, {}, Japan, &error));
    QCOMPARE(column(db, QStringLiteral("SELECT name FROM holidays_tbl")), QStringList { "元日" });
    db.close();
}

void TestZibDataInfo::isMatchHolidays()
{
    const QString path = m_dir.filePath(QStringLiteral("match.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path, {},
                 { { "2026-01-01", "JP", "ja", "元日" }, { "2026-01-01", "US", "en", "New Year" } }),
        QString());
    QSqlDatabase db = ZibDataInfo::database(path);
    // The US row of the same date does not disturb the match, as only rows of the given territory
    // and language count.
    QVERIFY(ZibDataInfo::isMatchHolidays(db, { { QDate(2026, 1, 1), "元日" } }, Japan));
    QVERIFY(!ZibDataInfo::isMatchHolidays(db, { { QDate(2026, 1, 1), "other" } }, Japan));
    // A day that is in the set but not in the file is a mismatch, even though the other day
    // agrees.
    QVERIFY(!ZibDataInfo::isMatchHolidays(
        db, { { QDate(2026, 1, 1), "元日" }, { QDate(2026, 1, 2), "x" } }, Japan));
    // An empty set does not match a file that has rows for the locale, although updateHolidays
    // would leave that file alone.
    QVERIFY(!ZibDataInfo::isMatchHolidays(db, {}, Japan));
    db.close();
}

void TestZibDataInfo::updateInformation()
{
    const QString path = m_dir.filePath(QStringLiteral("info.qxscd"));
    QCOMPARE(ScheduleFixture::createScheduleFile(path, {}), QString());
    QSqlDatabase db = ZibDataInfo::database(path);
    // The fields are version, name, user, locale and the free-form map that is stored as JSON.
    ZibDataInfo::Information info { "1.0", "first", "someone", Japan, { { "a", 1 } } };
    QString error;
    QVERIFY2(ZibDataInfo::updateInformation(db, info, &error), qPrintable(error));
    // Same territory and language as before, so the second call has to replace the first row
    // instead of adding one.
    info.version = QStringLiteral("2.0");
    info.name = QStringLiteral("second");
    info.info = { { "list", QVariantList { 1, "two" } }, { "map", QVariantMap { { "k", true } } } };
    QVERIFY2(ZibDataInfo::updateInformation(db, info, &error), qPrintable(error));
    // Another locale gets a row of its own: three calls leave two rows.
    info.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QVERIFY(ZibDataInfo::updateInformation(db, info, &error));
    // The JP row must still hold the values of the second call after the US one was written. The
    // JSON is compact with sorted keys, so it can be compared as text.
    QCOMPARE(column(db,
                 QStringLiteral("SELECT version || ' ' || name || ' ' || user || ' ' || info FROM info_tbl "
                                "WHERE territory_code='JP' AND language_code='ja'")),
        QStringList { R"(2.0 second someone {"list":[1,"two"],"map":{"k":true}})" });
    QCOMPARE(column(db, QStringLiteral("SELECT count(*) FROM info_tbl")), QStringList { "2" });
    db.close();
}

void TestZibDataInfo::jsonFromMap()
{
    // An empty map gives an empty JSON object, not an empty byte array.
    QCOMPARE(ZibDataInfo::getJsonFromMap({}), QByteArray("{}"));
    // An invalid QVariant becomes JSON null, so a value that was never set still has a
    // representation.
    QCOMPARE(ZibDataInfo::variantToJsonValue(QVariant()), QJsonValue(QJsonValue::Null));
    // Lists and maps are converted at every depth: here a map within a list within a map.
    QCOMPARE(ZibDataInfo::getJsonFromMap({ { "n", QVariantList { QVariantMap { { "x", 1.5 } } } } }),
        QByteArray(R"({"n":[{"x":1.5}]})"));
}

// A QCoreApplication is enough for SQL, translations and locales, so the test runs without a
// display.
QTEST_GUILESS_MAIN(TestZibDataInfo)
#include "tst_zibdatainfo.moc"
