/*
 * Owns the window's IPC server object and re-emits its requests as signals of its own. startServer
 * derives the server name from the config id, connects the signals, then starts it. Shutdown is a
 * chain: quit stops the server, serverStopped leads to stopping its thread, and
 * serverThreadDestroyed lets the object go and emits finished. A null m_server means that there is
 * no server, before the start as after the end.
 */
#include "JovIpcManager.h"

#include "JovConfig.h"
#include "JovDefs.h"
#include "JovIpcServerAsync.h"

namespace Pyra {

JovIpcManager::JovIpcManager(JovConfig *config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
}

JovIpcServerAsync *JovIpcManager::server() const
{
    return m_server;
}

void JovIpcManager::startServer()
{
    if (m_server || !m_config)
        return;
    QString id = m_config->id();
    // A sub-type config without an id gets no server; any other falls back to the main id.
    if (id.isEmpty()) {
        if (m_config->isSubType())
            return;
        id = JovConfig::CONFIG_ID_MAIN;
    }
    m_server = new JovIpcServerAsync(JovDefs::IpcServerBaseName + id, id, this);
    // Direct connections run the slots in the emitting thread before emit returns.
    // resGetPlayingStatus depends on that, as the status must be written through the pointer
    // before the sender reads it.
    connect(m_server, &JovIpcServerAsync::serverStopped, this, &JovIpcManager::onServerStopped, Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::serverThreadDestroyed, this, &JovIpcManager::onServerThreadDestroyed,
            Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqGetPlayingStatus, this, &JovIpcManager::resGetPlayingStatus,
            Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqQuit, this, &JovIpcManager::onReqQuitApp, Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqSetRect, this, &JovIpcManager::onReqSetRect, Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqMoveToScreen, this, &JovIpcManager::onReqMoveToScreen,
            Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqSetWindowState, this, &JovIpcManager::onReqSetWindowState,
            Qt::DirectConnection);
    connect(m_server, &JovIpcServerAsync::reqSetWindowPinning, this, &JovIpcManager::onReqSetWindowPinning,
            Qt::DirectConnection);
    // Comes last, so that no signal of the starting server is missed.
    m_server->startServer();
}

void JovIpcManager::quit()
{
    if (m_quitting)
        return;
    // Set before stopServer, since onServerStopped goes on to the thread only while this is true,
    // and a repeated quit must not start the chain again.
    m_quitting = true;
    if (!m_server) {
        emit finished();
        return;
    }
    // A server that is not running skips the chain: the object goes at once and finished is sent
    // from here.
    if (!m_server->running()) {
        delete m_server;
        m_server = nullptr;
        emit finished();
        return;
    }
    m_server->stopServer();
}

void JovIpcManager::onServerStopped()
{
    if (m_quitting && m_server)
        m_server->stopServerThread();
}

void JovIpcManager::onServerThreadDestroyed()
{
    if (!m_server)
        return;
    // called from the wrapper's own signal: let it return before it goes
    m_server->deleteLater();
    // Cleared before finished, so that its listeners already see server() as null.
    m_server = nullptr;
    emit finished();
}

void JovIpcManager::resGetPlayingStatus(int *status)
{
    emit reqGetPlayingStatus(status);
}

void JovIpcManager::onReqMoveToScreen(QPoint pos)
{
    emit reqMoveToScreen(pos);
}

void JovIpcManager::onReqQuitApp()
{
    emit reqQuitApp();
}

void JovIpcManager::onReqSetRect(QRect rect)
{
    emit reqSetRect(rect);
}

void JovIpcManager::onReqSetWindowState(int state)
{
    emit reqSetWindowState(state);
}

void JovIpcManager::onReqSetWindowPinning(bool pinning)
{
    emit reqSetWindowPinning(pinning);
}

} // namespace Pyra
