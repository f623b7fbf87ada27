/*
 * Drives the window manager against a real settings database in a temporary folder and against
 * fake window servers that stand in for sub window processes. Rows are written straight into the
 * table, the manager loads them into its item model, and results are read back from the database
 * file rather than from the manager. Much of the work finishes later in the event loop, after
 * probes or connection attempts, so tests poll with QTRY macros or wait on signals. One
 * configuration object serves all tests; the sub window rows are cleared before each.
 */
#include "FakeWindowServer.h"
#include "SubWindowFixtures.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovIpcCommand.h"
#include "JovScreenItemModel.h"
#include "JovSubWindowItemModel.h"
#include "JovWindowManager.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using Pyra::JovIpcCommand;
using Pyra::JovSubWindowItem;
using Pyra::JovSubWindowItemModel;
using Pyra::JovWindowManager;
namespace NameStrs = Pyra::JovDefs::NameStrs;
namespace GroupStrs = Pyra::JovDefs::GroupStrs;

namespace {

// Ids are "WID" and nine digits. This one is used for the main window, the only one here that may
// go without a name.
const QString MainId = QStringLiteral("WID000000001");
const QString WidA = QStringLiteral("WID000000011");
const QString WidB = QStringLiteral("WID000000012");
const QString WidC = QStringLiteral("WID000000013");
// A fixed time in the past that insertRow() puts in each row. A row that still has it was not
// touched by the column writer, which sets a new time.
const QString UpdateTime = QStringLiteral("2026-01-01 10:00:00.000");

} // namespace

class TestJovWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void contextProperties();
    void quitBeforeOpenFinishesAtOnce();
    void quitAfterOpenFinishesWithTheMonitor();
    void loadingTwiceAddsNoDuplicates();
    void newSubWindows();
    void applyRectToStoppedSubWindow();
    void applyToRunningSubWindow();
    void validateWindowName_data();
    void validateWindowName();
    void validateWindowNameKeepsTheConnection_data();
    void validateWindowNameKeepsTheConnection();
    void messages();
    void updateByMapValues_data();
    void updateByMapValues();
    void saveWindowsValues();
    void deleteRows();
    void deleteAfterStopping();
    void deleteAfterStoppingGivesUp();
    void autoStartSubWindows();

private:
    void insertRow(const QString &wid, bool enabled, const QString &name, const QByteArray &windows = {},
        int autoStart = 0);
    [[nodiscard]] QVariantMap row(const QString &wid) const;
    // Opens the list and waits until the rows have entered the model.
    void open(JovWindowManager *manager, int rows);

    // The folder and the database in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Owned here: created in initTestCase() and deleted in cleanupTestCase(). The managers get it
    // as a plain pointer and live inside single tests, so it outlasts them all.
    JovConfig *m_config = nullptr;
};

// The folder is set before load(), so the settings go to the temporary folder. The window
// rectangle saved here is used again: newSubWindows() expects new windows to start with it.
void TestJovWindowManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_config = new JovConfig;
    m_config->setDirPath(m_dir.path());
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
    m_config->setWindowRect(QRect(10, 20, 640, 360));
    QVERIFY(m_config->saveWindowInfo(&message));
}

// Runs before each test and deletes every row whose ConfigType is not 0. The rows from insertRow()
// have type 1 and go, so each test starts with an empty list of sub windows.
void TestJovWindowManager::init()
{
    TestSupport::installTranslation(QString());
    QSqlDatabase db = m_config->getDataBaseObject();
    // The getter may hand out a connection that is already open, so it is opened only when needed.
    QVERIFY(db.isOpen() || db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("DELETE FROM AppConfig_TBL WHERE ConfigType<>0")));
    // Ends the statement before the connection is closed, as the query object is still alive at
    // that point.
    query.finish();
    db.close();
}

void TestJovWindowManager::cleanupTestCase()
{
    delete m_config;
    m_config = nullptr;
}

// Writes one sub window row directly, without the manager. A failing check returns only from this
// helper, not from the test that called it, so the test goes on and fails later on the absent row.
void TestJovWindowManager::insertRow(
    const QString &wid, bool enabled, const QString &name, const QByteArray &windows, int autoStart)
{
    QSqlDatabase db = m_config->getDataBaseObject();
    QVariantMap values { { NameStrs::Id, wid }, { NameStrs::Enabled, enabled ? 1 : 0 },
        { NameStrs::ConfigType, 1 }, { NameStrs::Name, name }, { NameStrs::UpdateTime, UpdateTime },
        { NameStrs::AutoStart, autoStart } };
    // Without window data the column is left out altogether, which gives the case of a row that
    // has no stored rectangle, state or pinning.
    if (!windows.isEmpty())
        values.insert(GroupStrs::Window, windows);
    QString message;
    QVERIFY2(JovDatabase::insertValueToDataBase(values, db, &message), qPrintable(message));
    db.close();
}

// Reads from the database file under a connection name of its own, so it sees what was really
// stored and not what the manager holds in memory. A row that does not exist gives an empty map.
QVariantMap TestJovWindowManager::row(const QString &wid) const
{
    return storedSettingsRow(m_config->getDataBaseFilePath(), wid, QStringLiteral("reader"));
}

// Loading switches on and off again before loadSubWindowConfigs() returns, hence exactly two
// signals at once. The rows may enter the model later, so their number is polled. If the model
// already has that many rows, the poll ends immediately.
void TestJovWindowManager::open(JovWindowManager *manager, int rows)
{
    QSignalSpy loading(manager, &JovWindowManager::loadingChanged);
    manager->loadSubWindowConfigs();
    QCOMPARE(loading.count(), 2);
    QTRY_COMPARE(manager->subWindowItemModel()->rowCount(), rows);
}

void TestJovWindowManager::contextProperties()
{
    QQmlApplicationEngine engine;
    // The engine is declared first and so outlives the manager, whose objects its root context
    // refers to.
    JovWindowManager manager(&engine, m_config);
    QQmlContext *context = engine.rootContext();
    QCOMPARE(context->contextProperty(QStringLiteral("windowManager")).value<QObject *>(), &manager);
    QCOMPARE(context->contextProperty(QStringLiteral("subWindowItemModel")).value<QObject *>(),
        manager.subWindowItemModel());
    QCOMPARE(context->contextProperty(QStringLiteral("screenItemModel")).value<QObject *>(),
        manager.screenItemModel());
    // Both models are children of the manager and are destroyed with it; QML must not keep using
    // them after that.
    QCOMPARE(manager.subWindowItemModel()->parent(), &manager);
    QCOMPARE(manager.screenItemModel()->parent(), &manager);
    QCOMPARE(manager.property("subWindowItemModel").value<QObject *>(), manager.subWindowItemModel());

    // the property notifies only on a change
    QSignalSpy changed(&manager, &JovWindowManager::subWindowItemModelChanged);
    manager.setSubWindowItemModel(manager.subWindowItemModel());
    QCOMPARE(changed.count(), 0);
}

// As long as no monitor has been started there is nothing to wait for, so finished is emitted
// inside quit() itself. A manager without a QML engine is allowed.
void TestJovWindowManager::quitBeforeOpenFinishesAtOnce()
{
    JovWindowManager manager(nullptr, m_config);
    QSignalSpy finished(&manager, &JovWindowManager::finished);
    manager.quit();
    QCOMPARE(finished.count(), 1);
}

void TestJovWindowManager::quitAfterOpenFinishesWithTheMonitor()
{
    JovWindowManager manager(nullptr, m_config);
    QSignalSpy loading(&manager, &JovWindowManager::loadingChanged);
    manager.loadSubWindowConfigs();
    // an empty list, and the monitor started with an empty map
    QCOMPARE(loading.count(), 2);
    QVERIFY(!manager.loading());
    QCOMPARE(manager.subWindowItemModel()->rowCount(), 0);
    // a quit before the monitor's loop has begun is lost by the monitor: let it begin
    QTest::qWait(300);
    QSignalSpy finished(&manager, &JovWindowManager::finished);
    // With a monitor running, quit() only asks it to stop. finished follows through the event loop
    // once the monitor has ended, so it cannot have arrived when the call returns.
    manager.quit();
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(3000));
    QCOMPARE(finished.count(), 1);
    // with the monitor gone a second quit finishes at once
    manager.quit();
    QCOMPARE(finished.count(), 2);
}

void TestJovWindowManager::loadingTwiceAddsNoDuplicates()
{
    insertRow(WidA, true, QStringLiteral("Alpha"), windowsJson(QRect(1, 2, 300, 200), 2, true), 1);
    insertRow(WidB, true, QStringLiteral("Beta"));
    insertRow(WidC, false, QStringLiteral("Disabled"));
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy read(&manager, &JovWindowManager::subWindowConfigUpdated);
    // Three rows were inserted, but the disabled one is skipped while loading, so two are
    // expected.
    open(&manager, 2);
    // One signal for each row that was loaded; the disabled row gives none.
    QCOMPARE(read.count(), 2);

    JovSubWindowItem *alpha = model->item(WidA);
    QVERIFY(alpha);
    QCOMPARE(alpha->name(), QStringLiteral("Alpha"));
    QCOMPARE(alpha->windowRect(), QRect(1, 2, 300, 200));
    QCOMPARE(alpha->windowState(), 2);
    QVERIFY(alpha->windowPinning());
    QVERIFY(alpha->autoStart());
    QCOMPARE(alpha->lastUpdated(), QDateTime::fromString(UpdateTime, Qt::ISODateWithMs));
    // no Windows group: null rectangle, state 0, no pinning
    JovSubWindowItem *beta = model->item(WidB);
    QVERIFY(beta);
    QVERIFY(beta->windowRect().isNull());
    QCOMPARE(beta->windowState(), 0);
    QVERIFY(!beta->windowPinning());
    QVERIFY(!model->item(WidC));

    // a second opening neither duplicates rows nor overwrites listed values
    QVERIFY(model->setData(WidA, QStringLiteral("Edited"), JovSubWindowItemModel::WindowNameRole));
    manager.pauseSubWindowMonitor();
    open(&manager, 2);
    // open() finds its two rows already there and does not wait, so this pause gives any duplicate
    // time to show up.
    QTest::qWait(50);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->item(WidA)->name(), QStringLiteral("Edited"));
    QCOMPARE(model->index(0).data(JovSubWindowItemModel::WidRole).toString(), WidA);
    QCOMPARE(model->index(1).data(JovSubWindowItemModel::WidRole).toString(), WidB);
}

// Adding is asynchronous: the call returns a null pointer, and the item arrives later with
// subWindowItemAppended, which carries its row. The second window is requested only after the
// first is listed, which fixes the rows, ids and names checked below.
void TestJovWindowManager::newSubWindows()
{
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    open(&manager, 0);
    QSignalSpy appended(&manager, &JovWindowManager::subWindowItemAppended);
    QSignalSpy modelChanged(&manager, &JovWindowManager::subWindowItemModelChanged);

    QCOMPARE(manager.addNewSubWindowItem(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(appended.count(), 1, 15000);
    QCOMPARE(appended.first().first().toInt(), 0);
    QCOMPARE(modelChanged.count(), 1);
    QCOMPARE(manager.addNewSubWindowItem(false), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(appended.count(), 2, 15000);
    QCOMPARE(appended.last().first().toInt(), 1);
    QCOMPARE(model->rowCount(), 2);

    const QString first = model->index(0).data(JovSubWindowItemModel::WidRole).toString();
    const QString second = model->index(1).data(JovSubWindowItemModel::WidRole).toString();
    QVERIFY(JovConfig::validateAsSubId(first));
    // Cutting off the three letters leaves the number, and each new id is one higher than the
    // last: WID000000002 would be followed by WID000000003.
    QCOMPARE(second.mid(3).toInt(), first.mid(3).toInt() + 1);
    QCOMPARE(model->item(first)->name(), QStringLiteral("New Sub Window"));
    // The plain name is taken by the first window, so the second one gets a number appended.
    QCOMPARE(model->item(second)->name(), QStringLiteral("New Sub Window 1"));
    // The argument decides whether the new item asks to be edited at once; left out, it counts as
    // true.
    QVERIFY(model->item(first)->initialEdit());
    QVERIFY(!model->item(second)->initialEdit());
    for (const QString &wid : { first, second }) {
        const QVariantMap values = row(wid);
        QCOMPARE(values.value(NameStrs::Enabled).toInt(), 1);
        QCOMPARE(values.value(NameStrs::ConfigType).toInt(), 1);
        QCOMPARE(values.value(NameStrs::ReferMainSettings).toInt(), 1);
        // A new row takes over the main window's data as it stands, including the rectangle from
        // initTestCase() that is compared after the loop.
        QCOMPARE(values.value(GroupStrs::Window).toByteArray(), m_config->getJsonStringOfWindow());
        QVERIFY(QDateTime::fromString(values.value(NameStrs::UpdateTime).toString(), Qt::ISODateWithMs).isValid());
    }
    QCOMPARE(model->item(first)->windowRect(), QRect(10, 20, 640, 360));
}

// Applying a rectangle first tries the running window. When that cannot be reached, the value is
// stored in the row instead, where only the rectangle inside the window data changes: pinning and
// update time keep their values.
void TestJovWindowManager::applyRectToStoppedSubWindow()
{
    const QByteArray windows = windowsJson(QRect(1, 2, 300, 200), 0, true);
    insertRow(WidA, true, QStringLiteral("Alpha"), windows);
    JovWindowManager manager(nullptr, m_config);
    open(&manager, 1);
    const QRect rect(50, 60, 800, 450);
    QVERIFY(manager.subWindowItemModel()->setData(WidA, rect, JovSubWindowItemModel::WindowRectRole));
    // no server answers: the rectangle goes into the row instead
    manager.applySubWindowRect(WidA);
    // The write comes only after the connection attempt has failed, so the row is read again and
    // again until the new rectangle is there.
    QTRY_COMPARE(JovConfig::getMapFromJsonStringOfWindow(row(WidA).value(GroupStrs::Window).toByteArray())
                     .value(NameStrs::Rect)
                     .toRect(),
        rect);
    const QVariantMap stored
        = JovConfig::getMapFromJsonStringOfWindow(row(WidA).value(GroupStrs::Window).toByteArray());
    QCOMPARE(stored.value(NameStrs::WindowPinning).toBool(), true);
    QCOMPARE(row(WidA).value(NameStrs::UpdateTime).toString(), UpdateTime);
}

void TestJovWindowManager::applyToRunningSubWindow()
{
    insertRow(WidA, true, QStringLiteral("Alpha"), windowsJson(QRect(1, 2, 300, 200), 0, false));
    // Listens before the manager starts, so even the first probe finds a running window.
    FakeWindowServer server(WidA);
    QVERIFY(server.isListening());
    // The arguments are the command to react to, the command of the reply, and the parameter of
    // the reply.
    server.answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, JovIpcCommand::Param_True);
    for (const QString &command :
        { JovIpcCommand::Cmd_SetRect, JovIpcCommand::Cmd_SetWindowState, JovIpcCommand::Cmd_SetWindowPinning }) {
        server.answer(command, command, JovIpcCommand::Param_ACT);
    }
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    QSignalSpy succeeded(&manager, &JovWindowManager::windowProcessConnectionSucceed);
    // the first probe flips the running role once; later probes change nothing
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    open(&manager, 1);
    QTRY_VERIFY(model->item(WidA)->running());
    // At least three probes have to succeed before the count of changes is checked; otherwise one
    // change would prove nothing about the later probes.
    QTRY_VERIFY(succeeded.count() >= 3);
    QCOMPARE(changed.count(), 1);

    // setData changes only the listed item. The apply calls below read the values from there and
    // send them to the window.
    QVERIFY(model->setData(WidA, QRect(5, 6, 700, 400), JovSubWindowItemModel::WindowRectRole));
    QVERIFY(model->setData(WidA, 4, JovSubWindowItemModel::WindowStateRole));
    QVERIFY(model->setData(WidA, true, JovSubWindowItemModel::WindowPinningRole));
    manager.applySubWindowRect(WidA);
    manager.applySubWindowState(WidA);
    manager.applySubWindowPinning(WidA);
    manager.applySubWindowRect(WidC); // not listed: nothing
    // Gives the parameter of the first request with this command, or an empty string as long as
    // none has come in, so the comparisons below can poll it.
    const auto received = [&server](const QString &command) {
        for (const JovIpcCommand::Info &request : std::as_const(server.requests)) {
            if (request.command == command)
                return request.parameter;
        }
        return QString();
    };
    QTRY_COMPARE(received(JovIpcCommand::Cmd_SetRect), JovIpcCommand::rectToString(QRect(5, 6, 700, 400)));
    QTRY_COMPARE(received(JovIpcCommand::Cmd_SetWindowState), QStringLiteral("4"));
    QTRY_COMPARE(received(JovIpcCommand::Cmd_SetWindowPinning), JovIpcCommand::Param_True);
    // Leaves time for a mistaken write to reach the database before the row is compared.
    QTest::qWait(100);
    // delivered, so the row is left alone
    QCOMPARE(row(WidA).value(GroupStrs::Window).toByteArray(), windowsJson(QRect(1, 2, 300, 200), 0, false));
}

// Codes: 0 accepted, 1 empty, 2 already used, 3 could not be stored; messages() checks their
// texts. Only the names of other enabled rows count as taken, and case matters, so "Gamma" and
// "beta" pass. storedName is always the name in the first row afterwards: it changes only when the
// code is 0 and saving was asked for.
void TestJovWindowManager::validateWindowName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("toSave");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("storedName");

    const QVariant alpha = QStringLiteral("Alpha");
    QTest::newRow("empty, sub window") << "" << WidA << true << 1 << alpha;
    QTest::newRow("another enabled row's name") << "Beta" << WidA << false << 2 << alpha;
    QTest::newRow("taken, to save") << "Beta" << WidA << true << 2 << alpha;
    QTest::newRow("a disabled row's name") << "Gamma" << WidA << false << 0 << alpha;
    QTest::newRow("other case") << "beta" << WidA << false << 0 << alpha;
    QTest::newRow("own name") << "Alpha" << WidA << false << 0 << alpha;
    QTest::newRow("saved") << "Delta" << WidA << true << 0 << QVariant(QStringLiteral("Delta"));
    // The name itself is free, but saving finds no row to update, which gives 3.
    QTest::newRow("row missing") << "Unused" << "WID000000099" << true << 3 << alpha;
    // Quotes, a semicolon and dashes have to arrive in the column unchanged, as part of the name.
    QTest::newRow("quote in the name") << "It's \"mine\"; --" << WidA << true << 0
                                       << QVariant(QStringLiteral("It's \"mine\"; --"));
}

void TestJovWindowManager::validateWindowName()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(bool, toSave);
    QFETCH(int, code);
    QFETCH(QVariant, storedName);

    insertRow(WidA, true, QStringLiteral("Alpha"));
    insertRow(WidB, true, QStringLiteral("Beta"));
    insertRow(WidC, false, QStringLiteral("Gamma"));
    JovWindowManager manager(nullptr, m_config);
    QCOMPARE(manager.validateWindowName(name, id, toSave), code);
    QCOMPARE(row(WidA).value(NameStrs::Name), storedName);
    // A save that finds no row must not create one.
    QVERIFY(!row(QStringLiteral("WID000000099")).contains(NameStrs::Id));
    QCOMPARE(row(WidB).value(NameStrs::Name).toString(), QStringLiteral("Beta"));
}

// The record's getter hands out this thread's connection opened, so only an open one can be tested.
void TestJovWindowManager::validateWindowNameKeepsTheConnection_data()
{
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("open, saved") << true << "Delta" << 0;
    QTest::newRow("open, taken") << true << "Beta" << 2;
    QTest::newRow("open, main window without a name") << true << "" << 0;
}

// Validating borrows this thread's connection, so a connection that was open before has to be open
// afterwards, whether the name was stored or refused.
void TestJovWindowManager::validateWindowNameKeepsTheConnection()
{
    QFETCH(bool, openBefore);
    QFETCH(QString, name);
    QFETCH(int, code);

    insertRow(WidA, true, QStringLiteral("Alpha"));
    insertRow(WidB, true, QStringLiteral("Beta"));
    JovWindowManager manager(nullptr, m_config);
    // A QSqlDatabase is a handle: this object and the one the manager gets refer to the same
    // connection, so isOpen() below shows what the manager did to it.
    QSqlDatabase db = m_config->getDataBaseObject();
    if (openBefore)
        QVERIFY(db.open());
    // The empty name is tried with the main window, where it is accepted with code 0. For a sub
    // window the same name gives code 1.
    const QString id = name.isEmpty() ? MainId : WidA;
    QCOMPARE(manager.validateWindowName(name, id, true), code);
    QCOMPARE(db.isOpen(), openBefore);
    if (!openBefore)
        return;
    // no transaction is left behind on the connection that stays open
    QSqlQuery query(db);
    // BEGIN fails on a connection that is already inside a transaction, so its success shows that
    // the manager ended its own.
    QVERIFY2(query.exec(QStringLiteral("BEGIN TRANSACTION")), qPrintable(query.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("ROLLBACK TRANSACTION")));
    query.finish();
    db.close();
    if (name.isEmpty())
        QVERIFY(row(MainId).value(NameStrs::Name).isNull());
    else if (code == 0)
        QCOMPARE(row(WidA).value(NameStrs::Name).toString(), name);
}

// The codes are those that validateWindowName() returns; a number outside 0 to 3 gives an empty
// text.
void TestJovWindowManager::messages()
{
    JovWindowManager manager(nullptr, m_config);
    QCOMPARE(manager.getMessage(0), QStringLiteral("No Error"));
    QCOMPARE(manager.getMessage(1), QStringLiteral("The name cannot be empty."));
    QCOMPARE(manager.getMessage(2), QStringLiteral("This name is already used."));
    QCOMPARE(manager.getMessage(3), QStringLiteral("The name was failed to update."));
    QCOMPARE(manager.getMessage(7), QString());
    QCOMPARE(manager.getMessage(-1), QString());
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
    // The manager was created before the translation was installed, so the text has to be looked
    // up at each call and not kept from construction.
    QCOMPARE(manager.getMessage(2), QStringLiteral("この名前は既に使われています。"));

    // without a record nothing is read: only the empty name is refused
    JovWindowManager bare(nullptr, nullptr);
    QCOMPARE(bare.validateWindowName(QString(), WidA), 1);
    QCOMPARE(bare.validateWindowName(QStringLiteral("Beta"), WidA, true), 0);
    QCOMPARE(bare.addNewSubWindowItem(), nullptr);
    QVERIFY(!bare.deleteSubWindowItem(WidA));
    QVERIFY(!bare.saveSubWindowRect(WidA));
}

// "stored" holds only the columns to compare, always in the row of the first window, even when the
// update was aimed at another id. That row starts with the name "Alpha" and with auto start on, so
// writing false is a real change from 1 to 0.
void TestJovWindowManager::updateByMapValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QVariantMap>("stored");

    QTest::newRow("auto start false") << WidA << QVariantMap { { NameStrs::AutoStart, false } } << true
                                      << QVariantMap { { NameStrs::AutoStart, 0 } };
    QTest::newRow("auto start true") << WidA << QVariantMap { { NameStrs::AutoStart, true } } << true
                                     << QVariantMap { { NameStrs::AutoStart, 1 } };
    // An empty name is stored as NULL, not as an empty text.
    QTest::newRow("empty name") << WidA << QVariantMap { { NameStrs::Name, QString() } } << true
                                << QVariantMap { { NameStrs::Name, QVariant() } };
    // An update time given by the caller is stored as it is and not replaced by the current time.
    QTest::newRow("two columns") << WidA
                                 << QVariantMap { { NameStrs::Name, QStringLiteral("Zeta") },
                                        { NameStrs::UpdateTime, QStringLiteral("2026-02-02 02:02:02.002") } }
                                 << true
                                 << QVariantMap { { NameStrs::Name, QStringLiteral("Zeta") },
                                        { NameStrs::UpdateTime, QStringLiteral("2026-02-02 02:02:02.002") } };
    // An update that matches no row is not an error: the result is true, and the existing row
    // stays as it was.
    QTest::newRow("no such row") << QStringLiteral("WID000000099")
                                 << QVariantMap { { NameStrs::Name, QStringLiteral("Zeta") } } << true
                                 << QVariantMap { { NameStrs::Name, QStringLiteral("Alpha") } };
    QTest::newRow("empty id") << QString() << QVariantMap { { NameStrs::Name, QStringLiteral("Zeta") } } << false
                              << QVariantMap { { NameStrs::Name, QStringLiteral("Alpha") } };
    // One unknown column refuses the whole update, so the valid name beside it is not written
    // either.
    QTest::newRow("unknown column") << WidA
                                    << QVariantMap { { NameStrs::Name, QStringLiteral("Zeta") },
                                           { QStringLiteral("Bogus"), 1 } }
                                    << false << QVariantMap { { NameStrs::Name, QStringLiteral("Alpha") } };
    // Keys serve as column names, so a key has to be exactly one known column; this one is refused
    // and Enabled stays 1.
    QTest::newRow("statement in a key") << WidA
                                        << QVariantMap { { QStringLiteral("Enabled=0, Name"), QStringLiteral("x") } }
                                        << false << QVariantMap { { NameStrs::Enabled, 1 } };
    QTest::newRow("the id itself") << WidA << QVariantMap { { NameStrs::Id, WidB } } << false
                                   << QVariantMap { { NameStrs::Id, WidA } };
}

void TestJovWindowManager::updateByMapValues()
{
    QFETCH(QString, id);
    QFETCH(QVariantMap, values);
    QFETCH(bool, result);
    QFETCH(QVariantMap, stored);

    insertRow(WidA, true, QStringLiteral("Alpha"), {}, 1);
    JovWindowManager manager(nullptr, m_config);
    // A copy that can be changed, because the call adds the update time to the map it is given.
    QMap<QString, QVariant> map = values;
    QCOMPARE(manager.updateDataBaseByMapValues(id, map), result);
    const QVariantMap written = row(WidA);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Compared separately because NULL and an empty text both turn into an empty string in the
        // next comparison.
        QCOMPARE(written.value(it.key()).isNull(), it.value().isNull());
        QCOMPARE(written.value(it.key()).toString(), it.value().toString());
    }
    if (!id.isEmpty() && result) {
        // the caller's map receives the update time it wrote
        QVERIFY(map.value(NameStrs::UpdateTime).isValid());
        // For the id without a row the map still receives a time, but there is no row to compare
        // it with.
        if (id == WidA)
            QCOMPARE(written.value(NameStrs::UpdateTime).toString(), map.value(NameStrs::UpdateTime).toString());
    }
    if (!result)
        QCOMPARE(written.value(NameStrs::UpdateTime).toString(), UpdateTime);
}

// Rectangle, state and pinning share one column of window data, and each save replaces just its
// own part of it. Name and auto start have columns of their own. The difference shows in the
// update time: the first kind leaves it alone, the second renews it.
void TestJovWindowManager::saveWindowsValues()
{
    const QByteArray windows = windowsJson(QRect(1, 2, 300, 200), 2, false);
    insertRow(WidA, true, QStringLiteral("Alpha"), windows, 0);
    JovWindowManager manager(nullptr, m_config);
    QVERIFY(!manager.saveSubWindowState(WidA)); // not listed yet
    open(&manager, 1);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    // the stored value already equals the item's: nothing is written
    QVERIFY(manager.saveSubWindowState(WidA));
    QVERIFY(manager.saveSubWindowRect(WidA));
    QVERIFY(manager.saveSubWindowPinning(WidA));
    QCOMPARE(row(WidA).value(GroupStrs::Window).toByteArray(), windows);

    QVERIFY(model->setData(WidA, 4, JovSubWindowItemModel::WindowStateRole));
    QVERIFY(model->setData(WidA, true, JovSubWindowItemModel::WindowPinningRole));
    QVERIFY(manager.saveSubWindowState(WidA));
    QVERIFY(manager.saveSubWindowPinning(WidA));
    const QVariantMap stored
        = JovConfig::getMapFromJsonStringOfWindow(row(WidA).value(GroupStrs::Window).toByteArray());
    QCOMPARE(stored.value(NameStrs::State).toInt(), 4);
    QCOMPARE(stored.value(NameStrs::WindowPinning).toBool(), true);
    // The rectangle was never changed, so it has to survive two separate saves of its neighbours.
    QCOMPARE(stored.value(NameStrs::Rect).toRect(), QRect(1, 2, 300, 200));
    QCOMPARE(row(WidA).value(NameStrs::UpdateTime).toString(), UpdateTime);

    // name and auto start go through the column writer
    QVERIFY(model->setData(WidA, QStringLiteral("Renamed"), JovSubWindowItemModel::WindowNameRole));
    QVERIFY(model->setData(WidA, true, JovSubWindowItemModel::AutoStartRole));
    QVERIFY(manager.saveSubWindowName(WidA));
    QVERIFY(manager.saveSubWindowAutoStart(WidA));
    QCOMPARE(row(WidA).value(NameStrs::Name).toString(), QStringLiteral("Renamed"));
    QCOMPARE(row(WidA).value(NameStrs::AutoStart).toInt(), 1);
    QVERIFY(row(WidA).value(NameStrs::UpdateTime).toString() != UpdateTime);

    // a listed window whose row is gone
    QSqlDatabase db = m_config->getDataBaseObject();
    // Deletes the row behind the manager's back; the item stays in the model, so the save gets as
    // far as the database and fails there.
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("DELETE FROM AppConfig_TBL WHERE Id='%1'").arg(WidA)));
    query.finish();
    db.close();
    // The state has to differ from the last one saved, 4, so that there is something to write.
    QVERIFY(model->setData(WidA, 1, JovSubWindowItemModel::WindowStateRole));
    QVERIFY(!manager.saveSubWindowState(WidA));
}

void TestJovWindowManager::deleteRows()
{
    insertRow(WidA, true, QStringLiteral("Alpha"));
    insertRow(WidB, true, QStringLiteral("Beta"));
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    open(&manager, 2);
    manager.pauseSubWindowMonitor();
    QSignalSpy modelChanged(&manager, &JovWindowManager::subWindowItemModelChanged);

    QVERIFY(!manager.deleteSubWindowItem(QString()));
    // The cast picks the overload that takes an item, next to the one that takes an id.
    QVERIFY(!manager.deleteSubWindowItem(static_cast<JovSubWindowItem *>(nullptr)));
    QVERIFY(!manager.deleteSubWindowItem(WidC));
    // The id is matched without regard to case, and the row stored under the upper-case id is
    // deleted with it.
    QVERIFY(manager.deleteSubWindowItem(WidA.toLower()));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(modelChanged.count(), 1);
    QVERIFY(row(WidA).isEmpty());

    // listed, but its row already gone: false, and the list keeps it
    QSqlDatabase db = m_config->getDataBaseObject();
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("DELETE FROM AppConfig_TBL WHERE Id='%1'").arg(WidB)));
    query.finish();
    db.close();
    QVERIFY(!manager.deleteSubWindowItem(WidB));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(modelChanged.count(), 1);

    // a window that is not running is deleted at once
    insertRow(WidC, true, QStringLiteral("Gamma"));
    manager.pauseSubWindowMonitor();
    // Two rows: "Beta" is still listed although its row has been deleted, and "Gamma" is the new
    // one.
    open(&manager, 2);
    manager.deleteSubWindowItemAfterStopping(WidC);
    // Checked without polling, so the deletion has to be complete when the call returns.
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(row(WidC).isEmpty());
}

void TestJovWindowManager::deleteAfterStopping()
{
    insertRow(WidA, true, QStringLiteral("Alpha"));
    // Held by a pointer so that the test can end the server halfway through, which is how the
    // window process goes away here.
    auto server = std::make_unique<FakeWindowServer>(WidA);
    server->answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, JovIpcCommand::Param_True);
    // The fake accepts the request to quit but goes on running, so the manager has to keep asking.
    server->answer(JovIpcCommand::Cmd_Quit, JovIpcCommand::Res_Quit, JovIpcCommand::Param_ACT);
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    QSignalSpy accepted(&manager, &JovWindowManager::stopWindowProcessAccepted);
    QSignalSpy requests(&manager, &JovWindowManager::requestToStopWindowProcess);
    open(&manager, 1);
    // The manager must have noticed that the window runs; for a stopped one it would delete the
    // row at once.
    QTRY_VERIFY(model->item(WidA)->running());

    manager.deleteSubWindowItemAfterStopping(WidA);
    QCOMPARE(model->rowCount(), 1);
    // the stop request is repeated every 100 ms while the window runs
    QTRY_VERIFY(requests.count() >= 3);
    QVERIFY(accepted.count() >= 1);
    QCOMPARE(accepted.first().first().toString(), WidA);
    // As long as the window answers, neither the list nor the database may lose it.
    QVERIFY(!row(WidA).isEmpty());
    // the window goes away: the next probe fails, and the row is deleted
    server.reset();
    QTRY_COMPARE(model->rowCount(), 0);
    QVERIFY(row(WidA).isEmpty());
}

// A window that accepts every request to quit but never goes away must not be asked forever. After
// the maximum number of rounds the manager reports the failure once and keeps both the listed item
// and its row.
void TestJovWindowManager::deleteAfterStoppingGivesUp()
{
    insertRow(WidA, true, QStringLiteral("Alpha"));
    FakeWindowServer server(WidA);
    server.answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, JovIpcCommand::Param_True);
    server.answer(JovIpcCommand::Cmd_Quit, JovIpcCommand::Res_Quit, JovIpcCommand::Param_ACT);
    JovWindowManager manager(nullptr, m_config);
    JovSubWindowItemModel *model = manager.subWindowItemModel();
    open(&manager, 1);
    QTRY_VERIFY(model->item(WidA)->running());

    QSignalSpy failed(&manager, &JovWindowManager::failedToStopWindowProcess);
    QSignalSpy requests(&manager, &JovWindowManager::requestToStopWindowProcess);
    manager.deleteSubWindowItemAfterStopping(WidA);
    const int bound = JovWindowManager::DeleteAfterStoppingMaxRounds;
    // One round takes 100 ms, so the limit grows with the number of rounds, plus 5 seconds to
    // spare; 50 rounds, for example, would give 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), bound * 100 + 5000);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), WidA);
    QCOMPARE(requests.count(), bound);
    // Three further intervals without a new request show that the repetition has really ended.
    QTest::qWait(300);
    QCOMPARE(requests.count(), bound);
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(!row(WidA).isEmpty());
}

// Replaces the player by a script that appends its arguments to a file, one line for each start.
// Only the first row has auto start on, so a single line with its id is expected.
void TestJovWindowManager::autoStartSubWindows()
{
    const QString program = m_dir.filePath(QStringLiteral("fake-player"));
    const QString started = m_dir.filePath(QStringLiteral("started.txt"));
    QVERIFY(TestSupport::writeScript(program, QStringLiteral("echo \"$@\" >> '%1'\n").arg(started).toUtf8()));
    insertRow(WidA, true, QStringLiteral("Alpha"), {}, 1);
    insertRow(WidB, true, QStringLiteral("Beta"), {}, 0);
    JovWindowManager manager(nullptr, m_config);
    manager.setSubWindowProgram(program);
    manager.startSubWindowProcesses();
    QTRY_COMPARE(TestSupport::readLines(started), QStringList { QStringLiteral("--id ") + WidA });
    // a sub window's own process starts nothing
    QFile::remove(started);
    // The output file has just been removed, so if it exists at the end, this second manager must
    // have started something. Giving the configuration a sub window's id is what makes the manager
    // act as that window's own process.
    JovConfig sub;
    sub.setId(WidB);
    JovWindowManager subManager(nullptr, &sub);
    subManager.setSubWindowProgram(program);
    subManager.startSubWindowProcesses();
    // Starting a process takes time, so the test waits before concluding that nothing was started.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(started));
}

QTEST_MAIN(TestJovWindowManager)
#include "tst_jovwindowmanager.moc"
