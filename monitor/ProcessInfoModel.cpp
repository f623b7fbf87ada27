/*
 * Reads the enabled windows from the player's SQLite settings into a flat table model and ties
 * that table to a Manager running in its own thread. Requests leave as signals over queued
 * connections and the manager's answers return the same way, so a click on a check box changes
 * nothing until the answer arrives. initialize() has to run first, since it sets the database path
 * that updateInfoList() and the first startManager() use. A list that could not be read is tried
 * again by a timer. quitManager() begins a shutdown that ends with allThreadFinished().
 */
#include "ProcessInfoModel.h"

#include "Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace {

const QString DatabaseFileName = QStringLiteral("AppConfig.db");
// Put into the SQL text with arg(), because a table name cannot be bound as a query value; it must
// stay free of quote characters.
const QString TableName = QStringLiteral("AppConfig_TBL");

} // namespace

ProcessInfoModel::ProcessInfoModel(const QString &appDataFolderPath, QObject *parent)
    : QAbstractItemModel(parent)
    , m_appDataFolderPath(appDataFolderPath)
{
    // The connections to the manager are queued, and Qt can only queue arguments whose types are
    // registered, so this has to happen before startManager() connects anything.
    JovPmDefs::registerMetaTypes();
    qRegisterMetaType<Manager::States>("Manager::States");
}

ProcessInfoModel::~ProcessInfoModel()
{
    // normally gone after quitManager(); otherwise end the supervisor's thread here
    if (m_managerThread && m_managerThread->isRunning()) {
        // Cuts the thread's signals to this model first, so that ending the thread here does not
        // lead to allThreadFinished() from an object that is being destroyed.
        disconnect(m_managerThread, nullptr, this, nullptr);
        if (m_manager)
            QMetaObject::invokeMethod(m_manager, &Manager::stop, Qt::BlockingQueuedConnection);
        // The blocking call above returns only after stop() has run in the supervisor's thread.
        // The destructor must therefore not run in that thread, where the call would wait for
        // itself. wait() then holds the destructor until the thread has ended.
        m_managerThread->quit();
        m_managerThread->wait();
    }
}

// ---- the player's database ----

bool ProcessInfoModel::initialize()
{
    emit sendMessage(tr("Initializing..."), JovPmDefs::Information);
    m_databasePath = QDir(m_appDataFolderPath).filePath(DatabaseFileName);
    m_initialized = initDatabase();
    return m_initialized;
}

// Opens the file, looks for the expected columns and closes it again. The first failure ends the
// check with false and one message; the message is left out while readListAgain() repeats the
// check.
bool ProcessInfoModel::initDatabase()
{
    auto fail = [this](const QString &msg) {
        if (!m_quietChecks)
            emit sendMessage(msg, JovPmDefs::Critical);
        return false;
    };
    if (!QFileInfo::exists(m_databasePath))
        return fail(tr("The settings of Vistrela does not exist."));
    QSqlDatabase db = getDatabase();
    if (!db.isOpen() && !db.open())
        return fail(tr("The settings of Vistrela can not be opened."));

    QMap<QString, bool> columns = JovPmDefs::configTableColumns();
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA table_info('%1')").arg(TableName))) {
            qCWarning(lcSentrel).noquote() << "table_info failed:" << query.lastError().text();
            // The query must let go of its result before the connection is closed. On the normal
            // path the end of the enclosing block does this.
            query.finish();
            db.close();
            return fail(tr("The settings of Vistrela is probably corrupted."));
        }
        // Value 1 of a table_info row is the column's name. Columns that are not expected are
        // ignored, so a table with additional ones still passes.
        while (query.next()) {
            const QString name = query.value(1).toString();
            if (columns.contains(name))
                columns[name] = true;
        }
    }
    db.close();
    for (bool found : qAsConst(columns)) {
        if (!found)
            return fail(tr("The settings of Vistrela is not initialized."));
    }
    return true;
}

// A Qt database connection may be used only in the thread that created it, so the name holds the
// thread id: process 4120 on thread 7788 gets "SNT-4120-7788", and another thread gets a
// connection of its own.
QString ProcessInfoModel::getDatabaseConnectionName()
{
    return QStringLiteral("SNT-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(quintptr(QThread::currentThreadId()));
}

QSqlDatabase ProcessInfoModel::getDatabase() const
{
    return databaseConnection(m_databasePath);
}

QSqlDatabase ProcessInfoModel::databaseConnection(const QString &path)
{
    const QString name = getDatabaseConnectionName();
    if (QSqlDatabase::contains(name)) {
        // false keeps Qt from opening the connection here; opening is left to the caller.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // another model of this thread may have pointed the connection elsewhere
        if (db.databaseName() != path) {
            // A new database name takes effect only at the next open, so a connection still open
            // on the other file has to be closed first.
            db.close();
            db.setDatabaseName(path);
        }
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // the player owns the file: never create or change it, and wait while it writes
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    // Handed out unopened, as the options above count only when the connection is opened. Callers
    // open it for one piece of work and close it afterwards.
    return db;
}

// Collects the rows in a local list and swaps them in only after the query has succeeded. If
// opening or reading fails, it returns false, keeps the old rows and starts the retry timer.
bool ProcessInfoModel::updateInfoList()
{
    QSqlDatabase db = getDatabase();
    // the rows last read stay: a list that could not be read says nothing about the windows
    if (!db.isOpen() && !db.open()) {
        if (!m_quietChecks)
            emit sendMessage(tr("Unable to open the settings of Vistrela."), JovPmDefs::Critical);
        readListLater();
        return false;
    }
    const QMap<QString, ProcessInfo> targets = Config::targetInfoList();
    QList<ProcessInfo> rows;
    bool ok = false;
    {
        QSqlQuery query(db);
        ok = query.prepare(QStringLiteral("SELECT Id, ConfigType, Name, AutoStart, UpdateTime FROM '%1' "
                                          "WHERE Enabled=1 ORDER BY Id").arg(TableName))
            && query.exec();
        while (ok && query.next()) {
            const QString wid = query.value(0).toString();
            // Even a monitored window starts as Unmonitoring; applyMonitoring() makes it Ready
            // once the manager confirms the target. A reload therefore drops the states shown
            // before.
            ProcessInfo info(wid, query.value(2).toString(), query.value(3).toBool(), query.value(4).toDateTime(), 0,
                             JovPmDefs::Unmonitoring);
            // index() puts this number into the model index, and setData() turns it back into the
            // window id.
            info.setInternalId(JovPmDefs::wIdToInternalId(wid));
            // The row with ConfigType 0 gets a fixed, translated name in place of the stored one.
            if (query.value(1).toInt() == 0)
                info.setName(tr("Main Window"));
            info.setMonitoring(targets.contains(wid));
            rows.append(info);
        }
        if (!ok && !m_quietChecks)
            qCWarning(lcSentrel).noquote() << "window list not read:" << query.lastError().text();
    }
    // Comes after the block so that the query is already destroyed when its connection closes.
    db.close();
    if (!ok) {
        readListLater();
        return false;
    }
    m_listRead = true;
    // The reset brackets the swap, since views must drop their old indexes before the rows change.
    // The lock covers just the assignment and is free again when endResetModel() makes views and
    // other listeners read the model.
    beginResetModel();
    {
        QMutexLocker locker(&m_listMutex);
        m_rows = rows;
    }
    endResetModel();
    return true;
}

// Creates the single-shot timer on first use. A timer already running is left alone, so several
// failures in a row neither postpone the next try nor add another one.
void ProcessInfoModel::readListLater()
{
    if (!m_readAgainTimer) {
        m_readAgainTimer = new QTimer(this);
        m_readAgainTimer->setSingleShot(true);
        m_readAgainTimer->setInterval(ReadAgainMs);
        connect(m_readAgainTimer, &QTimer::timeout, this, &ProcessInfoModel::readListAgain);
    }
    if (!m_readAgainTimer->isActive())
        m_readAgainTimer->start();
}

// Repeats the check, if it has not passed yet, and then the read. The quiet flag is on for just
// this attempt, so a database that stays unreadable does not produce the same message at each try.
void ProcessInfoModel::readListAgain()
{
    m_quietChecks = true;
    const bool wasInitialized = m_initialized;
    if (!m_initialized)
        m_initialized = initDatabase();
    const bool read = m_initialized ? updateInfoList() : false;
    m_quietChecks = false;
    if (!read) {
        // Needed when initDatabase() failed, because that does not schedule a retry. If
        // updateInfoList() failed, the timer is already running and this call does nothing.
        readListLater();
        return;
    }
    emit sendMessage(tr("The settings of Vistrela could be read; the window list is up to date."), JovPmDefs::Notice);
    // The manager may have started while the list was empty, so the monitored windows are sent now
    // that they have rows.
    sendMonitoringTargetsToManager();
    // Makes up for the automatic start that startManager() put off because the database was not
    // ready. The mark is cleared so that this happens once, and stopManager() clears it too.
    if (!wasInitialized && m_startWhenRead && m_manager) {
        m_startWhenRead = false;
        setMonitoredRowsReady();
        emit requestToStartManager();
        emit sendMessage(tr("Started Monitoring."), JovPmDefs::Notice);
    }
}

// ---- supervisor ----

void ProcessInfoModel::startManager()
{
    // The first call builds the manager and its thread, and starts monitoring only if the settings
    // ask for it and the database has been checked. Later calls skip this block and start
    // monitoring on request.
    if (!m_manager && !m_managerThread) {
        // Created without a parent, because moveToThread() refuses an object that has one; the
        // connections below see to its deletion.
        auto *manager = new Manager;
        // With queued connections the manager's slots run in its own thread and this model's slots
        // in the model's thread, so neither side waits for the other.
        const auto q = Qt::QueuedConnection;
        connect(this, &ProcessInfoModel::requestToAddMonitoringTarget, manager, &Manager::addMonitoringTarget, q);
        connect(this, &ProcessInfoModel::requestToAddMonitoringTargets, manager, &Manager::addMonitoringTargets, q);
        connect(this, &ProcessInfoModel::requestToRemoveMonitoringTarget, manager, &Manager::removeMonitoringTarget, q);
        connect(this, &ProcessInfoModel::requestToRemoveMonitoringTargets, manager, &Manager::removeMonitoringTargets, q);
        connect(this, &ProcessInfoModel::requestToStartProcess, manager, &Manager::startProcess, q);
        connect(this, &ProcessInfoModel::requestToStopProcess, manager, &Manager::stopProcess, q);
        connect(this, &ProcessInfoModel::requestToStartManager, manager, &Manager::start, q);
        connect(this, &ProcessInfoModel::requestToStopManager, manager, &Manager::stop, q);
        connect(this, &ProcessInfoModel::requestToQuitManager, manager, &Manager::quit, q);
        connect(manager, &Manager::failedToStartProcess, this, &ProcessInfoModel::onFailedToStartProcess, q);
        connect(manager, &Manager::succeededToStartProcess, this, &ProcessInfoModel::onSucceededToStartProcess, q);
        connect(manager, &Manager::succeededToFindProcessWorking, this,
                &ProcessInfoModel::onSucceededToFindProcessWorking, q);
        connect(manager, &Manager::failedToFindProcessWorking, this, &ProcessInfoModel::onFaildToFindProcessWorking, q);
        connect(manager, &Manager::failedToStopProcess, this, &ProcessInfoModel::onFailedToStopProcess, q);
        connect(manager, &Manager::succeededToStopProcess, this, &ProcessInfoModel::onSucceededToStopProcess, q);
        connect(manager, &Manager::monitoringTargetAdded, this, &ProcessInfoModel::onMonitoringTargetAdded, q);
        connect(manager, &Manager::monitoringTargetsAdded, this, &ProcessInfoModel::onMonitoringTargetsAdded, q);
        connect(manager, &Manager::monitoringTargetRemoved, this, &ProcessInfoModel::onMonitoringTargetRemoved, q);
        connect(manager, &Manager::monitoringTargetsRemoved, this, &ProcessInfoModel::onMonitoringTargetsRemoved, q);
        connect(manager, &Manager::stateChanged, this, &ProcessInfoModel::onManagerStateChanged, q);
        connect(manager, &Manager::processUnmonitored, this, &ProcessInfoModel::onProcessUnmonitored, q);
        connect(manager, &Manager::processNotAnswering, this, &ProcessInfoModel::onProcessNotAnswering, q);
        connect(manager, &Manager::processAnsweringAgain, this, &ProcessInfoModel::onProcessAnsweringAgain, q);
        manager->setDatabasePath(m_databasePath);

        auto *thread = new QThread;
        const bool startNow = Config::startMonitoringAtStartup() && m_initialized;
        // Remembers a start that was wanted but not yet possible; readListAgain() carries it out
        // after the first successful read.
        m_startWhenRead = Config::startMonitoringAtStartup() && !m_initialized;
        if (startNow)
            connect(thread, &QThread::started, manager, &Manager::start);
        // From here the shutdown runs as a chain: finished() ends the thread's event loop, the end
        // of the thread deletes the manager, the manager's destruction deletes the thread object,
        // and that reaches onManagerThreadDestroyed(). The thread object belongs to the thread
        // that called startManager(), whose event loop must keep running for the chain to
        // complete.
        connect(manager, &Manager::finished, thread, &QThread::quit);
        connect(thread, &QThread::finished, manager, &QObject::deleteLater);
        connect(manager, &QObject::destroyed, thread, &QObject::deleteLater);
        connect(thread, &QObject::destroyed, this, &ProcessInfoModel::onManagerThreadDestroyed, q);
        // Targets are sent when the thread is up; the list is read in the model's thread at that
        // moment, not when the connection is made.
        connect(thread, &QThread::started, this, &ProcessInfoModel::sendMonitoringTargetsToManager, q);

        // Both moves come before start() and from the thread that still owns the objects, as Qt
        // requires. moveToThread() takes along only child objects, so the timer has a call of its
        // own.
        manager->moveToThread(thread);
        manager->moveTimerToThread(thread);
        m_manager = manager;
        m_managerThread = thread;
        thread->start(QThread::InheritPriority);
        if (startNow)
            emit sendMessage(tr("Started Monitoring."), JovPmDefs::Notice);
        return;
    }
    // A start by hand tries the database again at once. If the check fails, initDatabase() has
    // already reported why, and nothing is started.
    if (!m_initialized) {
        if (!initialize())
            return;
        updateInfoList();
        // the monitored windows of the settings file, now that they have rows
        sendMonitoringTargetsToManager();
    }
    // This start replaces the postponed one, which would otherwise run again after a later read.
    m_startWhenRead = false;
    setMonitoredRowsReady();
    emit requestToStartManager();
    emit sendMessage(tr("Started Monitoring."), JovPmDefs::Notice);
}

void ProcessInfoModel::stopManager()
{
    // Without this, a successful read after the stop would start monitoring again.
    m_startWhenRead = false;
    emit requestToStopManager();
    setMonitoredRowsReady();
    emit sendMessage(tr("Stopped Monitoring."), JovPmDefs::Warning);
}

// Puts monitored rows back to Ready, on start and on stop alike, so that no state from the
// previous run remains in view. The lock is released before dataChanged(), since a directly
// connected listener may call infoList(), which takes the same lock.
void ProcessInfoModel::setMonitoredRowsReady()
{
    for (int row = 0; row < m_rows.size(); ++row) {
        {
            QMutexLocker locker(&m_listMutex);
            if (!m_rows.at(row).monitoring())
                continue;
            m_rows[row].setState(JovPmDefs::Ready);
        }
        const QModelIndex cell = index(row, Column_WindowId);
        emit dataChanged(cell, cell, { Qt::DecorationRole });
    }
}

// Only asks; the manager, its thread and this model's allThreadFinished() follow later through the
// chain set up in startManager().
void ProcessInfoModel::quitManager()
{
    qCDebug(lcSentrel) << "ProcessInfoModel::quitManager()";
    emit requestToQuitManager();
}

void ProcessInfoModel::onManagerThreadDestroyed()
{
    qCDebug(lcSentrel) << "onManagerThreadDestoryed()";
    emit allThreadFinished();
}

void ProcessInfoModel::onManagerStateChanged(Manager::States state)
{
    emit managerStateChanged(state);
}

// Gathers the ids under the lock and returns a copy, so callers emit their requests with the lock
// already released.
QList<QString> ProcessInfoModel::widsWithMonitoring(bool monitoring) const
{
    QList<QString> wids;
    QMutexLocker locker(&m_listMutex);
    for (const ProcessInfo &info : qAsConst(m_rows)) {
        if (info.monitoring() == monitoring)
            wids.append(info.wid());
    }
    return wids;
}

void ProcessInfoModel::sendMonitoringTargetsToManager()
{
    const QList<QString> wids = widsWithMonitoring(true);
    if (!wids.isEmpty())
        emit requestToAddMonitoringTargets(wids);
}

// ---- results of the supervisor ----

void ProcessInfoModel::onFailedToStartProcess(const QString &wid, const QString &msg)
{
    // The message goes out even if the row already shows Error, so a further failed start is
    // reported as well. The stop and probe results below speak up only when the state changes.
    setProcessState(wid, JovPmDefs::Error);
    emit sendMessage(msg, JovPmDefs::Critical);
}

void ProcessInfoModel::onSucceededToStartProcess(const QString &wid)
{
    // Only Starting: the row turns to Running when a probe finds the window working.
    setProcessState(wid, JovPmDefs::Starting);
    emit sendMessage(tr("Starting up Vistrela (%1)...").arg(wid), JovPmDefs::Information);
}

void ProcessInfoModel::onFailedToStopProcess(const QString &wid, const QString &msg)
{
    if (setProcessState(wid, JovPmDefs::Error))
        emit sendMessage(msg, JovPmDefs::Warning);
}

void ProcessInfoModel::onSucceededToStopProcess(const QString &wid)
{
    // Likewise only Stopping; Stopped is set when a probe no longer finds the window.
    setProcessState(wid, JovPmDefs::Stopping);
    emit sendMessage(tr("Vistrela (%1) is being stopped...").arg(wid), JovPmDefs::Information);
}

void ProcessInfoModel::onFaildToFindProcessWorking(QString wid)
{
    if (setProcessState(wid, JovPmDefs::Stopped))
        emit sendMessage(tr("Vistrela (%1) is down.").arg(wid), JovPmDefs::Warning);
}

void ProcessInfoModel::onSucceededToFindProcessWorking(QString wid)
{
    // setProcessState() returns true only on a change, so repeated good probes give one message,
    // not one for each probe.
    if (setProcessState(wid, JovPmDefs::Running))
        emit sendMessage(tr("Vistrela (%1) is working.").arg(wid), JovPmDefs::Notice);
}

void ProcessInfoModel::onProcessUnmonitored(QString wid)
{
    emit sendMessage(tr("Vistrela (%1) is unmonitored.").arg(wid), JovPmDefs::Notice);
}

void ProcessInfoModel::onProcessNotAnswering(QString wid)
{
    // Sends a message but leaves the row's state as it is.
    emit sendMessage(tr("Vistrela (%1) does not answer.").arg(wid), JovPmDefs::Warning);
}

void ProcessInfoModel::onProcessAnsweringAgain(QString wid)
{
    emit sendMessage(tr("Vistrela (%1) answers again.").arg(wid), JovPmDefs::Notice);
}

// ---- targets ----

void ProcessInfoModel::onMonitoringTargetAdded(QString wid)
{
    applyMonitoring({ wid }, true);
}

void ProcessInfoModel::onMonitoringTargetsAdded(QList<QString> wids)
{
    applyMonitoring(wids, true);
}

void ProcessInfoModel::onMonitoringTargetRemoved(QString wid)
{
    applyMonitoring({ wid }, false);
}

void ProcessInfoModel::onMonitoringTargetsRemoved(QList<QString> wids)
{
    applyMonitoring(wids, false);
}

// Enters the manager's confirmation in the rows and then reports how much of the list is
// monitored. Ids without a row are skipped. Changing and counting happen under one lock, so the
// count matches the change.
void ProcessInfoModel::applyMonitoring(const QList<QString> &wids, bool monitoring)
{
    int first = -1;
    int last = -1;
    int monitored = 0;
    int count = 0;
    {
        QMutexLocker locker(&m_listMutex);
        count = m_rows.size();
        for (int row = 0; row < m_rows.size(); ++row) {
            ProcessInfo &info = m_rows[row];
            if (wids.contains(info.wid())) {
                info.setMonitoring(monitoring);
                info.setState(monitoring ? JovPmDefs::Ready : JovPmDefs::Unmonitoring);
                // Tracks the span of changed rows for a single dataChanged(): if rows 1 and 3
                // change, it covers 1 to 3, and row 2 is merely repainted.
                if (first < 0)
                    first = row;
                last = row;
            }
            if (info.monitoring())
                ++monitored;
        }
    }
    if (first >= 0)
        emit dataChanged(index(first, Column_WindowId), index(last, Column_WindowId),
                         { Qt::CheckStateRole, Qt::DecorationRole });
    // With three rows, an addition that brings the monitored ones to 2 reports a partial list, and
    // one that brings them to 3 reports all. A removal reports "unmonitored" only when 0 are left.
    if (monitoring && monitored == count)
        emit allTargetsMonitored();
    else if (!monitoring && monitored == 0)
        emit allTargetsUnmonitored();
    else
        emit partialTargetsMonitored();
}

void ProcessInfoModel::addMonitoringTarget(const QString &wid)
{
    emit requestToAddMonitoringTarget(wid);
}

void ProcessInfoModel::removeMonitoringTarget(const QString &wid)
{
    emit requestToRemoveMonitoringTarget(wid);
}

// Asks only for windows not monitored yet; if there are none, no request is sent.
void ProcessInfoModel::addMonitoringAllTargets()
{
    const QList<QString> wids = widsWithMonitoring(false);
    if (!wids.isEmpty())
        emit requestToAddMonitoringTargets(wids);
}

void ProcessInfoModel::removeMonitoringAllTargets()
{
    const QList<QString> wids = widsWithMonitoring(true);
    if (!wids.isEmpty())
        emit requestToRemoveMonitoringTargets(wids);
}

// Returns copies keyed by window id, so changes the caller makes do not reach the model.
QMap<QString, ProcessInfo> ProcessInfoModel::getMonitoringInfoList() const
{
    QMutexLocker locker(&m_listMutex);
    QMap<QString, ProcessInfo> map;
    for (const ProcessInfo &info : m_rows) {
        if (info.monitoring())
            map.insert(info.wid(), info);
    }
    return map;
}

QList<ProcessInfo> ProcessInfoModel::infoList() const
{
    QMutexLocker locker(&m_listMutex);
    return m_rows;
}

void ProcessInfoModel::startProcess(const QString &wid)
{
    emit requestToStartProcess(wid);
}

void ProcessInfoModel::stopProcess(const QString &wid)
{
    emit requestToStopProcess(wid, true);
}

// Sets the flag directly, without asking the manager and without touching the state. dataChanged()
// is sent only if the flag really changed, and after the lock is released.
void ProcessInfoModel::setProcessMonitoring(const QString &wid, bool monitoring)
{
    int changed = -1;
    {
        QMutexLocker locker(&m_listMutex);
        for (int row = 0; row < m_rows.size(); ++row) {
            if (m_rows.at(row).wid() == wid) {
                if (m_rows.at(row).monitoring() != monitoring) {
                    m_rows[row].setMonitoring(monitoring);
                    changed = row;
                }
                break;
            }
        }
    }
    if (changed >= 0)
        emit dataChanged(index(changed, Column_WindowId), index(changed, Column_WindowId));
}

// Returns true only if the row exists and its state changed; the result slots use this to keep
// repeated results quiet. An unknown window id changes nothing.
bool ProcessInfoModel::setProcessState(const QString &wid, JovPmDefs::ProcessStates state)
{
    qint64 row = -1;
    ProcessInfo info = getProcessInfo(wid, &row);
    if (!info.isValid() || info.state() == state)
        return false;
    // info is a copy of the row, so it has to be written back to take effect.
    info.setState(state);
    m_rows.replace(int(row), info);
    const QModelIndex cell = index(int(row), Column_WindowId);
    emit dataChanged(cell, cell, { Qt::DecorationRole });
    return true;
}

// The first row with this id counts. On a miss *row is left untouched and the returned record has
// an empty id, so callers check isValid() before using the row.
ProcessInfo ProcessInfoModel::getProcessInfo(const QString &wid, qint64 *row) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).wid() == wid) {
            if (row)
                *row = i;
            return m_rows.at(i);
        }
    }
    return ProcessInfo(QString(), QString(), false, QDateTime(), 0, JovPmDefs::Unmonitoring);
}

// ---- item model ----

QString ProcessInfoModel::stateText(int state)
{
    switch (state) {
    case JovPmDefs::Error:
        return tr("Error");
    case JovPmDefs::Ready:
        return tr("Ready");
    case JovPmDefs::Starting:
        return tr("Starting");
    case JovPmDefs::Running:
        return tr("Running");
    case JovPmDefs::Stopping:
        return tr("Stopping");
    case JovPmDefs::Stopped:
        return tr("Stopped");
    default:
        return tr("Unmonitoring");
    }
}

QString ProcessInfoModel::stateIconPath(int state)
{
    switch (state) {
    case JovPmDefs::Error:
        return QStringLiteral(":/images/error_icon.svg");
    case JovPmDefs::Ready:
        return QStringLiteral(":/images/ready_icon.svg");
    case JovPmDefs::Starting:
        return QStringLiteral(":/images/starting_icon.svg");
    case JovPmDefs::Running:
        return QStringLiteral(":/images/running_icon.svg");
    case JovPmDefs::Stopping:
        return QStringLiteral(":/images/stopping_icon.svg");
    case JovPmDefs::Stopped:
        return QStringLiteral(":/images/stopped_icon.svg");
    default:
        return QStringLiteral(":/images/unmonitoring_icon.svg");
    }
}

// Anything outside the table, or below a valid parent, gives an invalid index. The index carries
// the window's number as its internal id, which lets setData() name the window without looking at
// the row.
QModelIndex ProcessInfoModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column, quintptr(m_rows.at(row).internalId()));
}

QModelIndex ProcessInfoModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ProcessInfoModel::rowCount(const QModelIndex &parent) const
{
    // a flat list: items have no children
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProcessInfoModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool ProcessInfoModel::hasChildren(const QModelIndex &parent) const
{
    // Only the invisible root has children, and only when there are rows.
    return !parent.isValid() && !m_rows.isEmpty();
}

QVariant ProcessInfoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const ProcessInfo &info = m_rows.at(index.row());
    switch (index.column()) {
    case Column_WindowId:
        switch (role) {
        case Qt::DisplayRole:
            return info.wid();
        case Qt::DecorationRole:
            return QIcon(stateIconPath(info.state()));
        case Qt::ToolTipRole:
            return stateText(info.state());
        case Qt::CheckStateRole:
            // Views expect the check state as a number, hence the int.
            return int(info.monitoring() ? Qt::Checked : Qt::Unchecked);
        default:
            return QVariant();
        }
    case Column_Name:
        // Both branches are made a QVariant, because the conditional operator needs a common type.
        return role == Qt::DisplayRole ? QVariant(info.name()) : QVariant();
    case Column_AutoStart:
        if (role == Qt::DisplayRole)
            return info.autoStart() ? tr("Enabled") : tr("Disabled");
        return QVariant();
    case Column_Update:
        return role == Qt::DisplayRole ? QVariant(info.updateTime()) : QVariant();
    }
    return QVariant();
}

bool ProcessInfoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check box in the window id column can be edited; other edits are refused with
    // false.
    if (!index.isValid() || index.column() != Column_WindowId || role != Qt::CheckStateRole
        || index.row() >= m_rows.size())
        return false;
    // the row changes when the supervisor confirms
    const QString wid = JovPmDefs::internalIdToWid(quint64(index.internalId()));
    if (value.toInt() == Qt::Checked)
        emit requestToAddMonitoringTarget(wid);
    else
        emit requestToRemoveMonitoringTarget(wid);
    // true means that the request was sent. No dataChanged() is emitted here; applyMonitoring()
    // does that when the manager answers, and until then the box shows the old value.
    return true;
}

QVariant ProcessInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Has to come before the next test, which turns away all roles but DisplayRole.
    if (section == Column_WindowId && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Column_WindowId:
        return tr("Window ID");
    case Column_Name:
        return tr("Name");
    case Column_AutoStart:
        return tr("Auto Start");
    case Column_Update:
        return tr("Update");
    }
    return QVariant();
}

Qt::ItemFlags ProcessInfoModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The base class makes the item enabled and selectable; the window id column also gets its
    // check box, whose clicks arrive in setData().
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.column() == Column_WindowId)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
