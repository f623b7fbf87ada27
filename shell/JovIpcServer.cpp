/*
 * Serves connections of one request each on a local socket. startServer probes the name and
 * retries until serverStarted or serverStartingFailed tells the outcome. An accepted socket passes
 * a user check, gets a read timer and is read by readRequest until a frame is whole; execCommand
 * turns the command into a signal and a reply, which is written before the socket closes. Handlers
 * that fill a pointer must be connected directly, because the reply is built as soon as emit
 * returns.
 */
#include "JovIpcServer.h"

#include "JovLog.h"
#include "JovWarningLimiter.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace Pyra {

using Cmd = JovIpcCommand;

namespace {
// Between 5 attempts lie 4 waits of 10 ms, so a name whose probe uses up its 200 ms each time
// takes about 1040 ms to fail. The probes block the calling thread.
constexpr int MaxListenAttempts = 5;
constexpr int ListenRetryDelay = 10;
constexpr int StaleProbeTimeout = 200;

void warn(const QString &text)
{
    qCWarning(lcJovIpc).noquote() << text;
    JovLog::warn(text);
}
} // namespace

JovIpcServer::JovIpcServer(const QString &name, const QString &id, QObject *parent)
    : QLocalServer(parent)
    , m_name(name)
    , m_id(id)
{
    // Must be set before listening, since it decides the access rights of the socket file;
    // peerIsOwnUser checks the user again for each connection.
    setSocketOptions(QLocalServer::UserAccessOption);
    m_connectionWarnings = new JovWarningLimiter(
        [this](const QString &text) { warn(QStringLiteral("IPC server %1: %2").arg(m_name, text)); },
        QStringLiteral("%1 more refused or unreadable connections in the last %2 s"), this);
}

bool JovIpcServer::running() const
{
    // The mutex guards m_running, so that other threads can ask for it. The id and the read
    // timeout take no lock and belong to the server's thread.
    QMutexLocker locker(&m_mutex);
    return m_running;
}

void JovIpcServer::setRunning(bool running)
{
    QMutexLocker locker(&m_mutex);
    m_running = running;
}

QString JovIpcServer::id() const
{
    return m_id;
}

void JovIpcServer::setId(const QString &id)
{
    m_id = id;
}

int JovIpcServer::readTimeout() const
{
    return m_readTimeout;
}

void JovIpcServer::setReadTimeout(int ms)
{
    // Timers already started keep their old time; the new value counts from the next connection.
    m_readTimeout = ms;
}

int JovIpcServer::warningInterval() const
{
    return m_connectionWarnings->interval();
}

void JovIpcServer::setWarningInterval(int ms)
{
    m_connectionWarnings->setInterval(ms);
}

void JovIpcServer::warnAboutConnection(const QString &text)
{
    m_connectionWarnings->warn(text);
}

bool JovIpcServer::startServer(const QString &name, const QString &id)
{
    // An empty argument keeps the stored value; false comes back only when no name is known at
    // all. True means that an attempt was made: the outcome comes by signal, possibly before this
    // returns.
    const QString serverName = name.isEmpty() ? m_name : name;
    if (serverName.isEmpty())
        return false;
    m_name = serverName;
    if (!id.isEmpty())
        m_id = id;
    startServerWithRepeat(serverName, 0);
    return true;
}

void JovIpcServer::stopServer()
{
    // Ends listening only; sockets already accepted live on until their reply or timeout.
    // serverStopped is sent even if nothing was listening.
    close();
    setRunning(false);
    emit serverStopped();
}

// Whether the name is free to listen on. Listening would put a new socket file in place of an
// existing one, so a file that another process accepts on (or is too busy to accept on at once)
// is left alone; only one whose connect fails, left over from a killed process, is removed.
bool JovIpcServer::nameIsFree(const QString &name)
{
    // Qt on Unix puts a relative name into the temp folder, so the probe must look there too.
    const QString path = QDir::isAbsolutePath(name) ? name : QDir::cleanPath(QDir::tempPath() + QLatin1Char('/') + name);
    if (!QFileInfo::exists(path))
        return true;
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(StaleProbeTimeout)) {
        probe.abort();
        return false;
    }
    switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError:
        return true;
    case QLocalSocket::ConnectionRefusedError:
        qCInfo(lcJovIpc) << "removing stale socket" << path << probe.errorString();
        QLocalServer::removeServer(path);
        return true;
    // A timeout or a denied access does not prove the file stale, so the name counts as taken and
    // the file stays.
    default:
        return false;
    }
}

void JovIpcServer::startServerWithRepeat(const QString &name, int counter)
{
    const bool free = nameIsFree(name);
    if (free && listen(name)) {
        // The unique connection keeps a restart after stopServer from running onConnected twice
        // per signal.
        connect(this, &QLocalServer::newConnection, this, &JovIpcServer::onConnected, Qt::UniqueConnection);
        setRunning(true);
        qCDebug(lcJovIpc) << "listening on" << fullServerName();
        emit serverStarted();
        return;
    }
    // Counters 0 to 3 schedule another try, 4 gives up. With this as context, a pending retry dies
    // with the server.
    if (counter < MaxListenAttempts - 1) {
        QTimer::singleShot(ListenRetryDelay, this, [this, name, counter] { startServerWithRepeat(name, counter + 1); });
        return;
    }
    if (free)
        warn(QStringLiteral("IPC server %1 could not listen: %2").arg(name, errorString()));
    else
        warn(QStringLiteral("IPC server %1 not started: another process serves that name").arg(name));
    emit serverStartingFailed();
}

bool JovIpcServer::peerIsOwnUser(QLocalSocket *socket, QString *why)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    const int fd = int(socket->socketDescriptor());
    // The ids come from the kernel, not from anything the peer sends. If they cannot be read, the
    // connection is refused.
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        *why = QStringLiteral("peer credentials unreadable");
        return false;
    }
    if (credentials.uid != geteuid()) {
        *why = QStringLiteral("peer uid %1, pid %2").arg(credentials.uid).arg(credentials.pid);
        return false;
    }
    return true;
}

void JovIpcServer::onConnected()
{
    // One newConnection signal can stand for several waiting sockets, so the queue is emptied.
    while (QLocalSocket *socket = nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QString why;
        if (!peerIsOwnUser(socket, &why)) {
            warnAboutConnection(QStringLiteral("refused a connection: %1").arg(why));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // a peer that stays silent or stops inside a frame must not hold the connection open
        auto *timer = new QTimer(socket);
        timer->setObjectName(QStringLiteral("readTimer"));
        timer->setSingleShot(true);
        // The time runs from acceptance to the whole frame; partial data does not restart it. A
        // peer that sent nothing is dropped without a warning.
        connect(timer, &QTimer::timeout, socket, [this, socket] {
            if (socket->bytesAvailable() > 0)
                warnAboutConnection(QStringLiteral("incomplete request dropped after %1 ms").arg(m_readTimeout));
            socket->abort();
            socket->deleteLater();
        });
        timer->start(m_readTimeout);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Bytes that arrived before the connect above may raise no further readyRead.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void JovIpcServer::readRequest(QLocalSocket *socket)
{
    QString text;
    QString why;
    switch (Cmd::readFrame(socket, &text, &why)) {
    case Cmd::Frame_Incomplete:
        return;
    case Cmd::Frame_Invalid:
        warnAboutConnection(QStringLiteral("unreadable request: %1").arg(why));
        socket->abort();
        socket->deleteLater();
        return;
    case Cmd::Frame_Complete:
        break;
    }
    // Done before the command runs: a handler that spins an event loop could otherwise let the
    // timer drop the socket in mid-request. Without the disconnect below, later bytes would be
    // taken for a second request.
    delete socket->findChild<QTimer *>(QStringLiteral("readTimer"), Qt::FindDirectChildrenOnly);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);

    emit dataRecieved(text);
    const Cmd::Info reply = execCommand(Cmd::parse(text));
    socket->write(Cmd::createFrame(Cmd::createCommandText(reply)));
    socket->flush();
    // Closes only after pending bytes are written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromServer();
}

Cmd::Info JovIpcServer::execCommand(const Cmd::Info &request)
{
    const QString &command = request.command;
    const QString &parameter = request.parameter;
    // Replies carry this server's id, whatever id the request named.
    auto reply = [this](const QString &word, const QString &value) { return Cmd::Info { m_id, word, value }; };
    auto accepted = [&reply](const QString &word, bool ok) { return reply(word, ok ? Cmd::Param_ACT : Cmd::Param_REJ); };

    if (command == Cmd::Cmd_GetRunning)
        return reply(Cmd::Ret_Running, Cmd::Param_True);
    if (command == Cmd::Cmd_GetAutoStart) {
        // The getters preset a value, which becomes the answer when no handler is connected.
        bool isStart = false;
        emit reqGetAutoStart(&isStart);
        return reply(Cmd::Ret_AutoStart, Cmd::boolToString(isStart));
    }
    if (command == Cmd::Cmd_GetDataDir) {
        QString path;
        emit reqGetDataDir(&path);
        return reply(Cmd::Ret_DataDir, path);
    }
    if (command == Cmd::Cmd_GetName) {
        QString name;
        emit reqGetName(&name);
        return reply(Cmd::Ret_Name, name);
    }
    if (command == Cmd::Cmd_GetPlayingStatus) {
        int status = 0;
        emit reqGetPlayingStatus(&status);
        return reply(Cmd::Ret_PlayingStatus, QStringLiteral("%1").arg(status));
    }
    if (command == Cmd::Cmd_GetRect) {
        QRect rect;
        emit reqGetRect(&rect);
        return reply(Cmd::Ret_Rect, Cmd::rectToString(rect));
    }
    // ACT here and for the plain actions below says that the signal was sent, not that it had an
    // effect.
    if (command == Cmd::Cmd_MoveToScreen) {
        emit reqMoveToScreen(Cmd::pointFromString(parameter));
        return accepted(Cmd::Res_MoveToScreen, true);
    }
    if (command == Cmd::Cmd_Start) {
        emit reqStart();
        return accepted(Cmd::Res_Start, true);
    }
    if (command == Cmd::Cmd_Stop) {
        emit reqStop();
        return accepted(Cmd::Res_Stop, true);
    }
    if (command == Cmd::Cmd_Pause) {
        emit reqPause();
        return accepted(Cmd::Res_Pause, true);
    }
    // The reply is written after the handlers return, so they must not delete the server directly:
    // it is the parent of the socket.
    if (command == Cmd::Cmd_Quit) {
        emit reqQuit();
        return accepted(Cmd::Res_Quit, true);
    }
    if (command == Cmd::Cmd_Reload) {
        emit reqReload();
        return accepted(Cmd::Res_Reload, true);
    }
    if (command == Cmd::Cmd_SetAutoStart) {
        emit reqSetAutoStart(Cmd::boolFromString(parameter));
        return accepted(Cmd::Res_AutoStart, true);
    }
    if (command == Cmd::Cmd_SetDataDir) {
        emit reqSetDataDir(parameter);
        return accepted(Cmd::Res_DataDir, true);
    }
    if (command == Cmd::Cmd_SetName) {
        emit reqSetName(parameter);
        return accepted(Cmd::Res_Name, true);
    }
    if (command == Cmd::Cmd_SetPos) {
        const QPoint pos = Cmd::pointFromString(parameter);
        const bool ok = !pos.isNull();
        if (ok)
            emit reqSetPos(pos);
        return accepted(Cmd::Res_Pos, ok);
    }
    if (command == Cmd::Cmd_SetRect) {
        const QRect rect = Cmd::rectFromString(parameter);
        // isValid needs a width and height of at least 1, whereas Cmd_SetSize below lets 0 pass
        // and refuses negative values.
        const bool ok = rect.isValid();
        if (ok)
            emit reqSetRect(rect);
        return accepted(Cmd::Res_Rect, ok);
    }
    if (command == Cmd::Cmd_SetSize) {
        const QSize size = Cmd::sizeFromString(parameter);
        const bool ok = size.width() >= 0 && size.height() >= 0;
        if (ok)
            emit reqSetSize(size);
        return accepted(Cmd::Res_Size, ok);
    }
    if (command == Cmd::Cmd_SetWindowState) {
        bool ok = false;
        // Decimal only: "2" passes, while "-1", "0x2" and an empty parameter give REJ and send no
        // signal.
        const uint state = parameter.toUInt(&ok, 10);
        if (ok)
            emit reqSetWindowState(int(state));
        return accepted(Cmd::Res_WindowState, ok);
    }
    if (command == Cmd::Cmd_SetWindowPinning) {
        emit reqSetWindowPinning(Cmd::boolFromString(parameter));
        return accepted(Cmd::Res_WindowPinning, true);
    }
    return reply(Cmd::Cmd_Undefined, Cmd::Param_REJ);
}

} // namespace Pyra
