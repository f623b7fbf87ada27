/*
 * Runs ProcessInfoModel against small SQLite settings files and fake player processes, and checks
 * its rows, messages and signals. A test writes the settings file, sets the target windows in
 * Config, builds the model on the same directory, and calls initialize() and then updateInfoList()
 * to fill the rows. Tests that need monitoring go on to startManager(), whose effects arrive
 * through the event loop, so they are awaited with QTRY macros or signal spies. Such tests end
 * with quitManager() and a wait for allThreadFinished before the model leaves scope. The directory
 * is new for each test and data row, while Config and the fake players are shared by the whole
 * run.
 */
#include "Config.h"
#include "FakePlayers.h"
#include "Manager.h"
#include "ProcessInfoModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <signal.h>

namespace {

// One row of AppConfig_TBL, bound as it stands. The rows() test shows what the model makes of it:
// Enabled must be 1 for the row to be listed (0 and 2 are dropped), and ConfigType 0 is shown as
// "Main Window" whatever name is stored.
struct Row
{
    QString id;
    int enabled;
    int configType;
    QString name;
    int autoStart;
    QString updateTime;
};

// Runs the statements on a connection of its own to the file.
bool runSql(const QString &path, const QStringList &statements, QString *error = nullptr)
{
    // Gives each call its own connection name (fixture-1, fixture-2 and so on), since adding a
    // connection under a name in use would replace the existing one.
    static int serial = 0;
    const QString name = QStringLiteral("fixture-%1").arg(++serial);
    bool ok = true;
    {
        // The inner scope destroys db and the queries before removeDatabase() below, which
        // complains about a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // Stops at the first failing statement, so later statements don't run on a half-built
            // file.
            if (!ok || !query.exec(statement)) {
                if (error)
                    *error = query.lastError().text();
                ok = false;
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Reads the table definition from the Qt resources, so the fixtures use the same script as the
// resource holds. A failed open gives an empty string, which initTestCase() turns into a failure.
QString createTableScript()
{
    QFile file(":/SQL/CreateTableAppConfig.sql");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the table through runSql() and then inserts the rows on a second connection. The result
// is false if the table, the open or an insert failed.
bool createSettings(const QString &path, const QList<Row> &rows)
{
    // A fixed name is enough here because the connection is removed again before the function
    // returns.
    const QString name = QStringLiteral("rows");
    bool ok = runSql(path, { createTableScript() });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        // The short circuit keeps the first failure: once ok is false, neither open() nor a later
        // exec() is called, and ok stays false.
        ok = ok && db.open();
        for (const Row &row : rows) {
            QSqlQuery query(db);
            query.prepare("INSERT INTO AppConfig_TBL (Id, Enabled, ConfigType, Name, AutoStart, UpdateTime) "
                          "VALUES (:Id, :Enabled, :ConfigType, :Name, :AutoStart, :UpdateTime)");
            query.bindValue(":Id", row.id);
            query.bindValue(":Enabled", row.enabled);
            query.bindValue(":ConfigType", row.configType);
            query.bindValue(":Name", row.name);
            query.bindValue(":AutoStart", row.autoStart);
            query.bindValue(":UpdateTime", row.updateTime);
            ok = ok && query.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Records the model's messages in order of arrival. Passing this as the connection's context makes
// the lambda run in the thread of this object, even if the signal comes from another one, and ends
// the connection when the object is destroyed. The tests declare it after the model, so it goes
// first.
struct Messages : QObject
{
    QList<QPair<QString, JovPmDefs::MessageTypes>> list;
    explicit Messages(ProcessInfoModel *model)
    {
        connect(model, &ProcessInfoModel::sendMessage, this,
                [this](const QString &msg, JovPmDefs::MessageTypes type) { list.append({ msg, type }); });
    }
    [[nodiscard]] QStringList texts() const
    {
        QStringList result;
        for (const auto &message : list)
            result.append(message.first);
        return result;
    }
    // Counts whole, exact texts, so a message that merely contains the text is not counted.
    [[nodiscard]] int count(const QString &text) const { return int(texts().count(text)); }
    [[nodiscard]] bool hasCritical() const
    {
        for (const auto &message : list) {
            if (message.second == JovPmDefs::Critical)
                return true;
        }
        return false;
    }
};

} // namespace

// QtTest runs the private slots in order of declaration and calls init() and cleanup() around each
// test function and each data row, so the six rows of databaseCheck() get six directories.
class TestProcessInfoModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void databaseCheck_data();
    void databaseCheck();
    void startAfterThePlayerMadeItsSettings();
    void rows();
    void readWaitsForTheWriter();
    void checkBoxFollowsTheSupervisor();
    void allAndPartialSignals();
    void stopAndStartManager();
    void monitoredWindowEndToEnd();

private:
    // The model is given the directory only. databaseCheck() compares its databasePath() with this
    // path, so the file name must match the one the model uses.
    QString dbPath() const { return m_dir->filePath("AppConfig.db"); }
    // Replaced by init() for each test; null between tests.
    QTemporaryDir *m_dir = nullptr;
    // Made once in initTestCase(); cleanup() kills its processes but keeps the object for the next
    // test.
    FakePlayers *m_players = nullptr;
};

// A failure here keeps QtTest from running the test functions, so a resource that was not linked
// in shows up once and not as a row of odd failures.
void TestProcessInfoModel::initTestCase()
{
    QVERIFY(!createTableScript().isEmpty());
    m_players = new FakePlayers;
}

// The new directory is empty, so each test starts without a settings file. The path is set before
// load() is called.
void TestProcessInfoModel::init()
{
    m_dir = new QTemporaryDir;
    Config::setAppDataFolderPath(m_dir->path());
    Config::load();
}

// Runs after a failed test too, so players left by an early return are killed here. Deleting the
// QTemporaryDir also removes the directory with its settings file.
void TestProcessInfoModel::cleanup()
{
    m_players->killAll();
    delete m_dir;
    m_dir = nullptr;
}

void TestProcessInfoModel::databaseCheck_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expected"); // any one of these, as a Critical message
    QTest::newRow("missing") << "missing" << QStringList { "The settings of Vistrela does not exist." };
    QTest::newRow("text file") << "text" << QStringList { "The settings of Vistrela is probably corrupted." };
    QTest::newRow("no table") << "notable" << QStringList { "The settings of Vistrela is not initialized." };
    QTest::newRow("column missing") << "nocolumn" << QStringList { "The settings of Vistrela is not initialized." };
    // Two texts are accepted for a directory in place of the file, since the failure may be
    // reported as either.
    QTest::newRow("directory") << "directory"
                               << QStringList { "The settings of Vistrela can not be opened.",
                                                "The settings of Vistrela is probably corrupted." };
    // An empty list stands for a check that succeeds; the test below branches on
    // expected.isEmpty().
    QTest::newRow("good") << "good" << QStringList {};
}

// Builds the fixture named by the data row, then follows the model through the check, the listing
// and two starts. "missing" matches no branch below, so no file is made for it.
void TestProcessInfoModel::databaseCheck()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    if (fixture == "text") {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 55 characters repeated 40 times give 2200 bytes, well past the 100-byte header of an
        // SQLite file. SQLite doesn't notice such content on opening but on the first read.
        file.write(QByteArray("These are no settings, just some words in a text file.\n").repeated(40));
    } else if (fixture == "notable") {
        QVERIFY(runSql(dbPath(), { "CREATE TABLE Other (Id TEXT)" }));
    } else if (fixture == "nocolumn") {
        // AutoStart is the column left out. A table of the right name is therefore not enough to
        // pass, and the message is the same as for no table.
        QVERIFY(runSql(dbPath(), { "CREATE TABLE AppConfig_TBL (Id TEXT NOT NULL UNIQUE, Enabled INTEGER, "
                                   "ConfigType INTEGER, Name TEXT, UpdateTime TEXT)" }));
    } else if (fixture == "directory") {
        QVERIFY(QDir().mkpath(dbPath()));
    } else if (fixture == "good") {
        QVERIFY(createSettings(dbPath(), { { "WID000000001", 1, 0, "Main", 0, "2026-12-15 09:05:00.000" } }));
    }
    // Keeps the bytes of the text file for the comparison further down, which shows that the check
    // and the listing leave a foreign file unchanged.
    const QByteArray before = fixture == "text" ? [this] {
        QFile file(dbPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }() : QByteArray();

    ProcessInfoModel model(m_dir->path());
    // Watches the model's signals from here on and reports inconsistent rows or indexes as test
    // failures.
    QAbstractItemModelTester tester(&model);
    Messages messages(&model);
    const bool ok = model.initialize();
    QCOMPARE(model.databasePath(), dbPath());
    QCOMPARE(messages.list.first().first, QString("Initializing..."));
    QCOMPARE(messages.list.first().second, JovPmDefs::Information);
    if (expected.isEmpty()) {
        QVERIFY(ok);
        QVERIFY(!messages.hasCritical());
    } else {
        QVERIFY(!ok);
        // Exactly two messages: "Initializing..." and one Critical. A second error for the same
        // cause would fail here.
        QCOMPARE(messages.list.size(), 2);
        QVERIFY2(expected.contains(messages.list.at(1).first), qPrintable(messages.list.at(1).first));
        QCOMPARE(messages.list.at(1).second, JovPmDefs::Critical);
    }
    // Listing is tried after a failed check as well. It must return false and leave the model
    // empty.
    const bool listed = model.updateInfoList();
    QCOMPARE(listed, fixture == "good");
    QCOMPARE(model.rowCount(), fixture == "good" ? 1 : 0);
    if (fixture == "missing") {
        // By default SQLite creates a missing file when it opens one, so this guards against the
        // monitor leaving an empty settings file where the player expects none.
        QVERIFY(!QFileInfo::exists(dbPath()));
        QCOMPARE(messages.list.last().first, QString("Unable to open the settings of Vistrela."));
    }
    if (fixture == "text") {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
    // The false argument keeps database() from opening the connection itself, so this tells
    // whether the model left it open.
    QVERIFY(!QSqlDatabase::database(ProcessInfoModel::getDatabaseConnectionName(), false).isOpen());

    // a failed check: the supervisor is made but not started; every later start checks again
    Config::setTargetInfoList(QMap<QString, ProcessInfo>());
    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    messages.list.clear();
    model.startManager();
    // The supervisor appears some time after startManager() returns, so it has to be awaited
    // before the second start.
    QTRY_VERIFY(model.manager());
    model.startManager();
    if (!expected.isEmpty()) {
        // Two starts have left just two messages, one "Initializing..." and one Critical, so the
        // check ran once over both calls. In the good case below, each start gives its own
        // "Started Monitoring.".
        QCOMPARE(messages.list.size(), 2);
        QCOMPARE(messages.list.first().first, QString("Initializing..."));
        QVERIFY2(expected.contains(messages.list.at(1).first), qPrintable(messages.list.at(1).first));
        QVERIFY(!model.initialized());
        // Gives a wrongly started supervisor time to leave Idle before its state is compared.
        QTest::qWait(100);
        QCOMPARE(model.manager()->state(), Manager::Idle);
    } else {
        QCOMPARE(messages.texts(), (QStringList { "Started Monitoring.", "Started Monitoring." }));
    }
    model.quitManager();
    // wait() counts signals that arrive after it is called, so allThreadFinished must come through
    // the event loop and not from within quitManager().
    QVERIFY(finished.wait(5000));
}

// The player makes its settings after the monitor has looked for them: the next start finds them,
// lists the windows and monitors those the settings file names.
void TestProcessInfoModel::startAfterThePlayerMadeItsSettings()
{
    const QString wid = QStringLiteral("WID000000002");
    // The target is named before its row exists, and Config keeps it until the settings file turns
    // up.
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo(wid, {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    Messages messages(&model);
    QVERIFY(!model.initialize());
    model.updateInfoList();
    model.startManager();
    QTRY_VERIFY(model.manager());
    QCOMPARE(model.rowCount(), 0);

    QVERIFY(m_players->start(wid));
    QVERIFY(createSettings(dbPath(), { { "WID000000001", 1, 0, "Main", 0, "2026-12-15 09:05:00.000" },
                                       { wid, 1, 1, "Lobby", 0, "2026-12-15 09:05:00.000" } }));
    messages.list.clear();
    // updateInfoList() is not called again, so the two rows expected below must come from this
    // start, which repeats the check and then reads the table.
    model.startManager();
    QVERIFY(model.initialized());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(messages.count("Started Monitoring."), 1);
    QVERIFY(!messages.hasCritical());
    QTRY_COMPARE(model.manager()->state(), Manager::Running);
    // Row 1 is the Lobby window because the rows are ordered by Id. WID000000001 is not in the
    // target list and so is missing from the monitored keys below.
    QTRY_COMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTRY_VERIFY_WITH_TIMEOUT(messages.count(QStringLiteral("Vistrela (%1) is working.").arg(wid)) == 1, 10000);
    QCOMPARE(model.getMonitoringInfoList().keys(), QStringList { wid });

    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    model.quitManager();
    QVERIFY(finished.wait(5000));
}

void TestProcessInfoModel::rows()
{
    // The Ids are inserted out of order as 3, 1, 2, 4, 10. With Enabled at 0 for 2 and at 2 for 4,
    // the model should list 1, 3, 10.
    QVERIFY(createSettings(dbPath(), {
                                         { "WID000000003", 1, 1, "Lobby", 1, "2026-12-15 09:05:00.000" },
                                         { "WID000000001", 1, 0, "Anything", 0, "2026-12-14 08:00:00.000" },
                                         { "WID000000002", 0, 1, "Disabled", 0, "2026-12-14 08:00:00.000" },
                                         { "WID000000004", 2, 1, "Enabled 2", 0, "2026-12-14 08:00:00.000" },
                                         { "WID000000010", 1, 1, "Hall", 0, "2026-12-16 10:00:00.000" },
                                     }));
    // WID000000009 has no row in the table, so the monitored list must hold WID000000003 alone.
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo("WID000000003", {}, true, {}, 0, JovPmDefs::Unmonitoring),
                                                   ProcessInfo("WID000000009", {}, true, {}, 0, JovPmDefs::Unmonitoring) });
    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.initialize());
    QVERIFY(model.updateInfoList());

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data().toString();
    QCOMPARE(ids, (QStringList { "WID000000001", "WID000000003", "WID000000010" }));
    QCOMPARE(model.index(0, 1).data().toString(), QString("Main Window"));
    QCOMPARE(model.index(1, 1).data().toString(), QString("Lobby"));
    // The internal id is the number within the Id: WID000000010 gives 10, although the row is 2.
    QCOMPARE(model.index(2, 0).internalId(), quintptr(10));
    // Column 2 shows AutoStart and not the Enabled column: row 1 has AutoStart 1, row 0 has 0, and
    // both have Enabled 1.
    QCOMPARE(model.index(1, 2).data().toString(), QString("Enabled"));
    QCOMPARE(model.index(0, 2).data().toString(), QString("Disabled"));
    QCOMPARE(model.index(1, 3).data().toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(9, 5)));

    QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QString("Unmonitoring"));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Check state belongs to column 0; other columns must return an invalid variant, or views
    // would draw a box there.
    QVERIFY(!model.index(0, 1).data(Qt::CheckStateRole).isValid());
    QCOMPARE(model.getMonitoringInfoList().keys(), QStringList { "WID000000003" });

    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Window ID"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Update"));
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
    // With 3 rows and 4 columns, row 3 and column 4 are the first ones out of range.
    QVERIFY(!model.index(3, 0).isValid());
    QVERIFY(!model.index(0, 4).isValid());

    // The lookup is case-sensitive and writes the row number on a match only: -1 survives the
    // lower-case Id, and the exact Id then sets 1.
    qint64 row = -1;
    QVERIFY(!model.getProcessInfo("wid000000003", &row).isValid());
    QCOMPARE(row, qint64(-1));
    QCOMPARE(model.getProcessInfo("WID000000003", &row).name(), QString("Lobby"));
    QCOMPARE(row, qint64(1));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setProcessState("WID000000003", JovPmDefs::Running));
    // Setting the state a row already has returns false and emits nothing, hence one dataChanged
    // for two calls.
    QVERIFY(!model.setProcessState("WID000000003", JovPmDefs::Running));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString("Running"));
}

// A reader that meets a locked file has to wait for the lock and then succeed, not report an
// error.
void TestProcessInfoModel::readWaitsForTheWriter()
{
    QVERIFY(createSettings(dbPath(), { { "WID000000001", 1, 0, "Main", 0, "2026-12-15 09:05:00.000" } }));
    ProcessInfoModel model(m_dir->path());
    QVERIFY(model.initialize());

    // another process's write transaction holds the file for a moment
    QSemaphore locked;
    const QString path = dbPath();
    QFuture<bool> writer = QtConcurrent::run([path, &locked] {
        bool ok = false;
        {
            // The connection is made, used and removed inside the worker, because a QSqlDatabase
            // may be used only in the thread that created it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
            db.setDatabaseName(path);
            ok = db.open();
            QSqlQuery query(db);
            ok = ok && query.exec("BEGIN EXCLUSIVE") && query.exec("UPDATE AppConfig_TBL SET Name='Busy'");
            // Released even if the statements failed, so the test thread doesn't sit out its
            // timeout; the failure comes back through the result.
            locked.release();
            QThread::msleep(800);
            // COMMIT stands first so that it runs whatever ok holds.
            ok = query.exec("COMMIT") && ok;
            db.close();
        }
        QSqlDatabase::removeDatabase("writer");
        return ok;
    });
    // Reading starts only once the lock is held; otherwise the read could slip in before the
    // writer.
    QVERIFY(locked.tryAcquire(1, 5000));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(model.updateInfoList());
    // The lock lasts about 800 ms, but part of that may pass before the timer starts. 300 ms
    // leaves room for this and is still far longer than an unblocked read of one row.
    QVERIFY(timer.elapsed() >= 300);
    // result() blocks until the worker has ended.
    QVERIFY(writer.result());
    QCOMPARE(model.rowCount(), 1);
}

// Ticking the box sends a request and changes nothing by itself. The box follows once the
// supervisor has taken the target on or let it go, which is why each click is checked twice: at
// once for the old state, then with QTRY for the new one.
void TestProcessInfoModel::checkBoxFollowsTheSupervisor()
{
    QVERIFY(createSettings(dbPath(), {
                                         { "WID000000002", 1, 1, "Lobby", 0, "2026-12-15 09:05:00.000" },
                                         { "wid000000005", 1, 1, "Lower case", 0, "2026-12-15 09:05:00.000" },
                                     }));
    Config::setStartMonitoringAtStartup(false);
    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.initialize() && model.updateInfoList());
    // Upper case sorts before lower case, so the row "wid000000005" comes second.
    QCOMPARE(model.index(0, 0).data().toString(), QString("WID000000002"));
    model.startManager();
    QSignalSpy requests(&model, &ProcessInfoModel::requestToAddMonitoringTarget);
    QSignalSpy partial(&model, &ProcessInfoModel::partialTargetsMonitored);

    QVERIFY(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QString("WID000000002"));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QTRY_COMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QString("Ready"));
    // One of two rows is monitored, which counts as partial.
    QCOMPARE(partial.size(), 1);

    // the lower-case row is asked for as "WID000000005", which never matches it
    QVERIFY(model.setData(model.index(1, 0), int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(requests.at(1).at(0).toString(), QString("WID000000005"));
    // Nothing is expected to happen, so there is no signal to wait for; the pause gives a wrong
    // change time to show.
    QTest::qWait(500);
    QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Edits outside column 0 or in another role than the check state are refused.
    QVERIFY(!model.setData(model.index(0, 1), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(!model.setData(model.index(0, 0), "x", Qt::EditRole));

    QVERIFY(model.setData(model.index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTRY_COMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QString("Unmonitoring"));

    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    model.quitManager();
    QVERIFY(finished.wait(5000));
    // Config outlives the test, so the switch is put back for the tests that follow.
    Config::setStartMonitoringAtStartup(true);
}

// Walks two rows through the monitored counts 1, 2, 1, 0 and expects partial, all, partial, none.
// Each signal is awaited before the next request, since requests are handled later and the counts
// could otherwise not be tied to a step.
void TestProcessInfoModel::allAndPartialSignals()
{
    QVERIFY(createSettings(dbPath(), {
                                         { "WID000000002", 1, 1, "A", 0, "2026-12-15 09:05:00.000" },
                                         { "WID000000003", 1, 1, "B", 0, "2026-12-15 09:05:00.000" },
                                     }));
    Config::setStartMonitoringAtStartup(false);
    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.initialize() && model.updateInfoList());
    model.startManager();
    QSignalSpy all(&model, &ProcessInfoModel::allTargetsMonitored);
    QSignalSpy none(&model, &ProcessInfoModel::allTargetsUnmonitored);
    QSignalSpy partial(&model, &ProcessInfoModel::partialTargetsMonitored);

    model.addMonitoringTarget("WID000000003");
    QTRY_COMPARE(partial.size(), 1);
    model.addMonitoringAllTargets();
    QTRY_COMPARE(all.size(), 1);
    // WID000000003 was monitored already; adding all targets must not list it twice.
    QCOMPARE(model.getMonitoringInfoList().keys(), (QStringList { "WID000000002", "WID000000003" }));
    model.removeMonitoringTarget("WID000000002");
    QTRY_COMPARE(partial.size(), 2);
    model.removeMonitoringAllTargets();
    QTRY_COMPARE(none.size(), 1);
    QVERIFY(model.getMonitoringInfoList().isEmpty());

    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    model.quitManager();
    QVERIFY(finished.wait(5000));
    Config::setStartMonitoringAtStartup(true);
}

// With monitoring at startup switched off, the first start announces nothing. The explicit start
// after stopManager() does run monitoring, although the switch is still off.
void TestProcessInfoModel::stopAndStartManager()
{
    QVERIFY(createSettings(dbPath(), {
                                         { "WID000000002", 1, 1, "A", 0, "2026-12-15 09:05:00.000" },
                                         { "WID000000003", 1, 1, "B", 0, "2026-12-15 09:05:00.000" },
                                     }));
    Config::setStartMonitoringAtStartup(false);
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo("WID000000002", {}, false, {}, 0, JovPmDefs::Unmonitoring) });
    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    Messages messages(&model);
    QSignalSpy states(&model, &ProcessInfoModel::managerStateChanged);
    QVERIFY(model.initialize() && model.updateInfoList());
    model.startManager();
    QVERIFY(!messages.texts().contains("Started Monitoring."));
    QVERIFY(model.setProcessState("WID000000002", JovPmDefs::Stopped));

    model.stopManager();
    QCOMPARE(messages.list.last().first, QString("Stopped Monitoring."));
    QCOMPARE(messages.list.last().second, JovPmDefs::Warning);
    // Row 0, named in the target list and set to Stopped above, returns to Ready; row 1, which is
    // neither, stays Unmonitoring.
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QString("Ready"));
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString("Unmonitoring"));
    // last() needs a non-empty list, so the first state signal is awaited before it is read.
    QTRY_VERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).value<Manager::States>(), Manager::Stopped);

    model.startManager();
    QCOMPARE(messages.list.last().first, QString("Started Monitoring."));
    QTRY_COMPARE(states.last().at(0).value<Manager::States>(), Manager::Running);

    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    model.quitManager();
    QVERIFY(finished.wait(5000));
    Config::setStartMonitoringAtStartup(true);
}

// Follows one window through a whole cycle: found working, killed, reported down, started again
// and found working a second time. Then the supervisor is shut down.
void TestProcessInfoModel::monitoredWindowEndToEnd()
{
    const QString wid = QStringLiteral("WID000000002");
    QProcess *fake = m_players->start(wid);
    QVERIFY(fake);
    // The player must be up before monitoring begins, so that the first message about it is "is
    // working" and not "is down".
    QVERIFY(m_players->waitForStarts(wid, 1));
    QVERIFY(createSettings(dbPath(), {
                                         { "WID000000001", 1, 0, "Main", 0, "2026-12-15 09:05:00.000" },
                                         { wid, 1, 1, "Lobby", 1, "2026-12-15 09:05:00.000" },
                                     }));
    Config::setTargetInfoList(QList<ProcessInfo> { ProcessInfo(wid, {}, true, {}, 0, JovPmDefs::Unmonitoring) });

    ProcessInfoModel model(m_dir->path());
    QAbstractItemModelTester tester(&model);
    Messages messages(&model);
    QSignalSpy finished(&model, &ProcessInfoModel::allThreadFinished);
    QVERIFY(model.initialize());
    QVERIFY(model.updateInfoList());
    model.startManager();
    QCOMPARE(messages.list.last().first, QString("Started Monitoring."));
    QCOMPARE(messages.list.last().second, JovPmDefs::Notice);

    const QString working = QStringLiteral("Vistrela (WID000000002) is working.");
    const QString down = QStringLiteral("Vistrela (WID000000002) is down.");
    const QString starting = QStringLiteral("Starting up Vistrela (WID000000002)...");
    QTRY_COMPARE(messages.count(working), 1);
    // The pause shows that a player that keeps running is reported once, not again on later
    // checks.
    QTest::qWait(2500);
    QCOMPARE(messages.count(working), 1);
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString("Running"));
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QString("Unmonitoring"));

    ::kill(pid_t(fake->processId()), SIGKILL);
    // SIGKILL can't be handled, so the player ends abruptly. Waiting also lets QProcess reap the
    // child, which would otherwise linger as a zombie under its old process id.
    QVERIFY(fake->waitForFinished(2000));
    QTRY_VERIFY_WITH_TIMEOUT(messages.count(starting) == 1, 10000);
    // The order is judged on one snapshot. indexOf() finds the first match, so a later second "is
    // working" doesn't disturb the comparison, and the counts rule out -1 for a missing text.
    const QStringList texts = messages.texts();
    QCOMPARE(messages.count(down), 1);
    QVERIFY(texts.indexOf(working) < texts.indexOf(down));
    QVERIFY(texts.indexOf(down) < texts.indexOf(starting));
    QCOMPARE(messages.list.at(texts.indexOf(down)).second, JovPmDefs::Warning);
    QCOMPARE(messages.list.at(texts.indexOf(starting)).second, JovPmDefs::Information);
    // The second report shows that the supervisor's own start brought the player back; the test
    // starts none itself.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(working), 2, 8000);
    QVERIFY(!messages.hasCritical());

    // The QPointer turns null when the thread object is destroyed, which is how its deletion is
    // seen below.
    QPointer<QThread> thread = model.managerThread();
    QVERIFY(thread);
    model.quitManager();
    QVERIFY(finished.wait(10000));
    // Lets pending events run, so that a second allThreadFinished would be counted and late
    // deletions are done.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!thread);
    QVERIFY(!model.manager());
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after its
// definition.
QTEST_MAIN(TestProcessInfoModel)
#include "tst_processinfomodel.moc"
