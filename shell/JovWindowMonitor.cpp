/*
 * Runs a repeating timer turn that first drains a queue of stop requests, then a queue of start
 * requests, then probes the known windows over local sockets. Callers only append to the queues,
 * which are guarded by mutexes; the turn does the socket work, and results come back later as
 * signals. Window commands use the same request path but bypass the queues. The database
 * comparison is a separate entry point that shares the item map with the probes, and it does
 * nothing until startMainLoop() has enabled the monitor. Once disabled, the loop emits finished()
 * instead of scheduling another turn.
 */
#include "JovWindowMonitor.h"

#include "JovConfig.h"
#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovStartWindowProcesses.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <memory>

Q_LOGGING_CATEGORY(lcJovWindows, "vistrela.shell.windows")

namespace Pyra {

namespace {

// Milliseconds. An active turn costs both delays, 100 + 1, so probes go out slightly less often
// than ten times a second; a paused turn costs only the 100.
constexpr int LoopInterval = 100;
constexpr int ProbeDelay = 1;

// One state of the database file: time and size, plus SQLite's change counter (header offset 24),
// which every committed write bumps, also two within one clock tick. Empty when there is no file.
QString databaseFileStamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QByteArray counter;
    QFile file(path);
    // Bytes 24 to 27 become eight hex digits, so a time of 1000 ms, a size of 8192 and a counter
    // of 5 give "1000/8192/00000005". If the file cannot be opened the last part stays empty and
    // only time and size tell states apart.
    if (file.open(QIODevice::ReadOnly))
        counter = file.read(28).mid(24, 4).toHex();
    return QStringLiteral("%1/%2/%3")
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size())
        .arg(QString::fromLatin1(counter));
}

} // namespace

JovWindowMonitor::JovWindowMonitor(QObject *parent)
    : QObject(parent)
{
    // Queued connections copy their arguments through the meta type system, so the item and its
    // containers are registered under the qualified names that the signal signatures use.
    qRegisterMetaType<Pyra::JovSubWindowItem>("Pyra::JovSubWindowItem");
    qRegisterMetaType<QList<Pyra::JovSubWindowItem>>("QList<Pyra::JovSubWindowItem>");
    qRegisterMetaType<QMap<QString, Pyra::JovSubWindowItem>>("QMap<QString,Pyra::JovSubWindowItem>");
    qRegisterMetaType<QMap<qsizetype, Pyra::JovSubWindowItem>>("QMap<qsizetype,Pyra::JovSubWindowItem>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}

JovWindowMonitor::~JovWindowMonitor() = default;

// ---- Flags, items and queues ----

bool JovWindowMonitor::enabled() const
{
    QMutexLocker locker(&m_enabledMutex);
    return m_enabled;
}

void JovWindowMonitor::setEnabled(bool newEnabled)
{
    QMutexLocker locker(&m_enabledMutex);
    m_enabled = newEnabled;
}

bool JovWindowMonitor::paused() const
{
    QMutexLocker locker(&m_pausedMutex);
    return m_paused;
}

void JovWindowMonitor::setPaused(bool newPaused)
{
    QMutexLocker locker(&m_pausedMutex);
    m_paused = newPaused;
}

// Unlike stopMainLoop(), this is remembered: a later startMainLoop() leaves the monitor disabled,
// and its first turn just emits finished(). Both flags change under one lock, so startMainLoop()
// cannot see one without the other.
void JovWindowMonitor::quit()
{
    QMutexLocker locker(&m_enabledMutex);
    m_quitRequested = true;
    m_enabled = false;
}

// Takes effect at the loop's next enabled() check, not at once; wait for finished() to know the
// loop has ended. startMainLoop() can start it again unless quit() was called.
void JovWindowMonitor::stopMainLoop()
{
    setEnabled(false);
}

JovWindowMonitor::ItemMap JovWindowMonitor::items() const
{
    QMutexLocker locker(&m_itemsMutex);
    return m_items;
}

// Sets the baseline that monitorDatabase() compares with. Rows already in the map with the same
// update time are not reported again, while an empty map makes every enabled sub-window row come
// out as added.
void JovWindowMonitor::setItems(const ItemMap &items)
{
    QMutexLocker locker(&m_itemsMutex);
    m_items = items;
}

JovConfig *JovWindowMonitor::config() const
{
    return m_config;
}

void JovWindowMonitor::setConfig(JovConfig *config)
{
    m_config = config;
}

QString JovWindowMonitor::program() const
{
    return m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
}

void JovWindowMonitor::setProgram(const QString &program)
{
    m_program = program;
}

qsizetype JovWindowMonitor::getStartQueueSize() const
{
    QMutexLocker locker(&m_startQueueMutex);
    return m_startQueue.size();
}

qsizetype JovWindowMonitor::getStopQueueSize() const
{
    QMutexLocker locker(&m_stopQueueMutex);
    return m_stopQueue.size();
}

// The duplicate check and the append share one lock, so a window requested twice before the next
// turn is started once. Order of first request is kept.
void JovWindowMonitor::enqueueStartQueue(const QString &wid)
{
    QMutexLocker locker(&m_startQueueMutex);
    if (!m_startQueue.contains(wid))
        m_startQueue.append(wid);
}

void JovWindowMonitor::enqueueStopQueue(const QString &wid)
{
    QMutexLocker locker(&m_stopQueueMutex);
    if (!m_stopQueue.contains(wid))
        m_stopQueue.append(wid);
}

// An empty string means the queue was empty. The size check in mainLoop() takes the lock
// separately, so the loop tests the result again before using it.
QString JovWindowMonitor::dequeueStartQueue()
{
    QMutexLocker locker(&m_startQueueMutex);
    return m_startQueue.isEmpty() ? QString() : m_startQueue.takeFirst();
}

QString JovWindowMonitor::dequeueStopQueue()
{
    QMutexLocker locker(&m_stopQueueMutex);
    return m_stopQueue.isEmpty() ? QString() : m_stopQueue.takeFirst();
}

void JovWindowMonitor::startWindowProcess(QString wid)
{
    enqueueStartQueue(wid);
}

// Holds the lock for the whole batch. The loop appends directly because enqueueStartQueue() would
// lock the same non-recursive mutex a second time and deadlock.
void JovWindowMonitor::startWindowProcesses(QList<QString> widList)
{
    QMutexLocker locker(&m_startQueueMutex);
    for (const QString &wid : widList) {
        if (!m_startQueue.contains(wid))
            m_startQueue.append(wid);
    }
}

void JovWindowMonitor::stopWindowProcess(QString wid)
{
    enqueueStopQueue(wid);
}

void JovWindowMonitor::stopWindowProcesses(QList<QString> widList)
{
    QMutexLocker locker(&m_stopQueueMutex);
    for (const QString &wid : widList) {
        if (!m_stopQueue.contains(wid))
            m_stopQueue.append(wid);
    }
}

// ---- Main loop ----

void JovWindowMonitor::startMainLoop()
{
    {
        // a quit that came before the loop's first turn still ends it
        QMutexLocker locker(&m_enabledMutex);
        m_enabled = !m_quitRequested;
    }
    QTimer::singleShot(LoopInterval, this, &JovWindowMonitor::mainLoop);
    emit started();
}

// One turn. While paused, queued requests stay where they are and no probe is sent, but the turn
// is still rescheduled so that resuming or quitting is noticed.
void JovWindowMonitor::mainLoop()
{
    if (paused()) {
        endTurn();
        return;
    }
    // Stops go out before starts. enabled() is checked again before each entry, so a quit leaves
    // the rest of the queue unsent.
    while (getStopQueueSize() > 0 && enabled()) {
        const QString wid = dequeueStopQueue();
        if (!wid.isEmpty())
            stopProcess(wid);
    }
    while (getStartQueueSize() > 0 && enabled()) {
        const QString wid = dequeueStartQueue();
        if (!wid.isEmpty())
            startProcess(wid);
    }
    // The probe runs from its own timer event, which lets the event loop handle pending events
    // between the queue work and the probing.
    if (enabled())
        QTimer::singleShot(ProbeDelay, this, &JovWindowMonitor::probe);
    else
        emit finished();
}

void JovWindowMonitor::probe()
{
    monitorProcessRunning();
    endTurn();
}

void JovWindowMonitor::endTurn()
{
    if (enabled())
        QTimer::singleShot(LoopInterval, this, &JovWindowMonitor::mainLoop);
    else
        emit finished();
}

// ---- Requests ----

QString JovWindowMonitor::senderId() const
{
    const QString id = m_config ? m_config->id() : QString();
    return id.isEmpty() ? JovConfig::CONFIG_ID_MAIN : id;
}

void JovWindowMonitor::sendRequest(
    const QString &wid, const QString &command, const QString &parameter, ReplyHandler handler)
{
    // parented so that a request still open when the monitor goes does not outlive it
    auto *client = new JovIpcClient(JovDefs::IpcServerBaseName + wid, this);
    // a missing server may report its error from inside send()
    auto done = std::make_shared<bool>(false);
    auto finish = [client, done, handler](bool replied, const QString &text) {
        if (*done)
            return;
        *done = true;
        // Disconnecting first keeps later signals of this client from arriving, and deletion is
        // deferred because this may be running inside one of those signals.
        client->disconnect();
        client->deleteLater();
        const JovIpcCommand::Info reply = replied ? JovIpcCommand::parse(text) : JovIpcCommand::Info();
        handler(replied, reply.command, reply.parameter);
    };
    connect(client, &JovIpcClient::recieved, this, [finish](const QString &text) { finish(true, text); });
    connect(client, &JovIpcClient::errorOccured, this, [finish, wid](QLocalSocket::LocalSocketError error) {
        qCDebug(lcJovWindows) << "no answer from" << wid << error;
        finish(false, QString());
    });
    // The handler may run before this function returns, either from inside send() or through the
    // false result below, so callers must have their state ready beforehand.
    const QString text = JovIpcCommand::createCommandText({ senderId(), command, parameter });
    if (!client->send(text))
        finish(false, QString());
}

void JovWindowMonitor::monitorProcessRunning()
{
    if (!m_config)
        return;
    // The keys are copied so that the lock is not held while requests are sent and signals are
    // emitted.
    QStringList wids;
    {
        QMutexLocker locker(&m_itemsMutex);
        wids = m_items.keys();
    }
    for (const QString &wid : std::as_const(wids)) {
        // a window that has not answered the last probe yet is not asked again
        if (m_probing.contains(wid))
            continue;
        // Must come before sendRequest(): if the request failed at once, the handler's remove
        // would run first and a later insert would leave the window marked, so it would never be
        // probed again.
        m_probing.insert(wid);
        sendRequest(wid, JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Param_True,
            [this, wid](bool replied, const QString &, const QString &parameter) {
                m_probing.remove(wid);
                if (!replied) {
                    // Sent after each probe, whether or not the state differs from the last one. A
                    // window that answers with something other than true counts as not running but
                    // still as connected.
                    emit windowProcessRunningChanged(wid, false);
                    emit windowProcessConnectionFailed(wid);
                    return;
                }
                emit windowProcessRunningChanged(wid, parameter == JovIpcCommand::Param_True);
                emit windowProcessConnectionSucceed(wid);
            });
    }
}

// Uses the window's server name to detect a running instance: if something accepts the connection,
// no second process is launched. A connection error leads to the launch. A successful launch emits
// nothing here; for a window in the item map, later probes report that it is running.
void JovWindowMonitor::startProcess(const QString &wid)
{
    auto *socket = new QLocalSocket(this);
    connect(socket, &QLocalSocket::connected, this, [this, socket, wid]() {
        // Cuts both handlers, so an error on this socket after the connection succeeded cannot
        // launch a second process.
        socket->disconnect(this);
        socket->deleteLater();
        qCDebug(lcJovWindows) << "Process is alleady running.";
        emit windowProcessRunningChanged(wid, true);
        emit windowProcessConnectionSucceed(wid);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket, wid](QLocalSocket::LocalSocketError) {
        socket->disconnect(this);
        socket->deleteLater();
        if (!JovStartWindowProcesses::launchWindowProcess(program(), wid)) {
            emit failedToStartWindowProcess(wid, tr("Failed to start the process with %1.").arg(wid));
        }
    });
    // Called after the handlers are connected, since a local socket can report its result from
    // inside this call.
    socket->connectToServer(JovDefs::IpcServerBaseName + wid, QIODevice::ReadWrite);
}

void JovWindowMonitor::stopProcess(const QString &wid)
{
    if (!m_config)
        return;
    sendRequest(wid, JovIpcCommand::Cmd_Quit, QString(),
        [this, wid](bool replied, const QString &command, const QString &parameter) {
            if (replied && command == JovIpcCommand::Res_Quit && parameter == JovIpcCommand::Param_ACT) {
                // Accepted means that the window acknowledged the quit command, not that its
                // process has ended; that shows in later probes. No answer and any other answer
                // both count as failure.
                emit stopWindowProcessAccepted(wid);
                return;
            }
            emit failedToStopWindowProcess(wid, tr("Failed to stop the process with %1.").arg(wid));
        });
}

// Success is silent. fail gets an empty message when no answer came and rejectedMessage when the
// window answered with anything but an acknowledgement, so receivers can tell the two apart.
// Without a config the command is dropped and fail is not called.
void JovWindowMonitor::sendWindowCommand(const QString &wid, const QString &command, const QString &parameter,
    const QString &rejectedMessage, std::function<void(const QString &message)> fail)
{
    if (!m_config)
        return;
    sendRequest(wid, command, parameter,
        [rejectedMessage, fail](bool replied, const QString &, const QString &answer) {
            if (!replied)
                fail(QString());
            else if (answer != JovIpcCommand::Param_ACT)
                fail(rejectedMessage);
        });
}

void JovWindowMonitor::sendCommandSetRect(QRect rect, QString wid)
{
    sendWindowCommand(wid, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(rect),
        tr("Set Rect command was rejected."),
        [this, rect, wid](const QString &message) { emit failedToSendCommandSetRect(rect, wid, message); });
}

void JovWindowMonitor::sendCommnadMoveToScreen(QPoint pos, QString wid)
{
    sendWindowCommand(wid, JovIpcCommand::Cmd_MoveToScreen, JovIpcCommand::pointToString(pos),
        tr("Move to Screen command was rejected."),
        [this, pos, wid](const QString &message) { emit failedToSendCommandMoveToScreen(pos, wid, message); });
}

void JovWindowMonitor::sendCommandSetWindowState(int state, QString wid)
{
    sendWindowCommand(wid, JovIpcCommand::Cmd_SetWindowState, QStringLiteral("%1").arg(state),
        tr("Set Window State command was rejected."),
        [this, state, wid](const QString &message) { emit failedToSendCommandSetWindowState(state, wid, message); });
}

void JovWindowMonitor::sendCommandSetWindowPinning(bool pinning, QString wid)
{
    sendWindowCommand(wid, JovIpcCommand::Cmd_SetWindowPinning, JovIpcCommand::boolToString(pinning),
        tr("Set Window Pinning command was rejected."), [this, pinning, wid](const QString &message) {
            emit failedToSendCommandSetWindowPinning(pinning, wid, message);
        });
}

// ---- Database comparison ----

void JovWindowMonitor::monitorDatabase()
{
    if (!m_config || !enabled())
        return;
    using namespace JovDefs;
    // Held until the function returns, also while signals are emitted, so a directly connected
    // receiver must not call monitorDatabase() again.
    QMutexLocker databaseLocker(&m_databaseMutex);
    QSqlDatabase db = m_config->getDataBaseObject();
    // Taken before the rows are read. If a write lands during the read, the older stamp is the one
    // stored at the end, so the next call sees a difference and reads again.
    const QString stamp = databaseFileStamp(m_config->getDataBaseFilePath());
    if (stamp == m_databaseStamp)
        return;
    qCDebug(lcJovWindows) << "Database updated in monitorDatabase()";
    // The connection is closed at the end only if it was opened here, so one that was already open
    // stays open for its other users.
    const bool wasOpen = db.isOpen();
    if (!wasOpen && !db.open()) {
        qCWarning(lcJovWindows) << "cannot open the settings database:" << db.lastError().text();
        return;
    }

    QSqlQuery query(db);
    // Table and column names cannot be bound, so they are inserted as text; %2 is both the column
    // and the placeholder, and bindValue() below must build the same name. Rows that are not
    // enabled are left out and therefore end up reported as removed.
    const QString statement = QStringLiteral("SELECT * FROM %1 WHERE %2=:%2 AND %3=1")
                                  .arg(JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::ConfigType, NameStrs::Enabled);
    bool ok = query.prepare(statement);
    if (ok) {
        query.bindValue(QLatin1Char(':') + NameStrs::ConfigType, 1);
        ok = query.exec();
    }
    if (!ok) {
        // a failed read says nothing about the rows: keep what is known and try again next time
        qCWarning(lcJovWindows) << "cannot read the sub-window rows:" << query.lastError().text();
        query.finish();
        if (!wasOpen)
            db.close();
        return;
    }

    QList<JovSubWindowItem> added;
    QSet<QString> seen;
    while (query.next()) {
        const QString wid = query.value(NameStrs::Id).toString();
        if (wid.isEmpty())
            continue;
        const QString name = query.value(NameStrs::Name).toString();
        const QDateTime updated
            = QDateTime::fromString(query.value(NameStrs::UpdateTime).toString(), Qt::ISODateWithMs);
        const bool autoStart = query.value(NameStrs::AutoStart).toInt() > 0;
        const QVariantMap window
            = JovConfig::getMapFromJsonStringOfWindow(query.value(GroupStrs::Window).toByteArray());
        const QRect rect = window.value(NameStrs::Rect).toRect();
        const int state = window.value(NameStrs::State).toInt();
        const bool pinning = window.value(NameStrs::WindowPinning).toBool();

        // Locked per row and released at the end of each pass, including the early continues. The
        // update signals below are emitted while it is held.
        QMutexLocker itemsLocker(&m_itemsMutex);
        seen.insert(wid);
        auto it = m_items.find(wid);
        if (it == m_items.end()) {
            JovSubWindowItem item;
            item.setWid(wid);
            item.setLastUpdated(updated);
            item.setWindowName(name);
            item.setAutoStart(autoStart);
            item.setWindowRect(rect);
            item.setWindowState(state);
            item.setWindowPinning(pinning);
            m_items.insert(wid, item);
            added.append(item);
            continue;
        }
        JovSubWindowItem item = it.value();
        // The update time decides whether fields are compared at all, so code that writes a row
        // must also change its update time for the change to be noticed here.
        if (item.lastUpdated() == updated)
            continue;
        item.setLastUpdated(updated);
        if (item.windowName() != name) {
            item.setWindowName(name);
            emit nameUpdated(wid, name);
        }
        if (item.windowRect() != rect) {
            item.setWindowRect(rect);
            emit rectUpdated(wid, rect);
        }
        if (item.autoStart() != autoStart) {
            item.setAutoStart(autoStart);
            emit autoStartUpdated(wid, autoStart);
        }
        if (item.windowState() != state) {
            item.setWindowState(state);
            emit stateUpdated(wid, state);
        }
        if (item.windowPinning() != pinning) {
            item.setWindowPinning(pinning);
            emit windowPinningUpdated(wid, pinning);
        }
        // Stored after the signals, so a directly connected receiver that reads items() still
        // finds the old values and should use the signal's arguments.
        m_items.insert(wid, item);
    }
    query.finish();
    if (!wasOpen)
        db.close();

    QList<QString> removed;
    {
        QMutexLocker itemsLocker(&m_itemsMutex);
        // Each row read is in the map by now, so a larger map means that some entries had no row.
        // With a, b and c known and only a and c read, 3 > 2 and b is erased and reported.
        if (m_items.size() > seen.size()) {
            for (auto it = m_items.begin(); it != m_items.end();) {
                if (seen.contains(it.key())) {
                    ++it;
                    continue;
                }
                removed.append(it.key());
                it = m_items.erase(it);
            }
        }
    }
    if (!removed.isEmpty())
        emit itemRemoved(removed);
    if (!added.isEmpty())
        emit itemAdded(added);
    // Reached only after a complete read; the failure returns above leave the old stamp, so the
    // next call tries again.
    m_databaseStamp = stamp;
}

} // namespace Pyra
