/*
 * Keeps the sub-window list, the settings database and the window processes in step.
 * loadSubWindowConfigs reads the rows, queues each one for the model, and starts or resumes a
 * monitor that works in its own thread. The monitor's reports return through queued signals to the
 * on... slots, which update the model or pass the news on. The apply... methods send a model value
 * towards a window; if that fails, the matching save... method writes it to the database instead.
 * m_monitor and m_monitorThread are shared by startMonitor, quit and the destructor, which rely on
 * the teardown order set up in startMonitor.
 */
#include "JovWindowManager.h"

#include "JovCommon.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovLog.h"
#include "JovScreenItemModel.h"
#include "JovStartWindowProcesses.h"
#include "JovSubWindowItemModel.h"
#include "JovWindowMonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlApplicationEngine>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

namespace Pyra {

namespace {

// The position of a text is the code that validateWindowName returns and getMessage looks up, 0 to
// 3 from top to bottom, so reordering the texts changes what the codes say. QT_TRANSLATE_NOOP only
// marks them for translation; tr() in getMessage fetches the translated text, which needs the same
// context name.
const char *const MsgCodes[] = {
    QT_TRANSLATE_NOOP("Pyra::JovWindowManager", "No Error"),
    QT_TRANSLATE_NOOP("Pyra::JovWindowManager", "The name cannot be empty."),
    QT_TRANSLATE_NOOP("Pyra::JovWindowManager", "This name is already used."),
    QT_TRANSLATE_NOOP("Pyra::JovWindowManager", "The name was failed to update."),
};

// The connection of this thread, opened when needed; openedHere says whether to close it again.
bool openConnection(QSqlDatabase &db, bool *openedHere)
{
    *openedHere = false;
    // A connection that was already open leaves openedHere false, so the caller does not close it
    // under whoever else is using it.
    if (db.isOpen())
        return true;
    if (!db.open()) {
        qCWarning(lcJovWindows) << "settings database not opened:" << db.lastError().text();
        return false;
    }
    *openedHere = true;
    return true;
}

// "UPDATE <table> SET a=:a, b=:b WHERE Id=:Id" for the columns in ascending order.
QString updateStatement(const QStringList &sortedColumns)
{
    // Needs at least one column, or nothing stands between SET and WHERE. The names go into the
    // text unquoted, so callers must pass known column names; the values are bound later through
    // the placeholders of the same name.
    QString statement = QStringLiteral("UPDATE %1 SET").arg(JovConfig::CONFIG_DB_TABLE_NAME);
    for (const QString &column : sortedColumns)
        statement += QStringLiteral(" %1=:%1,").arg(column);
    // Each column leaves a comma behind it: a and b give "SET a=:a, b=:b,", and the last comma has
    // to go before WHERE.
    if (statement.endsWith(QLatin1Char(',')))
        statement.chop(1);
    statement += QStringLiteral(" WHERE %1=:%1").arg(JovDefs::NameStrs::Id);
    return statement;
}

} // namespace

// Both models are children of the manager and are destroyed with it. They are attached to the QML
// engine under fixed names, so renaming one of these strings also means changing the QML that uses
// it.
JovWindowManager::JovWindowManager(QQmlApplicationEngine *engine, JovConfig *config, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_config(config)
{
    qRegisterMetaType<JovSubWindowItem *>("JovSubWindowItem*");
    qRegisterMetaType<JovSubWindowItemModel *>("JovSubWindowItemModel*");
    qRegisterMetaType<QSharedPointer<JovConfig>>("QSharedPointer<JovConfig>");
    qRegisterMetaType<JovScreenItemModel *>("JovScreenItemModel*");

    m_subWindowItemModel = new JovSubWindowItemModel(this);
    JovCommon::attachObjectToQmlEngine(m_engine, this, QStringLiteral("windowManager"));
    JovCommon::attachObjectToQmlEngine(m_engine, m_subWindowItemModel, QStringLiteral("subWindowItemModel"));
    m_screenItemModel = new JovScreenItemModel(this);
    JovCommon::attachObjectToQmlEngine(m_engine, m_screenItemModel, QStringLiteral("screenItemModel"));

    // Queued although sender and receiver are the same object: loadSubWindowConfigs emits this
    // while its query is still open, and the model is changed only once control is back in the
    // event loop.
    connect(this, &JovWindowManager::subWindowConfigUpdated, this, &JovWindowManager::onSubWindowConfigUpdated,
        Qt::QueuedConnection);
}

JovWindowManager::~JovWindowManager()
{
    // There is no thread if startMonitor never created one, or if the monitor's destroyed handler
    // has already cleared the pointer.
    if (!m_monitorThread) {
        if (m_monitor)
            m_monitor->setEnabled(false);
        return;
    }
    // never quit: end the worker here so that no thread outlives the manager; once it has
    // stopped, the monitor (unless it already deleted itself) is deleted from here
    disconnect(m_monitorThread, nullptr, this, nullptr);
    m_monitorThread->quit();
    // Blocks until the worker has left its event loop, so the monitor is not deleted while one of
    // its slots is still running there.
    m_monitorThread->wait();
    if (m_monitor) {
        // Without this, deleting the monitor would run the destroyed handler from startMonitor
        // right here. It sets m_monitorThread to null, and the delete at the end would then miss
        // the thread object.
        disconnect(m_monitor, nullptr, this, nullptr);
        m_monitor->setEnabled(false);
        delete m_monitor.data();
    }
    delete m_monitorThread;
}

JovSubWindowItemModel *JovWindowManager::subWindowItemModel() const
{
    return m_subWindowItemModel;
}

void JovWindowManager::setSubWindowItemModel(JovSubWindowItemModel *model)
{
    if (m_subWindowItemModel == model)
        return;
    m_subWindowItemModel = model;
    emit subWindowItemModelChanged();
}

JovScreenItemModel *JovWindowManager::screenItemModel() const
{
    return m_screenItemModel;
}

bool JovWindowManager::loading() const
{
    return m_loading;
}

void JovWindowManager::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

JovConfig *JovWindowManager::config() const
{
    return m_config;
}

// Used by later calls only: a monitor that already exists keeps the config it was given when
// startMonitor created it.
void JovWindowManager::setConfig(JovConfig *config)
{
    m_config = config;
}

// Takes effect for a monitor or starter created afterwards. While it is empty, setProgram is not
// called and they keep their own default.
void JovWindowManager::setSubWindowProgram(const QString &program)
{
    m_subWindowProgram = program;
}

// Reads the enabled sub-window rows, hands a copy of each to the model through the queued
// subWindowConfigUpdated signal, and passes the whole set to the monitor. When the database cannot
// be opened or read, it returns early, leaving the model, the loading flag and the monitor as they
// were.
void JovWindowManager::loadSubWindowConfigs()
{
    using namespace JovDefs;
    if (!m_config || !m_subWindowItemModel)
        return;
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return;

    QMap<QString, JovSubWindowItem> items;
    {
        // The query sits in a block of its own so that it is destroyed before the connection is
        // closed. The other database methods below follow the same pattern.
        QSqlQuery query(db);
        const bool ran = query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2=1 AND %3=1")
                                        .arg(JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::ConfigType,
                                            NameStrs::Enabled));
        if (!ran) {
            qCWarning(lcJovWindows) << "sub-window rows not read:" << query.lastError().text();
            // This path closes the connection while the query object still exists, so the query is
            // finished by hand first.
            query.finish();
            if (openedHere)
                db.close();
            return;
        }
        setLoading(true);
        while (query.next()) {
            const QSqlRecord row = query.record();
            JovSubWindowItem item;
            item.setWid(row.value(NameStrs::Id).toString());
            item.setName(row.value(NameStrs::Name).toString());
            item.setAutoStart(row.value(NameStrs::AutoStart).toInt() > 0);
            const QVariantMap windows
                = JovConfig::getMapFromJsonStringOfWindow(row.value(GroupStrs::Window).toByteArray());
            // A key missing from the stored window settings leaves the item's default in place
            // instead of overwriting it with an empty value. The same goes for the state and the
            // pinning below.
            if (windows.contains(NameStrs::Rect))
                item.setWindowRect(windows.value(NameStrs::Rect).toRect());
            if (windows.contains(NameStrs::State))
                item.setWindowState(windows.value(NameStrs::State).toInt());
            if (windows.contains(NameStrs::WindowPinning))
                item.setWindowPinning(windows.value(NameStrs::WindowPinning).toBool());
            item.setLastUpdated(
                QDateTime::fromString(row.value(NameStrs::UpdateTime).toString(), Qt::ISODateWithMs));
            // Keyed by window id, so a repeated id would keep only the row read last.
            items.insert(item.wid(), item);
            emit subWindowConfigUpdated(item);
        }
    }
    if (openedHere)
        db.close();
    setLoading(false);
    startMonitor(items);
}

// Creates the monitor and its thread on the first call; later calls reuse them. The connections
// also fix the teardown: once the monitor emits finished it is deleted, its destroyed signal quits
// the thread, the finished thread deletes itself, and its destroyed signal leads to the manager's
// own finished.
void JovWindowManager::startMonitor(const QMap<QString, JovSubWindowItem> &items)
{
    if (!m_config)
        return;
    if (m_monitor) {
        // An existing monitor only gets the fresh items and is resumed, which ends a pause set by
        // pauseSubWindowMonitor.
        m_monitor->setItems(items);
        m_monitor->setPaused(false);
        return;
    }
    auto *monitor = new JovWindowMonitor;
    m_monitor = monitor;
    monitor->setConfig(m_config);
    monitor->setItems(items);
    if (!m_subWindowProgram.isEmpty())
        monitor->setProgram(m_subWindowProgram);
    m_monitorThread = new QThread;
    QThread *thread = m_monitorThread;
    const auto queued = Qt::QueuedConnection;

    // Queued connections make these slots run in the manager's thread, where the model lives,
    // although the monitor emits from its own thread.
    connect(monitor, &JovWindowMonitor::windowProcessRunningChanged, this,
        &JovWindowManager::onWindowProcessRunningChanged, queued);
    connect(monitor, &JovWindowMonitor::windowProcessConnectionFailed, this,
        &JovWindowManager::onWindowProcessConnectionFailed, queued);
    connect(monitor, &JovWindowMonitor::windowProcessConnectionSucceed, this,
        &JovWindowManager::onWindowProcessConnectionSucceed, queued);
    connect(monitor, &JovWindowMonitor::failedToStartWindowProcess, this,
        &JovWindowManager::onFailedToStartWindowProcess, queued);
    connect(monitor, &JovWindowMonitor::failedToStopWindowProcess, this,
        &JovWindowManager::onFailedToStopWindowProcess, queued);
    connect(monitor, &JovWindowMonitor::stopWindowProcessAccepted, this,
        &JovWindowManager::onStopWindowProcessAccepted, queued);
    connect(monitor, &JovWindowMonitor::nameUpdated, this, &JovWindowManager::onWindowNameUpdated, queued);
    connect(monitor, &JovWindowMonitor::rectUpdated, this, &JovWindowManager::onWindowRectUpdated, queued);
    connect(monitor, &JovWindowMonitor::autoStartUpdated, this, &JovWindowManager::onAutoStartUpdated, queued);
    connect(monitor, &JovWindowMonitor::stateUpdated, this, &JovWindowManager::onWindowStateUpdated, queued);
    connect(monitor, &JovWindowMonitor::windowPinningUpdated, this, &JovWindowManager::onWindowPinningUpdated,
        queued);
    connect(monitor, &JovWindowMonitor::itemAdded, this, &JovWindowManager::onItemAppended, queued);
    connect(monitor, &JovWindowMonitor::itemRemoved, this, &JovWindowManager::onItemRemoved, queued);
    connect(this, &JovWindowManager::sendCommandSetRect, monitor, &JovWindowMonitor::sendCommandSetRect, queued);
    connect(monitor, &JovWindowMonitor::failedToSendCommandSetRect, this,
        &JovWindowManager::onFaildToSendCommandSetRect, queued);
    connect(this, &JovWindowManager::sendCommandSetWindowState, monitor,
        &JovWindowMonitor::sendCommandSetWindowState, queued);
    connect(monitor, &JovWindowMonitor::failedToSendCommandSetWindowState, this,
        &JovWindowManager::onFaildToSendCommandSetWindowState, queued);
    connect(this, &JovWindowManager::sendCommandSetWindowPinning, monitor,
        &JovWindowMonitor::sendCommandSetWindowPinning, queued);
    connect(monitor, &JovWindowMonitor::failedToSendCommandSetWindowPinning, this,
        &JovWindowManager::onFaildToSendCommandSetWindowPinning, queued);
    connect(this, &JovWindowManager::sendCommandMoveToScreen, monitor, &JovWindowMonitor::sendCommnadMoveToScreen,
        queued);
    connect(this, &JovWindowManager::monitorDatabase, monitor, &JovWindowMonitor::monitorDatabase, queued);
    // No connection type is given here, so Qt decides at each emit. After the move below the
    // monitor belongs to another thread, and the requests are queued to it as well.
    connect(this, &JovWindowManager::requestToStartWindowProcess, monitor, &JovWindowMonitor::startWindowProcess);
    connect(this, &JovWindowManager::requestToStopWindowProcess, monitor, &JovWindowMonitor::stopWindowProcess);
    connect(thread, &QThread::started, monitor, &JovWindowMonitor::startMainLoop, queued);
    connect(monitor, &JovWindowMonitor::finished, monitor, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QObject::destroyed, this, &JovWindowManager::onWindowMonitorThreadFinished);
    // The handler has this as its context, so it runs in the manager's thread when the monitor
    // dies in the worker. Clearing m_monitorThread tells the destructor that the thread is already
    // on its way out and will delete itself.
    connect(monitor, &QObject::destroyed, this, [this] {
        m_monitor = nullptr;
        if (m_monitorThread)
            m_monitorThread->quit();
        m_monitorThread = nullptr;
    });

    // Only an object without a parent can be moved to another thread, which is why the monitor was
    // created without one. The move comes before start() so that startMainLoop runs in the worker
    // thread.
    monitor->moveToThread(thread);
    thread->start();
}

// Stays in force until loadSubWindowConfigs runs again, because startMonitor then calls
// setPaused(false) on the existing monitor.
void JovWindowManager::pauseSubWindowMonitor()
{
    if (m_monitor)
        m_monitor->setPaused(true);
}

void JovWindowManager::startWindowProcess(const QString &wid)
{
    emit requestToStartWindowProcess(wid);
}

void JovWindowManager::stopWindowProcess(const QString &wid)
{
    emit requestToStopWindowProcess(wid);
}

void JovWindowManager::deleteSubWindowItemAfterStopping(const QString &id)
{
    deleteAfterStoppingRound(id, 0);
}

// Polls without blocking: each round asks the process to stop and checks again 100 ms later. The
// event loop must keep running in between, since the running flag changes only when the monitor's
// queued report arrives. With a limit of 3, rounds 0, 1 and 2 would send a request and round 3
// would give up after about 300 ms.
void JovWindowManager::deleteAfterStoppingRound(const QString &id, int round)
{
    if (id.isEmpty() || !m_subWindowItemModel)
        return;
    // Looked up again in each round instead of being kept in the lambda, because the item may have
    // been deleted during the wait.
    JovSubWindowItem *item = m_subWindowItemModel->item(id);
    if (!item)
        return;
    if (!item->running()) {
        deleteSubWindowItem(item);
        return;
    }
    // a window that never stops must not keep this loop alive for ever
    if (round >= DeleteAfterStoppingMaxRounds) {
        JovLog::warn(QStringLiteral("Gave up deleting sub window %1: its process did not stop.").arg(id));
        emit failedToStopWindowProcess(id);
        return;
    }
    emit requestToStopWindowProcess(id);
    // With this as its context, the timer does not call the lambda after the manager is destroyed.
    QTimer::singleShot(100, Qt::PreciseTimer, this, [this, id, round] { deleteAfterStoppingRound(id, round + 1); });
}

// Sends the value the model holds now, so the model has to be updated before this is called. The
// database is not written here; that happens in onFaildToSendCommandSetRect if the command cannot
// be delivered. State and pinning work the same way.
void JovWindowManager::applySubWindowRect(const QString &id)
{
    if (JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr)
        emit sendCommandSetRect(item->windowRect(), id);
}

void JovWindowManager::applySubWindowState(const QString &id)
{
    if (JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr)
        emit sendCommandSetWindowState(item->windowState(), id);
}

void JovWindowManager::applySubWindowPinning(const QString &id)
{
    if (JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr)
        emit sendCommandSetWindowPinning(item->windowPinning(), id);
}

// Unlike the apply... methods, this does not consult the model and has no failure signal
// connected, so a move that is not delivered is not saved.
void JovWindowManager::moveToScreen(QPoint pos, QString wid)
{
    emit sendCommandMoveToScreen(pos, wid);
}

void JovWindowManager::forceEmitPropertyChanged(const QString &wid, const QString &propertyName)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->forceEmitPropertyChanged(wid, propertyName);
}

void JovWindowManager::onMonitorDatabase()
{
    emit monitorDatabase();
}

// Does nothing in a process whose config is of the sub type, so a sub window does not start
// further sub windows.
void JovWindowManager::startSubWindowProcesses()
{
    if (!m_config || m_config->isSubType())
        return;
    auto *starter = new JovStartWindowProcesses(m_config);
    if (!m_subWindowProgram.isEmpty())
        starter->setProgram(m_subWindowProgram);
    // Neither the starter nor the thread is stored. The starter's finished signal quits the thread
    // and schedules the starter's deletion, and the thread object then deletes itself after its
    // own finished.
    auto *thread = new QThread;
    connect(thread, &QThread::started, starter, &JovStartWindowProcesses::start);
    connect(starter, &JovStartWindowProcesses::finished, thread, &QThread::quit);
    connect(starter, &JovStartWindowProcesses::finished, starter, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    starter->moveToThread(thread);
    thread->start();
}

// With a monitor running, finished comes later, after the teardown chain from startMonitor has
// destroyed the thread. Without one there is nothing to wait for and it is emitted at once, so
// receivers must be connected before this call.
void JovWindowManager::quit()
{
    if (m_monitor) {
        m_monitor->quit();
        return;
    }
    emit finished();
}

// Here the id must match exactly, while item() ignores case. A report for an unlisted window is
// dropped, and an unchanged flag is not written again. This flag is what deleteAfterStoppingRound
// waits for.
void JovWindowManager::onWindowProcessRunningChanged(QString wid, bool isRunning)
{
    if (!m_subWindowItemModel)
        return;
    const QModelIndex index = m_subWindowItemModel->getIndexById(wid);
    if (!index.isValid())
        return;
    if (index.data(JovSubWindowItemModel::RunningRole).toBool() != isRunning)
        m_subWindowItemModel->setData(index, isRunning, JovSubWindowItemModel::RunningRole);
}

void JovWindowManager::onWindowProcessConnectionFailed(QString wid)
{
    emit windowProcessConnectionFailed(wid);
}

void JovWindowManager::onWindowProcessConnectionSucceed(QString wid)
{
    emit windowProcessConnectionSucceed(wid);
}

void JovWindowManager::onFailedToStartWindowProcess(QString wid, QString)
{
    emit failedToStartWindowProcess(wid);
}

void JovWindowManager::onFailedToStopWindowProcess(QString wid, QString)
{
    emit failedToStopWindowProcess(wid);
}

void JovWindowManager::onStopWindowProcessAccepted(QString wid)
{
    emit stopWindowProcessAccepted(wid);
}

void JovWindowManager::onWindowNameUpdated(QString wid, QString name)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->setData(wid, name, JovSubWindowItemModel::WindowNameRole);
}

void JovWindowManager::onWindowRectUpdated(QString wid, QRect rect)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->setData(wid, rect, JovSubWindowItemModel::WindowRectRole);
}

void JovWindowManager::onAutoStartUpdated(QString wid, bool autoStart)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->setData(wid, autoStart, JovSubWindowItemModel::AutoStartRole);
}

void JovWindowManager::onWindowStateUpdated(QString wid, int state)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->setData(wid, state, JovSubWindowItemModel::WindowStateRole);
}

void JovWindowManager::onWindowPinningUpdated(QString wid, bool pinning)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->setData(wid, pinning, JovSubWindowItemModel::WindowPinningRole);
}

// Second half of addNewSubWindowItem: the row written there comes back through the monitor. The
// pending id tells it apart from rows reported for other reasons, and only its arrival is
// announced as an appended item.
void JovWindowManager::onItemAppended(QList<JovSubWindowItem> items)
{
    if (items.isEmpty())
        return;
    bool holdsNewRow = false;
    for (const JovSubWindowItem &reported : std::as_const(items)) {
        JovSubWindowItem copy(reported);
        if (!m_pendingNewWid.isEmpty() && copy.wid() == m_pendingNewWid) {
            if (m_pendingInitialEdit)
                copy.setInitialEdit(true);
            // Cleared at the first match, so a later report of the same id is handled as an
            // ordinary update and does not open the editor again.
            m_pendingNewWid.clear();
            m_pendingInitialEdit = false;
            holdsNewRow = true;
        }
        // The model takes ownership of the heap copy. With replace set, an id that is already
        // listed keeps its row and the passed object is deleted, so the pointer must not be kept.
        if (m_subWindowItemModel)
            m_subWindowItemModel->updateSubWindowItem(new JovSubWindowItem(copy), true);
    }
    if (holdsNewRow && m_subWindowItemModel) {
        emit subWindowItemModelChanged();
        emit subWindowItemAppended(m_subWindowItemModel->itemCount() - 1);
    }
}

void JovWindowManager::onItemRemoved(QStringList)
{
    // rows gone from the database stay listed
}

// The rect carried by the signal is ignored: the save reads the item again by id and so stores
// what the model holds by then. The state and pinning handlers below do the same.
void JovWindowManager::onFaildToSendCommandSetRect(QRect, QString id, QString)
{
    saveSubWindowRect(id);
}

void JovWindowManager::onFaildToSendCommandSetWindowState(int, QString id, QString)
{
    saveSubWindowState(id);
}

void JovWindowManager::onFaildToSendCommandSetWindowPinning(bool, QString id, QString)
{
    saveSubWindowPinning(id);
}

void JovWindowManager::onSubWindowConfigUpdated(JovSubWindowItem item)
{
    if (m_subWindowItemModel)
        m_subWindowItemModel->updateSubWindowItem(new JovSubWindowItem(item), true);
}

void JovWindowManager::onWindowMonitorThreadFinished()
{
    emit finished();
}

// Fills in the database row of a new id and asks the monitor to look at the database. The item
// itself appears later, through onItemAppended, so the result is null even on success; wait for
// subWindowItemAppended instead.
JovSubWindowItem *JovWindowManager::addNewSubWindowItem(bool initialEdit)
{
    using namespace JovDefs;
    if (!m_config)
        return nullptr;
    const QString wid = m_config->getNewSubId(true);
    if (wid.isEmpty())
        return nullptr;
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return nullptr;

    const QString name = JovConfig::getCorrectedWindowName(db, tr("New Sub Window"));
    // a QMap keeps the columns in ascending order of their names
    const QMap<QString, QVariant> values {
        { NameStrs::Name, name },
        { GroupStrs::Window, m_config->getJsonStringOfWindow() },
        { NameStrs::Enabled, 1 },
        { NameStrs::ConfigType, 1 },
        { NameStrs::ReferMainSettings, 1 },
        { NameStrs::UpdateTime, JovConfig::getCurrentDateTimeString() },
    };
    bool changed = false;
    {
        QSqlQuery query(db);
        if (query.prepare(updateStatement(values.keys()))) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                query.bindValue(QStringLiteral(":%1").arg(it.key()), it.value());
            query.bindValue(QStringLiteral(":%1").arg(NameStrs::Id), wid);
            // This is an UPDATE, so it succeeds only if a row with the new id exists by now. Zero
            // affected rows count as a failure, and then nothing is left pending.
            changed = query.exec() && query.numRowsAffected() > 0;
        }
        if (!changed)
            qCWarning(lcJovWindows) << "new sub-window row not written:" << query.lastError().text();
    }
    if (openedHere)
        db.close();
    if (changed) {
        // Set before monitorDatabase is emitted, so that the id is in place when the report
        // returns. There is room for one pending id at a time.
        m_pendingNewWid = wid;
        m_pendingInitialEdit = initialEdit;
        emit monitorDatabase();
    }
    return nullptr;
}

// Finds the item by id, ignoring case; the overload then deletes with the id exactly as the item
// stores it.
bool JovWindowManager::deleteSubWindowItem(const QString &id)
{
    if (id.isEmpty() || !m_subWindowItemModel)
        return false;
    JovSubWindowItem *item = m_subWindowItemModel->item(id);
    if (!item)
        return false;
    return deleteSubWindowItem(item);
}

// Deletes from the database first and from the model only when a row was really removed, so a
// failed delete leaves the item listed. It does not stop a running process;
// deleteSubWindowItemAfterStopping does that first.
bool JovWindowManager::deleteSubWindowItem(JovSubWindowItem *item)
{
    using namespace JovDefs;
    if (!item || !m_subWindowItemModel || !m_config || item->wid().isEmpty())
        return false;
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return false;
    bool deleted = false;
    {
        QSqlQuery query(db);
        if (query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2=:%2")
                              .arg(JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::Id))) {
            query.bindValue(QStringLiteral(":%1").arg(NameStrs::Id), item->wid());
            deleted = query.exec() && query.numRowsAffected() > 0;
        }
    }
    if (openedHere)
        db.close();
    if (!deleted)
        return false;
    // The model owns the item, so neither this method nor its caller may use the pointer after
    // this call.
    m_subWindowItemModel->deleteSubWindowItem(item);
    emit subWindowItemModelChanged();
    return true;
}

// Writes several columns of one row in a single statement. The caller's map is changed: it gains
// the current time as UpdateTime unless a valid one is present. True means that the statement ran,
// not that a row with this id was found.
bool JovWindowManager::updateDataBaseByMapValues(const QString &id, QMap<QString, QVariant> &values)
{
    using namespace JovDefs;
    if (!m_config || id.isEmpty())
        return false;
    if (!values.value(NameStrs::UpdateTime).isValid())
        values.insert(NameStrs::UpdateTime, JovConfig::getCurrentDateTimeString());
    // column names go into the statement: only the table's own, and never the row's id
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // One refused name stops the whole write before the connection is touched, so no part of
        // the map is stored.
        if (it.key() == NameStrs::Id || JovDatabase::columnNumber(it.key()) < 0) {
            qCWarning(lcJovWindows) << "refused to write the unknown column" << it.key();
            return false;
        }
    }
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return false;
    bool executed = false;
    {
        QSqlQuery query(db);
        if (query.prepare(updateStatement(values.keys()))) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                QVariant value = it.value();
                // Booleans are stored as 1 or 0, which loadSubWindowConfigs reads back with
                // toInt() > 0 for the auto-start column. An empty string is stored as NULL.
                if (value.typeId() == QMetaType::Bool)
                    value = value.toBool() ? 1 : 0;
                else if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                    value = QVariant(QMetaType::fromType<QString>());
                query.bindValue(QStringLiteral(":%1").arg(it.key()), value);
            }
            query.bindValue(QStringLiteral(":%1").arg(NameStrs::Id), id);
            executed = query.exec();
        }
        if (!executed)
            qCWarning(lcJovWindows) << "sub-window row not written:" << query.lastError().text();
    }
    if (openedHere)
        db.close();
    return executed;
}

bool JovWindowManager::saveSubWindowName(const QString &id)
{
    JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr;
    if (!item)
        return false;
    QMap<QString, QVariant> values { { JovDefs::NameStrs::Name, item->name() } };
    return updateDataBaseByMapValues(id, values);
}

bool JovWindowManager::saveSubWindowAutoStart(const QString &id)
{
    JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr;
    if (!item)
        return false;
    QMap<QString, QVariant> values { { JovDefs::NameStrs::AutoStart, item->autoStart() } };
    return updateDataBaseByMapValues(id, values);
}

bool JovWindowManager::saveSubWindowRect(const QString &id)
{
    JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr;
    if (!item)
        return false;
    return saveWindowsValue(id, JovDefs::NameStrs::Rect, item->windowRect());
}

bool JovWindowManager::saveSubWindowState(const QString &id)
{
    JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr;
    if (!item)
        return false;
    return saveWindowsValue(id, JovDefs::NameStrs::State, item->windowState());
}

bool JovWindowManager::saveSubWindowPinning(const QString &id)
{
    JovSubWindowItem *item = m_subWindowItemModel ? m_subWindowItemModel->item(id) : nullptr;
    if (!item)
        return false;
    return saveWindowsValue(id, JovDefs::NameStrs::WindowPinning, item->windowPinning());
}

// Changes one key inside the window settings, which are kept as JSON text in a single column. The
// whole text is read, compared, changed and written back, so the other keys keep their values.
// Returns false when the row does not exist.
bool JovWindowManager::saveWindowsValue(const QString &id, const QString &key, const QVariant &value)
{
    using namespace JovDefs;
    if (!m_config)
        return false;
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return false;
    const QString idPlaceholder = QStringLiteral(":%1").arg(NameStrs::Id);
    bool result = false;
    {
        QSqlQuery select(db);
        bool found = false;
        QByteArray windows;
        if (select.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3=:%3")
                               .arg(GroupStrs::Window, JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::Id))) {
            select.bindValue(idPlaceholder, id);
            if (select.exec() && select.next()) {
                found = true;
                windows = select.value(0).toByteArray();
            }
        }
        // Releases the row being read before the same row is updated.
        select.finish();
        if (found) {
            QVariantMap map = JovConfig::getMapFromJsonStringOfWindow(windows);
            const QVariant stored = map.value(key);
            bool same = false;
            // Compares in the type of the new value, as the stored one has been through JSON. A
            // missing key converts to that type's default, so a state of 0 or a pinning of false
            // counts as the same when nothing is stored, and the method returns true without
            // writing.
            switch (value.typeId()) {
            case QMetaType::QRect:
                same = stored.toRect() == value.toRect();
                break;
            case QMetaType::Bool:
                same = stored.toBool() == value.toBool();
                break;
            default:
                same = stored.toInt() == value.toInt();
                break;
            }
            if (same) {
                result = true;
            } else {
                map.insert(key, value);
                QSqlQuery update(db);
                if (update.prepare(QStringLiteral("UPDATE %1 SET %2=:%2 WHERE %3=:%3")
                                       .arg(JovConfig::CONFIG_DB_TABLE_NAME, GroupStrs::Window, NameStrs::Id))) {
                    update.bindValue(QStringLiteral(":%1").arg(GroupStrs::Window),
                        JovConfig::getJsonStringOfWindowFromMap(map));
                    update.bindValue(idPlaceholder, id);
                    result = update.exec() && update.numRowsAffected() > 0;
                }
            }
        }
    }
    if (openedHere)
        db.close();
    return result;
}

// Returns an index into MsgCodes: 1 for an empty name, 2 for a name held by another enabled row, 3
// for a failed save, otherwise 0. Only the main window may have an empty name. Without a model, a
// config or an open connection it returns 0 with nothing checked or written.
int JovWindowManager::validateWindowName(const QString &name, const QString &id, bool toSave)
{
    using namespace JovDefs;
    if (name.isEmpty() && id != JovConfig::CONFIG_ID_MAIN)
        return 1;
    if (!m_subWindowItemModel || !m_config)
        return 0;
    QSqlDatabase db = m_config->getDataBaseObject();
    bool openedHere = false;
    if (!openConnection(db, &openedHere))
        return 0;
    const QString namePlaceholder = QStringLiteral(":%1").arg(NameStrs::Name);
    const QString idPlaceholder = QStringLiteral(":%1").arg(NameStrs::Id);
    int code = 0;
    {
        QSqlQuery query(db);
        // When saving, the check and the update share one transaction, so another connection
        // cannot take the name in between. If BEGIN fails, the flag stays false, the update runs
        // on its own, and neither COMMIT nor ROLLBACK is sent.
        const bool inTransaction = toSave && query.exec(QStringLiteral("BEGIN TRANSACTION validateName"));
        qint64 count = 0;
        // The row's own id is left out of the count, so keeping the present name is no conflict.
        // Rows that are not enabled do not block a name.
        if (query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:%2 AND %3!=:%3 AND %4=1")
                              .arg(JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::Name, NameStrs::Id,
                                  NameStrs::Enabled))) {
            query.bindValue(namePlaceholder, name);
            query.bindValue(idPlaceholder, id);
            if (query.exec() && query.next())
                count = query.value(0).toLongLong();
        }
        // Ends the SELECT, because the same query object is used again for COMMIT or ROLLBACK.
        query.finish();
        if (toSave && count == 0) {
            QSqlQuery update(db);
            bool changed = false;
            if (update.prepare(QStringLiteral("UPDATE %1 SET %2=:%2 WHERE %3=:%3")
                                   .arg(JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::Name, NameStrs::Id))) {
                // An empty name is stored as NULL, and NULL does not match the equality test in
                // the count above.
                update.bindValue(namePlaceholder,
                    name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name));
                update.bindValue(idPlaceholder, id);
                changed = update.exec() && update.numRowsAffected() > 0;
            }
            update.finish();
            // A failed commit is rolled back so that the connection is not left inside the
            // transaction, and the result becomes 3 even though the update itself had worked.
            if (inTransaction && !query.exec(QStringLiteral("COMMIT TRANSACTION validateName"))) {
                query.exec(QStringLiteral("ROLLBACK TRANSACTION validateName"));
                changed = false;
            }
            code = changed ? 0 : 3;
        } else {
            // closing would abandon the transaction; a connection that stays open needs it said
            if (inTransaction)
                query.exec(QStringLiteral("ROLLBACK TRANSACTION validateName"));
            // For example, one other enabled row with this name gives 2. Zero rows can reach this
            // branch only in a check without saving, and give 0.
            code = count >= 1 ? 2 : 0;
        }
    }
    if (openedHere)
        db.close();
    return code;
}

// Codes outside the table, such as -1 or 4, give an empty string.
QString JovWindowManager::getMessage(int code) const
{
    if (code < 0 || code >= int(std::size(MsgCodes)))
        return {};
    return tr(MsgCodes[code]);
}

} // namespace Pyra
