/*
 * Runs the auto-start worker on a thread of its own and checks which sub windows it launches,
 * judged by the lines in the test bed's log of started programs. Each test starts from a reset
 * bed, inserts rows into the record's database, calls runOnThread() and then reads the log. The
 * bed supplies the record, the program path and the log that all tests share.
 */
#include "FakeWindowServer.h"
#include "SubWindowFixtures.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovStartWindowProcesses.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using Pyra::JovStartWindowProcesses;
namespace NameStrs = Pyra::JovDefs::NameStrs;

class TestJovStartWindowProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startsOnlyEnabledSilentRows();
    void nothingToStart();
    void noRecord();
    void heldDatabaseSaysWhy();

private:
    void insertRow(const QString &wid, int configType, bool enabled, int autoStart);
    // Runs the starter on a thread of its own, wired as its owner does; true when it finished.
    bool runOnThread(JovConfig *config, int timeoutMs = 10000);
    [[nodiscard]] QString programPath() const { return m_bed.programPath(); }
    [[nodiscard]] QString startedLog() const { return m_bed.startedLog(); }

    SubWindowTestBed m_bed;
    JovConfig *m_config = nullptr;
};

void TestJovStartWindowProcesses::initTestCase()
{
    QString message;
    QVERIFY2(m_bed.setUp(&message), qPrintable(message));
    // Borrowed from the bed, so it is valid only between setUp() and tearDown().
    m_config = m_bed.config();
}

void TestJovStartWindowProcesses::init()
{
    QVERIFY(m_bed.reset());
}

void TestJovStartWindowProcesses::cleanupTestCase()
{
    m_bed.tearDown();
    m_config = nullptr;
}

void TestJovStartWindowProcesses::insertRow(const QString &wid, int configType, bool enabled, int autoStart)
{
    QSqlDatabase db = m_config->getDataBaseObject();
    const QVariantMap row { { NameStrs::Id, wid }, { NameStrs::Enabled, enabled ? 1 : 0 },
        { NameStrs::ConfigType, configType }, { NameStrs::Name, wid }, { NameStrs::AutoStart, autoStart } };
    QString message;
    QVERIFY2(JovDatabase::insertValueToDataBase(row, db, &message), qPrintable(message));
}

// The worker's finished signal ends the thread's event loop and schedules the worker's deletion;
// the thread object then deletes itself. Success means that finished arrived exactly once and the
// thread is gone.
bool TestJovStartWindowProcesses::runOnThread(JovConfig *config, int timeoutMs)
{
    auto *starter = new JovStartWindowProcesses(config);
    starter->setProgram(programPath());
    // The guarded pointer turns null when the thread object deletes itself, which is what the wait
    // below looks for.
    QPointer<QThread> thread = new QThread;
    int finished = 0;
    // With the test object as context the lambda runs on the test's thread, so the counter needs
    // no lock.
    connect(starter, &JovStartWindowProcesses::finished, this, [&finished]() { ++finished; });
    connect(thread, &QThread::started, starter, &JovStartWindowProcesses::start);
    connect(starter, &JovStartWindowProcesses::finished, thread, &QThread::quit);
    connect(starter, &JovStartWindowProcesses::finished, starter, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Has to come before the thread starts, so that start() is delivered on the new thread.
    starter->moveToThread(thread);
    thread->start();
    if (!QTest::qWaitFor([&]() { return finished > 0 && thread.isNull(); }, timeoutMs))
        return false;
    // Leaves time for a second finished signal to arrive, which the comparison with 1 would then
    // catch.
    QTest::qWait(100);
    return finished == 1;
}

void TestJovStartWindowProcesses::startsOnlyEnabledSilentRows()
{
    // Each row but the first lacks one condition for a start: 12 already answers, 13 is disabled
    // and 14 does not ask for auto start.
    const QString silent = QStringLiteral("WID000000011");
    const QString answering = QStringLiteral("WID000000012");
    const QString disabled = QStringLiteral("WID000000013");
    insertRow(silent, 1, true, 1);
    insertRow(answering, 1, true, 1);
    insertRow(disabled, 1, false, 1);
    insertRow(QStringLiteral("WID000000014"), 1, true, 0);
    // the main window's own row asking for auto start is never started
    QSqlDatabase db = m_config->getDataBaseObject();
    QVERIFY(JovDatabase::updateDataBase({ { NameStrs::Id, JovConfig::CONFIG_ID_MAIN }, { NameStrs::AutoStart, 1 } }, db));
    FakeWindowServer server(answering);
    QVERIFY(server.isListening());

    QVERIFY(runOnThread(m_config));
    QTRY_COMPARE(TestSupport::readLines(startedLog()), QStringList { QStringLiteral("--id ") + silent });
    // The log is written by another process, so a wrong extra start may show up late; the pause
    // gives it time before the lines are counted again.
    QTest::qWait(300);
    QCOMPARE(TestSupport::readLines(startedLog()).size(), 1);
    // the probe only connected: nothing was sent to the answering window
    QCOMPARE(server.connections, 1);
    QVERIFY(server.requests.isEmpty());
}

void TestJovStartWindowProcesses::nothingToStart()
{
    insertRow(QStringLiteral("WID000000011"), 1, true, 0);
    QVERIFY(runOnThread(m_config));
    // An absence cannot be polled for, hence a fixed pause before checking that no log was
    // created.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(startedLog()));
}

void TestJovStartWindowProcesses::noRecord()
{
    // Without a record the worker must still emit finished, or the thread would never end and the
    // wait would time out.
    QVERIFY(runOnThread(nullptr));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(startedLog()));
}

void TestJovStartWindowProcesses::heldDatabaseSaysWhy()
{
    insertRow(QStringLiteral("WID000000011"), 1, true, 1);
    {
        // A second connection to the same file takes an exclusive lock, so the worker's read
        // fails. The time limit is longer here because a blocked read may wait for the lock before
        // giving up.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(m_config->getDataBaseFilePath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // the reason, not the parameter error of a statement that was never prepared
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the auto-start rows: .*locked")));
        QVERIFY(runOnThread(m_config, 60000));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    // The connection may be removed only after the database and query objects using it are
    // destroyed, which is why they have a block of their own.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QVERIFY(!QFile::exists(startedLog()));
}

QTEST_MAIN(TestJovStartWindowProcesses)
#include "tst_jovstartwindowprocesses.moc"
