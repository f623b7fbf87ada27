/*
 * Watches player windows and restarts those that stay away. A timer pass schedules a probe for
 * every valid window not being started or stopped; the probe reads the window's process id and
 * tries its local server, then reports success or failure by signal. Failures that last long
 * enough lead to startProcess(), which launches the player and lets a pool thread wait for the
 * server. The records are shared with that thread under m_mapMutex, and their processing flag
 * keeps checks away from a window with a start or stop under way. After quit(), finished() waits
 * for that work.
 */
#include "Manager.h"

#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovSharedBlock.h"
#include "ProcessInfoModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Pyra::JovIpcClient;
using Pyra::JovIpcCommand;

namespace {

QString serverName(const QString &wid)
{
    return Pyra::JovDefs::IpcServerBaseName + wid;
}

QString pidBlockKey(const QString &wid)
{
    return QStringLiteral("%1.%2.pid").arg(Pyra::JovDefs::ApplicationId, wid);
}

// Down counts as a failure and may lead to a restart; Busy changes neither the record's state nor
// its failure time.
enum class Probe { Answered, Busy, Down };

// One look at a window's local server that neither waits nor keeps anything open: a connection
// taken into the server's queue is an answer. A stopped or hung window whose queue is full refuses
// at once, where a QLocalSocket would keep trying for 30 s.
Probe probeServer(const QString &name)
{
    // Qt places a local server with a plain name in the temp folder, so this path must match what
    // QLocalSocket would use.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name);
    // Zeroed, so the copied path stays terminated. The size check below keeps one byte for that:
    // with the 108 bytes of Linux, a path of 107 fits.
    sockaddr_un address {};
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return Probe::Down;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Non-blocking makes connect() return at once; close-on-exec keeps the descriptor out of a
    // player started meanwhile.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // no socket to spare says nothing about the window
    if (socket < 0)
        return Probe::Busy;
    const int result = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(socket);
    if (result == 0)
        return Probe::Answered;
    // On Linux a full queue gives EAGAIN; a missing socket file or one without a listener gives
    // another error and counts as Down.
    return error == EAGAIN || error == EINPROGRESS ? Probe::Busy : Probe::Down;
}

// States from which a start, or a quit command, may go ahead.
bool mayStart(JovPmDefs::ProcessStates state)
{
    // Starting is left out, so a second start during a launch is turned down, as is one for a
    // window seen Running.
    return state == JovPmDefs::Error || state == JovPmDefs::Ready || state == JovPmDefs::Stopped
        || state > JovPmDefs::Stopped;
}

bool mayStop(JovPmDefs::ProcessStates state)
{
    // Unlike a start, a stop may go ahead from Running but not from Stopped, where there is nobody
    // to tell.
    return state == JovPmDefs::Error || state == JovPmDefs::Ready || state == JovPmDefs::Running
        || state > JovPmDefs::Stopped;
}

} // namespace

Manager::Manager(QObject *parent)
    : QObject(parent)
    , m_playerProgram(defaultPlayerProgram())
{
    JovPmDefs::registerMetaTypes();
    qRegisterMetaType<Manager::States>("Manager::States");
    m_timer.setInterval(CheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &Manager::monitorProcesses);
    // Queued, so a restart begins from the event loop after the probe that reported the failure
    // has returned.
    connect(this, &Manager::failedToFindProcessWorking, this, &Manager::onFailedToFindProcessWorking,
            Qt::QueuedConnection);
    connect(this, &Manager::succeededToFindProcessWorking, this, &Manager::onSucceededToFindProcessWorking,
            Qt::QueuedConnection);
}

Manager::~Manager()
{
    // a waiting task still uses this object; quit() normally lets them end first
    for (QFuture<void> &task : m_tasks)
        task.waitForFinished();
}

QString Manager::defaultPlayerProgram()
{
    // Three folders up from the executable's: from /a/b/c/d the result is /a/Vistrela.
    QDir dir(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(dir.filePath(QStringLiteral("../../../Vistrela")));
}

QString Manager::playerProgram() const
{
    return m_playerProgram;
}

void Manager::setPlayerProgram(const QString &path)
{
    m_playerProgram = path;
}

void Manager::setStopReplyTimeout(int ms)
{
    m_stopReplyTimeout = ms;
}

void Manager::setDatabasePath(const QString &path)
{
    m_databasePath = path;
}

bool Manager::windowRowGone(const QString &wid) const
{
    // Without a database there is no evidence against the window, so the restart goes ahead.
    if (m_databasePath.isEmpty() || !QFileInfo::exists(m_databasePath))
        return false;
    bool gone = false;
    {
        // The inner block destroys the connection and query objects before removeDatabase(), which
        // must not run while they are in use.
        QSqlDatabase db = ProcessInfoModel::databaseConnection(m_databasePath);
        // a database that cannot be read says nothing about the window: it is restarted as before
        if (db.open()) {
            QSqlQuery query(db);
            if (query.prepare(QStringLiteral("SELECT Enabled FROM 'AppConfig_TBL' WHERE Id=:Id"))) {
                // A missing row and an Enabled value other than 1 both count as gone; a query that
                // fails leaves the answer at false.
                query.bindValue(QStringLiteral(":Id"), wid);
                if (query.exec())
                    gone = !query.next() || query.value(0).toInt() != 1;
            }
            if (query.lastError().isValid())
                qCWarning(lcSentrel).noquote() << "window row not read:" << query.lastError().text();
        }
        db.close();
    }
    // gone with this use: the name of a thread that ends may come back with another thread
    QSqlDatabase::removeDatabase(ProcessInfoModel::getDatabaseConnectionName());
    return gone;
}

bool Manager::running() const
{
    QMutexLocker locker(&m_runningMutex);
    return m_running;
}

void Manager::setRunning(bool running)
{
    QMutexLocker locker(&m_runningMutex);
    m_running = running;
}

Manager::States Manager::state() const
{
    return m_state;
}

void Manager::setState(States state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool Manager::refuse(const QString &wid, const char *what) const
{
    // True tells the caller to give up. The logged id is cut to 64 characters, so odd input cannot
    // flood the log.
    if (JovPmDefs::isWellFormedWid(wid))
        return false;
    qCWarning(lcSentrel).noquote() << QStringLiteral("Refused %1 of the malformed window id \"%2\"")
                                          .arg(QLatin1String(what), wid.left(64));
    return true;
}

// ---- records ----

template<typename Change>
void Manager::updateRecord(const QString &wid, Change change)
{
    // Read, change and write back happen under one lock, so updates from the pool thread and from
    // this object's thread cannot overwrite each other.
    QMutexLocker locker(&m_mapMutex);
    MonitoringInfo info = m_targets.value(wid, MonitoringInfo());
    // An unknown window yields a default record, expected to be not valid(), so a late result does
    // not bring a removed target back.
    if (!info.valid())
        return;
    const bool wasProcessing = info.processing();
    change(info);
    m_targets.insert(wid, info);
    // The end of a start or stop may be what a pending quit waits for. Queued, because
    // p_finishWhenIdle() takes the same lock.
    if (wasProcessing && !info.processing())
        QMetaObject::invokeMethod(this, "p_finishWhenIdle", Qt::QueuedConnection);
}

Manager::MonitoringInfo Manager::getMonitoringInfo(const QString &wid) const
{
    QMutexLocker locker(&m_mapMutex);
    return m_targets.value(wid, MonitoringInfo());
}

bool Manager::isProcessing() const
{
    QMutexLocker locker(&m_mapMutex);
    for (const MonitoringInfo &info : m_targets) {
        if (info.processing())
            return true;
    }
    return false;
}

bool Manager::isProcessing(const QString &wid) const
{
    const MonitoringInfo info = getMonitoringInfo(wid);
    return info.valid() && info.processing();
}

int Manager::getMonioringFailureCount(const QString &wid) const
{
    // -1 tells an unknown window from one with no failures.
    const MonitoringInfo info = getMonitoringInfo(wid);
    return info.valid() ? info.failureCount() : -1;
}

void Manager::setMonitoringFailureCount(const QString &wid, int count)
{
    updateRecord(wid, [count](MonitoringInfo &info) { info.setFailureCount(count); });
}

QDateTime Manager::getMonitoringFailureTime(const QString &wid) const
{
    return getMonitoringInfo(wid).failureTime();
}

void Manager::setMonitoringFailureTime(const QString &wid, const QDateTime &time)
{
    updateRecord(wid, [time](MonitoringInfo &info) { info.setFailureTime(time); });
}

void Manager::setProcessing(const QString &wid, bool processing)
{
    updateRecord(wid, [processing](MonitoringInfo &info) { info.setProcessing(processing); });
}

void Manager::setMonitoringStateAndProcessing(const QString &wid, JovPmDefs::ProcessStates state,
                                              bool processing)
{
    // Both fields change in one step, so a check cannot see the flag cleared while the old state
    // is still there.
    updateRecord(wid, [state, processing](MonitoringInfo &info) {
        info.setState(state);
        info.setProcessing(processing);
    });
}

void Manager::setMonitoringState(QString wid, JovPmDefs::ProcessStates state)
{
    updateRecord(wid, [state](MonitoringInfo &info) { info.setState(state); });
}

void Manager::setMonitoringPid(QString wid, qint64 pid)
{
    updateRecord(wid, [pid](MonitoringInfo &info) { info.setPid(pid); });
}

void Manager::setMonitoringPidAndState(QString wid, qint64 pid, JovPmDefs::ProcessStates state)
{
    updateRecord(wid, [pid, state](MonitoringInfo &info) {
        info.setPid(pid);
        info.setState(state);
    });
}

void Manager::setMonitoringPidAndProcessing(QString wid, qint64 pid, bool processing)
{
    updateRecord(wid, [pid, processing](MonitoringInfo &info) {
        info.setPid(pid);
        info.setProcessing(processing);
    });
}

void Manager::moveTimerToThread(QThread *thread)
{
    m_timer.moveToThread(thread);
}

// ---- targets ----

void Manager::addMonitoringTarget(QString wid)
{
    if (refuse(wid, "adding"))
        return;
    QMutexLocker locker(&m_mapMutex);
    // Adding a known window again replaces its record: state Ready, process id -1, no work under
    // way. The list version below skips known windows instead.
    m_targets.insert(wid, MonitoringInfo(JovPmDefs::Ready, -1, false, true));
    emit monitoringTargetAdded(wid);
}

void Manager::addMonitoringTargets(QList<QString> wids)
{
    QMutexLocker locker(&m_mapMutex);
    QList<QString> added;
    for (const QString &wid : qAsConst(wids)) {
        if (m_targets.contains(wid) || added.contains(wid) || refuse(wid, "adding"))
            continue;
        m_targets.insert(wid, MonitoringInfo(JovPmDefs::Ready, -1, false, true));
        added.append(wid);
    }
    emit monitoringTargetsAdded(added);
}

void Manager::removeMonitoringTarget(QString wid)
{
    QMutexLocker locker(&m_mapMutex);
    m_targets.remove(wid);
    emit monitoringTargetRemoved(wid);
}

void Manager::removeMonitoringTargets(QList<QString> wids)
{
    QMutexLocker locker(&m_mapMutex);
    QList<QString> removed;
    for (const QString &wid : qAsConst(wids)) {
        // Reports just the windows that had a record, whereas the single removal emits its signal
        // either way.
        if (m_targets.remove(wid) > 0)
            removed.append(wid);
    }
    emit monitoringTargetsRemoved(removed);
}

// ---- running ----

void Manager::start()
{
    // The flag must be up before the first tick, because a pass that finds it down returns without
    // starting the timer again.
    setRunning(true);
    setState(Starting);
    m_timer.start();
    setState(Running);
}

void Manager::stop()
{
    setRunning(false);
    setState(Stopping);
    m_timer.stop();
    setState(Stopped);
}

void Manager::pause()
{
    setState(Paused);
}

void Manager::quit()
{
    qCDebug(lcSentrel) << "Manager::quit()";
    setRunning(false);
    setState(Stopping);
    m_timer.stop();
    setState(Stopped);
    // finished() follows once the last start or stop under way has ended (see p_finishWhenIdle)
    m_quitPending = true;
    // With nothing under way, finished() is emitted right here, before quit() returns.
    p_finishWhenIdle();
}

void Manager::p_finishWhenIdle()
{
    if (!m_quitPending)
        return;
    {
        QMutexLocker locker(&m_mapMutex);
        // Tasks are counted apart from the records because a window can be removed while its start
        // task still runs, and that task uses this object.
        if (m_activeTasks > 0)
            return;
        for (const MonitoringInfo &info : qAsConst(m_targets)) {
            if (info.processing())
                return;
        }
    }
    // Cleared first, so that several queued calls of this method give one finished() per quit.
    m_quitPending = false;
    emit finished();
}

// ---- periodic check ----

void Manager::monitorProcesses()
{
    // Stopped during the pass and started again at its end, so the interval runs from pass to pass
    // and timeouts do not pile up.
    m_timer.stop();
    if (!running())
        return;
    {
        QMutexLocker locker(&m_mapMutex);
        for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
            const QString wid = it.key();
            qCDebug(lcSentrel).nospace() << "key:" << wid << " isValid:" << it->valid()
                                         << " isProcessing:" << it->processing();
            // Each probe gets an event of its own: it takes the map lock itself and changes
            // records, which must not happen inside this loop.
            if (it->valid() && !it->processing())
                QTimer::singleShot(1, this, [this, wid] { monitorProcess(wid); });
        }
    }
    if (running())
        m_timer.start();
}

void Manager::monitorProcess(QString wid)
{
    // stop() may have come between the scheduling of this probe and its run.
    if (!running() || refuse(wid, "probing"))
        return;

    Pyra::JovSharedBlock block(pidBlockKey(wid));
    // No block means no window to ask, so the failure is reported without trying the server.
    if (!block.attach(Pyra::JovSharedBlock::ReadOnly)) {
        qCDebug(lcSentrel).noquote() << "Failed to Attacth Shared Memory: " + wid;
        setMonitoringState(wid, JovPmDefs::Stopped);
        emit failedToFindProcessWorking(wid);
        return;
    }
    if (block.lock()) {
        // Stays -1 when the block is too small to hold an id. When the lock cannot be taken, the
        // id recorded earlier is kept.
        qint64 pid = -1;
        if (block.size() >= int(sizeof(pid)))
            memcpy(&pid, block.constData(), sizeof(pid));
        block.unlock();
        block.detach();
        setMonitoringPid(wid, pid);
    } else {
        block.detach();
    }

    // The block's presence does not settle the matter; the server's answer decides between Running
    // and Stopped.
    const Probe probe = probeServer(serverName(wid));
    // a window that takes no connection any more still lives and holds its block: a restart
    // cannot help, so it is only said, once
    if (probe == Probe::Busy) {
        if (!m_notAnswering.contains(wid)) {
            m_notAnswering.insert(wid);
            emit processNotAnswering(wid);
        }
        return;
    }
    // True just for a window reported as not answering before, so the two signals come in pairs.
    if (m_notAnswering.remove(wid))
        emit processAnsweringAgain(wid);
    if (probe == Probe::Answered) {
        setMonitoringState(wid, JovPmDefs::Running);
        emit succeededToFindProcessWorking(wid);
        return;
    }
    setMonitoringState(wid, JovPmDefs::Stopped);
    emit failedToFindProcessWorking(wid);
}

void Manager::onFailedToFindProcessWorking(QString wid)
{
    const qint64 failureAge = getMonitoringInfo(wid).failureAge();
    // A negative age is taken as no failure noted yet: the first one starts the clock, and a later
    // one restarts the window once the limit has passed.
    if (failureAge < 0) {
        setMonitoringFailureTime(wid, QDateTime::currentDateTime());
        return;
    }
    if (failureAge > RestartAfterMs) {
        // Cleared before the start, so a window that fails to come up gets the full waiting time
        // again instead of a restart at every check.
        setMonitoringFailureTime(wid, QDateTime());
        startProcess(wid);
    }
}

void Manager::onSucceededToFindProcessWorking(QString wid)
{
    // One success ends the run of failures, so short outages do not add up to a restart.
    setMonitoringFailureTime(wid, QDateTime());
}

// ---- restart ----

void Manager::startProcess(QString wid)
{
    if (refuse(wid, "starting"))
        return;
    // Set before the asynchronous connection attempt, so checks skip the window meanwhile. Each
    // way out below clears the flag, removes the record or hands it to the start task.
    setProcessing(wid, true);

    // The window may have come up since the last probe; a connection proves it and avoids a second
    // copy, while an error leads to the launch.
    auto *socket = new QLocalSocket;
    connect(socket, &QLocalSocket::connected, this, [this, socket, wid] {
        // Cut off first, so no later signal of this socket can run the other branch; deleteLater()
        // because the socket is still inside its own signal.
        socket->disconnect(this);
        socket->deleteLater();
        qCDebug(lcSentrel) << "Process is alleady running.";
        setMonitoringStateAndProcessing(wid, JovPmDefs::Running, false);
        emit succeededToFindProcessWorking(wid);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket, wid] {
        socket->disconnect(this);
        socket->deleteLater();
        setProcessing(wid, true);
        // Read afresh, because the target may have been removed or its state changed while the
        // socket was trying.
        const MonitoringInfo info = getMonitoringInfo(wid);
        if (!info.valid() || !mayStart(info.state())) {
            setProcessing(wid, false);
            return;
        }
        // a window deleted or disabled in the player is not brought back, nor watched any longer
        if (windowRowGone(wid)) {
            qCDebug(lcSentrel).noquote() << "No enabled settings row, not restarted: " + wid;
            {
                QMutexLocker locker(&m_mapMutex);
                m_targets.remove(wid);
            }
            // The record vanished together with its processing flag, so updateRecord() cannot
            // notice the end and a pending quit is looked at here.
            QMetaObject::invokeMethod(this, "p_finishWhenIdle", Qt::QueuedConnection);
            emit processUnmonitored(wid);
            emit monitoringTargetRemoved(wid);
            return;
        }
        setMonitoringState(wid, JovPmDefs::Starting);
        const QStringList arguments { QStringLiteral("--withoutSplashScreen"), QStringLiteral("--id"), wid };
        if (!QFileInfo::exists(m_playerProgram)) {
            // The state stays Starting after a failure; the next check sets it from what it finds.
            setProcessing(wid, false);
            emit failedToStartProcess(
                wid, tr("Failed to start the process with %1. This is because the Vistrela executable file is "
                        "not found.").arg(wid));
            return;
        }
        QProcess process;
        process.setProgram(m_playerProgram);
        process.setArguments(arguments);
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // Detached, so the player outlives both this local QProcess and the monitor.
        if (!process.startDetached()) {
            setProcessing(wid, false);
            emit failedToStartProcess(wid, tr("Failed to start the process with %1.").arg(wid));
            return;
        }
        postStartingProcess(wid);
    });
    socket->connectToServer(serverName(wid), QIODevice::ReadWrite);
}

void Manager::postStartingProcess(const QString &wid)
{
    {
        QMutexLocker locker(&m_mapMutex);
        // Counted before the task is handed to the pool, so quit() cannot find the count at zero
        // with a task about to run.
        ++m_activeTasks;
    }
    // Drops ended tasks so the list does not grow with every restart; the destructor waits for the
    // rest.
    m_tasks.removeIf([](const QFuture<void> &task) { return task.isFinished(); });
    m_tasks.append(QtConcurrent::run([this, wid] {
        // Says that the program was launched, not that its server answers. It is emitted on the
        // pool thread.
        emit succeededToStartProcess(wid);
        QElapsedTimer elapsed;
        elapsed.start();
        while (true) {
            // The limit is tested between attempts, so one begun just before it can stretch the
            // wait to nearly twice StartWaitMs plus a pause.
            if (elapsed.elapsed() > StartWaitMs) {
                emit failedToStartProcess(wid, tr("Process start failed due to timeout (%1).").arg(wid));
                break;
            }
            QLocalSocket socket;
            socket.connectToServer(serverName(wid), QIODevice::ReadWrite);
            if (socket.waitForConnected(StartWaitMs))
                break;
            // A server that does not exist yet makes the attempt fail quickly; the pause keeps the
            // loop from spinning.
            QThread::msleep(StartRetryPauseMs);
        }
        // the last use of this object: quit() may finish as soon as the lock is released
        QMutexLocker locker(&m_mapMutex);
        --m_activeTasks;
        // The window may have been removed meanwhile. The flag is cleared directly because the
        // lock is already held, and the next check sets Running.
        auto it = m_targets.find(wid);
        if (it != m_targets.end() && it->valid())
            it->setProcessing(false);
        QMetaObject::invokeMethod(this, "p_finishWhenIdle", Qt::QueuedConnection);
    }));
}

// ---- stop ----

void Manager::stopProcess(QString wid, bool preChecking)
{
    if (refuse(wid, "stopping"))
        return;
    setProcessing(wid, true);

    // First pass: find out whether anybody listens. If so, the method runs again with preChecking
    // false and sends the command; if not, the window is marked Stopped and nothing is sent.
    if (preChecking) {
        auto *socket = new QLocalSocket;
        connect(socket, &QLocalSocket::connected, this, [this, socket, wid] {
            socket->disconnect(this);
            socket->deleteLater();
            setProcessing(wid, true);
            // Lets the socket's signal handler return before the second pass begins.
            QTimer::singleShot(1, this, [this, wid] { stopProcess(wid, false); });
        });
        connect(socket, &QLocalSocket::errorOccurred, this, [this, socket, wid] {
            socket->disconnect(this);
            socket->deleteLater();
            setMonitoringStateAndProcessing(wid, JovPmDefs::Stopped, false);
            emit failedToFindProcessWorking(wid);
        });
        socket->connectToServer(serverName(wid), QIODevice::ReadWrite);
        return;
    }

    const MonitoringInfo info = getMonitoringInfo(wid);
    // A stop already under way has state Stopping, so another is turned down here, without a
    // success or failure signal.
    if (!info.valid() || !mayStop(info.state())) {
        setProcessing(wid, false);
        return;
    }
    setMonitoringState(wid, JovPmDefs::Stopping);
    const QString failure = tr("Failed to stop the process with %1.").arg(wid);
    auto *client = new JovIpcClient(serverName(wid));
    // Zero or less keeps the client's own reply timeout.
    if (m_stopReplyTimeout > 0)
        client->setReplyTimeout(m_stopReplyTimeout);
    // Reply, error and failed send are the three ends of this client. Each disconnects it before
    // reporting, so a later signal cannot report a second result.
    connect(client, &JovIpcClient::recieved, this, [this, client, wid, failure](const QString &reply) {
        client->disconnect(this);
        const JovIpcCommand::Info info = JovIpcCommand::parse(reply);
        client->deleteLater();
        setProcessing(wid, false);
        // Just a quit reply carrying the ACT parameter is a success; any other reply is a failure.
        // The state stays Stopping until the next check.
        if (info.command == JovIpcCommand::Res_Quit && info.parameter == JovIpcCommand::Param_ACT)
            emit succeededToStopProcess(wid);
        else
            emit failedToStopProcess(wid, failure);
    });
    connect(client, &JovIpcClient::errorOccured, this, [this, client, wid, failure] {
        client->disconnect(this);
        client->deleteLater();
        setProcessing(wid, false);
        emit failedToStopProcess(wid, failure);
    });
    const QString command = JovIpcCommand::createCommandText({ wid, JovIpcCommand::Cmd_Quit, QString() });
    // A command that could not be sent gets no reply, so the flag is cleared here; otherwise
    // checks would skip the window and a quit would keep waiting.
    if (!client->send(command, QString())) {
        client->disconnect(this);
        client->deleteLater();
        setProcessing(wid, false);
        emit failedToStopProcess(wid, failure);
    }
}
