/*
 * Runs the JovDatabase functions against a real SQLite file: table creation, inserts, updates,
 * reads, choice of new ids, correction of names and one connection per thread. The file and its
 * table are made once for the run, and the rows are deleted before each test function and each
 * data row, so a test starts from an empty table. Two connections meet on that file: the one
 * JovDatabase hands out does the work under test, while a separately named one looks at the
 * result, so stored values are not judged solely by the code that wrote them. A test that changes
 * the schema, the database path or the translation has to put it back itself.
 */
#include "JovDatabase.h"
#include "JovDefs.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

using Pyra::JovDatabase;

namespace {

// One line of the expected table layout; its place in the list stands for the column number. The
// default is kept as SQL text, so a text default carries its own quotes, and a null QVariant means
// the column has no default.
struct Column
{
    QString name;
    QString type;
    int notNull;
    QVariant defaultValue;
    int pk;
};

// Runs the function on a new thread of its own and waits for it to end.
void runOnNewThread(const std::function<void()> &fn)
{
    // Waiting before the scoped pointer goes out of scope matters twice: a QThread must not be
    // destroyed while it runs, and the functions passed in write to local variables of the caller
    // by reference.
    QScopedPointer<QThread> thread(QThread::create(fn));
    thread->start();
    thread->wait();
}

// The columns not given here take the table's default or stay NULL. Passing 0 for enabled imitates
// the row that a reserved id leaves behind.
QVariantMap row(const QString &id, const QString &name, int enabled = 1)
{
    return { { "Id", id }, { "Name", name }, { "Enabled", enabled } };
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name, and init() runs again before each of those
// rows.
class TestJovDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void schema();
    void createDataBaseKeepsExistingTable();
    void insertStoresConvertedValues();
    void unknownColumnRefused_data();
    void unknownColumnRefused();
    void updateColumns();
    void updateMissingRowFails_data();
    void updateMissingRowFails();
    void updateInsertsWhenMissing();
    void readRow();
    void readSomeColumns();
    void partialWriters();
    void newSubId_data();
    void newSubId();
    void reservationsAreConsecutive();
    void failedProbeIsNoFreeId();
    void failedReservationIsNotReturned();
    void correctedWindowName_data();
    void correctedWindowName();
    void correctedWindowNameFailsWithoutTable();
    void validateIds_data();
    void validateIds();
    void japaneseMessages();
    void threadsUseOwnConnections();
    void connectionEndsWithItsThread_data();
    void connectionEndsWithItsThread();
    void connectionRemovedElsewhereIsMadeAgain();

private:
    QSqlQuery fixture(const QString &sql);
    void insertRows(const QList<QVariantMap> &rows);

    QString m_dataDir;
    QString m_dbPath;
    QSqlDatabase m_fixture;
};

void TestJovDatabase::initTestCase()
{
    // The application data path is made up of the organization and application names, so both are
    // set before the path is asked for. With an empty organization the path has just one level
    // below the base directory.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(Pyra::JovDefs::ApplicationId);
    m_dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // If XDG_DATA_HOME is not set to the directory in use, the run ends here, before any directory
    // or database has been made.
    QCOMPARE(m_dataDir, qEnvironmentVariable("XDG_DATA_HOME") + "/com.morvane.Vistrela");
    QVERIFY(QDir().mkpath(m_dataDir));
    m_dbPath = m_dataDir + "/AppConfig.db";
    JovDatabase::setDatabaseFile(m_dbPath);
    QCOMPARE(JovDatabase::databaseFile(), m_dbPath);

    QString message;
    QVERIFY2(JovDatabase::createDataBase(&message), qPrintable(message));
    QVERIFY(QFile::exists(m_dbPath));

    // a connection of the test's own, to prepare and inspect rows independently
    m_fixture = QSqlDatabase::addDatabase("QSQLITE", "fixture");
    m_fixture.setDatabaseName(m_dbPath);
    QVERIFY(m_fixture.open());
}

void TestJovDatabase::init()
{
    // Deletes the rows but leaves the table, its index and any trigger in place, which is why a
    // test that adds a trigger must drop it.
    fixture("DELETE FROM AppConfig_TBL");
}

void TestJovDatabase::cleanupTestCase()
{
    // A failed check in japaneseMessages returns before that test reaches its own reset, so the
    // reset is repeated here.
    TestSupport::installTranslation(QString());
    m_fixture.close();
    // QSqlDatabase is a shared handle. The member has to let go of the connection before
    // removeDatabase(), or Qt warns that the connection is still in use.
    m_fixture = QSqlDatabase();
    QSqlDatabase::removeDatabase("fixture");
}

QSqlQuery TestJovDatabase::fixture(const QString &sql)
{
    // A statement that fails is merely logged. Tests that read rows notice it because next() then
    // returns false; statements run for their effect alone leave nothing but the warning.
    QSqlQuery query(m_fixture);
    if (!query.exec(sql))
        qWarning() << "fixture failed:" << sql << query.lastError().text();
    return query;
}

void TestJovDatabase::insertRows(const QList<QVariantMap> &rows)
{
    QSqlDatabase db = JovDatabase::getDatabase();
    // A failed insert marks the test as failed, but the check returns from this helper, not from
    // the test that called it.
    for (const QVariantMap &r : rows) {
        QString message;
        QVERIFY2(JovDatabase::insertValueToDataBase(r, db, &message), qPrintable(message));
    }
}

void TestJovDatabase::schema()
{
    const QList<Column> expected {
        { "Id", "TEXT", 1, QVariant(), 1 },
        { "Enabled", "INTEGER", 1, "1", 0 },
        { "ConfigType", "INTEGER", 1, "1", 0 },
        { "Name", "TEXT", 0, QVariant(), 0 },
        { "Version", "TEXT", 0, QVariant(), 0 },
        { "UpdateTime", "TEXT", 0, "'0000-00-00 00:00:00.000'", 0 },
        { "AutoStart", "INTEGER", 1, "0", 0 },
        { "ReferMainSettings", "INTEGER", 1, "0", 0 },
        { "Windows", "JSON", 0, QVariant(), 0 },
        { "Basic", "JSON", 0, QVariant(), 0 },
        { "Content", "JSON", 0, QVariant(), 0 },
        { "Transition", "JSON", 0, QVariant(), 0 },
        { "MotionEffect", "JSON", 0, QVariant(), 0 },
        { "Others", "JSON", 0, QVariant(), 0 },
    };
    QSqlQuery info = fixture("PRAGMA table_info('AppConfig_TBL')");
    int cid = 0;
    while (info.next()) {
        // Guards the at() below: a fifteenth column in the table would otherwise read past the end
        // of the list.
        QVERIFY(cid < expected.size());
        const Column &c = expected.at(cid);
        QCOMPARE(info.value("cid").toInt(), cid);
        QCOMPARE(info.value("name").toString(), c.name);
        QCOMPARE(info.value("type").toString(), c.type);
        QCOMPARE(info.value("notnull").toInt(), c.notNull);
        QCOMPARE(info.value("dflt_value").isNull(), c.defaultValue.isNull());
        if (!c.defaultValue.isNull())
            QCOMPARE(info.value("dflt_value").toString(), c.defaultValue.toString());
        QCOMPARE(info.value("pk").toInt(), c.pk);
        // Ties columnNumber() to the real order in the table, so a column moved in one place but
        // not in the other is noticed.
        QCOMPARE(JovDatabase::columnNumber(c.name), cid);
        ++cid;
    }
    // The check inside the loop catches surplus columns; this one catches missing ones, since the
    // loop would then simply end early with a smaller count.
    QCOMPARE(cid, 14);

    QSqlQuery index = fixture("PRAGMA index_xinfo('AppConfig_IDX')");
    QList<QStringList> keys;
    while (index.next()) {
        // index_xinfo also lists columns that SQLite adds to an index for its own use, with key
        // set to 0. Those are skipped, which leaves the columns the index was declared with.
        if (index.value("key").toInt() == 1)
            keys << QStringList { index.value("cid").toString(), index.value("name").toString(),
                index.value("desc").toString() };
    }
    // Each entry is column number, name and descending flag: Id comes first and Name second, both
    // ascending.
    QCOMPARE(keys, (QList<QStringList> { { "0", "Id", "0" }, { "3", "Name", "0" } }));

    QSqlQuery indexes = fixture("PRAGMA index_list('AppConfig_TBL')");
    bool listed = false;
    while (indexes.next()) {
        if (indexes.value("name").toString() == "AppConfig_IDX") {
            listed = true;
            QCOMPARE(indexes.value("unique").toInt(), 0);
        }
    }
    QVERIFY(listed);
}

void TestJovDatabase::createDataBaseKeepsExistingTable()
{
    insertRows({ row("WID000000001", "Main") });
    // Joins the SQL text of the whole schema into one value, so a single comparison shows whether
    // the second creation added, dropped or altered anything.
    QSqlQuery before = fixture("SELECT group_concat(sql, '|') FROM sqlite_master");
    QVERIFY(before.next());
    const QString schemaBefore = before.value(0).toString();
    // A SELECT that is neither read to its end nor finished can keep its read lock, which may hold
    // up a write from the other connection.
    before.finish();

    QString message;
    QVERIFY(JovDatabase::createDataBase(&message));
    QVERIFY(message.isEmpty());
    QSqlQuery after = fixture("SELECT group_concat(sql, '|') FROM sqlite_master");
    QVERIFY(after.next());
    QCOMPARE(after.value(0).toString(), schemaBefore);
    QSqlQuery count = fixture("SELECT COUNT(*) FROM AppConfig_TBL");
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
}

void TestJovDatabase::insertStoresConvertedValues()
{
    const QByteArray json = R"({"Rect":"0,0,640,480","Topmost":false})";
    // Nine of the fourteen columns are given. The name is empty but not null, the flags are bools
    // and the JSON is bytes, so the checks below show what each kind turns into when stored.
    QVariantMap r {
        { "Id", "WID000000011" },
        { "Enabled", 1 },
        { "ConfigType", 1 },
        { "Name", QString("") },
        { "Version", "3.0.0.0" },
        { "AutoStart", true },
        { "ReferMainSettings", false },
        { "Windows", json },
        { "Basic", QByteArray("{}") },
    };
    insertRows({ r });
    // SQLite itself is asked for the stored types, because a QVariant conversion would hide them:
    // the text '1' would pass toInt() just as well as the integer 1. The empty name has become
    // NULL, and UpdateTime, which was not given, has its default.
    QSqlQuery q
        = fixture("SELECT Name IS NULL, typeof(AutoStart), AutoStart, ReferMainSettings, typeof(Windows), "
                  "UpdateTime FROM AppConfig_TBL");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), "integer");
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(q.value(4).toString(), "blob");
    QCOMPARE(q.value(5).toString(), "0000-00-00 00:00:00.000");
    q.finish();

    QSqlDatabase db = JovDatabase::getDatabase();
    bool found = false;
    const QVariantMap back = JovDatabase::loadAndGetParamsFromDataBase(db, "WID000000011", nullptr, &found);
    QVERIFY(found);
    // The whole row comes back, including the columns that were not given, and the JSON returns
    // byte for byte as it went in.
    QCOMPARE(back.size(), 14);
    QCOMPARE(back.value("Name").toString(), QString());
    QCOMPARE(back.value("Windows").typeId(), QMetaType::QByteArray);
    QCOMPARE(back.value("Windows").toByteArray(), json);
    QVERIFY(back.value("Content").isNull());
}

// A column name cannot be bound like a value and has to stand in the SQL text, so names outside
// the table's list must be refused beforehand. The comparison minds upper and lower case: "name"
// is refused although SQLite would accept it for Name.
void TestJovDatabase::unknownColumnRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("unknown") << "Bogus";
    QTest::newRow("other case") << "name";
    QTest::newRow("injection") << "Name) VALUES ('x'); DROP TABLE AppConfig_TBL; --";
    QTest::newRow("not a row column") << "DisplayName";
}

void TestJovDatabase::unknownColumnRefused()
{
    QFETCH(QString, key);
    insertRows({ row("WID000000001", "Main") });
    QSqlDatabase db = JovDatabase::getDatabase();

    QString message;
    QVariantMap r = row("WID000000011", "Sub");
    r.insert(key, 1);
    QVERIFY(!JovDatabase::insertValueToDataBase(r, db, &message));
    QVERIFY(message.contains(key));

    message.clear();
    QVERIFY(!JovDatabase::updateDataBase({ { "Id", "WID000000001" }, { key, 1 } }, db, &message));
    QVERIFY(message.contains(key));

    message.clear();
    // Starts as true, so the check below passes only if the function itself reports the failure.
    bool ok = true;
    const QVariantMap values
        = JovDatabase::loadColumnsFromDataBase({ "Name", key }, db, "WID000000001", &message, &ok);
    QVERIFY(!ok);
    QVERIFY(values.isEmpty());
    QVERIFY(message.contains(key));

    // One row still named Main shows that neither the insert nor the update was carried out in
    // part, and that the table still exists.
    QSqlQuery q = fixture("SELECT COUNT(*), MAX(Name) FROM AppConfig_TBL");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), "Main");
}

void TestJovDatabase::updateColumns()
{
    insertRows({ row("WID000000001", "Main"), row("WID000000011", "Sub") });
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    QVERIFY2(JovDatabase::updateDataBase(
                 { { "Id", "WID000000011" }, { "Name", "Renamed" }, { "AutoStart", true } }, db, &message),
        qPrintable(message));
    QSqlQuery q = fixture("SELECT Id, Name, AutoStart FROM AppConfig_TBL ORDER BY Id");
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), "Main");
    QCOMPARE(q.value(2).toInt(), 0);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), "Renamed");
    QCOMPARE(q.value(2).toInt(), 1);

    message.clear();
    // Id selects the row to change. Without it the call is refused with a message of its own.
    QVERIFY(!JovDatabase::updateDataBase({ { "Name", "x" } }, db, &message));
    QCOMPARE(message, "This data contains no Id.");
}

void TestJovDatabase::updateMissingRowFails_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("missing") << "WID000000099";
    QTest::newRow("empty id") << "";
}

void TestJovDatabase::updateMissingRowFails()
{
    QFETCH(QString, id);
    insertRows({ row("WID000000001", "Main") });
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    // For SQL, an UPDATE that matches no row is a success, so the missing row has to be detected
    // separately. An empty id ends up in the same message, with nothing between the brackets,
    // unlike the full read, which answers "Id is empty."
    QVERIFY(!JovDatabase::updateDataBase({ { "Id", id }, { "Name", "x" } }, db, &message));
    QCOMPARE(message, QString("The record of Id (%1) was not found.").arg(id));
    QVERIFY(!JovDatabase::saveWindowName(id, "x"));
    QSqlQuery q = fixture("SELECT COUNT(*) FROM AppConfig_TBL WHERE Name='x'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestJovDatabase::updateInsertsWhenMissing()
{
    QSqlDatabase db = JovDatabase::getDatabase();
    QVariantMap full = row("WID000000011", "Full");
    full.insert("Basic", QByteArray("{\"Dir\":\"/x\"}"));
    QString message;
    // The last argument is a complete row to insert when the id does not exist yet. It goes in as
    // it is: the stored name is Full, so the columns of the first argument are not merged into it.
    QVERIFY2(
        JovDatabase::updateDataBase({ { "Id", "WID000000011" }, { "Name", "Part" } }, db, &message, full),
        qPrintable(message));
    QSqlQuery q = fixture("SELECT Name, Basic FROM AppConfig_TBL WHERE Id='WID000000011'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), "Full");
    QCOMPARE(q.value(1).toByteArray(), QByteArray("{\"Dir\":\"/x\"}"));
    q.finish();

    // present now: the given columns are updated
    QVERIFY(
        JovDatabase::updateDataBase({ { "Id", "WID000000011" }, { "Name", "Part" } }, db, &message, full));
    q = fixture("SELECT Name FROM AppConfig_TBL WHERE Id='WID000000011'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), "Part");
}

void TestJovDatabase::readRow()
{
    insertRows({ row("WID000000001", "Main") });
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    bool found = true;
    bool failed = true;
    QVERIFY(JovDatabase::loadAndGetParamsFromDataBase(db, QString(), &message, &found, &failed).isEmpty());
    QCOMPARE(message, "Id is empty.");
    QVERIFY(!found);

    // An absent row is not a failed read: found and failed are both false and the message names
    // the id. A caller can therefore tell a row that does not exist from a database that could not
    // be read.
    QVERIFY(
        JovDatabase::loadAndGetParamsFromDataBase(db, "WID000000011", &message, &found, &failed).isEmpty());
    QVERIFY(!found);
    QVERIFY(!failed);
    QCOMPARE(message, "The record of Id (WID000000011) was not found.");

    message.clear();
    const QVariantMap r
        = JovDatabase::loadAndGetParamsFromDataBase(db, "WID000000001", &message, &found, &failed);
    QVERIFY(found);
    QVERIFY(!failed);
    QVERIFY(message.isEmpty());
    // A QVariantMap returns its keys sorted, while columnNames() need not be in that order, so the
    // names are sorted before comparing.
    QCOMPARE(r.keys(), [] {
        QStringList names = JovDatabase::columnNames();
        names.sort();
        return names;
    }());
    QCOMPARE(r.value("Name").toString(), "Main");
    QCOMPARE(r.value("ConfigType").toInt(), 1);
}

void TestJovDatabase::readSomeColumns()
{
    insertRows({ row("WID000000001", "Main") });
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    bool ok = false;
    QVariantMap values
        = JovDatabase::loadColumnsFromDataBase({ "Name", "Enabled" }, db, "WID000000001", &message, &ok);
    QVERIFY(ok);
    // Comparing the whole map also shows that no column beyond those asked for, such as Id, is
    // added.
    QCOMPARE(values, (QVariantMap { { "Name", "Main" }, { "Enabled", 1 } }));

    // An empty list is an error and does not stand for all columns.
    values = JovDatabase::loadColumnsFromDataBase({}, db, "WID000000001", &message, &ok);
    QVERIFY(!ok);
    QCOMPARE(message, "To specify the columns are required.");

    // Here a missing row does turn ok to false, whereas the full read reports it through found and
    // leaves failed false.
    values = JovDatabase::loadColumnsFromDataBase({ "Name" }, db, "WID000000012", &message, &ok);
    QVERIFY(!ok);
    QVERIFY(values.isEmpty());
}

void TestJovDatabase::partialWriters()
{
    insertRows({ row("WID000000011", "Sub") });
    QVERIFY(JovDatabase::saveWindowName("WID000000011", "Named"));
    QVERIFY(JovDatabase::saveAutoStart("WID000000011", true));
    QVERIFY(JovDatabase::saveWindowInfo("WID000000011", QByteArray("{\"State\":0}")));
    // Read once after all three writers, so the name and the flag also show that a later writer
    // left the columns of the earlier ones alone.
    QSqlQuery q = fixture("SELECT Name, AutoStart, Windows, UpdateTime FROM AppConfig_TBL");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), "Named");
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toByteArray(), QByteArray("{\"State\":0}"));
    // The row was inserted with the default time stamp, whose month and day are zero and which is
    // no valid date. A valid time close to now therefore comes from the writers.
    const QDateTime written = QDateTime::fromString(q.value(3).toString(), "yyyy-MM-dd hh:mm:ss.zzz");
    QVERIFY(written.isValid());
    QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTime())) < 60);
}

// The next id is the greatest one plus one, but never below 11: with only id 1 present the answer
// is 11, not 2. Gaps are ignored at first, so 20 leads to 21 although 12 is free. After 999999999
// there is no further nine-digit number, and the search starts again at 11; with 11 and 12 taken
// it gives 13.
void TestJovDatabase::newSubId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << QStringList() << "WID000000011";
    QTest::newRow("only main") << QStringList { "WID000000001" } << "WID000000011";
    QTest::newRow("greatest 20") << QStringList { "WID000000001", "WID000000011", "WID000000020" }
                                 << "WID000000021";
    QTest::newRow("greatest 10") << QStringList { "WID000000010" } << "WID000000011";
    QTest::newRow("wraps after the last")
        << QStringList { "WID000000001", "WID000000011", "WID000000012", "WID999999999" } << "WID000000013";
    QTest::newRow("greatest unreadable") << QStringList { "WIDabc" } << "WID000000011";
}

void TestJovDatabase::newSubId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, expected);
    QList<QVariantMap> rows;
    for (const QString &id : ids)
        rows << row(id, id);
    insertRows(rows);
    QCOMPARE(JovDatabase::getNewSubId(false), expected);
    // Asking again without reserving gives the same id, because the first call stored nothing.
    QCOMPARE(JovDatabase::getNewSubId(false), expected);
}

void TestJovDatabase::reservationsAreConsecutive()
{
    insertRows({ row("WID000000001", "Main") });
    // Reserving inserts a row for the id at once, so the second call finds 11 taken and moves on
    // to 12.
    QCOMPARE(JovDatabase::getNewSubId(true), "WID000000011");
    QCOMPARE(JovDatabase::getNewSubId(true), "WID000000012");
    // A reserved row is a placeholder: disabled, with the default time stamp, and with the name,
    // version and settings groups all NULL.
    QSqlQuery q = fixture(
        "SELECT Enabled, ConfigType, AutoStart, ReferMainSettings, UpdateTime, "
        "Name IS NULL AND Version IS NULL AND Windows IS NULL AND Basic IS NULL AND Content IS NULL "
        "AND Transition IS NULL AND MotionEffect IS NULL AND Others IS NULL "
        "FROM AppConfig_TBL WHERE Id='WID000000011'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toInt(), 0);
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(q.value(4).toString(), "0000-00-00 00:00:00.000");
    QCOMPARE(q.value(5).toInt(), 1);
}

void TestJovDatabase::failedProbeIsNoFreeId()
{
    // a database without the table: every query fails, so no id may come back
    const QString otherFile = m_dataDir + "/empty.db";
    JovDatabase::setDatabaseFile(otherFile);
    QString reserved = "unset";
    QString probed = "unset";
    // The main thread already has a connection that earlier tests used with the usual file. A new
    // thread gets one of its own, made while the other path is set.
    runOnNewThread([&] {
        reserved = JovDatabase::getNewSubId(true);
        probed = JovDatabase::getNewSubId(false);
    });
    // Put back before the checks, since a failing one returns at once and the following tests
    // would then work on the wrong file.
    JovDatabase::setDatabaseFile(m_dbPath);
    QCOMPARE(reserved, QString());
    QCOMPARE(probed, QString());
}

void TestJovDatabase::failedReservationIsNotReturned()
{
    insertRows({ row("WID000000001", "Main") });
    // The trigger refuses inserts but not queries, so a free id can still be found and only
    // storing it fails. The row for Main has to be inserted before this.
    fixture("CREATE TRIGGER refuse BEFORE INSERT ON AppConfig_TBL BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QString id = JovDatabase::getNewSubId(true);
    // Dropped ahead of the checks, so that a failing one cannot leave it behind to refuse the
    // inserts of later tests.
    fixture("DROP TRIGGER refuse");
    QCOMPARE(id, QString());
    QSqlQuery q = fixture("SELECT COUNT(*) FROM AppConfig_TBL");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

// A free name is kept; a taken one gets a space and the first free number. With the name and its "
// 2" form present the answer ends in " 1", so gaps are filled, unlike with ids. Rows that are
// merely reserved do not count as taking a name, and names that differ in case are different
// names.
void TestJovDatabase::correctedWindowName_data()
{
    QTest::addColumn<QList<QVariantMap>>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString n = "New Sub Window";
    QTest::newRow("free") << QList<QVariantMap> { row("WID000000001", "Main") } << n << n;
    QTest::newRow("taken twice") << QList<QVariantMap> { row("WID000000011", n),
        row("WID000000012", n + " 1") }
                                 << n << n + " 2";
    QTest::newRow("taken once") << QList<QVariantMap> { row("WID000000011", n) } << n << n + " 1";
    QTest::newRow("only reserved row") << QList<QVariantMap> { row("WID000000011", n, 0) } << n << n;
    QTest::newRow("other case") << QList<QVariantMap> { row("WID000000011", n.toLower()) } << n << n;
    QTest::newRow("gap") << QList<QVariantMap> { row("WID000000011", n), row("WID000000012", n + " 2") } << n
                         << n + " 1";
}

void TestJovDatabase::correctedWindowName()
{
    QFETCH(QList<QVariantMap>, rows);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    insertRows(rows);
    QSqlDatabase db = JovDatabase::getDatabase();
    bool ok = false;
    QCOMPARE(JovDatabase::getCorrectedWindowName(db, name, &ok), expected);
    QVERIFY(ok);
}

void TestJovDatabase::correctedWindowNameFailsWithoutTable()
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "notable");
    db.setDatabaseName(m_dataDir + "/notable.db");
    bool ok = true;
    // On failure the name comes back unchanged, exactly as a free name would, so ok is the sole
    // sign that nothing could be looked up.
    QCOMPARE(JovDatabase::getCorrectedWindowName(db, "Window", &ok), "Window");
    QVERIFY(!ok);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("notable");
}

// A valid id has the prefix in either case and exactly nine digits. 11 to 999999999 are sub ids, 1
// is the main id, and 2 to 10 are neither. An empty id counts as the main one. The sign and blank
// rows have nine characters after the prefix, and a plain number conversion would read both as 11,
// so the characters themselves have to be digits.
void TestJovDatabase::validateIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<bool>("main");
    QTest::newRow("first sub") << "WID000000011" << true << false;
    QTest::newRow("lower case sub") << "wid000000011" << true << false;
    QTest::newRow("last sub") << "WID999999999" << true << false;
    QTest::newRow("ten") << "WID000000010" << false << false;
    QTest::newRow("two") << "WID000000002" << false << false;
    QTest::newRow("eight digits") << "WID00000011" << false << false;
    QTest::newRow("ten digits") << "WID0000000011" << false << false;
    QTest::newRow("other prefix") << "XID000000011" << false << false;
    QTest::newRow("sign") << "WID+00000011" << false << false;
    QTest::newRow("blank") << "WID 00000011" << false << false;
    QTest::newRow("main") << "WID000000001" << false << true;
    QTest::newRow("main lower case") << "wid000000001" << false << true;
    QTest::newRow("empty") << "" << false << true;
}

void TestJovDatabase::validateIds()
{
    QFETCH(QString, id);
    QFETCH(bool, sub);
    QFETCH(bool, main);
    QCOMPARE(JovDatabase::validateAsSubId(id), sub);
    QCOMPARE(JovDatabase::validateAsMainId(id), main);
}

void TestJovDatabase::japaneseMessages()
{
    // Messages are translated at the moment they are made, so the translation has to be in place
    // before the calls. The id and the column name must still be filled into the translated text.
    QVERIFY(TestSupport::installTranslation("ja"));
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    QVERIFY(!JovDatabase::updateDataBase({ { "Name", "x" } }, db, &message));
    QCOMPARE(message, QString::fromUtf8("このデータにはIDが含まれていません。"));
    QVERIFY(!JovDatabase::updateDataBase({ { "Id", "WID000000099" }, { "Name", "x" } }, db, &message));
    QCOMPARE(message, QString::fromUtf8("ID(WID000000099)のレコードが見つかりませんでした。"));
    QVERIFY(!JovDatabase::insertValueToDataBase({ { "Bogus", 1 } }, db, &message));
    QCOMPARE(message, QString::fromUtf8("カラム(Bogus)は設定用のテーブルにありません。"));
    QVERIFY(TestSupport::installTranslation(QString()));
}

void TestJovDatabase::threadsUseOwnConnections()
{
    insertRows({ row("WID000000011", "A"), row("WID000000012", "B") });
    const QString mainName = JovDatabase::createConnectionIdForCurrentThread();
    QCOMPARE(mainName,
        QString("id-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(qint64(quintptr(QThread::currentThreadId()))));

    // Each thread writes to its own element, and the main thread reads them after both have ended,
    // so no lock is needed.
    struct Result
    {
        QString connection;
        int failures = 0;
    };
    Result results[2];
    // Both threads first open their connections and report ready, then are released together. This
    // makes their writes overlap, and as both are alive at the same time they cannot share a
    // native thread id, which is part of the connection name.
    QSemaphore ready;
    QSemaphore go;
    auto work = [&](int index, const QString &id) {
        Result &r = results[index];
        QSqlDatabase db = JovDatabase::getDatabase();
        r.connection = db.connectionName();
        ready.release();
        go.acquire();
        // Each round writes the thread's own row and reads it back. A write refused because the
        // other thread holds the database counts as a failure, and so does reading back any other
        // name.
        for (int i = 0; i < 100; ++i) {
            const QString name = QString("%1-%2").arg(id).arg(i);
            if (!JovDatabase::updateDataBase({ { "Id", id }, { "Name", name } }, db))
                ++r.failures;
            bool ok = false;
            const QVariantMap v = JovDatabase::loadColumnsFromDataBase({ "Name" }, db, id, nullptr, &ok);
            if (!ok || v.value("Name").toString() != name)
                ++r.failures;
        }
    };
    QScopedPointer<QThread> a(QThread::create(work, 0, QString("WID000000011")));
    QScopedPointer<QThread> b(QThread::create(work, 1, QString("WID000000012")));
    a->start();
    b->start();
    ready.acquire(2);
    go.release(2);
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));

    QCOMPARE(results[0].failures, 0);
    QCOMPARE(results[1].failures, 0);
    QVERIFY(results[0].connection.startsWith(QString("id-%1-").arg(QCoreApplication::applicationPid())));
    QVERIFY(results[0].connection != results[1].connection);
    QVERIFY(results[0].connection != mainName);
    // The last round has the number 99, so each row must end with that suffix and with the id of
    // its own thread.
    QSqlQuery q = fixture("SELECT Name FROM AppConfig_TBL ORDER BY Id");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), "WID000000011-99");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), "WID000000012-99");
}

void TestJovDatabase::connectionEndsWithItsThread_data()
{
    QTest::addColumn<bool>("qtThread");
    QTest::newRow("QThread") << true;
    QTest::newRow("std::thread") << false;
}

void TestJovDatabase::connectionEndsWithItsThread()
{
    QFETCH(bool, qtThread);
    insertRows({ row("WID000000001", "Main") });
    // threads started one after another often get the native id of the one before
    QStringList names;
    int usable = 0;
    for (int i = 0; i < 4; ++i) {
        // The name list and the counter are shared by reference without a lock, because each
        // thread has ended before the next one starts.
        auto work = [&] {
            QSqlDatabase db = JovDatabase::getDatabase();
            names << db.connectionName();
            bool ok = false;
            const QVariantMap v
                = JovDatabase::loadColumnsFromDataBase({ "Name" }, db, "WID000000001", nullptr, &ok);
            if (ok && v.value("Name").toString() == "Main")
                ++usable;
        };
        if (qtThread) {
            runOnNewThread(work);
        } else {
            std::thread t(work);
            t.join();
        }
        // The connection must be gone once its thread has ended, whether Qt or the standard
        // library started it. If it stayed, a later thread with the same native id would get the
        // same name and pick up a connection made in another thread, which Qt does not allow.
        QVERIFY(!QSqlDatabase::contains(names.last()));
    }
    QCOMPARE(usable, 4);
    // removeDuplicates() returns how many names it removed. Zero means four different thread ids,
    // so the reuse case did not occur; the system decides that, hence a note and not a failure.
    if (names.removeDuplicates() == 0)
        qInfo("no native thread id was reused in this run");
}

void TestJovDatabase::connectionRemovedElsewhereIsMadeAgain()
{
    insertRows({ row("WID000000001", "Main") });
    bool valid = false;
    bool usable = false;
    // Runs on its own thread so that the main thread's connection is not the one removed. The
    // results go into variables because a failed check inside the function would merely return
    // from it.
    runOnNewThread([&] {
        const QString name = JovDatabase::createConnectionIdForCurrentThread();
        // The handle is a temporary that is gone at the end of the statement, so no copy is in use
        // when the connection is removed.
        JovDatabase::getDatabase().close();
        QSqlDatabase::removeDatabase(name);

        // Asking again has to register a connection under the same name and open it, not hand out
        // what remains of the removed one.
        QSqlDatabase db = JovDatabase::getDatabase();
        valid = db.isValid() && QSqlDatabase::contains(name);
        bool ok = false;
        const QVariantMap v
            = JovDatabase::loadColumnsFromDataBase({ "Name" }, db, "WID000000001", nullptr, &ok);
        usable = ok && v.value("Name").toString() == "Main";
    });
    QVERIFY(valid);
    QVERIFY(usable);
}

// Creates a QCoreApplication, which loading the SQL driver plugin needs, but no GUI application,
// so the test runs without a display.
QTEST_GUILESS_MAIN(TestJovDatabase)
#include "tst_jovdatabase.moc"
