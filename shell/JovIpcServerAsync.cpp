/*
 * Runs a JovIpcServer on a thread of its own and passes its signals on from the thread this object
 * lives in. startServer builds the pair and connects it; a request then goes from the server's
 * signal to a slot here, which emits this class's own signal for the application. Stopping goes
 * the other way, through a queued signal to the server. Server and thread free themselves in a
 * chain that begins when the thread's event loop ends and closes in onServerThreadDestroyed.
 */
#include "JovIpcServerAsync.h"

#include "JovIpcServer.h"

#include <QThread>

namespace Pyra {

JovIpcServerAsync::JovIpcServerAsync(const QString &name, const QString &id, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_id(id)
{
}

JovIpcServerAsync::~JovIpcServerAsync()
{
    // the thread and the server delete themselves once the thread has finished
    if (m_thread)
        m_thread->quit();
}

bool JovIpcServerAsync::running() const
{
    // The pointer is empty before startServer and after the teardown; both count as not running.
    return m_server ? m_server->running() : false;
}

QString JovIpcServerAsync::id() const
{
    return m_id;
}

void JovIpcServerAsync::setId(const QString &id)
{
    m_id = id;
}

QString JovIpcServerAsync::name() const
{
    return m_name;
}

void JovIpcServerAsync::setName(const QString &name)
{
    // Like the id, the name is read when startServer builds the server, so a change made
    // afterwards does not reach that server.
    m_name = name;
}

void JovIpcServerAsync::startServer()
{
    if (m_started)
        return;
    // The flag is not taken back, even when the thread has gone: one object builds at most one
    // server.
    m_started = true;

    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("JovIpcServer"));
    // Neither object gets a parent, since a QObject with a parent cannot be moved to another
    // thread.
    auto *server = new JovIpcServer(m_name, m_id);
    m_thread = thread;
    m_server = server;

    // The lambda supplies startServer's default arguments, which a member pointer would not carry.
    // With the server as context it runs on the server's thread.
    connect(thread, &QThread::started, server, [server] { server->startServer(); });
    // The finished thread still carries out the server's deferred delete; the destroyed server
    // then asks for the thread object's delete, and the end of that object is reported here.
    connect(thread, &QThread::finished, server, &QObject::deleteLater);
    connect(server, &QObject::destroyed, thread, &QObject::deleteLater);
    connect(thread, &QObject::destroyed, this, &JovIpcServerAsync::onServerThreadDestroyed);

    // These signals carry a pointer for the receiver to fill. Blocking holds the server's thread
    // until the slot has returned, so the value is there when the emit ends. This object must live
    // on another thread and must not wait for the server's thread, or both stand still.
    const auto blocking = Qt::BlockingQueuedConnection;
    connect(server, &JovIpcServer::reqGetAutoStart, this, &JovIpcServerAsync::resGetAutoStart, blocking);
    connect(server, &JovIpcServer::reqGetDataDir, this, &JovIpcServerAsync::resGetDataDir, blocking);
    connect(server, &JovIpcServer::reqGetName, this, &JovIpcServerAsync::resGetName, blocking);
    connect(server, &JovIpcServer::reqGetPlayingStatus, this, &JovIpcServerAsync::resGetPlayingStatus, blocking);
    connect(server, &JovIpcServer::reqGetRect, this, &JovIpcServerAsync::resGetRect, blocking);

    // These carry copies of values or nothing, so the server goes on at once and the slots run
    // later.
    const auto queued = Qt::QueuedConnection;
    connect(server, &JovIpcServer::dataRecieved, this, &JovIpcServerAsync::onDataRecieved, queued);
    connect(server, &JovIpcServer::reqStart, this, &JovIpcServerAsync::resStart, queued);
    connect(server, &JovIpcServer::reqStop, this, &JovIpcServerAsync::resStop, queued);
    connect(server, &JovIpcServer::reqPause, this, &JovIpcServerAsync::resPause, queued);
    connect(server, &JovIpcServer::reqQuit, this, &JovIpcServerAsync::resQuit, queued);
    connect(server, &JovIpcServer::reqSetAutoStart, this, &JovIpcServerAsync::resSetAutoStart, queued);
    connect(server, &JovIpcServer::reqSetDataDir, this, &JovIpcServerAsync::resSetDataDir, queued);
    connect(server, &JovIpcServer::reqSetName, this, &JovIpcServerAsync::resSetName, queued);
    connect(server, &JovIpcServer::reqSetPos, this, &JovIpcServerAsync::resSetPos, queued);
    connect(server, &JovIpcServer::reqSetRect, this, &JovIpcServerAsync::resSetRect, queued);
    connect(server, &JovIpcServer::reqSetSize, this, &JovIpcServerAsync::resSetSize, queued);
    connect(server, &JovIpcServer::reqSetWindowState, this, &JovIpcServerAsync::resSetWindowState, queued);
    connect(server, &JovIpcServer::reqSetWindowPinning, this, &JovIpcServerAsync::resSetWindowPinning, queued);
    connect(server, &JovIpcServer::reqMoveToScreen, this, &JovIpcServerAsync::resMoveToScreen, queued);
    connect(server, &JovIpcServer::serverStarted, this, &JovIpcServerAsync::onServerStarted, queued);
    connect(server, &JovIpcServer::serverStartingFailed, this, &JovIpcServerAsync::onServerStartingFailed, queued);
    connect(server, &JovIpcServer::serverStopped, this, &JovIpcServerAsync::onServerStopped, queued);
    connect(this, &JovIpcServerAsync::_stopServer, server, &JovIpcServer::stopServer, queued);

    // Moved before the start, so that the started signal finds the server already belonging to the
    // new thread.
    server->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void JovIpcServerAsync::stopServer()
{
    // Without a server nothing is connected and the signal has no effect. The thread keeps running
    // until stopServerThread.
    emit _stopServer();
}

void JovIpcServerAsync::stopServerThread()
{
    // Asks the event loop to end and does not wait; the server's thread may itself be waiting in a
    // value request.
    if (m_thread)
        m_thread->quit();
}

void JovIpcServerAsync::onDataRecieved(QString data) { emit dataRecieved(data); }
void JovIpcServerAsync::resReload() { emit reqReload(); }
void JovIpcServerAsync::resSetPos(QPoint pos) { emit reqSetPos(pos); }
void JovIpcServerAsync::resSetSize(QSize size) { emit reqSetSize(size); }
void JovIpcServerAsync::resSetRect(QRect rect) { emit reqSetRect(rect); }
void JovIpcServerAsync::resSetWindowState(int state) { emit reqSetWindowState(state); }
void JovIpcServerAsync::resSetWindowPinning(bool pinning) { emit reqSetWindowPinning(pinning); }
void JovIpcServerAsync::resSetName(QString name) { emit reqSetName(name); }
void JovIpcServerAsync::resSetDataDir(QString path) { emit reqSetDataDir(path); }
void JovIpcServerAsync::resSetAutoStart(bool isStart) { emit reqSetAutoStart(isStart); }
// The pointer belongs to the waiting server call, so a receiver must write through it before this
// emit returns; a queued one would be too late.
void JovIpcServerAsync::resGetRect(QRect *rect) { emit reqGetRect(rect); }
void JovIpcServerAsync::resGetName(QString *name) { emit reqGetName(name); }
void JovIpcServerAsync::resGetDataDir(QString *path) { emit reqGetDataDir(path); }
void JovIpcServerAsync::resGetAutoStart(bool *isStart) { emit reqGetAutoStart(isStart); }
void JovIpcServerAsync::resGetPlayingStatus(int *status) { emit reqGetPlayingStatus(status); }
void JovIpcServerAsync::resMoveToScreen(QPoint pos) { emit reqMoveToScreen(pos); }
void JovIpcServerAsync::resStart() { emit reqStart(); }
void JovIpcServerAsync::resStop() { emit reqStop(); }
void JovIpcServerAsync::resPause() { emit reqPause(); }
void JovIpcServerAsync::resQuit() { emit reqQuit(); }
void JovIpcServerAsync::onServerStarted() { emit serverStarted(); }
void JovIpcServerAsync::onServerStartingFailed() { emit serverStartingFailed(); }
void JovIpcServerAsync::onServerStopped() { emit serverStopped(); }

void JovIpcServerAsync::onServerThreadDestroyed()
{
    m_server = nullptr;
    m_thread = nullptr;
    emit serverThreadDestroyed();
}

} // namespace Pyra
